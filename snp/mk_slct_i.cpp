// Construction of the SNP epistasis model, the driver of its pair stage and the coefficient
// columns of a locus pair.
#include "snp/mk_slct_i.h"

#include <algorithm>
#include <cassert>

#include "numerics/matrix.h"
#include "numerics/walk_points.h"
#include "population/data.h"

mk_slct_I::mk_slct_I(const data* pop, const AnalysisSettings& settings) : mk_slct(pop, settings) {}

mk_slct_I::mk_slct_I() = default;

mk_slct_I::~mk_slct_I() = default;

void mk_slct_I::GenomeScan() {
  GenomeScan1D();
  map_epistasis();
}

// With the two-dimensional scan: the scan of every pair of scan intervals, its critical value
// and significant peaks, the interacting pairs of main-effect QTL in front of them and the
// stepwise selection among all; without it only the pairs of main-effect QTL. In marker mode
// the observations that estimation drops follow from all loci of the trait's model.
void mk_slct_I::map_epistasis() {
  if (_settings.scan_2d) {
    StageText("Partial 2D genome scan for epistasis ......");
    partial_2D_scan();
    critical_value_2D();
    find_peaks_2D(&PairEffects::epi_pair, true);
    if (_settings.show_all_peaks) {
      find_peaks_2D(&PairEffects::all_epi_pair, false);
      all_peaks_2D(_settings.precision);
    }
    detect_epistasis();
    insert_detected_pairs();
    epi_model_slct();
    StageText("Partial 2D genome scan complete!");
  } else {
    StageText("Searching for epistasis among single-locus effect QTLs ......");
    detect_epistasis();
    insert_detected_pairs();
    StageText("Searching for epistasis complete!");
  }
  if (!_walk_mode) find_miss_obs();
}

ivector mk_slct_I::constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                                    const dvector& d_i, const dvector& a_j, const dvector& d_j,
                                    matrix& X) const {
  PairColumns(a_i, d_i, a_j, d_j, false, X);
  return _data->MissGenoObs(trait, {interval_i, interval_j});
}

void mk_slct_I::PairColumns(const dvector& a_i, const dvector& d_i, const dvector& a_j,
                            const dvector& d_j, bool high_order, matrix& X) {
  assert(a_i.size() == a_j.size());
  X.resize(high_order ? 4 : 1);
  MatFunc::comp_product(a_i, a_j, X[0]);
  if (!high_order) return;
  assert(d_i.size() == a_i.size() && d_j.size() == a_j.size());
  MatFunc::comp_product(a_i, d_j, X[1]);
  MatFunc::comp_product(d_i, a_j, X[2]);
  MatFunc::comp_product(d_i, d_j, X[3]);
}

void mk_slct_I::ByEnvironment(int trait, matrix& X) const {
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  const std::size_t effects = X.size();
  X.resize(effects * env_num);
  // From the last effect and environment to the first, so that every effect column is read
  // before its place is overwritten.
  for (std::size_t effect = effects; effect-- > 0;) {
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(X[effect], env[k], X[effect * env_num + k]);
    }
  }
}

ivector mk_slct_I::PairBlock(int trait, int interval_i, double pos_i, int interval_j, double pos_j,
                             matrix& X) const {
  dvector a_i, d_i, a_j, d_j;
  CalcuPosCoeffA(a_i, trait, interval_i, pos_i);
  CalcuPosCoeffD(d_i, trait, interval_i, pos_i);
  CalcuPosCoeffA(a_j, trait, interval_j, pos_j);
  CalcuPosCoeffD(d_j, trait, interval_j, pos_j);
  return constr_epi_coeff(trait, interval_i, interval_j, a_i, d_i, a_j, d_j, X);
}

void mk_slct_I::IntervalPoints(int interval, dvector& out) const {
  const double length = _data->IntvlDst(_data->MkChr(interval), _data->MkIndexChr(interval) + 1);
  WalkPositions(length, _settings.walk_speed, out);
}

long long mk_slct_I::ScanPairCount() const {
  const long long n = _interval_num;
  return n * (n - 1) / 2;
}

int mk_slct_I::EpiNum(int trait) const {
  return trait < static_cast<int>(_records.size()) ? _records[trait].pairs.epi_num : 0;
}
