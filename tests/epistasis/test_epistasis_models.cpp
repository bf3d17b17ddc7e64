// Tests of the epistasis models: the pair heterosis Hr(qq) of the full two-locus model against
// the genotypic values of the parents and the F1, the pair blocks and table headers, the prediction
// loci of the pairs, and the factory branches of the epistasis models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../mcim/scan_fixture.h"
#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_i.h"
#include "factory/model_factory.h"
#include "selection/intv_slct_d.h"
#include "selection/intv_slct_d_i.h"
#include "selection/intv_slct_d_if.h"
#include "selection/intv_slct_i.h"
#include "settings/analysis_settings.h"

namespace {

using scan_test::FakeCross;
using scan_test::ListingSelector;

class OpenFull : public MCIM_D_IF {
 public:
  // The complete object builds the shared root itself.
  OpenFull(data* pop, std::unique_ptr<intv_slct> slct,
           const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, std::move(slct), settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;

  // One trait with the given QTL (a, d) and pairs (interval, position x 2, AA, AD, DA, DD).
  struct Pair {
    int ii;
    double pi;
    int ij;
    double pj;
    double aa, ad, da, dd;
  };
  void Set(const std::vector<std::pair<double, double>>& qtl, const std::vector<Pair>& pairs) {
    _trait_num = 1;
    _records.resize(1);
    _records[0].effects.qtl_num = static_cast<int>(qtl.size());
    _records.resize(1);
    for (TraitRecord& record : _records) {
      record.effects.qtl_a = {};
      record.effects.qtl_d = {};
    }
    for (const auto& [a, d] : qtl) {
      _records[0].effects.qtl_a.push_back(a);
      _records[0].effects.qtl_d.push_back(d);
    }
    std::vector<LocusPair> loci;
    _records.resize(1);
    for (TraitRecord& record : _records) {
      record.pairs.epi_aa = {};
      record.pairs.epi_ad = {};
      record.pairs.epi_da = {};
      record.pairs.epi_dd = {};
    }
    for (const Pair& p : pairs) {
      loci.push_back(
          {Locus{.interval = p.ii, .position = p.pi}, Locus{.interval = p.ij, .position = p.pj}});
      _records[0].pairs.epi_aa.push_back(p.aa);
      _records[0].pairs.epi_ad.push_back(p.ad);
      _records[0].pairs.epi_da.push_back(p.da);
      _records[0].pairs.epi_dd.push_back(p.dd);
    }
    SetEpiPairs(0, loci);
    _records[0].pairs.epi_num = static_cast<int>(pairs.size());
    _records[0].heterosis = Heterosis();
  }
};

// Genotypic value of a line with the same genotype at every locus, written out from the locus
// coefficients: x = +1 (QQ), 0 (Qq), -1 (qq) and z = +0.5 (Qq), -0.5 (QQ, qq); a pair adds
// AA x_i x_j + AD x_i z_j + DA z_i x_j + DD z_i z_j.
double LineValue(double x, double z, const std::vector<std::pair<double, double>>& qtl,
                 const std::vector<OpenFull::Pair>& pairs) {
  double value = 0.0;
  for (const auto& [a, d] : qtl) value += a * x + d * z;
  for (const OpenFull::Pair& p : pairs) {
    value += p.aa * x * x + p.ad * x * z + p.da * z * x + p.dd * z * z;
  }
  return value;
}

// The trait's heterosis is F1 - (P1 + P2)/2 and F1 - max(P1, P2) of the genotypic values of
// the parents (QQ and qq at every locus) and the F1 (Qq everywhere); each pair's Hr(qq) is its
// share of the mid-parent value. Linkage between a pair's loci does not enter the genotypic
// values, so it does not enter the heterosis either.
TEST(FullEpistasisModel, HeterosisEqualsTheGenotypicValuesOfParentsAndF1) {
  // Chromosome 1: markers 1-4 at 0, 12.7, 20, 20.5; chromosome 2: markers 5-6.
  FakeCross pop({{0, 12.7, 20, 20.5, 30}, {0, 10}});
  OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
  using Qtl = std::vector<std::pair<double, double>>;
  struct Case {
    const char* what;
    Qtl qtl;
    std::vector<OpenFull::Pair> pairs;
  } cases[] = {
      {"a pair across chromosomes", {}, {{1, 3.0, 6, 2.0, 0.8, 0.0, 0.0, 0.6}}},
      {"a pair of coinciding loci", {}, {{1, 3.0, 1, 3.0, 0.3, 0.0, 0.0, -0.2}}},
      {"a linked pair with AD and DA", {}, {{2, 0.6, 1, 0.0, 0.5, 0.3, -0.1, 0.4}}},
      {"P2 the better parent", {}, {{1, 1.0, 4, 2.0, -0.4, -0.5, -0.2, 0.7}}},
      {"QTL and two pairs",
       {{0.4, 0.6}, {-0.2, 0.2}},
       {{1, 1.0, 4, 2.0, 0.8, 0.2, 0.1, 0.6}, {1, 0.0, 4, 0.0, 0.1, -0.3, 0.05, 0.2}}},
      {"QTL whose pairs reverse the better parent",
       {{0.1, 0.3}},
       {{1, 1.0, 6, 2.0, 0.2, 0.6, 0.4, -0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.Set(c.qtl, c.pairs);
    model.CalcuHeterosis(0);
    const double p1 = LineValue(1.0, -0.5, c.qtl, c.pairs);
    const double p2 = LineValue(-1.0, -0.5, c.qtl, c.pairs);
    const double f1 = LineValue(0.0, 0.5, c.qtl, c.pairs);
    EXPECT_NEAR(model.Record(0).heterosis.hmp_general, f1 - (p1 + p2) / 2, 1e-12);
    EXPECT_NEAR(model.Record(0).heterosis.hbp_general, f1 - std::max(p1, p2), 1e-12);
    ASSERT_EQ(model.Record(0).heterosis.hr_qq.size(), c.pairs.size());
    double sum = 0.0;
    for (std::size_t k = 0; k < c.pairs.size(); ++k) {
      const std::vector<OpenFull::Pair> alone = {c.pairs[k]};
      const double mid = (LineValue(1.0, -0.5, {}, alone) + LineValue(-1.0, -0.5, {}, alone)) / 2;
      EXPECT_NEAR(model.Record(0).heterosis.hr_qq[k], LineValue(0.0, 0.5, {}, alone) - mid, 1e-12);
      sum += model.Record(0).heterosis.hr_qq[k];
    }
    EXPECT_NEAR(model.Record(0).heterosis.hr_sum, sum, 1e-12);
  }
}

TEST(EpistasisModels, PairBlocksAndTableHeaders) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  const dvector ai{1, 2}, di{3, 4}, aj{5, 6}, dj{7, 8};
  matrix X;
  MCIM_I additive(&pop, std::make_unique<ListingSelector>(&pop), AnalysisSettings());
  additive.CalcuEpiCoeff(0, ai, di, aj, dj, X);
  EXPECT_EQ(X, (matrix{{5, 12}}));
  OpenFull full(&pop, std::make_unique<ListingSelector>(&pop));
  full.CalcuEpiCoeff(0, ai, di, aj, dj, X);
  EXPECT_EQ(X, (matrix{{5, 12}, {7, 16}, {15, 24}, {21, 32}}));

  full._records.resize(1);
  for (TraitRecord& record : full._records) record.pairs.epi_rows = {"row"};
  full.OutputEpiEffectHead(0, 12, 12);
  const auto cell = [](const std::string& s, std::size_t w) {
    return s + std::string(w - s.size(), ' ');
  };
  std::string head = cell("QTL_i", 10) + cell("interval_i", 12) + cell("position_i", 12) +
                     cell("range_i", 15) + cell("QTL_j", 10) + cell("interval_j", 12) +
                     cell("position_j", 12) + cell("range_j", 15);
  for (const char* label : {"AA", "AD", "DA", "DD"}) {
    head += cell(label, 12) + cell("SE", 12) + cell("P-Value", 12);
  }
  EXPECT_EQ(full.Record(0).pairs.epi_rows, (std::vector<std::string>{head, "row"}));
}

TEST(EpistasisModels, PairLociShareOrAddPredictionLoci) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
  model.Set({{0.1, 0.1}}, {{1, 2.0, 4, 1.0, 0, 0, 0, 0}, {1, 3.0, 4, 1.0, 0, 0, 0, 0}});
  model.SetQtlLoci(0, {{.interval = 1, .position = 2.0}});
  model.PrepPredictQtl();
  // Pair 0 locus i is the QTL; the pairs share locus j; pair 1 locus i is new (same interval,
  // other position).
  EXPECT_EQ(model.Record(0).superior.pred_interval, (ivector{1, 4, 1}));
  EXPECT_EQ(model.Record(0).superior.pred_pair[0], (ivector{0, 2}));
  EXPECT_EQ(model.Record(0).superior.pred_pair[1], (ivector{1, 1}));
}

// The extreme genotypic value over every genotype of `loci` loci with codes below radix (2:
// the lines, 3: the hybrids), by counting through them; value gives G of a genotype.
double BruteForce(int loci, int radix, bool highest,
                  const std::function<double(const ivector&)>& value) {
  int count = 1;
  for (int k = 0; k < loci; ++k) count *= radix;
  double best = highest ? -INFINITY : INFINITY;
  ivector codes(loci);
  for (int m = 0; m < count; ++m) {
    for (int k = 0, rest = m; k < loci; ++k, rest /= radix) codes[k] = rest % radix;
    best = highest ? std::max(best, value(codes)) : std::min(best, value(codes));
  }
  return best;
}

std::string Fixed4(double value) {
  std::ostringstream os;
  os << std::fixed << std::setprecision(4) << value;
  return os.str();
}

// Two hand-made effect sets whose best genotypes one-locus changes from the parents' lines do
// not reach: the issue-sized case of additive effects at four QTL with an additive-by-additive
// pair between the second QTL and a locus of no main effect (from all QQ no single change
// raises 2.2579, the best line gives 2.7161), and two loci whose heterozygotes gain only
// together through DD. The printed superior lines and hybrids are the brute-force extremes.
TEST(EpistasisModels, SuperiorGenotypesAreTheBestOverEveryGenotype) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  const double x[] = {1.0, -1.0, 0.0}, z[] = {-0.5, -0.5, 0.5};
  struct Case {
    std::vector<std::pair<double, double>> qtl;
    std::vector<Locus> loci;
    OpenFull::Pair pair;
    int pred_loci;
  } cases[] = {
      {{{0.7862, 0.0}, {-0.2291, 0.0}, {0.9298, 0.0}, {-0.4167, 0.0}},
       {{.interval = 1, .position = 0.0},
        {.interval = 1, .position = 5.0},
        {.interval = 2, .position = 0.0},
        {.interval = 3, .position = 0.0}},
       {1, 5.0, 3, 4.0, 0.3543, 0.0, 0.0, 0.0},
       5},
      {{{0.1, 1.0}, {0.1, 1.0}},
       {{.interval = 1, .position = 0.0}, {.interval = 2, .position = 0.0}},
       {1, 0.0, 2, 0.0, 0.0, 0.0, 0.0, 8.0},
       2},
  };
  for (const Case& c : cases) {
    OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
    model.Set(c.qtl, {c.pair});
    model.SetQtlLoci(0, c.loci);
    const dvector significant_qtl(c.qtl.size(), 0.01);
    model._records[0].effects.qtl_a_p = significant_qtl;
    model._records[0].effects.qtl_d_p = significant_qtl;
    PairEffects& pair_effects = model._records[0].pairs;
    for (auto* p : {&pair_effects.epi_aa_p, &pair_effects.epi_ad_p, &pair_effects.epi_da_p,
                    &pair_effects.epi_dd_p}) {
      *p = {0.01};
    }
    model.PredictSuperior();
    ASSERT_EQ(model.Record(0).superior.pred_interval.size(), static_cast<std::size_t>(c.pred_loci));
    // G written out: A x + D z at the QTL, AA x x + DD z z over the pair (the second locus of
    // the first case is the fifth prediction locus).
    const int j = c.pred_loci == 5 ? 4 : 1;
    const int i = c.pred_loci == 5 ? 1 : 0;
    auto value = [&](const ivector& g) {
      double v = 0.0;
      for (std::size_t k = 0; k < c.qtl.size(); ++k) {
        v += c.qtl[k].first * x[g[k]] + c.qtl[k].second * z[g[k]];
      }
      return v + c.pair.aa * x[g[i]] * x[g[j]] + c.pair.dd * z[g[i]] * z[g[j]];
    };
    const std::string& text = model.Record(0).texts.superior_text;
    struct Extreme {
      const char* row;
      double found;
      int radix;
      bool highest;
    } extremes[] = {{"SuperiorLine(+)", model.Record(0).superior.sl_plus_value, 2, true},
                    {"SuperiorLine(-)", model.Record(0).superior.sl_minus_value, 2, false},
                    {"SuperiorHybrid(+)", model.Record(0).superior.sh_plus_value, 3, true},
                    {"SuperiorHybrid(-)", model.Record(0).superior.sh_minus_value, 3, false}};
    for (const Extreme& e : extremes) {
      SCOPED_TRACE(e.row);
      const double best = BruteForce(c.pred_loci, e.radix, e.highest, value);
      EXPECT_NEAR(e.found, best, 1e-12);
      std::string row = e.row;
      row += std::string(20 - row.size(), ' ') + Fixed4(best);
      EXPECT_NE(text.find(row), std::string::npos) << text;
    }
    // Not the 2.2579 that one-locus changes from all QQ reach.
    EXPECT_EQ(text.find("2.2579"), std::string::npos);
  }
}

TEST(EpistasisFactory, BuildsTheEpistasisModelsWithTheirSelectors) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  struct Case {
    int code;
    bool high_order, scan_2d;
    const char* model;
  } cases[] = {{2, true, true, "I"},     {0, false, false, "I"},  {5, true, true, "D_IF"},
               {6, true, false, "D_IF"}, {9, false, true, "D_I"}, {5, false, false, "D_I"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.model + (c.scan_2d ? " 2D" : ""));
    AnalysisSettings settings;
    settings.high_order_epistasis = c.high_order;
    settings.scan_2d = c.scan_2d;
    pop.pop_type = c.code;
    std::unique_ptr<MCIM> model = create_model(&pop, settings);
    ASSERT_NE(model, nullptr);
    const intv_slct* selector = model->Selector();
    const std::string kind = c.model;
    if (kind == "I") {
      EXPECT_NE(dynamic_cast<MCIM_I*>(model.get()), nullptr);
      EXPECT_EQ(dynamic_cast<MCIM_D*>(model.get()), nullptr);
      EXPECT_EQ(dynamic_cast<const intv_slct_I*>(selector) != nullptr, c.scan_2d);
    } else if (kind == "D_I") {
      EXPECT_NE(dynamic_cast<MCIM_D_I*>(model.get()), nullptr);
      EXPECT_EQ(dynamic_cast<MCIM_D_IF*>(model.get()), nullptr);
      EXPECT_EQ(dynamic_cast<const intv_slct_D_I*>(selector) != nullptr, c.scan_2d);
      EXPECT_NE(dynamic_cast<const intv_slct_D*>(selector), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<MCIM_D_IF*>(model.get()), nullptr);
      EXPECT_EQ(dynamic_cast<const intv_slct_D_IF*>(selector) != nullptr, c.scan_2d);
      EXPECT_NE(dynamic_cast<const intv_slct_D*>(selector), nullptr);
    }
  }
}

}  // namespace
