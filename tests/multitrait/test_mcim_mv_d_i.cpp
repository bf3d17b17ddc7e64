// The dominance and epistasis models of trait groups on hand-set effects: the pair block of
// each class, q^2 of every QTL and pair effect with their totals and texts, the heterosis of
// the pairs kept for a trait, the tie code of the superior-line search at loci without effect,
// and a run on the F2 example with planted pairs: the effect and epistasis tables of every
// trait as each class writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_i.h"
#include "multitrait/mcim_mv_d_if.h"
#include "mv_fixture.h"
#include "population/data.h"
#include "selection/intv_slct_mv_d_i.h"
#include "selection/intv_slct_mv_d_if.h"

using mv_test::Plant;
using mv_test::PlantGroups;

namespace {

// The lists of both classes open to the tests.
#define OPEN_MEMBERS          \
  using MCIM::_coeff_var_a;   \
  using MCIM::_coeff_var_d;   \
  using MCIM::_records;       \
  using MCIM::_trait_num;     \
  using MCIM::QtlLoci;        \
  using MCIM::SetQtlLoci;     \
  using MCIM_MV::_records_mv; \
  using MCIM_MV::_groups_mv;

class OpenMVDI : public MCIM_MV_D_I {
 public:
  OpenMVDI(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_I>(pop, settings), settings) {}
  OPEN_MEMBERS
};

class OpenMVDIF : public MCIM_MV_D_IF {
 public:
  OpenMVDIF(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MV_D_IF>(pop, settings), settings),
        MCIM_MV_D_IF(pop, nullptr, settings) {}
  OPEN_MEMBERS
};

#undef OPEN_MEMBERS

// A cell of the texts: left-aligned in 15.
std::string Cell(const std::string& text) {
  std::ostringstream os;
  os << std::left << std::setw(15) << text;
  return os.str();
}

// The interval label of a locus as the texts write it (10 wide).
std::string Label(const MCIM& model, int interval) {
  std::ostringstream os;
  os << std::left;
  model.OutputInterval(os, 10, interval);
  return os.str();
}

const std::string kF2Epi = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup_epi";

AnalysisSettings EpistasisSettings(bool high_order) {
  AnalysisSettings settings = mv_test::QuickSettings();
  settings.epistasis = true;
  settings.high_order_epistasis = high_order;
  settings.scan_2d = true;
  return settings;
}

// One group of one trait with two QTL (intervals 4 and 24) and two pairs (intervals 17 x 24 and
// 4 x 17); pair 0 is kept for the trait, pair 1 is not. V(P) = 2.
template <typename Model>
void SetHandEffects(Model& m, bool full) {
  m._trait_num = 1;
  m._records.resize(1);
  PlantGroups(m._records_mv, m._groups_mv, {1});
  m.SetQtlLoci(0, {{0, 4, 5.0, {30.0, 40.0}}, {0, 24, 5.0, {10.0, 20.0}}});
  m._records.resize(1);
  for (TraitRecord& record : m._records) record.pairs.epi_pair = std::vector<LocusPair>(2);
  m._records[0].pairs.epi_pair[0] = {Locus{0, 17, 5.0, {50.0, 60.0}},
                                     Locus{0, 24, 5.0, {10.0, 20.0}}};
  m._records[0].pairs.epi_pair[1] = {Locus{0, 4, 5.0, {30.0, 40.0}},
                                     Locus{0, 17, 5.0, {50.0, 60.0}}};
  m._records[0].pairs.epi_num = 2;
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{1.0, -0.4}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.8, 0.2}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.6, 0.2}}});
  if (full) {
    Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_ad, {{{0.4, 0.0}}});
    Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_da, {{{-0.8, 0.0}}});
    Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_dd, {{{1.2, 0.4}}});
  }
  Plant(m._records_mv, &TraitRecord::herit, &Heritabilities::var_p, {{2.0}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::pop_mean, {{10.0}});
  Plant(m._records_mv, &TraitRecord::herit, &Heritabilities::var_g_ratio, {{0.6}});
  Plant(m._records_mv, &TraitRecord::herit, &Heritabilities::var_e_ratio, {{0.4}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_sig, {{{1, 1}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_sig, {{{1, 0}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows,
        {{{"head", "row 1", "row 2"}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head", "pair 1"}}});
}

// The pair block of the two-dimensional search and of the estimator. Columns over three records
// (QQ/Qq, Qq/QQ, qq/qq at the two loci): a_i (1, 0, -1), d_i (-0.5, 0.5, -0.5), a_j (0, 1, -1),
// d_j (0.5, -0.5, -0.5). The additive-by-additive class tests AA alone; the full class tests the
// four effects its estimator fits, AA, AD, DA and DD.
TEST(TraitGroupPairBlockTest, EachClassTestsThePairEffectsItFits) {
  AnalysisSettings settings = EpistasisSettings(true);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  const dvector a_i = {1.0, 0.0, -1.0}, d_i = {-0.5, 0.5, -0.5};
  const dvector a_j = {0.0, 1.0, -1.0}, d_j = {0.5, -0.5, -0.5};
  matrix X;
  OpenMVDI additive(pop.get(), settings);
  additive.CalcuEpiCoeff(0, a_i, d_i, a_j, d_j, X);
  EXPECT_EQ(X, (matrix{{0.0, 0.0, 1.0}}));
  OpenMVDIF full(pop.get(), settings);
  full.CalcuEpiCoeff(0, a_i, d_i, a_j, d_j, X);
  EXPECT_EQ(X, (matrix{{0.0, 0.0, 1.0}, {0.5, 0.0, 0.5}, {0.0, 0.5, 0.5}, {-0.25, -0.25, 0.25}}));
}

// F2: cA = 0.5 (variance of 1, 0, -1 at 1/4, 1/2, 1/4) and cD = 0.25 (of -0.5, 0.5, -0.5).
// q^2(a) = 0.5 a^2 / 2: 0.25 and 0.04 (Q^2(A) 0.29); q^2(d) = 0.25 d^2 / 2: 0.08 and 0.005
// (Q^2(D) 0.085); q^2(aa) = 0.25 aa^2 / 2: 0.045 and 0.005. The full class adds q^2(ad) =
// 0.125 ad^2 / 2 = 0.01, q^2(da) = 0.04 and q^2(dd) = 0.0625 dd^2 / 2: 0.045 and 0.005, so
// Q^2(I) = 0.15 there and 0.05 in the additive-by-additive class; Q^2(A+AA) = 0.34 in both.
// Only pair 0 has a heritability line; pair 1 counts in the totals.
TEST(TraitGroupPairHeritTest, SharesOfEveryEffectTheirTotalsAndTexts) {
  AnalysisSettings settings = EpistasisSettings(true);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  const OpenMVDI labels(pop.get(), settings);
  const std::string qtl_text = "_QTL_heritability\n" + Cell("QTL").substr(0, 10) + Cell("q^2(a)") +
                               Cell("q^2(d)") + "\n" + Label(labels, 4) + Cell("0.2500") +
                               Cell("0.0800") + "\n" + Label(labels, 24) + Cell("0.0400") +
                               Cell("0.0050") + "\n";
  const auto varcomp = [](const std::string& q2_i) {
    return "_variance_components (population mean: 10.0000\tphenotypic variance: 2.0000)\n" +
           Cell("V(G)/V(P)") + Cell("V(e)/V(P)") + "\n" + Cell("0.6000") + Cell("0.4000") + "\n" +
           Cell("Q^2(A)") + Cell("Q^2(D)") + Cell("Q^2(I)") + Cell("Q^2(A+AA)") + "\n" +
           Cell("0.2900") + Cell("0.0850") + Cell(q2_i) + Cell("0.3400") + "\n";
  };
  {
    SCOPED_TRACE("MCIM_MV_D_I");
    OpenMVDI m(pop.get(), settings);
    m.ImportData(0);
    SetHandEffects(m, false);
    m.CalcuTraitQtlHerit(0, 0);
    ASSERT_DOUBLE_EQ(m._coeff_var_a, 0.5);
    ASSERT_DOUBLE_EQ(m._coeff_var_d, 0.25);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.sum_herit_i, 0.05, 1e-12);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.sum_herit_a_aa, 0.34, 1e-12);
    m.OutputHeritability(4, 15);
    m.OutputVarComp(4, 15);
    EXPECT_EQ(m.GroupRecord(0, 0).texts.herit_text, qtl_text);
    EXPECT_EQ(m.GroupRecord(0, 0).texts.epi_herit_text,
              "_epistasis_heritability\n" + Cell("QTL_i").substr(0, 10) +
                  Cell("QTL_j").substr(0, 10) + Cell("q^2(aa)") + "\n" + Label(m, 17) +
                  Label(m, 24) + Cell("0.0450") + "\n");
    EXPECT_EQ(m.GroupRecord(0, 0).texts.var_comp_text, varcomp("0.0500"));
  }
  {
    SCOPED_TRACE("MCIM_MV_D_IF");
    OpenMVDIF m(pop.get(), settings);
    m.ImportData(0);
    SetHandEffects(m, true);
    m.CalcuTraitQtlHerit(0, 0);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.epi_herit_ad[0], 0.01, 1e-12);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.epi_herit_da[0], 0.04, 1e-12);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.epi_herit_dd[1], 0.005, 1e-12);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.sum_herit_i, 0.15, 1e-12);
    EXPECT_NEAR(m.GroupRecord(0, 0).herit.sum_herit_a_aa, 0.34, 1e-12);
    m.OutputHeritability(4, 15);
    m.OutputVarComp(4, 15);
    EXPECT_EQ(m.GroupRecord(0, 0).texts.herit_text, qtl_text);
    EXPECT_EQ(m.GroupRecord(0, 0).texts.epi_herit_text,
              "_epistasis_heritability\n" + Cell("QTL_i").substr(0, 10) +
                  Cell("QTL_j").substr(0, 10) + Cell("q^2(aa)") + Cell("q^2(ad)") +
                  Cell("q^2(da)") + Cell("q^2(dd)") + "\n" + Label(m, 17) + Label(m, 24) +
                  Cell("0.0450") + Cell("0.0100") + Cell("0.0400") + Cell("0.0450") + "\n");
    EXPECT_EQ(m.GroupRecord(0, 0).texts.var_comp_text, varcomp("0.1500"));
    // A trait without rows shows the shares of V(P) and two empty lines.
    Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::effect_rows, {{{}}});
    Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head"}}});
    m.OutputVarComp(4, 15);
    const std::string& bare = m.GroupRecord(0, 0).texts.var_comp_text;
    EXPECT_EQ(bare.substr(bare.size() - 2), "\n\n");
    EXPECT_EQ(bare.find("Q^2"), std::string::npos);
  }
}

// QTL: a (-0.3, 0.4), d (0.8, -0.2); pair 0 (kept): aa 0.5, ad 0.2, da 0.4, dd 1.0; pair 1 (not
// kept) carries effects that must not count. Genotypic values over the kept effects: P1 =
// (-0.3 - 0.4) + (0.4 + 0.1) + (0.5 - 0.1 - 0.2 + 0.25) = 0.25, P2 = (0.3 - 0.4) + (-0.4 + 0.1)
// + (0.5 + 0.1 + 0.2 + 0.25) = 0.65, F1 = 0.4 - 0.1 + 0.25 = 0.55: mid-parent heterosis 0.1
// (= 0.8 - 0.2 - aa), better-parent heterosis 0.55 - 0.65 = -0.1, Hr(qq) of pair 0 = -0.5.
TEST(TraitGroupPairHeterosisTest, PairsKeptForTheTraitAddMinusAA) {
  AnalysisSettings settings = EpistasisSettings(true);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  OpenMVDIF m(pop.get(), settings);
  m.ImportData(0);
  SetHandEffects(m, true);
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{-0.3, 0.4}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.8, -0.2}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {{{0.5, 0.9}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_ad, {{{0.2, 1.0}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_da, {{{0.4, 1.0}}});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_dd, {{{1.0, 1.0}}});
  m.CalcuHeterosis(0, 0);
  EXPECT_NEAR(m.GroupRecord(0, 0).heterosis.hmp_general, 0.1, 1e-12);
  EXPECT_NEAR(m.GroupRecord(0, 0).heterosis.hbp_general, -0.1, 1e-12);
  m.OutputQtlHeterosis(4, 15);
  m.OutputHeterosis(4, 15);
  EXPECT_EQ(m.GroupRecord(0, 0).heterosis.epi_heterosis_text,
            "_epistasis_heterosis\n" + Cell("QTL_i").substr(0, 10) + Cell("QTL_j").substr(0, 10) +
                Cell("Hr(qq)") + "\n" + Label(m, 17) + Label(m, 24) + Cell("-0.5000") + "\n");
  EXPECT_EQ(m.GroupRecord(0, 0).heterosis.qtl_heterosis_text,
            "_QTL_heterosis\n" + Cell("QTL").substr(0, 10) + Cell("HMP(q)") + Cell("HBP(q)") +
                "\n" + Label(m, 4) + Cell("0.8000") + Cell("0.5000") + "\n" + Label(m, 24) +
                Cell("-0.2000") + Cell("-0.6000") + "\n");
  EXPECT_EQ(m.GroupRecord(0, 0).heterosis.heterosis_text,
            "_heterosis\n" + Cell("Hr") + Cell("general") + "\n" + Cell("mid-parent") +
                Cell("0.1000") + "\n" + Cell("better parent") + Cell("-0.1000") + "\n");
  // Without a pair row the trait has no "_epistasis_heterosis" text.
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_rows, {{{"head"}}});
  m.OutputQtlHeterosis(4, 15);
  EXPECT_EQ(m.GroupRecord(0, 0).heterosis.epi_heterosis_text, "");
}

// The superior-line search over the prediction loci of the group (its QTL, then the pair loci
// that are no QTL): a pair whose four effects are not significant leaves its loci without any
// effect, so both homozygotes are alike there and the search marks them with the tie code
// "QQ/qq" (code 3), whose value is that of either homozygote. The QTL takes QQ (a 1.0 > 0).
TEST(TraitGroupPairSuperiorTest, LociWithoutEffectGetTheTieOfTheHomozygotes) {
  AnalysisSettings settings = EpistasisSettings(true);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  OpenMVDIF m(pop.get(), settings);
  m.ImportData(0);
  SetHandEffects(m, true);
  m._records[0].pairs.epi_pair.resize(1);
  m._records[0].pairs.epi_num = 1;
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {{{1.0, 0.0}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, {{{0.001, 0.9}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {{{0.4, 0.0}}});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p, {{{0.001, 0.9}}});
  for (dvector PairEffects::*effect :
       {&PairEffects::epi_aa, &PairEffects::epi_ad, &PairEffects::epi_da, &PairEffects::epi_dd}) {
    Plant(m._records_mv, &TraitRecord::pairs, effect, {{{0.7}}});
  }
  for (dvector PairEffects::*p : {&PairEffects::epi_aa_p, &PairEffects::epi_ad_p,
                                  &PairEffects::epi_da_p, &PairEffects::epi_dd_p}) {
    Plant(m._records_mv, &TraitRecord::pairs, p, {{{0.3}}});
  }
  m.PrepPredictQtl();
  m.PrepEffectTables();
  m.FilterEffects();
  EXPECT_EQ(m.GroupRecord(0, 0).superior.pred_interval, (ivector{4, 24, 17}));
  using S = SuperiorGenotypes;
  m.SearchSuperiorLine({&S::pred_code_p1}, m.MainEffects(), {&S::sl_plus_value}, {&S::sl_plus_code},
                       -1, true);
  m.SearchSuperiorLine({&S::pred_code_p1}, m.MainEffects(), {&S::sl_minus_value},
                       {&S::sl_minus_code}, -1, false);
  const SuperiorGenotypes& superior = m.GroupRecord(0, 0).superior;
  EXPECT_EQ(superior.sl_plus_code, (ivector{0, 3, 3}));
  EXPECT_EQ(superior.sl_minus_code, (ivector{1, 3, 3}));
  EXPECT_DOUBLE_EQ(superior.sl_plus_value, 1.0 - 0.2);
  EXPECT_DOUBLE_EQ(superior.sl_minus_value, -1.0 - 0.2);
}

// Two traits of one group over four QTL and a locus that only a pair names. Trait 1: additive
// effects with an AA pair between the second QTL and that locus, where one-locus changes from
// all QQ stop at 2.2579 and the best line gives 2.7161. Trait 2: D 1 at the first and third
// QTL with DD 8 between them, whose heterozygotes gain only together (Qq Qq 3.0 against 1.2
// for the line). The printed lines and hybrids are the extremes over every genotype.
TEST(TraitGroupPairSuperiorTest, LinesAndHybridsAreTheBestOverEveryGenotype) {
  AnalysisSettings settings = EpistasisSettings(true);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  OpenMVDIF m(pop.get(), settings);
  m.ImportData(0);
  m._trait_num = 1;
  m._records.resize(1);
  PlantGroups(m._records_mv, m._groups_mv, {2});
  const Locus q0{0, 4, 5.0, {30.0, 40.0}}, q1{0, 24, 5.0, {10.0, 20.0}},
      q2{0, 17, 5.0, {50.0, 60.0}}, q3{0, 10, 5.0, {40.0, 45.0}}, only{0, 12, 5.0, {0.0, 9.0}};
  m.SetQtlLoci(0, {q0, q1, q2, q3});
  m._records.resize(1);
  for (TraitRecord& record : m._records)
    record.pairs.epi_pair = {LocusPair{q1, only}, LocusPair{q0, q2}};
  m._records[0].pairs.epi_num = 2;
  const std::vector<dvector> a = {{0.7862, -0.2291, 0.9298, -0.4167}, {0.1, 0.0, 0.1, 0.0}};
  const std::vector<dvector> d = {{0.0, 0.0, 0.0, 0.0}, {1.0, 0.0, 1.0, 0.0}};
  const std::vector<dvector> aa = {{0.3543, 0.0}, {0.0, 0.0}};
  const std::vector<dvector> dd = {{0.0, 0.0}, {0.0, 8.0}};
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a, {a});
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d, {d});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_aa, {aa});
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_dd, {dd});
  const std::vector<std::vector<dvector>> no_pair_effect = {{dvector(2, 0.0), dvector(2, 0.0)}};
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_ad, no_pair_effect);
  Plant(m._records_mv, &TraitRecord::pairs, &PairEffects::epi_da, no_pair_effect);
  const std::vector<std::vector<dvector>> qtl_p = {{dvector(4, 0.01), dvector(4, 0.01)}};
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_a_p, qtl_p);
  Plant(m._records_mv, &TraitRecord::effects, &QtlEffects::qtl_d_p, qtl_p);
  for (dvector PairEffects::*p : {&PairEffects::epi_aa_p, &PairEffects::epi_ad_p,
                                  &PairEffects::epi_da_p, &PairEffects::epi_dd_p}) {
    Plant(m._records_mv, &TraitRecord::pairs, p, {{dvector(2, 0.01), dvector(2, 0.01)}});
  }
  m.PredictSuperior();
  ASSERT_EQ(m.GroupRecord(0, 0).superior.pred_interval, (ivector{4, 24, 17, 10, 12}));

  const double x[] = {1.0, -1.0, 0.0}, z[] = {-0.5, -0.5, 0.5};
  auto fixed = [](double v) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(4) << v;
    return os.str();
  };
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    // The extreme over every genotype of the five loci with codes below radix.
    auto extreme = [&](int radix, bool highest) {
      double best = highest ? -INFINITY : INFINITY;
      int count = 1;
      for (int k = 0; k < 5; ++k) count *= radix;
      for (int mask = 0; mask < count; ++mask) {
        int g[5];
        for (int k = 0, rest = mask; k < 5; ++k, rest /= radix) g[k] = rest % radix;
        double v = 0.0;
        for (int k = 0; k < 4; ++k) v += a[t][k] * x[g[k]] + d[t][k] * z[g[k]];
        v += aa[t][0] * x[g[1]] * x[g[4]] + dd[t][0] * z[g[1]] * z[g[4]];
        v += aa[t][1] * x[g[0]] * x[g[2]] + dd[t][1] * z[g[0]] * z[g[2]];
        best = highest ? std::max(best, v) : std::min(best, v);
      }
      return best;
    };
    struct Extreme {
      const char* row;
      double found;
      int radix;
      bool highest;
    } extremes[] = {{"SuperiorLine(+)", m.GroupRecord(0, t).superior.sl_plus_value, 2, true},
                    {"SuperiorLine(-)", m.GroupRecord(0, t).superior.sl_minus_value, 2, false},
                    {"SuperiorHybrid(+)", m.GroupRecord(0, t).superior.sh_plus_value, 3, true},
                    {"SuperiorHybrid(-)", m.GroupRecord(0, t).superior.sh_minus_value, 3, false}};
    const std::string& text = m.GroupRecord(0, t).texts.superior_text;
    for (const Extreme& e : extremes) {
      SCOPED_TRACE(e.row);
      const double best = extreme(e.radix, e.highest);
      EXPECT_NEAR(e.found, best, 1e-12);
      const std::string label = e.row;
      EXPECT_NE(text.find(label + std::string(20 - label.size(), ' ') + fixed(best)),
                std::string::npos)
          << text;
    }
  }
  EXPECT_NEAR(m.GroupRecord(0, 0).superior.sl_plus_value, 2.7161, 1e-12);
  EXPECT_NEAR(m.GroupRecord(0, 1).superior.sh_plus_value, 3.0, 1e-12);
}

// A run on the F2 example with planted pairs (epistasis on, quick settings): every trait's
// effect table carries the A and D columns, its epistasis table the pair effects of the class
// (AA; or AA, AD, DA, DD) and every pair row their cells. The group of all traits finds the
// pair planted on every trait (chromosome 2 x chromosome 3).
template <typename Model>
void CheckTablesOfARun(const std::vector<std::string>& effects) {
  AnalysisSettings settings = EpistasisSettings(effects.size() == 4);
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kF2Epi + ".map", kF2Epi + ".txt", settings);
  Model model(pop.get(), settings);
  model.ImportData(0);
  model.GenomeScan();
  model.EstimateEffect(settings.precision);
  const int name_width = model.NameWidth();
  std::ostringstream qtl_head, pair_head;
  qtl_head << std::left << std::setw(10) << "QTL" << std::setw(name_width) << "interval"
           << std::setw(12) << "position" << std::setw(15) << "range";
  for (const char* effect : {"A", "D"}) {
    qtl_head << std::setw(12) << effect << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  }
  pair_head << std::left;
  for (const std::string side : {"i", "j"}) {
    pair_head << std::setw(10) << "QTL_" + side << std::setw(name_width) << "interval_" + side
              << std::setw(12) << "position_" + side << std::setw(15) << "range_" + side;
  }
  for (const std::string& effect : effects) {
    pair_head << std::setw(12) << effect << std::setw(12) << "SE" << std::setw(12) << "P-Value";
  }
  bool planted = false;
  for (int g = 0; g < model.TraitNum(); ++g) {
    const std::vector<Locus>& qtl = model.QtlLoci(g);
    const std::vector<LocusPair>& pairs = model.Record(g).pairs.epi_pair;
    for (int t = 0; t < model.TraitGroup(g).trait_num; ++t) {
      SCOPED_TRACE("group " + std::to_string(g) + " trait " + std::to_string(t));
      const std::vector<std::string>& rows = model.GroupRecord(g, t).effects.effect_rows;
      const std::vector<std::string>& pair_rows = model.GroupRecord(g, t).pairs.epi_rows;
      if (!qtl.empty()) {
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], qtl_head.str());
      }
      EXPECT_EQ(model.GroupRecord(g, t).pairs.epi_aa.size(), pairs.size());
      if (pairs.empty()) {
        EXPECT_TRUE(pair_rows.empty());
        continue;
      }
      ASSERT_FALSE(pair_rows.empty());
      EXPECT_EQ(pair_rows[0], pair_head.str());
      for (std::size_t r = 1; r < pair_rows.size(); ++r) {
        std::istringstream cells(pair_rows[r]);
        std::vector<std::string> words;
        for (std::string word; cells >> word;) words.push_back(word);
        ASSERT_EQ(words.size(), 8 + 3 * effects.size()) << pair_rows[r];
        planted =
            planted || (g == 0 && words[0].rfind("2-", 0) == 0 && words[4].rfind("3-", 0) == 0);
      }
    }
  }
  EXPECT_TRUE(planted);
}

TEST(TraitGroupPairRunTest, TablesOfEveryTraitHoldTheEffectsOfTheClass) {
  {
    SCOPED_TRACE("MCIM_MV_D_I");
    CheckTablesOfARun<OpenMVDI>({"AA"});
  }
  {
    SCOPED_TRACE("MCIM_MV_D_IF");
    CheckTablesOfARun<OpenMVDIF>({"AA", "AD", "DA", "DD"});
  }
}

}  // namespace
