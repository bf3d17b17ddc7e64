// The one-dimensional interval selection: the F test of every marker interval (with the
// permutation maxima or the P values), the critical F of each trait, the candidate intervals
// at local maxima of the F profile and their stepwise thinning.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "numerics/parallel.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "scan/scan_driver.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

void intv_slct::Scan1D() {
  SendStatusText("1D genome scan for significant marker intervals");
  SendRunStatus(RUNSTATUS_RANGE, static_cast<long long>(_intv_num) * _trait_num);

  const bool permute = _permu_num > 0;
  _f_value.assign(_trait_num, dvector());
  _df1.assign(_trait_num, 0.0);
  _df2.assign(_trait_num, 0.0);
  _p_value.assign(permute ? 0 : _trait_num, dvector());
  _permu_max.assign(permute ? _trait_num : 0, dvector(_permu_num, 0.0));

  // Progress positions count on over all traits, one per interval, sent in order from the
  // calling thread.
  long long progress = 0;
  for (int t = 0; t < _trait_num; ++t) {
    ScanBlocks(
        t, _intv_num,
        [&](int trait, int i, matrix& out) { IntervalCoeff(trait, _intervals[i], out); },
        _f_value[t], permute ? nullptr : &_p_value[t], permute ? &_permu_max[t] : nullptr, &_df1[t],
        &_df2[t], progress);
  }
}

void intv_slct::ScanBlocks(int t, int count, const std::function<void(int, int, matrix&)>& block_of,
                           dvector& f_value, dvector* p_out, dvector* permu_max_out,
                           double* df1_out, double* df2_out, long long& progress,
                           const std::vector<matrix>* background) const {
  // The trait's base model, with the background blocks where given.
  auto new_test = [&](int permutations) {
    std::unique_ptr<Hend3_ST> test = NewHend3(t, permutations);
    if (background != nullptr) {
      for (const matrix& block : *background) test->PushBackX(block);
    }
    return test;
  };
  const bool permute = _permu_num > 0;

  // The permuted record orders are drawn here, in trait order, from the one random stream;
  // the residual responses of the permutation test are built from them once, under the
  // trait's base blocks, and read by the test objects of all workers.
  std::vector<ivector> orders;
  if (permute) _data->GenertPermuSeq(t, orders, _permu_num);
  std::shared_ptr<const LargeBuffer> residuals;
  if (permute) {
    std::unique_ptr<Hend3_ST> base = new_test(_permu_num);
    if (auto* permuted = dynamic_cast<Hend3_Permu_ST*>(base.get())) {
      residuals = permuted->PermutedResiduals(orders);
    }
  }

  // Per worker: its test object (built at its first block), the block and its F values.
  struct Worker {
    std::unique_ptr<Hend3_ST> test;
    matrix block;
    dvector f_all;
  };
  auto test_block = [&](Worker& w, int i, ScanTaskTests& out) {
    std::unique_ptr<Hend3_ST>& test = w.test;
    if (!test) {
      test = new_test(_permu_num);
      auto* permuted = dynamic_cast<Hend3_Permu_ST*>(test.get());
      if (permute && residuals && permuted) {
        permuted->AdoptPermutedResiduals(residuals);
      } else if (permute) {
        test->SetPermu(orders);
      } else {
        test->FitBase();
      }
    }
    block_of(t, i, w.block);
    if (permute) {
      dvector& F = w.f_all;
      test->FValueAll(w.block, F);
      assert(static_cast<int>(F.size()) == _permu_num + 1);
      out.f.push_back(F[0]);
      dvector& permu_max = *out.permu_max;
      for (int perm = 0; perm < _permu_num; ++perm) {
        if (F[perm + 1] > permu_max[perm]) permu_max[perm] = F[perm + 1];
      }
    } else {
      double f = 0.0;
      out.p.push_back(test->FTest(w.block, &f, true));
      out.f.push_back(f);
    }
    test->GetDF(&out.df1, &out.df2);
  };
  // The degrees of freedom of the last test; should that test be degenerate (its block adds
  // nothing to the base model), those of the last test that was not.
  ScanDriver<Worker> driver(1, _permu_num, ScanDf::kLastUsableElseFirst);
  driver.SetProgress(progress);
  driver.Run(
      count, ThreadCount(), [](int) { return 0; }, test_block,
      [](int done) { return static_cast<long long>(done); });
  progress = driver.Progress();

  ScanTraitTests& tests = driver.Trait(0);
  f_value = std::move(tests.f);
  if (permute) {
    assert(permu_max_out != nullptr);
    *permu_max_out = std::move(tests.permu_max);
  } else {
    assert(p_out != nullptr);
    *p_out = std::move(tests.p);
  }
  *df1_out = tests.df1;
  *df2_out = tests.df2;
}

// The refusal of a permutation count too small for the level of candidate intervals.
const char* const intv_slct::kTooFewPermutations =
    "Too few permutations for the significance level of candidate intervals! "
    "intv_slct::CalcuCriticalF";

void intv_slct::CalcuCriticalF() {
  const double alpha = _settings.sl_candidate;
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  _crit_p.assign(_trait_num, 0.0);
  _crit_f.assign(_trait_num, 0.0);
  for (int t = 0; t < _trait_num; ++t) {
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max[t] : kNone,
                          permuted ? kNone : _p_value[t], _f_value[t], alpha, _df1[t], _df2[t],
                          kTooFewPermutations, &_crit_f[t], &_crit_p[t]);
  }
}

void intv_slct::NeighbourPoints(const ivector& ids, int right_end, int p, int* low,
                                int* high) const {
  assert(p >= 0 && p < static_cast<int>(ids.size()));
  int lo = p;
  for (int step = 0; step < 2; ++step) {
    if (!_data->IsChrFirstMk(ids[lo])) --lo;
  }
  int hi = p;
  for (int step = 0; step < 2; ++step) {
    if (!_data->IsChrLastMk(ids[hi] + right_end)) ++hi;
  }
  assert(lo >= 0 && hi < static_cast<int>(ids.size()));
  *low = lo;
  *high = hi;
}

ivector intv_slct::ProfilePeaks(const dvector& f, double crit_f, const ivector& ids,
                                int right_end) const {
  assert(f.size() == ids.size());
  ivector peaks;
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    if (!CriticalValue::Reaches(f[i], crit_f)) continue;
    int lo = 0, hi = 0;
    NeighbourPoints(ids, right_end, i, &lo, &hi);
    bool peak = true;
    for (int j = lo; j <= hi; ++j) peak = peak && !(f[j] > f[i]);
    if (peak) peaks.push_back(ids[i]);
  }
  return peaks;
}

void intv_slct::SelectAmongCandidates(int t, ivector& candidates,
                                      std::vector<matrix>& blocks) const {
  const int k = static_cast<int>(candidates.size());
  if (k < 2) return;
  SendStatusText("Model selection on marker interval for trait " + _data->TraitName(t));
  const std::vector<bool> chosen = SelectStepwise(
      *NewHend3(t, 0), blocks, CriticalValue::PerTestLevel(_settings.sl_candidate, k));
  KeepChosen(chosen, candidates);
  KeepChosen(chosen, blocks);
}

void intv_slct::SearchPeak() {
  _cand.assign(_trait_num, ivector());
  _cand_coeff.assign(_trait_num, std::vector<matrix>());
  for (int t = 0; t < _trait_num; ++t) {
    _cand[t] = ProfilePeaks(_f_value[t], _crit_f[t], _intervals, 1);
    for (int interval : _cand[t]) {
      _cand_coeff[t].emplace_back();
      IntervalCoeff(t, interval, _cand_coeff[t].back());
    }
  }
}

void intv_slct::IntervalModelSlct() {
  assert(static_cast<int>(_cand.size()) == _trait_num);
  for (int t = 0; t < _trait_num; ++t) SelectAmongCandidates(t, _cand[t], _cand_coeff[t]);
}
