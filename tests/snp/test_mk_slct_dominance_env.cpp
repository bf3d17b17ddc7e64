// Tests of the SNP models with dominance and with environments: the coefficient blocks of a
// putative QTL, the effects they estimate on small crosses with planted A, D and AE effects,
// the columns of their result tables, the factory's classes and the refusal of a trait without
// records in one environment.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "factory/snp_factory.h"
#include "numerics/error.h"
#include "snp/mk_slct_d.h"
#include "snp/mk_slct_d_ge.h"
#include "snp/mk_slct_ge.h"
#include "snp_fixture.h"

namespace {

using snp_test::LoadSnpCross;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

// Additive and dominance coefficient of a marker genotype.
double AddOf(char g) { return g == 'A' ? 1.0 : g == 'B' ? -1.0 : 0.0; }
double DomOf(char g) { return g == 'H' ? 0.5 : -0.5; }

// n individuals on one chromosome of markers 0, 5, 10, 15 cM (walk mode), genotypes drawn
// 1:2:1 (F2) or 1:1 (backcross, A and H) at each marker; the QTL sits at the second marker
// with effects a and d (on the heterozygote), and in environment E2 a + ae. With envs the
// individuals are measured once in E1 and once in E2, E2 shifted by 1.
SnpCross PlantedCross(const std::string& population, int n, double a, double d, double ae,
                      bool envs) {
  SnpCross cross;
  cross.population = population;
  cross.positions = {{0, 5, 10, 15}};
  std::mt19937 draw(20261214);
  const bool f2 = population == "F2";
  for (int i = 0; i < n; ++i) {
    std::string row;
    for (int m = 0; m < 4; ++m) {
      const unsigned u = draw() % 4;
      row += f2 ? (u == 0 ? 'A' : u == 3 ? 'B' : 'H') : (u < 2 ? 'A' : 'H');
    }
    cross.genotypes.push_back(row);
  }
  auto noise = [&]() { return (static_cast<double>(draw() % 1000) / 1000.0 - 0.5) * 0.6; };
  const int env_num = envs ? 2 : 1;
  for (int e = 0; e < env_num; ++e) {
    for (int i = 0; i < n; ++i) {
      const char g = cross.genotypes[i][1];
      const double effect = (a + (e == 1 ? ae : -ae)) * AddOf(g) + (g == 'H' ? d : 0.0);
      cross.trait.push_back(10.0 + e + effect + noise());
      if (envs) {
        cross.record_ind.push_back(i);
        cross.record_env.push_back(e == 0 ? "E1" : "E2");
      }
    }
  }
  return cross;
}

class SnpDominanceEnvTest : public ::testing::Test {
 protected:
  SnpDominanceEnvTest() {
    settings.epistasis = false;
    settings.gibbs_size = 0;
    settings.permutation_times = 0;
  }
  std::unique_ptr<mk_slct> RunModel(const data& pop) {
    std::unique_ptr<mk_slct> model = create_snp_model(&pop, settings);
    EXPECT_NE(model, nullptr);
    if (!model) return model;
    testing::internal::CaptureStdout();
    model->Run(0);
    testing::internal::GetCapturedStdout();
    return model;
  }
  ScratchFiles files;
  AnalysisSettings settings;
};

// Cells of a table line split at blanks.
std::vector<std::string> Cells(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> cells;
  for (std::string cell; in >> cell;) {
    if (cell != ";") cells.push_back(cell);
  }
  return cells;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// At a marker the columns are the marker genotype's own coefficients: A and D for one
// environment; A x E1, A x E2, D x E1, D x E2 for two, and A x E1, A x E2 without dominance.
TEST_F(SnpDominanceEnvTest, CoefficientBlocksAtAMarker) {
  const SnpCross one_env = PlantedCross("F2", 12, 1.0, 0.5, 0.0, false);
  std::unique_ptr<data> pop = LoadSnpCross(one_env, files, settings);
  mk_slct_D d_model(pop.get(), settings);
  matrix block;
  d_model.ImportData(0);
  const ivector missing = d_model.CalcuPosCoeff(0, 2, 0.0, block);
  EXPECT_TRUE(missing.empty());
  ASSERT_EQ(block.size(), 2u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(block[0][i], AddOf(one_env.genotypes[i][1]), 1e-12) << i;
    EXPECT_NEAR(block[1][i], DomOf(one_env.genotypes[i][1]), 1e-12) << i;
  }

  const SnpCross two_env = PlantedCross("F2", 12, 1.0, 0.5, 0.3, true);
  ScratchFiles env_files;
  std::unique_ptr<data> env_pop = LoadSnpCross(two_env, env_files, settings);
  mk_slct_D_GE de_model(env_pop.get(), settings);
  de_model.ImportData(0);
  de_model.CalcuPosCoeff(0, 2, 0.0, block);
  ASSERT_EQ(block.size(), 4u);
  for (int rec = 0; rec < 24; ++rec) {
    const char g = two_env.genotypes[two_env.record_ind[rec]][1];
    const double in_e1 = rec < 12 ? 1.0 : 0.0;
    EXPECT_NEAR(block[0][rec], AddOf(g) * in_e1, 1e-12) << rec;
    EXPECT_NEAR(block[1][rec], AddOf(g) * (1.0 - in_e1), 1e-12) << rec;
    EXPECT_NEAR(block[2][rec], DomOf(g) * in_e1, 1e-12) << rec;
    EXPECT_NEAR(block[3][rec], DomOf(g) * (1.0 - in_e1), 1e-12) << rec;
  }
  mk_slct_GE ae_model(env_pop.get(), settings);
  ae_model.ImportData(0);
  ae_model.CalcuPosCoeff(0, 2, 0.0, block);
  ASSERT_EQ(block.size(), 2u);
  EXPECT_NEAR(block[0][0] + block[1][0], AddOf(two_env.genotypes[0][1]), 1e-12);
  EXPECT_NEAR(block[0][12] + block[1][12], AddOf(two_env.genotypes[0][1]), 1e-12);
  EXPECT_EQ(block[1][0], 0.0);
  EXPECT_EQ(block[0][12], 0.0);
}

// The factory builds the class it names for each population and environment count.
TEST_F(SnpDominanceEnvTest, FactoryBuildsTheDominanceAndEnvironmentClasses) {
  const SnpCross f2 = PlantedCross("F2", 12, 1.0, 0.5, 0.0, false);
  std::unique_ptr<data> pop = LoadSnpCross(f2, files, settings);
  std::unique_ptr<mk_slct> model = create_snp_model(pop.get(), settings);
  EXPECT_NE(dynamic_cast<mk_slct_D*>(model.get()), nullptr);
  EXPECT_EQ(dynamic_cast<mk_slct_D_GE*>(model.get()), nullptr);
  struct Case {
    const char* population;
    bool dominance;
  };
  for (const Case& c : {Case{"F2", true}, Case{"BC1", false}}) {
    ScratchFiles env_files;
    std::unique_ptr<data> env_pop =
        LoadSnpCross(PlantedCross(c.population, 12, 1.0, 0.0, 0.3, true), env_files, settings);
    std::unique_ptr<mk_slct> env_model = create_snp_model(env_pop.get(), settings);
    EXPECT_EQ(dynamic_cast<mk_slct_D_GE*>(env_model.get()) != nullptr, c.dominance);
    EXPECT_EQ(dynamic_cast<mk_slct_GE*>(env_model.get()) != nullptr, !c.dominance);
  }
}

// An F2 with A = 1 and D = 0.6: the D model finds one QTL at the planted marker with both
// effects of the planted sign and size, and writes the D columns into its tables.
TEST_F(SnpDominanceEnvTest, DominanceModelEstimatesAAndD) {
  std::unique_ptr<data> pop =
      LoadSnpCross(PlantedCross("F2", 120, 1.0, 0.6, 0.0, false), files, settings);
  std::unique_ptr<mk_slct> model = RunModel(*pop);
  ASSERT_EQ(model->Record(0).loci.qtl.size(), 1u);
  EXPECT_EQ(model->Record(0).loci.qtl[0].interval, 2);
  EXPECT_NEAR(model->Record(0).effects.qtl_a[0], 1.0, 0.15);
  EXPECT_NEAR(model->Record(0).effects.qtl_d[0], 0.6, 0.2);
  // q^2(d) / q^2(a) = d^2 Vd / (a^2 Va) with Va = 0.5 and Vd = 0.25 in an F2.
  const double a = model->Record(0).effects.qtl_a[0], d = model->Record(0).effects.qtl_d[0];
  EXPECT_NEAR(model->Record(0).herit.qtl_herit_d[0] / model->Record(0).herit.qtl_herit_a[0],
              d * d * 0.25 / (a * a * 0.5), 1e-9);
  const std::vector<std::string> qtl = LinesOf(model->Record(0).qtl_text);
  ASSERT_GE(qtl.size(), 5u);
  EXPECT_EQ(qtl[0], "_QTL_effect");
  EXPECT_EQ(Cells(qtl[1]), (std::vector<std::string>{"QTL", "interval", "position", "range", "A",
                                                     "SE", "P-Value", "D", "SE", "P-Value"}));
  EXPECT_EQ(Cells(qtl[2]).size(), 10u);
  EXPECT_EQ(qtl[4], "_QTL_heritability");
  EXPECT_EQ(Cells(qtl[5]), (std::vector<std::string>{"QTL", "q^2(a)", "q^2(d)"}));
  EXPECT_EQ(Cells(qtl[6]).size(), 3u);
  const std::vector<std::string> var = LinesOf(model->Record(0).texts.var_comp_text);
  ASSERT_EQ(var.size(), 5u);
  EXPECT_EQ(Cells(var[3]), (std::vector<std::string>{"V(A)/V(P)", "V(D)/V(P)"}));
}

// A backcross in two environments with A = 0.8 and AE = -0.5 / +0.5: the environment model
// finds the QTL with its AE terms of the planted signs; its tables carry one AE group and one
// q^2(ae) column per environment, and the total q^2(ae) is the sum of the environments'.
TEST_F(SnpDominanceEnvTest, EnvironmentModelEstimatesAE) {
  std::unique_ptr<data> pop =
      LoadSnpCross(PlantedCross("BC1", 150, 0.8, 0.0, 0.5, true), files, settings);
  std::unique_ptr<mk_slct> model = RunModel(*pop);
  ASSERT_EQ(model->Record(0).loci.qtl.size(), 1u);
  EXPECT_EQ(model->Record(0).loci.qtl[0].interval, 2);
  EXPECT_GT(model->Record(0).effects.qtl_a[0], 0.5);
  ASSERT_EQ(model->Record(0).effects.qtl_ae[0].size(), 2u);
  EXPECT_LT(model->Record(0).effects.qtl_ae[0][0], -0.2);
  EXPECT_GT(model->Record(0).effects.qtl_ae[0][1], 0.2);
  EXPECT_TRUE(model->Record(0).effects.qtl_d.empty());
  const dvector& shares = model->Record(0).herit.qtl_herit_ae[0];
  ASSERT_EQ(shares.size(), 3u);
  EXPECT_NEAR(shares[0], shares[1] + shares[2], 1e-12);
  // q^2(ae_e) / q^2(a) = ae_e^2 / ((E - 1) a^2).
  const double a = model->Record(0).effects.qtl_a[0];
  const double ae1 = model->Record(0).effects.qtl_ae[0][0];
  EXPECT_NEAR(shares[1] / model->Record(0).herit.qtl_herit_a[0], ae1 * ae1 / (a * a), 1e-9);
  const std::vector<std::string> qtl = LinesOf(model->Record(0).qtl_text);
  EXPECT_EQ(Cells(qtl[1]),
            (std::vector<std::string>{"QTL", "interval", "position", "range", "A", "SE", "P-Value",
                                      "AE1", "SE", "P-Value", "AE2", "SE", "P-Value"}));
  EXPECT_EQ(Cells(qtl[2]).size(), 13u);
  EXPECT_EQ(Cells(qtl[5]),
            (std::vector<std::string>{"QTL", "q^2(a)", "q^2(ae)", "q^2(ae1)", "q^2(ae2)"}));
  EXPECT_EQ(Cells(qtl[6]).size(), 5u);
  const std::vector<std::string> var = LinesOf(model->Record(0).texts.var_comp_text);
  EXPECT_EQ(Cells(var[1]), (std::vector<std::string>{"V(G)/V(P)", "V(GE+e)/V(P)"}));
  EXPECT_EQ(Cells(var[3]), (std::vector<std::string>{"V(A)/V(P)", "V(AE)/V(P)"}));
}

// An F2 in two environments with A, D and AE: the dominance model with environments has
// 10 + 6E cells in its effect rows (AE groups before DE groups) and 5 + 2E in its
// heritability rows.
TEST_F(SnpDominanceEnvTest, DominanceEnvironmentModelTables) {
  std::unique_ptr<data> pop =
      LoadSnpCross(PlantedCross("F2", 150, 1.0, 0.6, 0.5, true), files, settings);
  std::unique_ptr<mk_slct> model = RunModel(*pop);
  ASSERT_EQ(model->Record(0).loci.qtl.size(), 1u);
  EXPECT_GT(model->Record(0).effects.qtl_a[0], 0.5);
  EXPECT_GT(model->Record(0).effects.qtl_d[0], 0.3);
  EXPECT_LT(model->Record(0).effects.qtl_ae[0][0], 0.0);
  EXPECT_GT(model->Record(0).effects.qtl_ae[0][1], 0.0);
  ASSERT_EQ(model->Record(0).effects.qtl_de[0].size(), 2u);
  const std::vector<std::string> qtl = LinesOf(model->Record(0).qtl_text);
  const std::vector<std::string> head = Cells(qtl[1]);
  ASSERT_EQ(head.size(), 22u);
  EXPECT_EQ(head[7], "D");
  EXPECT_EQ(head[10], "AE1");
  EXPECT_EQ(head[13], "AE2");
  EXPECT_EQ(head[16], "DE1");
  EXPECT_EQ(head[19], "DE2");
  EXPECT_EQ(Cells(qtl[2]).size(), 22u);
  EXPECT_EQ(Cells(qtl[5]),
            (std::vector<std::string>{"QTL", "q^2(a)", "q^2(d)", "q^2(ae)", "q^2(ae1)", "q^2(ae2)",
                                      "q^2(de)", "q^2(de1)", "q^2(de2)"}));
  EXPECT_EQ(Cells(qtl[6]).size(), 9u);
  const std::vector<std::string> var = LinesOf(model->Record(0).texts.var_comp_text);
  EXPECT_EQ(Cells(var[3]),
            (std::vector<std::string>{"V(A)/V(P)", "V(D)/V(P)", "V(AE)/V(P)", "V(DE)/V(P)"}));
}

// A trait without any value in one environment is refused before the scan, naming the trait
// and the environment, instead of reading environment columns it does not have.
TEST_F(SnpDominanceEnvTest, TraitWithoutRecordsInAnEnvironmentIsRefused) {
  SnpCross cross = PlantedCross("BC1", 12, 0.8, 0.0, 0.5, true);
  for (std::size_t rec = 12; rec < cross.trait.size(); ++rec) cross.trait[rec] = std::nan("");
  std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
  std::unique_ptr<mk_slct> model = create_snp_model(pop.get(), settings);
  ASSERT_NE(model, nullptr);
  try {
    model->Run(0);
    ADD_FAILURE() << "no refusal";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "Trait yield has no records in environment E2: QTL-by-environment mapping "
                 "needs records of every trait in every environment! mk_slct::ImportEnvDesigns");
  }
}

}  // namespace
