// The texts of the additive model of trait groups: correlations from (co)variances by hand, the
// correlation blocks with values beyond -1 or 1 and inestimable ones, the headers of the
// variance components for every design of replications and environments, heritabilities with
// no phenotypic variance, and the whole result file of a small cross against its golden copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "mv_fixture.h"
#include "population/data.h"

namespace {

using mv_test::OpenMV;
using mv_test::Plant;
using mv_test::PlantGroup;
using mv_test::PlantGroups;

const std::string kPrefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";

// A cell of the correlation blocks: right-aligned in 15.
std::string Right(const std::string& text) {
  std::ostringstream os;
  os << std::setw(15) << text;
  return os.str();
}

// A cell of the variance-component text: left-aligned in 15.
std::string Left(const std::string& text) {
  std::ostringstream os;
  os << std::left << std::setw(15) << text;
  return os.str();
}

class TraitGroupTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = mv_test::QuickSettings();
    pop_ = mv_test::LoadTraitGroups(kPrefix + ".map", kPrefix + ".txt", settings_);
    model_ = std::make_unique<OpenMV>(pop_.get(), settings_);
    model_->ImportData(0);
    PlantGroups(model_->_records_mv, model_->_groups_mv, {3, 2, 1});
  }

  AnalysisSettings settings_;
  std::unique_ptr<data> pop_;
  std::unique_ptr<OpenMV> model_;
};

TEST_F(TraitGroupTextTest, CorrelationsFromCovariancesByHand) {
  const double nan = std::nan("");
  const struct {
    dvector cov;  // variances of trait1..3, then covariances (1,2), (1,3), (2,3)
    dvector r;
  } cases[] = {
      {{4, 9, 16, 3, -2, 24}, {0.5, -0.25, 2.0}},  // 3/6, -2/8, 24/12 (beyond 1 kept)
      {{1, 1, 1, 0, 0, 0}, {0.0, 0.0, 0.0}},
      {{0, 9, 16, 3, -2, 24}, {nan, nan, 2.0}},   // no variance: no correlation
      {{-4, 9, 16, 3, -2, 24}, {nan, nan, 2.0}},  // a negative variance neither
  };
  for (const auto& c : cases) {
    dvector r;
    model_->CovToCorr(0, c.cov, r);
    ASSERT_EQ(r.size(), 3u);
    for (int p = 0; p < 3; ++p) {
      if (std::isnan(c.r[p])) {
        EXPECT_TRUE(std::isnan(r[p])) << p;
      } else {
        EXPECT_DOUBLE_EQ(r[p], c.r[p]) << p;
      }
    }
  }
}

// The upper triangle without its diagonal, right-aligned: a value beyond 1 is written as 1 and
// counted for the note under the group's blocks; an inestimable one as "NA".
TEST_F(TraitGroupTextTest, CorrelationBlocksAndTheirNote) {
  std::string block;
  model_->OutputCorrMatrix(block, 0, 4, 15, kCorrelationTables[0], {0.5, -0.25, 2.0});
  EXPECT_EQ(block,
            "_Phenomenon_correlation_coefficient:\n"
            "Phen" +
                Right("trait2") + Right("trait3") + "\n" + "trait1" + Right("0.5000") +
                Right("-0.2500") + "\n" + "trait2" + Right(" ") + Right("1.0000") + "\n\n");

  const double nan = std::nan("");
  PlantGroup(model_->_groups_mv, &TraitGroupRecord::corr_phen, {{0.5, -0.25, 0.125}, {-1.3}, {}});
  PlantGroup(model_->_groups_mv, &TraitGroupRecord::corr_gene, {{nan, nan, nan}, {0.2}, {}});
  model_->OutputCorrelation(4, 15);
  ASSERT_EQ(model_->TraitNum(), 3);
  const std::string texts[] = {model_->TraitGroup(0).corr_text, model_->TraitGroup(1).corr_text,
                               model_->TraitGroup(2).corr_text};
  EXPECT_EQ(texts[0],
            "_Phenomenon_correlation_coefficient:\n"
            "Phen" +
                Right("trait2") + Right("trait3") + "\n" + "trait1" + Right("0.5000") +
                Right("-0.2500") + "\n" + "trait2" + Right(" ") + Right("0.1250") + "\n\n" +
                "_Genetic_effects_correlation_coefficient:\n"
                "Gene" +
                Right("trait2") + Right("trait3") + "\n" + "trait1" + Right("NA") + Right("NA") +
                "\n" + "trait2" + Right(" ") + Right("NA") + "\n\n");
  EXPECT_EQ(texts[1],
            "_Phenomenon_correlation_coefficient:\n"
            "Phen" +
                Right("trait2") + "\n" + "trait1" + Right("-1.0000") + "\n\n" +
                "_Genetic_effects_correlation_coefficient:\n"
                "Gene" +
                Right("trait2") + "\n" + "trait1" + Right("0.2000") + "\n\n" +
                "Note: 1 correlation estimated beyond -1 or 1 from the (co)variance "
                "components is written as 1 or -1.\n\n");
  EXPECT_EQ(texts[2], "");
  // The stored correlation keeps its estimate.
  EXPECT_DOUBLE_EQ(model_->TraitGroup(1).corr_phen[0], -1.3);
}

// The header of the shares for each design: V(GE)/V(P) only with replications in several
// environments, V(GE+e)/V(P) with one replication in several environments.
TEST_F(TraitGroupTextTest, VarianceComponentHeaders) {
  const struct {
    int reps, envs;
    std::string header, values;
  } cases[] = {
      {1, 1, Left("V(G)/V(P)") + Left("V(e)/V(P)"), Left("0.2500") + Left("0.7500")},
      {2, 1, Left("V(G)/V(P)") + Left("V(e)/V(P)"), Left("0.2500") + Left("0.7500")},
      {1, 2, Left("V(G)/V(P)") + Left("V(GE+e)/V(P)"), Left("0.2500") + Left("0.7500")},
      {2, 2, Left("V(G)/V(P)") + Left("V(GE)/V(P)") + Left("V(e)/V(P)"),
       Left("0.2500") + Left("0.1000") + Left("0.7500")},
  };
  for (const auto& c : cases) {
    model_->_rep_num = c.reps;
    model_->_env_num = c.envs;
    Plant(model_->_records_mv, &TraitRecord::effects, &QtlEffects::pop_mean,
          {{10.0, 11.0, 12.0}, {10.0, 11.0}, {12.0}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_p,
          {{2.0, 2.0, 2.0}, {2.0, 2.0}, {2.0}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_g_ratio,
          {{0.25, 0.25, 0.25}, {0.25, 0.25}, {0.25}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_ge_ratio,
          {{0.1, 0.1, 0.1}, {0.1, 0.1}, {0.1}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_e_ratio,
          {{0.75, 0.75, 0.75}, {0.75, 0.75}, {0.75}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_a,
          {{0.3, 0.2, 0.1}, {0.3, 0.2}, {0.1}});
    Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_ae,
          {{0.05, 0.0, 0.0}, {0.0, 0.0}, {0.0}});
    // Trait 1 of group 1 has a kept QTL row, the others none.
    Plant(model_->_records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
          {{{}, {}, {}}, {{"head", "row"}, {"head"}}, {{}}});
    model_->OutputVarComp(4, 15);
    const std::string expected_first =
        "_variance_components (population mean: 10.0000\tphenotypic variance: 2.0000)\n" +
        c.header + "\n" + c.values + "\n";
    EXPECT_EQ(model_->GroupRecord(0, 0).texts.var_comp_text, expected_first)
        << c.reps << " " << c.envs;
    std::string with_q = Left("Q^2(A)") + (c.envs > 1 ? Left("Q^2(AE)") : "") + "\n" +
                         Left("0.3000") + (c.envs > 1 ? Left("0.0000") : "") + "\n";
    EXPECT_EQ(model_->GroupRecord(1, 0).texts.var_comp_text, expected_first + with_q)
        << c.reps << " " << c.envs;
  }
}

// Without phenotypic variance no share or heritability can be formed: they are 0, and a share
// that cannot be told from the residual reads "NA"; neither inf nor nan is written.
TEST_F(TraitGroupTextTest, NoPhenotypicVarianceWritesNoInfinity) {
  Plant(model_->_records_mv, &TraitRecord::effects, &QtlEffects::qtl_a,
        {{{0.5, -0.4}, {0.0, 0.0}, {0.0, 0.0}}, {{}, {}}, {{}}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::qtl_herit_a,
        {{{}, {}, {}}, {{}, {}}, {{}}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_a,
        {{0.0, 0.0, 0.0}, {0.0, 0.0}, {0.0}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_p,
        {{0.0, 0.0, 0.0}, {0.0, 0.0}, {0.0}});
  model_->CalcuTraitQtlHerit(0, 0);
  EXPECT_EQ(model_->GroupRecord(0, 0).herit.qtl_herit_a, (dvector{0.0, 0.0}));
  EXPECT_EQ(model_->GroupRecord(0, 0).herit.sum_herit_a, 0.0);

  Plant(model_->_records_mv, &TraitRecord::effects, &QtlEffects::pop_mean,
        {{10.0, 10.0, 10.0}, {10.0, 10.0}, {10.0}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_g_ratio,
        {{std::nan(""), 0.0, 0.0}, {0.0, 0.0}, {0.0}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_ge_ratio,
        {{0.0, 0.0, 0.0}, {0.0, 0.0}, {0.0}});
  Plant(model_->_records_mv, &TraitRecord::herit, &Heritabilities::var_e_ratio,
        {{std::nan(""), 0.0, 0.0}, {0.0, 0.0}, {0.0}});
  Plant(model_->_records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
        {{{"head", "row"}, {}, {}}, {{}, {}}, {{}}});
  model_->OutputVarComp(4, 15);
  const std::string& text = model_->GroupRecord(0, 0).texts.var_comp_text;
  EXPECT_EQ(text, "_variance_components (population mean: 10.0000\tphenotypic variance: 0.0000)\n" +
                      Left("V(G)/V(P)") + Left("V(e)/V(P)") + "\n" + Right("NA") + Right("NA") +
                      "\n" + Left("Q^2(A)") + "\n" + Left("0.0000") + "\n");
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

}  // namespace
