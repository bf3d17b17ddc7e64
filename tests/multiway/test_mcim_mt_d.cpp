// Tests of the multiway dominance model's parts: the genotype index, the merging of allele-pair
// columns that cannot be told apart (the cases of identical parents), the grouping of parents
// and allele pairs for the mixed model, the scan block at a marker and the table header.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "multiway/mcim_mt_d.h"
#include "multiway_model_fixture.h"
#include "population/data_if2ri4.h"
#include "selection/intv_slct_mt_d.h"

namespace {

using multiway_test::Lines;

struct OpenDomModel : MCIM_MT_D {
  OpenDomModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_D>(pop, settings), settings) {
    SetUpMultiway();
    InitGenotypeIndex();
  }
  using MCIM::_records;
  using MCIM_MT::_parent_num;
};

class McimMtDTest : public ::testing::Test {
 protected:
  Lines pop;
  AnalysisSettings settings;
  OpenDomModel model{&pop, settings};
};

std::string Cell(const std::string& text, int width) {
  return text + std::string(width - text.size(), ' ');
}

// Allele-pair columns of parents A, B, C, D (pairs AB, AC, AD, BC, BD, CD) from per-record
// pair probabilities.
const dvector kAB = {0.5, 0.0, 0.1, 0.0, 0.2, 0.0};
const dvector kAC = {0.0, 0.5, 0.2, 0.1, 0.0, 0.0};
const dvector kBC = {0.0, 0.0, 0.3, 0.5, 0.0, 0.1};
const dvector kCD = {0.2, 0.0, 0.0, 0.0, 0.4, 0.3};
const dvector kX = {0.1, 0.1, 0.0, 0.2, 0.0, 0.5};
const dvector kY = {0.0, 0.2, 0.0, 0.3, 0.1, 0.1};

dvector Sum(const dvector& x, const dvector& y) {
  dvector out(x.size());
  for (std::size_t r = 0; r < x.size(); ++r) out[r] = x[r] + y[r];
  return out;
}

// Twelve crosses of four-way lines on one chromosome of three markers 10 cM apart.
struct Crosses : MultiwayFixture<data_IF2RI4> {
  Crosses()
      : data(FileDialect::own, PopCode::IF2RI, {-2}),
        MultiwayFixture<data_IF2RI4>(false, "ABCD", "/") {
    _cross_info = {-2};
    const std::vector<std::vector<std::string>> tokens = {
        {"A/B", "A/B", "A/C"}, {"C/D", "C/D", "C/C"}, {"A/A", "A/D", "B/D"}, {"B/C", "B/C", "B/C"},
        {"A/D", ".", "A/D"},   {"B/B", "B/D", "D/D"}, {"A/C", "A/C", "A/B"}, {"C/C", "C/D", "C/D"},
        {"B/D", "B/D", "A/D"}, {"D/D", "C/D", "B/C"}, {"A/B", "B/B", "B/B"}, {"C/D", "A/C", "A/A"}};
    Load({{0.0, 10.0, 10.0}}, tokens);
    SetTrait({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    _chr_names = {"Chr1"};
    _mk_names = {{"M1", "M2", "M3"}};
  }
};

}  // namespace

TEST_F(McimMtDTest, GenotypeIndex) {
  EXPECT_EQ(model.GenotypeIndex(),
            (std::vector<ivector>{{0, 4, 5, 6}, {4, 1, 7, 8}, {5, 7, 2, 9}, {6, 8, 9, 3}}));
  model._parent_num = 8;
  model.InitGenotypeIndex();
  EXPECT_EQ(model.GenotypeIndex()[6][7], 35);
  EXPECT_EQ(model.GenotypeIndex()[7][6], 35);
  EXPECT_EQ(model.GenotypeIndex()[0][1], 8);
}

TEST_F(McimMtDTest, IdenticalAllelePairColumnsMerge) {
  struct Case {
    const char* name;
    matrix pairs;     // AB, AC, AD, BC, BD, CD
    matrix expected;  // what is left
  } cases[] = {
      // C identical to D: AC = AD and BC = BD; CD dropped as the third pair of both.
      {"C like D", {kAB, kAC, kAC, kBC, kBC, kCD}, {kAB, Sum(kAC, kAC), Sum(kBC, kBC)}},
      // B, C, D identical: AC and AD are added once into AB; every pair inside B, C, D goes.
      {"B, C, D alike", {kAB, kAB, kAB, kX, kY, kCD}, {Sum(Sum(kAB, kAB), kAB)}},
      // A like B and C like D: AC, AD, BC, BD summed into AC; AB and CD dropped.
      {"A like B, C like D", {kAB, kAC, kAC, kAC, kAC, kCD}, {Sum(Sum(Sum(kAC, kAC), kAC), kAC)}},
      {"none alike", {kAB, kAC, kBC, kCD, kX, kY}, {kAB, kAC, kBC, kCD, kX, kY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    matrix pairs = c.pairs;
    model.MergeSameParentPairs(pairs);
    ASSERT_EQ(pairs.size(), c.expected.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      for (std::size_t r = 0; r < pairs[k].size(); ++r) {
        EXPECT_DOUBLE_EQ(pairs[k][r], c.expected[k][r]) << k << " " << r;
      }
    }
  }
}

// Parents 3 and 4 exactly alike between markers: their columns are summed where both have a
// coefficient, the pairs with parent 4 go into those with parent 3, and the pair groups join
// the allele pairs across the parent groups.
TEST_F(McimMtDTest, ParentAndAllelePairGroups) {
  matrix parents = {
      {1.0, 0.0, 0.2, 0.1}, {0.0, 1.0, 0.2, 0.1}, {0.0, 0.0, 0.3, 0.4}, {0.0, 0.0, 0.3, 0.4}};
  matrix pairs(6, dvector(4, 0.0));
  for (int k = 0; k < 6; ++k) {
    for (int r = 0; r < 4; ++r) pairs[k][r] = 0.01 * (k + 1) + 0.1 * r;
  }
  const matrix before = pairs;
  MCIM_MT::ParentGroups parent_groups, pair_groups;
  model.GroupParentPairs(parents, pairs, parent_groups, pair_groups, 1, 4.0);
  EXPECT_EQ(parent_groups, (MCIM_MT::ParentGroups{{0}, {1}, {2, 3}}));
  EXPECT_EQ(pair_groups, (MCIM_MT::ParentGroups{{4}, {5, 6}, {7, 8}}));
  ASSERT_EQ(parents.size(), 3u);
  // Records 0 and 1: parents 3 and 4 have coefficient 0 there, nothing changes.
  EXPECT_EQ(parents[2], (dvector{0.0, 0.0, 0.6, 0.8}));
  ASSERT_EQ(pairs.size(), 3u);  // AB, AC, BC
  EXPECT_EQ(pairs[0], before[0]);
  for (int r = 0; r < 4; ++r) {
    const bool both = r >= 2;
    EXPECT_DOUBLE_EQ(pairs[1][r], both ? before[1][r] + before[2][r] : before[1][r]);  // AC + AD
    EXPECT_DOUBLE_EQ(pairs[2][r], both ? before[3][r] + before[4][r] : before[3][r]);  // BC + BD
  }
}

// At a marker the data object's columns stand unmerged: the parent-allele columns, then the
// allele-pair columns.
TEST(McimMtDCrossTest, ScanBlockAtAMarker) {
  Crosses pop;
  AnalysisSettings settings;
  OpenDomModel model(&pop, settings);
  matrix at_marker, parents, pairs;
  model.CalcuPosCoeff(0, 2, 0.0, at_marker);
  model.CalcuParentCoeff(parents, 0, 2, 0.0);
  model.CalcuParentPairCoeff(pairs, 0, 2, 0.0);
  ASSERT_EQ(at_marker.size(), parents.size() + pairs.size());
  for (std::size_t k = 0; k < parents.size(); ++k) EXPECT_EQ(at_marker[k], parents[k]);
  EXPECT_EQ(at_marker.back(), pairs.back());
  EXPECT_EQ(model.ScanCommonDf1(), 9.0);
}

TEST_F(McimMtDTest, EffectTableHeader) {
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.effects.effect_rows = {"row"};
  model.OutputEffectHead(0, 15, 16);
  std::string expected =
      Cell("QTL", 10) + Cell("interval", 15) + Cell("position", 12) + Cell("range", 15);
  for (const char* label : {"A1", "A2", "A3", "A4", "D12", "D13", "D14", "D23", "D24", "D34"}) {
    expected += Cell(label, 16) + Cell("SE", 16) + Cell("P-Value", 16);
  }
  ASSERT_EQ(model.Record(0).effects.effect_rows.size(), 2u);
  EXPECT_EQ(model.Record(0).effects.effect_rows[0], expected);
}
