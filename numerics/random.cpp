// The uniform generator (Park-Miller minimal standard with a Bays-Durham shuffle table, one
// per thread), the normal, chi-square and gamma deviates drawn from it, and the permutation orders
// of the permutation tests.
#include "numerics/random.h"

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <utility>

#include "numerics/error.h"
#include "numerics/matrix.h"

namespace {

constexpr int kMultiplier = 16807;                              // IA
constexpr int kModulus = 2147483647;                            // IM = 2^31 - 1
constexpr int kSchrageQuotient = 127773;                        // IQ = IM / IA
constexpr int kSchrageRemainder = 2836;                         // IR = IM % IA
constexpr int kTableSize = 32;                                  // NTAB
constexpr int kTableDivisor = 1 + (kModulus - 1) / kTableSize;  // NDIV = 2^26
constexpr int kWarmUpSteps = 8;                   // steps discarded before the table is filled
constexpr double kScale = 1.0 / kModulus;         // AM
constexpr double kLargest = 1.0 - 3.0 * 0x1p-53;  // RNMX, 0.9999999999999997

static_assert(kMultiplier * kSchrageQuotient + kSchrageRemainder == kModulus);
static_assert(kTableDivisor == 67108864);

// State of the generator: the shuffle table, the carried value and the second deviate of the
// last polar pair. Each thread has its own, so that a draw on one thread (the small random
// floor of a variance component in a jackknife refit, say) never changes another's stream;
// a run draws its sequences (permutation orders, Gibbs chains) on one thread.
struct GeneratorState {
  std::array<int, kTableSize> table{};
  int carried = 0;  // iy
  double saved_normal = 0.0;
  int has_saved_normal = 0;
};

GeneratorState& State() {
  thread_local GeneratorState state;
  return state;
}

// One step seed <- 16807 seed mod (2^31 - 1), by Schrage's factorisation so that no
// intermediate leaves 32-bit range.
void AdvanceSeed(int* seed) {
  const int k = *seed / kSchrageQuotient;
  *seed = kMultiplier * (*seed - k * kSchrageQuotient) - kSchrageRemainder * k;
  if (*seed < 0) *seed += kModulus;
}

// The next uniform deviate of the stream held by state; a seed at or below zero restarts the
// stream from it.
inline double Draw(GeneratorState& state, int* seed) {
  if (*seed <= 0 || state.carried == 0) {
    // Re-initialise from |seed| (1 for the seed 0): warm up, then fill the table from its
    // last entry down to its first.
    if (*seed == INT_MIN) {
      *seed = INT_MAX;
    } else {
      *seed = -*seed < 1 ? 1 : -*seed;
    }
    for (int j = kTableSize + kWarmUpSteps - 1; j >= 0; --j) {
      AdvanceSeed(seed);
      if (j < kTableSize) state.table[j] = *seed;
    }
    state.carried = state.table[0];
  }
  AdvanceSeed(seed);
  // The previous output picks the table entry to return; the new value takes its place.
  const int slot = state.carried / kTableDivisor;
  assert(slot >= 0 && slot < kTableSize);
  state.carried = state.table[slot];
  state.table[slot] = *seed;
  const double u = kScale * state.carried;
  return u > kLargest ? kLargest : u;
}

// The thread's stream copied for a long run of draws on this thread, and put back when the
// draws are done: the draws are those of UniformRan, without reaching the thread's copy each
// time.
class LocalStream {
 public:
  LocalStream() : _state(State()) {}
  ~LocalStream() { State() = _state; }
  LocalStream(const LocalStream&) = delete;
  LocalStream& operator=(const LocalStream&) = delete;
  double Next(int* seed) { return Draw(_state, seed); }
  GeneratorState& state() { return _state; }

 private:
  GeneratorState _state;
};

// Permutation orders already drawn. Every shuffle starts the stream from the fixed seed, so the
// orders of a sequence (and the stream's state after them) are the same on every call: a scan
// that asks for the orders of a trait at each of its stages gets a copy instead of a redraw.
// The kept orders are bounded in bytes, the oldest forgotten first.
struct DrawnOrders {
  bool grouped = false;
  std::vector<ivector> source;  // the sequence (one entry) or the groups
  int times = 0;
  std::vector<ivector> orders;
  std::array<int, kTableSize> table{};
  int carried = 0;
  std::size_t bytes = 0;
};

constexpr std::size_t kKeptOrderBytes = std::size_t{256} << 20;

std::mutex& DrawnOrdersMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<DrawnOrders>& KeptOrders() {
  static std::vector<DrawnOrders> kept;
  return kept;
}

// Copies kept orders of the same request into out and leaves the thread's stream where the
// draws would have left it; false when there are none.
bool CopyKeptOrders(bool grouped, const std::vector<ivector>& source, int times,
                    std::vector<ivector>& out) {
  std::lock_guard<std::mutex> lock(DrawnOrdersMutex());
  for (const DrawnOrders& kept : KeptOrders()) {
    if (kept.grouped != grouped || kept.times != times || kept.source != source) continue;
    out = kept.orders;
    GeneratorState& state = State();
    state.table = kept.table;
    state.carried = kept.carried;
    return true;
  }
  return false;
}

void KeepOrders(bool grouped, const std::vector<ivector>& source, int times,
                const std::vector<ivector>& orders, const GeneratorState& after) {
  std::size_t bytes = 0;
  for (const ivector& order : orders) bytes += order.size() * sizeof(int);
  for (const ivector& list : source) bytes += list.size() * sizeof(int);
  if (bytes > kKeptOrderBytes) return;
  DrawnOrders kept{grouped, source, times, orders, after.table, after.carried, bytes};
  std::lock_guard<std::mutex> lock(DrawnOrdersMutex());
  std::vector<DrawnOrders>& all = KeptOrders();
  std::size_t total = bytes;
  for (const DrawnOrders& other : all) total += other.bytes;
  while (!all.empty() && total > kKeptOrderBytes) {
    total -= all.front().bytes;
    all.erase(all.begin());
  }
  all.push_back(std::move(kept));
}

}  // namespace

namespace StatFunc {

double UniformRan(int* seed) { return Draw(State(), seed); }

double UniformDev(double a, double b, int* seed) {
  if (a >= b) throw Error("b must larger than a! StatFunc::UniformDev");
  if (*seed > 0) *seed = -*seed;
  return (b - a) * UniformRan(seed) + a;
}

double NormalDev(int* seed) {
  GeneratorState& state = State();
  if (*seed < 0) {
    state.has_saved_normal = 0;
  } else if (state.has_saved_normal != 0) {
    state.has_saved_normal = 0;
    return state.saved_normal;
  }
  // Polar method: a point uniform in the unit disc gives two independent normal deviates.
  double x1 = 0.0;
  double x2 = 0.0;
  double rsq = 0.0;
  do {
    x1 = 2.0 * UniformRan(seed) - 1.0;
    x2 = 2.0 * UniformRan(seed) - 1.0;
    rsq = x1 * x1 + x2 * x2;
  } while (rsq >= 1.0 || rsq == 0.0);
  const double fac = std::sqrt(-2.0 * std::log(rsq) / rsq);
  state.saved_normal = x1 * fac;
  state.has_saved_normal = 1;
  return x2 * fac;
}

double chidev(int* seed, double df) {
  if (df <= 2.0) throw Error("Invalid degree of freedom! StatFunc::chidev");
  return 2.0 * GammaDev(seed, df / 2.0);
}

double GammaDev(int* seed, double a) {
  // The ratio-of-uniforms method needs a shape above 1; below it the acceptance test never
  // holds.
  if (!(a > 1.0)) throw Error("Invalid shape parameter! StatFunc::GammaDev");
  const double b = a - 1.0;
  const double c = a - 1.0 / (6.0 * a);
  for (;;) {
    const double u1 = UniformDev(0.0, 1.0, seed);
    const double u2 = UniformDev(0.0, 1.0, seed);
    const double w = c * u1 / (b * u2);
    if (w + 2.0 * (u2 - 1.0) / b + 1.0 / w < 2.0) return b * w;
    if (2.0 * std::log(u2) / b - std::log(w) + w < 1.0) return b * w;
  }
}

}  // namespace StatFunc

namespace MatFunc {

// Every position j in turn is exchanged with a position drawn uniformly from the whole order.
// This is not the Fisher-Yates shuffle; the orders of the permutation tests depend on it.
void ShuffleVec(const ivector& seq, int times, std::vector<ivector>& out) {
  out.clear();
  if (seq.empty()) {
    throw Error("The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec");
  }
  int seed = FIXED_SEED;
  if (times < 1) return;
  const std::vector<ivector> source = {seq};
  if (CopyKeptOrders(false, source, times, out)) return;
  out.reserve(static_cast<std::size_t>(times));
  const std::size_t n = seq.size();
  LocalStream stream;
  for (int order = 0; order < times; ++order) {
    ivector& shuffled = out.emplace_back(seq);
    if (n < 2) continue;
    for (std::size_t j = 0; j < n; ++j) {
      const auto idx = static_cast<std::size_t>(stream.Next(&seed) * n);
      assert(idx < n);
      std::swap(shuffled[j], shuffled[idx]);
    }
  }
  KeepOrders(false, source, times, out, stream.state());
}

// groups[0] is the order to permute; every further group lists positions of it, and entries
// are exchanged only between positions of the same group (records of one environment).
void ShuffleVec(const std::vector<ivector>& groups, int times, std::vector<ivector>& out) {
  out.clear();
  int seed = FIXED_SEED;
  if (times <= 0) return;
  if (groups.empty()) {
    throw Error("The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec");
  }
  if (CopyKeptOrders(true, groups, times, out)) return;
  out.reserve(static_cast<std::size_t>(times));
  [[maybe_unused]] const std::size_t n = groups[0].size();
  LocalStream stream;
  for (int order = 0; order < times; ++order) {
    ivector& shuffled = out.emplace_back(groups[0]);
    for (std::size_t g = 1; g < groups.size(); ++g) {
      const ivector& positions = groups[g];
      if (positions.empty()) {
        throw Error("The size of vector to be shuffled should not be empty! MatFunc::ShuffleVec");
      }
      const std::size_t c = positions.size();
      if (c < 2) continue;
      for (std::size_t i = 0; i < c; ++i) {
        const auto pick = static_cast<std::size_t>(stream.Next(&seed) * c);
        assert(pick < c);
        const auto here = static_cast<std::size_t>(positions[i]);
        const auto there = static_cast<std::size_t>(positions[pick]);
        assert(here < n && there < n);
        std::swap(shuffled[here], shuffled[there]);
      }
    }
  }
  KeepOrders(true, groups, times, out, stream.state());
}

void ForgetDrawnOrders() {
  std::lock_guard<std::mutex> lock(DrawnOrdersMutex());
  KeptOrders().clear();
}

}  // namespace MatFunc
