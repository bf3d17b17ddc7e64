// Trait groups with epistatic QTL pairs for the simulator.
#include "tools/sim_traitgroup_epi.h"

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

std::vector<std::string> RunTraitGroupEpistasis(const std::vector<std::string>& args,
                                                const std::string& command_line) {
  // The population is named ("BC1", "BC2", "DH", "RI"); every other option is a number.
  CrossType cross_type = CrossType::kBC1;
  std::vector<std::string> numeric;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (args[i] != "--population" || i + 1 >= args.size()) {
      numeric.insert(numeric.end(), args.begin() + i, args.begin() + std::min(i + 2, args.size()));
      continue;
    }
    if (!ParseCrossName(args[i + 1], &cross_type) || cross_type == CrossType::kF2) {
      throw Error("--population: \"" + args[i + 1] +
                  "\" is not a population of additive genotypes (BC1, BC2, DH or RI)");
    }
  }
  double individuals = 200, chromosomes = 3, markers = 11, traits = 3, missing = 0.02;
  double correlation = 0.3, heritability = 0.6, seed = 5251949;
  const std::string prefix = ParseNumbers(numeric, "traitgroup-epi",
                                          {{"--individuals", &individuals},
                                           {"--chromosomes", &chromosomes},
                                           {"--markers", &markers},
                                           {"--traits", &traits},
                                           {"--missing", &missing},
                                           {"--correlation", &correlation},
                                           {"--h2", &heritability},
                                           {"--seed", &seed}});
  const int k = static_cast<int>(traits);
  if (k < 2 || k > 9) throw Error("--traits: a trait group needs 2 to 9 traits");
  if (chromosomes < 3) throw Error("--chromosomes: the planted QTL need 3 chromosomes");
  if (correlation < 0 || correlation >= 1) throw Error("--correlation: from 0 to below 1");
  SimConfig config;
  config.cross = cross_type;
  config.individuals = static_cast<int>(individuals);
  config.chromosomes = static_cast<int>(chromosomes);
  config.markers = {static_cast<int>(markers)};
  config.spacing = 10.0;
  config.traits = k;
  config.missing_rate = 0.01;
  config.missing_trait_rate = missing;
  config.heritability = heritability;
  config.seed = static_cast<std::uint64_t>(seed);
  // Per trait: a main-effect QTL on chromosome 1 at 35 cM and the loci of two epistatic pairs,
  // chromosome 2 at 25 cM with chromosome 3 at 65 cM (every trait) and chromosome 1 at 85 cM with
  // chromosome 3 at 15 cM (the first trait only); the pair loci have no main effect.
  const struct {
    int chromosome;
    double position;
    double additive;
  } loci[] = {{0, 35.0, 0.8}, {1, 25.0, 0.0}, {2, 65.0, 0.0}, {0, 85.0, 0.0}, {2, 15.0, 0.0}};
  constexpr int kLoci = 5;
  for (int t = 0; t < k; ++t) {
    for (const auto& locus : loci) {
      const double additive = locus.additive * (1.0 - 0.15 * t);
      config.qtl.push_back({t, locus.chromosome, locus.position, additive, 0.0, {}});
    }
    config.epistasis.push_back({t, t * kLoci + 1, t * kLoci + 2, 0.9 - 0.1 * t, {}});
  }
  config.epistasis.push_back({0, 3, 4, 1.2, {}});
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
  text.replace(at, count_line.size(),
               "_TraitNumber\t" + std::to_string(k) + "\t" + GroupList(k) + "\n");
  WriteTruth(cross, command_line, truth);
  truth << "\nTrait groups (\"_TraitNumber\" line): " << GroupList(k) << "\n";
  truth << "Main-effect QTL: chromosome 1 at 35 cM acts on every trait\n";
  truth << "Epistatic pairs: chromosome 2 at 25 cM x chromosome 3 at 65 cM acts on every trait; "
           "chromosome 1 at 85 cM x chromosome 3 at 15 cM on the first trait only; their loci "
           "have no main effect\n";
  truth << "Residual correlation added between traits: " << ValueText(correlation)
        << " (one shared normal deviate per record times the trait's residual SD times "
        << ValueText(shared_scale) << ", on top of the residuals above)\n";
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteTextFile(paths[0], map.str());
  WriteTextFile(paths[1], text);
  WriteTextFile(paths[2], truth.str());
  return paths;
}

}  // namespace sim
