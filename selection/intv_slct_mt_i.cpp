// Marker-pair selection of multiway crosses: the F test of every marker pair on all cores, the
// critical F, the selected pairs at local maxima of the pair F surface, their stepwise thinning,
// the candidate pairs around them and the cofactor blocks for a scanned interval pair.
#include "selection/intv_slct_mt_i.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>
#include <utility>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/support_range.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/plot_sections.h"

intv_slct_MT_I::intv_slct_MT_I(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), intv_slct_MT(pop) {}
intv_slct_MT_I::intv_slct_MT_I() = default;
intv_slct_MT_I::~intv_slct_MT_I() = default;

// Only the additive blocks are multiplied, also in intv_slct_MT_D_I, which keeps this version;
// blocks of 2 and 3 columns give 6 columns.
void intv_slct_MT_I::MarkerPairCoeff(int trait, int m1, int m2, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_a.size()));
  assert(m1 >= 0 && m1 < _mk_num && m2 >= 0 && m2 < _mk_num);
  // Column i of the first block times column j of the second at i * k2 + j.
  MatFunc::interact_coeff(_mk_coeff_a[trait][m2], _mk_coeff_a[trait][m1], out);
}

// Needs SearchPeak first, because each trait's pairs are tested over that trait's candidate marker
// blocks, passed as the last argument. The pair list is built once, in row order: 4 markers give
// (0,1), (0,2), (0,3), (1,2), (1,3), (2,3).
void intv_slct_MT_I::Scan2D() {
  const int N = _mk_num;
  SendStatusText("2D genome scan for significant marker interval interaction");
  SendRunStatus(RUNSTATUS_RANGE, static_cast<long long>(_trait_num) * (N - 1) * N / 2);
  const bool permute = _permu_num > 0;
  _mk_f_value_2d.assign(_trait_num, matrix());
  _df1_2d.assign(_trait_num, 0.0);
  _df2_2d.assign(_trait_num, 0.0);
  _mk_p_value_2d.assign(_trait_num, dvector());
  _permu_max_2d.assign(permute ? _trait_num : 0, dvector(_permu_num, 0.0));
  // The pairs (i, j), i < j, in test order.
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(static_cast<size_t>(N) * (N > 0 ? N - 1 : 0) / 2);
  for (int i = 0; i + 1 < N; ++i) {
    for (int j = i + 1; j < N; ++j) pairs.emplace_back(i, j);
  }
  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    // The trait's candidate marker numbers go to standard output, tab-separated after a label,
    // before its pair scan.
    std::cout << "_slct_mk[i]\t";
    for (int m : _cand_mk[t]) std::cout << m << "\t";
    std::cout << "\n";
    dvector f;
    ScanBlocks(
        t, static_cast<int>(pairs.size()),
        [&](int trait, int k, matrix& out) {
          MarkerPairCoeff(trait, _mk_list[pairs[k].first], _mk_list[pairs[k].second], out);
        },
        f, permute ? nullptr : &_mk_p_value_2d[t], permute ? &_permu_max_2d[t] : nullptr,
        &_df1_2d[t], &_df2_2d[t], progress, &_cand_coeff[t]);
    matrix& F = _mk_f_value_2d[t];
    F.assign(N, dvector(N, 0.0));
    // Only the upper triangle is filled; the diagonal and every cell with row >= column stay 0.
    for (size_t k = 0; k < pairs.size(); ++k) F[pairs[k].first][pairs[k].second] = f[k];
  }
}

void intv_slct_MT_I::CalcuCriticalF2D() {
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  _critical_p_value_2d.assign(_trait_num, 0.0);
  _critical_f_value_2d.assign(_trait_num, 0.0);
  for (int t = 0; t < _trait_num; ++t) {
    // The pair F values in test order, as the P values are kept.
    const matrix& F = _mk_f_value_2d[t];
    // The upper triangle is read row by row, in the order of Scan2D's pair list, so F value k and
    // P value k belong to one pair.
    dvector f;
    for (size_t i = 0; i < F.size(); ++i) {
      for (size_t j = i + 1; j < F.size(); ++j) f.push_back(F[i][j]);
    }
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max_2d[t] : kNone,
                          permuted ? kNone : _mk_p_value_2d[t], f, _settings.sl_candidate,
                          _df1_2d[t], _df2_2d[t], kTooFewPermutations, &_critical_f_value_2d[t],
                          &_critical_p_value_2d[t]);
  }
}

// A pair is selected when its F reaches the critical F, no cell of the neighbourhood rectangle
// exceeds it (ties pass), some 2 x 2 square holding it is dense, and its markers are more than 2
// apart. Cells with row >= column hold 0, so they never block a positive F.
void intv_slct_MT_I::SearchPeak2D() {
  const int N = _mk_num;
  _slct_mk_pairs.assign(_trait_num, std::vector<ivector>(2));
  _pair_coeff.assign(_trait_num, std::vector<matrix>());
  auto first = [&](int p) { return _data->IsChrFirstMk(_mk_list[p]); };
  auto last = [&](int p) { return _data->IsChrLastMk(_mk_list[p]); };
  for (int t = 0; t < _trait_num; ++t) {
    const matrix& F = _mk_f_value_2d[t];
    const double crit = _critical_f_value_2d[t];
    for (int a = 0; a + 1 < N; ++a) {
      for (int b = a + 1; b < N; ++b) {
        const double f = F[a][b];
        if (!CriticalValue::Reaches(f, crit)) continue;
        int r0 = 0, r1 = 0, c0 = 0, c1 = 0;
        NeighbourMarkers(a, &r0, &r1);
        NeighbourMarkers(b, &c0, &c1);
        bool peak = true;
        for (int r = r0; r <= r1 && peak; ++r) {
          for (int c = c0; c <= c1 && peak; ++c) peak = !(F[r][c] > f);
        }
        if (!peak) continue;
        // At least one 2 x 2 square containing the pair must exceed four times the critical F.
        auto square = [&](int ra, int ca) {
          // A sum above 4 * crit means the square's mean exceeds the critical F: with crit 5,
          // cells 7, 6, 4 and 4 sum to 21 > 20 and pass.
          return F[ra][ca] + F[ra][ca + 1] + F[ra + 1][ca] + F[ra + 1][ca + 1] > 4.0 * crit;
        };
        // The first-marker and last-marker checks keep each square's rows and columns inside the
        // chromosomes of a and b.
        const bool dense = (!first(a) && !first(b) && square(a - 1, b - 1)) ||
                           (!first(a) && !last(b) && square(a - 1, b)) ||
                           (!last(a) && !first(b) && square(a, b - 1)) ||
                           (!last(a) && !last(b) && square(a, b));
        if (!dense) continue;
        // Markers 5 and 7 are dropped, while 5 and 8 are kept.
        if (_mk_list[b] - _mk_list[a] <= 2) continue;
        _slct_mk_pairs[t][0].push_back(_mk_list[a]);
        _slct_mk_pairs[t][1].push_back(_mk_list[b]);
      }
    }
    // Blocks are built in the order of the two lists, so _pair_coeff[t][k] belongs to pair k.
    for (size_t k = 0; k < _slct_mk_pairs[t][0].size(); ++k) {
      _pair_coeff[t].emplace_back();
      MarkerPairCoeff(t, _slct_mk_pairs[t][0][k], _slct_mk_pairs[t][1][k], _pair_coeff[t].back());
    }
  }
}

void intv_slct_MT_I::ModelSlct2D() {
  for (int t = 0; t < _trait_num; ++t) {
    const int k = static_cast<int>(_pair_coeff[t].size());
    // With fewer than two selected pairs there is nothing to thin, and a single pair is kept
    // untested.
    if (k < 2) continue;
    SendStatusText("Model selection on marker interval interacton for trait " +
                   _data->TraitName(t));
    std::unique_ptr<Hend3_ST> test = NewHend3(t, 0);
    // The background of the stepwise test is the trait's candidate marker blocks.
    for (const matrix& block : _cand_coeff[t]) test->PushBackX(block);
    const std::vector<bool> chosen = SelectStepwise(
        *test, _pair_coeff[t], CriticalValue::PerTestLevel(_settings.sl_candidate, k));
    // The same flags prune all three parallel lists, keeping them aligned pair by pair.
    KeepChosen(chosen, _slct_mk_pairs[t][0]);
    KeepChosen(chosen, _slct_mk_pairs[t][1]);
    KeepChosen(chosen, _pair_coeff[t]);
    for (size_t p = 0; p < _slct_mk_pairs[t][0].size(); ++p)
      std::cout << _slct_mk_pairs[t][0][p] << "\t" << _slct_mk_pairs[t][1][p] << "\n";
  }
}

// Returns false only when the trait has no selected pairs. A pair's block is dropped only when m1
// + 1 lies on a's chromosome near an end of interval a and m2 + 1 lies on b's chromosome near an
// end of b, in that order; one near marker alone keeps the block.
bool intv_slct_MT_I::GetCofactorsPair(int trait, int a, int b, matrix& out) const {
  out.clear();
  assert(trait >= 0 && trait < static_cast<int>(_slct_mk_pairs.size()));
  const ivector& firsts = _slct_mk_pairs[trait][0];
  const ivector& seconds = _slct_mk_pairs[trait][1];
  if (firsts.empty()) return false;
  const int ca = _data->MkChr(a), cb = _data->MkChr(b);
  const int aL = _data->MkIndexChr(a), aR = _data->MkIndexChr(a + 1);
  const int bL = _data->MkIndexChr(b), bR = _data->MkIndexChr(b + 1);
  const double window = _settings.testing_window;
  // Near means a zero distance, or one below the testing window, to either interval marker.
  auto near = [&](double d1, double d2) {
    return IsEqual(d1, 0.0) || IsEqual(d2, 0.0) || d1 < window || d2 < window;
  };
  for (size_t k = 0; k < firsts.size(); ++k) {
    const int m1 = firsts[k], m2 = seconds[k];
    if (_data->MkChr(m1 + 1) == ca && _data->MkChr(m2 + 1) == cb) {
      const int j1 = _data->MkIndexChr(m1 + 1), j2 = _data->MkIndexChr(m2 + 1);
      if (near(_data->MkMkDstChr(ca, j1, aL), _data->MkMkDstChr(ca, j1, aR)) &&
          near(_data->MkMkDstChr(cb, j2, bL), _data->MkMkDstChr(cb, j2, bR)))
        continue;
    }
    const matrix& block = _pair_coeff[trait][k];
    out.insert(out.end(), block.begin(), block.end());
  }
  return true;
}

// For each selected pair, a rectangle of the pair F grid grows from the peak cell. Every cell in
// it, plus one more row and column, becomes a candidate when no marker ends a chromosome and the
// row marker precedes the column marker. Each trait's lists end sorted and without repeats.
void intv_slct_MT_I::GetCandidatePairs(std::vector<std::vector<ivector>>& out) const {
  out.assign(_trait_num, std::vector<ivector>(2));
  const int N = _mk_num;
  auto first = [&](int p) { return _data->IsChrFirstMk(_mk_list[p]); };
  auto last = [&](int p) { return _data->IsChrLastMk(_mk_list[p]); };
  const double factor = _settings.range_factor;
  for (int t = 0; t < _trait_num; ++t) {
    const matrix& F = _mk_f_value_2d[t];
    const double df1 = _df1_2d[t], df2 = _df2_2d[t];
    ivector& firsts = out[t][0];
    ivector& seconds = out[t][1];
    for (size_t k = 0; k < _slct_mk_pairs[t][0].size(); ++k) {
      const int m1 = _slct_mk_pairs[t][0][k], m2 = _slct_mk_pairs[t][1][k];
      // This holds because Prepare fills _mk_list with 0, 1, ..., N - 1.
      const int a = m1, b = m2;  // positions in the marker list equal the marker numbers
      const SupportRangeRule rule(df1, df2, F[a][b], factor);
      const double x1 = _data->MkPos(m1 + 1), x2 = _data->MkPos(m2 + 1);
      int r0 = a, r1 = a, c0 = b, c1 = b;
      // A side grows while its new row or column holds a cell within the range factor of the
      // peak's P value, or its new marker lies within 10 cM of the peak.
      auto row_open = [&](int r) {
        if (std::fabs(_data->MkPos(_mk_list[r] + 1) - x1) < 10.0) return true;
        for (int c = c0; c <= c1; ++c) {
          if (rule.Below(F[r][c])) return true;
        }
        return false;
      };
      auto col_open = [&](int c) {
        if (std::fabs(_data->MkPos(_mk_list[c] + 1) - x2) < 10.0) return true;
        for (int r = r0; r <= r1; ++r) {
          if (rule.Below(F[r][c])) return true;
        }
        return false;
      };
      bool up = true, down = true, left = true, right = true;
      while (up || down || left || right) {
        // The side index moves before the test, so the first row or column that fails is still
        // inside the rectangle. A side stops for good at its chromosome's first or last marker or
        // at its first failing test, and the loop ends once all four sides have stopped.
        if (up) up = !first(r0) && row_open(--r0);
        if (down) down = !last(r1) && row_open(++r1);
        if (left) left = !first(c0) && col_open(--c0);
        if (right) right = !last(c1) && col_open(++c1);
      }
      // The r < N and c < N bounds keep the extra row and column inside the grid.
      for (int r = r0; r <= r1 + 1 && r < N; ++r) {
        for (int c = c0; c <= c1 + 1 && c < N; ++c) {
          if (first(r) || last(r) || first(c) || last(c)) continue;
          if (!(_mk_list[r] < _mk_list[c])) continue;
          firsts.push_back(_mk_list[r]);
          seconds.push_back(_mk_list[c]);
        }
      }
    }
    // Sorted by (first, second), repeats removed.
    std::vector<std::pair<int, int>> sorted;
    for (size_t k = 0; k < firsts.size(); ++k) sorted.emplace_back(firsts[k], seconds[k]);
    // Rectangles of nearby pairs overlap; after sorting, repeats are adjacent and unique drops
    // them, so (3,9), (2,7), (3,9) become (2,7), (3,9).
    std::stable_sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    firsts.clear();
    seconds.clear();
    for (const auto& [f, s] : sorted) {
      firsts.push_back(f);
      seconds.push_back(s);
    }
  }
}

// The precision argument is ignored: the marker section is written with 2 decimals, then every row
// of the pair F grid in full, lower-triangle zeros included.
void intv_slct_MT_I::OutputResult(int trait, std::ostream& os, int) const {
  intv_slct_MT::OutputResult(trait, os, 2);
  assert(trait >= 0 && trait < static_cast<int>(_mk_f_value_2d.size()));
  WritePlotKeyword(os, "_plot_marker_interaction", _critical_f_value_2d[trait]);
  for (const dvector& row : _mk_f_value_2d[trait]) WriteValueLine(os, row);
  EndGrid(os);
}
