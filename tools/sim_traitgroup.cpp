// Trait groups and RIX strains for the simulator.
#include "tools/sim_traitgroup.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"
#include "tools/sim_output.h"
#include "tools/sim_text.h"

namespace sim {

// The options of a subcommand: every option takes one number; "--out" takes the file prefix.
std::string ParseNumbers(const std::vector<std::string>& args, const std::string& command,
                         const std::map<std::string, double*>& numbers) {
  std::string prefix = "simulated";
  // Arguments are read in option-value pairs, so an option in the last place with no value throws,
  // and a repeated option keeps its last value.
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) throw Error(option + ": value missing");
    const std::string& value = args[i + 1];
    // "--out" is the one option whose value is text, so it is handled before the lookup in the
    // table of numbers.
    if (option == "--out") {
      prefix = value;
      continue;
    }
    const auto at = numbers.find(option);
    if (at == numbers.end()) throw Error("unknown option \"" + option + "\" of " + command);
    char* end = nullptr;
    // Besides the value that is returned, strtod reports where it stopped; "12abc" stops at 'a'
    // and is refused, an empty value is refused explicitly, and "1e400" overflows to infinity and
    // is refused by the finiteness test.
    const double number = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(number)) {
      throw Error(option + ": \"" + value + "\" is not a number");
    }
    *at->second = number;
  }
  return prefix;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  // Binary mode keeps "\n" untranslated, and trunc replaces any earlier file of that name.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // The stream stays failed after a failed open or a failed write, so this one test covers both.
  if (!file) throw Error("cannot write \"" + path + "\"");
}

namespace {

// Removes "option value" from the arguments and returns the value (fallback when absent).
std::string TakeTextOption(std::vector<std::string>& args, const std::string& option,
                           const std::string& fallback) {
  // Steps by two so that only option positions are compared, matching the pairing ParseNumbers
  // expects; removing the pair keeps the remaining arguments paired.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] != option) continue;
    const std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    // Only the first occurrence is removed; a second "--population" stays in the arguments and
    // ParseNumbers then rejects it as an unknown option.
    return value;
  }
  return fallback;
}

}  // namespace

CrossType TakeCrossOption(std::vector<std::string>& args, CrossType fallback) {
  // A missing option and an empty value both give the empty name, and so the fallback;
  // "--population" as the last argument with no value is not removed here, and ParseNumbers
  // reports its missing value.
  const std::string name = TakeTextOption(args, "--population", "");
  CrossType cross = fallback;
  if (!name.empty() && !ParseCrossName(name, &cross)) {
    throw Error("--population: \"" + name +
                "\" is not a population of two parents (BC1, BC2, DH, RI or F2)");
  }
  return cross;
}

void CheckTraitGroupShape(int traits, double chromosomes, double correlation) {
  // The group GroupList builds needs at least a first two and a separate last trait, hence at
  // least 2 traits.
  if (traits < 2 || traits > 9) throw Error("--traits: a trait group needs 2 to 9 traits");
  if (chromosomes < 3) throw Error("--chromosomes: the planted QTL need 3 chromosomes");
  // A correlation of 1 would divide by zero in the scale sqrt(r / (1 - r)) that the callers derive
  // from it.
  if (correlation < 0 || correlation >= 1) throw Error("--correlation: from 0 to below 1");
}

// The trait groups of k traits: all of them, the first two, the last one alone.
std::string GroupList(int traits) {
  std::string all;
  // Traits are numbered from 1, joined by commas within a group and separated by spaces between
  // groups, so 3 traits give "1,2,3 1,2 3".
  for (int t = 1; t <= traits; ++t) all += (t > 1 ? "," : "") + std::to_string(t);
  return all + " 1,2 " + std::to_string(traits);
}

std::vector<std::string> RunTraitGroup(const std::vector<std::string>& arguments,
                                       const std::string& command_line) {
  // The options are held as doubles because ParseNumbers writes doubles; they are truncated to int
  // below, so "--traits 2.9" means 2 traits.
  double individuals = 200, chromosomes = 3, markers = 11, traits = 3, missing = 0.03;
  double correlation = 0.4, seed = 5251949;
  // Trait groups with dominance (F2) or without (backcrosses), in one or more environments
  // with an additive-by-environment effect of the pleiotropic QTL.
  double dominance = 0.3, environments = 1, qtl_by_env = 0.0;
  std::vector<std::string> args = arguments;
  SimConfig config;
  // The population name must be taken out before ParseNumbers, which would reject a value that is
  // not a number.
  config.cross = TakeCrossOption(args, CrossType::kF2);
  const std::string prefix = ParseNumbers(args, "traitgroup",
                                          {{"--individuals", &individuals},
                                           {"--chromosomes", &chromosomes},
                                           {"--markers", &markers},
                                           {"--traits", &traits},
                                           {"--missing", &missing},
                                           {"--correlation", &correlation},
                                           {"--dominance", &dominance},
                                           {"--environments", &environments},
                                           {"--qtl-by-env", &qtl_by_env},
                                           {"--seed", &seed}});
  const int k = static_cast<int>(traits);
  CheckTraitGroupShape(k, chromosomes, correlation);
  const int env_num = static_cast<int>(environments);
  // Several environments need at least two, because the pleiotropic QTL's effect change is written
  // into the first two entries.
  if (env_num < 1 || env_num > 9) throw Error("--environments: from 1 to 9");
  // Populations without heterozygotes carry no dominance effects.
  const bool with_dominance = config.cross == CrossType::kF2;
  // Forcing the effect to zero here also makes the truth file, written from the config, show no
  // dominance outside the F2.
  if (!with_dominance) dominance = 0.0;
  config.environments = env_num;
  config.individuals = static_cast<int>(individuals);
  config.chromosomes = static_cast<int>(chromosomes);
  config.markers = {static_cast<int>(markers)};
  config.spacing = 10.0;
  config.traits = k;
  config.missing_rate = 0.01;
  config.missing_trait_rate = missing;
  config.seed = static_cast<std::uint64_t>(seed);
  // One pleiotropic QTL acting on every trait; one QTL of the first and one of the last trait.
  // With several environments the pleiotropic QTL's additive effect rises by qtl_by_env in
  // the first environment and falls by it in the second (0 in any further one).
  std::vector<double> by_env;
  // With a single environment by_env stays empty, so the planted QTL carry no environment effect
  // at all.
  if (env_num > 1) {
    by_env.assign(env_num, 0.0);
    by_env[0] = qtl_by_env;
    by_env[1] = -qtl_by_env;
  }
  for (int t = 0; t < k; ++t) {
    // Trait t gets additive effect 1 - 0.2t on chromosome index 0 at 35 cM: 1.0 for the first
    // trait, 0.6 for the third, 0 for the sixth and -0.6 for the ninth.
    config.qtl.push_back({t, 0, 35.0, 1.0 - 0.2 * t, dominance, by_env});
  }
  // The extra QTL of the first trait sits on chromosome index 1 at 55 cM, and that of the last
  // trait on index 2 at 15 cM; since at least 2 traits are required, these two QTL act on
  // different traits.
  config.qtl.push_back({0, 1, 55.0, 0.8, with_dominance ? 0.4 : 0.0, {}});
  config.qtl.push_back({k - 1, 2, 15.0, -0.8, 0.0, {}});
  // Every QTL is given one by_env entry per environment, zero for the two QTL planted without one,
  // so all QTL carry the same number of entries.
  if (env_num > 1) {
    for (PlantedQtl& qtl : config.qtl) {
      if (qtl.by_env.empty()) qtl.by_env.assign(env_num, 0.0);
    }
  }
  ValidateConfig(config);
  SimulatedCross cross = SimulateCross(config);
  // Correlated residuals: one shared normal deviate per record enters every trait.
  SimRandom rng(StreamSeed(config.seed, 77));
  // Adding a deviate of variance s² to residuals of variance σ² gives a correlation of s² / (σ² +
  // s²); s² = r / (1 - r) makes that r when σ² is 1, for example r = 0.4 gives s² = 0.6667 and s =
  // 0.8165.
  const double shared_sd = std::sqrt(correlation / (1.0 - correlation));
  for (TraitRecord& record : cross.records) {
    const double shared = shared_sd * rng.Normal();
    for (double& value : record.values) value += shared;
  }
  std::ostringstream map, data, truth;
  WriteOwnMap(cross, map);
  WriteOwnData(cross, data);
  std::string text = data.str();
  // WriteOwnData writes "_TraitNumber\t<k>\n"; its first occurrence is extended with the groups,
  // so 3 traits give "_TraitNumber\t3\t1,2,3 1,2 3\n", and a data text without that exact line
  // throws instead of being written without groups.
  const std::string count_line = "_TraitNumber\t" + std::to_string(k) + "\n";
  const std::size_t at = text.find(count_line);
  if (at == std::string::npos) throw Error("the data file lacks its \"_TraitNumber\" line");
  text.replace(at, count_line.size(),
               "_TraitNumber\t" + std::to_string(k) + "\t" + GroupList(k) + "\n");
  // The extra truth lines are appended after WriteTruth's own text, which was written from the
  // config before the shared deviates were added.
  WriteTruth(cross, command_line, truth);
  truth << "\nTrait groups (\"_TraitNumber\" line): " << GroupList(k) << "\n";
  truth << "Pleiotropic QTL: chromosome 1 at 35 cM acts on every trait\n";
  if (env_num > 1) {
    truth << "QTL-by-environment effect of the pleiotropic QTL on every trait: "
          << ValueText(qtl_by_env) << " in E1, " << ValueText(-qtl_by_env) << " in E2\n";
  }
  truth << "Residual correlation added between traits: " << ValueText(correlation)
        << " (one shared normal deviate of variance " << ValueText(shared_sd * shared_sd)
        << " in every record, on top of the residual SDs above)\n";
  // The files are written in this order, so if a later write fails the earlier files stay on disk.
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteTextFile(paths[0], map.str());
  WriteTextFile(paths[1], text);
  WriteTextFile(paths[2], truth.str());
  return paths;
}

std::vector<std::string> RunRix(const std::vector<std::string>& args,
                                const std::string& command_line) {
  double lines = 40, strains = 150, chromosomes = 3, markers = 11, seed = 5251949;
  double residual_sd = 1.0;
  const std::string prefix = ParseNumbers(args, "rix",
                                          {{"--lines", &lines},
                                           {"--strains", &strains},
                                           {"--chromosomes", &chromosomes},
                                           {"--markers", &markers},
                                           {"--residual-sd", &residual_sd},
                                           {"--seed", &seed}});
  const int n_lines = static_cast<int>(lines);
  const int n_strains = static_cast<int>(strains);
  if (n_lines < 3) throw Error("--lines: at least 3 recombinant inbred lines");
  // Strains are ordered pairs of distinct lines, so reciprocal crosses count as different strains;
  // 40 lines allow 40 * 39 = 1560, and the sampling loop below could not finish if more were asked
  // for.
  if (n_strains < 1 || n_strains > n_lines * (n_lines - 1)) {
    throw Error("--strains: from 1 to lines x (lines - 1) strains");
  }
  // The two planted QTL sit on chromosome index 0 at 25 cM and index 1 at 45 cM, so two
  // chromosomes are needed.
  if (chromosomes < 2) throw Error("--chromosomes: the planted QTL need 2 chromosomes");
  SimConfig config;
  config.cross = CrossType::kRI;
  // The simulated individuals are the lines themselves; strains exist only as trait records built
  // from pairs of them.
  config.individuals = n_lines;
  config.chromosomes = static_cast<int>(chromosomes);
  config.markers = {static_cast<int>(markers)};
  config.spacing = 10.0;
  config.missing_rate = 0.01;
  config.seed = static_cast<std::uint64_t>(seed);
  config.qtl = {{0, 0, 25.0, 1.2, 0.0, {}}, {0, 1, 45.0, 0.8, 0.0, {}}};
  ValidateConfig(config);
  SimulatedCross cross = SimulateCross(config);
  // The lines are renamed L1, L2, and so on, and these names make up the strain labels "LaxLb".
  for (int i = 0; i < n_lines; ++i) cross.individual_names[i] = "L" + std::to_string(i + 1);
  // Strain effects: the additive effect of each QTL and a dominance effect of the heterozygous
  // strains at the first QTL.
  const double dominance[2] = {0.6, 0.0};
  // The strain draws use their own generator, seeded from the run's seed with the tag 91 and
  // created after SimulateCross.
  SimRandom rng(StreamSeed(config.seed, 91));
  std::set<std::pair<int, int>> used;
  std::ostringstream records;
  // Pairs are drawn until the required number of distinct ones is reached; an ordered pair and its
  // reverse count as two strains.
  while (static_cast<int>(used.size()) < n_strains) {
    const int mother = static_cast<int>(rng.Uniform() * n_lines);
    const int father = static_cast<int>(rng.Uniform() * n_lines);
    // A self pair or a pair already drawn is skipped without writing a record, and only successful
    // inserts count toward n_strains.
    if (mother == father || !used.insert({mother, father}).second) continue;
    double value = 10.0;
    for (int q = 0; q < 2; ++q) {
      // The strain's coefficient is the sum of its two parent lines' coefficients at QTL q; when
      // they cancel to 0 the strain counts as heterozygous and gets dominance[q].
      const int a = AdditiveCoefficient(cross.qtl_genotypes[q][mother]) +
                    AdditiveCoefficient(cross.qtl_genotypes[q][father]);
      // Halving averages the parents, so with coefficients 1 and 1 the sum is 2 and the first QTL
      // adds 1.2 * 2 / 2 = 1.2.
      value += config.qtl[q].additive * a / 2.0 + (a == 0 ? dominance[q] : 0.0);
    }
    value += residual_sd * rng.Normal();
    // Each record line holds the strain label, its value and ";", in drawn order rather than
    // sorted.
    records << cross.individual_names[mother] << "x" << cross.individual_names[father] << "\t"
            << ValueText(value) << "\t;\n";
  }
  std::ostringstream map, data, truth;
  WriteOwnMap(cross, map);
  // The data file is written here instead of by WriteOwnData because its observations (strains)
  // differ from its genotyped individuals (lines): "_Genotypes" counts the lines and
  // "_Observations" counts the strains.
  data << "#\tFile format for Coravel 2.0\n\n";
  data << "_Population\tRIX\n_Genotypes\t" << n_lines << "\n_Observations\t" << n_strains
       << "\n_Environments\tno\n_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t"
       << cross.map.TotalMarkers() << "\n_MarkerCode\tP1=A\tP2=B\tF1=H\t\n\n*MarkerBegin*\n";
  data << "_Genotype\t";
  // A header row names every marker, chromosome by chromosome, in the same order as the genotype
  // rows that follow.
  for (const auto& names : cross.map.marker_names) {
    for (const std::string& name : names) data << name << "\t";
  }
  data << ";\n";
  for (int ind = 0; ind < n_lines; ++ind) {
    data << cross.individual_names[ind] << "\t";
    for (const auto& chromosome : cross.genotypes) {
      for (std::int8_t genotype : chromosome[ind]) data << OwnGenotypeChar(genotype) << "\t";
    }
    data << ";\n";
  }
  // The single trait is named "yield", matching "_TraitNumber\t1" above.
  data << "*MarkerEnd*\n\n*TraitBegin*\nInd#\tyield\t;\n" << records.str() << "*TraitEnd*\n";
  truth << "# Planted truth of " << command_line << "\n";
  truth << "RIX strains: " << n_strains << " F1 of pairs of " << n_lines
        << " recombinant inbred lines (labels mother x father)\n";
  truth << "Trait yield = 10 + QTL effects + normal residual of SD " << ValueText(residual_sd)
        << "\n";
  truth << "QTL\tchromosome\tposition (cM)\tadditive\tdominance\n";
  // The QTL table reads the chromosome name from the map through each QTL's chromosome index, so
  // it follows the config above.
  for (int q = 0; q < 2; ++q) {
    truth << "Q" << q + 1 << "\t" << cross.map.chr_names[config.qtl[q].chromosome] << "\t"
          << ValueText(config.qtl[q].position) << "\t" << ValueText(config.qtl[q].additive) << "\t"
          << ValueText(dominance[q]) << "\n";
  }
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteTextFile(paths[0], map.str());
  WriteTextFile(paths[1], data.str());
  WriteTextFile(paths[2], truth.str());
  return paths;
}

// The bracketed defaults in this text repeat the initial values in RunTraitGroup and have to be
// kept in step by hand.
std::string TraitGroupUsageText() {
  return R"(Usage: coravel-simulate traitgroup [options]

Simulates a two-parent cross whose correlated traits are analysed together, and writes
PREFIX.map and PREFIX.txt in the program's own format, with the trait groups on the
"_TraitNumber" line (all traits, the first two, the last one alone), and PREFIX.truth.txt
listing what was planted: one pleiotropic QTL on chromosome 1 at 35 cM acting on every trait
(additive effect 1 on the first trait, 0.2 less on each further one), a QTL of the first
trait on chromosome 2 at 55 cM and a QTL of the last trait on chromosome 3 at 15 cM.

  --population NAME      BC1, BC2, DH, RI or F2 [F2]
  --individuals N        number of individuals [200]
  --chromosomes N        number of chromosomes, at least 3 [3]
  --markers N            markers per chromosome, 10 cM apart [11]
  --traits N             traits of the group, 2 to 9 [3]
  --missing RATE         probability that a trait value is missing [0.03]
  --correlation R        residual correlation between traits, 0 to below 1 [0.4]
  --dominance D          dominance effect of the pleiotropic QTL (F2 only) [0.3]
  --environments N       environments every individual is scored in, 1 to 9 [1]
  --qtl-by-env E         additive-by-environment effect of the pleiotropic QTL: +E in the
                         first environment, -E in the second [0]
  --seed N               seed of the generator [5251949]
  --out PREFIX           file-name prefix [simulated]
  --help                 show this text
)";
}

// The bracketed defaults repeat the initial values in RunRix and have to be kept in step by hand.
std::string RixUsageText() {
  return R"(Usage: coravel-simulate rix [options]

Simulates recombinant inbred lines crossed in pairs into RIX strains (population "RIX"), and
writes PREFIX.map and PREFIX.txt in the program's own format (the genotypes of the lines, one
trait record per strain named mother x father, for example L3xL17) and PREFIX.truth.txt
listing what was planted: QTL on chromosome 1 at 25 cM (additive 1.2, dominance 0.6 in the
heterozygous strains) and at 45 cM (additive 0.8).

  --lines N              recombinant inbred lines, at least 3 [40]
  --strains N            RIX strains, 1 to lines x (lines - 1) [150]
  --chromosomes N        number of chromosomes, at least 2 [3]
  --markers N            markers per chromosome, 10 cM apart [11]
  --residual-sd S        residual standard deviation [1]
  --seed N               seed of the generator [5251949]
  --out PREFIX           file-name prefix [simulated]
  --help                 show this text
)";
}

}  // namespace sim
