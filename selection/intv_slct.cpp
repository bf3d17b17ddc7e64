// The marker-interval selector: construction, the one-dimensional selection driver, the
// preparation of trait values, designs and marker coefficients, the Henderson III test objects,
// the interval blocks, the cofactor rule and the operations that do nothing in the root.
#include "selection/intv_slct.h"

#include <cassert>

#include "numerics/hend3.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/base_design.h"
#include "settings/analysis_settings.h"

intv_slct::intv_slct(const data* pop, const AnalysisSettings& settings)
    : _data(pop), _settings(settings) {}

// _data stays null here, and TakeCounts asserts that it has been set.
intv_slct::intv_slct() = default;

intv_slct::~intv_slct() = default;

void intv_slct::IntervalSlct(int permutations) {
  // Prepare rebuilds every list and drops the results of an earlier run, so the later steps start
  // from this run's data.
  Prepare(permutations);
  Scan1D();
  CalcuCriticalF();
  SearchPeak();
  IntervalModelSlct();
}

void intv_slct::IntervalSlct2D() {}

void intv_slct::IntervalSlct3D() {}

void intv_slct::GetIntervals(ivector& out) const { out = _intervals; }

// The out parameters of these empty operations are left as the caller passed them, not cleared.
void intv_slct::GetCandidatePairs(std::vector<std::vector<ivector>>&) const {}

void intv_slct::GetCandidateTriplets(std::vector<std::vector<ivector>>&) const {}

bool intv_slct::GetCofactorsTriplet(int, int, int, int, matrix&) const { return false; }

bool intv_slct::GetCofactorsPair(int, int, int, matrix&) const { return false; }

void intv_slct::OutputResultMV2D(int, std::vector<ivector>, std::ostream&, int) const {}

void intv_slct::OutputResultMV(int, ivector, std::ostream&, int) const {}

void intv_slct::Prepare(int permutations) {
  // Every list is rebuilt, so the object always describes the population as it is now.
  TakeCounts(permutations);

  SendStatusText("Preparing for computing ......");
  // Each trait takes two progress steps: one after its additive and one after its dominance
  // coefficients. With 3 traits the range is 6, and the positions run 1 to 6.
  SendRunStatus(RUNSTATUS_RANGE, 2LL * _trait_num);

  SizeTraitLists();
  for (int t = 0; t < _trait_num; ++t) {
    // Environments enter as blocks only when there is more than one. The same test in NewHend3
    // keeps the test object in step with the designs built here.
    TraitBaseDesign(*_data, t, RepBlocks(), _env_num > 1, _y[t], _x_pop[t], _x_rep[t], _x_env[t]);
    _obs_num[t] = static_cast<int>(_y[t].size());
    _data->MkCoeffA(t, _coeff_a[t]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * t + 1);
    _data->MkCoeffD(t, _coeff_d[t]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * t + 2);
    // The additive coefficients hold one column per map marker, and each column has one entry per
    // observation of the trait.
    assert(static_cast<int>(_coeff_a[t].size()) == _mk_num);
    assert(_coeff_a[t].empty() || static_cast<int>(_coeff_a[t][0].size()) == _obs_num[t]);
  }

  // This also empties _cand, so GetCofactors fails its assertion until the candidates are filled
  // again.
  ClearScanResults();
}

void intv_slct::TakeCounts(int permutations) {
  assert(_data != nullptr);
  _mk_num = _data->TotalMkNum();
  _intervals.clear();
  for (int mk = 1; mk <= _mk_num; ++mk) {
    // A marker for which IsChrLastMk is true starts no interval. Every other marker's global
    // number becomes an interval number.
    if (!_data->IsChrLastMk(mk)) _intervals.push_back(mk);
  }
  _intv_num = static_cast<int>(_intervals.size());

  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _permu_num = permutations;
}

void intv_slct::SizeTraitLists() {
  // assign replaces each list with _trait_num empty entries, so nothing of an earlier population
  // survives.
  _y.assign(_trait_num, dvector());
  _obs_num.assign(_trait_num, 0);
  _x_pop.assign(_trait_num, matrix());
  _x_rep.assign(_trait_num, matrix());
  _x_env.assign(_trait_num, matrix());
  _coeff_a.assign(_trait_num, matrix());
  _coeff_d.assign(_trait_num, matrix());
}

void intv_slct::ClearScanResults() {
  _f_value.clear();
  _p_value.clear();
  _permu_max.clear();
  _df1.clear();
  _df2.clear();
  _crit_p.clear();
  _crit_f.clear();
  _cand.clear();
  _cand_coeff.clear();
}

bool intv_slct::RepBlocks() const { return _settings.rep_as_block && _rep_num > 1; }

std::unique_ptr<Hend3_ST> intv_slct::NewHend3(int trait, int permutations) const {
  assert(trait >= 0 && trait < _trait_num);
  // A block is passed only under the same conditions Prepare used to build it, so an empty design
  // is never pushed.
  return NewBaseHend3(_y[trait], _x_pop[trait], RepBlocks() ? &_x_rep[trait] : nullptr,
                      _env_num > 1 ? &_x_env[trait] : nullptr, permutations);
}

void intv_slct::IntervalCoeff(int trait, int interval, matrix& out) const {
  assert(trait >= 0 && trait < _trait_num);
  const matrix& coeff = _coeff_a[trait];
  // Marker m is column m - 1; the interval's right marker is m + 1.
  assert(interval >= 1 && interval < static_cast<int>(coeff.size()));
  // Assigning into the existing columns reuses their storage across the intervals of a scan.
  out.resize(2);
  // Interval i takes column i - 1 (its left marker i) and column i (marker i + 1). For example,
  // interval 5 uses columns 4 and 5.
  out[0] = coeff[interval - 1];
  out[1] = coeff[interval];
}

bool intv_slct::GetCofactors(int trait, int interval, matrix& out) const {
  // Out is emptied first, so a false return leaves it empty.
  out.clear();
  assert(trait >= 0 && trait < static_cast<int>(_cand.size()));
  const ivector& cand = _cand[trait];
  if (cand.empty()) return false;
  const std::vector<matrix>& blocks = _cand_coeff[trait];
  assert(blocks.size() == cand.size());

  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double window = _settings.testing_window;
  // A candidate on another chromosome always contributes its block. A candidate on the tested
  // chromosome is dropped when any of the four distances is zero or below the window. Because zero
  // counts, a candidate that shares a marker with the tested interval is dropped even with a
  // window of 0.
  for (std::size_t k = 0; k < cand.size(); ++k) {
    if (_data->MkChr(cand[k]) == chr) {
      // Distances between the candidate's and the tested interval's flanking markers.
      const int c_left = _data->MkIndexChr(cand[k]);
      const double distances[4] = {
          _data->MkMkDstChr(chr, c_left, left), _data->MkMkDstChr(chr, c_left + 1, left),
          _data->MkMkDstChr(chr, c_left, left + 1), _data->MkMkDstChr(chr, c_left + 1, left + 1)};
      bool near = false;
      for (double distance : distances) near = near || IsEqual(distance, 0.0) || distance < window;
      if (near) continue;
    }
    // Each kept candidate's columns are appended together, in candidate order.
    out.insert(out.end(), blocks[k].begin(), blocks[k].end());
  }
  // True whenever the trait has candidates, even if every one was dropped and out is empty.
  return true;
}
