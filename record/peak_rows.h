// The rows of an all-peaks text (result_text/all_peaks_text.h) from the peaks of a scan: each
// peak's loci and its F, read from the trait's profile or grid.
#pragma once

#include <type_traits>
#include <vector>

#include "record/locus.h"
#include "record/trait_record.h"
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

// The rows of a trait's "_all_peaks_1D" text: every peak of its profile.
inline std::vector<PeakRow> ProfilePeakRows(const TraitRecord& record) {
  const dvector& f = record.scan.f_value;
  return PeakRows(record.loci.all_peak, [&f](const Locus& peak) { return f[peak.point]; });
}

// The rows of a trait's "_all_peaks_3D" text: every peak of its triplet grid.
inline std::vector<PeakRow> TripletPeakRows(const TraitRecord& record) {
  const TriGrid& grid = record.tri_scan.tri_grid;
  return PeakRows(record.tri_scan.all_triplets, [&grid](const LocusTriplet& peak) {
    return grid.At(peak[0].point, peak[1].point, peak[2].point);
  });
}
