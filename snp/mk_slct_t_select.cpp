// From the F grids of the triple scan to interacting triplets: the genome-wide critical F of
// every trait, the peaks of the grid within the filtration window, the triplets that an
// epistatic pair forms with a further locus of the model, stepwise selection among all
// candidates and, in marker mode, the records left out of effect estimation.
#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>
#include <utility>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/peaks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "record/scan_critical.h"
#include "snp/mk_slct_t.h"

namespace {

void MergeInto(ivector& set, const ivector& more) {
  ivector merged;
  std::set_union(set.begin(), set.end(), more.begin(), more.end(), std::back_inserter(merged));
  set.swap(merged);
}

// Whether cell `at` is a local maximum of F within the box [low, high] of the three axes.
bool IsBoxPeak(const TriGrid& grid, const std::array<int, 3>& at, const std::array<int, 3>& low,
               const std::array<int, 3>& high) {
  return IsBoxPeakOf([&grid](int x, int y, int z) { return grid.At(x, y, z); }, at, low, high);
}

}  // namespace

void mk_slct_T::critical_value_3D() {
  for (TraitRecord& record : _records) {
    record.tri_scan.tri_crit_p = 0.0;
    record.tri_scan.tri_crit_f = 0.0;
  }
  for (int t = 0; t < _trait_num; ++t) {
    if (ScanTripleCount() <= 0) continue;
    SetTripletCriticalValue(_records[t].tri_scan, _permu_num, _settings.sl_putative,
                            kTooFewPermutations);
  }
}

// A cell of F at least 1 (and reaching the critical F when asked) that no cell of the box of W
// grid points on either side along every axis exceeds, the box cut at the segment ends of each
// axis; W is the filtration window over the walk speed. Untested cells count as F 0, so only
// the stored cells can be peaks.
void mk_slct_T::find_peaks_3D(bool significant_only) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  auto peaks_of = [significant_only](TraitRecord& record) -> std::vector<LocusTriplet>& {
    return significant_only ? record.triplets.triplets : record.tri_scan.all_triplets;
  };
  for (TraitRecord& record : _records) peaks_of(record).clear();
  for (int t = 0; t < _trait_num; ++t) {
    if (ScanTripleCount() <= 0 || t >= static_cast<int>(_records.size())) continue;
    const TriGrid& grid = _records[t].tri_scan.tri_grid;
    if (grid.Empty()) continue;
    const std::vector<ivector>& axis = _records[t].grid_interval_3d;
    std::array<ivector, 3> low, high;
    for (int d = 0; d < 3; ++d) {
      const int size = grid.Size(d);
      low[d].assign(size, 0);
      high[d].assign(size, 0);
      for (int i = 0; i < size; ++i) PeakWindow(axis[d], i, window, &low[d][i], &high[d][i]);
    }
    grid.ForEachStored([&](int x, int y, int z, double f) {
      if (!(f >= 1.0)) return;
      if (significant_only && !CriticalValue::Reaches(f, _records[t].tri_scan.tri_crit_f)) return;
      if (!IsBoxPeak(grid, {x, y, z}, {low[0][x], low[1][y], low[2][z]},
                     {high[0][x], high[1][y], high[2][z]})) {
        return;
      }
      const int at[3] = {x, y, z};
      LocusTriplet peak;
      for (int d = 0; d < 3; ++d) {
        peak[d].point = at[d];
        peak[d].interval = axis[d][at[d]];
        peak[d].position = _records[t].grid_dist_3d[d][at[d]];
      }
      peaks_of(_records[t]).push_back(peak);
    });
  }
}

std::vector<bool> mk_slct_T::SelectTriplets(int trait, const std::vector<matrix>& candidates,
                                            const ivector& drop) const {
  std::vector<matrix> background;
  auto shortened = [&drop](const matrix& block) {
    matrix out;
    if (drop.empty()) return block;
    mk_slct::DelElements(block, drop, out);
    return out;
  };
  for (const matrix& block : _records[trait].loci.qtl_coeff) background.push_back(shortened(block));
  for (const matrix& block : _records[trait].pairs.epi_coeff)
    background.push_back(shortened(block));
  std::vector<matrix> tested;
  tested.reserve(candidates.size());
  for (const matrix& block : candidates) tested.push_back(shortened(block));
  std::unique_ptr<Hend3_ST> test = CreateHend3Without(trait, drop, 0);
  for (const matrix& block : background) test->PushBackX(block);
  const int m = static_cast<int>(candidates.size());
  return SelectStepwise(*test, tested, CriticalValue::PerTestLevel(_settings.sl_putative, m));
}

// The loci of the trait's model are the scan intervals of its QTL and of both loci of every
// epistatic pair, each once, at the position of its first occurrence (QTL first, then the pairs
// in order); every pair forms a candidate with each locus neither on nor next to its two
// intervals, and stepwise selection at 1 - (1 - sl_putative)^(1/m) over the design, QTL and
// pair blocks keeps the detected triplets, each stored with its loci in map order.
void mk_slct_T::detect_triplet() {
  for (TraitRecord& record : _records) record.tri_scan.tri_detected.clear();
  for (int t = 0; t < _trait_num; ++t) {
    const int p = static_cast<int>(_records[t].pairs.epi_pair.size());
    if (p == 0) continue;
    std::vector<std::pair<int, double>> loci;
    auto add_locus = [&](int interval, double pos) {
      for (const auto& locus : loci) {
        if (locus.first == interval) return;
      }
      loci.emplace_back(interval, _walk_mode ? pos : 0.0);
    };
    for (std::size_t q = 0; q < _records[t].loci.qtl.size(); ++q) {
      add_locus(_records[t].loci.qtl[q].interval, _records[t].loci.qtl[q].position);
    }
    for (int k = 0; k < p; ++k) {
      add_locus(_records[t].pairs.epi_pair[k][0].interval,
                _records[t].pairs.epi_pair[k][0].position);
      add_locus(_records[t].pairs.epi_pair[k][1].interval,
                _records[t].pairs.epi_pair[k][1].position);
    }
    std::stable_sort(loci.begin(), loci.end(),
                     [](const auto& u, const auto& v) { return u.first < v.first; });
    if (loci.size() < 3) continue;
    SendStatusText("Detecting triplet interaction among QTLs for trait " + _data->TraitName(t));

    std::vector<matrix> candidates;
    std::vector<std::array<std::pair<int, double>, 3>> members;
    ivector drop;
    dvector a_i, d_i, a_j, d_j, a_l, d_l;
    for (int k = 0; k < p; ++k) {
      const int i = _records[t].pairs.epi_pair[k][0].interval,
                j = _records[t].pairs.epi_pair[k][1].interval;
      const double pos_i = _walk_mode ? _records[t].pairs.epi_pair[k][0].position : 0.0;
      const double pos_j = _walk_mode ? _records[t].pairs.epi_pair[k][1].position : 0.0;
      CalcuPosCoeffA(a_i, t, i, pos_i);
      CalcuPosCoeffD(d_i, t, i, pos_i);
      CalcuPosCoeffA(a_j, t, j, pos_j);
      CalcuPosCoeffD(d_j, t, j, pos_j);
      for (const auto& [l, pos_l] : loci) {
        if (std::abs(l - i) <= 1 || std::abs(l - j) <= 1) continue;
        CalcuPosCoeffA(a_l, t, l, pos_l);
        CalcuPosCoeffD(d_l, t, l, pos_l);
        candidates.emplace_back();
        MergeInto(drop,
                  constr_tri_coeff(t, i, j, l, a_i, d_i, a_j, d_j, a_l, d_l, candidates.back()));
        std::array<std::pair<int, double>, 3> triplet = {
            std::make_pair(i, pos_i), std::make_pair(j, pos_j), std::make_pair(l, pos_l)};
        std::stable_sort(triplet.begin(), triplet.end(),
                         [](const auto& u, const auto& v) { return u.first < v.first; });
        members.push_back(triplet);
      }
    }
    if (candidates.empty()) continue;
    MergeInto(drop, _miss_obs[t]);
    const std::vector<bool> chosen = SelectTriplets(t, candidates, drop);
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      if (!chosen[c]) continue;
      LocusTriplet triplet;
      for (int side = 0; side < 3; ++side) {
        triplet[side].interval = members[c][side].first;
        triplet[side].position = members[c][side].second;
      }
      _records[t].tri_scan.tri_detected.push_back(triplet);
    }
  }
}

void mk_slct_T::insert_detected_triplets() {
  if (!_settings.scan_3d) {
    for (TraitRecord& record : _records) record.triplets.triplets.clear();
  }
  for (TraitRecord& record : _records) {
    std::vector<LocusTriplet>& triplets = record.triplets.triplets;
    triplets.insert(triplets.begin(), record.tri_scan.tri_detected.begin(),
                    record.tri_scan.tri_detected.end());
  }
}

// Stepwise selection among all of a trait's candidate triplets (the detected triplets, then the
// significant peaks) at 1 - (1 - sl_putative)^(1/K); a trait with fewer than two keeps them.
void mk_slct_T::tri_model_slct() {
  for (TraitRecord& record : _records) record.tri_coeff.clear();
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on triplet interaction for trait " + _data->TraitName(t));
    const int K = static_cast<int>(_records[t].triplets.triplets.size());
    _records[t].tri_coeff.resize(K);
    ivector drop;
    for (int k = 0; k < K; ++k) {
      const ivector missing =
          TripleBlock(t, _records[t].triplets.triplets[k][0].interval,
                      _records[t].triplets.triplets[k][0].position,
                      _records[t].triplets.triplets[k][1].interval,
                      _records[t].triplets.triplets[k][1].position,
                      _records[t].triplets.triplets[k][2].interval,
                      _records[t].triplets.triplets[k][2].position, _records[t].tri_coeff[k]);
      if (!_walk_mode) MergeInto(drop, missing);
    }
    if (K < 2) continue;
    if (!_walk_mode) MergeInto(drop, _miss_obs[t]);
    const std::vector<bool> chosen = SelectTriplets(t, _records[t].tri_coeff, drop);
    KeepChosen(chosen, _records[t].triplets.triplets);
    KeepChosen(chosen, _records[t].tri_coeff);
  }
}

void mk_slct_T::find_miss_obs() {
  _miss_obs.assign(_trait_num, ivector());
  for (int t = 0; t < _trait_num; ++t) {
    ivector markers = LocusIntervals(_records[t].loci.qtl);
    for (int side = 0; side < 2; ++side) {
      for (const LocusPair& pair : _records[t].pairs.epi_pair)
        markers.push_back(pair[side].interval);
    }
    for (int side = 0; side < 3; ++side) {
      for (const LocusTriplet& triplet : _records[t].triplets.triplets) {
        markers.push_back(triplet[side].interval);
      }
    }
    std::sort(markers.begin(), markers.end());
    markers.erase(std::unique(markers.begin(), markers.end()), markers.end());
    _miss_obs[t] = _data->MissGenoObs(t, markers);
  }
}
