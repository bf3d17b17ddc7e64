// Timing of the mixed model on designs of the size an effect estimation meets: MINQUE(1)
// variance components for 200 and 1000 records with 2 to 5 random components, and the Gibbs
// sampler at the default sample size with 5 QTL; and the start of the sampler in one environment
// (MINQUE(1) and least squares with the mean and 5 QTL, no random component) by the dense solves
// and by the solves kept in blocks, at 1000 to 10,000 records.
#include <benchmark/benchmark.h>

#include <random>

#include "numerics/matrix.h"
#include "numerics/mixed_model.h"

namespace {

constexpr int kEnvironments = 4;
constexpr int kReplications = 2;

// Records of individuals grown in kEnvironments environments with kReplications blocks each;
// QTL genotypes coded -1, 0, 1 (additive) and 0, 1 (dominance) as in an F2.
struct Design {
  dvector y;
  matrix fixed;                // mean, then additive and dominance columns of every QTL
  std::vector<matrix> random;  // replication blocks, environments, QTL-by-environment terms
};

Design make_design(int n, int qtl, int components) {
  std::mt19937 gen(5251949);
  std::uniform_int_distribution<int> genotype(0, 2);
  std::normal_distribution<double> noise(0.0, 1.0);
  Design d;
  d.fixed.push_back(dvector(n, 1.0));
  matrix additive(qtl, dvector(n)), dominance(qtl, dvector(n));
  ivector env(n), block(n);
  for (int i = 0; i < n; ++i) {
    env[i] = i % kEnvironments;
    block[i] = env[i] * kReplications + (i / kEnvironments) % kReplications;
    for (int q = 0; q < qtl; ++q) {
      const int g = genotype(gen);
      additive[q][i] = g - 1.0;
      dominance[q][i] = g == 1 ? 1.0 : 0.0;
    }
  }
  for (int q = 0; q < qtl; ++q) {
    d.fixed.push_back(additive[q]);
    d.fixed.push_back(dominance[q]);
  }
  matrix env_block(kEnvironments, dvector(n, 0.0));
  matrix rep_block(kEnvironments * kReplications, dvector(n, 0.0));
  for (int i = 0; i < n; ++i) {
    env_block[env[i]][i] = 1.0;
    rep_block[block[i]][i] = 1.0;
  }
  d.random.push_back(rep_block);
  d.random.push_back(env_block);
  for (int q = 0; d.random.size() < static_cast<size_t>(components); ++q) {
    matrix qe;
    MatFunc::coeff_interaction(additive[q % qtl], env_block, qe);
    d.random.push_back(qe);
  }
  d.y.resize(n);
  for (int i = 0; i < n; ++i) {
    d.y[i] = 10.0 + 0.8 * additive[0][i] + 0.5 * dominance[0][i] + 0.3 * env[i] +
             0.2 * (block[i] % kReplications) + noise(gen);
  }
  return d;
}

void load(const Design& d, mixed_model& m) {
  m.import(d.y);
  m.push_back_X(d.fixed);
  for (const matrix& u : d.random) m.push_back_U(u);
  m.set_method_option(1, 1, 1);
}

void BM_Minque(benchmark::State& state) {
  const Design d =
      make_design(static_cast<int>(state.range(0)), 5, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    mixed_model m;
    load(d, m);
    m.var_est();
    benchmark::DoNotOptimize(m.var().data());
  }
}
BENCHMARK(BM_Minque)
    ->ArgsProduct({{200, 1000}, {2, 3, 4, 5}})
    ->ArgNames({"n", "K"})
    ->Unit(benchmark::kMillisecond);

// Default sample size 20000 (220000 iterations) with 5 QTL: 11 fixed columns and the
// replication, environment and five QTL-by-environment components (m = 43 effects).
void BM_Gibbs(benchmark::State& state) {
  const Design d = make_design(static_cast<int>(state.range(0)), 5, 7);
  for (auto _ : state) {
    mixed_model m;
    load(d, m);
    m.gibbs_sampling(false, 20000);
    benchmark::DoNotOptimize(m.b().data());
  }
}
BENCHMARK(BM_Gibbs)->Arg(400)->ArgNames({"n"})->Unit(benchmark::kMillisecond)->Iterations(1);

// The delete-one jackknife of one environment refits the model n times.
void BM_Jackknife(benchmark::State& state) {
  const Design d = make_design(static_cast<int>(state.range(0)), 5, 2);
  for (auto _ : state) {
    mixed_model m;
    load(d, m);
    m.jackknife(false, true, false, 1);
    benchmark::DoNotOptimize(m.b_se().data());
  }
}
BENCHMARK(BM_Jackknife)->Arg(200)->ArgNames({"n"})->Unit(benchmark::kMillisecond)->Iterations(1);

// One environment: the fixed columns alone, the residual the only variance component.
void BM_SingleEnvironmentFit(benchmark::State& state) {
  Design d = make_design(static_cast<int>(state.range(0)), 5, 0);
  d.random.clear();
  for (auto _ : state) {
    mixed_model m;
    load(d, m);
    m.set_dense_solves(state.range(1) != 0);
    m.var_est();
    m.fixed_est(false);
    benchmark::DoNotOptimize(m.b().data());
  }
}
BENCHMARK(BM_SingleEnvironmentFit)
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({10000, 0})
    ->ArgNames({"n", "dense"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
