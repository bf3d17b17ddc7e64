// The dominance and environment models of trait groups on hand-set effects: the heterosis of
// every QTL and of the whole trait from the genotypic values of parents and F1 (general and in
// every environment) with their texts, the test columns by environment, the environment shares
// of the heritabilities, and the environment designs of trait groups in the data file's order.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_ge.h"
#include "mv_fixture.h"
#include "numerics/error.h"
#include "population/data.h"
#include "selection/intv_slct_mv_d.h"
#include "selection/intv_slct_mv_d_ge.h"
#include "selection/intv_slct_mv_ge.h"

using mv_test::Plant;
using mv_test::PlantGroups;

namespace {

class OpenMVD : public MCIM_MV_D {
 public:
  OpenMVD(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D>(pop, settings), settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
};

class OpenMVDGE : public MCIM_MV_D_GE {
 public:
  OpenMVDGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_GE>(pop, settings), settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::_x_env;
  using MCIM::SetQtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
  using MCIM_MV::_y_mv;
};

// A cell of the heterosis texts: left-aligned in 15.
std::string Cell(const std::string& text) {
  std::ostringstream os;
  os << std::left << std::setw(15) << text;
  return os.str();
}

// The interval label of a QTL as the texts write it (10 wide).
std::string Label(const MCIM& model, int interval) {
  std::ostringstream os;
  os << std::left;
  model.OutputInterval(os, 10, interval);
  return os.str();
}

std::unique_ptr<data> Load(const std::string& path_prefix, AnalysisSettings& settings) {
  return mv_test::LoadTraitGroups(path_prefix + ".map", path_prefix + ".txt", settings);
}

const std::string kF2Groups = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";
const std::string kEnvGroup = std::string(CORAVEL_TEST_DATA "/app/") + "bc1_env_group";

// One environment. QTL 1 and 3 have rows for trait 1, QTL 2 has none; trait 2 keeps no row.
// With x = +1, 0, -1 and z = -0.5, +0.5, -0.5 for QQ, Qq, qq the parents of a QTL have
// a - d/2 and -a - d/2, the F1 d/2: HMP(q) = d, HBP(q) = d - |a|. Over QTL 1 and 3 the trait's
// mid-parent heterosis is 0.8 - 0.2 = 0.6, and the better parent exceeds the mid-parent by
// |-0.3 + 0.4| = 0.1, so the better-parent heterosis is 0.5 (not the sum 0.5 - 0.6 = -0.1 of
// the QTL's better-parent components, which may take their better parents from both sides).
TEST(TraitGroupHeterosisTest, QtlAndTraitHeterosisFromTheGenotypicValues) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Groups, settings);
  OpenMVD model(pop.get(), settings);
  model.ImportData(0);
  model._trait_num = 1;
  model._records.resize(1);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(
      0, {{0, 4, 5.0, {30.0, 40.0}}, {0, 17, 5.0, {50.0, 60.0}}, {0, 24, 5.0, {10.0, 20.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a,
        {{{-0.3, 0.5, 0.4}, {1.0, 1.0, 1.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d,
        {{{0.8, 0.1, -0.2}, {1.0, 1.0, 1.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_sig, {{{1, 0, 1}, {0, 0, 0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
        {{{"head", "row 1", "row 3"}, {"head"}}});
  model.CalcuHeterosis(0, 0);
  model.CalcuHeterosis(0, 1);
  EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hmp_general, 0.6, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hbp_general, 0.5, 1e-12);
  EXPECT_EQ(model.GroupRecord(0, 1).heterosis.hmp_general, 0.0);
  EXPECT_EQ(model.GroupRecord(0, 1).heterosis.hbp_general, 0.0);

  model.OutputQtlHeterosis(4, 15);
  model.OutputHeterosis(4, 15);
  EXPECT_EQ(model.GroupRecord(0, 0).heterosis.qtl_heterosis_text,
            "_QTL_heterosis\n" + Cell("QTL").substr(0, 10) + Cell("HMP(q)") + Cell("HBP(q)") +
                "\n" + Label(model, 4) + Cell("0.8000") + Cell("0.5000") + "\n" + Label(model, 24) +
                Cell("-0.2000") + Cell("-0.6000") + "\n");
  EXPECT_EQ(model.GroupRecord(0, 1).heterosis.qtl_heterosis_text, "");
  EXPECT_EQ(model.GroupRecord(0, 0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr") + Cell("general") + "\n" + Cell("mid-parent") +
                Cell("0.6000") + "\n" + Cell("better parent") + Cell("0.5000") + "\n");
  EXPECT_EQ(model.GroupRecord(0, 1).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr") + Cell("general") + "\n" + Cell("mid-parent") +
                Cell("0.0000") + "\n" + Cell("better parent") + Cell("0.0000") + "\n");
}

// Two environments. In environment e a QTL has a + ae and d + de: the trait's mid-parent
// heterosis there is the sum of d + de, its better-parent heterosis that less |sum of a + ae|.
// QTL 1: a 0.5, d 0.4, ae (0.2, -0.2), de (0.1, -0.1); QTL 2: a -0.3, d 0.2, ae (-0.4, 0.4),
// de (0.3, -0.3). E1: mid-parent 0.6 + 0.4 = 1.0, |0.7 - 0.7| = 0, better parent 1.0.
// E2: mid-parent 0.6 - 0.4 = 0.2, |0.3 + 0.1| = 0.4, better parent -0.2.
TEST(TraitGroupHeterosisTest, HeterosisInEveryEnvironment) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kEnvGroup, settings);
  OpenMVDGE model(pop.get(), settings);
  model.ImportData(0);
  ASSERT_EQ(model._trait_num, 1);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(0, {{0, 2, 5.0, {10.0, 20.0}}, {0, 7, 5.0, {10.0, 20.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.5, -0.3}, {0.5, -0.3}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.4, 0.2}, {0.4, 0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae,
        {{{{0.2, -0.2}, {-0.4, 0.4}}, {{0.2, -0.2}, {-0.4, 0.4}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de,
        {{{{0.1, -0.1}, {0.3, -0.3}}, {{0.1, -0.1}, {0.3, -0.3}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_sig, {{{1, 1}, {1, 0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
        {{{"head", "row 1", "row 2"}, {"head", "row 1"}}});
  model.CalcuHeterosis(0, 0);
  model.CalcuHeterosis(0, 1);
  const dvector& mid = model.GroupRecord(0, 0).heterosis.hmp_env;
  const dvector& better = model.GroupRecord(0, 0).heterosis.hbp_env;
  ASSERT_EQ(mid.size(), 2u);
  EXPECT_NEAR(mid[0], 1.0, 1e-12);
  EXPECT_NEAR(mid[1], 0.2, 1e-12);
  EXPECT_NEAR(better[0], 1.0, 1e-12);
  EXPECT_NEAR(better[1], -0.2, 1e-12);
  // Trait 2 keeps QTL 1 only: 0.4 + 0.1 - |0.7| in E1, 0.4 - 0.1 - |0.3| in E2.
  EXPECT_NEAR(model.GroupRecord(0, 1).heterosis.hmp_env[0], 0.5, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).heterosis.hbp_env[0], -0.2, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).heterosis.hbp_env[1], 0.0, 1e-12);

  model.OutputQtlHeterosis(4, 15);
  model.OutputHeterosis(4, 15);
  // HBP(qe) is the better-parent heterosis in the environment less the general one:
  // QTL 1 E1 (0.5 - 0.7) - (0.4 - 0.5) = -0.1, E2 (0.3 - 0.3) - (-0.1) = 0.1.
  EXPECT_EQ(model.GroupRecord(0, 0).heterosis.qtl_heterosis_text,
            "_QTL_heterosis\n" + Cell("QTL").substr(0, 10) + Cell("HMP(q)") + Cell("HMP(qe1)") +
                Cell("HMP(qe2)") + Cell("HBP(q)") + Cell("HBP(qe1)") + Cell("HBP(qe2)") + "\n" +
                Label(model, 2) + Cell("0.4000") + Cell("0.1000") + Cell("-0.1000") +
                Cell("-0.1000") + Cell("-0.1000") + Cell("0.1000") + "\n" + Label(model, 7) +
                Cell("0.2000") + Cell("0.3000") + Cell("-0.3000") + Cell("-0.1000") +
                Cell("-0.1000") + Cell("-0.1000") + "\n");
  EXPECT_EQ(model.GroupRecord(0, 0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr") + Cell("e1") + Cell("e2") + "\n" + Cell("mid-parent") +
                Cell("1.0000") + Cell("0.2000") + "\n" + Cell("better parent") + Cell("1.0000") +
                Cell("-0.2000") + "\n");
}

// The test columns of a putative QTL: A and D; by environment, A x E1 ... A x E_E, then
// D x E1 ... D x E_E, whose environment columns add up row by row to the A and D columns.
TEST(TraitGroupEnvironmentTest, TestColumnsByEnvironmentAddUpToTheEffectColumns) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kEnvGroup, settings);
  OpenMVDGE model(pop.get(), settings);
  model.ImportData(0);
  for (double position : {0.0, 4.0}) {
    SCOPED_TRACE(position);
    dvector a, d;
    model.CalcuPosCoeffA(a, 0, 2, position);
    model.CalcuPosCoeffD(d, 0, 2, position);
    matrix both, by_env, additive_by_env;
    static_cast<const MCIM_MV_D&>(model).MCIM_MV_D::CalcuPosCoeff(0, 2, position, both);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], a);
    EXPECT_EQ(both[1], d);
    model.CalcuPosCoeff(0, 2, position, by_env);
    ASSERT_EQ(by_env.size(), 4u);
    static_cast<const MCIM_MV_GE&>(model).MCIM_MV_GE::CalcuPosCoeff(0, 2, position,
                                                                    additive_by_env);
    ASSERT_EQ(additive_by_env.size(), 2u);
    for (std::size_t rec = 0; rec < a.size(); ++rec) {
      EXPECT_EQ(by_env[0][rec] + by_env[1][rec], a[rec]);
      EXPECT_EQ(by_env[2][rec] + by_env[3][rec], d[rec]);
      EXPECT_EQ(additive_by_env[0][rec], by_env[0][rec]);
      EXPECT_EQ(additive_by_env[1][rec], by_env[1][rec]);
    }
  }
}

// q^2 of an interaction effect in environment k is C x_k^2 / ((E - 1) V(P)), its total the sum
// over the environments; in a backcross C is 0.25 for A (1 - f(Qq) - (f(QQ) - f(qq))^2) and
// for D (f(Qq)(1 - f(Qq))). With V(P) = 2 and two environments: AE (0.2, -0.2) gives 0.005
// each, DE (0.1, -0.1) 0.00125 each.
TEST(TraitGroupEnvironmentTest, EnvironmentSharesAddUpToTheirTotals) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kEnvGroup, settings);
  OpenMVDGE model(pop.get(), settings);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_p, {{2.0}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.4, 0.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.2, 0.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae,
        {{{{0.2, -0.2}, {0.0, 0.6}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de,
        {{{{0.1, -0.1}, {0.0, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::qtl_herit_a, {{dvector()}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::qtl_herit_d, {{dvector()}});
  model.CalcuTraitQtlHerit(0, 0);
  model.CalcuTraitQtlHeritGE(0, 0);
  const std::vector<dvector>& qae = model.GroupRecord(0, 0).herit.qtl_herit_ae;
  const std::vector<dvector>& qde = model.GroupRecord(0, 0).herit.qtl_herit_de;
  ASSERT_EQ(qae.size(), 2u);
  ASSERT_EQ(qde.size(), 2u);
  EXPECT_NEAR(qae[0][1], 0.005, 1e-15);
  EXPECT_NEAR(qae[0][2], 0.005, 1e-15);
  EXPECT_NEAR(qae[0][0], 0.01, 1e-15);
  EXPECT_NEAR(qae[1][2], 0.045, 1e-15);
  EXPECT_NEAR(qde[0][1], 0.00125, 1e-15);
  EXPECT_NEAR(qde[0][0], 0.0025, 1e-15);
  for (const auto* table : {&qae, &qde}) {
    for (const dvector& shares : *table) {
      ASSERT_EQ(shares.size(), 3u);
      EXPECT_NEAR(shares[1] + shares[2], shares[0], 1e-15);
    }
  }
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_ae, 0.055, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_de, 0.0025, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.qtl_herit_a[0], 0.25 * 0.16 / 2.0, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.qtl_herit_d[0], 0.25 * 0.04 / 2.0, 1e-15);
}

// The environment design of a trait group has one column per environment of the data file,
// in the file's order, even when the group's first record lies in another environment: here
// the first record (E1) misses trait 2, so the group starts with a record of E2.
TEST(TraitGroupEnvironmentTest, GroupDesignFollowsTheFileOrderOfEnvironments) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::string prefix = std::string(CORAVEL_TEST_DATA "/multitrait/") + "bc1_env_interleaved";
  const std::unique_ptr<data> pop = Load(prefix, settings);
  ASSERT_EQ(pop->EnvNames(), (std::vector<std::string>{"E1", "E2"}));
  ASSERT_EQ(pop->EnvLabel(0)[0], "E2");
  OpenMVDGE model(pop.get(), settings);
  model.ImportData(0);
  const matrix& design = model._x_env[0];
  ASSERT_EQ(design.size(), 2u);
  const std::vector<std::string> labels = pop->EnvLabel(0);
  for (std::size_t rec = 0; rec < labels.size(); ++rec) {
    EXPECT_EQ(design[0][rec], labels[rec] == "E1" ? 1.0 : 0.0);
    EXPECT_EQ(design[1][rec], labels[rec] == "E2" ? 1.0 : 0.0);
  }
}

// A trait group without records in one of the environments is refused before any scan: its
// interaction effects would have fewer levels than the environments the texts list.
TEST(TraitGroupEnvironmentTest, GroupWithoutRecordsInAnEnvironmentIsRefused) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::string prefix = std::string(CORAVEL_TEST_DATA "/multitrait/") + "bc1_env_lost";
  const std::unique_ptr<data> pop = Load(prefix, settings);
  ASSERT_EQ(pop->EnvNum(), 2);
  for (int kind = 0; kind < 2; ++kind) {
    std::unique_ptr<MCIM> model;
    if (kind == 0) {
      model = std::make_unique<OpenMVDGE>(pop.get(), settings);
    } else {
      model = std::make_unique<MCIM_MV_GE>(
          pop.get(), std::make_unique<intv_slct_MV_GE>(pop.get(), settings), settings);
    }
    try {
      model->ImportData(0);
      ADD_FAILURE() << "a group without records in E2 was imported";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(),
                   "Trait group trait1, trait2 has no records in environment E2: "
                   "QTL-by-environment mapping needs records of every trait in every "
                   "environment! MCIM_MV::ImportData");
    }
  }
}

}  // namespace
