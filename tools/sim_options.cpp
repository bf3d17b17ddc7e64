// Reading of the command line of coravel-simulate.
#include "tools/sim_options.h"

#include <cerrno>
#include <cstdlib>

#include "numerics/error.h"

namespace sim {

namespace {

// Unlike getline, this keeps empty parts. "a," gives {"a", ""} and empty text gives {""}, so the
// number parsers reject an empty or trailing-separator value instead of ignoring it.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  return parts;
}

double ToDouble(const std::string& text, const std::string& what) {
  // errno is cleared first so that an out-of-range result from strtod is caught. Empty text and
  // trailing characters are also rejected.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0) {
    throw Error(what + ": \"" + text + "\" is not a number");
  }
  return value;
}

long long ToInteger(const std::string& text, const std::string& what) {
  errno = 0;
  char* end = nullptr;
  // Parses in base 10, so a leading zero is not read as octal. Values beyond long long set errno
  // and throw.
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0) {
    throw Error(what + ": \"" + text + "\" is not a whole number");
  }
  return value;
}

int ToInt(const std::string& text, const std::string& what) {
  const long long value = ToInteger(text, what);
  // Keeps the value within plus or minus one billion, so the cast to int below cannot overflow.
  if (value < -1000000000LL || value > 1000000000LL) throw Error(what + ": value out of range");
  return static_cast<int>(value);
}

std::vector<double> ToDoubles(const std::string& text, char separator, const std::string& what) {
  std::vector<double> values;
  for (const std::string& part : Split(text, separator)) values.push_back(ToDouble(part, what));
  return values;
}

// Effects by environment, "E1/E2/...": the values of ae= and aae=.
std::vector<double> ToEffectsByEnvironment(const std::string& text, const std::string& what) {
  // Slashes separate environments because commas already separate the key=value items of a spec.
  return ToDoubles(text, '/', what);
}

// "chr=1,pos=35,a=0.5,d=0.2,ae=0.3/-0.3,trait=1"; chromosome and trait count from 1.
PlantedQtl ParseQtl(const std::string& spec) {
  // Error messages repeat the option and the whole spec.
  const std::string what = "--qtl " + spec;
  PlantedQtl qtl;
  bool has_chr = false;
  bool has_pos = false;
  for (const std::string& item : Split(spec, ',')) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) throw Error(what + ": expected key=value, got \"" + item + "\"");
    const std::string key = item.substr(0, eq);
    const std::string value = item.substr(eq + 1);
    if (key == "chr") {
      // Converts to 0-based. chr=0 gives -1, which is not checked here.
      qtl.chromosome = ToInt(value, what) - 1;
      has_chr = true;
    } else if (key == "pos") {
      qtl.position = ToDouble(value, what);
      has_pos = true;
    } else if (key == "a") {
      qtl.additive = ToDouble(value, what);
    } else if (key == "d") {
      qtl.dominance = ToDouble(value, what);
    } else if (key == "ae") {
      qtl.by_env = ToEffectsByEnvironment(value, what);
    } else if (key == "trait") {
      qtl.trait = ToInt(value, what) - 1;
    } else {
      throw Error(what + ": unknown key \"" + key + "\"");
    }
  }
  // Only chr and pos are required. The other fields keep the defaults of PlantedQtl.
  if (!has_chr || !has_pos) throw Error(what + ": chr and pos are required");
  return qtl;
}

// "q1=1,q2=2,aa=0.4[,aae=0.2/-0.2][,trait=1]"; QTL numbers count from 1 in the order of --qtl.
EpistaticPair ParsePair(const std::string& spec, int* trait) {
  const std::string what = "--epistasis " + spec;
  EpistaticPair pair;
  bool has_first = false;
  bool has_second = false;
  *trait = -1;
  for (const std::string& item : Split(spec, ',')) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) throw Error(what + ": expected key=value, got \"" + item + "\"");
    const std::string key = item.substr(0, eq);
    const std::string value = item.substr(eq + 1);
    if (key == "q1") {
      // q1 and q2 become 0-based indices into the --qtl list. Their range is not checked here.
      pair.first = ToInt(value, what) - 1;
      has_first = true;
    } else if (key == "q2") {
      pair.second = ToInt(value, what) - 1;
      has_second = true;
    } else if (key == "aa") {
      pair.aa = ToDouble(value, what);
    } else if (key == "aae") {
      pair.by_env = ToEffectsByEnvironment(value, what);
    } else if (key == "trait") {
      *trait = ToInt(value, what) - 1;
    } else {
      throw Error(what + ": unknown key \"" + key + "\"");
    }
  }
  if (!has_first || !has_second) throw Error(what + ": q1 and q2 are required");
  return pair;
}

}  // namespace

std::string UsageText() {
  // The text that ParseOptions reports through options.help for --help or -h.
  return R"(Usage: coravel-simulate [options]
       coravel-simulate COMMAND [options]

Commands (each with its own --help):
  multiway               recombinant inbred lines of four or eight founders
  traitgroup             correlated traits analysed together, sharing a pleiotropic QTL
  traitgroup-epi         trait groups with epistatic QTL pairs
  traitgroup-epi-env     trait groups in two environments, with QTL-by-environment and
                         epistasis-by-environment effects
  rix                    recombinant inbred lines crossed in pairs into RIX strains

Simulates a two-parent cross with planted QTL and writes its marker map and data file in
the program's own format, the QTL Cartographer format and the MapMaker/QTL format, plus
<prefix>.truth.txt listing what was planted. Genotypes come from meioses of the F1 along
the map (Haldane: crossovers form a Poisson process). The same arguments always give
byte-identical files.

Population and map
  --population NAME      BC1, BC2, DH, RI (recombinant inbred lines by selfing) or F2
                         [BC1]
  --individuals N        number of individuals [200]
  --chromosomes N        number of chromosomes [5]
  --markers N[,N...]     markers per chromosome, one value for all or one per
                         chromosome; at least 2 [11]
  --spacing CM           distance between adjacent markers, below 100 cM [10]
  --lengths CM[,CM...]   chromosome lengths, one value for all or one per chromosome,
                         with the markers spread evenly from 0 to the length (instead
                         of --spacing) [not used]
  --missing RATE         probability that a marker genotype is missing [0]
  --missing-block SHARE,RATE
                         the first SHARE of the individuals miss a marker genotype
                         with probability RATE instead (selective genotyping) [none]
  --errors RATE          probability that a marker genotype is read as another class
                         of the population (genotyping error) [0]

Traits
  --traits N             number of traits [1]
  --environments N       number of environments [1]
  --replications N       replications per individual and environment [1]
  --mean V[,V...]        trait mean, one value for all or one per trait [10]
  --env-effects V,V...   environment main effects, one per environment [all 0]
  --missing-trait RATE   probability that a trait value is missing [0]
  --qtl SPEC             plant a QTL (repeatable). SPEC is a comma list of
                           chr=C      chromosome, from 1 (required)
                           pos=P      position in cM from the first marker (required)
                           a=A        additive effect: +A for the P1 homozygote,
                                      -A for the P2 homozygote [0]
                           d=D        dominance effect of the heterozygote [0]
                           ae=E1/E2/..  QTL-by-environment effects, one per environment,
                                      added to the additive effect there [none]
                           trait=T    trait, from 1 [1]
                         e.g. --qtl chr=2,pos=35,a=0.5,d=0.2
  --epistasis SPEC       plant an additive-by-additive pair (repeatable). SPEC is
                           q1=I,q2=J  QTL numbers in the order of --qtl (required)
                           aa=V       effect on the product of the two additive
                                      coefficients [0]
                           aae=E1/E2/..  additive-by-additive-by-environment effects,
                                      one per environment, added to aa there [none]
                           trait=T    trait, from 1 [trait of QTL I]
  --triplet SPEC         plant an additive-by-additive-by-additive triplet (repeatable);
                         the own data file then switches on triplet mapping ("T 3D").
                         SPEC is
                           q1=I,q2=J,q3=K  QTL numbers in the order of --qtl (required)
                           aaa=V      effect on the product of the three additive
                                      coefficients [0]
                           aaae=E1/E2/..  AAA-by-environment effects, one per
                                      environment, added to aaa there [none]
                           trait=T    trait, from 1 [trait of QTL I]
  --h2 H                 heritability in (0, 1): the residual SD of every trait with
                         QTL is set so that VG / (VG + VE) = H, VG being the variance
                         of the simulated genotypic values without the ae and aae
                         effects [not used]
  --residual-sd S        residual standard deviation (traits without QTL, or when
                         --h2 is not given) [1]

Output
  --seed N               seed of the generator, a whole number >= 0 [5251949]
  --out PREFIX           file-name prefix [simulated]
  --formats LIST         comma list of own, qtlcart, mapmaker, linkage, snp, sexed, or all
                         (the three mapping dialects) [all]
                           own       PREFIX.map and PREFIX.txt
                           qtlcart   PREFIX_qtlcart.map and PREFIX.cro
                           mapmaker  PREFIX_mapmaker.map and PREFIX.raw
                           linkage   PREFIX_linkage.txt, the marker data of
                                     coravel group: markers shuffled, with
                                     distorted markers added
                           sexed     PREFIX_sexed.txt, sexed F2 marker data of
                                     coravel group: one parent sex without
                                     crossing-over, the last chromosome sex-linked
                           snp       PREFIX.map and PREFIX.txt in the own format with
                                     the markers marked as SNP markers (the "S"
                                     token), mapped by SNP mapping; not with own
  --distorted N          distorted markers of the linkage file [3]
  --dominant SHARE       share of the markers written as dominant markers in the
                         linkage and sexed files, half dominant for P1 (C: not P2),
                         half for P2 (D: not P1) [0]
  --help                 show this text

Phenotype of individual i in environment e, replication r:
  y = mean + env_e + sum_q (a_q x_qi + d_q [i heterozygous at q] + ae_qe x_qi)
      + sum_pairs (aa + aae_e) x_1i x_2i + residual,
  with x = +1, 0, -1 for the P1 homozygote, heterozygote and P2 homozygote.
The QTL Cartographer and MapMaker/QTL files hold one record per individual, so several
environments or replications become separate traits named <trait>_Env_<E>_Rep_<R>.
)";
}

SimOptions ParseOptions(const std::vector<std::string>& args) {
  SimOptions options;
  SimConfig& config = options.config;
  std::vector<int> pair_traits;
  std::vector<int> triplet_traits;
  // Each option comes either as "--name=value" or as "--name value".
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool has_value = false;
    const size_t eq = name.find('=');
    // The "=" form is split only for arguments that start with "--". For example, "--seed=7" gives
    // the name "--seed" and the value "7".
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    // Help is checked before any value is needed, so --help takes none. Parsing goes on, so a
    // later bad argument still throws.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    // Any argument not starting with "--" throws, including a stray value.
    if (name.rfind("--", 0) != 0) throw Error("unexpected argument \"" + name + "\"");
    if (!has_value) {
      if (i + 1 >= args.size()) throw Error(name + ": value missing");
      // The next argument is taken as the value even if it starts with "--". For example, "--out
      // --seed" sets the prefix to "--seed".
      value = args[++i];
    }
    if (name == "--population") {
      if (!ParseCrossName(value, &config.cross)) {
        throw Error("--population: unknown population \"" + value + "\" (BC1, BC2, DH, RI, F2)");
      }
    } else if (name == "--individuals") {
      config.individuals = ToInt(value, name);
    } else if (name == "--chromosomes") {
      config.chromosomes = ToInt(value, name);
    } else if (name == "--markers") {
      // Clearing first means a repeated --markers replaces the earlier list rather than extending
      // it.
      config.markers.clear();
      for (const std::string& part : Split(value, ',')) config.markers.push_back(ToInt(part, name));
    } else if (name == "--spacing") {
      config.spacing = ToDouble(value, name);
    } else if (name == "--lengths") {
      config.lengths.clear();
      for (const std::string& part : Split(value, ','))
        config.lengths.push_back(ToDouble(part, name));
    } else if (name == "--missing") {
      config.missing_rate = ToDouble(value, name);
    } else if (name == "--missing-block") {
      const std::vector<std::string> parts = Split(value, ',');
      // Exactly two comma parts are required. "0.5" alone or "0.5,0.1,0" throws.
      if (parts.size() != 2) throw Error("--missing-block: give SHARE,RATE, not \"" + value + "\"");
      config.missing_block_share = ToDouble(parts[0], name);
      config.missing_block_rate = ToDouble(parts[1], name);
    } else if (name == "--errors") {
      config.error_rate = ToDouble(value, name);
    } else if (name == "--missing-trait") {
      config.missing_trait_rate = ToDouble(value, name);
    } else if (name == "--traits") {
      config.traits = ToInt(value, name);
    } else if (name == "--environments") {
      config.environments = ToInt(value, name);
    } else if (name == "--replications") {
      config.replications = ToInt(value, name);
    } else if (name == "--mean") {
      config.means = ToDoubles(value, ',', name);
    } else if (name == "--env-effects") {
      config.env_effects = ToDoubles(value, ',', name);
    } else if (name == "--qtl") {
      // Repeatable. The order of the --qtl options gives the QTL numbers that q1 and q2 of
      // --epistasis refer to.
      config.qtl.push_back(ParseQtl(value));
    } else if (name == "--epistasis") {
      int trait = -1;
      // pair_traits grows alongside config.epistasis, so index p of each belongs to the same pair.
      config.epistasis.push_back(ParsePair(value, &trait));
      pair_traits.push_back(trait);
    } else if (name == "--triplet") {
      int trait = -1;
      config.triplets.push_back(ParseTriplet(value, &trait));
      // triplet_traits grows alongside config.triplets in the same way.
      triplet_traits.push_back(trait);
    } else if (name == "--h2") {
      config.heritability = ToDouble(value, name);
      // The negated form also rejects NaN, which strtod accepts as "nan", because every comparison
      // with NaN is false.
      if (!(config.heritability > 0.0 && config.heritability < 1.0)) {
        throw Error("--h2: heritability must be above 0 and below 1");
      }
    } else if (name == "--residual-sd") {
      config.residual_sd = ToDouble(value, name);
    } else if (name == "--seed") {
      // Uses ToInteger rather than ToInt, so seeds above one billion are allowed. Negative values
      // are rejected before the cast to std::uint64_t.
      const long long seed = ToInteger(value, name);
      if (seed < 0) throw Error("--seed: the seed must not be negative");
      config.seed = static_cast<std::uint64_t>(seed);
    } else if (name == "--dominant") {
      config.dominant_share = ToDouble(value, name);
    } else if (name == "--distorted") {
      config.distorted_markers = ToInt(value, name);
      if (config.distorted_markers < 0) throw Error("--distorted: the count must not be negative");
    } else if (name == "--out") {
      // An empty prefix is refused because it would leave every output file name starting with
      // only its suffix.
      if (value.empty()) throw Error("--out: empty prefix");
      options.prefix = value;
    } else if (name == "--formats") {
      // --formats first turns every dialect off and then turns on those listed. "all" restores the
      // default-constructed Dialects at its place in the list, and later items still apply.
      options.dialects = Dialects{false, false, false};
      for (const std::string& part : Split(value, ',')) {
        if (part == "own") {
          options.dialects.own = true;
        } else if (part == "qtlcart") {
          options.dialects.qtlcart = true;
        } else if (part == "mapmaker") {
          options.dialects.mapmaker = true;
        } else if (part == "linkage") {
          options.dialects.linkage = true;
        } else if (part == "snp") {
          options.dialects.snp = true;
        } else if (part == "sexed") {
          options.dialects.sexed = true;
        } else if (part == "all") {
          options.dialects = Dialects{};
        } else {
          throw Error("--formats: unknown dialect \"" + part +
                      "\" (own, qtlcart, mapmaker, linkage, snp, sexed, all)");
        }
      }
      // Checked after the whole list, so "own,snp" and "snp,own" are both refused.
      if (options.dialects.own && options.dialects.snp) {
        throw Error("--formats: own and snp both write PREFIX.txt; choose one");
      }
    } else {
      throw Error("unknown option \"" + name + "\" (see --help)");
    }
  }
  // An epistatic pair without its own trait belongs to the trait of its first QTL.
  for (size_t p = 0; p < config.epistasis.size(); ++p) {
    // This resolution runs after the loop, so a pair's trait comes from its first QTL even when
    // --epistasis appears before that --qtl. A trait given explicitly wins. A q1 outside the --qtl
    // list leaves pair.trait at its default.
    EpistaticPair& pair = config.epistasis[p];
    if (pair_traits[p] >= 0) {
      pair.trait = pair_traits[p];
    } else if (pair.first >= 0 && pair.first < static_cast<int>(config.qtl.size())) {
      pair.trait = config.qtl[pair.first].trait;
    }
  }
  // A triplet without its own trait belongs to the trait of its first QTL.
  for (size_t k = 0; k < config.triplets.size(); ++k) {
    // Works like the pairs above: an explicit trait wins, otherwise the trait of the first QTL
    // when it exists.
    PlantedTriplet& triplet = config.triplets[k];
    if (triplet_traits[k] >= 0) {
      triplet.trait = triplet_traits[k];
    } else if (triplet.first >= 0 && triplet.first < static_cast<int>(config.qtl.size())) {
      triplet.trait = config.qtl[triplet.first].trait;
    }
  }
  // help is only set here, not acted on, and prefix and dialects keep their SimOptions defaults
  // unless --out or --formats were given.
  return options;
}

}  // namespace sim
