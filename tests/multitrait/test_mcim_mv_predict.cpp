// Superior genotypes of trait groups on hand-set effects: the F1 and the superior hybrids of the
// dominance model with every tie code, the prediction of every environment from the main and
// interaction effects (with the hybrids of each environment starting from that environment's
// lines), and the loci that only epistatic pairs name, with the exact texts.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d.h"
#include "multitrait/mcim_mv_d_ge.h"
#include "multitrait/mcim_mv_ge.h"
#include "multitrait/mcim_mv_i.h"
#include "mv_fixture.h"
#include "selection/intv_slct_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "selection/intv_slct_mv_d_ge.h"
#include "selection/intv_slct_mv_ge.h"

using mv_test::Plant;
using mv_test::PlantGroups;

namespace {

// The members the tests set by hand, open in every class under test.
#define OPEN_PREDICTION_MEMBERS \
  using MCIM::_records;         \
  using MCIM::_trait_num;       \
  using MCIM::SetQtlLoci;       \
  using MCIM_MV::_records_mv;   \
  using MCIM_MV::_groups_mv;

class OpenMVD : public MCIM_MV_D {
 public:
  OpenMVD(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D>(pop, settings), settings) {}
  OPEN_PREDICTION_MEMBERS
};

class OpenMVGE : public MCIM_MV_GE {
 public:
  OpenMVGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_GE>(pop, settings), settings) {}
  OPEN_PREDICTION_MEMBERS
};

class OpenMVDGE : public MCIM_MV_D_GE {
 public:
  OpenMVDGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_GE>(pop, settings), settings) {}
  OPEN_PREDICTION_MEMBERS
};

class OpenMVI : public MCIM_MV_I {
 public:
  OpenMVI(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV>(pop, settings), settings) {}
  OPEN_PREDICTION_MEMBERS
  using MCIM::SetEpiPairs;
};

#undef OPEN_PREDICTION_MEMBERS

const std::string kF2Groups = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";
const std::string kTinyEnv = std::string(CORAVEL_TEST_DATA "/multitrait/") + "f2_env_tiny";

std::unique_ptr<data> Load(const std::string& prefix, AnalysisSettings& settings) {
  return mv_test::LoadTraitGroups(prefix + ".map", prefix + ".txt", settings);
}

Locus At(int interval, double position) { return {0, interval, position, {0.0, 0.0}}; }

// Left-aligned cells as the prediction texts write them.
std::string Cell(const std::string& text, int width) {
  std::ostringstream os;
  os << std::left << std::setw(width) << text;
  return os.str();
}
std::string Value(double v) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(4) << std::left << std::setw(15) << v;
  return os.str();
}
std::string Label(const MCIM& model, int interval) {
  std::ostringstream os;
  os << std::left;
  model.OutputInterval(os, 10, interval);
  return os.str();
}

// One row of "_genotype_value": the label and its values.
std::string ValueRow(const std::string& label, const std::vector<double>& values) {
  std::string row = Cell(label, 20);
  for (double v : values) row += Value(v);
  return row + "\n";
}
// One row of "_superior_genotype": the locus label and its genotype labels.
std::string GenoRow(const std::string& locus, const std::vector<std::string>& genotypes) {
  std::string row = locus;
  for (const std::string& g : genotypes) row += Cell(g, 10);
  return row + "\n";
}

constexpr int QQ = 0, qq = 1, Qq = 2, QQ_qq = 3, Qq_qq = 4, QQ_Qq = 5, ALL = 6;

// One environment, three QTL at marker positions. With x = 1, -1, 0 and z = -0.5, -0.5, 0.5
// for QQ, qq, Qq the locus values a x + d z are:
//   trait 1: QTL 1 (a 0.5, d 0.8)  QQ 0.1, qq -0.9, Qq 0.4
//            QTL 2 (a -0.3, d 0.1) QQ -0.35, qq 0.25, Qq 0.05
//            QTL 3 (no effects)    all 0
//   trait 2: QTL 1 (a 0.5, d 0.5)  QQ 0.25, qq -0.75, Qq 0.25 (Qq ties with QQ)
//            QTL 2 (a 0.7, d 0.3 with P-values above the level: both zero)
//            QTL 3 (a -0.4, d 0.4) QQ -0.6, qq 0.2, Qq 0.2 (Qq ties with qq)
// Hybrids start from the superior lines: a homozygote becomes Qq only when that is better, a
// tie with Qq is marked (QQ/Qq, Qq/qq), a "QQ/qq" locus tied with Qq becomes "ALL". Tie codes
// take the value of the genotypes they stand for in every later step.
TEST(TraitGroupPredictionTest, SuperiorHybridsWithEveryTieCode) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Groups, settings);
  OpenMVD model(pop.get(), settings);
  model.ImportData(0);
  model._trait_num = 1;
  model._records.resize(1);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  model.SetQtlLoci(0, {At(4, 5.0), At(17, 5.0), At(24, 5.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a,
        {{{0.5, -0.3, 0.0}, {0.5, 0.7, -0.4}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p,
        {{{0.01, 0.01, 0.5}, {0.01, 0.2, 0.05}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d,
        {{{0.8, 0.1, 0.0}, {0.5, 0.3, 0.4}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p,
        {{{0.01, 0.01, 0.5}, {0.01, 0.9, 0.01}}});
  model.PredictSuperior();

  EXPECT_NEAR(model.GroupRecord(0, 0).superior.p1_value, 0.1 - 0.35, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.p2_value, -0.9 + 0.25, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.f1_value, 0.4 + 0.05, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sl_plus_value, 0.1 + 0.25, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sl_minus_value, -0.9 - 0.35, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sh_plus_value, 0.4 + 0.25, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sh_minus_value, -0.9 - 0.35, 1e-12);
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_code, (ivector{QQ, qq, QQ_qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_minus_code, (ivector{qq, QQ, QQ_qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sh_plus_code, (ivector{Qq, qq, ALL}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sh_minus_code, (ivector{qq, QQ, ALL}));

  EXPECT_NEAR(model.GroupRecord(0, 1).superior.p1_value, 0.25 - 0.6, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).superior.p2_value, -0.75 + 0.2, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).superior.f1_value, 0.25 + 0.2, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).superior.sh_plus_value, 0.25 + 0.2, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 1).superior.sh_minus_value, -0.75 - 0.6, 1e-12);
  EXPECT_EQ(model.GroupRecord(0, 1).superior.sl_plus_code, (ivector{QQ, QQ_qq, qq}));
  EXPECT_EQ(model.GroupRecord(0, 1).superior.sl_minus_code, (ivector{qq, QQ_qq, QQ}));
  EXPECT_EQ(model.GroupRecord(0, 1).superior.sh_plus_code, (ivector{QQ_Qq, ALL, Qq_qq}));
  EXPECT_EQ(model.GroupRecord(0, 1).superior.sh_minus_code, (ivector{qq, ALL, QQ}));

  const std::string expected =
      "_genotype_value\n" + Cell("Entry", 20) + Cell("G", 15) + "\n" + ValueRow("P1", {-0.35}) +
      ValueRow("P2", {-0.55}) + ValueRow("SuperiorLine(+)", {0.45}) +
      ValueRow("SuperiorLine(-)", {-1.35}) + ValueRow("F1", {0.45}) +
      ValueRow("SuperiorHybrid(+)", {0.45}) + ValueRow("SuperiorHybrid(-)", {-1.35}) +
      "\n_superior_genotype\n" + Cell("QTL", 10) + Cell("GSL(+)", 10) + Cell("GSL(-)", 10) +
      Cell("GSH(+)", 10) + Cell("GSH(-)", 10) + "\n" +
      GenoRow(Label(model, 4), {"QQ", "qq", "QQ/Qq", "qq"}) +
      GenoRow(Label(model, 17), {"QQ/qq", "QQ/qq", "ALL", "ALL"}) +
      GenoRow(Label(model, 24), {"qq", "QQ", "Qq/qq", "QQ"});
  EXPECT_EQ(model.GroupRecord(0, 1).texts.superior_text, expected);
}

// Two environments; QTL 1 at a 0.5 with AE (0.3, -0.7), QTL 2 at a -0.2 with AE (0.4, -0.4),
// the AE of QTL 2 in environment 1 not significant. In environment 1 the effects are 0.8 and
// -0.2, in environment 2 -0.2 and -0.6: the lines of environment 2 swap QTL 1.
TEST(TraitGroupPredictionTest, EveryEnvironmentFromMainPlusInteractionEffects) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kTinyEnv, settings);
  OpenMVGE model(pop.get(), settings);
  model.ImportData(0);
  ASSERT_EQ(model._trait_num, 1);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  model.SetQtlLoci(0, {At(1, 0.0), At(4, 0.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.5, -0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.01, 0.01}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae,
        {{{{0.3, -0.7}, {0.4, -0.4}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae_p,
        {{{{0.01, 0.01}, {0.5, 0.01}}}});
  model.PredictSuperior();

  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sl_plus_value_env[0], 1.0, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sl_plus_value_env[1], 0.8, 1e-12);
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_code_env[0], (ivector{QQ, qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_code_env[1], (ivector{qq, qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_minus_code_env[1], (ivector{QQ, QQ}));
  // The interaction estimates were filtered in place; the main effects were already.
  EXPECT_EQ(model.GroupRecord(0, 0).effects.qtl_ae[1][0], 0.0);

  const std::string expected =
      "_genotype_value\n" + Cell("Entry", 20) + Cell("G", 15) + Cell("G+GE1", 15) +
      Cell("G+GE2", 15) + "\n" + ValueRow("P1", {0.3, 0.6, -0.8}) +
      ValueRow("P2", {-0.3, -0.6, 0.8}) + ValueRow("SuperiorLine(+)", {0.7, 1.0, 0.8}) +
      ValueRow("SuperiorLine(-)", {-0.7, -1.0, -0.8}) + "\n_superior_genotype\n" + Cell("QTL", 10) +
      Cell("GSL(+)", 10) + Cell("GSL(-)", 10) + Cell("SL(+)1", 10) + Cell("SL(+)2", 10) +
      Cell("SL(-)1", 10) + Cell("SL(-)2", 10) + "\n" +
      GenoRow(Label(model, 1), {"QQ", "qq", "QQ", "qq", "qq", "QQ"}) +
      GenoRow(Label(model, 4), {"qq", "QQ", "qq", "qq", "QQ", "QQ"});
  EXPECT_EQ(model.GroupRecord(0, 0).texts.superior_text, expected);
}

// With no significant interaction effect every environment repeats the general prediction.
TEST(TraitGroupPredictionTest, NoSignificantInteractionRepeatsTheGeneralColumn) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kTinyEnv, settings);
  OpenMVGE model(pop.get(), settings);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  model.SetQtlLoci(0, {At(1, 0.0), At(4, 0.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.5, -0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.01, 0.01}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae,
        {{{{0.3, -0.7}, {0.4, -0.4}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae_p,
        {{{{0.2, 0.06}, {0.5, 0.3}}}});
  model.PredictSuperior();
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(model.GroupRecord(0, 0).superior.p1_value_env[e],
              model.GroupRecord(0, 0).superior.p1_value);
    EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_value_env[e],
              model.GroupRecord(0, 0).superior.sl_plus_value);
    EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_minus_value_env[e],
              model.GroupRecord(0, 0).superior.sl_minus_value);
    EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_code_env[e],
              model.GroupRecord(0, 0).superior.sl_plus_code);
  }
}

// Dominance with environments, one QTL: a 0.5, d 0.2 in general (line QQ 0.4, Qq 0.1 is not
// better); DE (0.6, 0) makes d 0.8 in environment 1 (Qq 0.4 beats QQ 0.1); AE (0, -1.0) makes
// a -0.5 in environment 2, whose highest line is qq (0.4) and its hybrid stays qq: each
// environment's hybrid starts from that environment's line.
TEST(TraitGroupPredictionTest, HybridsOfEveryEnvironmentStartFromItsLines) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kTinyEnv, settings);
  OpenMVDGE model(pop.get(), settings);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  model.SetQtlLoci(0, {At(1, 0.0)});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.5}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.01}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.2}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p, {{{0.01}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae, {{{{0.0, -1.0}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae_p, {{{{0.9, 0.01}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de, {{{{0.6, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de_p, {{{{0.01, 0.9}}}});
  model.PredictSuperior();

  EXPECT_EQ(model.GroupRecord(0, 0).superior.sh_plus_code, (ivector{QQ}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sh_plus_code_env[0], (ivector{Qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sl_plus_code_env[1], (ivector{qq}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.sh_plus_code_env[1], (ivector{qq}));
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sh_plus_value_env[0], 0.4, 1e-12);
  EXPECT_NEAR(model.GroupRecord(0, 0).superior.sh_plus_value_env[1], 0.4, 1e-12);

  const std::string expected =
      "_genotype_value\n" + Cell("Entry", 20) + Cell("G", 15) + Cell("G+GE1", 15) +
      Cell("G+GE2", 15) + "\n" + ValueRow("P1", {0.4, 0.1, -0.6}) +
      ValueRow("P2", {-0.6, -0.9, 0.4}) + ValueRow("SuperiorLine(+)", {0.4, 0.1, 0.4}) +
      ValueRow("SuperiorLine(-)", {-0.6, -0.9, -0.6}) + ValueRow("F1", {0.1, 0.4, 0.1}) +
      ValueRow("SuperiorHybrid(+)", {0.4, 0.4, 0.4}) +
      ValueRow("SuperiorHybrid(-)", {-0.6, -0.9, -0.6}) + "\n_superior_genotype\n" +
      Cell("QTL", 10) + Cell("GSL(+)", 10) + Cell("GSL(-)", 10) + Cell("SL(+)1", 10) +
      Cell("SL(+)2", 10) + Cell("SL(-)1", 10) + Cell("SL(-)2", 10) + Cell("GSH(+)", 10) +
      Cell("GSH(-)", 10) + Cell("SH(+)1", 10) + Cell("SH(+)2", 10) + Cell("SH(-)1", 10) +
      Cell("SH(-)2", 10) + "\n" +
      GenoRow(Label(model, 1),
              {"QQ", "qq", "QQ", "qq", "qq", "QQ", "QQ", "qq", "Qq", "qq", "qq", "QQ"});
  EXPECT_EQ(model.GroupRecord(0, 0).texts.superior_text, expected);
}

// Loci named only by epistatic pairs follow the QTL, each once: pair 1 joins the two QTL (no
// new locus), pair 2 joins QTL 1 with a locus X of no QTL, pair 3 joins X with a locus Y in
// the interval of QTL 2 at another position. With a (0.5, 0.3) and AA (0.2, -0.4, 0.1):
// G = 0.5 x1 + 0.3 x2 + 0.2 x1 x2 - 0.4 x1 xX + 0.1 xX xY; P1 0.7, P2 -0.9; the highest line
// reaches the bound 1.5 (QQ QQ qq qq), the lowest -1.1 (qq qq qq QQ).
TEST(TraitGroupPredictionTest, LociOfEpistaticPairsFollowTheQtl) {
  AnalysisSettings settings = mv_test::QuickSettings();
  settings.epistasis = true;
  const std::unique_ptr<data> pop = Load(kTinyEnv, settings);
  OpenMVI model(pop.get(), settings);
  model.ImportData(0);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  model.SetQtlLoci(0, {At(1, 0.0), At(4, 0.0)});
  model.SetEpiPairs(0,
                    {{At(1, 0.0), At(4, 0.0)}, {At(1, 0.0), At(2, 5.0)}, {At(2, 5.0), At(4, 4.0)}});
  model._records[0].pairs.epi_num = 3;
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.5, 0.3}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.01, 0.01}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.2, -0.4, 0.1}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa_p, {{{0.01, 0.01, 0.01}}});
  model.PredictSuperior();

  EXPECT_EQ(model.GroupRecord(0, 0).superior.pred_interval, (ivector{1, 4, 2, 4}));
  EXPECT_EQ(model.GroupRecord(0, 0).superior.pred_pair,
            (std::vector<ivector>{{0, 0, 2}, {1, 2, 3}}));
  const std::string expected =
      "_genotype_value\n" + Cell("Entry", 20) + Cell("G", 15) + "\n" + ValueRow("P1", {0.7}) +
      ValueRow("P2", {-0.9}) + ValueRow("SuperiorLine(+)", {1.5}) +
      ValueRow("SuperiorLine(-)", {-1.1}) + "\n_superior_genotype\n" + Cell("QTL", 10) +
      Cell("GSL(+)", 10) + Cell("GSL(-)", 10) + "\n" + GenoRow(Label(model, 1), {"QQ", "qq"}) +
      GenoRow(Label(model, 4), {"QQ", "qq"}) + GenoRow(Label(model, 2), {"qq", "qq"}) +
      GenoRow(Label(model, 4), {"qq", "QQ"});
  EXPECT_EQ(model.GroupRecord(0, 0).texts.superior_text, expected);
}

}  // namespace
