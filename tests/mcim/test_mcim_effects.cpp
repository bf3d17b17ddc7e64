// Tests of the single-locus effect estimation and the effect-row writers: exact row texts of
// fits with known effects, the population mean, dropped rows of non-significant effects, the
// widths of the cells, and repeatable Gibbs runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "platform/run_status.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::FakePopulation;
using effects_fixture::TestModel;
using effects_fixture::TraitRecords;

// Two chromosomes: m1 0, m2 10, m3 25 cM and k1 0, k2 30 cM. Interval 2 is m2-m3, interval 4
// is k1-k2.
void TwoChromosomeMap(FakePopulation& pop) {
  // Each inner list is one chromosome's markers with their cM positions. Interval labels elsewhere
  // read chromosome-interval, so interval 2 prints as "1-2" and interval 4 as "2-1".
  pop.SetMap({{"m1", "m2", "m3"}, {"k1", "k2"}}, {{0, 10, 25}, {0, 30}});
}

// Both columns sum to zero over the 12 individuals, so with zero noise the trait mean equals the
// mean argument. That is why the exact fits expect pop_mean 10.0.
const dvector kX1 = {1, 1, 1, 0, 0, 0, -1, -1, -1, 1, 0, -1};
const dvector kX2 = {1, 0, -1, 1, 0, -1, 1, 0, -1, -1, 1, 0};

// One trait of 12 individuals whose values follow y = mean + a1 x1 + a2 x2 + noise exactly,
// with the QTL columns x1 in interval m2-m3 and x2 in interval k1-k2.
TraitRecords ExactTrait(double mean, double a1, double a2, const dvector& noise = {}) {
  TraitRecords trait;
  trait.name = "yield";
  for (std::size_t i = 0; i < kX1.size(); ++i) {
    // An empty noise vector gives an exact fit; a non-empty one must have at least as many entries
    // as kX1.
    const double e = noise.empty() ? 0.0 : noise[i];
    trait.values.push_back(mean + a1 * kX1[i] + a2 * kX2[i] + e);
    trait.ind.push_back("L" + std::to_string(i + 1));
  }
  trait.coeff[{0, 1}] = kX1;
  trait.coeff[{1, 0}] = kX2;
  return trait;
}

// These entries sum to 0.32, not zero, so a trait built with them has a mean shifted by 0.32/12
// from the requested one.
const dvector kNoise = {0.31,  -0.42, 0.18,  0.05, -0.27, 0.36,
                        -0.11, 0.22,  -0.35, 0.14, -0.08, 0.29};

class EffectRows : public effects_fixture::RunSettings {
 protected:
  // Runs before every test; tests that call SetMap again replace this map.
  void SetUp() override { TwoChromosomeMap(pop_); }

  // A model of the population with both QTL on trait 0.
  void BuildWithTwoQtl(TestModel& model) {
    // Import runs before the QTL are added, as in every test here that adds QTL.
    model.Import();
    // Position 5.0 in interval 2 prints as 15.0, the m2 position of 10 plus 5; the range prints as
    // 12.0-18.0.
    model.AddQtl(0, 2, 5.0, 12.0, 18.0);
    model.AddQtl(0, 4, 10.0, 8.5, 11.5);
  }

  FakePopulation pop_;
};

// Only the interval and A widths vary; the QTL, position, range, SE and P-Value cells keep fixed
// widths of 10, 12, 15, 12 and 12.
std::string Header(int name_width, int value_width) {
  return Cell("QTL", 10) + Cell("interval", name_width) + Cell("position", 12) + Cell("range", 15) +
         Cell("A", value_width) + Cell("SE", 12) + Cell("P-Value", 12);
}

TEST_F(EffectRows, NameWidthIsTwiceTheLongestNamePlusFiveAndAtLeastTwelve) {
  TestModel model(&pop_);
  // With 5-character names the width would be 2*5+5=15; the closing assertion needs no such case.
  EXPECT_EQ(model.NameWidth(), 12);  // names of 2 characters: 9, raised to 12
  pop_.SetMap({{"m1", "marker", "m3"}}, {{0, 10, 25}});
  // "marker" has 6 characters: 2*6+5 = 17, above the floor of 12.
  EXPECT_EQ(model.NameWidth(), 17);
}

TEST_F(EffectRows, PositionCells) {
  TestModel model(&pop_);
  struct Case {
    int interval;
    double position, low, high;
    bool with_range;
    std::string expected;
  };
  // The first case gives 10 + 2.3 = 12.3 for the position, and its range 10.04-19.46 prints with
  // one decimal as 10.0-19.5.
  const Case cases[] = {
      {2, 2.3, 10.04, 19.46, true,
       Cell("1-2", 10) + Cell("m2-m3", 12) + Cell("12.3", 12) + Cell("10.0-19.5", 15)},
      {4, 0.0, 0.0, 7.0, true,
       Cell("2-1", 10) + Cell("k1-k2", 12) + Cell("0.0", 12) + Cell("0.0-7.0", 15)},
      {1, 9.0, 0.0, 10.0, false, Cell("1-1", 10) + Cell("m1-m2", 12) + Cell("9.0", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ostringstream os;
    // The stream is set to fixed, left-aligned output with precision 4, as the effect writers
    // expect after the position cells.
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(4);
    model.OutputQtlPos(c.interval, c.position, c.low, c.high, os, 12, 12, c.with_range);
    EXPECT_EQ(os.str(), c.expected);
    // The stream keeps its precision for the effect cells that follow.
    EXPECT_EQ(os.precision(), 4);
    // Appending a number shows that fixed notation and 4 decimals survived the one-decimal
    // position cells.
    os << 1.5;
    EXPECT_EQ(os.str(), c.expected + "1.5000");
  }
}

TEST_F(EffectRows, OneChromosomeLabelsAreIntervalNumbersInRowsAndChromosomeIntervalElsewhere) {
  // With a single chromosome the row label drops the chromosome, but OutputInterval still writes
  // chromosome-interval.
  pop_.SetMap({{"a", "b", "c", "d"}}, {{0, 5, 9, 20}});
  TestModel model(&pop_);
  std::ostringstream row, label;
  row.setf(std::ios::left, std::ios::adjustfield);
  label.setf(std::ios::left, std::ios::adjustfield);
  model.OutputQtlPos(3, 1.0, 9.0, 12.0, row, 12, 12, false);
  // Only the 10-character QTL cell is checked, since this stream has no fixed or precision
  // setting.
  EXPECT_EQ(row.str().substr(0, 10), Cell("3", 10));
  model.OutputInterval(label, 10, 3);
  EXPECT_EQ(label.str(), Cell("1-3", 10));
}

TEST_F(EffectRows, EffectCellsAndSignificance) {
  TestModel model(&pop_);
  struct Case {
    double estimate, se, p;
    int precision, width;
    bool significant;
    std::string expected;
  };
  // A and SE follow the precision, while the P-Value always has 6 decimals, even at precision 2. P
  // = 0.05 is not significant and 0.0499999 is, so significance is a strict bound at 0.05.
  const Case cases[] = {
      {1.23456, 0.1, 0.0123456, 4, 12, true,
       Cell("1.2346", 12) + Cell("0.1000", 12) + Cell("0.012346", 12)},
      {-0.5, 0.25, 0.05, 4, 12, false,
       Cell("-0.5000", 12) + Cell("0.2500", 12) + Cell("0.050000", 12)},
      {2.0, 0.5, 0.0499999, 6, 14, true,
       Cell("2.000000", 14) + Cell("0.500000", 14) + Cell("0.050000", 14)},
      {0.1, 0.2, 0.7, 2, 10, false, Cell("0.10", 10) + Cell("0.20", 10) + Cell("0.700000", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ostringstream os;
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.setf(std::ios::left, std::ios::adjustfield);
    os.precision(c.precision);
    EXPECT_EQ(model.OutputEffect(c.estimate, c.se, c.p, os, c.precision, c.width), c.significant);
    EXPECT_EQ(os.str(), c.expected);
    EXPECT_EQ(os.precision(), c.precision);
  }
}

TEST_F(EffectRows, ExactFitGivesKnownEffectsAndRows) {
  pop_.traits = {ExactTrait(10.0, 2.0, -1.5)};
  TestModel model(&pop_);
  model._settings.gibbs_size = 0;  // jackknife
  BuildWithTwoQtl(model);
  // The argument is the precision: the A width is 12 here and 14 at precision 6.
  model.EstimateEffect(4);

  ASSERT_EQ(model.Records().size(), 1u);
  EXPECT_EQ(model.Record(0).effects.qtl_num, 2);
  EXPECT_NEAR(model.Record(0).effects.pop_mean, 10.0, 1e-9);
  ASSERT_EQ(model.Record(0).effects.qtl_a.size(), 2u);
  EXPECT_NEAR(model.Record(0).effects.qtl_a[0], 2.0, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_a[1], -1.5, 1e-9);
  // An exact fit leaves no residual, so SE and P print as zero and both QTL are flagged.
  EXPECT_EQ(model.Record(0).effects.qtl_sig, ivector({1, 1}));
  const std::vector<std::string> expected = {
      Header(12, 12),
      Cell("1-2", 10) + Cell("m2-m3", 12) + Cell("15.0", 12) + Cell("12.0-18.0", 15) +
          Cell("2.0000", 12) + Cell("0.0000", 12) + Cell("0.000000", 12),
      Cell("2-1", 10) + Cell("k1-k2", 12) + Cell("10.0", 12) + Cell("8.5-11.5", 15) +
          Cell("-1.5000", 12) + Cell("0.0000", 12) + Cell("0.000000", 12),
  };
  // With one trait the single effect table holds the same rows as effect_rows.
  EXPECT_EQ(model.Record(0).effects.effect_rows, expected);
  ASSERT_EQ(model.Record(0).effects.effect_tables.size(), 1u);
  EXPECT_EQ(model.Record(0).effects.effect_tables[0], expected);
  // The heritability step ran on the same trait and the texts were composed.
  EXPECT_GT(model.Record(0).herit.var_p, 0.0);
  ASSERT_EQ(model.Records().size(), 1u);
  // rfind with start 0 tests for a prefix.
  EXPECT_EQ(model.Record(0).texts.herit_text.rfind("_QTL_heritability\n", 0), 0u);
  EXPECT_EQ(model.Record(0).texts.var_comp_text.rfind(
                "_variance_components (population mean: 10.0000\t", 0),
            0u);
}

TEST_F(EffectRows, NonSignificantEffectsKeepTheirEstimatesButLoseTheirRows) {
  pop_.traits = {ExactTrait(10.0, 2.0, -1.5)};
  TestModel model(&pop_);
  model._settings.gibbs_size = 0;
  // Even the P of 0 from the exact fit is not below 0, so both flags clear.
  model._settings.sl_effect = 0.0;  // no P value is below it
  BuildWithTwoQtl(model);
  model.EstimateEffect(4);

  // The header row remains even when every effect row is dropped.
  EXPECT_EQ(model.Record(0).effects.effect_rows, std::vector<std::string>({Header(12, 12)}));
  EXPECT_EQ(model.Record(0).effects.qtl_sig, ivector({0, 0}));
  EXPECT_NEAR(model.Record(0).effects.qtl_a[0], 2.0, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_a[1], -1.5, 1e-9);
  EXPECT_EQ(model.Record(0).effects.qtl_a_p.size(), 2u);
  // Only the header: no heritability table and no Q^2 lines.
  EXPECT_EQ(model.Record(0).texts.herit_text, "");
  EXPECT_EQ(model.Record(0).texts.var_comp_text.find("Q^2(A)"), std::string::npos);
}

TEST_F(EffectRows, TraitWithoutQtlHasNoRowsButAMeanAndVarianceComponents) {
  // All effects are zero and the noise is shifted by 7; no QTL are added after Import.
  TraitRecords trait = ExactTrait(0.0, 0.0, 0.0, kNoise);
  for (double& v : trait.values) v += 7.0;
  pop_.traits = {trait};
  TestModel model(&pop_);
  model._settings.gibbs_size = 0;
  model.Import();
  model.EstimateEffect(4);

  ASSERT_EQ(model.Records().size(), 1u);
  EXPECT_EQ(model.Record(0).effects.qtl_num, 0);
  EXPECT_TRUE(model.Record(0).effects.effect_rows.empty());
  EXPECT_TRUE(model.Record(0).effects.qtl_sig.empty());
  double mean = 0.0;
  // The mean is taken from the values because kNoise does not sum to zero.
  for (double v : trait.values) mean += v / trait.values.size();
  EXPECT_NEAR(model.Record(0).effects.pop_mean, mean, 1e-9);
  EXPECT_GT(model.Record(0).herit.var_p, 0.0);
  EXPECT_NE(model.Record(0).texts.var_comp_text, "");
  EXPECT_EQ(model.Record(0).texts.herit_text, "");
}

TEST_F(EffectRows, HeaderWidthsFollowThePrecisionExceptSeAndPValue) {
  pop_.traits = {ExactTrait(10.0, 2.0, -1.5)};
  TestModel model(&pop_);
  BuildWithTwoQtl(model);
  model._settings.gibbs_size = 0;
  model.EstimateEffect(6);
  EXPECT_EQ(model.Record(0).effects.effect_rows[0], Header(12, 14));
  // 49 characters skip the QTL, interval, position and range cells (10+12+12+15).
  EXPECT_EQ(model.Record(0).effects.effect_rows[1].substr(49),
            Cell("2.000000", 14) + Cell("0.000000", 14) + Cell("0.000000", 14));
}

TEST_F(EffectRows, StatusTextNamesTheTrait) {
  pop_.traits = {ExactTrait(10.0, 2.0, -1.5), ExactTrait(3.0, 0.0, 1.0)};
  pop_.traits[1].name = "height";
  TestModel model(&pop_);
  model._settings.gibbs_size = 0;
  model.Import();
  std::vector<std::string> texts;
  {
    // The receiver collects texts only while it is in scope; it is destroyed before the texts are
    // read.
    ScopedRunStatusReceiver receiver([&](int code, long long) {
      if (code == RUNSTATUS_TEXT) texts.push_back(RunStatusText());
    });
    model.EstimateEffect(4);
  }
  std::vector<std::string> estimating;
  for (const std::string& text : texts) {
    // Other status texts are ignored; only the per-trait estimating lines are compared in trait
    // order.
    if (text.rfind("Estimating QTL effects for trait ", 0) == 0) estimating.push_back(text);
  }
  EXPECT_EQ(estimating, std::vector<std::string>({"Estimating QTL effects for trait yield",
                                                  "Estimating QTL effects for trait height"}));
  // The second trait has a1 = 0, so its mean is still 3.0 exactly.
  EXPECT_NEAR(model.Record(1).effects.pop_mean, 3.0, 1e-9);
}

TEST_F(EffectRows, GibbsRunsRepeatAndRowsFollowTheFlags) {
  // Only x1 carries an effect; the noise keeps the Gibbs estimates from being exact.
  pop_.traits = {ExactTrait(10.0, 2.0, 0.0, kNoise)};
  std::vector<std::string> first_rows;
  std::string first_text;
  // Two fresh models on the same population must give identical rows and texts for the Gibbs runs
  // to count as repeatable.
  for (int run = 0; run < 2; ++run) {
    TestModel model(&pop_);
    model._settings.gibbs_size = 40;
    BuildWithTwoQtl(model);
    model.EstimateEffect(4);
    const ivector& sig = model.Record(0).effects.qtl_sig;
    ASSERT_EQ(sig.size(), 2u);
    int kept = 0;
    for (int k = 0; k < 2; ++k) {
      // Each flag matches a strict comparison of its P value with sl_effect.
      EXPECT_EQ(sig[k] == 1, model.Record(0).effects.qtl_a_p[k] < model._settings.sl_effect);
      kept += sig[k];
    }
    // One header row plus one row per flagged QTL.
    EXPECT_EQ(static_cast<int>(model.Record(0).effects.effect_rows.size()), 1 + kept);
    // The strong effect is found; the absent one is not.
    EXPECT_EQ(sig[0], 1);
    // Sampling allows 0.3 around the true effect of 2.0.
    EXPECT_NEAR(model.Record(0).effects.qtl_a[0], 2.0, 0.3);
    EXPECT_EQ(sig[1], 0);
    if (run == 0) {
      first_rows = model.Record(0).effects.effect_rows;
      first_text = model.Record(0).texts.var_comp_text + model.Record(0).texts.herit_text;
    } else {
      EXPECT_EQ(model.Record(0).effects.effect_rows, first_rows);
      EXPECT_EQ(model.Record(0).texts.var_comp_text + model.Record(0).texts.herit_text, first_text);
    }
  }
}

}  // namespace
