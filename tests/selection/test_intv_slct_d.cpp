// The selectors of the dominance and heterosis-QTL models: their interval blocks, and the
// candidates they find for a QTL with a dominance effect only, which the additive block misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numerics/random.h"
#include "selection/intv_slct_d.h"
#include "selection/intv_slct_h.h"
#include "selection_fixtures.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::TraitRecords;

// The selectors with their candidate lists opened to the tests.
template <typename Selector>
class Probe : public Selector {
 public:
  explicit Probe(data* pop) : intv_slct(pop, AnalysisSettings()) {}
  using intv_slct::_cand;
};

class RootProbe : public intv_slct {
 public:
  using intv_slct::_cand;
  explicit RootProbe(data* pop) : intv_slct(pop, AnalysisSettings()) {}
};

// Chromosomes of 3 and 4 markers 10 cM apart (intervals 1, 2, 4, 5, 6); one trait of four
// records in `envs` environments whose additive coefficient of marker k (from 1) and record r is
// k * 100 + r and dominance coefficient k * 1000 + r, so every column names its marker.
HandMadePopulation NumberedPopulation(int envs) {
  const std::vector<dvector> distances = {{0, 10, 10}, {0, 10, 10, 10}};
  TraitRecords trait;
  trait.name = "yield";
  const int records = 4;
  for (int r = 0; r < records; ++r) {
    trait.values.push_back(1.0 + r * r);
    if (envs > 1) trait.env.push_back("E" + std::to_string(r % envs + 1));
  }
  for (int k = 1; k <= 7; ++k) {
    dvector a, d;
    for (int r = 0; r < records; ++r) {
      a.push_back(k * 100.0 + r);
      d.push_back(k * 1000.0 + r);
    }
    trait.coeff_a.push_back(a);
    trait.coeff_d.push_back(d);
  }
  return HandMadePopulation(distances, {trait}, envs);
}

dvector Column(double base) {
  dvector column;
  for (int r = 0; r < 4; ++r) column.push_back(base + r);
  return column;
}

TEST(DominanceSelectors, IntervalBlocks) {
  struct Case {
    int envs, interval;
    matrix dominance_block, heterosis_block;
  } cases[] = {
      {1, 1, {Column(100), Column(200), Column(1000), Column(2000)}, {Column(1000), Column(2000)}},
      // The last interval of a chromosome ends at that chromosome's last marker.
      {1, 2, {Column(200), Column(300), Column(2000), Column(3000)}, {Column(2000), Column(3000)}},
      {1, 6, {Column(600), Column(700), Column(6000), Column(7000)}, {Column(6000), Column(7000)}},
      // The heterosis block has two columns whatever the number of environments.
      {3, 4, {Column(400), Column(500), Column(4000), Column(5000)}, {Column(4000), Column(5000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.envs << " environments, interval " << c.interval);
    HandMadePopulation pop = NumberedPopulation(c.envs);
    intv_slct_D dominance(&pop, AnalysisSettings());
    intv_slct_H heterosis(&pop, AnalysisSettings());
    dominance.Prepare(0);
    heterosis.Prepare(0);
    matrix block = {dvector(9, 1.0)};  // cleared by the call
    dominance.IntervalCoeff(0, c.interval, block);
    EXPECT_EQ(block, c.dominance_block);
    heterosis.IntervalCoeff(0, c.interval, block);
    EXPECT_EQ(block, c.heterosis_block);
  }
}

// An F2 of 300 individuals on one chromosome of 6 markers 10 cM apart whose trait depends on the
// heterozygosity of marker 3 only: y = 10 + 1.2 (heterozygote) + N(0, 1).
HandMadePopulation DominanceOnlyCross() {
  int seed = FIXED_SEED;
  const int individuals = 300;
  const int markers = 6;
  TraitRecords trait;
  trait.name = "trait1";
  trait.coeff_a.assign(markers, dvector(individuals, 0.0));
  trait.coeff_d.assign(markers, dvector(individuals, 0.0));
  const double r = selection_test::Haldane(10.0);
  for (int ind = 0; ind < individuals; ++ind) {
    // Two gametes, each a walk along the chromosome with recombination between markers.
    int g1 = StatFunc::UniformRan(&seed) < 0.5 ? 1 : 0;
    int g2 = StatFunc::UniformRan(&seed) < 0.5 ? 1 : 0;
    double value = 10.0;
    for (int k = 0; k < markers; ++k) {
      if (k > 0 && StatFunc::UniformRan(&seed) < r) g1 = 1 - g1;
      if (k > 0 && StatFunc::UniformRan(&seed) < r) g2 = 1 - g2;
      trait.coeff_a[k][ind] = g1 + g2 - 1.0;
      const bool heterozygote = g1 != g2;
      trait.coeff_d[k][ind] = heterozygote ? 0.5 : -0.5;
      if (k == 2 && heterozygote) value += 1.2;
    }
    trait.values.push_back(value + StatFunc::NormalDev(&seed));
  }
  return HandMadePopulation({{0, 10, 10, 10, 10, 10}}, {trait});
}

bool TouchesMarker3(const ivector& candidates) {
  return std::any_of(candidates.begin(), candidates.end(), [](int i) { return i == 2 || i == 3; });
}

TEST(DominanceSelectors, DominanceBlocksFindAQtlWithoutAdditiveEffect) {
  HandMadePopulation pop = DominanceOnlyCross();
  RootProbe additive(&pop);
  Probe<intv_slct_D> dominance(&pop);
  Probe<intv_slct_H> heterosis(&pop);
  for (intv_slct* selector :
       {static_cast<intv_slct*>(&additive), static_cast<intv_slct*>(&dominance),
        static_cast<intv_slct*>(&heterosis)}) {
    selector->IntervalSlct(0);
  }
  EXPECT_FALSE(TouchesMarker3(additive._cand[0]));
  EXPECT_TRUE(TouchesMarker3(dominance._cand[0]));
  EXPECT_TRUE(TouchesMarker3(heterosis._cand[0]));
}

}  // namespace
