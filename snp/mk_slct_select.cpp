// From the F profiles of the SNP scan to QTL: the genome-wide critical F of every trait, the
// peaks of the profile within the filtration window, stepwise selection among the significant
// peaks and, in marker mode, the records left out of effect estimation.
#include <algorithm>
#include <cassert>
#include <iterator>

#include "numerics/critical_value.h"
#include "numerics/hend3.h"
#include "numerics/peaks.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "snp/mk_slct.h"

// The critical F of every trait at the level of putative QTL: from the permutation maxima, or
// by the false-discovery-rate rule on the P values of the scan. A trait without test points
// keeps 0. A permutation count that does not resolve the level is refused.
void mk_slct::CalcuCriticalF() {
  _critical_p.assign(_trait_num, 0.0);
  _critical_f.assign(_trait_num, 0.0);
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  for (int t = 0; t < _trait_num; ++t) {
    if (_f_value[t].empty()) continue;
    CriticalValue::OfScan(_permu_num, permuted ? _permu_max_f[t] : kNone,
                          permuted ? kNone : _p_value[t], _f_value[t], _settings.sl_putative,
                          _df1[t], _df2[t], kTooFewPermutations, &_critical_f[t],
                          &_critical_p[t]);
  }
}

// Peaks of every trait's profile: a point (reaching the critical F when asked) that no point
// within W = floor(filtration_window / walk_speed) test points on either side exceeds, the
// window cut at the ends of its run of adjacent intervals.
void mk_slct::SearchPeak(std::vector<ivector>& idx, std::vector<ivector>& interval,
                         std::vector<dvector>& pos, bool use_critical) const {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  idx.assign(_trait_num, ivector());
  interval.assign(_trait_num, ivector());
  pos.assign(_trait_num, dvector());
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _f_value[t];
    const ivector& tp = _test_interval[t];
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      if (use_critical && !CriticalValue::Reaches(f[i], _critical_f[t])) continue;
      int lo = 0, hi = 0;
      PeakWindow(tp, i, window, &lo, &hi);
      if (!IsProfilePeak(f, i, lo, hi)) continue;
      idx[t].push_back(i);
      interval[t].push_back(tp[i]);
      pos[t].push_back(_test_pos[t][i]);
    }
  }
}

// Stepwise Henderson III selection among each trait's significant peaks over the design blocks
// at the level 1 - (1 - sl_putative)^(1/n) for entry and stay; in marker mode the records
// missing at any peak marker are left out of the response, the blocks and the candidates.
void mk_slct::QtlModelSlct() {
  _qtl_coeff.assign(_trait_num, std::vector<matrix>());
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on single-locus effect QTL for trait " + _data->TraitName(t));
    const int n = static_cast<int>(_qtl_idx[t].size());
    _qtl_coeff[t].resize(n);
    ivector missing;
    for (int k = 0; k < n; ++k) {
      const ivector at_peak =
          CalcuPosCoeff(t, _qtl_interval[t][k], _qtl_pos[t][k], _qtl_coeff[t][k]);
      if (_walk_mode) continue;
      ivector merged;
      std::set_union(missing.begin(), missing.end(), at_peak.begin(), at_peak.end(),
                     std::back_inserter(merged));
      missing.swap(merged);
    }
    if (n < 2) continue;
    std::unique_ptr<Hend3_ST> test = CreateHend3Without(t, missing, 0);
    std::vector<matrix> candidates(n);
    for (int k = 0; k < n; ++k) {
      if (missing.empty()) {
        candidates[k] = _qtl_coeff[t][k];
      } else {
        DelElements(_qtl_coeff[t][k], missing, candidates[k]);
      }
    }
    const std::vector<bool> chosen =
        SelectStepwise(*test, candidates, CriticalValue::PerTestLevel(_settings.sl_putative, n));
    KeepChosen(chosen, _qtl_coeff[t]);
    KeepChosen(chosen, _qtl_idx[t]);
    KeepChosen(chosen, _qtl_interval[t]);
    KeepChosen(chosen, _qtl_pos[t]);
  }
}

void mk_slct::FindMissObs() {
  _miss_obs.assign(_trait_num, ivector());
  for (int t = 0; t < _trait_num; ++t) _miss_obs[t] = _data->MissGenoObs(t, _qtl_interval[t]);
}
