// Tests of the models with several environments and dominance or epistasis: the scan and pair
// blocks crossed with the environments, the positions at which effect estimation reads every
// effect back from the mixed model, the table headers, the interaction heritabilities of the
// pairs, the heterosis of every environment and the variance-components headings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../mcim/effects_fixture.h"
#include "epistasis/mcim_d_i_ge.h"
#include "epistasis/mcim_d_if_ge.h"
#include "epistasis/mcim_i_ge.h"
#include "mcim/mcim_d_ge.h"
#include "numerics/genetic_map.h"
#include "numerics/mixed_model.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::FakePopulation;

// A population in two environments.
class EnvPopulation : public FakePopulation {
 public:
  std::vector<std::string> env_names{"E1", "E2"};
  std::vector<std::string> EnvNames() const override { return env_names; }
};

template <typename Model>
using Open = effects_fixture::OpenMcim<Model>;

// The dominance forms, whose complete object builds the shared root.
template <typename Model>
class OpenD : public Open<Model> {
 public:
  explicit OpenD(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings), Open<Model>(pop, settings) {}
};

// 24 records, individuals in pairs of the two environments; the columns are fixed
// pseudo-random numbers so that every effect's estimate differs from the others.
class EnvironmentModels : public effects_fixture::RunSettings {
 protected:
  void SetUp() override {
    pop_.SetMap({{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3"}}, {{0, 10, 20, 30}, {0, 5, 10}});
    pop_.envs = 2;
    const int n = 24;
    effects_fixture::TraitRecords trait;
    trait.name = "yield";
    unsigned state = 12345u;
    auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (int rec = 0; rec < n; ++rec) {
      trait.values.push_back(10.0 + 2.0 * next());
      trait.env.push_back(rec % 2 == 0 ? "E1" : "E2");
      trait.ind.push_back("I" + std::to_string(rec / 2));
    }
    for (const std::pair<int, int>& interval : {std::pair{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
      dvector a(n), d(n);
      for (int rec = 0; rec < n; ++rec) {
        a[rec] = next();
        d[rec] = 0.5 * next();
      }
      trait.coeff[interval] = a;
      pop_.dominance[interval] = d;
    }
    pop_.traits = {trait};
  }

  // Two QTL on chromosome 1 (intervals 1 and 3) and, with pairs, one pair between chromosome 1
  // interval 1 and chromosome 2 interval 5.
  template <typename Model>
  void PlaceLoci(Model& model, bool with_pair) {
    model.SetQtlLoci(0, {{.interval = 1, .position = 2.0, .range = {0.0, 10.0}},
                         {.interval = 3, .position = 4.0, .range = {20.0, 30.0}}});
    model.SetEpiPairs(0, {});
    if (!with_pair) return;
    model.SetEpiPairs(0, {{Locus{.interval = 1, .position = 2.0, .range = {0.0, 10.0}},
                           Locus{.interval = 5, .position = 1.0, .range = {0.0, 5.0}}}});
  }

  // The trait's columns of a locus: additive and dominance.
  dvector A(int chr, int left) const { return pop_.traits[0].coeff.at({chr, left}); }
  dvector D(int chr, int left) const { return pop_.dominance.at({chr, left}); }

  // A mixed model of the trait with the given fixed columns in order, each followed by its
  // interaction with the environments, fitted as the models fit theirs: by Gibbs sampling from
  // the model's own seed, or by the jackknife when the sample size is 0.
  template <typename Model>
  std::unique_ptr<mixed_model> ReferenceFit(const Model& model,
                                            const std::vector<dvector>& columns) const {
    std::unique_ptr<mixed_model> ref = model.CreateMixedModel(0);
    matrix interaction;
    for (const dvector& column : columns) {
      ref->push_back_X(column);
      MatFunc::coeff_interaction(column, model._x_env[0], interaction);
      ref->push_back_U(interaction);
    }
    if (settings.gibbs_size != 0) {
      ref->gibbs_sampling(false, settings.gibbs_size);
    } else {
      ref->jackknife(false, true, true, 2);
    }
    return ref;
  }
  static dvector Product(const dvector& x, const dvector& y) {
    dvector out;
    MatFunc::comp_product(x, y, out);
    return out;
  }

  EnvPopulation pop_;
};

TEST_F(EnvironmentModels, ScanAndPairBlocksCrossEveryColumnWithTheEnvironments) {
  OpenD<MCIM_D_IF_GE> model(&pop_, settings);
  model.ImportData(0);
  const matrix& env = model._x_env[0];
  ASSERT_EQ(env.size(), 2u);
  auto times = [](const dvector& x, const dvector& y) {
    dvector out;
    MatFunc::comp_product(x, y, out);
    return out;
  };
  // The scan block of the dominance models: A in each environment, then D in each.
  matrix block;
  model.MCIM_D_GE::CalcuPosCoeff(0, 1, 2.0, block);
  const dvector a = A(0, 0), d = D(0, 0);
  EXPECT_EQ(block,
            (matrix{times(a, env[0]), times(a, env[1]), times(d, env[0]), times(d, env[1])}));

  // Pair blocks: column i x E + k is block column i in environment k.
  const dvector ai = A(0, 0), di = D(0, 0), aj = A(1, 0), dj = D(1, 0);
  const dvector aa = times(ai, aj), ad = times(ai, dj), da = times(di, aj), dd = times(di, dj);
  matrix X{{1.0}, {2.0}, {3.0}, {4.0}, {5.0}, {6.0}, {7.0}, {8.0}, {9.0}};  // a reused block
  model.CalcuEpiCoeff(0, ai, di, aj, dj, X);
  EXPECT_EQ(X,
            (matrix{times(aa, env[0]), times(aa, env[1]), times(ad, env[0]), times(ad, env[1]),
                    times(da, env[0]), times(da, env[1]), times(dd, env[0]), times(dd, env[1])}));
  Open<MCIM_I_GE> additive(&pop_, settings);
  additive.ImportData(0);
  additive.CalcuEpiCoeff(0, ai, di, aj, dj, X);
  EXPECT_EQ(X, (matrix{times(aa, env[0]), times(aa, env[1])}));
}

// With m = 2 QTL and P = 1 pair the dominance model with epistasis reads A_1, A_2, D_1, D_2 and
// AA_1 at the fixed positions 4, 3, 2, 1, 0 and AE_1, AE_2, DE_1, DE_2, AAE_1 at the random
// positions 5, 4, 3, 2, 1: the estimates equal those of a mixed model built in that order, by
// the jackknife and by Gibbs sampling alike.
TEST_F(EnvironmentModels, EffectsAreReadBackAtTheirPositions) {
  for (const int gibbs : {0, 500}) {
    SCOPED_TRACE(gibbs == 0 ? "jackknife" : "Gibbs sampling");
    settings.gibbs_size = gibbs;
    OpenD<MCIM_D_I_GE> model(&pop_, settings);
    model.ImportData(0);
    PlaceLoci(model, true);
    model.EstimateEffect(4);

    const std::unique_ptr<mixed_model> ref =
        ReferenceFit(model, {A(0, 0), A(0, 2), D(0, 0), D(0, 2), Product(A(0, 0), A(1, 0))});

    struct Fixed {
      const char* what;
      double estimate, p;
      int position;
    } fixed[] = {{"A_1", model.Record(0).effects.qtl_a[0], model.Record(0).effects.qtl_a_p[0], 4},
                 {"A_2", model.Record(0).effects.qtl_a[1], model.Record(0).effects.qtl_a_p[1], 3},
                 {"D_1", model.Record(0).effects.qtl_d[0], model.Record(0).effects.qtl_d_p[0], 2},
                 {"D_2", model.Record(0).effects.qtl_d[1], model.Record(0).effects.qtl_d_p[1], 1},
                 {"AA_1", model.Record(0).pairs.epi_aa[0], model.Record(0).pairs.epi_aa_p[0], 0}};
    for (const Fixed& f : fixed) {
      SCOPED_TRACE(f.what);
      double b = 0.0, se = 0.0, p = 0.0;
      ref->output_b(&b, &se, &p, f.position);
      EXPECT_EQ(f.estimate, b);
      EXPECT_EQ(f.p, p);
    }
    struct Random {
      const char* what;
      dvector estimates, p;
      int position;
    } random[] = {
        {"AE_1", model.Record(0).effects.qtl_ae[0], model.Record(0).effects.qtl_ae_p[0], 5},
        {"AE_2", model.Record(0).effects.qtl_ae[1], model.Record(0).effects.qtl_ae_p[1], 4},
        {"DE_1", model.Record(0).effects.qtl_de[0], model.Record(0).effects.qtl_de_p[0], 3},
        {"DE_2", model.Record(0).effects.qtl_de[1], model.Record(0).effects.qtl_de_p[1], 2},
        {"AAE_1", model.Record(0).pairs.epi_aae[0], model.Record(0).pairs.epi_aae_p[0], 1}};
    for (const Random& r : random) {
      SCOPED_TRACE(r.what);
      dvector e, se, p;
      ref->output_e(e, se, p, r.position);
      ASSERT_EQ(e.size(), 2u);
      EXPECT_EQ(r.estimates, e);
      EXPECT_EQ(r.p, p);
    }
    // Every estimate is distinct, so a swapped position could not pass unnoticed.
    EXPECT_NE(model.Record(0).effects.qtl_a[0], model.Record(0).effects.qtl_a[1]);
    EXPECT_NE(model.Record(0).effects.qtl_ae[0], model.Record(0).effects.qtl_ae[1]);

    // The pair's row holds the eight locus cells, AA and one group per environment.
    ASSERT_GE(model.Record(0).pairs.epi_rows.size(), 1u);
    const std::string head =
        Cell("QTL_i", 10) + Cell("interval_i", 12) + Cell("position_i", 12) + Cell("range_i", 15) +
        Cell("QTL_j", 10) + Cell("interval_j", 12) + Cell("position_j", 12) + Cell("range_j", 15) +
        Cell("AA", 12) + Cell("SE", 12) + Cell("P-Value", 12) + Cell("AAE1", 12) + Cell("SE", 12) +
        Cell("P-Value", 12) + Cell("AAE2", 12) + Cell("SE", 12) + Cell("P-Value", 12);
    EXPECT_EQ(model.Record(0).pairs.epi_rows[0], head);
  }
}

// Without pairs (the dominance by environment model, m = 2): A_1, A_2, D_1, D_2 are read at the
// fixed positions 3, 2, 1, 0 and AE_1, AE_2, DE_1, DE_2 at the random positions 4, 3, 2, 1.
TEST_F(EnvironmentModels, DominanceByEnvironmentReadsItsFourEffects) {
  settings.gibbs_size = 0;
  OpenD<MCIM_D_GE> model(&pop_, settings);
  model.ImportData(0);
  PlaceLoci(model, false);
  model.EstimateEffect(4);

  const std::unique_ptr<mixed_model> ref =
      ReferenceFit(model, {A(0, 0), A(0, 2), D(0, 0), D(0, 2)});
  const double* fixed[4] = {&model.Record(0).effects.qtl_a[0], &model.Record(0).effects.qtl_a[1],
                            &model.Record(0).effects.qtl_d[0], &model.Record(0).effects.qtl_d[1]};
  const dvector* random[4] = {
      &model.Record(0).effects.qtl_ae[0], &model.Record(0).effects.qtl_ae[1],
      &model.Record(0).effects.qtl_de[0], &model.Record(0).effects.qtl_de[1]};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    double b = 0.0, se = 0.0, p = 0.0;
    ref->output_b(&b, &se, &p, 3 - k);
    EXPECT_EQ(*fixed[k], b);
    dvector e, se_e, p_e;
    ref->output_e(e, se_e, p_e, 4 - k);
    EXPECT_EQ(*random[k], e);
  }
  // Heterosis by environment from the estimates significant at the level of the effects, as
  // the genotypic values use them: in environment e the QTL has a + ae and d + de, so
  // HMP = d + de and HBP = d + de - |a + ae|; the columns hold the deviations from the general
  // HMP = d and HBP = d - |a|.
  const auto significant = [&](double value, double p) {
    return p <= settings.sl_effect ? value : 0.0;
  };
  for (int i = 0; i < 2; ++i) {
    for (int e = 0; e < 2; ++e) {
      const double a =
          significant(model.Record(0).effects.qtl_a[i], model.Record(0).effects.qtl_a_p[i]);
      const double ae =
          significant(model.Record(0).effects.qtl_ae[i][e], model.Record(0).effects.qtl_ae_p[i][e]);
      const double de =
          significant(model.Record(0).effects.qtl_de[i][e], model.Record(0).effects.qtl_de_p[i][e]);
      EXPECT_EQ(model.Record(0).heterosis.hmp_qe[i][e], de);
      EXPECT_NEAR(model.Record(0).heterosis.hbp_qe[i][e], de - std::fabs(a + ae) + std::fabs(a),
                  1e-12);
    }
  }
}

// Nothing significant: the rows hold only the header, so no heritability table is written, while
// every estimate and P value is stored and every mark is 0.
TEST_F(EnvironmentModels, QtlWithoutSignificantEffectsKeepTheirEstimates) {
  settings.gibbs_size = 0;
  settings.sl_effect = 0.0;
  OpenD<MCIM_D_GE> model(&pop_, settings);
  model.ImportData(0);
  PlaceLoci(model, false);
  model.EstimateEffect(4);
  EXPECT_EQ(model.Record(0).effects.effect_rows.size(), 1u);
  EXPECT_EQ(model.Record(0).effects.qtl_sig, (ivector{0, 0}));
  EXPECT_EQ(model.Record(0).texts.herit_text, "");
  ASSERT_EQ(model.Record(0).effects.qtl_de.size(), 2u);
  EXPECT_EQ(model.Record(0).effects.qtl_de[1].size(), 2u);
  EXPECT_NE(model.Record(0).effects.qtl_a[0], 0.0);
  EXPECT_GT(model.Record(0).effects.qtl_d_p[1], 0.0);
}

TEST_F(EnvironmentModels, TraitWithoutQtlKeepsItsMeanAndNoRows) {
  settings.gibbs_size = 0;
  OpenD<MCIM_D_GE> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {});
  model.EstimateEffect(4);
  EXPECT_TRUE(model.Record(0).effects.effect_rows.empty());
  EXPECT_GT(model.Record(0).effects.pop_mean, 8.0);
  EXPECT_EQ(model.Record(0).heterosis.hmp_env, (dvector{0.0, 0.0}));
  EXPECT_EQ(model.Record(0).heterosis.hbp_env, (dvector{0.0, 0.0}));
}

// The full model adds AD, DA and DD with their interactions: after the QTL (A_1 A_2 D_1 D_2)
// come AA, AD, DA and DD of the one pair, so DDE sits at random position 1 and AAE at 4.
TEST_F(EnvironmentModels, FullEpistasisReadsTheFourPairEffectsInOrder) {
  settings.gibbs_size = 0;
  OpenD<MCIM_D_IF_GE> model(&pop_, settings);
  model.ImportData(0);
  PlaceLoci(model, true);
  model.EstimateEffect(4);

  const dvector ai = A(0, 0), di = D(0, 0), aj = A(1, 0), dj = D(1, 0);
  const std::unique_ptr<mixed_model> ref =
      ReferenceFit(model, {A(0, 0), A(0, 2), D(0, 0), D(0, 2), Product(ai, aj), Product(ai, dj),
                           Product(di, aj), Product(di, dj)});

  const PairEffects& pairs = model.Record(0).pairs;
  const dvector* tables[4] = {&pairs.epi_aa, &pairs.epi_ad, &pairs.epi_da, &pairs.epi_dd};
  const std::vector<dvector>* env_tables[4] = {&pairs.epi_aae, &pairs.epi_ade, &pairs.epi_dae,
                                               &pairs.epi_dde};
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    double b = 0.0, se = 0.0, p = 0.0;
    ref->output_b(&b, &se, &p, 3 - kind);
    EXPECT_EQ((*tables[kind])[0], b);
    dvector e, se_e, p_e;
    ref->output_e(e, se_e, p_e, 4 - kind);
    EXPECT_EQ((*env_tables[kind])[0], e);
  }
  double b = 0.0, se = 0.0, p = 0.0;
  ref->output_b(&b, &se, &p, 7);
  EXPECT_EQ(model.Record(0).effects.qtl_a[0], b);
  dvector e, se_e, p_e;
  ref->output_e(e, se_e, p_e, 5);
  EXPECT_EQ(model.Record(0).effects.qtl_de[1], e);

  // Header: the four pair effects, then every environment of AAE, ADE, DAE and DDE.
  std::string head = Cell("QTL_i", 10) + Cell("interval_i", 12) + Cell("position_i", 12) +
                     Cell("range_i", 15) + Cell("QTL_j", 10) + Cell("interval_j", 12) +
                     Cell("position_j", 12) + Cell("range_j", 15);
  for (const std::string label :
       {"AA", "AD", "DA", "DD", "AAE1", "AAE2", "ADE1", "ADE2", "DAE1", "DAE2", "DDE1", "DDE2"}) {
    head += Cell(label, 12) + Cell("SE", 12) + Cell("P-Value", 12);
  }
  EXPECT_EQ(model.Record(0).pairs.epi_rows[0], head);
}

TEST_F(EnvironmentModels, QtlHeaderOfTheDominanceModelsHas22Cells) {
  OpenD<MCIM_D_GE> model(&pop_, settings);
  model._trait_num = 1;
  model._records.resize(1);
  model._env_num = 2;
  model._records[0].effects.effect_rows = {};
  model.OutputEffectHead(0, 12, 12);
  std::string head =
      Cell("QTL", 10) + Cell("interval", 12) + Cell("position", 12) + Cell("range", 15);
  for (const std::string label : {"A", "D", "AE1", "AE2", "DE1", "DE2"}) {
    head += Cell(label, 12) + Cell("SE", 12) + Cell("P-Value", 12);
  }
  EXPECT_EQ(model.Record(0).effects.effect_rows, (std::vector<std::string>{head}));
}

// AAE (0.2, -0.1) with Va = 0.5 and V(P) = 2 in two environments: x^2 Va / ((E - 1) V(P)) gives
// 0.005 and 0.00125, general 0.00625; ADE (0.4, 0) with Vd Va = 0.125: 0.01 and 0; DDE (0, 0.2)
// with Vd^2 = 0.0625: 0 and 0.00125.
TEST_F(EnvironmentModels, PairInteractionHeritabilitiesAndTheirTotals) {
  Open<MCIM_D_IF_GE> model(&pop_, settings);
  model._trait_num = 1;
  model._records.resize(1);
  model._env_num = 2;
  model.SizeHeritLists();
  model._records[0].herit.var_p = 2.0;
  model._coeff_var_a = 0.5;
  model._coeff_var_d = 0.25;
  model.SetQtlLoci(0, {{.interval = 1}});
  model._records[0].effects.qtl_ae = {{0.2, 0.0}};
  model._records[0].effects.qtl_de = {{0.0, 0.0}};
  model._records[0].pairs.epi_num = 1;
  model._records[0].pairs.epi_ad = {0.1};
  model._records[0].pairs.epi_aae = {{0.2, -0.1}};
  model._records[0].pairs.epi_ade = {{0.4, 0.0}};
  model._records[0].pairs.epi_dae = {{0.0, 0.0}};
  model._records[0].pairs.epi_dde = {{0.0, 0.2}};
  model.CalcuVarCompGE(0);
  const dvector aae = model.Record(0).herit.epi_herit_aae[0];
  ASSERT_EQ(aae.size(), 3u);
  EXPECT_DOUBLE_EQ(aae[1], 0.005);
  EXPECT_DOUBLE_EQ(aae[2], 0.00125);
  EXPECT_DOUBLE_EQ(aae[0], 0.00625);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.epi_herit_ade[0][1], 0.01);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.epi_herit_dde[0][2], 0.00125);
  // Q^2(AE) of the QTL: 0.04 x 0.5 / 2 = 0.01.
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ae, 0.01);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ie, 0.00625 + 0.01 + 0.0 + 0.00125);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ae_aae, 0.01 + 0.00625);

  // Without the full two-locus effects only AAE counts.
  Open<MCIM_I_GE> additive(&pop_, settings);
  additive._trait_num = 1;
  additive._records.resize(1);
  additive._env_num = 2;
  additive.SizeHeritLists();
  additive._records[0].herit.var_p = 2.0;
  additive._coeff_var_a = 0.5;
  additive.SetQtlLoci(0, {});
  additive._records[0].effects.qtl_ae = {};
  additive._records[0].pairs.epi_num = 1;
  additive._records[0].pairs.epi_ad = {};
  additive._records[0].pairs.epi_aae = {{0.2, -0.1}};
  additive._records[0].pairs.epi_ade = {{0.4, 0.0}};
  additive.CalcuVarCompGE(0);
  EXPECT_DOUBLE_EQ(additive.Record(0).herit.sum_herit_ie, 0.00625);
  EXPECT_DOUBLE_EQ(additive.Record(0).herit.sum_herit_ae_aae, 0.00625);
  EXPECT_TRUE(additive.Record(0).herit.epi_herit_ade.empty());
}

// HMP(qe) = DE and HBP(qe) the change of d - |a| in the environment; a pair adds -AA to F1 less
// the mid-parent, so Hr(qqe) = -AAE; the totals of environment e are S_MP,e + S_I,e + S_MP + S_I.
TEST_F(EnvironmentModels, HeterosisOfEveryEnvironment) {
  struct Case {
    const char* what;
    bool qtl, pair;
  } cases[] = {{"QTL and a pair", true, true},
               {"QTL without pairs", true, false},
               {"a pair without QTL", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenD<MCIM_D_IF_GE> model(&pop_, settings);
    model._trait_num = 1;
    model._records.resize(1);
    model._env_num = 2;
    model._records[0].effects.qtl_num = c.qtl ? 1 : 0;
    model._records[0].effects.qtl_a = c.qtl ? dvector{0.4} : dvector{};
    model._records[0].effects.qtl_d = c.qtl ? dvector{0.6} : dvector{};
    model._records[0].effects.qtl_ae =
        c.qtl ? std::vector<dvector>{{0.1, -0.1}} : std::vector<dvector>{};
    model._records[0].effects.qtl_de =
        c.qtl ? std::vector<dvector>{{0.2, -0.4}} : std::vector<dvector>{};
    model._records[0].pairs.epi_num = c.pair ? 1 : 0;
    model.SetEpiPairs(0, c.pair ? std::vector<LocusPair>{{Locus{.interval = 1, .position = 1.0},
                                                          Locus{.interval = 5, .position = 2.0}}}
                                : std::vector<LocusPair>{});
    model._records[0].pairs.epi_aa = c.pair ? dvector{0.8} : dvector{};
    model._records[0].pairs.epi_dd = c.pair ? dvector{0.4} : dvector{};
    model._records[0].pairs.epi_aae =
        c.pair ? std::vector<dvector>{{0.3, -0.3}} : std::vector<dvector>{};
    model._records[0].pairs.epi_dde =
        c.pair ? std::vector<dvector>{{0.4, 0.8}} : std::vector<dvector>{};
    model._records[0].heterosis = Heterosis();
    model.CalcuHeterosis(0);

    // QTL a = 0.4, d = 0.6: HMP = 0.6; in the environments a + ae = 0.5, 0.3 and d + de = 0.8,
    // 0.2. The better-parent totals are the mid-parent ones less |P1 - P2| / 2 = |a + ae|.
    const double s_mp = c.qtl ? 0.6 : 0.0;
    const dvector half_gap = c.qtl ? dvector{0.5, 0.3} : dvector{0, 0};
    const double s_i = c.pair ? -0.8 : 0.0;
    const dvector s_mp_e = c.qtl ? dvector{0.2, -0.4} : dvector{0, 0};
    const dvector s_i_e = c.pair ? dvector{-0.3, 0.3} : dvector{0, 0};
    if (c.qtl) {
      EXPECT_EQ(model.Record(0).heterosis.hmp_qe, (std::vector<dvector>{{0.2, -0.4}}));
      EXPECT_NEAR(model.Record(0).heterosis.hbp_qe[0][0], 0.2 - 0.5 + 0.4, 1e-12);
      EXPECT_NEAR(model.Record(0).heterosis.hbp_qe[0][1], -0.4 - 0.3 + 0.4, 1e-12);
    }
    if (c.pair) {
      ASSERT_EQ(model.Record(0).heterosis.hr_qqe.size(), 1u);
      EXPECT_DOUBLE_EQ(model.Record(0).heterosis.hr_qqe[0][0], s_i_e[0]);
      EXPECT_DOUBLE_EQ(model.Record(0).heterosis.hr_qqe[0][1], s_i_e[1]);
    }
    EXPECT_DOUBLE_EQ(model.Record(0).heterosis.hmp_general, s_mp + s_i);
    for (int e = 0; e < 2; ++e) {
      EXPECT_DOUBLE_EQ(model.Record(0).heterosis.hmp_env[e], s_mp_e[e] + s_i_e[e] + s_mp + s_i);
      EXPECT_NEAR(model.Record(0).heterosis.hbp_env[e],
                  model.Record(0).heterosis.hmp_env[e] - half_gap[e], 1e-12);
    }
  }
}

// The dominance model with additive epistasis ignores the pairs in its heterosis: its totals
// are those of the same QTL in the dominance by environment model.
TEST_F(EnvironmentModels, AdditiveEpistasisLeavesTheHeterosisToTheQtl) {
  OpenD<MCIM_D_I_GE> with_pairs(&pop_, settings);
  OpenD<MCIM_D_GE> single(&pop_, settings);
  auto fill = [](auto& model, bool pairs) {
    model._trait_num = 1;
    model._records.resize(1);
    model._env_num = 2;
    model._records[0].effects.qtl_num = 1;
    model._records[0].effects.qtl_a = {0.4};
    model._records[0].effects.qtl_d = {0.6};
    model._records[0].effects.qtl_ae = {{0.1, -0.1}};
    model._records[0].effects.qtl_de = {{0.2, -0.4}};
    model._records[0].pairs.epi_num = pairs ? 1 : 0;
    model.SetEpiPairs(
        0, {{Locus{.interval = 1, .position = 1.0}, Locus{.interval = 5, .position = 2.0}}});
    model._records[0].pairs.epi_aa = {0.8};
    model._records[0].pairs.epi_aae = {{0.3, -0.3}};
    model._records[0].heterosis = Heterosis();
    model.CalcuHeterosis(0);
  };
  fill(with_pairs, true);
  fill(single, false);
  EXPECT_EQ(with_pairs.Record(0).heterosis.hmp_env, single.Record(0).heterosis.hmp_env);
  EXPECT_EQ(with_pairs.Record(0).heterosis.hbp_env, single.Record(0).heterosis.hbp_env);
  EXPECT_EQ(single.Record(0).heterosis.hmp_env, (dvector{0.2 + 0.6, -0.4 + 0.6}));
}

TEST_F(EnvironmentModels, HeritabilityAndHeterosisTextsOfThePairs) {
  OpenD<MCIM_D_IF_GE> model(&pop_, settings);
  model._trait_num = 1;
  model._records.resize(1);
  model._env_num = 2;
  model._records[0].pairs.epi_num = 1;
  model.SetEpiPairs(0, {{Locus{.interval = 1}, Locus{.interval = 5}}});
  model._records[0].pairs.epi_rows = {"header", "row"};
  model._records[0].pairs.epi_sig = {1};
  model.SizeHeritLists();
  model._records[0].herit.epi_herit_aa = {0.5};
  model._records[0].herit.epi_herit_ad = {0.25};
  model._records[0].herit.epi_herit_da = {0.0};
  model._records[0].herit.epi_herit_dd = {0.125};
  model._records[0].herit.epi_herit_aae = {{0.3, 0.1, 0.2}};
  model._records[0].herit.epi_herit_ade = {{0.0, 0.0, 0.0}};
  model._records[0].herit.epi_herit_dae = {{0.0, 0.0, 0.0}};
  model._records[0].herit.epi_herit_dde = {{0.5, 0.5, 0.0}};
  model._records[0].effects.qtl_num = 0;
  model._records[0].effects.effect_rows = {};
  model.OutputHeritability(2, 10);
  std::string heading = Cell("QTL_i", 10) + Cell("QTL_j", 10);
  std::string values = Cell("1-1", 10) + Cell("2-1", 10);
  for (const std::string kind : {"aa", "ad", "da", "dd"}) heading += Cell("q^2(" + kind + ")", 10);
  for (const std::string value : {"0.50", "0.25", "0.00", "0.12"}) values += Cell(value, 10);
  for (const std::string kind : {"aae", "ade", "dae", "dde"}) {
    heading += Cell("q^2(" + kind + ")", 10) + Cell("q^2(" + kind + "1)", 10) +
               Cell("q^2(" + kind + "2)", 10);
  }
  for (const std::string value : {"0.30", "0.10", "0.20", "0.00", "0.00", "0.00", "0.00", "0.00",
                                  "0.00", "0.50", "0.50", "0.00"}) {
    values += Cell(value, 10);
  }
  EXPECT_EQ(model.Record(0).texts.epi_herit_text,
            "_epistasis_heritability\n" + heading + "\n" + values + "\n");

  // Hr(qq) and Hr(qqe) of every environment.
  model._records[0].heterosis.hr_qq = {0.25};
  model._records[0].heterosis.hr_qqe = {{0.5, -0.125}};
  model.ComposeEpiHeterosis(3, 12);
  EXPECT_EQ(model.Record(0).heterosis.epi_heterosis_text,
            "_epistasis_heterosis\n" + Cell("QTL_i", 10) + Cell("QTL_j", 10) + Cell("Hr(qq)", 12) +
                Cell("Hr(qqe1)", 12) + Cell("Hr(qqe2)", 12) + "\n" + Cell("1-1", 10) +
                Cell("2-1", 10) + Cell("0.250", 12) + Cell("0.500", 12) + Cell("-0.125", 12) +
                "\n");
}

TEST_F(EnvironmentModels, VarianceComponentHeadingsFollowTheTablesWithRows) {
  struct Case {
    const char* what;
    bool qtl_rows, pair_rows;
    const char* totals;
  } cases[] = {
      {"both tables", true, true,
       "Q^2(A)|Q^2(D)|Q^2(I)|Q^2(A+AA)|Q^2(AE)|Q^2(DE)|Q^2(IE)|Q^2(AE+AAE)|"},
      {"QTL only", true, false, "Q^2(A)|Q^2(D)|Q^2(AE)|Q^2(DE)|"},
      {"pairs only", false, true, "Q^2(I)|Q^2(A+AA)|Q^2(IE)|Q^2(AE+AAE)|"},
      {"neither", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenD<MCIM_D_I_GE> model(&pop_, settings);
    model._trait_num = 1;
    model._records.resize(1);
    model._env_num = 2;
    model._rep_num = 1;
    model.SizeHeritLists();
    model._records[0].effects.pop_mean = 10.0;
    model._records[0].effects.effect_rows =
        c.qtl_rows ? std::vector<std::string>{"h", "r"} : std::vector<std::string>{"h"};
    model._records[0].pairs.epi_rows =
        c.pair_rows ? std::vector<std::string>{"h", "r"} : std::vector<std::string>{};
    model.OutputVarComp(4, 15);
    std::vector<std::string> lines;
    std::string text = model.Record(0).texts.var_comp_text;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], Cell("V(G)/V(P)", 15) + Cell("V(GE+e)/V(P)", 15));
    std::string totals;
    for (std::size_t at = 0; at + 15 <= lines[3].size(); at += 15) {
      std::string label = lines[3].substr(at, 15);
      label.erase(label.find_last_not_of(' ') + 1);
      totals += label + "|";
    }
    EXPECT_EQ(totals, c.totals);
  }
}

}  // namespace
