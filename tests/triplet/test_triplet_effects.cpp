// Tests of the triplet models' effects: the positions at which estimation reads A, AA and AAA
// (and their environment interactions) back from the mixed model, the order of a triplet's
// loci in its row, the exact header rows, hand-computed heritabilities of the triplets without
// double counting of AAAE, the heritability and variance-component texts, the triplet loci of
// prediction, genotypic values and superior lines from hand-made effects, the filter at the
// effect level, the individual contributions of triplets and the "_plot_triplet" sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../mcim/effects_fixture.h"
#include "numerics/matrix.h"
#include "numerics/mixed_model.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"
#include "triplet/mcim_t_ge.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::FakePopulation;

class EnvPopulation : public FakePopulation {
 public:
  std::vector<std::string> env_names{"E1", "E2"};
  std::vector<std::string> EnvNames() const override { return env_names; }
};

// A triplet model with its lists opened to the tests; it has no selector.
template <typename Model>
class Open : public effects_fixture::OpenMcim<Model> {
 public:
  explicit Open(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings), effects_fixture::OpenMcim<Model>(pop, settings) {}
};

Locus At(int interval, double position, double low = 0.0, double high = 0.0) {
  return Locus{.interval = interval, .position = position, .range = {low, high}};
}

// 24 records, individuals in pairs of the two environments (or one environment), with fixed
// pseudo-random coefficient columns so that every estimate differs from the others. Intervals
// 1 and 3 lie on chromosome 1 (markers a1 ... a4), 5 and 6 on chromosome 2 (b1 ... b3).
template <typename Population>
class TripletFixture : public effects_fixture::RunSettings {
 protected:
  void Fill(int envs) {
    pop_.SetMap({{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3"}}, {{0, 10, 20, 30}, {0, 5, 10}});
    pop_.envs = envs;
    const int n = 24;
    effects_fixture::TraitRecords trait;
    trait.name = "yield";
    unsigned state = 4242u;
    auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 8) % 2001) / 1000.0 - 1.0;
    };
    for (int rec = 0; rec < n; ++rec) {
      trait.values.push_back(10.0 + 2.0 * next());
      trait.env.push_back(envs == 1 || rec % 2 == 0 ? "E1" : "E2");
      trait.ind.push_back("I" + std::to_string(envs == 1 ? rec : rec / 2));
    }
    for (const std::pair<int, int>& interval : {std::pair{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
      dvector a(n);
      for (int rec = 0; rec < n; ++rec) a[rec] = next();
      trait.coeff[interval] = a;
    }
    pop_.traits = {trait};
  }

  // Two QTL (intervals 1 and 3), a pair (1 x 5) and a triplet listed as 6, 1, 3.
  template <typename Model>
  void PlaceLoci(Model& model) {
    model.SetQtlLoci(0, {At(1, 2.0, 0.0, 10.0), At(3, 4.0, 20.0, 30.0)});
    model.SetEpiPairs(0, {{At(1, 2.0, 0.0, 10.0), At(5, 1.0, 0.0, 5.0)}});
    model._records.resize(1);
    for (TraitRecord& record : model._records)
      record.triplets.triplets = {
          {At(6, 3.0, 5.0, 10.0), At(1, 7.0, 1.0, 9.0), At(3, 5.0, 21.0, 29.0)}};
  }

  dvector A(int chr, int left) const { return pop_.traits[0].coeff.at({chr, left}); }
  static dvector Product(const dvector& x, const dvector& y) {
    dvector out;
    MatFunc::comp_product(x, y, out);
    return out;
  }

  Population pop_;
};

class TripletEnvironment : public TripletFixture<EnvPopulation> {
 protected:
  void SetUp() override { Fill(2); }
};

class TripletOneEnvironment : public TripletFixture<FakePopulation> {
 protected:
  void SetUp() override { Fill(1); }
};

// Fixed columns A_1, A_2, AA, AAA are read at positions 3, 2, 1, 0; their interactions AE_1,
// AE_2, AAE, AAAE at the random positions 4, 3, 2, 1.
TEST_F(TripletEnvironment, EffectsAreReadBackAtTheirPositions) {
  for (const int gibbs : {0, 500}) {
    SCOPED_TRACE(gibbs == 0 ? "jackknife" : "Gibbs sampling");
    settings.gibbs_size = gibbs;
    Open<MCIM_T_GE> model(&pop_, settings);
    model.ImportData(0);
    PlaceLoci(model);
    model.EstimateEffect(4);

    std::unique_ptr<mixed_model> ref = model.CreateMixedModel(0);
    matrix interaction;
    for (const dvector& column : {A(0, 0), A(0, 2), Product(A(0, 0), A(1, 0)),
                                  Product(Product(A(1, 1), A(0, 0)), A(0, 2))}) {
      ref->push_back_X(column);
      MatFunc::coeff_interaction(column, model._x_env[0], interaction);
      ref->push_back_U(interaction);
    }
    if (gibbs != 0) {
      ref->gibbs_sampling(false, gibbs);
    } else {
      ref->jackknife(false, true, true, 2);
    }
    struct Fixed {
      const char* what;
      double estimate, p;
      int position;
    } fixed[] = {
        {"A_1", model.Record(0).effects.qtl_a[0], model.Record(0).effects.qtl_a_p[0], 3},
        {"A_2", model.Record(0).effects.qtl_a[1], model.Record(0).effects.qtl_a_p[1], 2},
        {"AA", model.Record(0).pairs.epi_aa[0], model.Record(0).pairs.epi_aa_p[0], 1},
        {"AAA", model.Record(0).triplets.tri_aaa[0], model.Record(0).triplets.tri_aaa_p[0], 0}};
    for (const Fixed& f : fixed) {
      SCOPED_TRACE(f.what);
      double b = 0.0, se = 0.0, p = 0.0;
      ref->output_b(&b, &se, &p, f.position);
      EXPECT_EQ(f.estimate, b);
      EXPECT_EQ(f.p, p);
    }
    dvector e, se, p;
    ref->output_e(e, se, p, 1);
    EXPECT_EQ(model.Record(0).triplets.tri_aaae[0], e);
    EXPECT_EQ(model.Record(0).triplets.tri_aaae_p[0], p);
    ref->output_e(e, se, p, 4);
    EXPECT_EQ(model.Record(0).effects.qtl_ae[0], e);
    EXPECT_EQ(model.Record(0).triplets.tri_num, 1);
    EXPECT_EQ(model.TriNum(0), 1);

    // The header of the triplet table: three locus groups, AAA and one AAAE group per
    // environment.
    std::string head;
    for (const std::string l : {"i", "j", "k"}) {
      head += Cell("QTL_" + l, 10) + Cell("interval_" + l, 12) + Cell("position_" + l, 12) +
              Cell("range_" + l, 15);
    }
    head += Cell("AAA", 12) + Cell("SE", 12) + Cell("P-Value", 12);
    for (int env = 1; env <= 2; ++env) {
      head += Cell("AAAE" + std::to_string(env), 12) + Cell("SE", 12) + Cell("P-Value", 12);
    }
    ASSERT_FALSE(model.Record(0).triplets.tri_rows.empty());
    EXPECT_EQ(model.Record(0).triplets.tri_rows[0], head);
    EXPECT_EQ(model.Record(0).triplets.tri_sig.size(), 1u);
  }
}

// A triplet listed as intervals 6, 1, 3 is shown in interval order: locus 2 (interval 1),
// locus 3 (interval 3), locus 1 (interval 6), each with its own position and range.
TEST_F(TripletOneEnvironment, RowShowsTheLociInIntervalOrder) {
  settings.gibbs_size = 0;
  settings.sl_effect = 1.1;  // every effect significant, so the row is kept
  Open<MCIM_T> model(&pop_, settings);
  model.ImportData(0);
  PlaceLoci(model);
  model.EstimateEffect(4);
  ASSERT_EQ(model.Record(0).triplets.tri_rows.size(), 2u);
  const std::string& row = model._records[0].triplets.tri_rows[1];
  const std::string loci = Cell("1-1", 10) + Cell("a1-a2", 12) + Cell("7.0", 12) +
                           Cell("1.0-9.0", 15) + Cell("1-3", 10) + Cell("a3-a4", 12) +
                           Cell("25.0", 12) + Cell("21.0-29.0", 15) + Cell("2-2", 10) +
                           Cell("b2-b3", 12) + Cell("8.0", 12) + Cell("5.0-10.0", 15);
  EXPECT_EQ(row.substr(0, loci.size()), loci);
  // The one-environment header ends with the AAA group.
  EXPECT_EQ(model.Record(0).triplets.tri_rows[0].size(), 3u * (10 + 12 + 12 + 15) + 36u);
  EXPECT_EQ(model.Record(0).triplets.tri_sig, (ivector{1}));
}

TEST(TripletRows, SortIntPairsOrdersByKeyThenCompanion) {
  ivector keys{7, 3, 3}, companion{0, 1, 2};
  MatFunc::SortIntPairs(keys, companion);
  EXPECT_EQ(keys, (ivector{3, 3, 7}));
  EXPECT_EQ(companion, (ivector{1, 2, 0}));
  keys = {5, 5, 2};
  companion = {2, 0, 1};
  MatFunc::SortIntPairs(keys, companion);
  EXPECT_EQ(keys, (ivector{2, 5, 5}));
  EXPECT_EQ(companion, (ivector{1, 0, 2}));
  ivector none, none_companion;
  MatFunc::SortIntPairs(none, none_companion);
  EXPECT_TRUE(none.empty());
}

// With precision 6 the effect cells widen to 14, the SE and P-Value header cells stay 12.
TEST_F(TripletOneEnvironment, HeaderCellsFollowThePrecision) {
  Open<MCIM_T> model(&pop_, settings);
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.triplets.tri_rows = {};
  model.OutputTriEffectHead(0, 12, 14);
  std::string head;
  for (const std::string l : {"i", "j", "k"}) {
    head += Cell("QTL_" + l, 10) + Cell("interval_" + l, 12) + Cell("position_" + l, 12) +
            Cell("range_" + l, 15);
  }
  EXPECT_EQ(model.Record(0).triplets.tri_rows[0],
            head + Cell("AAA", 14) + Cell("SE", 12) + Cell("P-Value", 12));
}

// q^2(aaa) = aaa^2 Va^3 / V(P) and q^2(aaae)_e = aaae_e^2 Va^3 / ((E - 1) V(P)); a trait without
// pairs gets Q^2(A+AA+AAA) = Q^2(A) + Q^2(T), and Q^2(AE+AAE+AAAE) counts every AAAE term once.
TEST_F(TripletEnvironment, HeritabilitiesOfTripletsByHand) {
  Open<MCIM_T_GE> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {At(1, 2.0)});
  model.SetEpiPairs(0, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(6, 3.0), At(1, 7.0), At(3, 5.0)}};
  model._records[0].effects.qtl_num = 1;
  model._records[0].triplets.tri_num = 1;
  model._records[0].effects.qtl_a = {0.5};
  model._records[0].effects.qtl_ae = {{0.2, -0.2}};
  model._records[0].triplets.tri_aaa = {0.8};
  model._records[0].triplets.tri_aaae = {{0.3, -0.1}};
  model.SizeHeritLists();
  model.CalcuHeritability(0);
  const double va = model._coeff_var_a;
  const double vp = model.Record(0).herit.var_p;
  ASSERT_GT(vp, 0.0);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_a, 0.25 * va / vp);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.tri_herit_aaa[0], 0.64 * va * va * va / vp);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_t, 0.64 * va * va * va / vp);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_a_aa_aaa,
                   model.Record(0).herit.sum_herit_a + model.Record(0).herit.sum_herit_t);
  const double e1 = 0.09 * va * va * va / vp;
  const double e2 = 0.01 * va * va * va / vp;
  ASSERT_EQ(model.Record(0).herit.tri_herit_aaae.size(), 1u);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.tri_herit_aaae[0][1], e1);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.tri_herit_aaae[0][2], e2);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.tri_herit_aaae[0][0], e1 + e2);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_te, e1 + e2);
  const double ae = (0.04 + 0.04) * va / vp;
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ae, ae);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ie, 0.0);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ae_aae_aaae, ae + e1 + e2);
}

// The triplet heritability text shows a significant triplet's loci in list order; a trait
// whose only rows are triplet rows gets only the triplet totals.
TEST_F(TripletEnvironment, HeritabilityAndVarianceTexts) {
  Open<MCIM_T_GE> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {At(1, 2.0)});
  model.SetEpiPairs(0, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(6, 3.0), At(1, 7.0), At(3, 5.0)},
                                {At(1, 1.0), At(3, 1.0), At(5, 1.0)}};
  model._records[0].effects.qtl_num = 1;
  model._records[0].triplets.tri_num = 2;
  model._records[0].effects.qtl_a = {0.0};
  model._records[0].effects.qtl_sig = {0};
  model._records[0].effects.effect_rows = {"header"};
  model._records[0].pairs.epi_rows = {};
  model._records[0].pairs.epi_sig = {};
  model._records[0].effects.pop_mean = 10.0;
  model._records[0].triplets.tri_rows = {"header", "row"};
  model._records[0].triplets.tri_sig = {1, 0};
  model.SizeHeritLists();
  model._records[0].herit.tri_herit_aaa = {0.125, 0.5};
  model._records[0].herit.tri_herit_aaae = {{0.03, 0.01, 0.02}, {0.0, 0.0, 0.0}};
  model._records[0].herit.sum_herit_t = 0.625;
  model._records[0].herit.sum_herit_a_aa_aaa = 0.625;
  model._records[0].herit.sum_herit_te = 0.03;
  model._records[0].herit.sum_herit_ae_aae_aaae = 0.03;
  model.OutputHeritability(4, 15);
  EXPECT_EQ(model.Record(0).texts.tri_herit_text,
            "_triplet_heritability\n" + Cell("QTL_i", 10) + Cell("QTL_j", 10) + Cell("QTL_k", 10) +
                Cell("q^2(aaa)", 15) + Cell("q^2(aaae)", 15) + Cell("q^2(aaae1)", 15) +
                Cell("q^2(aaae2)", 15) + "\n" + Cell("2-2", 10) + Cell("1-1", 10) +
                Cell("1-3", 10) + Cell("0.1250", 15) + Cell("0.0300", 15) + Cell("0.0100", 15) +
                Cell("0.0200", 15) + "\n");
  model.OutputVarComp(4, 15);
  const std::string& text = model._records[0].texts.var_comp_text;
  const std::string labels = Cell("Q^2(T)", 15) + Cell("Q^2(A+AA+AAA)", 15) + Cell("Q^2(TE)", 15) +
                             Cell("Q^2(AE+AAE+AAAE)", 15) + " \n";  // wider than its cell
  const std::string values =
      Cell("0.6250", 15) + Cell("0.6250", 15) + Cell("0.0300", 15) + Cell("0.0300", 15) + "\n";
  EXPECT_NE(text.find("\n" + labels + values), std::string::npos) << text;
  EXPECT_EQ(text.find("Q^2(A)"), std::string::npos);

  // A trait whose triplets are none significant has an empty triplet text.
  model._records[0].triplets.tri_rows = {"header"};
  model.OutputHeritability(4, 15);
  EXPECT_EQ(model.Record(0).texts.tri_herit_text, "");
}

// Prediction loci: QTL first, then new pair loci, then new triplet loci in order; a triplet
// locus equal to a listed one takes its index.
TEST_F(TripletOneEnvironment, TripletLociJoinThePredictionLoci) {
  Open<MCIM_T> model(&pop_, settings);
  model._trait_num = 1;
  model._records.resize(1);
  model.SetQtlLoci(0, {At(1, 2.0)});
  model.SetEpiPairs(0, {{At(1, 2.0), At(5, 1.0)}});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(5, 1.0), At(3, 4.0), At(1, 6.0)},
                                {At(3, 4.0), At(6, 1.0), At(1, 2.0)}};
  model._records[0].triplets.tri_num = 2;
  model._records[0].pairs.epi_num = 1;
  model.PrepPredictQtl();
  EXPECT_EQ(model.Record(0).superior.pred_interval, (ivector{1, 5, 3, 1, 6}));
  EXPECT_EQ(model.Record(0).superior.pred_code_p1, (ivector{0, 0, 0, 0, 0}));
  EXPECT_EQ(model.Record(0).superior.pred_pair, (std::vector<ivector>{{0}, {1}}));
  EXPECT_EQ(model.Record(0).superior.pred_triplet, (std::vector<ivector>{{1, 2}, {2, 4}, {3, 0}}));
}

// G = sum A x + sum AA x x + sum AAA x x x with x = +1 (QQ), -1 (qq), 0 (Qq); the superior lines
// reach the largest and the smallest value over the homozygous genotypes.
TEST(TripletPrediction, GenotypicValuesAndSuperiorLinesFromHandMadeEffects) {
  FakePopulation pop;
  Open<MCIM_T> model(&pop);
  model._trait_num = 1;
  model._records.resize(1);
  const dvector a{0.5};
  const dvector aaa{1.0};
  const std::vector<ivector> no_pairs{{}, {}};
  const std::vector<ivector> triplet{{0}, {1}, {2}};
  const TripletTerms terms{&aaa, &triplet};
  struct Case {
    ivector codes;
    double value;
  } cases[] = {{{0, 0, 0}, 1.5},  {{1, 0, 0}, -1.5}, {{0, 1, 1}, 1.5},
               {{1, 1, 1}, -1.5}, {{0, 2, 0}, 0.5},  {{1, 1, 0}, 0.5}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(model.CalcuGenoValue(c.codes, a, {}, {}, {}, {}, {}, no_pairs, terms),
                     c.value);
  }
  model._records[0].effects.qtl_num = 1;
  model.SetQtlLoci(0, {At(1, 0.0)});
  const std::vector<dvector> A{{0.5}};
  const std::vector<dvector> none{{}};
  const std::vector<dvector> AAA{{1.0}};
  SuperiorGenotypes& superior = model._records[0].superior;
  superior.pred_code_p1 = {0, 0, 0};
  superior.pred_pair = no_pairs;
  superior.pred_triplet = triplet;
  const MCIM::GeneralColumns effects{A, none, none, none, none, none, AAA};
  using S = SuperiorGenotypes;
  // 0.5 x1 + x1 x2 x3 from all QQ (1.5): no single change raises it; the lowest line changes
  // the first locus (-1.5), after which no single change lowers it further.
  model.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_plus_value}, {&S::sl_plus_code}, -1,
                           true);
  EXPECT_DOUBLE_EQ(model.Record(0).superior.sl_plus_value, 1.5);
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, (ivector{0, 0, 0}));
  model.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_minus_value}, {&S::sl_minus_code},
                           -1, false);
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, (ivector{1, 0, 0}));
  EXPECT_DOUBLE_EQ(model.Record(0).superior.sl_minus_value, -1.5);
}

// Additive effects at four QTL and a triplet of the second QTL with two loci of no main
// effect: from all QQ no change of one locus raises the value above 2.2579 (the triplet term
// loses what the second QTL would gain), while qq at the second QTL and at one triplet locus
// gives 2.7161. Both superior lines are the extremes over all 64 lines, counted out here.
TEST(TripletPrediction, SuperiorLinesAreTheBestOverEveryLine) {
  FakePopulation pop;
  Open<MCIM_T> model(&pop);
  model._trait_num = 1;
  model._records.resize(1);
  const dvector a{0.7862, -0.2291, 0.9298, -0.4167};
  const double aaa = 0.3543;
  const std::vector<dvector> A{a}, none{{}}, AAA{{aaa}};
  SuperiorGenotypes& superior = model._records[0].superior;
  superior.pred_code_p1 = ivector(6, 0);
  superior.pred_pair = {{}, {}};
  superior.pred_triplet = {{1}, {4}, {5}};
  const MCIM::GeneralColumns effects{A, none, none, none, none, none, AAA};
  double high = -INFINITY, low = INFINITY;
  for (int m = 0; m < 64; ++m) {
    auto x = [m](int k) { return (m >> k) & 1 ? -1.0 : 1.0; };
    double v = 0.0;
    for (int k = 0; k < 4; ++k) v += a[k] * x(k);
    v += aaa * x(1) * x(4) * x(5);
    high = std::max(high, v);
    low = std::min(low, v);
  }
  ASSERT_NEAR(high, 2.7161, 1e-12);
  using S = SuperiorGenotypes;
  for (bool highest : {true, false}) {
    model.SearchSuperiorLine({&S::pred_code_p1}, effects, {&S::sl_plus_value}, {&S::sl_plus_code},
                             -1, highest);
    EXPECT_NEAR(model.Record(0).superior.sl_plus_value, highest ? high : low, 1e-12);
  }
}

// An effect whose P-value equals the effect level is left out of its table (P < level), so the
// prediction leaves it out as well; one just below is kept in both.
TEST(TripletPrediction, EffectAtTheLevelIsLeftOutOfTablesAndPrediction) {
  EnvPopulation pop;
  AnalysisSettings settings;
  settings.sl_effect = 0.05;
  Open<MCIM_T_GE> model(&pop, settings);
  model._trait_num = 1;
  model._records.resize(1);
  std::ostringstream row;
  EXPECT_FALSE(model.OutputEffect(1.0, 0.1, 0.05, row, 4, 12));
  EXPECT_TRUE(model.OutputEffect(1.0, 0.1, 0.0499999, row, 4, 12));
  model._records[0].effects.qtl_a = {1.0, 2.0};
  model._records[0].effects.qtl_a_p = {0.05, 0.0499999};
  model._records[0].triplets.tri_aaa = {3.0, 4.0};
  model._records[0].triplets.tri_aaa_p = {0.05, 0.01};
  model._records[0].effects.qtl_ae = {{0.3, 0.4}};
  model._records[0].effects.qtl_ae_p = {{0.05, 0.01}};
  model._records[0].triplets.tri_aaae = {{0.5, 0.6}};
  model._records[0].triplets.tri_aaae_p = {{0.2, 0.05}};
  model.FilterEffects();
  model.FilterEffectsGE();
  EXPECT_EQ(model.Record(0).effects.qtl_a, (dvector{0.0, 2.0}));
  EXPECT_EQ(model.Record(0).triplets.tri_aaa, (dvector{0.0, 4.0}));
  EXPECT_EQ(model.Record(0).effects.qtl_ae[0], (dvector{0.0, 0.4}));
  EXPECT_EQ(model.Record(0).triplets.tri_aaae[0], (dvector{0.0, 0.0}));
}

// Every record's value is the sum of its contributions; a triplet's contribution is
// AAA x1 x2 x3 at the record, and the triplet has its label column c-j^c-j^c-j.
TEST_F(TripletOneEnvironment, IndividualValuesCarryTheTripletContributions) {
  settings.display_scale = 1.0;
  settings.sl_effect = 0.05;
  Open<MCIM_T> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {At(1, 2.0)});
  model.SetEpiPairs(0, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(6, 3.0), At(1, 7.0), At(3, 5.0)}};
  model._records[0].effects.qtl_num = 1;
  model._records[0].triplets.tri_num = 1;
  model._records[0].effects.qtl_a = {0.5};
  model._records[0].effects.qtl_a_p = {0.01};
  model._records[0].pairs.epi_aa = {};
  model._records[0].triplets.tri_aaa = {-0.75};
  model._records[0].triplets.tri_aaa_p = {0.001};
  model.EstimateIndGeno();
  const dvector x1 = A(1, 1), x2 = A(0, 0), x3 = A(0, 2);
  ASSERT_EQ(model.Record(0).individuals.ind_tri_part.size(), 1u);
  const dvector& part = model.Record(0).individuals.ind_tri_part[0];
  ASSERT_EQ(part.size(), 24u);
  for (int rec = 0; rec < 24; ++rec)
    EXPECT_DOUBLE_EQ(part[rec], x1[rec] * x2[rec] * x3[rec] * -0.75);
  double total = 0.0, expected = 0.0;
  for (double v : model.Record(0).individuals.ind_value) total += v;
  for (int rec = 0; rec < 24; ++rec) expected += 0.5 * x2[rec] + part[rec];
  EXPECT_NEAR(total, expected, 1e-12);
  const std::string& text = model.Record(0).texts.ind_text;
  EXPECT_NE(text.find(Cell("Entry", 12) + Cell("G", 15) + Cell("1-1", 15) +
                      Cell("2-2^1-1^1-3", 15) + "\n"),
            std::string::npos)
      << text;
}

// The entries of the rows that follow a table's title line and its heading.
std::vector<std::string> TableEntries(const std::string& text, const std::string& title) {
  std::istringstream in(text.substr(text.find(title) + title.size()));
  std::string line;
  std::getline(in, line);  // the heading
  std::vector<std::string> entries;
  while (std::getline(in, line) && !line.empty()) entries.push_back(line.substr(0, line.find(' ')));
  return entries;
}

// A triplet whose AAA is not significant gives every record the value 0: one run of ties, in
// which both tables list the individuals in record order (the lowest table too).
TEST_F(TripletOneEnvironment, TiedValuesComeInRecordOrderInBothTables) {
  settings.display_scale = 0.25;
  settings.sl_effect = 0.05;
  Open<MCIM_T> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {});
  model.SetEpiPairs(0, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(6, 3.0), At(1, 7.0), At(3, 5.0)}};
  model._records[0].triplets.tri_num = 1;
  model._records[0].effects.qtl_a = {};
  model._records[0].pairs.epi_aa = {};
  model._records[0].triplets.tri_aaa = {0.8};
  model._records[0].triplets.tri_aaa_p = {0.2};
  model.EstimateIndGeno();
  const std::string& text = model.Record(0).texts.ind_text;
  const std::vector<std::string> first_six = {"I0", "I1", "I2", "I3", "I4", "I5"};
  EXPECT_EQ(TableEntries(text, "_for_25%_highest_value\n"), first_six) << text;
  EXPECT_EQ(TableEntries(text, "_for_25%_lowest_value\n"), first_six) << text;
}

// In environment e a triplet contributes (AAA + AAAE_e) x1 x2 x3 of each record of e, kept at
// the record's place in the environment's own record list.
TEST_F(TripletEnvironment, EnvironmentContributionsFollowTheEnvironmentRecords) {
  settings.display_scale = 1.0;
  Open<MCIM_T_GE> model(&pop_, settings);
  model.ImportData(0);
  model.SetQtlLoci(0, {});
  model.SetEpiPairs(0, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records)
    record.triplets.triplets = {{At(6, 3.0), At(1, 7.0), At(3, 5.0)}};
  model._records[0].triplets.tri_num = 1;
  model._records[0].effects.qtl_a = {};
  model._records[0].triplets.tri_aaa = {0.5};
  model._records[0].triplets.tri_aaa_p = {0.001};
  model._records[0].triplets.tri_aaae = {{0.25, -0.125}};
  model._records[0].triplets.tri_aaae_p = {{0.01, 0.02}};
  model.EstimateIndGeno();
  const dvector x1 = A(1, 1), x2 = A(0, 0), x3 = A(0, 2);
  ASSERT_EQ(model.Record(0).individuals.ind_tri_part_env.size(), 2u);
  const double effect[2] = {0.75, 0.375};
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE("environment " + std::to_string(e + 1));
    const dvector& part = model.Record(0).individuals.ind_tri_part_env[e][0];
    ASSERT_EQ(part.size(), 12u);
    for (int place = 0; place < 12; ++place) {
      const int rec = 2 * place + e;  // records alternate between E1 and E2
      EXPECT_DOUBLE_EQ(part[place], x1[rec] * x2[rec] * x3[rec] * effect[e]);
    }
    EXPECT_EQ(model.Record(0).individuals.ind_value_env[e].size(), 12u);
  }
  EXPECT_NE(model.Record(0).texts.ind_text.find("_environment_2\n"), std::string::npos);
}

// One "_plot_triplet" section per tested interval triple: its axes (the file's x along the
// third intervals) and its F values only; untested combinations of the axes are not written.
TEST_F(TripletOneEnvironment, PlotSectionsHoldOnlyTestedTriples) {
  settings.scan_3d = true;
  Open<MCIM_T> model(&pop_, settings);
  model._trait_num = 1;
  model._records.resize(1);
  model._records[0].tri_scan.tri_crit_f = 12.5;
  TriGrid& grid = model._records[0].tri_scan.tri_grid;
  grid.SetAxes({ivector{1, 3}, ivector{5}, ivector{6, 7}},
               {std::vector<dvector>{{0.0, 1.0}, {0.0}}, std::vector<dvector>{{0.0}},
                std::vector<dvector>{{0.0, 2.0}, {0.0}}});
  grid.StoreTriples({{1, 5, 6}, {3, 5, 7}});
  // Triple (1, 5, 6): x indexes 0..1, y 0, z 0..1; triple (3, 5, 7): the cell (2, 0, 2).
  for (int i = 0; i < 4; ++i) grid.Cell(i / 2, 0, i % 2) = 1.0 + i;
  grid.Cell(2, 0, 2) = 9.0;
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.precision(2);
  model.OutputPlotTriplet(0, os);
  EXPECT_EQ(os.str(),
            "_plot_triplet\n_critical_value 12.50\n_interval_x 6 6 ;\n_interval_y 5 ;\n"
            "_interval_z 1 1 ;\n_distance_x 0.00 2.00 ;\n_distance_y 0.00 ;\n"
            "_distance_z 0.00 1.00 ;\n1.00 2.00 ;\n\n3.00 4.00 ;\n\n\n"
            "_plot_triplet\n_critical_value 12.50\n_interval_x 7 ;\n_interval_y 5 ;\n"
            "_interval_z 3 ;\n_distance_x 0.00 ;\n_distance_y 0.00 ;\n_distance_z 0.00 ;\n"
            "9.00 ;\n\n\n");
}

}  // namespace
