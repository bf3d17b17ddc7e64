// Timing of the variance-component fit of the heritabilities: MINQUE(1) of the population mean,
// individuals with two records each as the genotype component, and the residual, by the dense
// solve and by the solve kept in blocks, at 300 to 10,000 records; and the solve kept in blocks
// when the two records are in two environments with an environment component and two
// QTL-by-environment columns per environment, which link all records into one block. Peak memory is best read
// with one benchmark per run (--benchmark_filter) under /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <random>

#include "numerics/matrix.h"
#include "numerics/mixed_model.h"

namespace {

// n records of n/2 individuals, each measured twice; the two records of an individual are
// n/2 rows apart, as in a data file with the replications one after the other.
struct Design {
  dvector y;
  ivector individual;  // individual of every record
  int individuals;
};

Design make_design(int n) {
  std::mt19937 gen(5251949);
  std::normal_distribution<double> noise(0.0, 1.0);
  const int individuals = n / 2;
  Design d;
  d.individuals = individuals;
  dvector effect(individuals);
  for (double& e : effect) e = noise(gen);
  d.y.resize(n);
  for (int i = 0; i < n; ++i) {
    d.individual.push_back(i % individuals);
    d.y[i] = 10.0 + effect[i % individuals] + noise(gen);
  }
  return d;
}

// The genotype component as indicator columns (dense) or by levels (blocks).
void load(const Design& d, mixed_model& m, bool by_levels) {
  m.import(d.y);
  m.push_back_X(dvector(d.y.size(), 1.0));
  if (by_levels) {
    m.push_back_U_levels(d.individual, d.individuals);
  } else {
    matrix genotypes(d.individuals, dvector(d.y.size(), 0.0));
    for (std::size_t i = 0; i < d.y.size(); ++i) genotypes[d.individual[i]][i] = 1.0;
    m.push_back_U(genotypes);
  }
  m.set_method_option(1, 1, 1);
}

void BM_MinqueDense(benchmark::State& state) {
  const Design d = make_design(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    mixed_model m;
    load(d, m, false);
    m.var_est();
    benchmark::DoNotOptimize(m.var().data());
  }
}
BENCHMARK(BM_MinqueDense)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->ArgNames({"n"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_MinqueBlocks(benchmark::State& state) {
  const Design d = make_design(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    mixed_model m;
    load(d, m, true);
    m.minque1_blocks();
    benchmark::DoNotOptimize(m.var().data());
  }
}
BENCHMARK(BM_MinqueBlocks)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->ArgNames({"n"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The design above with record i in environment i / individuals: the environment by levels and,
// before the genotypes, two QTL-by-environment components with one column per environment
// (coefficients -1, 0, 1 within the environment), as the models with environments fit them.
void load_environments(const Design& d, mixed_model& m) {
  const int n = static_cast<int>(d.y.size());
  m.import(d.y);
  m.push_back_X(dvector(n, 1.0));
  ivector environment(n);
  for (int i = 0; i < n; ++i) environment[i] = i / d.individuals;
  m.push_back_U_levels(environment, 2);
  std::mt19937 gen(20261215);
  std::uniform_int_distribution<int> code(-1, 1);
  for (int q = 0; q < 2; ++q) {
    matrix columns(2, dvector(n, 0.0));
    for (int i = 0; i < n; ++i) columns[environment[i]][i] = code(gen);
    m.push_back_U(columns);
  }
  m.push_back_U_levels(d.individual, d.individuals);
  m.set_method_option(1, 1, 1);
}

void BM_MinqueBlocksEnvironments(benchmark::State& state) {
  const Design d = make_design(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    mixed_model m;
    load_environments(d, m);
    m.minque1_blocks();
    benchmark::DoNotOptimize(m.var().data());
  }
}
BENCHMARK(BM_MinqueBlocksEnvironments)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(6000)
    ->ArgNames({"n"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
