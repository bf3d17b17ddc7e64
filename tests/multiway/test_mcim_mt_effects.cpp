// The blocks of the multiway effect fit against columns written out by hand from the genotypes:
// twelve crosses of four-way lines typed at two markers, where every parent and every allele
// pair can be told apart, so that the parent-allele column of parent k holds the share of k's
// alleles in each genotype and the cell column of k at the first locus and l at the second their
// product (the allele-pair columns are the model's own). The design decides which blocks follow
// the parent blocks and in which order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../population/multiway_fixture.h"
#include "multiway/mcim_mt_d_i.h"
#include "numerics/mixed_model_mt.h"
#include "population/data_if2ri4.h"
#include "selection/intv_slct_mt_d.h"

namespace {

const std::vector<std::string> kFirst = {"A/B", "C/D", "A/A", "B/C", "A/D", "B/B",
                                         "A/C", "C/C", "B/D", "D/D", "A/B", "C/D"};
const std::vector<std::string> kThird = {"A/C", "C/C", "B/D", "B/C", "A/D", "D/D",
                                         "A/B", "C/D", "A/D", "B/C", "B/B", "A/A"};

// Twelve crosses of four-way lines on one chromosome of three markers 10 cM apart; the tests
// use the first and the third marker.
struct Crosses : MultiwayFixture<data_IF2RI4> {
  Crosses()
      : data(FileDialect::own, PopCode::IF2RI, {-2}),
        MultiwayFixture<data_IF2RI4>(false, "ABCD", "/") {
    _cross_info = {-2};
    std::vector<std::vector<std::string>> tokens;
    for (std::size_t r = 0; r < kFirst.size(); ++r) tokens.push_back({kFirst[r], "A/B", kThird[r]});
    Load({{0.0, 10.0, 10.0}}, tokens);
    SetTrait({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
    _chr_names = {"Chr1"};
    _mk_names = {{"M1", "M2", "M3"}};
  }
};

struct OpenModel : MCIM_MT_D_I {
  OpenModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_D>(pop, settings), settings),
        MCIM_MT_D_I(pop, nullptr, settings) {}
  using MCIM::_records;
  using MCIM::SetQtlLoci;
  using MCIM_MT::_A_grp;
  using MCIM_MT::_AA_grp;
  using MCIM_MT::_D_grp;
};

// The parent-allele columns of a marker: the share of parent k's alleles in each genotype.
matrix ParentColumns(const std::vector<std::string>& genotypes) {
  matrix out(4, dvector(genotypes.size(), 0.0));
  for (std::size_t r = 0; r < genotypes.size(); ++r) {
    for (char allele : {genotypes[r][0], genotypes[r][2]}) out[allele - 'A'][r] += 0.5;
  }
  return out;
}

}  // namespace

TEST(MultiwayEffectBlocksTest, TheDesignOrdersParentAllelePairAndCellBlocks) {
  const matrix a1 = ParentColumns(kFirst), a3 = ParentColumns(kThird);
  matrix d1, d3;
  {
    Crosses pop;
    AnalysisSettings settings;
    OpenModel model(&pop, settings);
    model.CalcuParentPairCoeff(d1, 0, 1, 0.0);
    model.CalcuParentPairCoeff(d3, 0, 3, 0.0);
  }
  ASSERT_EQ(d1.size(), 6u);
  ASSERT_EQ(d3.size(), 6u);
  matrix cells;
  for (const dvector& s : a1) {
    for (const dvector& t : a3) {
      dvector product(s.size());
      for (std::size_t r = 0; r < s.size(); ++r) product[r] = s[r] * t[r];
      cells.push_back(product);
    }
  }
  struct Case {
    const char* name;
    bool dominance;
    bool pairs;
    std::vector<const matrix*> blocks;
  } cases[] = {
      {"parent alleles", false, false, {&a1, &a3}},
      {"with allele pairs", true, false, {&a1, &a3, &d1, &d3}},
      {"with an epistatic pair", false, true, {&a1, &a3, &cells}},
      {"with both", true, true, {&a1, &a3, &d1, &d3, &cells}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crosses pop;
    AnalysisSettings settings;
    OpenModel model(&pop, settings);
    model.ImportData(0);
    const Locus first{.interval = 1, .position = 0.0};
    const Locus third{.interval = 3, .position = 0.0};
    model.SetQtlLoci(0, {first, third});
    model._records[0].pairs.epi_pair = {LocusPair{first, third}};
    MCIM_MT::MultiwayDesign design;
    design.dominance = c.dominance;
    design.pairs = c.pairs;
    std::unique_ptr<mixed_model_MT> fit = model.NewMixedModelMT(0);
    matrix X;
    model.PushEffectBlocks(0, design, *fit, X);

    matrix expected;
    ivector sizes;
    for (const matrix* block : c.blocks) {
      expected.insert(expected.end(), block->begin(), block->end());
      sizes.push_back(static_cast<int>(block->size()));
    }
    EXPECT_EQ(model.BlockSizes(), sizes);
    ASSERT_EQ(X.size(), expected.size());
    for (std::size_t col = 0; col < X.size(); ++col) {
      ASSERT_EQ(X[col].size(), expected[col].size()) << "column " << col;
      for (std::size_t r = 0; r < X[col].size(); ++r) {
        EXPECT_DOUBLE_EQ(X[col][r], expected[col][r]) << "column " << col << " record " << r;
      }
    }
    // Every parent, allele pair (genotype class 4 + k) and cell (k * 4 + l) its own group.
    const MCIM_MT::ParentGroups parents = {{0}, {1}, {2}, {3}};
    EXPECT_EQ(model._A_grp, (std::vector<MCIM_MT::ParentGroups>{parents, parents}));
    if (c.dominance) {
      const MCIM_MT::ParentGroups pairs = {{4}, {5}, {6}, {7}, {8}, {9}};
      EXPECT_EQ(model._D_grp, (std::vector<MCIM_MT::ParentGroups>{pairs, pairs}));
    }
    if (c.pairs) {
      MCIM_MT::ParentGroups groups;
      for (int k = 0; k < 16; ++k) groups.push_back({k});
      EXPECT_EQ(model._AA_grp, std::vector<MCIM_MT::ParentGroups>{groups});
    } else {
      EXPECT_TRUE(model._AA_grp.empty());
    }
  }
}
