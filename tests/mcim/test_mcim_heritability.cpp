// Tests of the variance components and heritabilities: the genotype coefficient variances of
// the generation steps, the q^2 formulas of every effect kind, the variance components of a
// balanced design against their analysis-of-variance values, and the two result texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::ErrorText;
using effects_fixture::FakePopulation;
using effects_fixture::TestModel;
using effects_fixture::TraitRecords;

// An empty fixture over RunSettings, so the tests share its settings member.
class Heritability : public effects_fixture::RunSettings {};

TEST_F(Heritability, CoefficientVariancesOfTheGenerationSteps) {
  struct Case {
    std::vector<int> steps;
    double va, vd;
  };
  // Each case lists generation step codes in order, with the expected variances of the additive
  // and dominance coefficients. For example, F2 {0} gives 0.5 and 0.25, and a second selfing {0,0}
  // gives 0.75 and 0.1875.
  const Case cases[] = {
      {{0}, 0.5, 0.25},        // F2
      {{1}, 0.25, 0.25},       // backcross to the first parent
      {{2}, 0.25, 0.25},       // backcross to the second parent
      {{-3}, 0.25, 0.25},      // the other backcross code
      {{-1}, 1.0, 0.0},        // doubled haploids
      {{1, 0}, 0.5, 0.1875},   // backcross, then one selfing
      {{0, 0}, 0.75, 0.1875},  // F3
      {{-5, -1}, 1.0, 0.0},    // selfing, then doubling
      {{-2, -4}, 0.25, 0.25},  // selfing, then backcross to the second parent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.steps));
    FakePopulation pop(c.steps);
    TestModel model(&pop);
    model.CalcuCoeff();
    EXPECT_DOUBLE_EQ(model._coeff_var_a, c.va);
    EXPECT_DOUBLE_EQ(model._coeff_var_d, c.vd);
  }
  // Step code 3 is not accepted. ErrorText captures the message thrown by CalcuCoeff.
  FakePopulation bad({0, 3});
  TestModel model(&bad);
  EXPECT_EQ(ErrorText([&] { model.CalcuCoeff(); }),
            "Invalid population type in data file! MCIM::CalcuCoeff");
}

// A model of one trait with V(P) = 4 in an F2 (Va = 0.5, Vd = 0.25).
class HeritFormulas : public Heritability {
 protected:
  // SizeHeritLists runs after _records is resized, so the per-QTL lists exist for trait 0. Then
  // V(P) = 4 and a = (1, -2).
  void SetUp() override {
    pop_.traits.resize(1);
    model_._trait_num = 1;
    model_._records.resize(1);
    model_.SizeHeritLists();
    model_._records[0].herit.var_p = 4.0;
    model_._records[0].effects.qtl_a = {1.0, -2.0};
  }
  FakePopulation pop_{{0}};
  TestModel model_{&pop_};
};

// q^2(a) = a^2 Va / V(P): 1·0.5/4 = 0.125 and 4·0.5/4 = 0.5, which sum to 0.625. Without dominance
// effects the d list stays empty.
TEST_F(HeritFormulas, AdditiveOnly) {
  model_.CalcuQtlHerit(0);
  EXPECT_EQ(model_.Record(0).herit.qtl_herit_a, dvector({0.125, 0.5}));
  EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_a, 0.625);
  EXPECT_TRUE(model_.Record(0).herit.qtl_herit_d.empty());
  EXPECT_EQ(model_.Record(0).herit.sum_herit_d, 0.0);
  EXPECT_EQ(model_.Record(0).herit.sum_herit_a_aa, 0.0);  // no epistatic pairs
}

TEST_F(HeritFormulas, DominanceAndEpistasis) {
  model_._records[0].effects.qtl_d = {0.5, 1.0};
  model_._records[0].pairs.epi_num = 1;
  model_._records[0].pairs.epi_aa = {2.0};
  model_._records[0].pairs.epi_ad = {1.0};
  model_._records[0].pairs.epi_da = {-1.0};
  model_._records[0].pairs.epi_dd = {2.0};
  // Running twice checks that the sums are rebuilt from zero rather than added onto the previous
  // call's totals.
  for (int call = 0; call < 2; ++call) {  // a second call gives the same totals
    model_.CalcuQtlHerit(0);
    EXPECT_EQ(model_.Record(0).herit.qtl_herit_a, dvector({0.125, 0.5}));
    // q^2(d) = d^2 Vd / V(P): 0.25·0.25/4 = 0.015625 and 1·0.25/4 = 0.0625, which sum to 0.078125.
    EXPECT_EQ(model_.Record(0).herit.qtl_herit_d, dvector({0.015625, 0.0625}));
    EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_d, 0.078125);
    EXPECT_EQ(model_.Record(0).herit.epi_herit_aa, dvector({0.25}));     // aa^2 Va^2 / V(P)
    EXPECT_EQ(model_.Record(0).herit.epi_herit_ad, dvector({0.03125}));  // ad^2 Vd Va / V(P)
    EXPECT_EQ(model_.Record(0).herit.epi_herit_da, dvector({0.03125}));
    EXPECT_EQ(model_.Record(0).herit.epi_herit_dd, dvector({0.0625}));  // dd^2 Vd^2 / V(P)
    // 0.25 + 0.03125 + 0.03125 + 0.0625 = 0.375 over all four epistasis kinds. sum_herit_a_aa adds
    // the additive 0.625 to the aa share 0.25, giving 0.875.
    EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_i, 0.375);
    EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_a_aa, 0.875);
  }
}

TEST_F(HeritFormulas, AdditiveEpistasisOnly) {
  model_._records[0].pairs.epi_num = 2;
  model_._records[0].pairs.epi_aa = {2.0, 1.0};
  model_.CalcuQtlHerit(0);
  // 4·0.25/4 = 0.25 and 1·0.25/4 = 0.0625. The ad list stays empty because no ad effects were
  // given.
  EXPECT_EQ(model_.Record(0).herit.epi_herit_aa, dvector({0.25, 0.0625}));
  EXPECT_TRUE(model_.Record(0).herit.epi_herit_ad.empty());
  EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_i, 0.3125);
  // 0.625 additive plus 0.3125 aa.
  EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_a_aa, 0.9375);
}

// A zero V(P) makes every share 0.0 instead of dividing by zero.
TEST_F(HeritFormulas, NoPhenotypicVarianceGivesZeroInsteadOfUndefinedShares) {
  model_._records[0].herit.var_p = 0.0;
  model_._records[0].effects.qtl_d = {1.0, 0.0};
  model_.CalcuQtlHerit(0);
  EXPECT_EQ(model_.Record(0).herit.qtl_herit_a, dvector({0.0, 0.0}));
  EXPECT_EQ(model_.Record(0).herit.qtl_herit_d, dvector({0.0, 0.0}));
  EXPECT_EQ(model_.Record(0).herit.sum_herit_a, 0.0);
}

// Three individuals in two replications; one environment.
TraitRecords BalancedTrait() {
  // Each individual has two raw records, in replications R0 and R1, and one mean value. The
  // variance components come from the raw records.
  TraitRecords trait;
  trait.name = "t";
  const double values[3][2] = {{10, 12}, {14, 15}, {7, 11}};
  for (int i = 0; i < 3; ++i) {
    for (int r = 0; r < 2; ++r) {
      trait.raw_values.push_back(values[i][r]);
      trait.raw_ind.push_back("I" + std::to_string(i));
      trait.raw_rep.push_back("R" + std::to_string(r));
      trait.raw_env.push_back("E");
      trait.raw_pop.push_back("pop");
    }
    trait.values.push_back((values[i][0] + values[i][1]) / 2);
    trait.ind.push_back("I" + std::to_string(i));
  }
  return trait;
}

TEST_F(Heritability, BalancedDesignGivesTheAnalysisOfVarianceComponents) {
  // Mean squares: genotypes 15.5, replications 8.1667, residual 1.1667, so V(G) = (15.5 -
  // 1.1667) / 2 = 7.1667 and V(e) = 1.1667; the replication component is not part of V(P).
  FakePopulation pop;
  pop.reps = 2;
  pop.traits = {BalancedTrait()};
  TestModel model(&pop);
  model.Import();
  model.SizeHeritLists();
  model.CalcuVarComp(0);
  // 43/6 = (93/6 - 7/6)/2, the genotype mean square 15.5 minus the residual, divided by the two
  // replications.
  const double var_g = 43.0 / 6.0, var_e = 7.0 / 6.0;
  EXPECT_NEAR(model.Record(0).herit.var_p, var_g + var_e, 1e-9);
  EXPECT_NEAR(model.Record(0).herit.var_g_ratio, var_g / (var_g + var_e), 1e-9);
  EXPECT_NEAR(model.Record(0).herit.var_e_ratio, var_e / (var_g + var_e), 1e-9);
  // With one environment there is no genotype-by-environment share.
  EXPECT_EQ(model.Record(0).herit.var_ge_ratio, 0.0);
}

TEST_F(Heritability, GenotypeByEnvironmentComponentWithReplicationsInEnvironments) {
  FakePopulation pop;
  pop.reps = 2;
  pop.envs = 2;
  TraitRecords trait;
  trait.name = "t";
  // The mean of each individual-environment cell becomes one entry of trait.values, carrying its
  // environment label.
  const double values[3][2][2] = {
      {{10, 12}, {13, 12}}, {{14, 15}, {13, 17}}, {{7, 11}, {12, 9}}};  // [ind][env][rep]
  for (int i = 0; i < 3; ++i) {
    for (int e = 0; e < 2; ++e) {
      for (int r = 0; r < 2; ++r) {
        trait.raw_values.push_back(values[i][e][r]);
        trait.raw_ind.push_back("I" + std::to_string(i));
        trait.raw_env.push_back("E" + std::to_string(e));
        trait.raw_rep.push_back("R" + std::to_string(r));
        trait.raw_pop.push_back("pop");
      }
      trait.values.push_back((values[i][e][0] + values[i][e][1]) / 2);
      trait.env.push_back("E" + std::to_string(e));
      trait.ind.push_back("I" + std::to_string(i));
    }
  }
  pop.traits = {trait};
  TestModel model(&pop);
  model.Import();
  model.SizeHeritLists();
  model.CalcuVarComp(0);
  EXPECT_GT(model.Record(0).herit.var_p, 0.0);
  EXPECT_GT(model.Record(0).herit.var_ge_ratio, 0.0);
  // The three shares split V(P) fully when both replications and environments exist.
  EXPECT_NEAR(model.Record(0).herit.var_g_ratio + model.Record(0).herit.var_ge_ratio +
                  model.Record(0).herit.var_e_ratio,
              1.0, 1e-12);
}

// One record per individual: genotype and residual are confounded. No split is given (NaN
// shares, "NA" right-aligned in the cells), while V(P) is still the whole variance of the
// records, here the sample variance computed directly.
TEST_F(Heritability, OneRecordPerIndividualLeavesTheSplitNotEstimable) {
  FakePopulation pop;
  TraitRecords trait;
  trait.name = "t";
  const dvector values = {10, 12, 14, 15, 7, 11};
  for (std::size_t i = 0; i < values.size(); ++i) {
    trait.raw_values.push_back(values[i]);
    trait.raw_ind.push_back("I" + std::to_string(i));
    trait.raw_rep.push_back("R");
    trait.raw_env.push_back("E");
    trait.raw_pop.push_back("pop");
    trait.values.push_back(values[i]);
    trait.ind.push_back("I" + std::to_string(i));
  }
  pop.traits = {trait};
  TestModel model(&pop);
  model.Import();
  model.SizeHeritLists();
  model.CalcuVarComp(0);
  double mean = 0.0, ss = 0.0;
  for (double v : values) mean += v / values.size();
  for (double v : values) ss += (v - mean) * (v - mean);
  // Mean 11.5 and squared deviations 2.25, 0.25, 6.25, 12.25, 20.25 and 0.25 give 41.5, and 41.5/5
  // = 8.3.
  EXPECT_NEAR(model.Record(0).herit.var_p, ss / (values.size() - 1), 1e-9);
  EXPECT_TRUE(std::isnan(model.Record(0).herit.var_g_ratio));
  EXPECT_TRUE(std::isnan(model.Record(0).herit.var_e_ratio));
  // Clears the effect rows and the QTL count so that the text holds only the variance table, with
  // no Q^2 line.
  model._records[0].effects.pop_mean = 11.5;
  model._records[0].effects.effect_rows = std::vector<std::string>();
  model._records[0].effects.qtl_num = 0;
  model.OutputVarComp(4, 15);
  // "NA" is padded to 15 characters on the left (13 spaces), while numbers are left-aligned cells.
  EXPECT_NE(model.Record(0).texts.var_comp_text.find(Cell("V(G)/V(P)", 15) + Cell("V(e)/V(P)", 15) +
                                                     "\n" + std::string(13, ' ') + "NA" +
                                                     std::string(13, ' ') + "NA\n"),
            std::string::npos)
      << model.Record(0).texts.var_comp_text;
}

// Sets the members the two texts read for one trait.
void SetTexts(TestModel& model, int reps, int envs, int rows) {
  // Fills only the fields the two text writers read. The row count of effect_rows decides whether
  // the Q^2 line is written.
  model._trait_num = 1;
  model._records.resize(1);
  model._rep_num = reps;
  model._env_num = envs;
  model.SizeHeritLists();
  model._records[0].effects.pop_mean = 10.5213;
  model._records[0].herit.var_p = 2.3407;
  model._records[0].herit.var_g_ratio = 0.6120;
  model._records[0].herit.var_ge_ratio = 0.1;
  model._records[0].herit.var_e_ratio = 0.3880;
  model._records[0].herit.sum_herit_a = 0.4215;
  model._records[0].effects.effect_rows = std::vector<std::string>(rows, "row");
}

TEST_F(Heritability, VarianceComponentText) {
  const std::string first =
      "_variance_components (population mean: 10.5213\tphenotypic variance: 2.3407)\n";
  struct Case {
    int reps, envs, rows;
    std::string expected;
  };
  // In these cases the Q^2 line appears only with more than the header row (rows 2 and 3). A
  // single replication with several environments labels the residual column V(GE+e) and adds
  // Q^2(AE). Two replications and two environments show V(GE) as its own column.
  const Case cases[] = {
      {1, 1, 2,
       first + Cell("V(G)/V(P)", 15) + Cell("V(e)/V(P)", 15) + "\n" + Cell("0.6120", 15) +
           Cell("0.3880", 15) + "\n" + Cell("Q^2(A)", 15) + "\n" + Cell("0.4215", 15) + "\n"},
      {1, 3, 3,
       first + Cell("V(G)/V(P)", 15) + Cell("V(GE+e)/V(P)", 15) + "\n" + Cell("0.6120", 15) +
           Cell("0.3880", 15) + "\n" + Cell("Q^2(A)", 15) + Cell("Q^2(AE)", 15) + "\n" +
           Cell("0.4215", 15) + Cell("0.0000", 15) + "\n"},
      {2, 1, 1,
       first + Cell("V(G)/V(P)", 15) + Cell("V(e)/V(P)", 15) + "\n" + Cell("0.6120", 15) +
           Cell("0.3880", 15) + "\n"},
      {2, 2, 0,
       first + Cell("V(G)/V(P)", 15) + Cell("V(GE)/V(P)", 15) + Cell("V(e)/V(P)", 15) + "\n" +
           Cell("0.6120", 15) + Cell("0.1000", 15) + Cell("0.3880", 15) + "\n"},
  };
  FakePopulation pop;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reps) + " replications, " + std::to_string(c.envs) +
                 " environments");
    TestModel model(&pop);
    SetTexts(model, c.reps, c.envs, c.rows);
    model.OutputVarComp(4, 15);
    ASSERT_EQ(model.Records().size(), 1u);
    EXPECT_EQ(model.Record(0).texts.var_comp_text, c.expected);
  }
}

TEST_F(Heritability, HeritabilityTextListsOnlySignificantQtl) {
  FakePopulation pop;
  // Three markers on chromosome 1 and two on chromosome 2. Intervals 1, 2 and 4 print as "1-1",
  // "1-2" and "2-1".
  pop.SetMap({{"a", "b", "c"}, {"d", "e"}}, {{0, 5, 9}, {0, 20}});
  TestModel model(&pop);
  SetTexts(model, 1, 1, 3);
  model._records[0].effects.qtl_num = 3;
  model.SetQtlLoci(0, {{.interval = 1}, {.interval = 2}, {.interval = 4}});
  // Only the first and third QTL are significant, so the 0.125 of the second is left out of the
  // text.
  model._records[0].effects.qtl_sig = {1, 0, 1};
  model._records[0].herit.qtl_herit_a = {0.25, 0.125, 0.0625};
  model.OutputHeritability(4, 15);
  EXPECT_EQ(model.Record(0).texts.herit_text,
            "_QTL_heritability\n" + Cell("QTL", 10) + Cell("q^2(a)", 15) + "\n" + Cell("1-1", 10) +
                Cell("0.2500", 15) + "\n" + Cell("2-1", 10) + Cell("0.0625", 15) + "\n");
  // With the header row alone (every effect non-significant) the text is empty.
  model._records[0].effects.effect_rows = {"header"};
  model.OutputHeritability(4, 15);
  EXPECT_EQ(model.Record(0).texts.herit_text, "");
}

}  // namespace
