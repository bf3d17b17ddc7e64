// Tests of the epistasis models: the pair heterosis Hr(qq) of the full two-locus model with its
// whole-centimorgan distances, the pair blocks and table headers, the prediction loci of the
// pairs, and the factory branches of the epistasis models.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../mcim/scan_fixture.h"
#include "epistasis/mcim_d_i.h"
#include "epistasis/mcim_d_if.h"
#include "epistasis/mcim_i.h"
#include "factory/model_factory.h"
#include "numerics/genetic_map.h"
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
  using MCIM::_epi_aa;
  using MCIM::_epi_dd;
  using MCIM::_epi_num;
  using MCIM::_epi_rows;
  using MCIM::_pred_interval;
  using MCIM::_pred_pair;
  using MCIM::_qtl_a;
  using MCIM::_qtl_d;
  using MCIM::_qtl_num;
  using MCIM::_trait_num;
  using MCIM::SetQtlLoci;
  using MCIM_D::_hbp_general;
  using MCIM_D::_hmp_general;
  using MCIM_D::_hr_qq;
  using MCIM_D::_hr_sum;

  // One trait with the given QTL (a, d) and pairs (interval, position x 2, AA, DD).
  struct Pair {
    int ii;
    double pi;
    int ij;
    double pj;
    double aa, dd;
  };
  void Set(const std::vector<std::pair<double, double>>& qtl, const std::vector<Pair>& pairs) {
    _trait_num = 1;
    _qtl_num = {static_cast<int>(qtl.size())};
    _qtl_a.assign(1, {});
    _qtl_d.assign(1, {});
    for (const auto& [a, d] : qtl) {
      _qtl_a[0].push_back(a);
      _qtl_d[0].push_back(d);
    }
    std::vector<LocusPair> loci;
    _epi_aa.assign(1, {});
    _epi_dd.assign(1, {});
    for (const Pair& p : pairs) {
      loci.push_back(
          {Locus{.interval = p.ii, .position = p.pi}, Locus{.interval = p.ij, .position = p.pj}});
      _epi_aa[0].push_back(p.aa);
      _epi_dd[0].push_back(p.dd);
    }
    SetEpiPairs(0, loci);
    _epi_num = {static_cast<int>(pairs.size())};
    SizeHeterosisLists();
  }
};

// Hr(qq) = (1 + u^2) / 4 DD + (u / 2 - 1) AA with u = 1 - 2r at the whole-cM distance d.
double Hr(double d_cm, double aa, double dd) {
  const double r = d_cm < 0 ? 0.5 : GenetFunc::r(d_cm);
  const double u = 1.0 - 2.0 * r;
  return (1.0 + u * u) / 4.0 * dd + (u / 2.0 - 1.0) * aa;
}

TEST(FullEpistasisModel, PairHeterosisCountsDistancesInWholeCentimorgans) {
  // Chromosome 1: markers 1-4 at 0, 12.7, 20, 20.5; chromosome 2: markers 5-6.
  FakeCross pop({{0, 12.7, 20, 20.5, 30}, {0, 10}});
  OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
  struct Case {
    const char* what;
    OpenFull::Pair pair;
    double d_cm;  // negative: different chromosomes (r = 0.5)
  } cases[] = {
      {"across chromosomes: DD / 4 - AA", {1, 3.0, 6, 2.0, 0.8, 0.6}, -1.0},
      {"12.7 cM apart, the farther locus at 0.6: 12", {2, 0.6, 1, 0.0, 0.5, 0.4}, 12.0},
      {"the same in the other pair order", {1, 0.0, 2, 0.6, 0.5, 0.4}, 12.0},
      {"positions exchanged: 11", {2, 0.0, 1, 0.6, 0.5, 0.4}, 11.0},
      {"one interval, 0.9 cM apart: 0", {1, 3.0, 1, 3.9, 0.3, -0.2}, 0.0},
      {"one interval at 3.0 and 1.5: 1", {1, 3.0, 1, 1.5, 0.3, -0.2}, 1.0},
      {"and in the other order", {1, 1.5, 1, 3.0, 0.3, -0.2}, 1.0},
      // Left markers 0.5 cM apart (cut to 0) with the nearer locus further in: -0.3 cM, which
      // truncates to 0 (a floor would give -1 and the map function would refuse it).
      {"a negative sum below one cM: 0", {4, 0.1, 3, 0.4, 0.3, 0.2}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.Set({}, {c.pair});
    model.CalcuHeterosis(0);
    ASSERT_EQ(model._hr_qq[0].size(), 1u);
    EXPECT_DOUBLE_EQ(model._hr_qq[0][0], Hr(c.d_cm, c.pair.aa, c.pair.dd));
  }
  // Coinciding loci (d = 0): (DD - AA) / 2; different chromosomes: DD / 4 - AA.
  EXPECT_DOUBLE_EQ(Hr(0.0, 0.3, -0.2), (-0.2 - 0.3) / 2.0);
  EXPECT_DOUBLE_EQ(Hr(-1.0, 0.8, 0.6), 0.6 / 4.0 - 0.8);
}

TEST(FullEpistasisModel, TraitHeterosisAddsThePairsToBothGeneralValues) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
  // QTL (a, d): HMP = d; the better-parent value is the mid-parent one less |P1 - P2| / 2,
  // half the parents' difference 2 (0.4 - 0.2) with no AD or DA effects.
  model.Set({{0.4, 0.6}, {-0.2, 0.2}}, {{1, 1.0, 4, 2.0, 0.8, 0.6}, {1, 0.0, 4, 0.0, 0.1, 0.2}});
  model.CalcuHeterosis(0);
  const double pairs = (0.6 / 4 - 0.8) + (0.2 / 4 - 0.1);
  EXPECT_DOUBLE_EQ(model._hr_sum[0], pairs);
  EXPECT_DOUBLE_EQ(model._hmp_general[0], 0.6 + 0.2 + pairs);
  EXPECT_NEAR(model._hbp_general[0], 0.6 + 0.2 + pairs - 0.2, 1e-12);
  // Pairs without QTL: both general values equal the pair sum.
  model.Set({}, {{1, 1.0, 4, 2.0, 0.8, 0.6}});
  model.CalcuHeterosis(0);
  EXPECT_DOUBLE_EQ(model._hmp_general[0], 0.6 / 4 - 0.8);
  EXPECT_DOUBLE_EQ(model._hbp_general[0], 0.6 / 4 - 0.8);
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

  full._epi_rows.assign(1, {"row"});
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
  EXPECT_EQ(full._epi_rows[0], (std::vector<std::string>{head, "row"}));
}

TEST(EpistasisModels, PairLociShareOrAddPredictionLoci) {
  FakeCross pop({{0, 10, 20}, {0, 10}});
  OpenFull model(&pop, std::make_unique<ListingSelector>(&pop));
  model.Set({{0.1, 0.1}}, {{1, 2.0, 4, 1.0, 0, 0}, {1, 3.0, 4, 1.0, 0, 0}});
  model.SetQtlLoci(0, {{.interval = 1, .position = 2.0}});
  model.PrepPredictQtl();
  // Pair 0 locus i is the QTL; the pairs share locus j; pair 1 locus i is new (same interval,
  // other position).
  EXPECT_EQ(model._pred_interval[0], (ivector{1, 4, 1}));
  EXPECT_EQ(model._pred_pair[0][0], (ivector{0, 2}));
  EXPECT_EQ(model._pred_pair[0][1], (ivector{1, 1}));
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
