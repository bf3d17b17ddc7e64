// Individual genotypic values of trait groups on hand-set effects: a tiny F2 in two
// environments whose records alternate between the environments and whose group leaves out
// one record (a missing value), QTL at markers so that every coefficient is exact. The values,
// every QTL's contribution by environment, the listing of tied values and repeated
// individuals, and the exact text.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_i.h"
#include "mv_fixture.h"
#include "selection/intv_slct_mv.h"
#include "selection/intv_slct_mv_d_ge.h"

using mv_test::Plant;
using mv_test::PlantGroups;

namespace {

class OpenMVDGE : public MCIM_MV_D_GE {
 public:
  OpenMVDGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_GE>(pop, settings), settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
};

class OpenMVI : public MCIM_MV_I {
 public:
  OpenMVI(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV>(pop, settings), settings) {}
  using MCIM::_records;
  using MCIM::SetEpiPairs;
  using MCIM::SetQtlLoci;
  using MCIM_MV::_groups_mv;
  using MCIM_MV::_records_mv;
};

const std::string kTinyEnv = std::string(CORAVEL_TEST_DATA "/multitrait/") + "f2_env_tiny";

Locus At(int interval, double position) { return {0, interval, position, {0.0, 0.0}}; }

std::string Cell(const std::string& text, int width) {
  std::ostringstream os;
  os << std::left << std::setw(width) << text;
  return os.str();
}
// A row of a listing: the individual, its value and the contribution of every QTL.
std::string Row(const std::string& individual, const std::vector<double>& cells) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(4) << std::left << std::setw(12) << individual;
  for (double v : cells) os << std::setw(15) << v;
  return os.str() + "\n";
}

// The F2 of six individuals I1 ... I6 with records E1 I1, E2 I1, E1 I2, ... and no trait 2
// value in E2 I3, so the group has 11 records. Genotypes at the two QTL (markers C1M1 and
// C2M1): I1 A A, I2 B H, I3 H B, I4 A B, I5 H H, I6 B A.
class TraitGroupIndGenoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = mv_test::QuickSettings();
    settings_.individual_genotype = true;
    settings_.display_scale = 0.5;
    pop_ = mv_test::LoadTraitGroups(kTinyEnv + ".map", kTinyEnv + ".txt", settings_);
  }
  AnalysisSettings settings_;
  std::unique_ptr<data> pop_;
};

// Trait 1: a (1.0, 0.5), d (0.4, -0.2); AE of QTL 1 (0.2, -0.2); DE of QTL 1 (0.1, -0.1) with
// the second not significant. QTL 1 contributes x + 0.4 z in general, 1.2 x + 0.5 z in E1 and
// 0.8 x + 0.4 z in E2; QTL 2 0.5 x - 0.2 z everywhere. Each individual's records share their
// value, so an individual appears once; E2 lacks I3 and lists its five records. The
// contributions of a record in E2 are its own although its record number in the group (up to
// 10) lies beyond that environment's list of five.
TEST_F(TraitGroupIndGenoTest, ValuesAndContributionsInEveryEnvironment) {
  OpenMVDGE model(pop_.get(), settings_);
  model.ImportData(0);
  ASSERT_EQ(model._trait_num, 1);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(0, {At(1, 0.0), At(4, 0.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{1.0, 0.5}, {0.3, -0.6}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p,
        {{{0.01, 0.01}, {0.01, 0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.4, -0.2}, {0.0, 0.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p,
        {{{0.01, 0.01}, {0.9, 0.9}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae,
        {{{{0.2, -0.2}, {0.0, 0.0}}, {{0.0, 0.0}, {0.0, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae_p,
        {{{{0.01, 0.01}, {0.9, 0.9}}, {{0.9, 0.9}, {0.9, 0.9}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de,
        {{{{0.1, -0.1}, {0.0, 0.0}}, {{0.0, 0.0}, {0.0, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de_p,
        {{{{0.01, 0.3}, {0.9, 0.9}}, {{0.9, 0.9}, {0.9, 0.9}}}});
  model.EstimateIndGeno();

  // The records of E2 in the group: E2 I1, E2 I2, E2 I4, E2 I5, E2 I6.
  ASSERT_EQ(model.GroupRecord(0, 0).individuals.ind_records_env.size(), 2u);
  EXPECT_TRUE(model.GroupRecord(0, 0).individuals.by_env);
  EXPECT_EQ(model.GroupRecord(0, 0).individuals.ind_value.size(), 6u);
  EXPECT_EQ(model.GroupRecord(0, 0).individuals.ind_value_env[1].size(), 5u);

  const std::string G = Cell("G", 15);
  const std::string head = Cell("Entry", 12);
  const std::string labels = Cell("1-1", 15) + Cell("2-1", 15) + "\n";
  const std::string expected =
      "_individual_genotype_value\n\n_general\n_for_50%_highest_value\n" + head + G + labels +
      Row("I1", {1.4, 0.8, 0.6}) + Row("I4", {0.4, 0.8, -0.4}) + Row("I5", {0.1, 0.2, -0.1}) +
      "\n_for_50%_lowest_value\n" + head + G + labels + Row("I2", {-1.3, -1.2, -0.1}) +
      Row("I6", {-0.6, -1.2, 0.6}) + Row("I3", {-0.2, 0.2, -0.4}) +
      "\n\n_environment_1\n_for_50%_highest_value\n" + head + Cell("G+GE1", 15) + labels +
      Row("I1", {1.55, 0.95, 0.6}) + Row("I4", {0.55, 0.95, -0.4}) + Row("I5", {0.15, 0.25, -0.1}) +
      "\n_for_50%_lowest_value\n" + head + Cell("G+GE1", 15) + labels +
      Row("I2", {-1.55, -1.45, -0.1}) + Row("I6", {-0.85, -1.45, 0.6}) +
      Row("I3", {-0.15, 0.25, -0.4}) + "\n\n_environment_2\n_for_50%_highest_value\n" + head +
      Cell("G+GE2", 15) + labels + Row("I1", {1.2, 0.6, 0.6}) + Row("I4", {0.2, 0.6, -0.4}) +
      Row("I5", {0.1, 0.2, -0.1}) + "\n_for_50%_lowest_value\n" + head + Cell("G+GE2", 15) +
      labels + Row("I2", {-1.1, -1.0, -0.1}) + Row("I6", {-0.4, -1.0, 0.6}) +
      Row("I5", {0.1, 0.2, -0.1});
  EXPECT_EQ(model.GroupRecord(0, 0).texts.ind_text, expected);
}

// Trait 2: a (0.3, -0.6) with the second not significant (its column shows zeros), no D. The
// values 0.3 (I1, I4), 0 (I3, I5) and -0.3 (I2, I6) are tied in pairs of individuals: each
// tie lists its individuals in record order, in the highest and in the lowest listing alike.
TEST_F(TraitGroupIndGenoTest, TiedIndividualsInRecordOrder) {
  OpenMVDGE model(pop_.get(), settings_);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(0, {At(1, 0.0), At(4, 0.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{1.0, 0.5}, {0.3, -0.6}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p,
        {{{0.01, 0.01}, {0.01, 0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.4, -0.2}, {0.0, 0.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p,
        {{{0.01, 0.01}, {0.9, 0.9}}});
  model.EstimateIndGeno();

  const std::string text = model.GroupRecord(0, 1).texts.ind_text;
  const std::string head = Cell("Entry", 12) + Cell("G", 15) + Cell("1-1", 15) + Cell("2-1", 15);
  const std::string general = "_general\n_for_50%_highest_value\n" + head + "\n" +
                              Row("I1", {0.3, 0.3, 0.0}) + Row("I4", {0.3, 0.3, 0.0}) +
                              Row("I3", {0.0, 0.0, 0.0}) + "\n_for_50%_lowest_value\n" + head +
                              "\n" + Row("I2", {-0.3, -0.3, 0.0}) + Row("I6", {-0.3, -0.3, 0.0}) +
                              Row("I3", {0.0, 0.0, 0.0});
  EXPECT_NE(text.find(general), std::string::npos) << text;
}

// An additive epistasis model in one environment: the pair's contribution is AA x1 x2 of each
// record, and no environment listing appears although the data hold two environments.
TEST_F(TraitGroupIndGenoTest, PairContributionsWithoutEnvironmentTables) {
  settings_.epistasis = true;
  OpenMVI model(pop_.get(), settings_);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(0, {At(1, 0.0)});
  model.SetEpiPairs(0, {{At(1, 0.0), At(4, 0.0)}});
  model._records[0].pairs.epi_num = 1;
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{1.0}, {0.0}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.01}, {0.9}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.25}, {0.0}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa_p, {{{0.01}, {0.9}}});
  model.EstimateIndGeno();

  // x1 x2: I1 1, I2 0, I3 0, I4 -1, I5 0, I6 -1; values x1 + 0.25 x1 x2. The ties at 0 (I3,
  // I5) list I3 first in both listings.
  const std::string head =
      Cell("Entry", 12) + Cell("G", 15) + Cell("1-1", 15) + Cell("1-1^2-1", 15) + "\n";
  const std::string expected = "_individual_genotype_value\n\n_general\n_for_50%_highest_value\n" +
                               head + Row("I1", {1.25, 1.0, 0.25}) + Row("I4", {0.75, 1.0, -0.25}) +
                               Row("I3", {0.0, 0.0, 0.0}) + "\n_for_50%_lowest_value\n" + head +
                               Row("I6", {-1.25, -1.0, -0.25}) + Row("I2", {-1.0, -1.0, 0.0}) +
                               Row("I3", {0.0, 0.0, 0.0});
  EXPECT_EQ(model.GroupRecord(0, 0).texts.ind_text, expected);
}

}  // namespace
