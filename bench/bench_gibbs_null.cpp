// Calibration of the Gibbs sampler's P values under the null hypothesis: backcross-like
// trait data without any QTL, two unlinked 1/0 locus coefficients fitted as fixed effects,
// and the share of effects reported significant at 0.05 (near 0.05 when the standard errors
// are right), with the mean ratio of the Gibbs standard error to the least-squares one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "numerics/mixed_model.h"
#include "numerics/random.h"

namespace {

constexpr int kRecords = 200;
constexpr int kLoci = 2;

void BM_GibbsNullCalibration(benchmark::State& state) {
  const int simulations = static_cast<int>(state.range(0));
  const int sample = static_cast<int>(state.range(1));
  int significant = 0, effects = 0;
  double se_ratio = 0.0;
  for (auto _ : state) {
    int seed = -20261214;
    significant = 0;
    effects = 0;
    se_ratio = 0.0;
    for (int sim = 0; sim < simulations; ++sim) {
      dvector y(kRecords), ones(kRecords, 1.0);
      matrix loci(kLoci, dvector(kRecords));
      for (int rec = 0; rec < kRecords; ++rec) {
        for (dvector& x : loci) x[rec] = StatFunc::UniformDev(0.0, 1.0, &seed) < 0.5 ? 1.0 : 0.0;
        y[rec] = 10.0 + 0.4 * StatFunc::NormalDev(&seed);
      }
      mixed_model model;
      model.import(y);
      model.push_back_X(ones);
      for (const dvector& x : loci) model.push_back_X(x);
      model.gibbs_sampling(false, sample);
      // Least-squares standard error of each locus, sqrt(s^2 / Sxx) with Sxx the centred sum of
      // squares of its coefficient; s^2 is taken about the mean alone, the loci having no
      // effect and being nearly orthogonal once centred.
      double mean_y = 0.0;
      for (double v : y) mean_y += v / kRecords;
      for (int k = 0; k < kLoci; ++k) {
        double b = 0.0, se = 0.0, p = 0.0;
        model.output_b(&b, &se, &p, kLoci - 1 - k);
        const dvector& x = loci[k];
        double mean_x = 0.0;
        for (double v : x) mean_x += v / kRecords;
        double sxx = 0.0;
        for (double v : x) sxx += (v - mean_x) * (v - mean_x);
        double rss = 0.0;
        for (int rec = 0; rec < kRecords; ++rec) rss += (y[rec] - mean_y) * (y[rec] - mean_y);
        se_ratio += se / std::sqrt(rss / (kRecords - 1 - kLoci) / sxx);
        significant += p < 0.05 ? 1 : 0;
        ++effects;
      }
    }
  }
  state.counters["effects"] = effects;
  state.counters["share_significant"] = static_cast<double>(significant) / effects;
  state.counters["se_over_ls_se"] = se_ratio / effects;
}

BENCHMARK(BM_GibbsNullCalibration)->Args({50, 20000})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
