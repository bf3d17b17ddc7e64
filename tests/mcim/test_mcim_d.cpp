// Tests of the dominance model: exact fits with additive and dominance effects and their rows,
// the heterosis of QTL and traits with their texts, the heterosis texts in the result file, the
// acceptance step and the superior-hybrid search with its tie codes, the factory's dominance
// branch, and a run of the simulated F2 example from its files to the result text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "effects_fixture.h"
#include "factory/model_factory.h"
#include "formats/data_creator.h"
#include "mcim/mcim_d.h"
#include "numerics/error.h"
#include "selection/intv_slct_d.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::ErrorText;
using effects_fixture::FakePopulation;
using effects_fixture::TraitRecords;

// The fake population as an F2 whose type and heterosis flag the tests set.
class DominancePopulation : public FakePopulation {
 public:
  // An F2: one selfing of the F1, so Va = 0.5 and Vd = 0.25.
  DominancePopulation() : FakePopulation({0}) {}
  void SetPopType(int code) { _pop_type = static_cast<PopCode>(code); }
  void SetHeterosisQtl(bool on) { _heterosis_qtl = on; }
};

// The dominance model with its lists opened to the tests; it has no selector.
class TestD : public MCIM_D {
 public:
  explicit TestD(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings) {}
  using MCIM::_settings;

  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_trait_num;

  void Import() {
    ImportData(0);
    for (int t = 0; t < _trait_num; ++t) SetQtlLoci(t, {});
  }
  void AddQtl(int t, int interval, double position, double low, double high) {
    std::vector<Locus> loci = QtlLoci(t);
    loci.push_back({.interval = interval, .position = position, .range = {low, high}});
    SetQtlLoci(t, loci);
  }
  // One trait with given QTL effects and P values, as effect estimation leaves them.
  void SetEffects(const ivector& intervals, const dvector& a, const dvector& d, const dvector& a_p,
                  const dvector& d_p, const ivector& sig) {
    _trait_num = 1;
    _records.resize(1);
    _env_num = 1;
    std::vector<Locus> loci;
    for (int interval : intervals) loci.push_back({.interval = interval, .position = 1.0});
    SetQtlLoci(0, loci);
    _records[0].effects.qtl_num = static_cast<int>(intervals.size());
    _records[0].effects.qtl_a = a;
    _records[0].effects.qtl_d = d;
    _records[0].effects.qtl_a_p = a_p;
    _records[0].effects.qtl_d_p = d_p;
    _records[0].effects.qtl_sig = sig;
    int rows = 1;
    for (int s : sig) rows += s;
    _records[0].effects.effect_rows = std::vector<std::string>(intervals.empty() ? 0 : rows, "row");
  }
};

class DominanceModel : public effects_fixture::RunSettings {
 protected:
  // Chromosome 1: m1 0, m2 10, m3 25 cM; chromosome 2: k1 0, k2 30 cM. Interval 2 is m2-m3,
  // interval 4 is k1-k2.
  void SetUp() override { pop_.SetMap({{"m1", "m2", "m3"}, {"k1", "k2"}}, {{0, 10, 25}, {0, 30}}); }
  DominancePopulation pop_;
};

// Additive coefficients of two QTL and their dominance coefficients (0.5 for the heterozygote,
// -0.5 for a homozygote) for twelve individuals.
const dvector kX1 = {1, 1, 1, 0, 0, 0, -1, -1, -1, 1, 0, -1};
const dvector kX2 = {1, 0, -1, 1, 0, -1, 1, 0, -1, -1, 1, 0};
dvector DominanceOf(const dvector& x) {
  dvector z;
  for (double v : x) z.push_back(v == 0.0 ? 0.5 : -0.5);
  return z;
}

std::string DHeader(int name_width, int value_width) {
  return Cell("QTL", 10) + Cell("interval", name_width) + Cell("position", 12) + Cell("range", 15) +
         Cell("A", value_width) + Cell("SE", 12) + Cell("P-Value", 12) + Cell("D", value_width) +
         Cell("SE", 12) + Cell("P-Value", 12);
}

TEST_F(DominanceModel, ExactFitReadsAdditiveAndDominanceEffectsFromTheirPositions) {
  const dvector z1 = DominanceOf(kX1), z2 = DominanceOf(kX2);
  TraitRecords trait;
  trait.name = "yield";
  for (std::size_t i = 0; i < kX1.size(); ++i) {
    trait.values.push_back(10.0 + 2.0 * kX1[i] - 1.5 * kX2[i] + 0.8 * z1[i] - 0.6 * z2[i]);
    trait.ind.push_back("L" + std::to_string(i + 1));
  }
  trait.coeff[{0, 1}] = kX1;
  trait.coeff[{1, 0}] = kX2;
  pop_.dominance[{0, 1}] = z1;
  pop_.dominance[{1, 0}] = z2;
  pop_.traits = {trait};
  TestD model(&pop_);
  model._settings.gibbs_size = 0;  // jackknife
  model.Import();
  model.AddQtl(0, 2, 5.0, 12.0, 18.0);
  model.AddQtl(0, 4, 10.0, 8.5, 11.5);
  model.EstimateEffect(4);

  ASSERT_EQ(model.Record(0).effects.qtl_a.size(), 2u);
  ASSERT_EQ(model.Record(0).effects.qtl_d.size(), 2u);
  EXPECT_NEAR(model.Record(0).effects.qtl_a[0], 2.0, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_a[1], -1.5, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_d[0], 0.8, 1e-9);
  EXPECT_NEAR(model.Record(0).effects.qtl_d[1], -0.6, 1e-9);
  EXPECT_EQ(model.Record(0).effects.qtl_sig, ivector({1, 1}));
  const std::vector<std::string> expected = {
      DHeader(12, 12),
      Cell("1-2", 10) + Cell("m2-m3", 12) + Cell("15.0", 12) + Cell("12.0-18.0", 15) +
          Cell("2.0000", 12) + Cell("0.0000", 12) + Cell("0.000000", 12) + Cell("0.8000", 12) +
          Cell("0.0000", 12) + Cell("0.000000", 12),
      Cell("2-1", 10) + Cell("k1-k2", 12) + Cell("10.0", 12) + Cell("8.5-11.5", 15) +
          Cell("-1.5000", 12) + Cell("0.0000", 12) + Cell("0.000000", 12) + Cell("-0.6000", 12) +
          Cell("0.0000", 12) + Cell("0.000000", 12),
  };
  EXPECT_EQ(model.Record(0).effects.effect_rows, expected);
  EXPECT_EQ(model.Record(0).effects.effect_tables[0], expected);

  // Heterosis from the genotypic values of the raw estimates, P1 = a - d/2, P2 = -a - d/2,
  // F1 = d/2 per QTL: HMP = F1 - (P1 + P2)/2 = d and HBP = F1 - max(P1, P2) = d - |a|. For the
  // trait P1 = 0.5 - 0.1 = 0.4, P2 = -0.5 - 0.1 = -0.6, F1 = 0.1: HMP 0.2 and HBP -0.3.
  EXPECT_NEAR(model.Record(0).heterosis.hmp_q[0], 0.8, 1e-9);
  EXPECT_NEAR(model.Record(0).heterosis.hbp_q[0], -1.2, 1e-9);
  EXPECT_NEAR(model.Record(0).heterosis.hmp_q[1], -0.6, 1e-9);
  EXPECT_NEAR(model.Record(0).heterosis.hbp_q[1], -2.1, 1e-9);
  EXPECT_NEAR(model.Record(0).heterosis.hmp_general, 0.2, 1e-9);
  EXPECT_NEAR(model.Record(0).heterosis.hbp_general, -0.3, 1e-9);

  // The texts carry the dominance columns.
  EXPECT_NE(model.Record(0).texts.herit_text.find(Cell("QTL", 10) + Cell("q^2(a)", 15) +
                                                  Cell("q^2(d)", 15) + "\n"),
            std::string::npos);
  EXPECT_GT(model.Record(0).herit.sum_herit_d, 0.0);
  EXPECT_NE(
      model.Record(0).texts.var_comp_text.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15) + "\n"),
      std::string::npos);
  EXPECT_EQ(model.Record(0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr", 15) + Cell("general", 15) + "\n" + Cell("mid-parent", 15) +
                Cell("0.2000", 15) + "\n" + Cell("better parent", 15) + Cell("-0.3000", 15) + "\n");
  EXPECT_EQ(model.Record(0).heterosis.qtl_heterosis_text.rfind("_QTL_heterosis\n", 0), 0u);

  // The result file: each heterosis text right after the text it follows, with its line end;
  // writing leaves the model's texts as they were.
  model._settings.superior_prediction = false;
  std::ostringstream first, second;
  model.OutputResult(first, 4, 15, false, false);
  model.OutputResult(second, 4, 15, false, false);
  EXPECT_EQ(first.str(), second.str());
  const std::string file = first.str();
  EXPECT_NE(file.find(model.Record(0).texts.var_comp_text + "\n" +
                      model.Record(0).heterosis.heterosis_text + "\n"),
            std::string::npos);
  EXPECT_NE(file.find(model.Record(0).texts.herit_text + "\n" +
                      model.Record(0).heterosis.qtl_heterosis_text + "\n"),
            std::string::npos);
  EXPECT_LT(file.find("_heterosis\n"), file.find("_QTL_effect\n"));
  EXPECT_LT(file.find("_QTL_heritability\n"), file.find("_QTL_heterosis\n"));
}

TEST_F(DominanceModel, QtlHeterosisWorkedValues) {
  TestD model(&pop_);
  struct Case {
    double a, d, hmp, hbp;
  } cases[] = {{0.3, 0.4, 0.4, 0.1}, {-0.3, 0.4, 0.4, 0.1}, {0.0, -0.6, -0.6, -0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    model.SetEffects({2}, {c.a}, {c.d}, {0.0}, {0.0}, {1});
    model.CalcuHeterosis(0);
    EXPECT_NEAR(model.Record(0).heterosis.hmp_q[0], c.hmp, 1e-12);
    EXPECT_NEAR(model.Record(0).heterosis.hbp_q[0], c.hbp, 1e-12);
    EXPECT_NEAR(model.Record(0).heterosis.hmp_sum, c.hmp, 1e-12);
    EXPECT_NEAR(model.Record(0).heterosis.hbp_sum, c.hbp, 1e-12);
  }
  // The text of one significant QTL in the second interval of chromosome 1.
  model.SetEffects({2}, {0.3}, {0.4}, {0.0}, {0.0}, {1});
  model.CalcuHeterosis(0);
  model.OutputQtlHeterosis(4, 15);
  EXPECT_EQ(model.Record(0).heterosis.qtl_heterosis_text,
            "_QTL_heterosis\n" + Cell("QTL", 10) + Cell("HMP(q)", 15) + Cell("HBP(q)", 15) + "\n" +
                Cell("1-2", 10) + Cell("0.4000", 15) + Cell("0.1000", 15) + "\n");
  model._records[0].heterosis.hmp_general = 0.3125;
  model._records[0].heterosis.hbp_general = -0.125;
  model.OutputHeterosis(4, 15);
  EXPECT_EQ(model.Record(0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr", 15) + Cell("general", 15) + "\n" + Cell("mid-parent", 15) +
                Cell("0.3125", 15) + "\n" + Cell("better parent", 15) + Cell("-0.1250", 15) + "\n");
}

TEST_F(DominanceModel, HeterosisSumsCountEveryQtlWhileTheTextListsSignificantOnes) {
  TestD model(&pop_);
  // Two QTL, only the second significant.
  model.SetEffects({2, 4}, {0.3, 0.1}, {0.4, 0.2}, {0.5, 0.5}, {0.5, 0.01}, {0, 1});
  model.CalcuHeterosis(0);
  EXPECT_NEAR(model.Record(0).heterosis.hmp_sum, 0.6, 1e-12);
  EXPECT_NEAR(model.Record(0).heterosis.hbp_sum, 0.2, 1e-12);
  model.OutputQtlHeterosis(4, 15);
  const std::string& text = model.Record(0).heterosis.qtl_heterosis_text;
  EXPECT_EQ(text.find("1-2"), std::string::npos);
  EXPECT_NE(text.find(Cell("2-1", 10) + Cell("0.2000", 15) + Cell("0.1000", 15)),
            std::string::npos);

  // All effects non-significant: only the header row, so no QTL heterosis text, while the
  // trait's "_heterosis" text is still composed with the sums of every QTL.
  model.SetEffects({2, 4}, {0.3, 0.1}, {0.4, 0.2}, {0.5, 0.5}, {0.5, 0.5}, {0, 0});
  model.CalcuHeterosis(0);
  model.OutputQtlHeterosis(4, 15);
  model.OutputHeterosis(4, 15);
  EXPECT_EQ(model.Record(0).heterosis.qtl_heterosis_text, "");
  EXPECT_NE(
      model.Record(0).heterosis.heterosis_text.find(Cell("mid-parent", 15) + Cell("0.6000", 15)),
      std::string::npos);

  // A trait without QTL: sums 0.0, no QTL heterosis text.
  model.SetEffects({}, {}, {}, {}, {}, {});
  model.CalcuHeterosis(0);
  model.OutputQtlHeterosis(4, 15);
  EXPECT_EQ(model.Record(0).heterosis.hmp_sum, 0.0);
  EXPECT_EQ(model.Record(0).heterosis.hbp_sum, 0.0);
  EXPECT_EQ(model.Record(0).heterosis.qtl_heterosis_text, "");
}

TEST_F(DominanceModel, HeterosisTextsByEnvironment) {
  TestD model(&pop_);
  model.SetEffects({2}, {0.3}, {0.4}, {0.0}, {0.0}, {1});
  model.CalcuHeterosis(0);
  model._env_num = 2;
  // The environment form of the model fills the per-environment lists; left unfilled, the
  // texts report the missing entries instead of reading past them.
  EXPECT_EQ(ErrorText([&] { model.OutputQtlHeterosis(4, 15); }),
            "A heterosis list does not cover every trait, QTL or environment! "
            "MCIM_D::OutputQtlHeterosis");
  EXPECT_EQ(ErrorText([&] { model.OutputHeterosis(4, 15); }),
            "A heterosis list does not cover every trait, QTL or environment! "
            "MCIM_D::OutputHeterosis");
  model._records[0].heterosis.hmp_qe = {{0.25, 0.15}};
  model._records[0].heterosis.hbp_qe = {{-0.05, -0.15}};
  model._records[0].heterosis.hmp_env = {0.45, 0.35};
  model._records[0].heterosis.hbp_env = {-0.15, -0.25};
  model.OutputQtlHeterosis(4, 15);
  model.OutputHeterosis(4, 15);
  EXPECT_EQ(model.Record(0).heterosis.qtl_heterosis_text,
            "_QTL_heterosis\n" + Cell("QTL", 10) + Cell("HMP(q)", 15) + Cell("HMP(qe1)", 15) +
                Cell("HMP(qe2)", 15) + Cell("HBP(q)", 15) + Cell("HBP(qe1)", 15) +
                Cell("HBP(qe2)", 15) + "\n" + Cell("1-2", 10) + Cell("0.4000", 15) +
                Cell("0.2500", 15) + Cell("0.1500", 15) + Cell("0.1000", 15) + Cell("-0.0500", 15) +
                Cell("-0.1500", 15) + "\n");
  EXPECT_EQ(model.Record(0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr", 15) + Cell("e1", 15) + Cell("e2", 15) + "\n" +
                Cell("mid-parent", 15) + Cell("0.4500", 15) + Cell("0.3500", 15) + "\n" +
                Cell("better parent", 15) + Cell("-0.1500", 15) + Cell("-0.2500", 15) + "\n");
}

TEST_F(DominanceModel, AcceptanceStepOfTheHybridSearch) {
  TestD model(&pop_);
  struct Case {
    int old_code;
    double old_value, new_value;
    bool highest;
    int code;
    double value_after;
  } cases[] = {
      {3, 1.0, 1.0, true, 6, 1.0},   // QQ/qq tied with Qq: all three alike
      {0, 1.0, 1.0, true, 5, 1.0},   // QQ tied with Qq
      {1, 1.0, 1.0, false, 4, 1.0},  // qq tied with Qq
      {0, 1.0, 2.0, true, 2, 2.0},   // the heterozygote is better
      {1, 1.0, 0.5, false, 2, 0.5},  // ... for the lowest value
      {3, 1.0, 2.0, true, 2, 2.0},
      {0, 1.0, 0.5, true, 0, 1.0},  // worse: the old code and value stay
      {3, 1.0, 0.5, true, 3, 1.0},
      {1, 1.0, 2.0, false, 1, 1.0},
      {2, 1.0, 2.0, true, 2, 1.0},  // the heterozygote and the tie codes keep their code
      {4, 1.0, 2.0, true, 4, 1.0},
      {5, 1.0, 0.0, false, 5, 1.0},
      {6, 1.0, 2.0, true, 6, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.old_code << " " << c.new_value);
    double value = c.new_value;
    EXPECT_EQ(model.CmpGenoValue(c.old_code, c.old_value, value, c.highest), c.code);
    EXPECT_EQ(value, c.value_after);
  }
}

// One locus of a trait with the given (significant) effects: the superior lines, the F1 value and
// the superior hybrids, with the tie codes entering the value function in later sweeps.
TEST_F(DominanceModel, SuperiorHybridsOfOneLocus) {
  struct Case {
    const char* name;
    double a, d;
    int line_plus, line_minus, hybrid_plus, hybrid_minus;
    double hybrid_plus_value, hybrid_minus_value;
  } cases[] = {
      {"no effects", 0.0, 0.0, 3, 3, 6, 6, 0.0, 0.0},
      {"additive only", 0.5, 0.0, 0, 1, 0, 1, 0.5, -0.5},
      {"overdominance", 0.3, 0.8, 0, 1, 2, 1, 0.4, -0.7},
      {"complete dominance of Q", 0.4, 0.4, 0, 1, 5, 1, 0.2, -0.6},
      {"complete dominance of q", -0.4, 0.4, 1, 0, 4, 0, 0.2, -0.6},
      {"dominance only, positive", 0.0, 0.6, 3, 3, 2, 3, 0.3, -0.3},
      {"dominance only, negative", 0.0, -0.6, 3, 3, 3, 2, 0.3, -0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestD model(&pop_);
    model.SetEffects({2}, {c.a}, {c.d}, {0.0}, {0.0}, {1});
    model.PredictSuperior();
    EXPECT_EQ(model.Record(0).superior.sl_plus_code, ivector({c.line_plus}));
    EXPECT_EQ(model.Record(0).superior.sl_minus_code, ivector({c.line_minus}));
    EXPECT_EQ(model.Record(0).superior.sh_plus_code, ivector({c.hybrid_plus}));
    EXPECT_EQ(model.Record(0).superior.sh_minus_code, ivector({c.hybrid_minus}));
    EXPECT_NEAR(model.Record(0).superior.sh_plus_value, c.hybrid_plus_value, 1e-12);
    EXPECT_NEAR(model.Record(0).superior.sh_minus_value, c.hybrid_minus_value, 1e-12);
    EXPECT_NEAR(model.Record(0).superior.f1_value, 0.5 * c.d, 1e-12);
    const std::string& text = model.Record(0).texts.superior_text;
    EXPECT_NE(text.find(Cell("F1", 20)), std::string::npos);
    EXPECT_NE(text.find(Cell("SuperiorHybrid(+)", 20)), std::string::npos);
    EXPECT_NE(text.find(Cell("GSH(+)", 10) + Cell("GSH(-)", 10)), std::string::npos);
  }
}

TEST_F(DominanceModel, HybridSearchOfSeveralLociKeepsTiesAndRunsFromTheLines) {
  TestD model(&pop_);
  // Locus 1 overdominant, locus 2 filtered out (P above the level), locus 3 additive.
  model.SetEffects({1, 2, 4}, {0.3, 0.5, 0.7}, {0.8, 0.9, 0.0}, {0.0, 0.2, 0.0}, {0.0, 0.2, 0.0},
                   {1, 0, 1});
  model.PredictSuperior();
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, ivector({0, 3, 0}));
  EXPECT_EQ(model.Record(0).superior.sh_plus_code, ivector({2, 6, 0}));
  EXPECT_NEAR(model.Record(0).superior.sh_plus_value, 0.4 + 0.7, 1e-12);
  EXPECT_EQ(model.Record(0).superior.sh_minus_code, ivector({1, 6, 1}));
  EXPECT_NEAR(model.Record(0).superior.sh_minus_value, -0.3 - 0.4 - 0.7, 1e-12);
  // Effect tables that do not cover the traits are refused, not read past.
  using S = SuperiorGenotypes;
  EXPECT_EQ(ErrorText([&] {
              model.SearchSuperiorHybrid({&S::sl_plus_code}, MCIM::GeneralColumns{},
                                         {&S::sh_plus_value}, {&S::sh_plus_code}, -1, true);
            }),
            "The effect tables do not cover every trait! MCIM_D::SearchSuperiorHybrid");
}

TEST(DominanceFactory, BuildsTheDominanceModelWithItsSelector) {
  AnalysisSettings settings;
  settings.epistasis = false;
  DominancePopulation pop;
  pop.SetMap({{"m1", "m2"}}, {{0, 10}});
  for (int code : {5, 6, 9}) {
    SCOPED_TRACE(code);
    pop.SetPopType(code);
    std::unique_ptr<MCIM> model = create_model(&pop, settings);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(dynamic_cast<MCIM_D*>(model.get()), nullptr);
    EXPECT_NE(dynamic_cast<const intv_slct_D*>(model->Selector()), nullptr);
  }
}

}  // namespace

namespace {

const std::string kExamples = CORAVEL_TEST_DATA "/../../examples/";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The simulated F2 (QTL at 25 cM on chromosome 2 with a = 0.5, d = 0.3 and at 63 cM on
// chromosome 4 with a = 0.4, d = -0.25) read from its own-format files and mapped without
// epistasis, with few permutations and a short Gibbs chain to keep the test fast.
TEST(DominanceExample, F2RunFindsThePlantedQtlWithTheirDominanceEffects) {
  AnalysisSettings settings;
  settings.epistasis = false;
  settings.permutation_times = 50;
  settings.gibbs_size = 500;
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, kExamples + "f2.map", kExamples + "f2.txt", settings);
  std::unique_ptr<MCIM> model = create_model(pop.get(), settings);
  ASSERT_NE(dynamic_cast<MCIM_D*>(model.get()), nullptr);
  model->Run(settings.permutation_times);
  std::ostringstream os;
  model->OutputResult(os, settings.precision, 15, true, true);
  model.reset();

  const std::string text = os.str();
  const std::vector<std::string> lines = LinesOf(text);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  ASSERT_LT(i + 3, lines.size()) << text;
  // Marker names of 5 characters: names 15 wide; precision 4: values 12 wide.
  EXPECT_EQ(lines[i + 1], DHeader(15, 12) + ";");

  struct Planted {
    std::string chromosome;
    double position, d;
  } planted[] = {{"2", 25.0, 0.3}, {"4", 63.0, -0.25}};
  const std::regex value(R"(-?\d+\.\d{4} *)");
  const std::regex p_value(R"(\d\.\d{6} *)");
  int found = 0;
  for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty(); ++r) {
    const std::string& row = lines[r];
    ASSERT_EQ(row.size(), 10u + 15 + 12 + 15 + 6 * 12 + 1) << row;
    for (std::size_t cell = 52; cell < 124; cell += 12) {
      EXPECT_TRUE(std::regex_match(row.substr(cell, 12), (cell - 52) % 36 == 24 ? p_value : value))
          << "cell at " << cell << " of " << row;
    }
    const std::string chromosome = row.substr(0, row.find('-'));
    const std::string range = row.substr(37, 15);
    const double low = std::stod(range.substr(0, range.find('-')));
    const double high = std::stod(range.substr(range.find('-') + 1));
    const double d = std::stod(row.substr(88, 12));
    const double d_p = std::stod(row.substr(112, 12));
    for (const Planted& q : planted) {
      if (q.chromosome != chromosome || q.position < low || q.position > high) continue;
      ++found;
      EXPECT_LT(d_p, 0.05) << row;
      EXPECT_NEAR(d, q.d, 0.15) << row;
    }
  }
  EXPECT_EQ(found, 2) << text;

  // The heterosis sections follow the variance components and the heritabilities.
  const std::size_t herit = text.find("_QTL_heritability\n");
  const std::size_t qtl_heterosis = text.find("_QTL_heterosis\n");
  ASSERT_NE(herit, std::string::npos);
  ASSERT_NE(qtl_heterosis, std::string::npos);
  EXPECT_LT(herit, qtl_heterosis);
  EXPECT_NE(text.find(Cell("QTL", 10) + Cell("q^2(a)", 15) + Cell("q^2(d)", 15) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find(Cell("QTL", 10) + Cell("HMP(q)", 15) + Cell("HBP(q)", 15) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15) + "\n"), std::string::npos);
  const std::size_t heterosis = text.find("_heterosis\n" + Cell("Hr", 15) + Cell("general", 15));
  ASSERT_NE(heterosis, std::string::npos);
  EXPECT_LT(text.find("_variance_components"), heterosis);
  EXPECT_LT(heterosis, text.find("_QTL_effect\n"));
  EXPECT_NE(text.find(Cell("F1", 20)), std::string::npos);
  EXPECT_NE(text.find(Cell("SuperiorHybrid(-)", 20)), std::string::npos);
  EXPECT_NE(text.find(Cell("QTL", 10) + Cell("GSL(+)", 10) + Cell("GSL(-)", 10) +
                      Cell("GSH(+)", 10) + Cell("GSH(-)", 10) + "\n"),
            std::string::npos);
}

}  // namespace

namespace {

// A second model part on the shared root, standing in for the environment model that the
// dominance-by-environment model joins with the dominance model.
class OtherPart : public virtual MCIM {
 public:
  void OutputEffectHead(int, int, int) override {}
};

class JoinedModel : public virtual MCIM_D, public virtual OtherPart {
 public:
  explicit JoinedModel(data* pop)
      : MCIM(pop, std::make_unique<intv_slct_D>(pop, AnalysisSettings()), AnalysisSettings()) {}
  void OutputEffectHead(int trait, int name_width, int value_width) override {
    MCIM_D::OutputEffectHead(trait, name_width, value_width);
  }
};

TEST(DominanceLattice, AJoinedModelHoldsOneRootAndReachesTheDominanceParts) {
  DominancePopulation pop;
  pop.SetMap({{"m1", "m2"}}, {{0, 10}});
  JoinedModel model(&pop);
  MCIM& through_dominance = static_cast<MCIM_D&>(model);
  MCIM& through_other = static_cast<OtherPart&>(model);
  EXPECT_EQ(&through_dominance, &through_other);
  EXPECT_NE(model.Selector(), nullptr);
  double value = 2.0;
  EXPECT_EQ(model.CmpGenoValue(0, 1.0, value, true), 2);  // the hybrid search's step
}

}  // namespace
