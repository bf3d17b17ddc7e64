// Pairwise recombination fractions: for every pair of markers the maximum-likelihood r on a
// fixed grid of [0, 0.5], found by a tournament between halves, and the LOD score of r against
// free recombination compared with the threshold of the grouping level. The pairs are
// estimated on all cores.
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "linkage/linkage.h"
#include "linkage/pair_classes.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "numerics/parallel_tasks.h"
#include "platform/run_status.h"

namespace {

// The tournament halves [0, 0.5] nine times: 512 leaves whose midpoints (2k + 1) / 2048 are
// the only estimates it returns.
constexpr int kLeaves = 512;

double LeafR(int leaf) { return (2.0 * leaf + 1.0) / 2048.0; }

// Grid points whose log-likelihoods are summed together.
constexpr int kLeafBlock = 8;
static_assert(kLeaves % kLeafBlock == 0);

// The classes a pair of markers can show whatever r: those with a probability of at least the
// tolerance at r = 0.5 (the two markers independent). The others (an F1 class of doubled
// haploids, a P2 class of a backcross to P1) hold only genotyping errors.
using PossibleClasses = std::array<std::array<bool, kMaxPairClasses>, kPairCases>;

PossibleClasses PossibleClassesOf(const linkage& analysis, double tolerance) {
  TwoPointTables free;
  analysis.set_prob_table(0.5, free);
  PossibleClasses possible{};
  for (int c = 0; c < kPairCases; ++c) {
    for (int k = 0; k < kPairClassCount[c]; ++k) possible[c][k] = free.prob[c][k] >= tolerance;
  }
  return possible;
}

constexpr double kImpossible = -std::numeric_limits<double>::infinity();

// The log of the probability of a class at one r, as the likelihood counts it: ln p (or
// log10 p); 0 for a class the pair cannot show (it adds nothing, whatever its count); minus
// infinity for a possible class whose probability at this r is below the tolerance (a class
// that needs two crossing-overs close to r = 0, such as the P2·P1 class of a P1-dominant and a
// P2-dominant marker of an F2, r^2/4): an r at which a class that holds individuals is next to
// impossible cannot be the estimate.
template <typename Log>
double ClassLog(double p, bool possible, double tolerance, Log log_of) {
  if (std::fabs(p) >= tolerance) return log_of(p);
  return possible ? kImpossible : 0.0;
}

// Sum over the classes of a case that hold individuals of count times ln p (or log10 p).
template <typename Log>
double LogLikelihoodOf(const TwoPointTables& tables, const PossibleClasses& possible, int pair_case,
                       const PairCounts& counts, double tolerance, Log log_of) {
  double sum = 0.0;
  for (int k = 0; k < kPairClassCount[pair_case]; ++k) {
    if (counts[k] == 0.0) continue;
    sum +=
        counts[k] * ClassLog(tables.prob[pair_case][k], possible[pair_case][k], tolerance, log_of);
  }
  return sum;
}

double Ln(double p) { return std::log(p); }
double Log10(double p) { return std::log10(p); }

// ln p of every class at every grid point; 0 for the classes left out. The grid points of one
// class lie side by side, so that the log-likelihoods of all grid points grow class by class
// in one pass. The LOD score of the winning grid point sums log10 p of the same classes, at
// that point and at r = 0.5.
using LeafValues = std::array<double, kLeaves>;
struct GridLogTables {
  std::array<std::array<LeafValues, kMaxPairClasses>, kPairCases> by_class{};
  std::array<PairTable, kLeaves> log10_at_leaf{};
  PairTable log10_at_free{};
};

template <typename Log>
void FillLogTable(const TwoPointTables& tables, const PossibleClasses& possible, double tolerance,
                  Log log_of, PairTable& out) {
  for (int c = 0; c < kPairCases; ++c) {
    out[c].fill(0.0);
    for (int k = 0; k < kPairClassCount[c]; ++k) {
      out[c][k] = ClassLog(tables.prob[c][k], possible[c][k], tolerance, log_of);
    }
  }
}

}  // namespace

double linkage::log_likelihood(double r, int pair_case, const PairCounts& counts) {
  const PossibleClasses possible = PossibleClassesOf(*this, tolerance);
  set_prob_table(r);
  return LogLikelihoodOf(tables, possible, pair_case, counts, tolerance, Ln);
}

double linkage::search_r(double lo, double hi, int pair_case, const PairCounts& counts) {
  const double mid = (lo + hi) * 0.5;
  if (hi - lo <= search_tolerance) return mid;
  const double left = search_r(lo, mid, pair_case, counts);
  const double right = search_r(mid, hi, pair_case, counts);
  const double left_value = log_likelihood(left, pair_case, counts);
  const double right_value = log_likelihood(right, pair_case, counts);
  return right_value + tolerance < left_value ? left : right;
}

double linkage::estimate_r_em(const PairCounts& counts, int pair_case) {
  double total = 0.0;
  for (int k = 0; k < kPairClassCount[pair_case]; ++k) total += counts[k];
  if (!(total > 0.0)) {
    throw Error(
        "No individual is typed at both markers of a pair: their recombination fraction cannot "
        "be estimated!");
  }
  set_prob_table(0.25);
  double r = 0.25;
  for (int iteration = 0; iteration < 100000; ++iteration) {
    const double r_old = r;
    double recombinant = 0.0;
    for (int k = 0; k < kPairClassCount[pair_case]; ++k) {
      recombinant += counts[k] * tables.recomb_share[pair_case][k];
    }
    r = recombinant / total;
    set_prob_table(r);
    if (r - r_old >= -tolerance && r - r_old <= tolerance) break;
  }
  return r;
}

double linkage::lod_score(const PairCounts& counts, int pair_case, double r) {
  PairTable other{};
  if (other_chromosome_table(other)) {
    set_prob_table(r);
    return whole_chromosome_lod(counts, kPairClassCount[pair_case], tables.prob[pair_case],
                                other[pair_case]);
  }
  const PossibleClasses possible = PossibleClassesOf(*this, tolerance);
  set_prob_table(r);
  const double at_r = LogLikelihoodOf(tables, possible, pair_case, counts, tolerance, Log10);
  set_prob_table(0.5);
  return at_r - LogLikelihoodOf(tables, possible, pair_case, counts, tolerance, Log10);
}

double whole_chromosome_lod(const PairCounts& counts, int classes,
                            const std::array<double, kMaxPairClasses>& linked,
                            const std::array<double, kMaxPairClasses>& free) {
  constexpr double kTolerance = 1e-6;
  // The classes that hold individuals and that markers on different chromosomes can show.
  std::array<double, kMaxPairClasses> n{}, p{}, q{};
  int used = 0;
  bool ruled_out = false;  // an individual in a class the pair model rules out
  for (int k = 0; k < classes; ++k) {
    if (counts[k] == 0.0 || free[k] < kTolerance) continue;
    n[used] = counts[k];
    p[used] = linked[k] >= kTolerance ? linked[k] : 0.0;
    q[used] = free[k];
    ruled_out = ruled_out || p[used] == 0.0;
    ++used;
  }
  if (used == 0) return 0.0;
  // The log-likelihood of the mixture is concave in e; its slope falls from e = 0 to e = 1.
  const auto slope = [&](double e) {
    double sum = 0.0;
    for (int k = 0; k < used; ++k) sum += n[k] * (q[k] - p[k]) / ((1.0 - e) * p[k] + e * q[k]);
    return sum;
  };
  double share = 0.0;
  if (slope(1.0) >= 0.0) {
    share = 1.0;
  } else if (ruled_out || slope(0.0) > 0.0) {
    double low = 0.0, high = 1.0;
    for (int step = 0; step < 60; ++step) {
      const double middle = 0.5 * (low + high);
      (slope(middle) > 0.0 ? low : high) = middle;
    }
    share = 0.5 * (low + high);
  }
  double lod = 0.0;
  for (int k = 0; k < used; ++k) {
    lod += n[k] * std::log10(((1.0 - share) * p[k] + share * q[k]) / q[k]);
  }
  return std::max(lod, 0.0);
}

double lod_threshold(double grouping_level) {
  constexpr double kTolerance = 1e-6;
  const auto equals = [&](double known) {
    return grouping_level > known - kTolerance && grouping_level < known + kTolerance;
  };
  if (equals(0.05)) return 3.841;
  if (equals(0.025)) return 5.024;
  if (equals(0.01)) return 6.635;
  return 7.879;
}

double linkage::linkage_critical_value() const { return lod_threshold(grouping_level); }

bool linkage::linkage_test(const PairCounts& counts, int pair_case, double r) {
  return lod_score(counts, pair_case, r) > linkage_critical_value();
}

void linkage::calcu_pairwise_r(const std::vector<std::vector<char>>& rows) {
  const int n = static_cast<int>(rows.size());
  const long long pairs = static_cast<long long>(n) * (n - 1) / 2;
  SendStatusText("Linkage Grouping ......");
  SendRunStatus(RUNSTATUS_RANGE, pairs);
  r_matrix.assign(n);
  if (linked.size() != n) linked.assign(n);
  if (n < 2) return;

  // Classes of every individual at every marker, once.
  std::vector<std::vector<signed char>> classes(n);
  for (int i = 0; i < n; ++i) {
    assert(marker_types[i] >= 1 && marker_types[i] <= 3);
    classes[i].resize(rows[i].size());
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      classes[i][k] = ClassOfCode(rows[i][k], marker_types[i], marker_codes);
    }
  }
  // The log-likelihood of a pair at a grid point depends on the pair only through its counts:
  // ln p of the grid points is computed once, and the tournament compares exactly the values
  // search_r compares.
  const auto grid = std::make_unique<GridLogTables>();
  const PossibleClasses possible = PossibleClassesOf(*this, tolerance);
  TwoPointTables scratch;
  PairTable at_leaf{};
  for (int leaf = 0; leaf < kLeaves; ++leaf) {
    set_prob_table(LeafR(leaf), scratch);
    FillLogTable(scratch, possible, tolerance, Ln, at_leaf);
    for (int c = 0; c < kPairCases; ++c) {
      for (int k = 0; k < kMaxPairClasses; ++k) grid->by_class[c][k][leaf] = at_leaf[c][k];
    }
    FillLogTable(scratch, possible, tolerance, Log10, grid->log10_at_leaf[leaf]);
  }
  set_prob_table(0.5, scratch);
  FillLogTable(scratch, possible, tolerance, Log10, grid->log10_at_free);
  // Under the distance criterion a pair must also pass the test at the loosest level, LOD
  // 3.841 (grouping by distance alone links unlinked pairs whose estimate falls below the
  // critical distance by chance, and joins chromosomes).
  const double critical =
      grouping_criterion == 0 ? linkage_critical_value() : lod_threshold(kDistanceCriterionLevel);
  const double tol = tolerance;
  // A cross whose parent of one sex passes on whole chromosomes: the test measures the pair
  // against two markers on different chromosomes, at the pair model's estimated r.
  PairTable other{};
  const bool whole_chromosomes = other_chromosome_table(other);

  std::atomic<long long> pairs_done{0};
  const auto pair_row = [&](int /*worker*/, int i) {
    LeafValues value;
    std::array<int, kLeaves> winner;
    // The row's own entries of the two tables: no two rows share one.
    float* const r_row = r_matrix.row_after_diagonal(i);
    std::uint8_t* const linked_row = linked.row_after_diagonal(i);
    for (int j = i + 1; j < n; ++j) {
      const CaseOfPair pair = PairCase(marker_types[i], marker_types[j]);
      const std::vector<signed char>& first = pair.swapped ? classes[j] : classes[i];
      const std::vector<signed char>& second = pair.swapped ? classes[i] : classes[j];
      const int width = ClassesOfType(pair.swapped ? marker_types[i] : marker_types[j]);
      PairCounts counts{};
      const std::size_t individuals = std::min(first.size(), second.size());
      for (std::size_t ind = 0; ind < individuals; ++ind) {
        if (first[ind] < 0 || second[ind] < 0) continue;
        counts[first[ind] * width + second[ind]] += 1.0;
      }
      const int classes_of_case = kPairClassCount[pair.pair_case];
      // Sum over the classes in their order of count times ln p, at every grid point; an empty
      // class adds nothing. A block of grid points is summed over all classes before it is
      // stored, so that the sums stay in registers (storing them class by class would also
      // make the loads of ln p wait on those stores wherever the two tables' addresses happen
      // to agree in their lowest bits).
      int used = 0;
      std::array<double, kMaxPairClasses> used_count;
      std::array<const double*, kMaxPairClasses> used_ln_p;
      for (int k = 0; k < classes_of_case; ++k) {
        if (counts[k] == 0.0) continue;
        used_count[used] = counts[k];
        used_ln_p[used] = grid->by_class[pair.pair_case][k].data();
        ++used;
      }
      for (int start = 0; start < kLeaves; start += kLeafBlock) {
        std::array<double, kLeafBlock> sum{};
        for (int u = 0; u < used; ++u) {
          const double count = used_count[u];
          const double* const ln_p = used_ln_p[u] + start;
          for (int b = 0; b < kLeafBlock; ++b) sum[b] += count * ln_p[b];
        }
        for (int b = 0; b < kLeafBlock; ++b) value[start + b] = sum[b];
      }
      for (int leaf = 0; leaf < kLeaves; ++leaf) winner[leaf] = leaf;
      // The tournament of search_r, bottom up: of two neighbouring halves the right one wins
      // unless the left one is better by more than the tolerance.
      for (int size = kLeaves; size > 1; size /= 2) {
        for (int q = 0; q < size / 2; ++q) {
          const int left = winner[2 * q];
          const int right = winner[2 * q + 1];
          winner[q] = value[right] + tol < value[left] ? left : right;
        }
      }
      double r = LeafR(winner[0]);
      if (r > 0.5 - tol) r = 0.5 - tol;
      r_row[j - i - 1] = static_cast<float>(r);
      if (whole_chromosomes) {
        TwoPointTables at_estimate;
        set_prob_table(r, at_estimate);
        const double lod = whole_chromosome_lod(
            counts, classes_of_case, at_estimate.prob[pair.pair_case], other[pair.pair_case]);
        linked_row[j - i - 1] = lod > critical ? 1 : 0;
        continue;
      }
      // The LOD score as linkage_test sums it: class by class at r, then at r = 0.5.
      const auto& at_r = grid->log10_at_leaf[winner[0]][pair.pair_case];
      const auto& at_free = grid->log10_at_free[pair.pair_case];
      double lod_at_r = 0.0, lod_at_free = 0.0;
      for (int k = 0; k < classes_of_case; ++k) {
        if (counts[k] != 0.0) lod_at_r += counts[k] * at_r[k];
      }
      for (int k = 0; k < classes_of_case; ++k) {
        if (counts[k] != 0.0) lod_at_free += counts[k] * at_free[k];
      }
      linked_row[j - i - 1] = lod_at_r - lod_at_free > critical ? 1 : 0;
    }
    pairs_done.fetch_add(n - 1 - i, std::memory_order_relaxed);
  };
  run_tasks(n, ThreadCount(), pair_row,
            [&](int) { SendRunStatus(RUNSTATUS_POSITION, pairs_done.load()); });
}
