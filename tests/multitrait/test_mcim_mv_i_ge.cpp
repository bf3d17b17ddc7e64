// The epistasis-by-environment models of trait groups: the pair blocks with their environment
// columns (kind first, environment second, environments in the data file's order), the headers
// of the effect, heritability, variance-component and heterosis texts, the pair heritabilities
// and their environment shares from hand-set effects, and the fit of every trait with a group's
// planted QTL and pair on the examples with epistasis by environment.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_i_ge.h"
#include "multitrait/mcim_mv_d_if_ge.h"
#include "multitrait/mcim_mv_i_ge.h"
#include "mv_fixture.h"
#include "numerics/error.h"
#include "population/data.h"
#include "selection/intv_slct_mv_d_i_ge.h"
#include "selection/intv_slct_mv_d_if_ge.h"
#include "selection/intv_slct_mv_i_ge.h"

using mv_test::Plant;
using mv_test::PlantGroups;

namespace {

// The tables of the estimation stage, open to the tests.
#define OPEN_EPI_ENV_TABLES   \
  using MCIM::_records;       \
  using MCIM::_trait_num;     \
  using MCIM::_x_env;         \
  using MCIM::SetQtlLoci;     \
  using MCIM_MV::_records_mv; \
  using MCIM_MV::_groups_mv;  \
  using MCIM_MV_I_GE::ComposeEpiHeritTextByEnv

class OpenMVIGE : public MCIM_MV_I_GE {
 public:
  OpenMVIGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_I_GE>(pop, settings), settings) {}
  OPEN_EPI_ENV_TABLES;
};

class OpenMVDIGE : public MCIM_MV_D_I_GE {
 public:
  OpenMVDIGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_I_GE>(pop, settings), settings) {}
  OPEN_EPI_ENV_TABLES;
  using MCIM::_rep_num;
};

class OpenMVDIFGE : public MCIM_MV_D_IF_GE {
 public:
  OpenMVDIFGE(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_IF_GE>(pop, settings), settings) {}
  OPEN_EPI_ENV_TABLES;
};

std::unique_ptr<data> Load(const std::string& prefix, AnalysisSettings& settings) {
  return mv_test::LoadTraitGroups(prefix + ".map", prefix + ".txt", settings);
}

// A cell of the texts: left-aligned in the given width.
std::string Cell(const std::string& text, int width) {
  std::ostringstream os;
  os << std::left << std::setw(width) << text;
  return os.str();
}

std::string Cell(double value, int width) {
  std::ostringstream os;
  os << std::left << std::fixed << std::setprecision(4) << std::setw(width) << value;
  return os.str();
}

// The interval label of a locus as the texts write it (10 wide).
std::string Label(const MCIM& model, int interval) {
  std::ostringstream os;
  os << std::left;
  model.OutputInterval(os, 10, interval);
  return os.str();
}

const std::string kInterleaved =
    std::string(CORAVEL_TEST_DATA "/multitrait/") + "bc1_env_interleaved";
const std::string kF2Env = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup_env";
const std::string kBc1EpiEnv = std::string(CORAVEL_EXAMPLES "/") + "bc1_traitgroup_epi_env";
const std::string kF2EpiEnv = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup_epi_env";

// The group of the fixture starts with a record of E2: its first record has the pair's products
// in the second column of each kind. With a_i = 1, 2, 3, ..., a_j = 0.5, d_i = -1 and
// d_j = 0.25 for every record, record r (from 0) has AA = 0.5 (r + 1), AD = 0.25 (r + 1),
// DA = -0.5 and DD = -0.25 in the column of its environment and 0 in the other.
TEST(TraitGroupPairBlockTest, KindFirstThenEnvironmentsInTheFileOrder) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kInterleaved, settings);
  ASSERT_EQ(pop->EnvLabel(0)[0], "E2");
  OpenMVIGE additive(pop.get(), settings);
  OpenMVDIGE dominance(pop.get(), settings);
  OpenMVDIFGE full(pop.get(), settings);
  for (MCIM* model : std::initializer_list<MCIM*>{&additive, &dominance, &full}) {
    model->ImportData(0);
  }
  const std::vector<std::string> labels = pop->EnvLabel(0);
  const std::size_t n = labels.size();
  dvector a_i(n), a_j(n, 0.5), d_i(n, -1.0), d_j(n, 0.25);
  for (std::size_t rec = 0; rec < n; ++rec) a_i[rec] = static_cast<double>(rec + 1);
  matrix aa_block, aa_block_d, full_block;
  additive.CalcuEpiCoeff(0, a_i, d_i, a_j, d_j, aa_block);
  dominance.CalcuEpiCoeff(0, a_i, d_i, a_j, d_j, aa_block_d);
  full.CalcuEpiCoeff(0, a_i, d_i, a_j, d_j, full_block);
  ASSERT_EQ(aa_block.size(), 2u);
  EXPECT_EQ(aa_block_d, aa_block);
  ASSERT_EQ(full_block.size(), 8u);
  EXPECT_EQ(aa_block[0][0], 0.0);
  EXPECT_EQ(aa_block[1][0], 0.5);
  const std::vector<double> first_record = {0.0, 0.5, 0.0, 0.25, 0.0, -0.5, 0.0, -0.25};
  for (std::size_t col = 0; col < 8; ++col) EXPECT_EQ(full_block[col][0], first_record[col]);
  for (std::size_t rec = 0; rec < n; ++rec) {
    const double x = static_cast<double>(rec + 1);
    const double kinds[4] = {0.5 * x, 0.25 * x, -0.5, -0.25};
    const int env = labels[rec] == "E1" ? 0 : 1;
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(aa_block[e][rec], e == env ? kinds[0] : 0.0);
      for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(full_block[2 * kind + e][rec], e == env ? kinds[kind] : 0.0);
      }
    }
  }
}

// The header rows of the epistasis tables with two environments, at the label width 15 and the
// cell width 12: the additive model has AA and AAE1, AAE2; the full model AA, AD, DA, DD, then
// the interactions of every kind in every environment.
TEST(TraitGroupPairBlockTest, EpistasisTableHeaders) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Env, settings);
  OpenMVIGE additive(pop.get(), settings);
  OpenMVDIFGE full(pop.get(), settings);
  const std::string loci =
      "QTL_i     interval_i     position_i  range_i        "
      "QTL_j     interval_j     position_j  range_j        ";
  const std::string se_p = "SE          P-Value     ";
  for (MCIM_MV* model : std::initializer_list<MCIM_MV*>{&additive, &full}) {
    model->ImportData(0);
  }
  Plant(additive._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"row"}}});
  additive.OutputTraitEpiHead(0, 0, 15, 12);
  EXPECT_EQ(additive.GroupRecord(0, 0).pairs.epi_rows[0],
            loci + "AA          " + se_p + "AAE1        " + se_p + "AAE2        " + se_p);
  EXPECT_EQ(additive.GroupRecord(0, 0).pairs.epi_rows[1], "row");
  Plant(full._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{}}});
  full.OutputTraitEpiHead(0, 0, 15, 12);
  std::string expected = loci;
  for (const char* kind : {"AA", "AD", "DA", "DD"}) expected += Cell(kind, 12) + se_p;
  for (const char* kind : {"AAE", "ADE", "DAE", "DDE"}) {
    for (int e = 1; e <= 2; ++e) expected += Cell(kind + std::to_string(e), 12) + se_p;
  }
  EXPECT_EQ(full.GroupRecord(0, 0).pairs.epi_rows[0], expected);
}

// In an F2 cA = 0.5 and cD = 0.25. With V(P) = 2 and two environments (divisor (E - 1) V(P) =
// 2): AA 0.4 gives q^2(aa) = 0.25 x 0.16 / 2 = 0.02; AAE (0.2, -0.2) 0.005 in each environment;
// AD 0.4 gives 0.125 x 0.16 / 2 = 0.01 and ADE (0.4, 0) 0.01 in E1; DAE (0, 0.2) 0.0025 in E2;
// DD 0.8 gives 0.0625 x 0.64 / 2 = 0.02 and DDE (0.4, 0.4) 0.005 in each. Q^2(IE) collects all
// four interactions (0.0325), Q^2(AE+AAE) the AE and AAE ones only.
TEST(TraitGroupPairHeritTest, PairSharesByEnvironmentAndTheirText) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Env, settings);
  OpenMVDIFGE model(pop.get(), settings);
  model.ImportData(0);
  const int G = model._trait_num;
  PlantGroups(model._records_mv, model._groups_mv, ivector(G, 0));
  model._groups_mv[0].trait_num = 1;
  model._records.resize(G);
  for (TraitRecord& record : model._records) record.pairs.epi_num = 0;
  model._records[0].pairs.epi_num = 1;
  model._records.resize(G);
  for (TraitRecord& record : model._records) record.pairs.epi_pair = std::vector<LocusPair>();
  LocusPair pair;
  pair[0].interval = 14;
  pair[1].interval = 29;
  model._records[0].pairs.epi_pair = {pair};
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_p, {{2.0}});
  model._records_mv[0][0].herit.sum_herit_ae = 0.1;
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::qtl_herit_a, {{dvector()}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.4}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_ad, {{{0.4}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_da, {{{0.0}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_dd, {{{0.8}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aae, {{{{0.2, -0.2}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_ade, {{{{0.4, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_dae, {{{{0.0, 0.2}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_dde, {{{{0.4, 0.4}}}});
  model.CalcuTraitQtlHerit(0, 0);
  model.CalcuTraitQtlHeritGE(0, 0);
  const Heritabilities& herit = model.GroupRecord(0, 0).herit;
  const struct {
    const std::vector<dvector>& table;
    dvector shares;
  } kinds[] = {{herit.epi_herit_aae, {0.01, 0.005, 0.005}},
               {herit.epi_herit_ade, {0.01, 0.01, 0.0}},
               {herit.epi_herit_dae, {0.0025, 0.0, 0.0025}},
               {herit.epi_herit_dde, {0.01, 0.005, 0.005}}};
  for (const auto& kind : kinds) {
    ASSERT_EQ(kind.table.size(), 1u);
    const dvector& shares = kind.table[0];
    ASSERT_EQ(shares.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(shares[k], kind.shares[k], 1e-15) << k;
    EXPECT_NEAR(shares[1] + shares[2], shares[0], 1e-15);
  }
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_ie, 0.0325, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_ae_aae, 0.11, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_i, 0.05, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).herit.sum_herit_a_aa, 0.02, 1e-15);

  // The pair's line of the "_epistasis_heritability" text, once the pair has its row.
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head", "row"}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_sig, {{{1}}});
  model.ComposeEpiHeritTextByEnv(4, 15, true);
  std::string head = Cell("QTL_i", 10) + Cell("QTL_j", 10);
  for (const char* kind : {"aa", "ad", "da", "dd"})
    head += Cell(std::string("q^2(") + kind + ")", 15);
  for (const char* kind : {"aae", "ade", "dae", "dde"}) {
    head += Cell(std::string("q^2(") + kind + ")", 15);
    for (int e = 1; e <= 2; ++e) head += Cell("q^2(" + (kind + std::to_string(e)) + ")", 15);
  }
  std::string line = Label(model, 14) + Label(model, 29);
  for (double q : {0.02, 0.01, 0.0, 0.02, 0.01, 0.005, 0.005, 0.01, 0.01, 0.0, 0.0025, 0.0, 0.0025,
                   0.01, 0.005, 0.005}) {
    line += Cell(q, 15);
  }
  EXPECT_EQ(model.GroupRecord(0, 0).texts.epi_herit_text,
            "_epistasis_heritability\n" + head + "\n" + line + "\n");
  // A trait whose table holds only its header gets no text.
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head"}}});
  model.ComposeEpiHeritTextByEnv(4, 15, true);
  EXPECT_EQ(model.GroupRecord(0, 0).texts.epi_herit_text, "");
}

// The variance components of the dominance, epistasis and environment model with one
// replication: V(G)/V(P) and V(GE+e)/V(P), then the totals of the tables the trait has rows in,
// in pairs: Q^2(A) and Q^2(D), Q^2(I) and Q^2(A+AA), Q^2(AE) and Q^2(DE), Q^2(IE) and
// Q^2(AE+AAE). A trait without a kept pair has the QTL totals only.
TEST(TraitGroupPairHeritTest, VarianceComponentsWithEveryTotal) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Env, settings);
  OpenMVDIGE model(pop.get(), settings);
  model.ImportData(0);
  ASSERT_EQ(model._rep_num, 1);
  model._trait_num = 1;
  model._records.resize(1);
  PlantGroups(model._records_mv, model._groups_mv, {2});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::pop_mean, {{10.0, 11.0}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_p, {{2.0, 3.0}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_g_ratio, {{0.4, 0.5}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_ge_ratio, {{0.0, 0.0}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::var_e_ratio, {{0.6, 0.5}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_a, {{0.1, 0.2}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_d, {{0.05, 0.06}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_i, {{0.03, 0.04}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_a_aa, {{0.13, 0.24}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_ae, {{0.02, 0.03}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_de, {{0.01, 0.02}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_ie, {{0.04, 0.05}});
  Plant(model._records_mv, &TraitRecord::herit, &Heritabilities::sum_herit_ae_aae, {{0.06, 0.08}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
        {{{"head", "row"}, {"head", "row"}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows,
        {{{"head", "row"}, {"head"}}});
  model.OutputVarComp(4, 15);
  const std::string shares = Cell("V(G)/V(P)", 15) + Cell("V(GE+e)/V(P)", 15) + "\n";
  std::string first =
      "_variance_components (population mean: 10.0000\tphenotypic variance: "
      "2.0000)\n" +
      shares + Cell(0.4, 15) + Cell(0.6, 15) + "\n";
  for (const char* label : {"Q^2(A)", "Q^2(D)", "Q^2(I)", "Q^2(A+AA)", "Q^2(AE)", "Q^2(DE)",
                            "Q^2(IE)", "Q^2(AE+AAE)"}) {
    first += Cell(label, 15);
  }
  first += "\n";
  for (double total : {0.1, 0.05, 0.03, 0.13, 0.02, 0.01, 0.04, 0.06}) first += Cell(total, 15);
  EXPECT_EQ(model.GroupRecord(0, 0).texts.var_comp_text, first + "\n");
  std::string second =
      "_variance_components (population mean: 11.0000\tphenotypic variance: "
      "3.0000)\n" +
      shares + Cell(0.5, 15) + Cell(0.5, 15) + "\n";
  for (const char* label : {"Q^2(A)", "Q^2(D)", "Q^2(AE)", "Q^2(DE)"}) second += Cell(label, 15);
  second += "\n";
  for (double total : {0.2, 0.06, 0.03, 0.02}) second += Cell(total, 15);
  EXPECT_EQ(model.GroupRecord(0, 1).texts.var_comp_text, second + "\n");
}

// The heterosis of the full model with one QTL and one pair kept for the trait, two
// environments. The QTL: a 0.4, d 0.8, AE (0.2, -0.2), DE (0.1, -0.1); the pair: AA 0.3, AD 0.2,
// DA 0.4, DD 0.5, AAE (0.1, -0.3), ADE (0.2, 0), DAE (0, 0.2). Hr(qq) = -AA = -0.3 and
// Hr(qqe) = -AAE; the mid-parent heterosis is d + Hr = 0.5, in E1 DE1 + Hr(qqe1) + 0.5 = 0.5, in
// E2 -0.1 + 0.3 + 0.5 = 0.7. The parents differ by 2a - AD - DA: the better parent lies
// |0.4 - 0.3| = 0.1 above the mid-parent, in E1 |0.6 - 0.4| = 0.2, in E2 |0.2 - 0.4| = 0.2.
TEST(TraitGroupPairHeritTest, HeterosisOfTheFullModelWithItsPairs) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop = Load(kF2Env, settings);
  OpenMVDIFGE model(pop.get(), settings);
  model.ImportData(0);
  model._trait_num = 1;
  model._records.resize(1);
  PlantGroups(model._records_mv, model._groups_mv, {1});
  model._records[0].pairs.epi_num = 1;
  Locus qtl;
  qtl.interval = 4;
  model.SetQtlLoci(0, {qtl});
  LocusPair pair;
  pair[0].interval = 14;
  pair[1].interval = 29;
  model._records[0].pairs.epi_pair = {pair};
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_sig, {{{1}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_sig, {{{1}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows, {{{"head", "row"}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head", "row"}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{0.4}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.8}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_ae, {{{{0.2, -0.2}}}});
  Plant(model._records_mv, &TraitRecord::effects, &QtlEffects::qtl_de, {{{{0.1, -0.1}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.3}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_ad, {{{0.2}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_da, {{{0.4}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_dd, {{{0.5}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_aae, {{{{0.1, -0.3}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_ade, {{{{0.2, 0.0}}}});
  Plant(model._records_mv, &TraitRecord::pairs, &PairEffects::epi_dae, {{{{0.0, 0.2}}}});
  model.CalcuHeterosis(0, 0);
  EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hr_qq[0], -0.3, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hmp_general, 0.5, 1e-15);
  EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hbp_general, 0.4, 1e-15);
  const dvector mid_parent = {0.5, 0.7};
  const dvector better_parent = {0.3, 0.5};
  for (int e = 0; e < 2; ++e) {
    EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hr_qqe[0][e], e == 0 ? -0.1 : 0.3, 1e-15);
    EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hmp_env[e], mid_parent[e], 1e-15);
    EXPECT_NEAR(model.GroupRecord(0, 0).heterosis.hbp_env[e], better_parent[e], 1e-15);
  }
  model.OutputQtlHeterosis(4, 15);
  EXPECT_EQ(model.GroupRecord(0, 0).heterosis.epi_heterosis_text,
            "_epistasis_heterosis\n" + Cell("QTL_i", 10) + Cell("QTL_j", 10) + Cell("Hr(qq)", 15) +
                Cell("Hr(qqe1)", 15) + Cell("Hr(qqe2)", 15) + "\n" + Label(model, 14) +
                Label(model, 29) + Cell(-0.3, 15) + Cell(-0.1, 15) + Cell(0.3, 15) + "\n");
}

// A trait group without records in one environment is refused by the epistasis-by-environment
// models too, before any scan.
TEST(TraitGroupPairBlockTest, GroupWithoutRecordsInAnEnvironmentIsRefused) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::string prefix = std::string(CORAVEL_TEST_DATA "/multitrait/") + "bc1_env_lost";
  const std::unique_ptr<data> pop = Load(prefix, settings);
  OpenMVIGE additive(pop.get(), settings);
  OpenMVDIGE dominance(pop.get(), settings);
  OpenMVDIFGE full(pop.get(), settings);
  for (MCIM* model : std::initializer_list<MCIM*>{&additive, &dominance, &full}) {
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
