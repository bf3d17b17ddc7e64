// The interval-triplet selector: construction, the triplet stage driver, the triplet blocks,
// the axes and runs of candidate pairs, the critical F of the triplet scan, the peaks of the
// triplet F array and their stepwise thinning, the support boxes of the selected triplets, the
// triplet cofactor rule and the result section.
#include "selection/intv_slct_t.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <ostream>
#include <utility>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/support_range.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/plot_sections.h"
#include "settings/analysis_settings.h"

namespace {

// Distance in cM within which the support box of a selected triplet keeps growing whatever the
// P values: the box covers at least this much on each side of the peak.
constexpr double kMinimumBox = 10.0;

// For example, {5,3,5} becomes {3,5}.
void SortUnique(ivector& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Index of the interval in the list; the interval must be present.
int PositionOf(const ivector& list, int interval) {
  const auto it = std::find(list.begin(), list.end(), interval);
  assert(it != list.end());
  return static_cast<int>(it - list.begin());
}

}  // namespace

intv_slct_T::intv_slct_T(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_T::intv_slct_T() = default;

intv_slct_T::~intv_slct_T() = default;

// Order matters: each stage reads what the one before it stored.
void intv_slct_T::IntervalSlct3D() {
  Scan3D();
  CalcuCriticalF3D();
  SearchPeak3D();
  ModelSlct3D();
}

// Gives two columns. Side 0 multiplies the coefficients of the left markers of the three
// intervals, record by record, and side 1 those of the right markers. For interval a = 3, rows 2
// and 3 of the coefficient matrix are used, which are markers 3 and 4.
void intv_slct_T::TripletCoeff(int trait, int a, int b, int c, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff = _coeff_a[trait];
  // Marker m is column m - 1; an interval's right marker is its number + 1.
  assert(a >= 1 && a < static_cast<int>(coeff.size()));
  assert(b >= 1 && b < static_cast<int>(coeff.size()));
  assert(c >= 1 && c < static_cast<int>(coeff.size()));
  out.resize(2);
  for (int side = 0; side < 2; ++side) {
    const dvector& x = coeff[a - 1 + side];
    const dvector& y = coeff[b - 1 + side];
    const dvector& z = coeff[c - 1 + side];
    dvector& column = out[side];
    column.resize(x.size());
    for (std::size_t rec = 0; rec < x.size(); ++rec) column[rec] = x[rec] * y[rec] * z[rec];
  }
}

// The two axes are the sorted distinct first and second members of the trait's candidate pairs.
// Every cell of the na x nb table starts at -1 (untested), and the flat F array is emptied so the
// scan can append its rows.
void intv_slct_T::PrepareTripletAxes(int trait) {
  assert(trait >= 0 && trait < static_cast<int>(_cand_pairs.size()));
  for (int axis = 0; axis < 2; ++axis) {
    ivector values = _cand_pairs[trait][axis];
    SortUnique(values);
    _pair_axes[trait][axis] = std::move(values);
  }
  _f_row_3d[trait].assign(_pair_axes[trait][0].size() * _pair_axes[trait][1].size(), -1);
  _f_value_3d[trait].clear();
}

// Collects candidate pairs from k onward while each first member exceeds the one before it by at
// most one. k is left at the first pair outside the run. With firsts {4,5,5,9} and k = 0, A is
// {4,5}, B holds the distinct seconds of the first three pairs, and k ends at 3.
void intv_slct_T::NextIntervalRun(int trait, int& k, ivector& A, ivector& B) const {
  const ivector& firsts = _cand_pairs[trait][0];
  const ivector& seconds = _cand_pairs[trait][1];
  const int n = static_cast<int>(firsts.size());
  assert(k >= 0 && k < n);
  A.clear();
  B.clear();
  A.push_back(firsts[k]);
  B.push_back(seconds[k]);
  ++k;
  while (k < n && firsts[k] - firsts[k - 1] <= 1) {
    A.push_back(firsts[k]);
    B.push_back(seconds[k]);
    ++k;
  }
  SortUnique(A);
  SortUnique(B);
}

// An axis position is a left end at index 0, at a chromosome's first interval, or after a gap of
// more than one interval.
bool intv_slct_T::IsAxisLeftEnd(const ivector& axis, int i) const {
  return i == 0 || _data->IsChrFirstMk(axis[i]) || std::abs(axis[i] - axis[i - 1]) > 1;
}

// The right-hand counterpart: the last index, an interval whose right marker ends its chromosome,
// or a gap of more than one before the next value.
bool intv_slct_T::IsAxisRightEnd(const ivector& axis, int i) const {
  return i + 1 == static_cast<int>(axis.size()) || _data->IsChrLastMk(axis[i] + 1) ||
         std::abs(axis[i + 1] - axis[i]) > 1;
}

// _f_row_3d gives where the cell's run of _intv_num values starts in the flat array, and k indexes
// into it. An untested cell reads as 0. With nb = 4, cell (2,1) is slot 9.
double intv_slct_T::F3D(int trait, int i, int j, int k) const {
  assert(trait >= 0 && trait < static_cast<int>(_f_row_3d.size()));
  const std::size_t axis_b = _pair_axes[trait][1].size();
  assert(i >= 0 && i < static_cast<int>(_pair_axes[trait][0].size()));
  assert(j >= 0 && j < static_cast<int>(axis_b) && k >= 0 && k < _intv_num);
  const long long row = _f_row_3d[trait][static_cast<std::size_t>(i) * axis_b + j];
  return row < 0 ? 0.0 : _f_value_3d[trait][static_cast<std::size_t>(row) + k];
}

// A trait without candidate pairs is skipped and keeps critical values of 0. Without permutations,
// only the F values that were actually tested go into the P-value rule.
void intv_slct_T::CalcuCriticalF3D() {
  static const dvector kNone;
  _critical_p_value_3d.assign(_trait_num, 0.0);
  _critical_f_value_3d.assign(_trait_num, 0.0);
  const bool permuted = _permu_num > 0;
  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_pairs[t][0].empty()) continue;
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max_3d[t] : kNone,
                          permuted ? kNone : _p_value_3d[t], permuted ? kNone : _f_tested_3d[t],
                          _settings.sl_candidate, _df1_3d[t], _df2_3d[t], kTooFewPermutations,
                          &_critical_f_value_3d[t], &_critical_p_value_3d[t]);
  }
}

// A triplet is kept when its F reaches the critical value and no cell in its window of up to two
// steps along each axis is greater (ties pass). Triplets in which any two intervals are the same
// or adjacent are then dropped. The neighbourhoods along the interval axis are computed once for
// every trait.
void intv_slct_T::SearchPeak3D() {
  _slct_triplets.assign(_trait_num, std::vector<ivector>(3));
  _triplet_coeff.assign(_trait_num, std::vector<matrix>());
  ivector low_k(_intv_num), high_k(_intv_num);
  for (int p = 0; p < _intv_num; ++p) NeighbourIntervals(p, &low_k[p], &high_k[p]);

  for (int t = 0; t < _trait_num; ++t) {
    if (_cand_pairs[t][0].empty()) continue;
    const ivector& axis_a = _pair_axes[t][0];
    const ivector& axis_b = _pair_axes[t][1];
    // Up to two steps along an axis, each only when it stays on the chromosome and reaches the
    // adjacent interval.
    auto window = [&](const ivector& axis, int i, int* low, int* high) {
      *low = i;
      *high = i;
      // For axis {3,4,5,9} and i at 9, position 3 is a left end because of the gap, so the window
      // there is just that value.
      for (int step = 0; step < 2 && !IsAxisLeftEnd(axis, *low); ++step) --*low;
      for (int step = 0; step < 2 && !IsAxisRightEnd(axis, *high); ++step) ++*high;
    };
    const int na = static_cast<int>(axis_a.size());
    const int nb = static_cast<int>(axis_b.size());
    for (int i = 0; i < na; ++i) {
      int i_lo = 0, i_hi = 0;
      window(axis_a, i, &i_lo, &i_hi);
      for (int j = 0; j < nb; ++j) {
        // Only tested cells can reach a critical value.
        if (_f_row_3d[t][static_cast<std::size_t>(i) * nb + j] < 0) continue;
        int j_lo = 0, j_hi = 0;
        window(axis_b, j, &j_lo, &j_hi);
        for (int k = 0; k < _intv_num; ++k) {
          const double peak_f = F3D(t, i, j, k);
          if (!CriticalValue::Reaches(peak_f, _critical_f_value_3d[t])) continue;
          bool peak = true;
          for (int u = i_lo; u <= i_hi && peak; ++u) {
            for (int v = j_lo; v <= j_hi && peak; ++v) {
              for (int w = low_k[k]; w <= high_k[k] && peak; ++w) peak = !(F3D(t, u, v, w) > peak_f);
            }
          }
          const int a = axis_a[i], b = axis_b[j], c = _intervals[k];
          // Differences of at most 1 rule out equal or adjacent intervals in any two of the three
          // dimensions.
          if (!peak || std::abs(a - b) <= 1 || std::abs(a - c) <= 1 || std::abs(b - c) <= 1)
            continue;
          _slct_triplets[t][0].push_back(a);
          _slct_triplets[t][1].push_back(b);
          _slct_triplets[t][2].push_back(c);
        }
      }
    }
    const std::size_t found = _slct_triplets[t][0].size();
    _triplet_coeff[t].resize(found);
    for (std::size_t k = 0; k < found; ++k) {
      TripletCoeff(t, _slct_triplets[t][0][k], _slct_triplets[t][1][k], _slct_triplets[t][2][k],
                   _triplet_coeff[t][k]);
    }
  }
}

// With fewer than two triplets there is nothing to choose between, so they are all kept. The test
// carries the candidate interval blocks and the selected pair blocks as background, so each
// triplet is judged given them. The level per test is adjusted for m tests.
void intv_slct_T::ModelSlct3D() {
  for (int t = 0; t < _trait_num; ++t) {
    const int m = static_cast<int>(_triplet_coeff[t].size());
    if (m < 2) continue;
    SendStatusText("Model selection on marker interval triplet interacton for trait " +
                   _data->TraitName(t));
    std::vector<bool> chosen;
    {
      std::unique_ptr<Hend3_ST> test = NewHend3(t, 0);
      for (const matrix& block : _cand_coeff[t]) test->PushBackX(block);
      for (const matrix& block : _pair_coeff[t]) test->PushBackX(block);
      chosen = SelectStepwise(*test, _triplet_coeff[t],
                              CriticalValue::PerTestLevel(_settings.sl_candidate, m));
    }
    // One mask thins the three interval lists and the blocks together, so they stay aligned by
    // index.
    for (ivector& list : _slct_triplets[t]) KeepChosen(chosen, list);
    KeepChosen(chosen, _triplet_coeff[t]);
  }
}

// Each selected triplet grows a box from its peak, one step per round on each of its six sides,
// until every side is closed. The cells of all boxes, each with its three intervals sorted
// ascending, are merged without duplicates into three parallel lists per trait.
void intv_slct_T::GetCandidateTriplets(std::vector<std::vector<ivector>>& out) const {
  out.assign(_trait_num, std::vector<ivector>(3));
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num && t < static_cast<int>(_slct_triplets.size()); ++t) {
    if (_cand_pairs[t][0].empty()) continue;
    // The three axes: A, B and the interval list itself.
    const std::array<const ivector*, 3> axes = {&_pair_axes[t][0], &_pair_axes[t][1], &_intervals};
    std::vector<std::array<int, 3>> entries;
    const std::size_t selected = _slct_triplets[t][0].size();
    for (std::size_t s = 0; s < selected; ++s) {
      std::array<int, 3> at{};
      std::array<double, 3> peak_pos{};
      for (int d = 0; d < 3; ++d) {
        at[d] = PositionOf(*axes[d], _slct_triplets[t][d][s]);
        peak_pos[d] = _data->MkPos(_slct_triplets[t][d][s]);
      }
      std::array<int, 3> lo = at, hi = at;
      // The rule is built from the triplet scan's degrees of freedom, the peak's F and
      // range_factor; slices are then measured against it.
      const SupportRangeRule rule(_df1_3d[t], _df2_3d[t], F3D(t, at[0], at[1], at[2]), factor);
      // Whether the slice of the box at position v of dimension d holds a cell within the
      // factor of the peak's P value.
      auto slice_open = [&](int d, int v) {
        std::array<int, 3> cell{};
        cell[d] = v;
        const int d1 = (d + 1) % 3, d2 = (d + 2) % 3;
        for (cell[d1] = lo[d1]; cell[d1] <= hi[d1]; ++cell[d1]) {
          for (cell[d2] = lo[d2]; cell[d2] <= hi[d2]; ++cell[d2]) {
            if (rule.Below(F3D(t, cell[0], cell[1], cell[2]))) return true;
          }
        }
        return false;
      };
      // Sides in the order A-left, A-right, B-left, B-right, C-left, C-right.
      std::array<bool, 6> open = {true, true, true, true, true, true};
      while (std::any_of(open.begin(), open.end(), [](bool side) { return side; })) {
        for (int side = 0; side < 6; ++side) {
          const int d = side / 2;
          const bool left = side % 2 == 0;
          const ivector& axis = *axes[d];
          // An axis end closes a side before any step, so lo and hi never leave the axis.
          if (left ? IsAxisLeftEnd(axis, lo[d]) : IsAxisRightEnd(axis, hi[d])) {
            open[side] = false;
          } else if (open[side]) {
            // The slice is added before it is checked, so the box also keeps the first slice that
            // fails. Within kMinimumBox cM of the peak the side stays open whatever the slice
            // holds.
            const int v = left ? --lo[d] : ++hi[d];
            open[side] = std::fabs(_data->MkPos(axis[v]) - peak_pos[d]) < kMinimumBox ||
                         slice_open(d, v);
          }
        }
      }
      for (int x = lo[0]; x <= hi[0]; ++x) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
          for (int z = lo[2]; z <= hi[2]; ++z) {
            std::array<int, 3> triple = {(*axes[0])[x], (*axes[1])[y], (*axes[2])[z]};
            // Sorting makes the same three intervals found in different orders merge into one
            // entry.
            std::sort(triple.begin(), triple.end());
            entries.push_back(triple);
          }
        }
      }
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    for (const std::array<int, 3>& triple : entries) {
      for (int d = 0; d < 3; ++d) out[t][d].push_back(triple[d]);
    }
  }
}

// Returns false for a trait out of range or with no selected triplets. Otherwise it concatenates
// the blocks of every selected triplet except those lying on the tested triplet's chromosomes in
// each dimension and, going by IntervalNearness, all touching or all within it. It returns true
// even when every block is left out.
bool intv_slct_T::GetCofactorsTriplet(int trait, int a, int b, int c, matrix& out) const {
  out.clear();
  if (trait < 0 || trait >= static_cast<int>(_slct_triplets.size())) return false;
  const std::vector<ivector>& triplets = _slct_triplets[trait];
  if (triplets[0].empty()) return false;
  const std::vector<matrix>& blocks = _triplet_coeff[trait];
  assert(blocks.size() == triplets[0].size());
  const std::array<int, 3> tested = {a, b, c};
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    bool same_chromosomes = true;
    for (int d = 0; d < 3; ++d) {
      same_chromosomes = same_chromosomes && _data->MkChr(triplets[d][k]) == _data->MkChr(tested[d]);
    }
    if (same_chromosomes) {
      bool all_touching = true, all_within = true;
      for (int d = 0; d < 3; ++d) {
        bool touching = false, within = false;
        IntervalNearness(tested[d], triplets[d][k], &touching, &within);
        all_touching = all_touching && touching;
        all_within = all_within && within;
      }
      if (all_touching || all_within) continue;
    }
    out.insert(out.end(), blocks[k].begin(), blocks[k].end());
  }
  return true;
}

// The pair section is written first; the triplet section follows only for a trait that has
// candidate pairs.
void intv_slct_T::OutputResult(int trait, std::ostream& os, int precision) const {
  intv_slct_I::OutputResult(trait, os, precision);
  if (trait < 0 || trait >= static_cast<int>(_cand_pairs.size()) ||
      _cand_pairs[trait][0].empty()) {
    return;
  }
  WriteIntervalTripletPlot(os, _critical_f_value_3d[trait], _pair_axes[trait][0],
                           _pair_axes[trait][1], _intervals,
                           [&](int i, int j, int k) { return F3D(trait, i, j, k); });
}
