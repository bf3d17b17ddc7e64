// Tests of the heterosis-QTL model: one dominance column per test position, exact fits with
// dominance effects only and their rows, the heritability text of every QTL, the variance
// components with and without environments, the result file with empty heterosis texts, the
// superior genotypes of dominance effects alone, and the factory's heterosis branch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "effects_fixture.h"
#include "factory/model_factory.h"
#include "mcim/mcim_h.h"
#include "selection/intv_slct_h.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::FakePopulation;
using effects_fixture::TraitRecords;

// An F2 held in memory with a dominance column per putative QTL; the additive columns are
// never asked for.
class HeterosisPopulation : public FakePopulation {
 public:
  // The F2 step list {0} and a map of two chromosomes, m1-m2-m3 at 0, 10 and 25 cM and k1-k2 at 0
  // and 30 cM. Interval 2 is m2-m3, so a QTL at 5.0 cM in it is reported at 15.0 (10 + 5).
  HeterosisPopulation() : FakePopulation({0}) {
    SetMap({{"m1", "m2", "m3"}, {"k1", "k2"}}, {{0, 10, 25}, {0, 30}});
  }
  // Casts the raw integer to PopCode, so the factory test can walk through codes such as 5 and 2
  // without naming the enumerators.
  void SetPopType(int code) { _pop_type = static_cast<PopCode>(code); }
  // Switches on the heterosis flag that the factory test relies on to reach the heterosis branch.
  void SetHeterosisQtl(bool on) { _heterosis_qtl = on; }
};

// MCIM is named in the initialiser list even though it is not a direct base, which the language
// allows only for a virtual base. That shared MCIM sub-object gets the population, a null selector
// and the settings.
class TestH : public MCIM_H {
 public:
  explicit TestH(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings), MCIM_H(pop, nullptr, settings) {}
  using MCIM::_settings;

  using MCIM::_records;
  using MCIM::_trait_num;

  // Clears the QTL list of every trait after the import. Import therefore has to come before
  // AddQtl, or the added loci are wiped out.
  void Import() {
    ImportData(0);
    for (int t = 0; t < _trait_num; ++t) SetQtlLoci(t, {});
  }
  // Reads the trait's current loci, appends one and writes the list back. The order of AddQtl
  // calls is the order of qtl_d, qtl_d_p and the effect rows.
  void AddQtl(int t, int interval, double position, double low, double high) {
    std::vector<Locus> loci = QtlLoci(t);
    loci.push_back({.interval = interval, .position = position, .range = {low, high}});
    SetQtlLoci(t, loci);
  }
};

// Dominance columns of three QTL for twelve individuals (0.5 heterozygote, -0.5 homozygote).
const dvector kZ1 = {-0.5, -0.5, -0.5, 0.5, 0.5, 0.5, -0.5, -0.5, -0.5, -0.5, 0.5, -0.5};
const dvector kZ2 = {-0.5, 0.5, -0.5, -0.5, 0.5, -0.5, -0.5, 0.5, -0.5, -0.5, -0.5, 0.5};
const dvector kZ3 = {0.5, -0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5, -0.5, -0.5, -0.5};
// Added only when Trait is called with with_noise. It keeps the fit from being exact, so standard
// errors and p-values are not zero.
const dvector kNoise = {0.31,  -0.42, 0.18,  0.05, -0.27, 0.36,
                        -0.11, 0.22,  -0.35, 0.14, -0.08, 0.29};

class HeterosisModel : public effects_fixture::RunSettings {
 protected:
  void SetUp() override {
    settings.gibbs_size = 0;  // jackknife
    // Keys are zero-based (chromosome, interval on chromosome): interval 1 reads {0,0}, interval 2
    // reads {0,1} (the scan test checks this) and interval 4 reads {1,0}.
    pop_.dominance[{0, 0}] = kZ1;
    pop_.dominance[{0, 1}] = kZ2;
    pop_.dominance[{1, 0}] = kZ3;
  }

  // One trait y = 10 + d1 z1 + d2 z2 + d3 z3 (+ noise), with QTL in intervals 1, 2 and 4.
  void Trait(double d1, double d2, double d3, bool with_noise) {
    // Individual L1 with d = (0.8, -0.6, 1.2) and no noise gets 10 - 0.4 + 0.3 + 0.6 = 10.5.
    TraitRecords trait;
    trait.name = "yield";
    for (std::size_t i = 0; i < kZ1.size(); ++i) {
      trait.values.push_back(10.0 + d1 * kZ1[i] + d2 * kZ2[i] + d3 * kZ3[i] +
                             (with_noise ? kNoise[i] : 0.0));
      trait.ind.push_back("L" + std::to_string(i + 1));
    }
    // Replaces any earlier trait, so each test works on exactly one trait named "yield".
    pop_.traits = {trait};
  }
  void AddThreeQtl(TestH& model) {
    // Imports first because Import clears the loci. The three QTL then sit on the intervals whose
    // columns SetUp filled, in the order d1, d2, d3.
    model.Import();
    model.AddQtl(0, 1, 5.0, 2.0, 8.0);
    model.AddQtl(0, 2, 5.0, 12.0, 18.0);
    // Interval 4 is the first interval of chromosome 2, labelled "2-1" in the texts and read from
    // dominance key {1,0}.
    model.AddQtl(0, 4, 10.0, 8.5, 11.5);
  }

  HeterosisPopulation pop_;
};

// The effect-table header of the heterosis model has a D column and no A column. The interval
// column width is the only variable part.
std::string HHeader(int name_width) {
  return Cell("QTL", 10) + Cell("interval", name_width) + Cell("position", 12) + Cell("range", 15) +
         Cell("D", 12) + Cell("SE", 12) + Cell("P-Value", 12);
}

// A putative QTL in interval 2 at 3 cM yields exactly one coefficient row, the dominance column
// kZ2, and no additive row.
TEST_F(HeterosisModel, ScanTestsOneDominanceColumn) {
  Trait(1.0, 0.0, 0.0, false);
  TestH model(&pop_, settings);
  model.Import();
  matrix block;
  model.CalcuPosCoeff(0, 2, 3.0, block);
  ASSERT_EQ(block.size(), 1u);
  EXPECT_EQ(block[0], kZ2);
}

// Without noise, least squares recovers each d exactly, so SE and P are printed as zeros. The
// additive effects stay as zero-filled vectors of the QTL count.
TEST_F(HeterosisModel, ExactFitGivesDominanceEffectsOnly) {
  Trait(0.8, -0.6, 1.2, false);
  TestH model(&pop_, settings);
  AddThreeQtl(model);
  model.EstimateEffect(4);

  ASSERT_EQ(model.Record(0).effects.qtl_d.size(), 3u);
  EXPECT_NEAR(model.Record(0).effects.qtl_d[0], 0.8, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_d[1], -0.6, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_d[2], 1.2, 1e-9);
  EXPECT_EQ(model.Record(0).effects.qtl_a, dvector(3, 0.0));
  EXPECT_EQ(model.Record(0).effects.qtl_a_p, dvector(3, 0.0));
  EXPECT_EQ(model.Record(0).herit.sum_herit_a, 0.0);
  EXPECT_GT(model.Record(0).herit.sum_herit_d, 0.0);
  // Four rows: the header plus one row per QTL, since every effect is significant in an exact fit.
  ASSERT_EQ(model.Record(0).effects.effect_rows.size(), 4u);
  EXPECT_EQ(model.Record(0).effects.effect_rows[0], HHeader(12));
  EXPECT_EQ(model.Record(0).effects.effect_rows[2],
            Cell("1-2", 10) + Cell("m2-m3", 12) + Cell("15.0", 12) + Cell("12.0-18.0", 15) +
                Cell("-0.6000", 12) + Cell("0.0000", 12) + Cell("0.000000", 12));
  // The first value under Q^2(A) is 0.0000 because no additive effect is fitted.
  EXPECT_NE(model.Record(0).texts.var_comp_text.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15) +
                                                     "\n" + Cell("0.0000", 15)),
            std::string::npos);
}

// Only d1 = 3 exceeds the noise. The first three assertions pin that down before the text checks
// depend on it.
TEST_F(HeterosisModel, HeritabilityTextListsEveryQtlWhileTheTableKeepsSignificantOnes) {
  Trait(3.0, 0.0, 0.0, true);
  TestH model(&pop_, settings);
  AddThreeQtl(model);
  model.EstimateEffect(4);

  ASSERT_EQ(model.Record(0).effects.qtl_d_p.size(), 3u);
  ASSERT_LT(model.Record(0).effects.qtl_d_p[0], 0.05);
  ASSERT_GT(model.Record(0).effects.qtl_d_p[1], 0.05);
  ASSERT_GT(model.Record(0).effects.qtl_d_p[2], 0.05);
  // The effect table keeps the header and the single significant row.
  EXPECT_EQ(model.Record(0).effects.effect_rows.size(), 2u);
  const std::string& text = model._records[0].texts.herit_text;
  // rfind with position 0 tests that the text starts with this heading. The heading has only an
  // h^2(d) column.
  EXPECT_EQ(text.rfind("_QTL_heritability\n" + Cell("QTL", 10) + Cell("h^2(d)", 15) + "\n", 0), 0u);
  // Even the two non-significant QTL are listed. This differs from the additive model, whose
  // heritability text drops them.
  for (const char* label : {"1-1", "1-2", "2-1"}) {
    EXPECT_NE(text.find(Cell(label, 10)), std::string::npos) << label;
  }

  // A trait without QTL: no rows, no heritability text.
  TestH empty(&pop_, settings);
  // Import without AddQtl leaves the trait with no QTL.
  empty.Import();
  empty.EstimateEffect(4);
  EXPECT_TRUE(empty.Record(0).effects.effect_rows.empty());
  EXPECT_EQ(empty.Record(0).texts.herit_text, "");
}

// The ±0.4 shift alternates between environments E1 and E2 by record index. It adds an environment
// effect but no QTL-by-environment effect.
TEST_F(HeterosisModel, TwoEnvironmentsShowZeroInteractionTotals) {
  Trait(3.0, 0.0, 0.0, true);
  TraitRecords& trait = pop_.traits[0];
  for (std::size_t i = 0; i < trait.values.size(); ++i) {
    trait.env.push_back(i % 2 == 0 ? "E1" : "E2");
    trait.values[i] += i % 2 == 0 ? 0.4 : -0.4;
  }
  pop_.envs = 2;
  TestH model(&pop_, settings);
  AddThreeQtl(model);
  model.EstimateEffect(4);
  EXPECT_NE(
      model.Record(0).texts.var_comp_text.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15) +
                                               Cell("Q^2(AE)", 15) + Cell("Q^2(DE)", 15) + "\n"),
      std::string::npos)
      << model.Record(0).texts.var_comp_text;
  // The search for '\n' starts at size-2, past the trailing newline, so it finds the start of the
  // last line, the row of values.
  const std::string values = model.Record(0).texts.var_comp_text.substr(
      model.Record(0).texts.var_comp_text.rfind('\n',
                                                model.Record(0).texts.var_comp_text.size() - 2) +
      1);
  // With 15-character cells, offset 45 is the fourth cell, Q^2(DE), and offset 30 is the third,
  // Q^2(AE). Both must read 0.0000.
  EXPECT_EQ(values.substr(45), Cell("0.0000", 15) + "\n") << values;
  EXPECT_EQ(values.substr(30, 15), Cell("0.0000", 15));
}

TEST_F(HeterosisModel, ResultFileHasBareLinesForTheHeterosisTexts) {
  Trait(0.8, -0.6, 1.2, false);
  TestH model(&pop_, settings);
  AddThreeQtl(model);
  model.EstimateEffect(4);
  // Turning prediction off keeps the superior section out of the file written below.
  model._settings.superior_prediction = false;
  std::ostringstream os;
  model.OutputResult(os, 4, 15, false, false);
  const std::string file = os.str();
  // The variance text is followed by a blank line and then the effect section. The heritability
  // text is also followed by a blank line.
  EXPECT_NE(file.find(model.Record(0).texts.var_comp_text + "\n\n_QTL_effect\n"), std::string::npos)
      << file;
  EXPECT_NE(file.find(model.Record(0).texts.herit_text + "\n\n"), std::string::npos);
  // The word "heterosis" never appears: the heterosis-specific texts are left empty and add only
  // bare lines.
  EXPECT_EQ(file.find("heterosis"), std::string::npos);
}

TEST_F(HeterosisModel, SuperiorGenotypesOfDominanceEffectsAlone) {
  // d > 0, d < 0 and d not significant.
  Trait(0.8, -0.6, 0.0, true);
  TestH model(&pop_, settings);
  AddThreeQtl(model);
  // The p-value asserts guard the case split the expected codes rely on: d1 > 0 and d2 < 0
  // significant, d3 not.
  model.EstimateEffect(4);
  ASSERT_LT(model.Record(0).effects.qtl_d_p[0], 0.05);
  ASSERT_LT(model.Record(0).effects.qtl_d_p[1], 0.05);
  ASSERT_GT(model.Record(0).effects.qtl_d_p[2], 0.05);
  // Must follow EstimateEffect, since the prediction reads the fitted effects and their p-values.
  model.PredictSuperior();
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, ivector({3, 3, 3}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, ivector({3, 3, 3}));
  // The positive and negative d swap codes 2 and 3 between the plus and minus lists. The
  // non-significant third QTL gets 6 in both, while the sl lists read 3 for every QTL.
  EXPECT_EQ(model.Record(0).superior.sh_plus_code, ivector({2, 3, 6}));
  EXPECT_EQ(model.Record(0).superior.sh_minus_code, ivector({3, 2, 6}));
}

// With the heterosis flag on, every combination of the two population codes and one or two
// environments must yield MCIM_H paired with an intv_slct_H selector.
TEST(HeterosisFactory, HeterosisDataGiveTheHeterosisModelWhateverElse) {
  const AnalysisSettings settings;
  HeterosisPopulation pop;
  pop.SetHeterosisQtl(true);
  for (int code : {5, 2}) {
    for (int envs : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << "code " << code << ", environments " << envs);
      pop.SetPopType(code);
      pop.envs = envs;
      // dynamic_cast on the returned pointers checks their dynamic types, not only that
      // create_model returned something.
      std::unique_ptr<MCIM> model = create_model(&pop, settings);
      ASSERT_NE(model, nullptr);
      EXPECT_NE(dynamic_cast<MCIM_H*>(model.get()), nullptr);
      EXPECT_NE(dynamic_cast<const intv_slct_H*>(model->Selector()), nullptr);
    }
  }
}

}  // namespace
