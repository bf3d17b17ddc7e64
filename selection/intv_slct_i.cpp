// The interval-pair selector: construction, the pair stage driver, the pair blocks, the critical
// F of the pair scan, the peaks of the pair F surface and their stepwise thinning, the support
// rectangles of the selected pairs, the pair cofactor rule and the result section.
#include "selection/intv_slct_i.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <ostream>
#include <utility>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/support_range.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/plot_sections.h"
#include "settings/analysis_settings.h"

namespace {

// Distance in cM within which the support rectangle of a selected pair keeps growing whatever
// the P values: the rectangle covers at least this much on each side of the peak.
constexpr double kMinimumRectangle = 10.0;

}  // namespace

intv_slct_I::intv_slct_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_I::intv_slct_I() = default;

intv_slct_I::~intv_slct_I() = default;

void intv_slct_I::IntervalSlct2D() {
  Scan2D();
  CalcuCriticalF2D();
  SearchPeak2D();
  ModelSlct2D();
}

void intv_slct_I::PairCoeff(int trait, int a, int b, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff = _coeff_a[trait];
  // Marker m is column m - 1; an interval's right marker is its number + 1.
  assert(a >= 1 && a < static_cast<int>(coeff.size()));
  assert(b >= 1 && b < static_cast<int>(coeff.size()));
  out.resize(2);
  MatFunc::comp_product(coeff[a - 1], coeff[b - 1], out[0]);
  MatFunc::comp_product(coeff[a], coeff[b], out[1]);
}

void intv_slct_I::CalcuCriticalF2D() {
  const double alpha = _settings.sl_candidate;
  static const dvector kNone;
  _critical_p_value_2d.assign(_trait_num, 0.0);
  _critical_f_value_2d.assign(_trait_num, 0.0);
  dvector f_tested;
  for (int t = 0; t < _trait_num; ++t) {
    const bool permuted = _permu_num > 0;
    // Without permutations, the F values in test order, parallel to the P values.
    f_tested.clear();
    for (int i = 0; i < _intv_num && !permuted; ++i) {
      for (int j = i + 1; j < _intv_num; ++j) f_tested.push_back(_f_value_2d[t][i][j]);
    }
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max_2d[t] : kNone,
                          permuted ? kNone : _p_value_2d[t], f_tested, alpha, _df1_2d[t],
                          _df2_2d[t], kTooFewPermutations, &_critical_f_value_2d[t],
                          &_critical_p_value_2d[t]);
  }
}

void intv_slct_I::SearchPeak2D() {
  _slct_pairs.assign(_trait_num, std::vector<ivector>(2));
  _pair_coeff.assign(_trait_num, std::vector<matrix>());
  // Neighbourhood of every interval position.
  ivector low(_intv_num), high(_intv_num);
  for (int p = 0; p < _intv_num; ++p) NeighbourIntervals(p, &low[p], &high[p]);

  for (int t = 0; t < _trait_num; ++t) {
    const matrix& F = _f_value_2d[t];
    for (int i = 0; i < _intv_num; ++i) {
      for (int j = i + 1; j < _intv_num; ++j) {
        const double peak_f = F[i][j];
        if (!CriticalValue::Reaches(peak_f, _critical_f_value_2d[t])) continue;
        bool peak = true;
        for (int u = low[i]; u <= high[i] && peak; ++u) {
          for (int v = low[j]; v <= high[j] && peak; ++v) peak = !(F[u][v] > peak_f);
        }
        // The same interval and two adjacent intervals of one chromosome are no pair.
        if (!peak || _intervals[j] - _intervals[i] <= 1) continue;
        _slct_pairs[t][0].push_back(_intervals[i]);
        _slct_pairs[t][1].push_back(_intervals[j]);
      }
    }
    const std::size_t pairs = _slct_pairs[t][0].size();
    _pair_coeff[t].resize(pairs);
    for (std::size_t k = 0; k < pairs; ++k) {
      PairCoeff(t, _slct_pairs[t][0][k], _slct_pairs[t][1][k], _pair_coeff[t][k]);
    }
  }
}

void intv_slct_I::ModelSlct2D() {
  assert(static_cast<int>(_slct_pairs.size()) == _trait_num);
  for (int t = 0; t < _trait_num; ++t) {
    const int m = static_cast<int>(_pair_coeff[t].size());
    if (m < 2) continue;
    SendStatusText("Model selection on marker interval interacton for trait " +
                   _data->TraitName(t));
    std::vector<bool> chosen;
    {
      std::unique_ptr<Hend3_ST> test = NewHend3(t, 0);
      for (const matrix& block : _cand_coeff[t]) test->PushBackX(block);
      chosen = SelectStepwise(*test, _pair_coeff[t],
                              CriticalValue::PerTestLevel(_settings.sl_candidate, m));
    }
    KeepChosen(chosen, _slct_pairs[t][0]);
    KeepChosen(chosen, _slct_pairs[t][1]);
    KeepChosen(chosen, _pair_coeff[t]);
  }
}

void intv_slct_I::GetCandidatePairs(std::vector<std::vector<ivector>>& out) const {
  out.assign(_trait_num, std::vector<ivector>(2));
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num && t < static_cast<int>(_slct_pairs.size()); ++t) {
    const matrix& F = _f_value_2d[t];
    auto position = [&](int u) { return _data->MkPos(_intervals[u]); };
    auto is_first = [&](int u) { return _data->IsChrFirstMk(_intervals[u]); };
    auto is_last = [&](int u) { return _data->IsChrLastMk(_intervals[u] + 1); };
    const ivector& firsts = _slct_pairs[t][0];
    const ivector& seconds = _slct_pairs[t][1];
    std::vector<std::pair<int, int>> rectangle_pairs;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      const auto ia = static_cast<int>(std::find(_intervals.begin(), _intervals.end(), firsts[k]) -
                                       _intervals.begin());
      const auto ib = static_cast<int>(std::find(_intervals.begin(), _intervals.end(), seconds[k]) -
                                       _intervals.begin());
      assert(ia < _intv_num && ib < _intv_num);
      int lo_a = ia, hi_a = ia, lo_b = ib, hi_b = ib;
      const SupportRangeRule rule(_df1_2d[t], _df2_2d[t], F[ia][ib], factor);
      const double pos_a = position(ia);
      const double pos_b = position(ib);
      // A new row (column) keeps its side open when some cell of it across the rectangle is
      // within the factor of the peak's P value, or when it lies near the peak.
      auto row_open = [&](int u) {
        for (int v = lo_b; v <= hi_b; ++v) {
          if (rule.Below(F[u][v])) return true;
        }
        return std::fabs(position(u) - pos_a) < kMinimumRectangle;
      };
      auto column_open = [&](int v) {
        for (int u = lo_a; u <= hi_a; ++u) {
          if (rule.Below(F[u][v])) return true;
        }
        return std::fabs(position(v) - pos_b) < kMinimumRectangle;
      };
      bool a_left = true, a_right = true, b_left = true, b_right = true;
      while (a_left || a_right || b_left || b_right) {
        if (is_first(lo_a)) {
          a_left = false;
        } else if (a_left) {
          a_left = row_open(--lo_a);
        }
        if (is_last(hi_a)) {
          a_right = false;
        } else if (a_right) {
          a_right = row_open(++hi_a);
        }
        if (is_first(lo_b)) {
          b_left = false;
        } else if (b_left) {
          b_left = column_open(--lo_b);
        }
        if (is_last(hi_b)) {
          b_right = false;
        } else if (b_right) {
          b_right = column_open(++hi_b);
        }
      }
      for (int u = lo_a; u <= hi_a; ++u) {
        for (int v = lo_b; v <= hi_b; ++v) {
          if (_intervals[v] > _intervals[u])
            rectangle_pairs.emplace_back(_intervals[u], _intervals[v]);
        }
      }
    }
    // Ascending by first and then second interval, each pair once.
    std::sort(rectangle_pairs.begin(), rectangle_pairs.end());
    rectangle_pairs.erase(std::unique(rectangle_pairs.begin(), rectangle_pairs.end()),
                          rectangle_pairs.end());
    for (const auto& [first, second] : rectangle_pairs) {
      out[t][0].push_back(first);
      out[t][1].push_back(second);
    }
  }
}

bool intv_slct_I::GetCofactorsPair(int trait, int a, int b, matrix& out) const {
  out.clear();
  if (trait < 0 || trait >= static_cast<int>(_slct_pairs.size())) return false;
  const ivector& firsts = _slct_pairs[trait][0];
  const ivector& seconds = _slct_pairs[trait][1];
  if (firsts.empty()) return false;
  const std::vector<matrix>& blocks = _pair_coeff[trait];
  assert(blocks.size() == firsts.size() && seconds.size() == firsts.size());

  const int chr_a = _data->MkChr(a);
  const int chr_b = _data->MkChr(b);
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    const int c = firsts[k];
    const int d = seconds[k];
    if (_data->MkChr(c) == chr_a && _data->MkChr(d) == chr_b) {
      bool touch_ac = false, within_ac = false, touch_bd = false, within_bd = false;
      IntervalNearness(a, c, &touch_ac, &within_ac);
      IntervalNearness(b, d, &touch_bd, &within_bd);
      if ((touch_ac && touch_bd) || (within_ac && within_bd)) continue;
    }
    out.insert(out.end(), blocks[k].begin(), blocks[k].end());
  }
  return true;
}

void intv_slct_I::IntervalNearness(int x, int y, bool* touching, bool* within) const {
  const int chr = _data->MkChr(x);
  const int x_left = _data->MkIndexChr(x);
  const int y_left = _data->MkIndexChr(y);
  *touching = false;
  *within = false;
  for (int dx = 0; dx < 2; ++dx) {
    for (int dy = 0; dy < 2; ++dy) {
      const double distance = _data->MkMkDstChr(chr, x_left + dx, y_left + dy);
      *touching = *touching || IsEqual(distance, 0.0);
      *within = *within || distance < _settings.testing_window;
    }
  }
}

void intv_slct_I::OutputResult(int trait, std::ostream& os, int /*precision*/) const {
  intv_slct::OutputResult(trait, os, 2);
  // A selector whose pair stage did not run has no pair section to write.
  if (trait < 0 || trait >= static_cast<int>(_f_value_2d.size())) return;
  WritePlotKeyword(os, "_plot_interval_interaction", _critical_f_value_2d[trait]);
  for (const dvector& row : _f_value_2d[trait]) WriteValueLine(os, row);
  EndGrid(os);
}
