// Tests of the simulated cross: repetition, segregation ratios, recombination between
// adjacent markers against Haldane's map function, and the phenotype model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "numerics/error.h"
#include "tools/sim_cross.h"

namespace sim {
namespace {

SimConfig SmallConfig(CrossType cross, int individuals, int markers, double spacing) {
  SimConfig config;
  config.cross = cross;
  config.individuals = individuals;
  config.chromosomes = 1;
  config.markers = {markers};
  config.spacing = spacing;
  return config;
}

// Only cross type, individual count, marker count and spacing change on one chromosome; every
// other field, the seed included, keeps the value of a default SimConfig.
TEST(SimulateCross, SameArgumentsGiveTheSameCross) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.missing_rate = 0.05;
  config.missing_trait_rate = 0.05;
  config.environments = 2;
  // Each QTL gives trait, chromosome, position in cM, additive and dominance effect, then
  // per-environment additive effects. Each pair gives trait, the two QTL indices, the AA effect
  // and its per-environment effects. The out-of-range validation cases below show which index is
  // which.
  config.qtl = {{0, 1, 25.0, 0.6, 0.3, {0.2, -0.2}}, {0, 3, 50.0, -0.4, 0.0, {}}};
  config.epistasis = {{0, 0, 1, 0.3, {}}};
  config.heritability = 0.5;
  const SimulatedCross a = SimulateCross(config);
  const SimulatedCross b = SimulateCross(config);
  EXPECT_EQ(a.genotypes, b.genotypes);
  EXPECT_EQ(a.qtl_genotypes, b.qtl_genotypes);
  ASSERT_EQ(a.records.size(), b.records.size());
  for (size_t r = 0; r < a.records.size(); ++r) {
    EXPECT_EQ(a.records[r].values, b.records[r].values);
    EXPECT_EQ(a.records[r].missing, b.records[r].missing);
  }
  // Only the seed changes here. Different genotypes then show that the repetition above comes from
  // the seed and not from a fixed draw.
  config.seed += 1;
  EXPECT_NE(SimulateCross(config).genotypes, a.genotypes);
}

TEST(SimulateCross, MissingGenotypesDoNotChangeTheOthers) {
  SimConfig config = SmallConfig(CrossType::kF2, 500, 6, 10.0);
  const SimulatedCross full = SimulateCross(config);
  // The same seed with a missing rate only masks genotypes. Every genotype still typed must equal
  // the one of the unmasked run, so masking must not shift the draws that produce genotypes.
  config.missing_rate = 0.2;
  const SimulatedCross masked = SimulateCross(config);
  int missing = 0;
  int total = 0;
  for (int ind = 0; ind < config.individuals; ++ind) {
    for (int mk = 0; mk < 6; ++mk) {
      const std::int8_t g = masked.genotypes[0][ind][mk];
      ++total;
      if (g == kMissing) {
        ++missing;
      } else {
        EXPECT_EQ(g, full.genotypes[0][ind][mk]);
      }
    }
  }
  // 500 individuals by 6 markers give 3000 genotypes, and the masked share must lie between 0.18
  // and 0.22.
  EXPECT_NEAR(static_cast<double>(missing) / total, 0.2, 0.02);
}

// A genotyping error reads a genotype as another class of the population: about the error
// rate of the genotypes differ from the cross without errors, each in a class the population
// shows, and the missing genotypes stay where they were.
TEST(SimulateCross, GenotypingErrorsReadAnotherClassOfThePopulation) {
  // Classes each population can show. A misread must land in one of them, so a backcross never
  // reads as the other parent's homozygote and a DH or RI line never reads as a heterozygote.
  const struct {
    CrossType cross;
    std::vector<std::int8_t> classes;
  } cases[] = {{CrossType::kBC1, {kP1, kHet}},
               {CrossType::kBC2, {kHet, kP2}},
               {CrossType::kDH, {kP1, kP2}},
               {CrossType::kRI, {kP1, kP2}},
               {CrossType::kF2, {kP1, kHet, kP2}}};
  for (const auto& c : cases) {
    SimConfig config = SmallConfig(c.cross, 500, 6, 10.0);
    // Both runs keep a missing rate of 0.1, so the assertion below also shows that errors neither
    // move nor add missing genotypes.
    config.missing_rate = 0.1;
    const SimulatedCross exact = SimulateCross(config);
    config.error_rate = 0.1;
    const SimulatedCross misread = SimulateCross(config);
    int changed = 0, typed = 0;
    for (int ind = 0; ind < config.individuals; ++ind) {
      for (int mk = 0; mk < 6; ++mk) {
        const std::int8_t was = exact.genotypes[0][ind][mk];
        const std::int8_t now = misread.genotypes[0][ind][mk];
        ASSERT_EQ(was == kMissing, now == kMissing);
        if (was == kMissing) continue;
        ++typed;
        // A misread counts only when the class read differs from the true one, so the rate checked
        // is that of reads into another class.
        changed += was != now ? 1 : 0;
        EXPECT_NE(std::find(c.classes.begin(), c.classes.end(), now), c.classes.end());
      }
    }
    // About 3000 × 0.9 = 2700 genotypes are typed per cross, and the changed share must lie within
    // 0.025 of the error rate 0.1.
    EXPECT_NEAR(static_cast<double>(changed) / typed, 0.1, 0.025) << CrossName(c.cross);
  }
}

// Selection on the heterozygote (fitness 0.5) at the middle marker of a backcross chromosome
// leaves P1 homozygotes 1 / 1.5 = 2/3 of the individuals there, and at a marker at r from it
// 2/3 (1 - r) + 1/3 r; a second chromosome keeps 1:1.
TEST(SimulateCross, ADistortingLocusShiftsTheClassesAroundIt) {
  // Eleven markers 10 cM apart span 0 to 100 cM, so marker 5 sits on the distorting locus at 50
  // cM.
  SimConfig config = SmallConfig(CrossType::kBC1, 4000, 11, 10.0);
  config.chromosomes = 2;
  DistortingLocus locus;
  locus.chromosome = 0;
  locus.position = 50.0;
  // Index 1 is the heterozygote, in the code order kP1, kHet, kP2 that the segregation test uses
  // as indices. The other fitnesses keep the values of a default DistortingLocus.
  locus.fitness[1] = 0.5;
  config.distorting = {locus};
  const SimulatedCross cross = SimulateCross(config);
  for (int mk = 0; mk < 11; ++mk) {
    // Haldane's r from the marker's distance to the locus. Marker 0 lies 50 cM away, so r = 0.5 (1
    // − e^−1) ≈ 0.316 and the expected P1 share is 2/3 × 0.684 + 0.316/3 ≈ 0.561. Marker 5 has r =
    // 0 and expects 2/3.
    const double r = 0.5 * (1.0 - std::exp(-2.0 * std::fabs(mk * 10.0 - 50.0) / 100.0));
    double p1[2] = {0.0, 0.0};
    for (int chr = 0; chr < 2; ++chr) {
      for (int ind = 0; ind < config.individuals; ++ind)
        p1[chr] += cross.genotypes[chr][ind][mk] == kP1;
      p1[chr] /= config.individuals;
    }
    EXPECT_NEAR(p1[0], 2.0 / 3.0 * (1.0 - r) + r / 3.0, 0.025) << "marker " << mk;
    // Chromosome 1 carries no distorting locus and must keep the 1:1 backcross ratio at every
    // marker.
    EXPECT_NEAR(p1[1], 0.5, 0.025) << "marker " << mk;
  }
}

struct SegregationCase {
  CrossType cross;
  // Expected shares are indexed by genotype code, so the code doubles as the array index.
  std::array<double, 3> expected;  // P1 homozygote, heterozygote, P2 homozygote
};

// Names each parameter by its cross in gtest's output.
void PrintTo(const SegregationCase& c, std::ostream* os) { *os << CrossName(c.cross); }

class Segregation : public ::testing::TestWithParam<SegregationCase> {};

TEST_P(Segregation, GenotypeFrequenciesMatchTheCross) {
  const SegregationCase& c = GetParam();
  // 20000 individuals at 3 markers give 60000 genotypes, and each share must lie within 0.012 of
  // the expected one.
  const SimulatedCross cross = SimulateCross(SmallConfig(c.cross, 20000, 3, 20.0));
  std::array<double, 3> count = {0.0, 0.0, 0.0};
  double total = 0.0;
  for (const auto& markers : cross.genotypes[0]) {
    for (std::int8_t g : markers) {
      // The code indexes the count array, so it must be a class from 0 to 2; a missing code fails
      // here.
      ASSERT_GE(g, 0);
      ASSERT_LE(g, 2);
      count[g] += 1.0;
      total += 1.0;
    }
  }
  for (int g = 0; g < 3; ++g) {
    // A class the cross cannot produce must be absent altogether, not merely rare.
    if (c.expected[g] == 0.0) {
      EXPECT_EQ(count[g], 0.0) << "class " << g;
    } else {
      EXPECT_NEAR(count[g] / total, c.expected[g], 0.012) << "class " << g;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crosses, Segregation,
                         ::testing::Values(SegregationCase{CrossType::kBC1, {0.5, 0.5, 0.0}},
                                           SegregationCase{CrossType::kBC2, {0.0, 0.5, 0.5}},
                                           SegregationCase{CrossType::kF2, {0.25, 0.5, 0.25}},
                                           SegregationCase{CrossType::kDH, {0.5, 0.0, 0.5}},
                                           SegregationCase{CrossType::kRI, {0.5, 0.0, 0.5}}));

// Fraction of adjacent marker pairs whose genotype classes differ.
double ChangeFraction(const SimulatedCross& cross) {
  // Counts over all individuals of chromosome 0; with 6 markers each individual adds 5 adjacent
  // pairs.
  double changes = 0.0;
  double pairs = 0.0;
  for (const auto& markers : cross.genotypes[0]) {
    for (size_t mk = 1; mk < markers.size(); ++mk) {
      changes += markers[mk] != markers[mk - 1] ? 1.0 : 0.0;
      pairs += 1.0;
    }
  }
  return changes / pairs;
}

struct LinkageCase {
  CrossType cross;
  double spacing;
};

void PrintTo(const LinkageCase& c, std::ostream* os) {
  *os << CrossName(c.cross) << " " << c.spacing << " cM";
}

class Linkage : public ::testing::TestWithParam<LinkageCase> {};

// In a backcross or a doubled-haploid line a genotype change between adjacent markers is
// one recombinant gamete, so its frequency is Haldane's r; recombinant inbred lines by
// selfing accumulate R = 2r/(1+2r); in an F2 the two gametes give a change with
// probability 1 - (1-r)^2 - r^2/2.
TEST_P(Linkage, AdjacentMarkersRecombineAsHaldane) {
  const LinkageCase& c = GetParam();
  const int individuals = c.cross == CrossType::kRI ? 8000 : 16000;
  const SimulatedCross cross = SimulateCross(SmallConfig(c.cross, individuals, 6, c.spacing));
  const double r = HaldaneR(c.spacing);
  // At 10 cM, r = 0.5 (1 − e^−0.2) ≈ 0.0906 for backcross and DH, and RI expects 0.181/1.181 ≈
  // 0.153. At 15 cM the F2 has r ≈ 0.1296 and expects 1 − 0.8704² − 0.1296²/2 ≈ 0.234.
  double expected = r;
  if (c.cross == CrossType::kRI) expected = 2.0 * r / (1.0 + 2.0 * r);
  if (c.cross == CrossType::kF2) expected = 1.0 - (1.0 - r) * (1.0 - r) - r * r / 2.0;
  EXPECT_NEAR(ChangeFraction(cross), expected, 0.008) << "spacing " << c.spacing << " r " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Crosses, Linkage,
    ::testing::Values(LinkageCase{CrossType::kBC1, 10.0}, LinkageCase{CrossType::kBC1, 40.0},
                      LinkageCase{CrossType::kBC2, 20.0}, LinkageCase{CrossType::kDH, 10.0},
                      LinkageCase{CrossType::kDH, 60.0}, LinkageCase{CrossType::kRI, 10.0},
                      LinkageCase{CrossType::kF2, 15.0}));

TEST(Meiosis, NoInterferenceBetweenAdjacentIntervals) {
  // Three loci 30 cM apart: under Haldane the two intervals recombine independently,
  // so double recombinants occur with frequency r^2 (Kosambi would give fewer).
  const std::vector<double> loci = {0.0, 30.0, 60.0};
  // Parent 1 carries 0 and parent 2 carries 1 at every locus, so each gamete allele shows its
  // parental origin and a change between two loci marks recombination in that interval.
  const std::vector<std::uint8_t> p1(3, 0);
  const std::vector<std::uint8_t> p2(3, 1);
  SimRandom rng(11);
  std::vector<std::uint8_t> gamete;
  const int n = 100000;
  double doubles = 0.0;
  double outer = 0.0;
  for (int i = 0; i < n; ++i) {
    Meiosis(loci, p1, p2, gamete, rng);
    // A double recombinant changes origin in both intervals, which leaves the outer pair
    // unchanged. The outer count records changes between the first and last locus.
    doubles += gamete[0] != gamete[1] && gamete[1] != gamete[2] ? 1.0 : 0.0;
    outer += gamete[0] != gamete[2] ? 1.0 : 0.0;
  }
  // At 30 cM, r = 0.5 (1 − e^−0.6) ≈ 0.2256, so doubles expect r² ≈ 0.0509. Independent intervals
  // give the outer pair 2r (1 − r) ≈ 0.349, which is Haldane's r at 60 cM.
  const double r = HaldaneR(30.0);
  EXPECT_NEAR(doubles / n, r * r, 0.004);
  EXPECT_NEAR(outer / n, HaldaneR(60.0), 0.005);
}

TEST(Meiosis, LociAtOnePositionNeverRecombine) {
  // The last two loci share 35 cM, a zero-length interval, so their alleles must agree in every
  // one of the 2000 gametes.
  const std::vector<double> loci = {0.0, 35.0, 35.0};
  SimRandom rng(3);
  std::vector<std::uint8_t> gamete;
  for (int i = 0; i < 2000; ++i) {
    Meiosis(loci, std::vector<std::uint8_t>(3, 0), std::vector<std::uint8_t>(3, 1), gamete, rng);
    ASSERT_EQ(gamete[1], gamete[2]);
  }
}

TEST(SimulateCross, RecombinantInbredLinesAreHomozygous) {
  const SimulatedCross cross = SimulateCross(SmallConfig(CrossType::kRI, 300, 11, 10.0));
  for (const auto& markers : cross.genotypes[0]) {
    for (std::int8_t g : markers) EXPECT_NE(g, kHet);
  }
}

TEST(SimulateCross, PhenotypeIsTheSumOfThePlantedEffects) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.individuals = 300;
  config.chromosomes = 3;
  config.markers = {6};
  config.environments = 2;
  config.replications = 2;
  config.traits = 2;
  config.means = {10.0, 20.0};
  config.env_effects = {-1.0, 1.5};
  // A residual SD of 0 removes the noise, so each value must equal the planted sum to 1e-12.
  config.residual_sd = 0.0;
  // QTL 1 sits on marker 3 of chromosome 1 (20 cM); QTL 2 between markers.
  config.qtl = {{0, 0, 20.0, 0.8, 0.4, {0.25, -0.25}},
                {0, 2, 33.0, -0.5, 0.1, {}},
                {1, 1, 5.0, 1.0, 0.0, {}}};
  config.epistasis = {{0, 0, 1, 0.3, {}}};
  const SimulatedCross cross = SimulateCross(config);
  // There is one record per individual, environment and replication: 300 × 2 × 2 = 1200, each
  // holding the values of both traits.
  ASSERT_EQ(cross.records.size(), 300u * 2 * 2);
  for (const TraitRecord& record : cross.records) {
    const int i = record.ind;
    // qtl_genotypes is indexed by QTL in the order of config.qtl. AdditiveCoefficient gives the x
    // that multiplies each additive effect.
    const int x1 = AdditiveCoefficient(cross.qtl_genotypes[0][i]);
    const int x2 = AdditiveCoefficient(cross.qtl_genotypes[1][i]);
    const int x3 = AdditiveCoefficient(cross.qtl_genotypes[2][i]);
    const double z1 = cross.qtl_genotypes[0][i] == kHet ? 1.0 : 0.0;
    const double z2 = cross.qtl_genotypes[1][i] == kHet ? 1.0 : 0.0;
    // QTL 1's per-environment additive effects are 0.25 in environment 0 and −0.25 in environment
    // 1, and they multiply x1.
    const double ae = record.env == 0 ? 0.25 : -0.25;
    const double env = config.env_effects[record.env];
    // Trait 0 takes the additive and dominance terms of QTL 1 and 2, the pair's AA term 0.3 x1 x2
    // and the AE term. Trait 1 takes only QTL 3. Both add the mean and the environment effect.
    const double y0 =
        10.0 + env + 0.8 * x1 + 0.4 * z1 - 0.5 * x2 + 0.1 * z2 + 0.3 * x1 * x2 + ae * x1;
    const double y1 = 20.0 + env + 1.0 * x3;
    EXPECT_NEAR(record.values[0], y0, 1e-12);
    EXPECT_NEAR(record.values[1], y1, 1e-12);
    // A QTL on a marker has that marker's genotype.
    EXPECT_EQ(cross.qtl_genotypes[0][i], cross.genotypes[0][i][2]);
  }
}

// A pair without main effects in two environments and without residual: every value is
// mean + env + (aa + aae) x1 x2, here with mean 10, env 0 / 0.8, aa 0.6 and aae 0.3 / -0.3.
// The second trait carries no pair.
TEST(SimulateCross, AaByEnvironmentJoinsTheAaEffectOfItsEnvironment) {
  // Sixty F2 individuals in one replication, with both QTL on chromosome 0 at 15 and 40 cM and no
  // main effects, so only the pair moves the values.
  SimConfig config = SmallConfig(CrossType::kF2, 60, 6, 10.0);
  config.chromosomes = 2;
  config.traits = 2;
  config.means = {10.0, 20.0};
  config.environments = 2;
  config.env_effects = {0.0, 0.8};
  config.residual_sd = 0.0;
  config.qtl = {{0, 0, 15.0, 0.0, 0.0, {}}, {0, 1, 40.0, 0.0, 0.0, {}}};
  config.epistasis = {{0, 0, 1, 0.6, {0.3, -0.3}}};
  struct Case {
    int env;
    int product;  // x1 x2
    double trait1;
    double trait2;
  };
  // Environment 1 with x1 x2 = −1 gives 10 + 0.8 + (0.6 − 0.3)(−1) = 10.5. Trait 2 has no pair and
  // is 20 plus the environment effect.
  const Case cases[] = {{0, 1, 10.9, 20.0}, {0, 0, 10.0, 20.0}, {0, -1, 9.1, 20.0},
                        {1, 1, 11.1, 20.8}, {1, 0, 10.8, 20.8}, {1, -1, 10.5, 20.8}};
  const SimulatedCross cross = SimulateCross(config);
  // 60 individuals × 2 environments × 1 replication.
  ASSERT_EQ(cross.records.size(), 60u * 2);
  for (const Case& c : cases) {
    int seen = 0;
    for (const TraitRecord& record : cross.records) {
      const int product = AdditiveCoefficient(cross.qtl_genotypes[0][record.ind]) *
                          AdditiveCoefficient(cross.qtl_genotypes[1][record.ind]);
      if (record.env != c.env || product != c.product) continue;
      ++seen;
      EXPECT_NEAR(record.values[0], c.trait1, 1e-12) << "individual " << record.ind;
      EXPECT_NEAR(record.values[1], c.trait2, 1e-12) << "individual " << record.ind;
    }
    // Each environment and product must occur at least once, or its expectations would pass
    // unchecked.
    EXPECT_GT(seen, 0) << "environment " << c.env << ", x1 x2 = " << c.product;
  }
}

// The AA-by-environment effects draw nothing from the generator and leave the genotypic
// values, and with them the residual SD set by the heritability, as they are: two runs
// that differ only in them differ by aae_e x1 x2 in every record.
TEST(SimulateCross, AaByEnvironmentChangesNothingElse) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.environments = 3;
  config.replications = 2;
  // The first QTL's three AE entries match the three environments; every other field keeps its
  // default.
  config.qtl = {{0, 0, 20.0, 0.5, 0.2, {0.1, 0.0, -0.1}}, {0, 2, 33.0, 0.0, 0.0, {}}};
  config.epistasis = {{0, 0, 1, 0.4, {}}};
  config.heritability = 0.5;
  const SimulatedCross without = SimulateCross(config);
  const std::vector<double> aae = {0.25, -0.5, 0.0};
  // Only the pair's per-environment effects change, so seed and everything else stay as they were.
  config.epistasis[0].by_env = aae;
  const SimulatedCross with = SimulateCross(config);
  EXPECT_EQ(with.genetic_values, without.genetic_values);
  EXPECT_EQ(with.residual_sd, without.residual_sd);
  ASSERT_EQ(with.records.size(), without.records.size());
  // Records pair up by index, so both runs must list them in the same order.
  for (size_t r = 0; r < with.records.size(); ++r) {
    const TraitRecord& record = with.records[r];
    const int x1 = AdditiveCoefficient(with.qtl_genotypes[0][record.ind]);
    const int x2 = AdditiveCoefficient(with.qtl_genotypes[1][record.ind]);
    EXPECT_NEAR(record.values[0] - without.records[r].values[0], aae[record.env] * x1 * x2, 1e-12);
  }
}

TEST(SimulateCross, HeritabilitySetsTheResidualVariance) {
  SimConfig config = SmallConfig(CrossType::kBC1, 4000, 5, 10.0);
  config.traits = 2;
  config.qtl = {{0, 0, 15.0, 1.0, 0.0, {}}};
  // Both heritability and a residual SD are given. The QTL trait takes its residual SD from the
  // heritability, and the second trait, with no QTL, keeps 2.5.
  config.heritability = 0.4;
  config.residual_sd = 2.5;
  const SimulatedCross cross = SimulateCross(config);
  const double vg = PopulationVariance(cross.genetic_values[0]);
  EXPECT_NEAR(vg, 0.25, 0.02);  // a backcross QTL with a = 1: values 1 and 0 in equal parts
  // Residual variance is vg (1 − h²)/h²: with vg ≈ 0.25 that is 0.25 × 0.6/0.4 = 0.375, an SD of ≈
  // 0.612. The 1e-12 tolerance shows it is derived from the sample's own genetic variance, not
  // from 0.25.
  EXPECT_NEAR(cross.residual_sd[0] * cross.residual_sd[0], vg * 0.6 / 0.4, 1e-12);
  EXPECT_EQ(cross.residual_sd[1], 2.5);  // no QTL: the residual SD as given
  std::vector<double> residuals;
  for (const TraitRecord& record : cross.records) {
    // Subtracting 10 relies on the trait mean of a default configuration, since config.means is
    // not set here.
    residuals.push_back(record.values[0] - 10.0 - cross.genetic_values[0][record.ind]);
  }
  // The sample SD of the 4000 residuals must lie within 0.03 of the derived SD.
  EXPECT_NEAR(std::sqrt(PopulationVariance(residuals)), cross.residual_sd[0], 0.03);
}

TEST(SimulateCross, RejectsConfigurationsItCannotSimulate) {
  struct BadCase {
    const char* what;
    void (*change)(SimConfig&);
  };
  // Each case names the rule it breaks and changes one field through a captureless lambda, which
  // converts to the function pointer.
  const BadCase cases[] = {
      {"no individuals", [](SimConfig& c) { c.individuals = 0; }},
      {"one marker", [](SimConfig& c) { c.markers = {1}; }},
      {"marker list of wrong length",
       [](SimConfig& c) {
         c.markers = {5, 6};
       }},
      {"spacing 100 cM", [](SimConfig& c) { c.spacing = 100.0; }},
      {"zero spacing", [](SimConfig& c) { c.spacing = 0.0; }},
      {"missing rate 1", [](SimConfig& c) { c.missing_rate = 1.0; }},
      {"error rate 1", [](SimConfig& c) { c.error_rate = 1.0; }},
      {"negative error rate", [](SimConfig& c) { c.error_rate = -0.01; }},
      {"QTL beyond the chromosome",
       [](SimConfig& c) {
         c.qtl = {{0, 0, 100.5, 1.0, 0.0, {}}};
       }},
      {"QTL on chromosome 6 of 5",
       [](SimConfig& c) {
         // A default configuration has five chromosomes, so index 5 is one past the last.
         c.qtl = {{0, 5, 10.0, 1.0, 0.0, {}}};
       }},
      {"QTL of trait 2 of 1",
       [](SimConfig& c) {
         c.qtl = {{1, 0, 10.0, 1.0, 0.0, {}}};
       }},
      {"AE list of wrong length",
       [](SimConfig& c) {
         c.qtl = {{0, 0, 10.0, 1.0, 0.0, {0.1, 0.2}}};
       }},
      {"pair with one QTL",
       [](SimConfig& c) {
         c.qtl = {{0, 0, 10.0, 1.0, 0.0, {}}};
         // A pair needs two different QTL, so naming QTL 0 twice is rejected.
         c.epistasis = {{0, 0, 0, 0.5, {}}};
       }},
      {"pair naming QTL 2 of 1",
       [](SimConfig& c) {
         c.qtl = {{0, 0, 10.0, 1.0, 0.0, {}}};
         c.epistasis = {{0, 0, 1, 0.5, {}}};
       }},
      {"AAE list of wrong length",
       [](SimConfig& c) {
         c.qtl = {{0, 0, 10.0, 1.0, 0.0, {}}, {0, 1, 10.0, 1.0, 0.0, {}}};
         c.epistasis = {{0, 0, 1, 0.5, {0.1, 0.2}}};
       }},
      {"environment effects of wrong length",
       [](SimConfig& c) {
         c.env_effects = {1.0, 2.0};
       }},
      {"distorting locus on chromosome 6 of 5",
       [](SimConfig& c) {
         c.distorting = {{5, 10.0, {1.0, 0.5, 1.0}}};
       }},
      {"distorting locus beyond the chromosome",
       [](SimConfig& c) {
         c.distorting = {{0, 100.5, {1.0, 0.5, 1.0}}};
       }},
      {"a fitness of 0",
       [](SimConfig& c) {
         c.distorting = {{0, 10.0, {1.0, 0.0, 1.0}}};
       }},
      {"heritability 1", [](SimConfig& c) { c.heritability = 1.0; }},
      {"negative residual SD", [](SimConfig& c) { c.residual_sd = -1.0; }},
  };
  for (const BadCase& bad : cases) {
    // A fresh default per case means each throw comes from that case's change alone. The check
    // after the loop shows the default itself passes.
    SimConfig config;
    bad.change(config);
    EXPECT_THROW(ValidateConfig(config), Error) << bad.what;
  }
  EXPECT_NO_THROW(ValidateConfig(SimConfig{}));
}

}  // namespace
}  // namespace sim
