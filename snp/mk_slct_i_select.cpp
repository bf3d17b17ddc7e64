// From the F grids of the pair scan to epistatic pairs: the genome-wide critical F of every
// trait, the peaks of the grid within the filtration window, the interacting pairs of
// main-effect QTL, stepwise selection among all candidates and, in marker mode, the records
// left out of effect estimation.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/peaks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "snp/mk_slct_i.h"

namespace {

void MergeInto(ivector& set, const ivector& more) {
  ivector merged;
  std::set_union(set.begin(), set.end(), more.begin(), more.end(), std::back_inserter(merged));
  set.swap(merged);
}

}  // namespace

void mk_slct_I::critical_value_2D() {
  for (TraitRecord& record : _records) {
    record.pair_scan.epi_crit_p = 0.0;
    record.pair_scan.epi_crit_f = 0.0;
  }
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  for (int t = 0; t < _trait_num; ++t) {
    if (ScanPairCount() <= 0) continue;
    CriticalValue::OfScan(_permu_num, permuted ? _records[t].pair_scan.epi_permu_max : kNone,
                          permuted ? kNone : _records[t].pair_scan.epi_p_value,
                          permuted ? kNone : _records[t].pair_scan.epi_f_tested,
                          _settings.sl_putative, _records[t].pair_scan.epi_df1,
                          _records[t].pair_scan.epi_df2, kTooFewPermutations,
                          &_records[t].pair_scan.epi_crit_f, &_records[t].pair_scan.epi_crit_p);
  }
}

// A cell (reaching the critical F when asked) that no cell of the rectangle of W grid points on
// either side exceeds, the rectangle cut at the segment ends of both axes; W is the filtration
// window over the walk speed. Untested cells count as F 0.
void mk_slct_I::find_peaks_2D(std::vector<LocusPair> PairEffects::*peaks, bool significant_only) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  for (TraitRecord& record : _records) (record.pairs.*peaks).clear();
  for (int t = 0; t < _trait_num; ++t) {
    if (ScanPairCount() <= 0 || t >= static_cast<int>(_records.size())) continue;
    const PairGrid& grid = _records[t].f_grid_2d;
    if (grid.Empty()) continue;  // the pair scan has not run
    const ivector& rows = _records[t].pair_scan.epi_tp_interval[0];
    const ivector& columns = _records[t].pair_scan.epi_tp_interval[1];
    auto f = [&grid](int r, int c) { return grid.At(r, c); };
    for (int r = 0; r < grid.Rows(); ++r) {
      int r_lo = 0, r_hi = 0;
      PeakWindow(rows, r, window, &r_lo, &r_hi);
      for (int c = 0; c < grid.Columns(); ++c) {
        if (significant_only &&
            !CriticalValue::Reaches(grid.At(r, c), _records[t].pair_scan.epi_crit_f)) {
          continue;
        }
        int c_lo = 0, c_hi = 0;
        PeakWindow(columns, c, window, &c_lo, &c_hi);
        if (!IsGridPeakOf(f, r, c, r_lo, r_hi, c_lo, c_hi)) continue;
        LocusPair peak;
        peak[0].point = r;
        peak[1].point = c;
        peak[0].interval = rows[r];
        peak[1].interval = columns[c];
        peak[0].position = _records[t].pair_scan.epi_tp_distance[0][r];
        peak[1].position = _records[t].pair_scan.epi_tp_distance[1][c];
        (_records[t].pairs.*peaks).push_back(peak);
      }
    }
  }
}

std::vector<bool> mk_slct_I::SelectPairs(int trait, const std::vector<matrix>& candidates,
                                         const std::vector<std::array<PairLocus, 2>>& loci,
                                         const ivector& drop, double alpha) const {
  const std::vector<matrix>& blocks = _records[trait].loci.qtl_coeff;
  std::vector<matrix> qtl(blocks.size());
  std::vector<matrix> shortened(candidates.size());
  for (std::size_t k = 0; k < qtl.size(); ++k) {
    if (drop.empty()) {
      qtl[k] = blocks[k];
    } else {
      DelElements(blocks[k], drop, qtl[k]);
    }
  }
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (drop.empty()) {
      shortened[k] = candidates[k];
    } else {
      DelElements(candidates[k], drop, shortened[k]);
    }
  }
  std::unique_ptr<Hend3_ST> test = CreateHend3Without(trait, drop, 0);
  for (const matrix& block : qtl) test->PushBackX(block);
  std::vector<PairLocus> known;
  for (std::size_t k = 0; k < _records[trait].loci.qtl.size(); ++k) {
    known.push_back({_records[trait].loci.qtl[k].interval, _records[trait].loci.qtl[k].position});
  }
  // A locus that is no QTL enters with its own QTL block, without the dropped observations
  // (the pair's block misses the same ones).
  return SelectPairsBesideMainEffects(
      *test, shortened, loci, known,
      [&](const PairLocus& locus, matrix& block) {
        matrix whole;
        CalcuPosCoeff(trait, locus.interval, locus.position, whole);
        if (drop.empty()) {
          block = std::move(whole);
        } else {
          DelElements(whole, drop, block);
        }
      },
      alpha);
}

// Every pair of the trait's QTL is a candidate; those that stepwise selection at the level
// 1 - (1 - a)^(1/m) keeps over the design and QTL blocks are detected pairs, a being the
// detection's share of sl_putative (all of it without the 2D scan).
void mk_slct_I::detect_epistasis() {
  for (TraitRecord& record : _records) record.detected_epi_pair.clear();
  for (TraitRecord& record : _records) record.pairs.det_coeff.clear();
  for (int t = 0; t < _trait_num; ++t) {
    const int q = static_cast<int>(_records[t].loci.qtl.size());
    if (q < 2) continue;
    SendStatusText("Detecting epistasis among main-effect QTLs for trait " + _data->TraitName(t));
    std::vector<matrix> candidates;
    std::vector<std::array<int, 2>> loci;
    std::vector<std::array<PairLocus, 2>> pair_loci;
    ivector drop;
    for (int i = 0; i < q; ++i) {
      for (int j = i + 1; j < q; ++j) {
        candidates.emplace_back();
        const ivector missing = PairBlock(
            t, _records[t].loci.qtl[i].interval, _records[t].loci.qtl[i].position,
            _records[t].loci.qtl[j].interval, _records[t].loci.qtl[j].position, candidates.back());
        if (!_walk_mode) MergeInto(drop, missing);
        loci.push_back({i, j});
        pair_loci.push_back(
            {PairLocus{_records[t].loci.qtl[i].interval, _records[t].loci.qtl[i].position},
             PairLocus{_records[t].loci.qtl[j].interval, _records[t].loci.qtl[j].position}});
      }
    }
    if (!_walk_mode) MergeInto(drop, _miss_obs[t]);
    const std::vector<bool> chosen =
        SelectPairs(t, candidates, pair_loci, drop,
                    CriticalValue::PairDetectionLevel(_settings.sl_putative, _settings.scan_2d));
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      if (!chosen[k]) continue;
      LocusPair pair;
      for (int side = 0; side < 2; ++side) {
        pair[side].interval = _records[t].loci.qtl[loci[k][side]].interval;
        pair[side].position = _records[t].loci.qtl[loci[k][side]].position;
      }
      _records[t].detected_epi_pair.push_back(pair);
      _records[t].pairs.det_coeff.push_back(candidates[k]);
    }
  }
}

void mk_slct_I::insert_detected_pairs() {
  for (TraitRecord& record : _records) record.pairs.epi_coeff.clear();
  if (!_settings.scan_2d) {
    for (TraitRecord& record : _records) record.pairs.epi_pair.clear();
  }
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
    pairs.insert(pairs.begin(), _records[t].detected_epi_pair.begin(),
                 _records[t].detected_epi_pair.end());
    _records[t].pairs.epi_coeff = _records[t].pairs.det_coeff;
  }
}

// Stepwise selection among all of a trait's candidate pairs (the detected pairs, then the
// significant peaks) at 1 - (1 - sl_putative)^(1/K); a trait with fewer than two keeps them.
void mk_slct_I::epi_model_slct() {
  for (TraitRecord& record : _records) record.pairs.epi_coeff.clear();
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on epistasis for trait " + _data->TraitName(t));
    const int K = static_cast<int>(_records[t].pairs.epi_pair.size());
    _records[t].pairs.epi_coeff.resize(K);
    ivector drop;
    for (int k = 0; k < K; ++k) {
      const ivector missing = PairBlock(
          t, _records[t].pairs.epi_pair[k][0].interval, _records[t].pairs.epi_pair[k][0].position,
          _records[t].pairs.epi_pair[k][1].interval, _records[t].pairs.epi_pair[k][1].position,
          _records[t].pairs.epi_coeff[k]);
      if (!_walk_mode) MergeInto(drop, missing);
    }
    // Every pair, a single one too, is tested with the main effects of both its loci.
    if (K == 0) continue;
    if (!_walk_mode) MergeInto(drop, _miss_obs[t]);
    std::vector<std::array<PairLocus, 2>> loci(K);
    for (int k = 0; k < K; ++k) {
      for (int side = 0; side < 2; ++side) {
        loci[k][side] = {_records[t].pairs.epi_pair[k][side].interval,
                         _records[t].pairs.epi_pair[k][side].position};
      }
    }
    const std::vector<bool> chosen =
        SelectPairs(t, _records[t].pairs.epi_coeff, loci, drop, _settings.sl_putative);
    KeepChosen(chosen, _records[t].pairs.epi_pair);
    KeepChosen(chosen, _records[t].pairs.epi_coeff);
  }
}

void mk_slct_I::find_miss_obs() {
  _miss_obs.assign(_trait_num, ivector());
  for (int t = 0; t < _trait_num; ++t) {
    ivector markers = LocusIntervals(_records[t].loci.qtl);
    for (int side = 0; side < 2; ++side) {
      for (const LocusPair& pair : _records[t].pairs.epi_pair)
        markers.push_back(pair[side].interval);
    }
    std::sort(markers.begin(), markers.end());
    markers.erase(std::unique(markers.begin(), markers.end()), markers.end());
    _miss_obs[t] = _data->MissGenoObs(t, markers);
  }
}
