// Tests of the multiway epistasis model's parts: the pair block and the cell groups of its
// columns against hand products, the agreement of block columns and cell groups at a marker
// where two parents are never observed, the header of the epistasis table, and the pair scan
// against direct Henderson III tests of the same blocks.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "multiway/mcim_mt_i.h"
#include "multiway_model_fixture.h"
#include "numerics/error.h"
#include "numerics/hend3.h"
#include "selection/intv_slct_mt.h"

namespace {

using multiway_test::Lines;

// The epistasis model with its working lists in reach.
struct OpenEpiModel : MCIM_MT_I {
  OpenEpiModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT>(pop, settings), settings) {
    SetUpMultiway();
  }
  using MCIM::_permu_num;
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_MT::_AA_grp;
};

class McimMtITest : public ::testing::Test {
 protected:
  Lines pop;
  AnalysisSettings settings;
  OpenEpiModel model{&pop, settings};
};

std::string Cell(const std::string& text, int width) {
  return text + std::string(width - text.size(), ' ');
}

const dvector kA = {1.0, 0.0, 0.5, 0.0, 0.25};
const dvector kB = {0.0, 1.0, 0.0, 0.5, 0.25};
const dvector kC = {0.0, 0.0, 0.5, 0.0, 0.25};
const dvector kD = {0.0, 0.0, 0.0, 0.5, 0.25};

dvector Product(const dvector& x, const dvector& y) {
  dvector out(x.size());
  for (std::size_t r = 0; r < x.size(); ++r) out[r] = x[r] * y[r];
  return out;
}

}  // namespace

TEST_F(McimMtITest, PairBlocksAndTheirCellGroups) {
  const matrix distinct = {kA, kB, kC, kD};
  matrix X;
  model.constr_epi_mat(0, distinct, {kD, kC, kB, kA}, X);
  ASSERT_EQ(X.size(), 16u);
  // Column 6 = 1 * 4 + 2: the first locus's parent 2 with the second locus's parent 3 (AA23).
  EXPECT_EQ(X[6], Product(kB, kB));
  EXPECT_EQ(X[15], Product(kD, kA));

  // Parents 1 and 2 identical at the first locus: three columns there, 12 in the block.
  const matrix first = {kA, kA, kC, kD};
  model.constr_epi_mat(0, first, distinct, X);
  ASSERT_EQ(X.size(), 12u);
  dvector sum(kA.size());
  for (std::size_t r = 0; r < sum.size(); ++r) sum[r] = 2.0 * kA[r];
  EXPECT_EQ(X[1], Product(sum, kB));
  EXPECT_EQ(X[4], Product(kC, kA));
  MCIM_MT::ParentGroups cells;
  model.GroupEpiEffects({{0, 1}, {2}, {3}}, {{0}, {1}, {2}, {3}}, cells);
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells[0], (ivector{0, 4}));  // AA11 and AA21
  EXPECT_EQ(cells[11], (ivector{15}));

  // A locus matrix of fewer than n columns is taken as merged already.
  model.constr_epi_mat(0, {kA, kA, kC}, distinct, X);
  EXPECT_EQ(X.size(), 12u);
  EXPECT_EQ(X[0], Product(kA, kA));

  // One group of all four parents at the first locus, four singletons at the second.
  model.GroupEpiEffects({{0, 1, 2, 3}}, {{0}, {1}, {2}, {3}}, cells);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], (ivector{0, 4, 8, 12}));

  for (const auto& [ci, cj] : {std::pair<matrix, matrix>{matrix(), distinct},
                               std::pair<matrix, matrix>{distinct, matrix()}}) {
    try {
      model.constr_epi_mat(0, ci, cj, X);
      FAIL() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Empty matrix! MCIM_MT_I::constr_epi_mat");
    }
  }
}

// At a marker where founders C and D are never observed (only in a missing genotype) the data
// object delivers four columns, two of them alike. The block builder merges those two, so the
// grouping that goes with the block must merge them too: the block has as many columns as there
// are cell groups.
TEST(McimMtIMarkerTest, BlockColumnsAndCellGroupsAgreeAtAMarker) {
  Lines pop(true);
  AnalysisSettings settings;
  OpenEpiModel model(&pop, settings);
  const Locus at_marker{.interval = 2, .position = 0.0};  // the second marker of chromosome 1
  matrix C;
  model.CalcuParentCoeff(C, 0, 2, 0.0);
  ASSERT_EQ(C.size(), 4u);
  MCIM_MT::ParentGroups marker_groups;
  matrix unmerged = C;
  model.GroupParents(unmerged, marker_groups, 2, 0.0);
  EXPECT_EQ(marker_groups.size(), 4u) << "the marker's identity table keeps the four apart";

  MCIM_MT::ParentGroups groups;
  model.EpiLocus(0, at_marker, C, groups);
  EXPECT_EQ(groups, (MCIM_MT::ParentGroups{{0}, {1}, {2, 3}}));
  ASSERT_EQ(C.size(), 3u);
  const Locus between{.interval = 5, .position = 4.0};
  matrix Cj;
  MCIM_MT::ParentGroups groups_j, cells;
  model.EpiLocus(0, between, Cj, groups_j);
  matrix X;
  model.constr_epi_mat(0, C, Cj, X);
  model.GroupEpiEffects(groups, groups_j, cells);
  EXPECT_EQ(X.size(), cells.size());
  // From the unmerged columns the block is the same.
  matrix raw_i, raw_j, direct;
  model.CalcuParentCoeff(raw_i, 0, 2, 0.0);
  model.CalcuParentCoeff(raw_j, 0, 5, 4.0);
  model.constr_epi_mat(0, raw_i, raw_j, direct);
  EXPECT_EQ(direct, X);
}

TEST_F(McimMtITest, EpistasisTableHeader) {
  for (int parents : {4, 8}) {
    SCOPED_TRACE(parents);
    struct Eight : OpenEpiModel {
      using MCIM_MT::_parent_num;
      using OpenEpiModel::OpenEpiModel;
    } eight(&pop, settings);
    eight._parent_num = parents;
    eight._records.resize(1);
    for (TraitRecord& record : eight._records) record.pairs.epi_rows = {"row"};
    eight.OutputEpiEffectHead(0, 15, 16);
    std::string expected = Cell("QTL_i", 10) + Cell("interval_i", 15) + Cell("position_i", 12) +
                           Cell("range_i", 15) + Cell("QTL_j", 10) + Cell("interval_j", 15) +
                           Cell("position_j", 12) + Cell("range_j", 15);
    for (int k = 1; k <= parents; ++k) {
      for (int l = 1; l <= parents; ++l) {
        expected += Cell("AA" + std::to_string(k) + std::to_string(l), 16) + Cell("SE", 16) +
                    Cell("P-Value", 16);
      }
    }
    ASSERT_EQ(eight.Record(0).pairs.epi_rows.size(), 2u);
    EXPECT_EQ(eight.Record(0).pairs.epi_rows[0], expected);
    EXPECT_EQ(eight.Record(0).pairs.epi_rows[1], "row");
    EXPECT_EQ(expected.size(), 104u + 48u * parents * parents);
  }
}

// Every grid cell of the pair scan holds the F of a direct Henderson III test of that point
// pair's block against the same background (the trait's QTL blocks and the pair's cofactors).
TEST_F(McimMtITest, PairScanAgainstDirectTests) {
  model.ImportData(0);
  model._permu_num = 0;
  for (TraitRecord& record : model._records) record.loci.qtl_coeff = {};
  matrix qtl;
  model.CalcuPosCoeff(0, 3, 0.0, qtl);
  model._records[0].loci.qtl_coeff.push_back(qtl);
  model._records.resize(1);
  for (TraitRecord& record : model._records) {
    record.pair_scan.cand_pairs = {{1}, {5}};
    record.pair_scan.epi_tp_interval = {};
    record.pair_scan.epi_tp_distance = {};
    record.pair_scan.epi_f_value = {};
  }
  model.InitEpiGrid(0);
  PairScanOut out;
  model.ScanIntervalPair(0, 1, 5, {}, out);
  const std::vector<dvector>& grid = model.Record(0).pair_scan.epi_f_value;
  ASSERT_EQ(grid.size(), 10u);
  ASSERT_EQ(grid[0].size(), 10u);
  ASSERT_EQ(out.p.size(), 100u);
  for (int o = 0; o < 10; o += 3) {
    for (int u = 0; u < 10; u += 4) {
      std::unique_ptr<Hend3_ST> test = model.CreateHend3(0, 0);
      test->PushBackX(qtl);
      matrix cofactors;
      if (model.Selector()->GetCofactorsPair(0, 1, 5, cofactors)) test->PushBackX(cofactors);
      test->FitBase();
      matrix Ci, Cj, X;
      model.CalcuParentCoeff(Ci, 0, 1, o);
      model.CalcuParentCoeff(Cj, 0, 5, u);
      model.constr_epi_mat(0, Ci, Cj, X);
      double f = 0.0;
      const double p = test->FTest(X, &f, true);
      EXPECT_EQ(grid[o][u], f) << o << " " << u;
      EXPECT_EQ(out.p[o * 10 + u], p);
    }
  }
}

// One QTL and one epistatic pair set by hand and estimated: the pair's block has one column per
// cell group (16 between markers; 12 where C and D are alike at the first locus's marker), its
// row still 16 cell triples when it is kept, and the variance components of one environment.
TEST(McimMtIEstimationTest, PairBlocksOfTheEstimation) {
  struct Case {
    const char* name;
    bool hide_cd;
    Locus first;
    std::size_t cells;
  } cases[] = {
      {"between markers", false, Locus{.interval = 1, .position = 4.0}, 16u},
      {"C and D alike at a marker", true, Locus{.interval = 2, .position = 0.0}, 12u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines pop(c.hide_cd);
    AnalysisSettings settings;
    settings.gibbs_size = 300;
    OpenEpiModel model(&pop, settings);
    model.ImportData(0);
    Locus qtl{.interval = 6, .position = 0.0};
    qtl.range = {40.0, 50.0};
    model.SetQtlLoci(0, {qtl});
    Locus second{.interval = 5, .position = 4.0};
    model._records.resize(1);
    for (TraitRecord& record : model._records) record.pairs.epi_pair = {LocusPair{c.first, second}};
    model.EstimateEffect(4);
    ASSERT_EQ(model._AA_grp.size(), 1u);
    EXPECT_EQ(model._AA_grp[0].size(), c.cells);
    ASSERT_EQ(model.BlockSizes().size(), 2u);
    EXPECT_EQ(model.BlockSizes()[1], static_cast<int>(c.cells));
    ASSERT_EQ(model.Record(0).AA_eff.size(), 1u);
    EXPECT_LE(model.Record(0).AA_eff[0].size(), c.cells);
    ASSERT_FALSE(model.Record(0).pairs.epi_rows.empty());
    for (std::size_t r = 1; r < model.Record(0).pairs.epi_rows.size(); ++r) {
      std::istringstream row(model.Record(0).pairs.epi_rows[r]);
      int cells = 0;
      std::string cell;
      while (row >> cell) ++cells;
      EXPECT_EQ(cells, 8 + 3 * 16);
    }
    EXPECT_EQ(model.Record(0).texts.var_comp_text.substr(
                  model.Record(0).texts.var_comp_text.find('\n') + 1, 30),
              Cell("V(G)/V(P)", 15) + Cell("V(e)/V(P)", 15));
  }
}
