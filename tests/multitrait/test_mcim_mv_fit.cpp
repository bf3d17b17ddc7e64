// The effect fit of trait groups against a direct least-squares fit: with one environment and
// no replications every trait's model holds fixed columns only (the population block, the QTL
// columns, the pair columns), so the estimate read back for every QTL and pair effect must be
// the least-squares coefficient of that effect's own column, computed here from the normal
// equations of the same columns (the jackknife road of estimation keeps the full-data
// estimates).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_if.h"
#include "multitrait/mcim_mv_i.h"
#include "mv_fixture.h"
#include "population/data.h"
#include "selection/intv_slct_mv_d_if.h"
#include "selection/intv_slct_mv_i.h"

namespace {

// The least-squares coefficients of y on the columns X and their standard errors, from the
// normal equations by Gauss-Jordan elimination with partial pivoting.
void LeastSquares(const matrix& X, const dvector& y, dvector& b, dvector& se) {
  const std::size_t p = X.size();
  const std::size_t n = y.size();
  matrix A(p, dvector(2 * p + 1, 0.0));
  for (std::size_t i = 0; i < p; ++i) {
    for (std::size_t j = 0; j < p; ++j) {
      for (std::size_t r = 0; r < n; ++r) A[i][j] += X[i][r] * X[j][r];
    }
    for (std::size_t r = 0; r < n; ++r) A[i][p] += X[i][r] * y[r];
    A[i][p + 1 + i] = 1.0;
  }
  for (std::size_t c = 0; c < p; ++c) {
    std::size_t pivot = c;
    for (std::size_t i = c + 1; i < p; ++i) {
      if (std::fabs(A[i][c]) > std::fabs(A[pivot][c])) pivot = i;
    }
    std::swap(A[c], A[pivot]);
    const double d = A[c][c];
    for (double& v : A[c]) v /= d;
    for (std::size_t i = 0; i < p; ++i) {
      if (i == c) continue;
      const double f = A[i][c];
      for (std::size_t j = 0; j < A[i].size(); ++j) A[i][j] -= f * A[c][j];
    }
  }
  b.assign(p, 0.0);
  for (std::size_t i = 0; i < p; ++i) b[i] = A[i][p];
  double rss = 0.0;
  for (std::size_t r = 0; r < n; ++r) {
    double fit = 0.0;
    for (std::size_t i = 0; i < p; ++i) fit += X[i][r] * b[i];
    rss += (y[r] - fit) * (y[r] - fit);
  }
  const double sigma2 = rss / static_cast<double>(n - p);
  se.assign(p, 0.0);
  for (std::size_t i = 0; i < p; ++i) se[i] = std::sqrt(sigma2 * A[i][p + 1 + i]);
}

dvector Product(const dvector& x, const dvector& y) {
  dvector out(x.size());
  for (std::size_t r = 0; r < x.size(); ++r) out[r] = x[r] * y[r];
  return out;
}

// A trait-group model of either class with the inputs of its fit in reach.
template <typename Model, typename Selector>
class OpenModel : public Model {
 public:
  OpenModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<Selector>(pop, settings), settings),
        Model(pop, nullptr, settings) {}
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::CalcuPosCoeffA;
  using MCIM::CalcuPosCoeffD;
  using MCIM::SetQtlLoci;
  using MCIM_MV::_x_pop;
  using MCIM_MV::_y_mv;
};

struct Case {
  const char* name;
  const char* example;
  bool dominance;
  // The two-locus effects of the class: which loci columns (dominance or not) each multiplies.
  std::vector<std::array<bool, 2>> pair_effects;
};

// Plants two QTL and one pair in every group, fits, and compares every trait's estimates with
// the direct fit.
template <typename Model, typename Selector>
void CompareWithLeastSquares(const Case& c) {
  SCOPED_TRACE(c.name);
  AnalysisSettings settings = mv_test::QuickSettings();
  settings.epistasis = true;
  settings.gibbs_size = 0;
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + c.example;
  std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(prefix + ".map", prefix + ".txt", settings);
  OpenModel<Model, Selector> model(pop.get(), settings);
  model.ImportData(0);
  const Locus first{.interval = 2, .position = 4.0};
  const Locus second{.interval = 14, .position = 0.0};
  const Locus third{.interval = 25, .position = 6.0};
  for (int g = 0; g < model._trait_num; ++g) {
    model.SetQtlLoci(g, {first, second});
    model._records[g].pairs.epi_pair = {LocusPair{first, third}};
  }
  testing::internal::CaptureStdout();
  model.EstimateEffect(4);
  testing::internal::GetCapturedStdout();

  for (int g = 0; g < model._trait_num; ++g) {
    // The columns of the direct fit: the population block, A (and D) of both QTL, the pair's.
    matrix X = model._x_pop[g];
    dvector column, a_i, a_j, d_i, d_j;
    for (const Locus& locus : {first, second}) {
      model.CalcuPosCoeffA(column, g, locus.interval, locus.position);
      X.push_back(column);
    }
    if (c.dominance) {
      for (const Locus& locus : {first, second}) {
        model.CalcuPosCoeffD(column, g, locus.interval, locus.position);
        X.push_back(column);
      }
    }
    model.CalcuPosCoeffA(a_i, g, first.interval, first.position);
    model.CalcuPosCoeffA(a_j, g, third.interval, third.position);
    if (c.dominance) {
      model.CalcuPosCoeffD(d_i, g, first.interval, first.position);
      model.CalcuPosCoeffD(d_j, g, third.interval, third.position);
    }
    for (const std::array<bool, 2>& kind : c.pair_effects) {
      X.push_back(Product(kind[0] ? d_i : a_i, kind[1] ? d_j : a_j));
    }
    const std::size_t base = model._x_pop[g].size();
    for (int t = 0; t < model.TraitGroup(g).trait_num; ++t) {
      SCOPED_TRACE("group " + std::to_string(g) + " trait " + std::to_string(t));
      dvector b, se;
      LeastSquares(X, model._y_mv[g][t], b, se);
      const TraitRecord& record = model.GroupRecord(g, t);
      std::vector<double> estimates = {record.effects.qtl_a[0], record.effects.qtl_a[1]};
      if (c.dominance) {
        estimates.push_back(record.effects.qtl_d[0]);
        estimates.push_back(record.effects.qtl_d[1]);
      }
      const dvector PairEffects::*const pair_lists[] = {
          &PairEffects::epi_aa, &PairEffects::epi_ad, &PairEffects::epi_da, &PairEffects::epi_dd};
      for (std::size_t e = 0; e < c.pair_effects.size(); ++e) {
        ASSERT_EQ((record.pairs.*pair_lists[e]).size(), 1u);
        estimates.push_back((record.pairs.*pair_lists[e])[0]);
      }
      ASSERT_EQ(base + estimates.size(), X.size());
      for (std::size_t k = 0; k < estimates.size(); ++k) {
        EXPECT_NEAR(estimates[k], b[base + k], 1e-6 * se[base + k]) << "effect " << k;
      }
    }
  }
}

}  // namespace

TEST(TraitGroupFitTest, AdditiveAndAdditiveByAdditiveEffectsAreTheLeastSquaresOnes) {
  CompareWithLeastSquares<MCIM_MV_I, intv_slct_MV_I>(
      {"A and AA", "bc1_traitgroup_epi", false, {{false, false}}});
}

TEST(TraitGroupFitTest, DominanceAndFullTwoLocusEffectsAreTheLeastSquaresOnes) {
  CompareWithLeastSquares<MCIM_MV_D_IF, intv_slct_MV_D_IF>(
      {"A, D, AA, AD, DA, DD",
       "f2_traitgroup_epi",
       true,
       {{false, false}, {false, true}, {true, false}, {true, true}}});
}
