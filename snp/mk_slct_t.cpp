// Construction of the SNP triplet model, the driver of its triplet stage, the coefficient
// columns of a locus triple and the bound on the size of the triple scan.
#include "snp/mk_slct_t.h"

#include <array>
#include <cassert>
#include <iostream>
#include <sstream>

#include "numerics/error.h"
#include "population/data.h"

mk_slct_T::mk_slct_T(const data* pop, const AnalysisSettings& settings)
    : mk_slct(pop, settings), mk_slct_I() {}

mk_slct_T::mk_slct_T() = default;

mk_slct_T::~mk_slct_T() = default;

void mk_slct_T::GenomeScan() {
  if (_settings.scan_3d) CheckTripleScanSize();
  GenomeScan1D();
  map_epistasis();
  map_triplet();
}

// With the three-dimensional scan: the scan of every triple of scan intervals, its critical
// value and significant peaks, the triplets of the model's loci in front of them and the
// stepwise selection among all; without it only the triplets of the model's loci. In marker
// mode the observations that estimation drops follow from all loci of the trait's model.
void mk_slct_T::map_triplet() {
  if (_settings.scan_3d) {
    StageText("Partial 3D genome scan for epistasis ......");
    partial_3D_scan();
    critical_value_3D();
    find_peaks_3D(true);
    if (_settings.show_all_peaks) {
      find_peaks_3D(false);
      all_peaks_3D(_settings.precision);
    }
    detect_triplet();
    insert_detected_triplets();
    tri_model_slct();
    StageText("Partial 3D genome scan complete!");
  } else {
    std::cout << "Searching for triplet interaction among single-locus effect QTL...\n"
              << std::flush;
    detect_triplet();
    insert_detected_triplets();
    StageText("Searching for triplet interaction complete!");
  }
  if (!_walk_mode) find_miss_obs();
}

long long mk_slct_T::ScanTripleCount() const {
  const long long n = _interval_num;
  return n < 3 ? 0 : n * (n - 1) * (n - 2) / 6;
}

// The grid of every trait has the same axes: the test points of the scan intervals but the
// last two, of those but the first and the last, and of those but the first two.
void mk_slct_T::CheckTripleScanSize() const {
  ivector intervals;
  for (int m = 1; m <= _data->TotalMkNum(); ++m) {
    if (!_data->IsChrLastMk(m)) intervals.push_back(m);
  }
  const int n = static_cast<int>(intervals.size());
  if (n < 3) return;
  std::array<ivector, 3> axis_intervals;
  std::array<std::vector<dvector>, 3> axis_points;
  dvector points;
  for (int k = 0; k < n; ++k) {
    IntervalPoints(intervals[k], points);
    if (!_walk_mode && points.size() > 1) points.erase(points.begin() + 1, points.end());
    for (int side = 0; side < 3; ++side) {
      if (k < side || k > n - 3 + side) continue;
      axis_intervals[side].push_back(intervals[k]);
      axis_points[side].push_back(points);
    }
  }
  TriGrid grid;
  grid.SetAxes(axis_intervals, axis_points);
  const long long cells = grid.CountIncreasing() * _trait_num;
  if (cells <= kMaxTripleCells) return;
  std::ostringstream msg;
  msg << "The 3D genome scan would test " << cells << " locus triples over " << _trait_num
      << " trait(s) (" << n << " scan intervals at a walk speed of " << _settings.walk_speed
      << " cM), more than the " << kMaxTripleCells
      << " this program scans: use fewer markers or a larger walk speed, or leave the 3D "
         "genome scan out.";
  throw Error(msg.str());
}

ivector mk_slct_T::constr_tri_coeff(int trait, int interval_i, int interval_j, int interval_k,
                                    const dvector& a_i, const dvector&, const dvector& a_j,
                                    const dvector&, const dvector& a_k, const dvector&,
                                    matrix& X) const {
  assert(a_i.size() == a_j.size() && a_j.size() == a_k.size());
  X.resize(1);
  dvector& column = X[0];
  column.resize(a_i.size());
  for (std::size_t rec = 0; rec < a_i.size(); ++rec) column[rec] = a_i[rec] * a_j[rec] * a_k[rec];
  return _data->MissGenoObs(trait, {interval_i, interval_j, interval_k});
}

ivector mk_slct_T::TripleBlock(int trait, int interval_i, double pos_i, int interval_j,
                               double pos_j, int interval_k, double pos_k, matrix& X) const {
  dvector a_i, d_i, a_j, d_j, a_k, d_k;
  CalcuPosCoeffA(a_i, trait, interval_i, pos_i);
  CalcuPosCoeffD(d_i, trait, interval_i, pos_i);
  CalcuPosCoeffA(a_j, trait, interval_j, pos_j);
  CalcuPosCoeffD(d_j, trait, interval_j, pos_j);
  CalcuPosCoeffA(a_k, trait, interval_k, pos_k);
  CalcuPosCoeffD(d_k, trait, interval_k, pos_k);
  return constr_tri_coeff(trait, interval_i, interval_j, interval_k, a_i, d_i, a_j, d_j, a_k, d_k,
                          X);
}

int mk_slct_T::TriNum(int trait) const {
  return trait < static_cast<int>(_records.size()) ? _records[trait].triplets.tri_num : 0;
}
