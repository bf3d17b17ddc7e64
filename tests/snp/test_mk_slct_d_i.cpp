// Tests of the pair columns of the SNP epistasis classes with dominance and environments: AA
// alone or, with high-order epistasis, AA, AD, DA and DD as products of the two loci's
// coefficient columns; in two environments each of them times both environment indicators;
// and the rows of the dominance classes' epistasis table, filtered by significance.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "result_text/text_format.h"
#include "snp/mk_slct_d_i.h"
#include "snp/mk_slct_d_i_ge.h"
#include "snp/mk_slct_i_ge.h"
#include "snp_fixture.h"

namespace {

using snp_test::LoadSnpCross;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

// Eight F2 individuals, one chromosome of three markers 1 cM apart (marker mode).
SnpCross F2Cross() {
  return {"F2",
          {{0, 1, 2}},
          {"AAH", "HBA", "BHH", "AAB", "HHA", "BAB", "ABH", "HAA"},
          {10.2, 9.8, 11.1, 10.5, 9.6, 10.9, 10.1, 9.9},
          {},
          {}};
}

// The same individuals measured in E1 and in E2.
SnpCross TwoEnvironments(SnpCross cross) {
  const dvector values = cross.trait;
  cross.trait.clear();
  for (int e = 0; e < 2; ++e) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      cross.trait.push_back(values[i] + e);
      cross.record_ind.push_back(static_cast<int>(i));
      cross.record_env.push_back(e == 0 ? "E1" : "E2");
    }
  }
  return cross;
}

dvector Product(const dvector& x, const dvector& y) {
  dvector out(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) out[k] = x[k] * y[k];
  return out;
}

TEST(SnpPairColumns, HighOrderEpistasisAddsTheDominanceProducts) {
  for (bool high_order : {false, true}) {
    SCOPED_TRACE(high_order ? "high-order epistasis" : "AA only");
    ScratchFiles files;
    AnalysisSettings settings;
    settings.high_order_epistasis = high_order;
    std::unique_ptr<data> pop = LoadSnpCross(F2Cross(), files, settings);
    settings.high_order_epistasis = high_order;
    mk_slct_D_I model(pop.get(), settings);
    model.ImportData(0);
    matrix block;
    model.CalcuPosCoeff(0, 1, 0.0, block);
    ASSERT_EQ(block.size(), 2u);
    const dvector a_i = block[0], d_i = block[1];
    model.CalcuPosCoeff(0, 2, 0.0, block);
    const dvector a_j = block[0], d_j = block[1];
    matrix X;
    const ivector missing = model.constr_epi_coeff(0, 1, 2, a_i, d_i, a_j, d_j, X);
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(X.size(), high_order ? 4u : 1u);
    EXPECT_EQ(X[0], Product(a_i, a_j));
    if (!high_order) continue;
    EXPECT_EQ(X[1], Product(a_i, d_j));
    EXPECT_EQ(X[2], Product(d_i, a_j));
    EXPECT_EQ(X[3], Product(d_i, d_j));
    // The second individual is heterozygous at marker 1: D = 0.5.
    EXPECT_EQ(d_i[1], 0.5);
  }
}

// In two environments every pair column comes once per environment: 2 columns for AA, 8 for
// AA, AD, DA and DD, each the product with the environment's indicator (E1 records first).
TEST(SnpPairColumns, EnvironmentsSplitEveryPairColumn) {
  struct Case {
    const char* name;
    bool dominance;
    bool high_order;
    std::size_t columns;
  };
  for (const Case& c : {Case{"I_GE", false, false, 2}, Case{"D_I_GE", true, false, 2},
                        Case{"D_I_GE high-order", true, true, 8}}) {
    SCOPED_TRACE(c.name);
    ScratchFiles files;
    AnalysisSettings settings;
    SnpCross cross = TwoEnvironments(F2Cross());
    if (!c.dominance) {
      cross.population = "DH";
      for (std::string& g : cross.genotypes) {
        for (char& code : g) code = code == 'H' ? 'A' : code;
      }
    }
    std::unique_ptr<data> pop = LoadSnpCross(cross, files, settings);
    settings.high_order_epistasis = c.high_order;
    std::unique_ptr<mk_slct_I> model;
    if (c.dominance) {
      model = std::make_unique<mk_slct_D_I_GE>(pop.get(), settings);
    } else {
      model = std::make_unique<mk_slct_I_GE>(pop.get(), settings);
    }
    model->ImportData(0);
    matrix block;
    model->CalcuPosCoeff(0, 1, 0.0, block);
    ASSERT_EQ(block.size(), c.dominance ? 4u : 2u);
    dvector a_i(block[0].size()), d_i, a_j(block[0].size()), d_j;
    for (std::size_t r = 0; r < a_i.size(); ++r) a_i[r] = block[0][r] + block[1][r];
    if (c.dominance) {
      d_i.resize(a_i.size());
      for (std::size_t r = 0; r < a_i.size(); ++r) d_i[r] = block[2][r] + block[3][r];
    }
    model->CalcuPosCoeff(0, 2, 0.0, block);
    for (std::size_t r = 0; r < a_j.size(); ++r) a_j[r] = block[0][r] + block[1][r];
    if (c.dominance) {
      d_j.resize(a_j.size());
      for (std::size_t r = 0; r < a_j.size(); ++r) d_j[r] = block[2][r] + block[3][r];
    }
    matrix X;
    model->constr_epi_coeff(0, 1, 2, a_i, d_i, a_j, d_j, X);
    ASSERT_EQ(X.size(), c.columns);
    const std::size_t n = a_i.size();
    ASSERT_EQ(n, 16u);
    const dvector aa = Product(a_i, a_j);
    for (std::size_t r = 0; r < n; ++r) {
      const bool first_env = r < 8;
      EXPECT_EQ(X[0][r], first_env ? aa[r] : 0.0) << r;
      EXPECT_EQ(X[1][r], first_env ? 0.0 : aa[r]) << r;
    }
    if (c.columns == 8) {
      const dvector dd = Product(d_i, d_j);
      for (std::size_t r = 0; r < n; ++r) EXPECT_EQ(X[6][r] + X[7][r], dd[r]) << r;
    }
  }
}

}  // namespace

namespace {

// The dominance model with epistasis with its pair tables open to the test.
class OpenSnpDI : public mk_slct_D_I {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  OpenSnpDI(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_D_I(pop, settings) {}
};

// The dominance classes list a pair only when one of its effects is below the level of
// putative QTL (a P value equal to the level is not); the heritability rows follow the listed
// pairs, and a trait whose pairs are all left out keeps only the table's header.
TEST(SnpPairTable, DominanceClassListsOnlySignificantPairs) {
  ScratchFiles files;
  AnalysisSettings settings;
  std::unique_ptr<data> pop = LoadSnpCross(F2Cross(), files, settings);
  settings.high_order_epistasis = false;
  OpenSnpDI model(pop.get(), settings);
  model.ImportData(0);
  model.Plant(0).pairs.epi_pair = {LocusPair{Locus{0, 1, 0.0}, Locus{0, 2, 0.0}},
                                   LocusPair{Locus{0, 1, 0.0}, Locus{0, 2, 0.0}},
                                   LocusPair{Locus{0, 2, 0.0}, Locus{0, 2, 0.0}}};
  model.Plant(0).pairs.epi_aa = {0.5, 0.1, 0.3};
  model.Plant(0).epi_aa_se = {0.1, 0.1, 0.1};
  model.Plant(0).pairs.epi_aa_p = {0.001, 0.05, 0.2};
  model.Plant(0).herit.epi_herit_aa = {0.2, 0.01, 0.05};
  model.Plant(0).pairs.epi_num = 3;
  model.Plant(0).epi_row_num = 0;
  model.Plant(0).pairs.epi_sig = {};
  std::ostringstream table, herit;
  SetNumberFormat(herit, 4);
  model.epi_effect_table(table, 0, 4, 15);
  model.epi_heritability(herit, 0, 4, 15);
  EXPECT_EQ(model.Record(0).pairs.epi_sig, (ivector{1, 0, 0}));
  EXPECT_EQ(model.Record(0).epi_row_num, 1);
  const std::string text = table.str();
  EXPECT_EQ(text.rfind("_epistasis_effect\n", 0), 0u);
  // The header and one row, both closed by ";".
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 2);
  EXPECT_NE(text.find("0.5000"), std::string::npos);
  const std::string h = herit.str();
  EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 3);
  EXPECT_NE(h.find("0.2000"), std::string::npos);

  // All pairs left out: the header alone, no heritability table.
  model.Plant(0).pairs.epi_aa_p = {0.5, 0.05, 0.2};
  model.Plant(0).epi_row_num = 0;
  model.Plant(0).pairs.epi_sig = {};
  std::ostringstream none, none_herit;
  model.epi_effect_table(none, 0, 4, 15);
  model.epi_heritability(none_herit, 0, 4, 15);
  const std::string none_text = none.str();
  EXPECT_EQ(std::count(none_text.begin(), none_text.end(), '\n'), 2);
  EXPECT_TRUE(none_herit.str().empty());
}

}  // namespace
