// Multiway-cross simulation: funnel crosses of the founders, selfing, founder-coded marker
// genotypes, a planted QTL with one effect per founder allele, and the own-format files.
#include "tools/sim_multiway.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "numerics/error.h"
#include "tools/sim_format_own.h"
#include "tools/sim_text.h"

namespace sim {

namespace {

using Strand = std::vector<std::uint8_t>;

// value with leading zeros to width digits.
std::string Padded(int value, int width) {
  // Leading zeros are added until the text reaches width. For example, Padded(7, 3) gives "007",
  // and a value already that wide is unchanged.
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

// The gamete of an individual with homologues h0 and h1.
Strand Gamete(const std::vector<double>& loci, const Strand& h0, const Strand& h1, SimRandom& rng) {
  Strand gamete;
  // Meiosis fills the gamete from the two homologues at the given loci, drawing from rng.
  Meiosis(loci, h0, h1, gamete, rng);
  return gamete;
}

// A gamete of the F1 of founders a and b.
Strand FounderGamete(const std::vector<double>& loci, int a, int b, SimRandom& rng) {
  // Each homologue carries one founder index at every locus, so every locus of the gamete names
  // founder a or founder b.
  return Gamete(loci, Strand(loci.size(), static_cast<std::uint8_t>(a)),
                Strand(loci.size(), static_cast<std::uint8_t>(b)), rng);
}

// A gamete of the double cross of founders first .. first + 3: (a x a+1) x (a+2 x a+3).
Strand DoubleCrossGamete(const std::vector<double>& loci, int first, SimRandom& rng) {
  // The two F1 gametes and the final gamete all draw from the same generator, in this order.
  const Strand h0 = FounderGamete(loci, first, first + 1, rng);
  const Strand h1 = FounderGamete(loci, first + 2, first + 3, rng);
  return Gamete(loci, h0, h1, rng);
}

}  // namespace

MultiwayCross SimulateMultiway(const MultiwayConfig& config) {
  // The checks run before any draw, so a bad setting throws before anything is simulated.
  if (config.parents != 4 && config.parents != 8) throw Error("--parents: 4 or 8");
  if (config.individuals < 1 || config.individuals > 100000)
    throw Error("--individuals: 1 to 100000");
  if (config.chromosomes < 1 || config.chromosomes > 50) throw Error("--chromosomes: 1 to 50");
  if (config.markers < 2 || config.markers > 1000) throw Error("--markers: 2 to 1000");
  if (static_cast<int>(config.qtl_effects.size()) != config.parents)
    throw Error("--qtl-effects: one effect per parent");
  if (config.qtl_chromosome < 0 || config.qtl_chromosome >= config.chromosomes)
    throw Error("--qtl-chr: beyond the chromosomes");
  MultiwayCross cross;
  cross.config = config;
  // The environments are completed in the copy held by cross.config. The environment values and
  // the truth file both read that completed copy.
  if (config.environments.count > 1) {
    CompleteMultiwayEnvironments(cross.config.environments, config.parents,
                                 config.effects.epistasis);
  }
  // Only the map settings are copied into a plain SimConfig so BuildMap can lay out the
  // chromosomes, with the single marker count config.markers.
  SimConfig plain;
  plain.chromosomes = config.chromosomes;
  plain.markers = {config.markers};
  plain.spacing = config.spacing;
  cross.map = BuildMap(plain);

  if (config.intercross && config.parents != 4)
    throw Error("--population IF2RI: crosses of lines of four founders only");
  const MultiwayEffects& effects = config.effects;
  // The number of unordered founder pairs: 4 founders give 6 and 8 give 28, in the order (1,2),
  // (1,3), ... given in the usage text.
  const int pairs = config.parents * (config.parents - 1) / 2;
  if (!effects.dominance.empty() && static_cast<int>(effects.dominance.size()) != pairs)
    throw Error("--dom-effects: one effect per pair of parents");
  if (effects.epistasis &&
      (effects.epi_chr_i >= config.chromosomes || effects.epi_chr_j >= config.chromosomes))
    throw Error("--epi: beyond the chromosomes");

  // Genotypes, missing masks and phenotypes each draw from their own stream. Changing the missing
  // rate therefore leaves the genotypes and trait values unchanged.
  SimRandom genotypes(StreamSeed(config.seed, 1));
  SimRandom masks(StreamSeed(config.seed, 2));
  SimRandom phenotypes(StreamSeed(config.seed, 3));
  const int n = config.individuals;
  // An IF2RI individual is a cross of two lines, so two lines are simulated per individual. An RIL
  // needs one.
  const int homologues = config.intercross ? 2 : 1;
  // founders[h][chr][line] lists the founder index of homologue h at each marker of that
  // chromosome. Both homologue slots exist even for RILs.
  cross.founders.assign(2, std::vector<std::vector<std::vector<int>>>(
                               config.chromosomes, std::vector<std::vector<int>>(n)));
  cross.missing.assign(config.chromosomes, std::vector<bool>());
  cross.qtl_founder.assign(n, FounderPair{});
  cross.epi_founder_i.assign(n, FounderPair{});
  cross.epi_founder_j.assign(n, FounderPair{});
  // The loci with effects, each with the founders it records.
  struct EffectLocus {
    int chromosome;
    double position;
    std::vector<FounderPair>* founders;
  };
  // The QTL is always effect locus 0. Epistasis adds its two loci as 1 and 2.
  std::vector<EffectLocus> effect_loci = {
      {config.qtl_chromosome, config.qtl_position, &cross.qtl_founder}};
  if (effects.epistasis) {
    effect_loci.push_back({effects.epi_chr_i, effects.epi_pos_i, &cross.epi_founder_i});
    effect_loci.push_back({effects.epi_chr_j, effects.epi_pos_j, &cross.epi_founder_j});
  }
  for (int chr = 0; chr < config.chromosomes; ++chr) {
    // Markers, with the loci of effects on this chromosome as further loci (marked by the
    // index of their effect locus; -1 for a marker).
    std::vector<double> loci;
    std::vector<int> kind;
    std::vector<std::pair<double, int>> points;
    for (double position : cross.map.positions[chr]) points.push_back({position, -1});
    for (std::size_t e = 0; e < effect_loci.size(); ++e) {
      if (effect_loci[e].chromosome == chr)
        points.push_back({effect_loci[e].position, static_cast<int>(e)});
    }
    // Markers are pushed before effect loci and the sort is stable. So at an equal position a
    // marker stays ahead of an effect locus, and the effect loci keep their order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& point : points) {
      loci.push_back(point.first);
      kind.push_back(point.second);
    }
    for (int line = 0; line < n; ++line) {
      for (int homologue = 0; homologue < homologues; ++homologue) {
        Strand h0, h1;
        // A four-founder individual joins two independent double-cross gametes, so each homologue
        // can carry segments of all four founders.
        if (config.parents == 4) {
          h0 = DoubleCrossGamete(loci, 0, genotypes);
          h1 = DoubleCrossGamete(loci, 0, genotypes);
        } else {
          // The eight-way individual: a double-cross gamete of P1..P4 with one of P5..P8.
          const Strand a0 = DoubleCrossGamete(loci, 0, genotypes);
          // The second double cross starts at founder index 4, that is founders P5 to P8.
          const Strand a1 = DoubleCrossGamete(loci, 4, genotypes);
          h0 = Gamete(loci, a0, a1, genotypes);
          const Strand b0 = DoubleCrossGamete(loci, 0, genotypes);
          const Strand b1 = DoubleCrossGamete(loci, 4, genotypes);
          h1 = Gamete(loci, b0, b1, genotypes);
        }
        // Each selfing generation replaces both homologues with two gametes of the current
        // individual. With selfing set to 0 the funnel individual is used directly.
        for (int generation = 0; generation < config.selfing; ++generation) {
          const Strand g0 = Gamete(loci, h0, h1, genotypes);
          const Strand g1 = Gamete(loci, h0, h1, genotypes);
          h0 = g0;
          h1 = g1;
        }
        // The line is fixed for one homologue: residual heterozygosity is resolved by a last
        // single-seed step that keeps h0. A cross of two lines takes one such homologue of each.
        std::vector<int>& row = cross.founders[homologue][chr][line];
        for (size_t locus = 0; locus < loci.size(); ++locus) {
          // Effect loci go only into the founder pairs and never into the marker rows, so each row
          // keeps exactly the markers of the map.
          if (kind[locus] >= 0) {
            FounderPair& pair = (*effect_loci[kind[locus]].founders)[line];
            (homologue == 0 ? pair.first : pair.second) = h0[locus];
            if (homologues == 1) pair.second = h0[locus];
          } else {
            row.push_back(h0[locus]);
          }
        }
      }
      // For an RIL the second homologue row copies the first, so every marker is written
      // homozygous, e.g. C/C.
      if (homologues == 1) cross.founders[1][chr][line] = cross.founders[0][chr][line];
    }
    // Missing flags are stored per chromosome in line-major order, read at index line * markers +
    // mk. They are drawn after all lines of the chromosome are simulated.
    for (int line = 0; line < n; ++line) {
      for (int mk = 0; mk < config.markers; ++mk)
        cross.missing[chr].push_back(masks.Bernoulli(config.missing_rate));
    }
  }
  const MultiwayEnvironments& envs = cross.config.environments;
  // With several environments, each line gets one value per environment. A value is the mean, the
  // genotypic value, the environment's own term and a fresh normal residual. The early return
  // leaves values empty.
  if (envs.count > 1) {
    cross.env_values.assign(envs.count, std::vector<double>());
    for (int env = 0; env < envs.count; ++env) {
      for (int line = 0; line < n; ++line) {
        // env_values[env][line] follows the line order, and the environments are filled one after
        // another.
        cross.env_values[env].push_back(
            config.mean +
            MultiwayGenotypicValue(config.qtl_effects, effects, config.parents,
                                   cross.qtl_founder[line], cross.epi_founder_i[line],
                                   cross.epi_founder_j[line]) +
            MultiwayEnvironmentValue(envs, env, config.parents, cross.qtl_founder[line],
                                     cross.epi_founder_i[line], cross.epi_founder_j[line],
                                     effects.epistasis) +
            config.residual_sd * phenotypes.Normal());
      }
    }
    return cross;
  }
  // With one environment there is a single value per line, drawn in line order from the phenotype
  // stream.
  for (int line = 0; line < n; ++line) {
    cross.values.push_back(
        config.mean +
        MultiwayGenotypicValue(config.qtl_effects, effects, config.parents, cross.qtl_founder[line],
                               cross.epi_founder_i[line], cross.epi_founder_j[line]) +
        config.residual_sd * phenotypes.Normal());
  }
  return cross;
}

void WriteMultiwayData(const MultiwayCross& cross, std::ostream& out) {
  const MultiwayConfig& config = cross.config;
  // Founder index k is written as the k-th letter, so P1 is A and P8 is H.
  const std::string codes = "ABCDEFGH";
  out << "#\tFile format for Coravel 2.0\n\n";
  out << "_MultiwayCross\t" << config.parents << "\n";
  out << "_Population\t" << (config.intercross ? "IF2RI" : "RIL") << "\n";
  out << "_Genotypes\t" << config.individuals << "\n";
  const int env_num = config.environments.count;
  // Each line is scored once in every environment, so the observations are individuals times
  // environments.
  out << "_Observations\t" << config.individuals * env_num << "\n";
  out << "_Environments\t" << (env_num > 1 ? "yes" : "no") << "\n";
  out << "_Replications\tno\n";
  out << "_TraitNumber\t1\n";
  out << "_TotalMarker\t" << config.chromosomes * config.markers << "\n";
  out << "_MarkerCode\t";
  for (int p = 0; p < config.parents; ++p) out << "P" << p + 1 << "=" << codes[p] << "\t";
  out << "Conjunction=/\n\n*MarkerBegin*\n_Genotype\t";
  for (const auto& names : cross.map.marker_names) {
    for (const std::string& name : names) out << name << "\t";
  }
  out << ";\n";
  // Line names are padded to the digit count of the number of lines. For example, 200 lines give
  // L001 to L200.
  const int width = static_cast<int>(std::to_string(config.individuals).size());
  for (int line = 0; line < config.individuals; ++line) {
    out << "L" << Padded(line + 1, width) << "\t";
    // Counts markers across the whole genome for the shared-allele rule, continuing from one
    // chromosome to the next.
    int global = 0;
    for (int chr = 0; chr < config.chromosomes; ++chr) {
      for (int mk = 0; mk < config.markers; ++mk, ++global) {
        if (cross.missing[chr][static_cast<size_t>(line) * config.markers + mk]) {
          out << ".\t";
          continue;
        }
        int first = cross.founders[0][chr][line][mk];
        int second = cross.founders[1][chr][line][mk];
        // The lower founder index is written first. For example, founders 3 and 1 give B/D.
        if (second < first) std::swap(first, second);
        // A marker whose allele P1 and P2 share names both for either of them.
        auto allele = [&](int founder) {
          // With shared_allele_every 5, global markers 4, 9, 14 and so on are affected. At those
          // markers founders 0 and 1 are both written AB, so a pair of founders 0 and 2 reads
          // AB/C.
          const bool shared =
              config.shared_allele_every > 0 &&
              global % config.shared_allele_every == config.shared_allele_every - 1 && founder < 2;
          return shared ? std::string("AB") : std::string(1, codes[founder]);
        };
        out << allele(first) << "/" << allele(second) << "\t";
      }
    }
    out << ";\n";
  }
  if (env_num > 1) {
    // The trait table gets an Env# column, and its rows run environment by environment, each over
    // all lines in order.
    out << "*MarkerEnd*\n\n*TraitBegin*\nEnv#\tInd#\ttrait1\t;\n";
    for (int env = 0; env < env_num; ++env) {
      for (int line = 0; line < config.individuals; ++line) {
        out << "E" << env + 1 << "\tL" << Padded(line + 1, width) << "\t"
            << ValueText(cross.env_values[env][line]) << "\t;\n";
      }
    }
    out << "*TraitEnd*\n";
    return;
  }
  out << "*MarkerEnd*\n\n*TraitBegin*\n_Genotype\ttrait1\t;\n";
  for (int line = 0; line < config.individuals; ++line)
    out << "L" << Padded(line + 1, width) << "\t" << ValueText(cross.values[line]) << "\t;\n";
  out << "*TraitEnd*\n";
}

void WriteMultiwayTruth(const MultiwayCross& cross, const std::string& command_line,
                        std::ostream& out) {
  const MultiwayConfig& config = cross.config;
  out << "# Planted truth of a simulated multiway cross (coravel-simulate multiway)\n";
  out << "command\t" << command_line << "\n";
  out << "population\t" << (config.intercross ? "IF2RI: crosses of two RILs" : "RIL") << " of "
      << config.parents << " founders\n";
  out << "crossing_history\t"
      << (config.parents == 4 ? "(P1 x P2) x (P3 x P4), then "
                              : "((P1 x P2) x (P3 x P4)) x ((P5 x P6) x (P7 x P8)), then ")
      << config.selfing << " generations of selfing, one homologue kept\n";
  out << "individuals\t" << config.individuals << "\n";
  out << "chromosomes\t" << config.chromosomes << "\n";
  out << "markers_per_chromosome\t" << config.markers << "\n";
  out << "marker_spacing_cM\t" << ValueText(config.spacing) << "\n";
  out << "map_function\tHaldane (crossovers as a Poisson process)\n";
  out << "missing_genotype_rate\t" << ValueText(config.missing_rate) << "\n";
  // The count is printed as given, including 0, which the usage text describes as never.
  out << "shared_P1_P2_allele\tevery " << config.shared_allele_every << "th marker of the genome\n";
  out << "seed\t" << config.seed << "\n";
  // The additive-only formula is written only for RILs without epistasis or dominance effects. Any
  // of these three features selects the general formula.
  if (config.intercross || config.effects.epistasis || !config.effects.dominance.empty()) {
    out << "coding\ty = mean + the effects of both founder alleles at the QTL (a line carries one "
           "twice) + the dominance effect of their pair when they differ + the epistatic cells + "
           "residual\n\n";
  } else {
    out << "coding\ty = mean + 2 * effect of the founder allele at the QTL + residual\n\n";
  }
  out << "trait\tmean\tresidual_SD\n";
  out << "trait1\t" << ValueText(config.mean) << "\t" << ValueText(config.residual_sd) << "\n\n";
  out << "QTL\tchromosome\tposition_cM";
  for (int p = 0; p < config.parents; ++p) out << "\tP" << p + 1;
  out << "\nQ1\t" << cross.map.chr_names[config.qtl_chromosome] << "\t"
      << ValueText(config.qtl_position);
  for (double e : config.qtl_effects) out << "\t" << ValueText(e);
  out << "\n";
  out << MultiwayEffectTruth(config.effects, config.parents, cross.map.chr_names);
  if (config.environments.count > 1) {
    out << MultiwayEnvironmentTruth(config.environments, config.parents, config.effects.epistasis);
  }
}

namespace {

// The whole text must parse. An empty string or any trailing characters, as in "1.5x", throw with
// the option's name.
double Number(const std::string& text, const std::string& option) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw Error(option + ": \"" + text + "\" is not a number");
  return value;
}

// The number must equal its int conversion. So "2.5" is rejected and "3.0" is taken as 3.
int Whole(const std::string& text, const std::string& option) {
  const double value = Number(text, option);
  if (value != static_cast<double>(static_cast<int>(value)))
    throw Error(option + ": \"" + text + "\" is not a whole number");
  return static_cast<int>(value);
}

void WriteFile(const std::string& path, const std::string& text) {
  // The stream state is tested after writing, so a failed open and a failed write both throw.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) throw Error("cannot write \"" + path + "\"");
}

}  // namespace

std::string MultiwayUsageText() {
  return R"(Usage: coravel-simulate multiway [options]

Simulates recombinant inbred lines of a funnel cross of four or eight founders (or crosses of
two such lines) with one planted QTL, and writes PREFIX.map, PREFIX.txt in the program's own
format and PREFIX.truth.txt listing what was planted.

Population and map
  --parents 4|8          founders of the funnel [4]
  --population NAME      RIL, or IF2RI (crosses of two lines; four founders only) [RIL]
  --individuals N        number of lines, 1 to 100000 [200]
  --chromosomes N        number of chromosomes, 1 to 50 [3]
  --markers N            markers per chromosome, 2 to 1000 [11]
  --spacing CM           distance between adjacent markers [10]
  --missing RATE         probability that a marker genotype is missing [0.02]
  --shared-every N       every N-th marker cannot tell founders 1 and 2 apart; 0 never [5]

Effects
  --qtl-chr C            chromosome of the QTL, from 1 [1]
  --qtl-pos P            position of the QTL in cM from the first marker [25]
  --qtl-effects E1/E2/.. additive effect of each founder's allele [all 0]
  --dom-effects D12/D13/..  dominance effect of each pair of different founders, in the
                         order (1,2), (1,3), ..., (n-1,n) [none]
  --epi C1,P1,C2,P2,AA   an additive-by-additive pair at chromosome C1 position P1 and C2, P2:
                         the cell of founder k and founder l has AA s(k) s(l), s = +1 for the
                         first half of the founders and -1 for the second [none]
  --residual-sd S        residual standard deviation [1]

Environments
  --environments M       environments every line is scored in, 1 to 20 [1]
  --env-means V1,V2,..   added to the trait mean, one per environment [all 0]
  --qtl-env-effects E1/E2/..,E1/E2/..
                         QTL-by-environment effect of each founder's allele, one list per
                         environment [all 0]
  --epi-env AAE1,AAE2,.. epistasis-by-environment size of the pair, one per environment;
                         needs --epi [all 0]

Output
  --seed N               seed of the generator [5251949]
  --out PREFIX           file-name prefix [simulated]
  --help                 show this text
)";
}

std::vector<std::string> RunMultiway(const std::vector<std::string>& args,
                                     const std::string& command_line) {
  MultiwayConfig config;
  std::string prefix = "simulated";
  // Arguments are read as option-value pairs, and a later occurrence of an option overwrites an
  // earlier one. A last option with no value after it throws.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw Error(option + ": value missing");
    const std::string& value = args[++i];
    if (option == "--parents") {
      config.parents = Whole(value, option);
    } else if (option == "--individuals") {
      config.individuals = Whole(value, option);
    } else if (option == "--chromosomes") {
      config.chromosomes = Whole(value, option);
    } else if (option == "--markers") {
      config.markers = Whole(value, option);
    } else if (option == "--spacing") {
      config.spacing = Number(value, option);
    } else if (option == "--missing") {
      config.missing_rate = Number(value, option);
    } else if (option == "--qtl-chr") {
      // Chromosomes are given from 1 and stored from 0. For example, --qtl-chr 1 is stored as 0.
      config.qtl_chromosome = Whole(value, option) - 1;
    } else if (option == "--qtl-pos") {
      config.qtl_position = Number(value, option);
    } else if (option == "--qtl-effects") {
      config.qtl_effects.clear();
      std::stringstream items(value);
      std::string item;
      while (std::getline(items, item, '/')) config.qtl_effects.push_back(Number(item, option));
    } else if (option == "--residual-sd") {
      config.residual_sd = Number(value, option);
    } else if (option == "--seed") {
      config.seed = static_cast<std::uint64_t>(Whole(value, option));
    } else if (option == "--population") {
      if (value != "RIL" && value != "IF2RI") throw Error(option + ": RIL or IF2RI");
      config.intercross = value == "IF2RI";
    } else if (option == "--shared-every") {
      config.shared_allele_every = Whole(value, option);
    } else if (ReadMultiwayEffectOption(option, value, config.effects)) {
    } else if (ReadMultiwayEnvOption(option, value, config.environments)) {
    } else if (option == "--out") {
      prefix = value;
    } else {
      // Reached only when neither the options above nor the effect and environment readers
      // accepted the option.
      throw Error("unknown option \"" + option + "\" of multiway");
    }
  }
  // The all-zero default is sized after parsing, so it matches --parents wherever that option
  // appears.
  if (config.qtl_effects.empty()) config.qtl_effects.assign(config.parents, 0.0);
  const MultiwayCross cross = SimulateMultiway(config);
  // WriteOwnMap reads only the map of its cross, so a layout holding just the multiway map is
  // enough for it.
  SimulatedCross layout;
  layout.map = cross.map;
  std::ostringstream map, data, truth;
  WriteOwnMap(layout, map);
  WriteMultiwayData(cross, data);
  WriteMultiwayTruth(cross, command_line, truth);
  // All three texts are complete before the first file is written. A simulation or formatting
  // error therefore creates no files.
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteFile(paths[0], map.str());
  WriteFile(paths[1], data.str());
  WriteFile(paths[2], truth.str());
  return paths;
}

}  // namespace sim
