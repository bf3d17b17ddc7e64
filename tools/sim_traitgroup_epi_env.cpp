// Trait groups with epistasis by environment for the simulator.
#include "tools/sim_traitgroup_epi_env.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"
#include "tools/sim_output.h"
#include "tools/sim_text.h"
#include "tools/sim_traitgroup.h"

namespace sim {

namespace {

// The groups of k traits: all of them, and the last one alone.
std::string GroupsOfAllAndLast(int traits) {
  std::string all;
  for (int t = 1; t <= traits; ++t) all += (t > 1 ? "," : "") + std::to_string(t);
  return all + " " + std::to_string(traits);
}

}  // namespace

std::vector<std::string> RunTraitGroupEpistasisEnv(const std::vector<std::string>& args,
                                                   const std::string& command_line) {
  // The population is named ("BC1", "BC2", "DH", "RI" or "F2"); every other option is a number.
  std::vector<std::string> numeric = args;
  const CrossType cross_type = TakeCrossOption(numeric, CrossType::kBC1);
  double individuals = 200, chromosomes = 3, markers = 11, traits = 2, missing = 0.02;
  double correlation = 0.3, heritability = 0.6, seed = 5251949;
  double qtl_by_env = 0.5, pair_by_env = 0.6;
  const std::string prefix = ParseNumbers(numeric, "traitgroup-epi-env",
                                          {{"--individuals", &individuals},
                                           {"--chromosomes", &chromosomes},
                                           {"--markers", &markers},
                                           {"--traits", &traits},
                                           {"--missing", &missing},
                                           {"--correlation", &correlation},
                                           {"--h2", &heritability},
                                           {"--qtl-by-env", &qtl_by_env},
                                           {"--pair-by-env", &pair_by_env},
                                           {"--seed", &seed}});
  const int k = static_cast<int>(traits);
  CheckTraitGroupShape(k, chromosomes, correlation);
  const bool with_dominance = cross_type == CrossType::kF2;
  SimConfig config;
  config.cross = cross_type;
  config.individuals = static_cast<int>(individuals);
  config.chromosomes = static_cast<int>(chromosomes);
  config.markers = {static_cast<int>(markers)};
  config.spacing = 10.0;
  config.traits = k;
  config.environments = 2;
  config.env_effects = {0.0, 0.5};
  config.missing_rate = 0.01;
  config.missing_trait_rate = missing;
  config.heritability = heritability;
  config.seed = static_cast<std::uint64_t>(seed);
  // Per trait: a main-effect QTL on chromosome 1 at 35 cM whose additive effect rises by
  // qtl_by_env in E1 and falls by it in E2 (with a dominance effect in the F2), and the loci of
  // an epistatic pair, chromosome 2 at 25 cM with chromosome 3 at 65 cM, without main effects,
  // whose AA effect rises by pair_by_env in E1 and falls by it in E2.
  const std::vector<double> qtl_env = {qtl_by_env, -qtl_by_env};
  const std::vector<double> pair_env = {pair_by_env, -pair_by_env};
  const std::vector<double> none = {0.0, 0.0};
  constexpr int kLoci = 3;
  for (int t = 0; t < k; ++t) {
    const double scale = 1.0 - 0.15 * t;
    config.qtl.push_back({t, 0, 35.0, 0.8 * scale, with_dominance ? 0.6 * scale : 0.0, qtl_env});
    config.qtl.push_back({t, 1, 25.0, 0.0, 0.0, none});
    config.qtl.push_back({t, 2, 65.0, 0.0, 0.0, none});
    config.epistasis.push_back({t, t * kLoci + 1, t * kLoci + 2, 0.9 * scale, pair_env});
  }
  ValidateConfig(config);
  SimulatedCross cross = SimulateCross(config);
  // Correlated residuals: one shared normal deviate per record enters every trait, scaled by
  // the trait's residual SD so that the residual correlation is the one asked for in every
  // pair of traits.
  SimRandom rng(StreamSeed(config.seed, 77));
  const double shared_scale = std::sqrt(correlation / (1.0 - correlation));
  for (TraitRecord& record : cross.records) {
    const double shared = shared_scale * rng.Normal();
    for (int t = 0; t < k; ++t) record.values[t] += shared * cross.residual_sd[t];
  }
  std::ostringstream map, data, truth;
  WriteOwnMap(cross, map);
  WriteOwnData(cross, data);
  std::string text = data.str();
  const std::string count_line = "_TraitNumber\t" + std::to_string(k) + "\n";
  const std::size_t at = text.find(count_line);
  if (at == std::string::npos) throw Error("the data file lacks its \"_TraitNumber\" line");
  const std::string groups = GroupsOfAllAndLast(k);
  text.replace(at, count_line.size(), "_TraitNumber\t" + std::to_string(k) + "\t" + groups + "\n");
  WriteTruth(cross, command_line, truth);
  truth << "\nTrait groups (\"_TraitNumber\" line): " << groups << "\n";
  truth << "Main-effect QTL: chromosome 1 at 35 cM acts on every trait; its additive effect "
        << "rises by " << ValueText(qtl_by_env) << " in E1 and falls by it in E2\n";
  truth << "Epistatic pair: chromosome 2 at 25 cM x chromosome 3 at 65 cM acts on every trait; "
        << "its loci have no main effect; its AA effect rises by " << ValueText(pair_by_env)
        << " in E1 and falls by it in E2\n";
  truth << "Residual correlation added between traits: " << ValueText(correlation)
        << " (one shared normal deviate per record times the trait's residual SD times "
        << ValueText(shared_scale) << ", on top of the residuals above)\n";
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteTextFile(paths[0], map.str());
  WriteTextFile(paths[1], text);
  WriteTextFile(paths[2], truth.str());
  return paths;
}

std::string TraitGroupEpistasisEnvUsageText() {
  return R"(Usage: coravel-simulate traitgroup-epi-env [options]

Simulates a two-parent cross scored in two environments whose correlated traits share a
main-effect QTL and an epistatic QTL pair with effects that change between the environments,
and writes PREFIX.map and PREFIX.txt in the program's own format, with the trait groups on the
"_TraitNumber" line (all traits, the last one alone), and PREFIX.truth.txt listing what was
planted: a main-effect QTL on chromosome 1 at 35 cM (with dominance in the F2) and a pair
chromosome 2 at 25 cM x chromosome 3 at 65 cM without main effects, on every trait.

  --population NAME      BC1, BC2, DH, RI or F2 [BC1]
  --individuals N        number of individuals [200]
  --chromosomes N        number of chromosomes, at least 3 [3]
  --markers N            markers per chromosome, 10 cM apart [11]
  --traits N             traits of the group, 2 to 9 [2]
  --missing RATE         probability that a trait value is missing [0.02]
  --correlation R        residual correlation between traits, 0 to below 1 [0.3]
  --h2 H                 heritability of every trait, in (0, 1) [0.6]
  --qtl-by-env E         additive-by-environment effect of the main-effect QTL: +E in the
                         first environment, -E in the second [0.5]
  --pair-by-env E        additive-by-additive-by-environment effect of the pair: +E in the
                         first environment, -E in the second [0.6]
  --seed N               seed of the generator [5251949]
  --out PREFIX           file-name prefix [simulated]
  --help                 show this text
)";
}

}  // namespace sim
