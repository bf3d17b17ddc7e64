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

// Builds five loci per trait plus an epistatic pair per trait and one extra pair on the first
// trait, simulates, adds the dominance-epistasis terms and the correlated residuals, then writes
// the map, the data with trait groups and the truth.
std::vector<std::string> RunTraitGroupEpistasis(const std::vector<std::string>& args,
                                                const std::string& command_line) {
  // The population is named ("BC1", "BC2", "DH", "RI"); every other option is a number.
  std::vector<std::string> numeric = args;
  // The population is taken out before ParseNumbers, which accepts only numbers; the default here
  // is a backcross, not an F2.
  const CrossType cross_type = TakeCrossOption(numeric, CrossType::kBC1);
  double individuals = 200, chromosomes = 3, markers = 11, traits = 3, missing = 0.02;
  double correlation = 0.3, heritability = 0.6, seed = 5251949;
  // All dominance terms default to 0 so that the default backcross passes the F2 check below.
  double dominance = 0.0, ad = 0.0, da = 0.0, dd = 0.0;
  const std::string prefix = ParseNumbers(numeric, "traitgroup-epi",
                                          {{"--individuals", &individuals},
                                           {"--chromosomes", &chromosomes},
                                           {"--markers", &markers},
                                           {"--traits", &traits},
                                           {"--missing", &missing},
                                           {"--correlation", &correlation},
                                           {"--h2", &heritability},
                                           {"--dominance", &dominance},
                                           {"--ad", &ad},
                                           {"--da", &da},
                                           {"--dd", &dd},
                                           {"--seed", &seed}});
  const int k = static_cast<int>(traits);
  CheckTraitGroupShape(k, chromosomes, correlation);
  // Any nonzero dominance term needs an F2, and the check happens before any config is built.
  const bool dominance_effects = dominance != 0.0 || ad != 0.0 || da != 0.0 || dd != 0.0;
  if (dominance_effects && cross_type != CrossType::kF2) {
    throw Error("--dominance, --ad, --da, --dd: dominance effects need an F2 (--population F2)");
  }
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
      // The scale 1 - 0.15t gives the main QTL 0.8 on the first trait, 0.56 on the third and -0.16
      // on the ninth.
      const double additive = locus.additive * (1.0 - 0.15 * t);
      // The main-effect QTL's dominance, scaled like its additive effect.
      const double dom = locus.additive != 0.0 ? dominance * (1.0 - 0.15 * t) : 0.0;
      config.qtl.push_back({t, locus.chromosome, locus.position, additive, dom, {}});
    }
    // Trait t's pair joins its chromosome-2 and chromosome-3 loci with an effect of 0.9 - 0.1t,
    // for example 0.9, 0.8, 0.7 and down to 0.1 for the ninth trait.
    config.epistasis.push_back({t, t * kLoci + 1, t * kLoci + 2, 0.9 - 0.1 * t, {}});
  }
  // QTL indices 3 and 4 are the first trait's loci at 85 cM on chromosome 1 and at 15 cM on
  // chromosome 3; this pair is added after the loop and so comes last in the list.
  config.epistasis.push_back({0, 3, 4, 1.2, {}});
  ValidateConfig(config);
  SimulatedCross cross = SimulateCross(config);
  // The pair of every trait (chromosome 2 x chromosome 3) with its dominance terms: AD times the
  // additive coefficient of its first locus and the dominance coefficient (+0.5 heterozygote,
  // -0.5 homozygotes) of its second, DA the reverse, DD the two dominance coefficients.
  if (ad != 0.0 || da != 0.0 || dd != 0.0) {
    auto dominance_coefficient = [](std::int8_t genotype) { return genotype == kHet ? 0.5 : -0.5; };
    for (TraitRecord& record : cross.records) {
      for (int t = 0; t < k; ++t) {
        // qtl_genotypes follows the order of config.qtl, so t * kLoci + 1 and t * kLoci + 2 pick
        // trait t's pair loci.
        const std::int8_t gi = cross.qtl_genotypes[t * kLoci + 1][record.ind];
        const std::int8_t gj = cross.qtl_genotypes[t * kLoci + 2][record.ind];
        // These terms are added after SimulateCross, so the residual SD it derived from the
        // heritability did not include them; with AD 0.4, a first-locus coefficient of 1 and a
        // heterozygous second locus, AD adds 0.4 * 1 * 0.5 = 0.2.
        record.values[t] += ad * AdditiveCoefficient(gi) * dominance_coefficient(gj) +
                            da * dominance_coefficient(gi) * AdditiveCoefficient(gj) +
                            dd * dominance_coefficient(gi) * dominance_coefficient(gj);
      }
    }
  }
  // Correlated residuals: one shared normal deviate per record enters every trait, scaled by
  // the trait's residual SD so that the residual correlation is the one asked for in every
  // pair of traits.
  SimRandom rng(StreamSeed(config.seed, 77));
  // Scaling the shared deviate by each trait's own residual SD gives every pair of traits a
  // correlation of s² / (1 + s²) = r, whatever the SDs; for example r = 0.3 gives s = 0.6547.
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
  // As in RunTraitGroup, the first "_TraitNumber\t<k>\n" line is extended with the groups, and a
  // data text without that line throws.
  text.replace(at, count_line.size(),
               "_TraitNumber\t" + std::to_string(k) + "\t" + GroupList(k) + "\n");
  // The truth lines added below describe the config, which WriteTruth cannot show: the groups, the
  // pair layout and the terms added after simulation.
  WriteTruth(cross, command_line, truth);
  truth << "\nTrait groups (\"_TraitNumber\" line): " << GroupList(k) << "\n";
  truth << "Main-effect QTL: chromosome 1 at 35 cM acts on every trait\n";
  truth << "Epistatic pairs: chromosome 2 at 25 cM x chromosome 3 at 65 cM acts on every trait; "
           "chromosome 1 at 85 cM x chromosome 3 at 15 cM on the first trait only; their loci "
           "have no main effect\n";
  if (dominance != 0.0) {
    truth << "Dominance of the main-effect QTL: " << ValueText(dominance)
          << " on the first trait, scaled like its additive effect\n";
  }
  if (ad != 0.0 || da != 0.0 || dd != 0.0) {
    truth << "Dominance terms of the pair of every trait (chromosome 2 x chromosome 3), dominance "
             "coefficient +0.5 heterozygote, -0.5 homozygotes: AD "
          << ValueText(ad) << ", DA " << ValueText(da) << ", DD " << ValueText(dd)
          << " (added to the trait values after the residual SD was set)\n";
  }
  truth << "Residual correlation added between traits: " << ValueText(correlation)
        << " (one shared normal deviate per record times the trait's residual SD times "
        << ValueText(shared_scale) << ", on top of the residuals above)\n";
  // The files are written in order, so if a later write fails the earlier files stay on disk.
  const std::vector<std::string> paths = {prefix + ".map", prefix + ".txt", prefix + ".truth.txt"};
  WriteTextFile(paths[0], map.str());
  WriteTextFile(paths[1], text);
  WriteTextFile(paths[2], truth.str());
  return paths;
}

// The bracketed defaults repeat the initial values in RunTraitGroupEpistasis and have to be kept
// in step by hand.
std::string TraitGroupEpistasisUsageText() {
  return R"(Usage: coravel-simulate traitgroup-epi [options]

Simulates a two-parent cross whose correlated traits share a main-effect QTL and epistatic
QTL pairs, and writes PREFIX.map and PREFIX.txt in the program's own format, with the trait
groups on the "_TraitNumber" line (all traits, the first two, the last one alone), and
PREFIX.truth.txt listing what was planted: a main-effect QTL on chromosome 1 at 35 cM, a pair
chromosome 2 at 25 cM x chromosome 3 at 65 cM on every trait and a pair chromosome 1 at
85 cM x chromosome 3 at 15 cM on the first trait only (the pair loci have no main effect).

  --population NAME      BC1, BC2, DH, RI or F2 [BC1]
  --individuals N        number of individuals [200]
  --chromosomes N        number of chromosomes, at least 3 [3]
  --markers N            markers per chromosome, 10 cM apart [11]
  --traits N             traits of the group, 2 to 9 [3]
  --missing RATE         probability that a trait value is missing [0.02]
  --correlation R        residual correlation between traits, 0 to below 1 [0.3]
  --h2 H                 heritability of every trait, in (0, 1) [0.6]
  --dominance D          dominance effect of the main-effect QTL (F2 only) [0]
  --ad V, --da V, --dd V additive-by-dominance, dominance-by-additive and
                         dominance-by-dominance effects of the pair of every trait
                         (F2 only) [0]
  --seed N               seed of the generator [5251949]
  --out PREFIX           file-name prefix [simulated]
  --help                 show this text
)";
}

}  // namespace sim
