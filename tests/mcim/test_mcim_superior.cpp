// Tests of the superior genotype prediction: the genotypic value of a genotype, the acceptance
// step and the line search with its ties, the filter of non-significant effects, and the
// "_superior_genotype" text with its optional hybrid and environment columns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::ErrorText;
using effects_fixture::FakePopulation;
using effects_fixture::TestModel;

// Chromosome 1 with markers a1..a4, chromosome 2 with b1..b8: interval 3 is "1-3" and
// interval 11 is "2-7".
class Superior : public effects_fixture::RunSettings {
 protected:
  // The marker lists and positions are parallel: each chromosome's positions line up with its
  // marker names, and the existing comment ties intervals 3 and 11 to the labels 1-3 and 2-7.
  void SetUp() override {
    pop_.SetMap({{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}},
                {{0, 10, 20, 30}, {0, 5, 10, 15, 20, 25, 30, 35}});
  }

  // One trait with QTL in intervals 3 and 11 and the given additive effects and P values.
  void OneTrait(const dvector& a, const dvector& p) {
    // Sets one trait in one environment with both QTL at position 0 of their intervals; each test
    // passes one effect and one P value per QTL, in the order the loci are given.
    model_._trait_num = 1;
    model_._records.resize(1);
    model_._env_num = 1;
    model_.SetQtlLoci(0, {{.interval = 3, .position = 0.0}, {.interval = 11, .position = 0.0}});
    model_._records[0].effects.qtl_a = a;
    model_._records[0].effects.qtl_a_p = p;
  }

  FakePopulation pop_;
  TestModel model_{&pop_};
};

// Row of the _genotype_value table: a label cell of width 20 and a value cell of width 15.
std::string ValueLine(const std::string& label, const std::string& value) {
  return Cell(label, 20) + Cell(value, 15) + "\n";
}

// Row of the _superior_genotype table: cells of width 10 for the interval label, the highest line
// and the lowest line.
std::string LocusLine(const std::string& label, const std::string& plus, const std::string& minus) {
  return Cell(label, 10) + Cell(plus, 10) + Cell(minus, 10) + "\n";
}

TEST_F(Superior, AdditiveModelInOneEnvironment) {
  // Both effects are kept (P 0.001 and 0.01), so P1 is QQ QQ: 1.5183 - 0.2838 = 1.2345. The
  // highest line takes QQ at 1-3 and qq at 2-7: 1.5183 + 0.2838 = 1.8021. The lowest line is its
  // mirror.
  OneTrait({1.5183, -0.2838}, {0.001, 0.01});
  model_.PredictSuperior();
  const std::string expected = "_genotype_value\n" + ValueLine("Entry", "G") +
                               ValueLine("P1", "1.2345") + ValueLine("P2", "-1.2345") +
                               ValueLine("SuperiorLine(+)", "1.8021") +
                               ValueLine("SuperiorLine(-)", "-1.8021") + "\n_superior_genotype\n" +
                               LocusLine("QTL", "GSL(+)", "GSL(-)") + LocusLine("1-3", "QQ", "qq") +
                               LocusLine("2-7", "qq", "QQ");
  ASSERT_EQ(model_.Records().size(), 1u);
  EXPECT_EQ(model_.Record(0).texts.superior_text, expected);
  const SuperiorGenotypes& superior = model_.Record(0).superior;
  // Start genotypes are homozygous QQ (code 0) for P1, qq (code 1) for P2 and Qq (code 2) for F1
  // at every locus, with one code per entry of pred_interval.
  EXPECT_EQ(superior.pred_code_p1, ivector({0, 0}));
  EXPECT_EQ(superior.pred_code_p2, ivector({1, 1}));
  EXPECT_EQ(superior.pred_code_f1, ivector({2, 2}));
  EXPECT_EQ(superior.pred_interval, ivector({3, 11}));
  // Neither hybrids nor environments: the model predicted lines only.
  EXPECT_FALSE(superior.with_hybrids);
  EXPECT_FALSE(superior.by_env);
}

TEST_F(Superior, FilterKeepsEffectsUpToTheLevel) {
  struct Case {
    double p;
    bool kept;
  };
  // At the level used here, an effect whose P value is at most 0.05 is kept. The level itself
  // passes, a value a hair above it fails, and a NaN P value is dropped as well.
  const Case cases[] = {{0.01, true},
                        {0.05, true},
                        {0.0500001, false},
                        {0.9, false},
                        {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    OneTrait({2.0, -1.0}, {0.001, c.p});
    model_.PredictSuperior();
    // A dropped effect is zeroed in the stored effects. P1 then sums only the first one: 2 - 1 = 1
    // when kept, 2 when dropped.
    EXPECT_EQ(model_.Record(0).effects.qtl_a, dvector({2.0, c.kept ? -1.0 : 0.0}));
    EXPECT_EQ(model_.Record(0).superior.p1_value, c.kept ? 1.0 : 2.0);
    // A locus whose effect was filtered out is a tie in both lines.
    EXPECT_EQ(model_.Record(0).superior.sl_plus_code, ivector({0, c.kept ? 1 : 3}));
    EXPECT_EQ(model_.Record(0).superior.sl_minus_code, ivector({1, c.kept ? 0 : 3}));
    // When kept, the lines combine +2 and +1 for 3 and -3. When dropped, only the first locus
    // counts, giving 2 and -2.
    EXPECT_EQ(model_.Record(0).superior.sl_plus_value, c.kept ? 3.0 : 2.0);
    EXPECT_EQ(model_.Record(0).superior.sl_minus_value, c.kept ? -3.0 : -2.0);
  }
}

TEST_F(Superior, EveryEffectFilteredGivesTiesAndZeroValues) {
  // Both P values, 0.5 and 0.06, exceed 0.05, so every effect becomes zero and every genotype is
  // worth 0. No move at either locus can gain, so both loci end as the QQ/qq tie.
  OneTrait({1.0, -1.0}, {0.5, 0.06});
  model_.PredictSuperior();
  EXPECT_EQ(model_.Record(0).superior.sl_plus_code, ivector({3, 3}));
  EXPECT_EQ(model_.Record(0).superior.sl_minus_code, ivector({3, 3}));
  EXPECT_EQ(model_.Record(0).superior.p1_value, 0.0);
  EXPECT_EQ(model_.Record(0).superior.p2_value, 0.0);
  EXPECT_EQ(model_.Record(0).superior.sl_plus_value, 0.0);
  EXPECT_EQ(model_.Record(0).superior.sl_minus_value, 0.0);
  // Code 3 prints as QQ/qq in both the GSL(+) and GSL(-) columns.
  EXPECT_NE(model_.Record(0).texts.superior_text.find(LocusLine("1-3", "QQ/qq", "QQ/qq")),
            std::string::npos);
}

TEST_F(Superior, TraitWithoutQtlGetsAnEmptyText) {
  // Trait 0 has no QTL. Trait 1 has one locus with P 0, so its effect is kept and its highest line
  // is worth that single effect, 0.5.
  model_._trait_num = 2;
  model_._records.resize(2);
  model_._env_num = 1;
  model_.SetQtlLoci(0, {});
  model_.SetQtlLoci(1, {{.interval = 3, .position = 1.0}});
  model_._records[0].effects.qtl_a = {};
  model_._records[1].effects.qtl_a = {0.5};
  model_._records[0].effects.qtl_a_p = {};
  model_._records[1].effects.qtl_a_p = {0.0};
  model_.PredictSuperior();
  ASSERT_EQ(model_.Records().size(), 2u);
  // A trait without loci yields an empty text and a zero value rather than an error, and it does
  // not stop the next trait's output.
  EXPECT_EQ(model_.Record(0).texts.superior_text, "");
  EXPECT_NE(model_.Record(1).texts.superior_text, "");
  EXPECT_EQ(model_.Record(0).superior.sl_plus_value, 0.0);
  EXPECT_EQ(model_.Record(1).superior.sl_plus_value, 0.5);
}

TEST_F(Superior, AcceptanceStep) {
  struct Case {
    int old_code;
    double old_value, new_value;
    bool highest;
    int code;
    double value_after;
  };
  const Case cases[] = {
      {0, 1.0, 2.0, true, 1, 2.0},   // better: the new homozygote stays
      {0, 1.0, 0.5, true, 0, 1.0},   // worse: the old code and value come back
      {1, 1.0, 0.5, false, 0, 0.5},  // lower is better when searching the lowest line
      {1, 1.0, 2.0, false, 1, 1.0},  //
      {0, 1.0, 1.0, true, 3, 1.0},   // equal: a tie
      {3, -2.0, -2.0, false, 3, -2.0},
      {3, 0.0, 1.0, true, 0, 1.0},  // a former tie that now improves becomes QQ
  };
  for (const Case& c : cases) {
    // value goes in as the trial value and comes back as the accepted one; the return is the code
    // kept for the locus. A better trial swaps the homozygote (0 to 1, 1 to 0), and an equal trial
    // gives tie code 3. A better trial from a tie gives QQ. A worse trial restores the old code
    // and value, e.g. QQ at 1.0 against 0.5 when searching highest.
    double value = c.new_value;
    EXPECT_EQ(model_.CmpGenoValue(c.old_code, c.old_value, value, c.highest), c.code);
    EXPECT_EQ(value, c.value_after);
  }
}

TEST_F(Superior, GenotypeLabels) {
  // Codes 0 to 7 map to these labels, with 6 and 7 both printing ALL; code -1 also prints ALL.
  const char* const labels[] = {"QQ", "qq", "Qq", "QQ/qq", "Qq/qq", "QQ/Qq", "ALL", "ALL"};
  for (int code = -1; code < 8; ++code) {
    std::ostringstream os;
    os.setf(std::ios::left, std::ios::adjustfield);
    model_.GenoClassLabel(code, os, 8);
    EXPECT_EQ(os.str(), Cell(code < 0 ? "ALL" : labels[code], 8)) << code;
  }
  std::ostringstream os;
  os.setf(std::ios::left, std::ios::adjustfield);
  // OutputLabelNum appends the number to the label within one cell of the given width: G+GE and 2
  // give G+GE2.
  model_.OutputLabelNum("G+GE", os, 10, 2);
  EXPECT_EQ(os.str(), Cell("G+GE2", 10));
}

TEST_F(Superior, GenotypicValueOfEveryEffectKind) {
  // Loci QQ, qq, Qq; pair 0 joins loci 0 and 1, pair 1 loci 1 and 2.
  const ivector codes = {0, 1, 2};
  // The sums imply these coefficients: QQ has additive 1 and dominance -0.5, qq has -1 and -0.5,
  // and Qq has 0 and 0.5. AA multiplies a pair's two additive coefficients, AD the first additive
  // by the second dominance, DA the reverse, and DD both dominance ones. Pair 0 (QQ, qq) gives AD
  // 1 × -0.5 × 4 = -2. The total is -1 + 0.25 - 1 - 2.5 + 1 + 2 = -1.25.
  const std::vector<ivector> pairs = {{0, 1}, {1, 2}};
  // A: 1 - 2 + 0; D: -0.25 - 0.5 + 1; AA: -1 + 0; AD: -2 - 0.5; DA: 1 + 0; DD: 2 + 0.
  EXPECT_DOUBLE_EQ(
      model_.CalcuGenoValue(codes, {1, 2, 4}, {0.5, 1, 2}, {1, 2}, {4, 1}, {2, 0}, {8, 0}, pairs),
      -1.25);
  // Tie codes take the mean coefficients of the genotypes they stand for.
  struct Case {
    int code;
    double value;  // A = 2, D = 6
  };
  // With A = 2 and D = 6, each tie uses mean coefficients. QQ/qq has (0, -0.5) for -3, Qq/qq has
  // (-0.5, 0) for -1, QQ/Qq has (0.5, 0) for 1, and ALL has (0, -1/6) for -1.
  const Case ties[] = {{3, -3.0}, {4, -1.0}, {5, 1.0}, {6, -1.0}};
  for (const Case& c : ties) {
    EXPECT_DOUBLE_EQ(model_.CalcuGenoValue({c.code}, {2}, {6}, {}, {}, {}, {}, {}), c.value)
        << c.code;
  }
}

TEST_F(Superior, GenotypicValueRefusesCodesAndLociItCannotRead) {
  // Code 7, though it prints as ALL, is refused here, as is -1.
  EXPECT_EQ(ErrorText([&] { model_.CalcuGenoValue({7}, {1}, {}, {}, {}, {}, {}, {}); }),
            "Invalid genotype code! MCIM::CalcuGenoValue");
  EXPECT_EQ(ErrorText([&] { model_.CalcuGenoValue({-1}, {1}, {}, {}, {}, {}, {}, {}); }),
            "Invalid genotype code! MCIM::CalcuGenoValue");
  // An additive table longer than the genotype names a locus that does not exist.
  EXPECT_EQ(ErrorText([&] {
              model_.CalcuGenoValue({0}, {1, 2}, {}, {}, {}, {}, {}, {});
            }),
            "A QTL effect has no locus in the genotype! MCIM::CalcuGenoValue");
  // An AA effect with no pair list is refused. With a pair that names locus 2 of a two-locus
  // genotype, the locus check fails instead.
  EXPECT_EQ(ErrorText([&] {
              model_.CalcuGenoValue({0, 0}, {}, {}, {1}, {}, {}, {}, {});
            }),
            "An epistatic pair has no loci in the genotype! MCIM::CalcuGenoValue");
  EXPECT_EQ(ErrorText([&] {
              model_.CalcuGenoValue({0, 0}, {}, {}, {1}, {}, {}, {}, {{0}, {2}});
            }),
            "A QTL effect has no locus in the genotype! MCIM::CalcuGenoValue");
}

TEST_F(Superior, SearchThroughAnEpistaticPair) {
  // Only an additive-by-additive effect of 1 between two loci: QQ QQ and qq qq give 1, the
  // mixed genotypes -1. The search from QQ QQ keeps it for the highest line and moves the
  // first locus for the lowest.
  using S = SuperiorGenotypes;
  model_._trait_num = 1;
  model_._records.resize(1);
  // Pairs are given as a list of first loci and a list of second loci, so this is the single pair
  // (0, 1).
  model_._records[0].superior.pred_code_p1 = {0, 0};
  model_._records[0].superior.pred_pair = {{0}, {1}};
  const std::vector<dvector> a = {{0.0, 0.0}}, none = {{}}, aa = {{1.0}};
  // One trait: zero additive effects at both loci, an AA effect of 1 for the single pair in the
  // third table, and the rest empty.
  const MCIM::GeneralColumns effects{a, none, aa, none, none, none, none};
  const SuperiorGenotypes& found = model_.Record(0).superior;
  // From QQ QQ, worth 1, moving either locus gives -1, which is worse for the highest line. Each
  // trial is undone and the start genotype is kept.
  model_.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_plus_value}, {&S::sl_plus_code},
                            -1, true);
  EXPECT_EQ(found.sl_plus_value, 1.0);
  EXPECT_EQ(found.sl_plus_code, ivector({0, 0}));
  // For the lowest line, moving the first locus to qq gives -1 and is kept. Moving the second then
  // gives qq qq, worth 1, which is worse, so the result is {1, 0} at -1.
  model_.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_minus_value}, {&S::sl_minus_code},
                            -1, false);
  EXPECT_EQ(found.sl_minus_value, -1.0);
  EXPECT_EQ(found.sl_minus_code, ivector({1, 0}));
  // The start genotype stays as it was.
  EXPECT_EQ(found.pred_code_p1, ivector({0, 0}));
}

TEST_F(Superior, SearchWithoutLociGivesTheValueOfTheStartAndTablesMustCoverTheTraits) {
  using S = SuperiorGenotypes;
  model_._trait_num = 1;
  model_._records.resize(1);
  // The old value 5 is overwritten: with no loci the result is 0 and an empty code list.
  model_._records[0].superior.sl_plus_value = 5.0;
  const std::vector<dvector> none = {{}};  // one trait without effects
  const MCIM::GeneralColumns effects{none, none, none, none, none, none, none};
  model_.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_plus_value}, {&S::sl_plus_code},
                            -1, true);
  EXPECT_EQ(model_.Record(0).superior.sl_plus_value, 0.0);
  EXPECT_EQ(model_.Record(0).superior.sl_plus_code, ivector());
  // Tables sized for one trait cannot serve two traits. The error raised by the parent-value step
  // carries the PredictSuperior name.
  EXPECT_EQ(ErrorText([&] {
              model_._trait_num = 2;
              model_._records.resize(2);
              model_.CalcuParentValue({&S::pred_code_p1}, effects, {&S::p1_value}, -1);
            }),
            "The effect tables do not cover every trait! MCIM::PredictSuperior");
}

// One locus in interval 3, filled by hand for the text alone (precision 2, width 15).
class SuperiorText : public Superior {
 protected:
  void SetUp() override {
    Superior::SetUp();
    model_._trait_num = 1;
    model_._records.resize(1);
    // _env_num is 2, yet the per-environment columns appear only once by_env is set.
    model_._env_num = 2;
    model_.SetQtlLoci(0, {{.interval = 3}});
    SuperiorGenotypes& s = model_._records[0].superior;
    s.pred_interval = {3};
    s.p1_value = 1.0;
    s.p2_value = -1.0;
    s.sl_plus_value = 2.0;
    s.sl_minus_value = -2.0;
    s.sl_plus_code = {0};
    s.sl_minus_code = {1};
  }

  void AddEnvironments() {
    SuperiorGenotypes& s = model_._records[0].superior;
    s.p1_value_env = {1.5, 0.5};
    s.p2_value_env = {-1.5, -0.5};
    s.sl_plus_value_env = {2.5, 1.25};
    s.sl_minus_value_env = {-2.5, -1.25};
    // In environment 2, tie code 3 prints as QQ/qq in both line columns.
    s.sl_plus_code_env = {{0}, {3}};
    s.sl_minus_code_env = {{1}, {3}};
    s.by_env = true;
  }

  void AddHybrids(bool with_environments) {
    SuperiorGenotypes& s = model_._records[0].superior;
    s.with_hybrids = true;
    s.f1_value = 0.5;
    s.sh_plus_value = 3.0;
    s.sh_minus_value = -3.0;
    // Hybrid codes 2 and 4 print as Qq and Qq/qq. The per-environment codes 5 and 6 print as QQ/Qq
    // and ALL.
    s.sh_plus_code = {2};
    s.sh_minus_code = {4};
    if (!with_environments) return;
    s.f1_value_env = {0.25, 0.75};
    s.sh_plus_value_env = {3.5, 2.5};
    s.sh_minus_value_env = {-3.5, -2.5};
    s.sh_plus_code_env = {{5}, {2}};
    s.sh_minus_code_env = {{6}, {4}};
  }
};

// Builds one line: the first cell at first_width and every later cell at width.
std::string Cells(const std::vector<std::string>& texts, std::size_t first_width,
                  std::size_t width) {
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i)
    line += Cell(texts[i], i == 0 ? first_width : width);
  return line + "\n";
}

TEST_F(SuperiorText, EnvironmentAndHybridColumns) {
  AddEnvironments();
  AddHybrids(true);
  // With precision 2, values print as 1.00 in cells of 15 after a label of 20, and the genotype
  // table uses cells of 10.
  model_.OutputSuperior(2, 15);
  // Value columns are G, then one G+GEn per environment. Each genotype block, lines then hybrids,
  // runs general plus and minus, then the plus columns per environment, then the minus columns per
  // environment.
  const std::string expected =
      "_genotype_value\n" + Cells({"Entry", "G", "G+GE1", "G+GE2"}, 20, 15) +
      Cells({"P1", "1.00", "1.50", "0.50"}, 20, 15) +
      Cells({"P2", "-1.00", "-1.50", "-0.50"}, 20, 15) +
      Cells({"SuperiorLine(+)", "2.00", "2.50", "1.25"}, 20, 15) +
      Cells({"SuperiorLine(-)", "-2.00", "-2.50", "-1.25"}, 20, 15) +
      Cells({"F1", "0.50", "0.25", "0.75"}, 20, 15) +
      Cells({"SuperiorHybrid(+)", "3.00", "3.50", "2.50"}, 20, 15) +
      Cells({"SuperiorHybrid(-)", "-3.00", "-3.50", "-2.50"}, 20, 15) + "\n_superior_genotype\n" +
      Cells({"QTL", "GSL(+)", "GSL(-)", "SL(+)1", "SL(+)2", "SL(-)1", "SL(-)2", "GSH(+)", "GSH(-)",
             "SH(+)1", "SH(+)2", "SH(-)1", "SH(-)2"},
            10, 10) +
      Cells({"1-3", "QQ", "qq", "QQ", "QQ/qq", "qq", "QQ/qq", "Qq", "Qq/qq", "QQ/Qq", "Qq", "ALL",
             "Qq/qq"},
            10, 10);
  EXPECT_EQ(model_.Record(0).texts.superior_text, expected);
}

TEST_F(SuperiorText, NoEnvironmentColumnsWithoutPredictionsPerEnvironment) {
  AddHybrids(false);
  // by_env stays false, so only the G column and the general genotype columns appear.
  model_.OutputSuperior(2, 15);
  const std::string expected =
      "_genotype_value\n" + Cells({"Entry", "G"}, 20, 15) + Cells({"P1", "1.00"}, 20, 15) +
      Cells({"P2", "-1.00"}, 20, 15) + Cells({"SuperiorLine(+)", "2.00"}, 20, 15) +
      Cells({"SuperiorLine(-)", "-2.00"}, 20, 15) + Cells({"F1", "0.50"}, 20, 15) +
      Cells({"SuperiorHybrid(+)", "3.00"}, 20, 15) + Cells({"SuperiorHybrid(-)", "-3.00"}, 20, 15) +
      "\n_superior_genotype\n" + Cells({"QTL", "GSL(+)", "GSL(-)", "GSH(+)", "GSH(-)"}, 10, 10) +
      Cells({"1-3", "QQ", "qq", "Qq", "Qq/qq"}, 10, 10);
  EXPECT_EQ(model_.Record(0).texts.superior_text, expected);
}

TEST_F(Superior, PredictionFromEstimatedEffects) {
  // Effects estimated from exact data (y = 10 + 2 x1 - 1.5 x2) feed the prediction.
  effects_fixture::TraitRecords trait;
  trait.name = "y";
  const dvector x1 = {1, 1, 1, 0, 0, 0, -1, -1, -1, 1, 0, -1};
  const dvector x2 = {1, 0, -1, 1, 0, -1, 1, 0, -1, -1, 1, 0};
  for (std::size_t i = 0; i < x1.size(); ++i) {
    trait.values.push_back(10 + 2 * x1[i] - 1.5 * x2[i]);
    trait.ind.push_back("L" + std::to_string(i));
  }
  trait.coeff[{0, 2}] = x1;
  trait.coeff[{1, 6}] = x2;
  pop_.traits = {trait};
  TestModel model(&pop_);
  model._settings.gibbs_size = 0;
  model.Import();
  model.AddQtl(0, 3, 1.0, 20.0, 25.0);
  model.AddQtl(0, 11, 2.0, 31.0, 33.0);
  model.EstimateEffect(4);
  model.PredictSuperior();
  // P1 sums the two effects: 2 - 1.5 = 0.5. The highest line takes QQ at the first QTL and qq at
  // the second: 2 + 1.5 = 3.5.
  EXPECT_NEAR(model.Record(0).superior.p1_value, 0.5, 1e-9);
  EXPECT_NEAR(model.Record(0).superior.p2_value, -0.5, 1e-9);
  EXPECT_NEAR(model.Record(0).superior.sl_plus_value, 3.5, 1e-9);
  EXPECT_NEAR(model.Record(0).superior.sl_minus_value, -3.5, 1e-9);
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, ivector({0, 1}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, ivector({1, 0}));
}

}  // namespace
