// Single-marker selection of multiway crosses: the F test of every marker's coefficient block,
// the critical F, the candidate markers at local maxima and their stepwise thinning, and the
// background blocks for a tested interval.
#include "selection/intv_slct_mt.h"

#include <cassert>
#include <ostream>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/tolerance.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/plot_sections.h"
#include "scan/base_design.h"

intv_slct_MT::intv_slct_MT(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings), _mt_data(pop) {}
intv_slct_MT::intv_slct_MT() = default;
// Leaves intv_slct alone: a virtual base is built by the most derived class's constructor, which
// is why the derived selectors name intv_slct(pop, settings) themselves.
intv_slct_MT::intv_slct_MT(const data* pop) : _mt_data(pop) {}
intv_slct_MT::~intv_slct_MT() = default;

// Copies the additive block of the marker number and replaces whatever out held; the derived
// selectors override this to add dominance or environment columns.
void intv_slct_MT::MarkerCoeff(int trait, int marker, matrix& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_coeff_a.size()));
  assert(marker >= 0 && marker < static_cast<int>(_mk_coeff_a[trait].size()));
  out = _mk_coeff_a[trait][marker];
}

// Must run before the scans: it fills, per trait, the response, the base blocks and both
// coefficient tables, and it empties the marker results and candidates of an earlier run.
void intv_slct_MT::Prepare(int permutations) {
  assert(_mt_data != nullptr && _data == _mt_data);
  _mk_num = _data->TotalMkNum();
  // The marker list is the identity 0..N-1, so list positions and marker numbers coincide, and
  // intv_slct_MT_I relies on this.
  _mk_list.resize(_mk_num);
  for (int m = 0; m < _mk_num; ++m) _mk_list[m] = m;
  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _permu_num = permutations;

  SendStatusText("Preparing for computing ......");
  // Two progress steps per trait, one after each coefficient table: with 3 traits the range is 6,
  // and trait 1 reports positions 3 and 4.
  SendRunStatus(RUNSTATUS_RANGE, 2LL * _trait_num);
  _y.assign(_trait_num, dvector());
  _obs_num.assign(_trait_num, 0);
  _x_pop.assign(_trait_num, matrix());
  _x_rep.assign(_trait_num, matrix());
  _x_env.assign(_trait_num, matrix());
  _mk_coeff_a.assign(_trait_num, {});
  _mk_coeff_d.assign(_trait_num, {});
  for (int t = 0; t < _trait_num; ++t) {
    // The replicate block is built only when RepBlocks() holds, and the environment block only
    // with more than one environment.
    TraitBaseDesign(*_data, t, RepBlocks(), _env_num > 1, _y[t], _x_pop[t], _x_rep[t], _x_env[t]);
    _obs_num[t] = static_cast<int>(_y[t].size());
    _mt_data->MkCoeffAMT(t, _mk_coeff_a[t]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * t + 1);
    _mt_data->MkCoeffDMT(t, _mk_coeff_d[t]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * t + 2);
    assert(static_cast<int>(_mk_coeff_a[t].size()) == _mk_num);
  }
  _mk_f_value.clear();
  _mk_p_value.clear();
  _permu_max.clear();
  _cand_mk.clear();
  _cand_coeff.clear();
}

// Lists every marker that is not the first of its chromosome: chromosomes holding markers 0-2 and
// 3-4 give 1, 2 and 4.
void intv_slct_MT::GetIntervals(ivector& out) const {
  out.clear();
  for (int m = 0; m < _data->TotalMkNum(); ++m) {
    if (!_data->IsChrFirstMk(m)) out.push_back(m);
  }
}

void intv_slct_MT::Scan1D() {
  SendStatusText("1D genome scan for significant marker intervals");
  SendRunStatus(RUNSTATUS_RANGE, static_cast<long long>(_mk_num) * _trait_num);
  const bool permute = _permu_num > 0;
  _mk_f_value.assign(_trait_num, dvector());
  _df1.assign(_trait_num, 0.0);
  _df2.assign(_trait_num, 0.0);
  // Only one of the P values and the permutation maxima is kept: with permutations the P-value
  // list has no traits, and ScanBlocks gets a null pointer for whichever is unused.
  _mk_p_value.assign(permute ? 0 : _trait_num, dvector());
  _permu_max.assign(permute ? _trait_num : 0, dvector(_permu_num, 0.0));
  // The counter runs on across traits, so it fills the range set for every marker of every trait.
  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    ScanBlocks(
        t, _mk_num, [&](int trait, int m, matrix& out) { MarkerCoeff(trait, _mk_list[m], out); },
        _mk_f_value[t], permute ? nullptr : &_mk_p_value[t], permute ? &_permu_max[t] : nullptr,
        &_df1[t], &_df2[t], progress);
  }
}

void intv_slct_MT::CalcuCriticalF() {
  // kNone is passed for the input the run did not compute: with permutations the critical F comes
  // from the maxima, without them from the P values.
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  _crit_p.assign(_trait_num, 0.0);
  _crit_f.assign(_trait_num, 0.0);
  for (int t = 0; t < _trait_num; ++t) {
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max[t] : kNone,
                          permuted ? kNone : _mk_p_value[t], _mk_f_value[t], _settings.sl_candidate,
                          _df1[t], _df2[t], kTooFewPermutations, &_crit_f[t], &_crit_p[t]);
  }
}

void intv_slct_MT::NeighbourMarkers(int i, int* low, int* high) const {
  NeighbourPoints(_mk_list, 0, i, low, high);
}

// Because MarkerCoeff is virtual, each stored block is the derived selector's full block, and
// _cand_coeff[t][k] belongs to _cand_mk[t][k], the pairing GetCofactors asserts.
void intv_slct_MT::SearchPeak() {
  _cand_mk.assign(_trait_num, ivector());
  _cand_coeff.assign(_trait_num, std::vector<matrix>());
  for (int t = 0; t < _trait_num; ++t) {
    _cand_mk[t] = ProfilePeaks(_mk_f_value[t], _crit_f[t], _mk_list, 0);
    for (int marker : _cand_mk[t]) {
      _cand_coeff[t].emplace_back();
      MarkerCoeff(t, marker, _cand_coeff[t].back());
    }
  }
}

void intv_slct_MT::IntervalModelSlct() {
  assert(static_cast<int>(_cand_mk.size()) == _trait_num);
  for (int t = 0; t < _trait_num; ++t) SelectAmongCandidates(t, _cand_mk[t], _cand_coeff[t]);
}

// Returns false only when the trait has no candidates; otherwise it returns true, even when every
// block was dropped and out stays empty.
bool intv_slct_MT::GetCofactors(int trait, int interval, matrix& out) const {
  out.clear();
  assert(trait >= 0 && trait < static_cast<int>(_cand_mk.size()));
  const ivector& cand = _cand_mk[trait];
  if (cand.empty()) return false;
  const std::vector<matrix>& blocks = _cand_coeff[trait];
  assert(blocks.size() == cand.size());
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const int right = _data->MkIndexChr(interval + 1);
  const double window = _settings.testing_window;
  for (size_t k = 0; k < cand.size(); ++k) {
    const int s = cand[k];
    // A candidate on the interval's chromosome is dropped when its marker s + 1 is at zero
    // distance or within the testing window of either interval marker: with a window of 10,
    // distances 4 and 15 drop it, while 12 and 15 keep it. Candidates on other chromosomes are
    // always kept.
    if (_data->MkChr(s + 1) == chr) {
      const int j = _data->MkIndexChr(s + 1);
      const double d1 = _data->MkMkDstChr(chr, j, left);
      const double d2 = _data->MkMkDstChr(chr, j, right);
      if (IsEqual(d1, 0.0) || IsEqual(d2, 0.0) || d1 < window || d2 < window) continue;
    }
    // Kept blocks are appended column by column, in candidate order.
    out.insert(out.end(), blocks[k].begin(), blocks[k].end());
  }
  return true;
}

void intv_slct_MT::OutputResult(int trait, std::ostream& os, int precision) const {
  assert(trait >= 0 && trait < static_cast<int>(_mk_f_value.size()));
  // The fixed and left-aligned flags and the precision stay set on the stream after the call.
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
  // Markers are numbered from 1 in the file.
  WritePlotKeyword(os, "_plot_marker", _crit_f[trait]);
  WriteLabelledLine(os, "_marker", static_cast<int>(_mk_list.size()),
                    [this](int i) { return _mk_list[i] + 1; });
  WriteValueLine(os, _mk_f_value[trait]);
  EndGrid(os);
}
