// Tests of the SNP root model after the scan: genotype coefficient variances of the cross,
// heritabilities (also of a trait without phenotypic variance), effects by the jackknife, the
// model classes of the SNP factory and the result file of a small cross against its golden copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "factory/snp_factory.h"
#include "numerics/error.h"
#include "snp_fixture.h"

namespace {

using snp_test::LoadSnpCross;
using snp_test::OpenSnp;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

// Twenty doubled haploids on two chromosomes of three markers, a QTL at the first marker.
SnpCross QtlCross(const std::string& population, bool long_intervals) {
  SnpCross cross;
  cross.population = population;
  cross.positions = long_intervals ? std::vector<dvector>{{0, 4, 7}, {0, 3, 6}}
                                   : std::vector<dvector>{{0, 1, 2}, {0, 1, 2}};
  const char* rows[] = {"AAABBB", "AABABA", "ABBBBA", "AAAAAB", "BBBABA", "BBAABB", "AAABAA",
                        "BBBBAB", "ABAABA", "BBBAAA", "AAAABB", "BABBAB", "AABBBA", "BBBBBB",
                        "AABAAA", "BBAABA", "ABBABB", "BAAAAB", "AAABBA", "BBBBAA"};
  const double noise[] = {0.3,   -0.2, 0.1, -0.4,  0.2, 0.0,   -0.1, 0.35,  -0.3, 0.15,
                          -0.25, 0.05, 0.4, -0.05, 0.1, -0.35, 0.2,  -0.15, 0.25, -0.1};
  for (int i = 0; i < 20; ++i) {
    cross.genotypes.push_back(rows[i]);
    cross.trait.push_back(10.0 + (rows[i][0] == 'A' ? 1.0 : -1.0) + noise[i]);
  }
  return cross;
}

class SnpResultTest : public ::testing::Test {
 protected:
  ScratchFiles files;
  AnalysisSettings settings;
};

// Va and Vd of the cross history: 1 and 0 for doubled haploids, 0.5 and 0.25 for an F2.
TEST_F(SnpResultTest, CoefficientVariancesOfTheCross) {
  struct Case {
    const char* population;
    double coeff_a;
    double coeff_d;
  };
  for (const Case& c : {Case{"DH", 1.0, 0.0}, Case{"F2", 0.5, 0.25}, Case{"BC1", 0.25, 0.25}}) {
    SnpCross cross = QtlCross(c.population, false);
    // A first backcross carries the heterozygote where the others carry the second parent.
    if (cross.population == "BC1") {
      for (std::string& row : cross.genotypes) std::replace(row.begin(), row.end(), 'B', 'H');
    }
    // An F2 carries the heterozygote as well (here at the third marker of each chromosome):
    // genotypes of homozygotes alone would be refused as doubled haploids named F2.
    if (cross.population == "F2") {
      for (std::string& row : cross.genotypes) row[2] = row[5] = 'H';
    }
    std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
    OpenSnp model(pop.get(), settings);
    model.CalcuCoeff();
    EXPECT_EQ(model.CoeffA(), c.coeff_a) << c.population;
    EXPECT_EQ(model.CoeffD(), c.coeff_d) << c.population;
  }
}

// q^2(a) = a^2 Va / V(P), summed into V(A)/V(P); with V(P) = 0 every share is 0, never an
// infinite or undefined value.
TEST_F(SnpResultTest, HeritabilityOfEachQtlAndOfAZeroPhenotypicVariance) {
  std::unique_ptr<data> pop = LoadSnpCross(QtlCross("DH", false), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  model.Plant(0).effects.qtl_num = 2;
  model.Plant(0).effects.qtl_a = {0.5, -1.0};
  model.Plant(0).herit.qtl_herit_a = {};
  model.Plant(0).herit.sum_herit_a = 0.0;
  for (double vp : {2.0, 0.0}) {
    model.Plant(0).herit.var_p = vp;
    model.Plant(0).herit.sum_herit_a = 0.0;
    model.CalcuQtlHerit(0);
    const double share_1 = vp > 0 ? 0.25 / vp : 0.0;
    const double share_2 = vp > 0 ? 1.0 / vp : 0.0;
    EXPECT_EQ(model.Record(0).herit.qtl_herit_a, (dvector{share_1, share_2}));
    EXPECT_EQ(model.Record(0).herit.sum_herit_a, share_1 + share_2);
  }
}

// The variance components of a backcross with one record per individual, where genetic and
// residual variance cannot be told apart, as stored for the SNP backcross example: both shares
// read "NA" right-aligned in their cells, like those of every other family; an estimable trait
// keeps its numbers in left-aligned cells.
TEST_F(SnpResultTest, VarianceComponentsWithSharesThatCannotBeEstimated) {
  std::unique_ptr<data> pop = LoadSnpCross(QtlCross("DH", false), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  TraitRecord& record = model.Plant(0);
  record.effects.pop_mean = 9.9813;
  record.herit.var_p = 0.3016;
  record.herit.var_g_ratio = std::numeric_limits<double>::quiet_NaN();
  record.herit.var_e_ratio = std::numeric_limits<double>::quiet_NaN();
  record.effect_row_num = 1;
  record.herit.sum_herit_a = 0.4429;
  model.OutputVarComp(4, 15);
  EXPECT_EQ(model.Record(0).texts.var_comp_text,
            "_variance_components (population mean: 9.9813\tphenotypic variance: 0.3016)\n"
            "V(G)/V(P)      V(e)/V(P)      \n"
            "             NA             NA\n"
            "V(A)/V(P)      \n"
            "0.4429         \n");
  record.herit.var_g_ratio = 0.3;
  record.herit.var_e_ratio = 0.7;
  model.OutputVarComp(4, 15);
  EXPECT_EQ(model.Record(0).texts.var_comp_text.substr(
                model.Record(0).texts.var_comp_text.find("V(G)/V(P)")),
            "V(G)/V(P)      V(e)/V(P)      \n"
            "0.3000         0.7000         \n"
            "V(A)/V(P)      \n"
            "0.4429         \n");
}

// The totals of the variance text follow the tables that have rows: as stored for the SNP
// triplet example (QTL and triplet rows, no pair row), with a pair row added, and none at all,
// where the text keeps only the shares of V(P).
TEST_F(SnpResultTest, VarianceTotalsOfTheTablesWithRows) {
  std::unique_ptr<data> pop = LoadSnpCross(QtlCross("DH", false), files, settings);
  OpenSnp model(pop.get(), settings);
  model.ImportData(0);
  TraitRecord& record = model.Plant(0);
  record.herit.sum_herit_a = 0.2427;
  record.herit.sum_herit_i = 0.125;
  record.herit.sum_herit_a_aa = 0.3677;
  record.herit.sum_herit_t = 0.3170;
  record.herit.sum_herit_a_aa_aaa = 0.5597;
  struct Case {
    int qtl_rows, pair_rows, triplet_rows;
    const char* totals;
  };
  const Case cases[] = {
      {1, 0, 1,
       "V(A)/V(P)      V(T)/V(P)      V(A+AA+AAA)/V(P) \n"
       "0.2427         0.3170         0.5597         \n"},
      {1, 1, 1,
       "V(A)/V(P)      V(I)/V(P)      V(A+AA)/V(P)   V(T)/V(P)      V(A+AA+AAA)/V(P) \n"
       "0.2427         0.1250         0.3677         0.3170         0.5597         \n"},
      {0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    record.effect_row_num = c.qtl_rows;
    record.epi_row_num = c.pair_rows;
    record.tri_row_num = c.triplet_rows;
    model.OutputVarComp(4, 15);
    const std::string& text = model.Record(0).texts.var_comp_text;
    const std::size_t totals = text.find("V(e)/V(P)      \n") + 16;
    ASSERT_LT(totals, text.size());
    const std::size_t shares_end = text.find('\n', totals) + 1;
    EXPECT_EQ(text.substr(shares_end), c.totals) << c.qtl_rows << c.pair_rows << c.triplet_rows;
  }
}

// The jackknife (a Gibbs sample size of 0) gives the QTL at the first marker with an additive
// effect near the planted 1.0, a standard error and a small P value, in both scan modes.
TEST_F(SnpResultTest, JackknifeEffectsOfTheQtlInBothModes) {
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "walk mode" : "marker mode");
    AnalysisSettings run_settings;
    std::unique_ptr<data> pop = LoadSnpCross(QtlCross("DH", walk), files, run_settings);
    run_settings.gibbs_size = 0;
    run_settings.permutation_times = 0;
    OpenSnp model(pop.get(), run_settings);
    testing::internal::CaptureStdout();
    model.Run(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(model.WalkMode(), walk);
    ASSERT_EQ(mk_slct::LocusIntervals(model.Record(0).loci.qtl), (ivector{1}));
    EXPECT_EQ(mk_slct::LocusPositions(model.Record(0).loci.qtl), (dvector{0.0}));
    ASSERT_EQ(model.Record(0).effects.qtl_a.size(), 1u);
    EXPECT_NEAR(model.Record(0).effects.qtl_a[0], 1.0, 0.15);
    EXPECT_GT(model.Record(0).qtl_a_se[0], 0.0);
    EXPECT_LT(model.Record(0).effects.qtl_a_p[0], 0.01);
  }
}

TEST_F(SnpResultTest, FactoryClassesAndRefusals) {
  PopulationFacts facts;
  AnalysisSettings choice;
  choice.epistasis = false;
  struct Case {
    int pop_type;
    int env_num;
    bool epistasis;
    bool triplet;
    const char* model;
  };
  const Case cases[] = {
      {0, 1, false, false, "mk_slct"},
      {2, 2, false, false, "mk_slct_GE"},
      {5, 1, false, false, "mk_slct_D"},
      {9, 3, false, false, "mk_slct_D_GE"},
      {7, 1, false, false, ""},
      {3, 1, true, false, "mk_slct_I"},
      {4, 2, true, false, "mk_slct_I_GE"},
      {6, 1, true, false, "mk_slct_D_I"},
      {5, 2, true, false, "mk_slct_D_I_GE"},
      {1, 1, true, true, "mk_slct_T"},
      {0, 2, true, true, "mk_slct_T_GE"},
  };
  for (const Case& c : cases) {
    facts.pop_type = static_cast<PopCode>(c.pop_type);
    facts.env_num = c.env_num;
    choice.epistasis = c.epistasis;
    choice.triplet = c.triplet;
    EXPECT_EQ(choose_snp_model(facts, choice), c.model) << c.pop_type << " " << c.env_num;
  }
  struct Refusal {
    PopulationFacts facts;
    bool triplet;
    const char* message;
  };
  const Refusal refusals[] = {
      {{.parent_num = 4}, false, "Invalid marker type for SNP mapping!"},
      {{.multi_trait = true}, false, "Invalid QTL mapping model selection!"},
      {{.pop_type = PopCode::F2}, true, "Invalid triplet interaction model selection!"},
  };
  choice.epistasis = true;
  for (const Refusal& r : refusals) {
    choice.triplet = r.triplet;
    try {
      choose_snp_model(r.facts, choice);
      ADD_FAILURE() << r.message;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), r.message);
    }
  }
}

// The whole result file of a small walk-mode run (critical value by the false-discovery-rate
// rule, effects by a short Gibbs chain) against its golden copy.
TEST_F(SnpResultTest, ResultFileMatchesTheGoldenCopy) {
  std::unique_ptr<data> pop = LoadSnpCross(QtlCross("DH", true), files, settings);
  settings.epistasis = false;
  settings.gibbs_size = 500;
  settings.permutation_times = 0;
  settings.show_all_peaks = true;
  std::unique_ptr<mk_slct> model = create_snp_model(pop.get(), settings);
  ASSERT_NE(model, nullptr);
  testing::internal::CaptureStdout();
  model->Run(0);
  testing::internal::GetCapturedStdout();
  std::ostringstream out;
  model->OutputResult(out, settings.precision, 15, true, true);
  const std::string golden_path = std::string(CORAVEL_TEST_DATA) + "/snp/walk_result.crv";
  std::ifstream golden_file(golden_path);
  std::stringstream golden;
  golden << golden_file.rdbuf();
  // CORAVEL_WRITE_GOLDEN=1 writes a new golden copy after a deliberate change of the layout.
  if (std::getenv("CORAVEL_WRITE_GOLDEN") != nullptr) std::ofstream(golden_path) << out.str();
  EXPECT_EQ(out.str(), golden.str());
}

}  // namespace
