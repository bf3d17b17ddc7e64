// The rows of an all-peaks text (result_text/all_peaks_text.h) from the peaks of a scan: each
// peak's loci and its F, which the caller reads from its profile or grid.
#pragma once

#include <type_traits>
#include <vector>

#include "record/locus.h"
#include "result_text/all_peaks_text.h"

// f_of(peak) is the F at the peak's grid point; a peak is a Locus (a profile) or an array of
// loci (a pair or a triplet).
template <typename Peak, typename FOf>
std::vector<PeakRow> PeakRows(const std::vector<Peak>& peaks, FOf f_of) {
  std::vector<PeakRow> rows;
  rows.reserve(peaks.size());
  for (const Peak& peak : peaks) {
    PeakRow& row = rows.emplace_back();
    if constexpr (std::is_same_v<Peak, Locus>) {
      row.loci.push_back({peak.interval, peak.position});
    } else {
      for (const Locus& locus : peak) row.loci.push_back({locus.interval, locus.position});
    }
    row.f = f_of(peak);
  }
  return rows;
}
