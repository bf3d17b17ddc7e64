// The triplet model: construction, the three scan stages, the driver of the triplet stage and
// the triplet block.
#include "triplet/mcim_t.h"

#include <cassert>
#include <iostream>
#include <utility>

#include "numerics/matrix.h"
#include "settings/analysis_settings.h"

MCIM_T::MCIM_T(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : MCIM(pop, std::move(slct), settings) {}

MCIM_T::MCIM_T() = default;

MCIM_T::~MCIM_T() = default;

void MCIM_T::GenomeScan() {
  GenomeScan1D();
  GenomeScan2D();
  GenomeScan3D();
}

// Returns 0 for a trait outside the records instead of failing.
int MCIM_T::TriNum(int trait) const {
  return trait >= 0 && trait < static_cast<int>(_records.size()) ? _records[trait].triplets.tri_num
                                                                 : 0;
}

// The dominance columns and the trait are ignored. X becomes one column holding the element-wise
// product a1·a2·a3; for example, entries 1, -1 and 1 give -1.
void MCIM_T::CalcuTriCoeff(int, const dvector& a1, const dvector&, const dvector& a2,
                           const dvector&, const dvector& a3, const dvector&, matrix& X) const {
  X.resize(1);
  MatFunc::comp_product(a1, a2, X[0]);
  MatFunc::comp_product(X[0], a3, X[0]);
}

// Builds the additive and dominance columns of each locus at its own interval and position. It
// then calls the virtual CalcuTriCoeff, so a model with environments gets its crossed columns.
void MCIM_T::TripletBlock(int trait, const LocusTriplet& triplet, matrix& X) const {
  dvector a[3], d[3];
  for (int l = 0; l < 3; ++l) {
    CalcuPosCoeffA(a[l], trait, triplet[l].interval, triplet[l].position);
    CalcuPosCoeffD(d[l], trait, triplet[l].interval, triplet[l].position);
  }
  CalcuTriCoeff(trait, a[0], d[0], a[1], d[1], a[2], d[2], X);
}

// With scan_3d set, it runs selection, scan, critical F, peaks, ranges, detection, model selection
// and merging, in that order. Without it, it only searches for triplets among the loci already
// found.
void MCIM_T::GenomeScan3D() {
  if (_settings.scan_3d) {
    StageText("Marker interval triplet interaction analysis ......");
    _slct->IntervalSlct3D();
    _slct->GetCandidateTriplets(_cand_triplets);
    // A selector without a triplet stage leaves the list short: no candidates for those traits.
    _cand_triplets.resize(_trait_num);
    // Every trait gets exactly three interval lists (first, second, third); they are empty when
    // the selector gave none.
    for (std::vector<ivector>& triplets : _cand_triplets) triplets.resize(3);
    StageText("Marker interval triplet interaction analysis complete!");
    StageText("Partial 3D genome scan for epistasis ......");
    PartialScan3D();
    CalcuTriCriticalF();
    std::vector<std::vector<LocusTriplet>> peaks;
    // The first search keeps only peaks at or above the critical F, and those become the trait's
    // triplets. The optional second search reuses peaks for all local maxima.
    SearchTriPeak(peaks, true);
    for (int t = 0; t < _trait_num; ++t) _records[t].triplets.triplets = std::move(peaks[t]);
    if (_settings.show_all_peaks) {
      SearchTriPeak(peaks, false);
      for (int t = 0; t < _trait_num; ++t) _records[t].tri_scan.all_triplets = std::move(peaks[t]);
      OutputAllPeaks3D(_settings.precision);
    }
    // Runs after the peaks have been moved into the records, which the following steps work from.
    CalcuTriRange();
    DetectTriplet();
    InsertDetectedTriplets();
    TriModelSlct();
    MergeTriQtl();
    StageText("Partial 3D genome scan complete!");
  } else {
    std::cout << "Searching for triplet interaction among single-locus effect QTL...\n" << std::flush;
    DetectTriplet();
    InsertDetectedTriplets();
    StageText("Searching for triplet interaction complete!");
  }
}
