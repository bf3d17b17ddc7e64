// Which triplets a trait keeps: detection of triplets among the loci already found (every
// epistatic pair with every other known locus), one stepwise model selection over all of the
// trait's triplets, and the merging of triplet loci into earlier loci with the removal of
// triplets that have become duplicates.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <memory>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"

namespace {

// Whether the other locus has a narrower support range than the locus.
bool Narrower(const Locus& other, const Locus& locus) {
  return other.range[1] - other.range[0] < locus.range[1] - locus.range[0];
}

}  // namespace

void MCIM_T::DetectTriplet() {
  for (TraitRecord& record : _records) record.tri_scan.tri_detected.clear();
  for (int t = 0; t < _trait_num; ++t) {
    const std::vector<LocusPair>& pairs = _records[t].pairs.epi_pair;
    if (pairs.empty()) continue;
    // The known loci: every QTL, then both loci of every pair, with their genome keys.
    std::vector<Locus> loci(_records[t].loci.qtl.begin(), _records[t].loci.qtl.end());
    for (const LocusPair& pair : pairs) {
      loci.push_back(pair[0]);
      loci.push_back(pair[1]);
    }
    dvector keys;
    for (const Locus& locus : loci) keys.push_back(_data->MkGenomePos(locus.interval));
    dvector distinct = keys;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() < 3) continue;
    SendStatusText("Detecting triplet interaction among QTLs for trait " + _data->TraitName(t));

    std::vector<LocusTriplet> candidates;
    std::vector<matrix> blocks;
    for (const LocusPair& pair : pairs) {
      const double key_i = _data->MkGenomePos(pair[0].interval);
      const double key_j = _data->MkGenomePos(pair[1].interval);
      for (double key : distinct) {
        if (IsEqual(key, key_i) || IsEqual(key, key_j)) continue;
        const auto first =
            std::find_if(keys.begin(), keys.end(), [&](double k) { return IsEqual(k, key); });
        assert(first != keys.end());
        const Locus& third = loci[first - keys.begin()];
        if (std::abs(third.interval - pair[0].interval) <= 1 ||
            std::abs(third.interval - pair[1].interval) <= 1) {
          continue;
        }
        candidates.push_back({pair[0], pair[1], third});
        TripletBlock(t, candidates.back(), blocks.emplace_back());
      }
    }
    const int m = static_cast<int>(candidates.size());
    if (m == 0) continue;
    std::vector<bool> chosen;
    {
      std::unique_ptr<Hend3_ST> test = CreateHend3(t, 0);
      for (const matrix& block : _records[t].loci.qtl_coeff) test->PushBackX(block);
      for (const matrix& block : _records[t].pairs.epi_coeff) test->PushBackX(block);
      chosen = SelectStepwise(*test, blocks, CriticalValue::PerTestLevel(_settings.sl_putative, m));
    }
    for (int c = 0; c < m; ++c) {
      if (!chosen[c]) continue;
      // Loci in ascending order of their genome keys; equal keys keep the order i, j, k.
      LocusTriplet triplet = candidates[c];
      std::stable_sort(triplet.begin(), triplet.end(), [&](const Locus& a, const Locus& b) {
        return _data->MkGenomePos(a.interval) < _data->MkGenomePos(b.interval);
      });
      for (Locus& locus : triplet) locus.point = 0;
      _records[t].tri_scan.tri_detected.push_back(triplet);
    }
  }
}

void MCIM_T::InsertDetectedTriplets() {
  if (!_settings.scan_3d) {
    for (TraitRecord& record : _records) record.triplets.triplets.clear();
  }
  for (int t = 0; t < _trait_num; ++t) {
    _records[t].triplets.triplets.insert(_records[t].triplets.triplets.begin(),
                                         _records[t].tri_scan.tri_detected.begin(),
                                         _records[t].tri_scan.tri_detected.end());
  }
}

void MCIM_T::TriModelSlct() {
  for (int t = 0; t < _trait_num; ++t) {
    const int m = static_cast<int>(_records[t].triplets.triplets.size());
    if (m < 2) continue;
    SendStatusText("Model selection on triplet interaction for trait " + _data->TraitName(t));
    std::vector<matrix> blocks(m);
    for (int k = 0; k < m; ++k) TripletBlock(t, _records[t].triplets.triplets[k], blocks[k]);
    std::vector<bool> chosen;
    {
      std::unique_ptr<Hend3_ST> test = CreateHend3(t, 0);
      for (const matrix& block : _records[t].loci.qtl_coeff) test->PushBackX(block);
      for (const matrix& block : _records[t].pairs.epi_coeff) test->PushBackX(block);
      chosen = SelectStepwise(*test, blocks, CriticalValue::PerTestLevel(_settings.sl_putative, m));
    }
    KeepChosen(chosen, _records[t].triplets.triplets);
  }
}

bool MCIM_T::MergeTriWithEpiQtl(int trait, Locus& locus) const {
  for (const LocusPair& pair : _records[trait].pairs.epi_pair) {
    for (const Locus& other : pair) {
      if (!InsideRangeOf(locus, other) || !Narrower(other, locus)) continue;
      locus.interval = other.interval;
      locus.position = other.position;
      locus.range = other.range;
      return true;
    }
  }
  return false;
}

void MCIM_T::MergeWithTriQtl(int trait, Locus& locus) const {
  // Candidates must lie inside the range around the locus's own peak, kept here.
  const Locus own = locus;
  for (const LocusTriplet& triplet : _records[trait].triplets.triplets) {
    for (const Locus& other : triplet) {
      if (!InsideRangeOf(own, other) || !Narrower(other, locus)) continue;
      locus.interval = other.interval;
      locus.position = other.position;
      locus.range = other.range;
    }
  }
}

void MCIM_T::MergeTriQtl() {
  for (int t = 0; t < _trait_num; ++t) {
    std::vector<LocusTriplet>& list = _records[t].triplets.triplets;
    const int count = static_cast<int>(list.size());
    for (int row = 0; row < count; ++row) {
      for (int l = 0; l < 3; ++l) {
        // A copy: MergeWithTriQtl reads the triplet list while the locus changes.
        Locus locus = list[row][l];
        if (!MergeWithQtl(t, locus) && !MergeTriWithEpiQtl(t, locus) && count >= 2) {
          MergeWithTriQtl(t, locus);
        }
        // Two loci of one triplet never become one locus: a locus whose merge would make it
        // another locus of its own triplet keeps its own place.
        bool taken = false;
        for (int other = 0; other < 3; ++other) {
          taken = taken || (other != l && SameLocus(list[row][other], locus));
        }
        if (!taken) list[row][l] = locus;
      }
    }
    if (count < 2) continue;
    auto sorted_intervals = [](const LocusTriplet& triplet) {
      std::array<int, 3> intervals = {triplet[0].interval, triplet[1].interval,
                                      triplet[2].interval};
      std::sort(intervals.begin(), intervals.end());
      return intervals;
    };
    std::size_t row = 0;
    while (row + 1 < list.size()) {
      const std::array<int, 3> own = sorted_intervals(list[row]);
      bool duplicate = false;
      for (std::size_t later = row + 1; later < list.size() && !duplicate; ++later) {
        duplicate = sorted_intervals(list[later]) == own;
      }
      if (duplicate) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(row));
      } else {
        ++row;
      }
    }
  }
}
