// Timing of the genotype coefficients that every test point of a genome scan needs: the
// position coefficients of all records at one test point, for an F2 and for a population of
// generation steps, and the marker coefficient matrix. The counter allocs_per_point counts
// heap allocations per call once the output vector has its size (it should be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "numerics/genetic_map.h"
#include "population/data_bxfy.h"
#include "population/data_f2.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The replaced operator new allocates with malloc, so free is the matching release; GCC cannot
// see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kMarkers = 100;
constexpr double kSpacing = 5.0;  // cM between adjacent markers

// One chromosome of kMarkers markers kSpacing apart; individuals with pseudo-random codes
// P1, P2, F1 and 10 % missing; one trait over all individuals.
template <typename Pop>
class ScanPop : public Pop {
 public:
  ScanPop(int pop_type, const std::vector<int>& steps, int individuals)
      : Pop(FileDialect::own, static_cast<PopCode>(pop_type), steps) {
    this->_mk_code = {'1', '2', '3', '4', '5'};
    this->_chr_num = 1;
    this->_mk_num = {kMarkers};
    this->_mk_dst = {std::vector<double>(kMarkers, kSpacing)};
    this->_mk_dst[0][0] = 0.0;
    this->_mk_names = {std::vector<std::string>(kMarkers, "M")};
    this->_total_mk = kMarkers;
    this->_ind_num = individuals;
    this->_ind_names.assign(individuals, "I");
    this->_genotypes.assign(1, {});
    unsigned state = 2024u;
    std::vector<int> all;
    for (int i = 0; i < individuals; ++i) {
      std::vector<char> codes(kMarkers);
      for (char& g : codes) {
        state = state * 1103515245u + 12345u;
        const unsigned u = (state >> 16) % 10;
        g = u == 0 ? '.' : "123"[u % 3];
      }
      this->_genotypes[0].push_back(codes);
      all.push_back(i);
    }
    this->_trait_num = 1;
    this->_ind_index = {all};
    this->AddCoeff();
  }
};

// One test point 2 cM into every interval in turn.
void ScanPoints(benchmark::State& state, const data& pop) {
  g_map_function = 0;
  const double rL = GenetFunc::r(2.0);
  const double rR = GenetFunc::r(kSpacing - 2.0);
  std::vector<double> a;
  std::vector<double> d;
  pop.PosCoeffA(a, 0, 0, 0, rL, rR);
  pop.PosCoeffD(d, 0, 0, 0, rL, rR);
  long points = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    const int interval = static_cast<int>(points % (kMarkers - 1));
    pop.PosCoeffA(a, 0, 0, interval, rL, rR);
    pop.PosCoeffD(d, 0, 0, interval, rL, rR);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(d.data());
    ++points;
  }
  const long allocations = g_allocations.load() - before;
  state.counters["allocs_per_point"] = static_cast<double>(allocations) / points;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size()));
}

void BM_PosCoeffAD_F2(benchmark::State& state) {
  const ScanPop<data_F2> pop(5, {0}, static_cast<int>(state.range(0)));
  ScanPoints(state, pop);
}
BENCHMARK(BM_PosCoeffAD_F2)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PosCoeffAD_B1F(benchmark::State& state) {
  const ScanPop<data_BxFy> pop(4, {1, 0}, static_cast<int>(state.range(0)));
  ScanPoints(state, pop);
}
BENCHMARK(BM_PosCoeffAD_B1F)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MkCoeffA_F2(benchmark::State& state) {
  g_map_function = 0;
  const ScanPop<data_F2> pop(5, {0}, static_cast<int>(state.range(0)));
  matrix out;
  for (auto _ : state) {
    pop.MkCoeffA(0, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kMarkers * state.range(0));
}
BENCHMARK(BM_MkCoeffA_F2)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
