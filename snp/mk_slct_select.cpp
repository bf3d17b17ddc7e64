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
  for (TraitRecord& record : _records) {
    record.scan.crit_p = 0.0;
    record.scan.crit_f = 0.0;
  }
  static const dvector kNone;
  const bool permuted = _permu_num > 0;
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].scan.f_value.empty()) continue;
    CriticalValue::OfScan(_permu_num, permuted ? _records[t].scan.permu_max : kNone,
                          permuted ? kNone : _records[t].scan.p_value, _records[t].scan.f_value,
                          _settings.sl_putative, _records[t].scan.df1, _records[t].scan.df2,
                          kTooFewPermutations, &_records[t].scan.crit_f, &_records[t].scan.crit_p);
  }
}

// Peaks of every trait's profile: a point (reaching the critical F when asked) that no point
// within W = floor(filtration_window / walk_speed) test points on either side exceeds, the
// window cut at the ends of its run of adjacent intervals.
void mk_slct::SearchPeak(std::vector<Locus> QtlLoci::*peaks, bool use_critical) {
  const int window = PeakHalfWidth(_settings.filtration_window, _settings.walk_speed);
  for (TraitRecord& record : _records) (record.loci.*peaks).clear();
  for (int t = 0; t < _trait_num; ++t) {
    const dvector& f = _records[t].scan.f_value;
    const ivector& tp = _records[t].scan.tp_interval;
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      if (use_critical && !CriticalValue::Reaches(f[i], _records[t].scan.crit_f)) continue;
      int lo = 0, hi = 0;
      PeakWindow(tp, i, window, &lo, &hi);
      if (!IsProfilePeak(f, i, lo, hi)) continue;
      Locus peak;
      peak.point = i;
      peak.interval = tp[i];
      peak.position = _records[t].scan.tp_distance[i];
      (_records[t].loci.*peaks).push_back(peak);
    }
  }
}

// Stepwise Henderson III selection among each trait's significant peaks over the design blocks
// at the level 1 - (1 - sl_putative)^(1/n) for entry and stay; in marker mode the records
// missing at any peak marker are left out of the response, the blocks and the candidates.
void mk_slct::QtlModelSlct() {
  for (TraitRecord& record : _records) record.loci.qtl_coeff.clear();
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Model selection on single-locus effect QTL for trait " + _data->TraitName(t));
    const int n = static_cast<int>(_records[t].loci.qtl.size());
    std::vector<matrix>& blocks = _records[t].loci.qtl_coeff;
    blocks.resize(n);
    ivector missing;
    for (int k = 0; k < n; ++k) {
      const ivector at_peak = CalcuPosCoeff(t, _records[t].loci.qtl[k].interval,
                                            _records[t].loci.qtl[k].position, blocks[k]);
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
        candidates[k] = blocks[k];
      } else {
        DelElements(blocks[k], missing, candidates[k]);
      }
    }
    const std::vector<bool> chosen =
        SelectStepwise(*test, candidates, CriticalValue::PerTestLevel(_settings.sl_putative, n));
    KeepChosen(chosen, blocks);
    KeepChosen(chosen, _records[t].loci.qtl);
  }
}

ivector mk_slct::LocusIntervals(const std::vector<Locus>& loci) {
  ivector out;
  out.reserve(loci.size());
  for (const Locus& locus : loci) out.push_back(locus.interval);
  return out;
}

dvector mk_slct::LocusPositions(const std::vector<Locus>& loci) {
  dvector out;
  out.reserve(loci.size());
  for (const Locus& locus : loci) out.push_back(locus.position);
  return out;
}

void mk_slct::FindMissObs() {
  _miss_obs.assign(_trait_num, ivector());
  for (int t = 0; t < _trait_num; ++t)
    _miss_obs[t] = _data->MissGenoObs(t, LocusIntervals(_records[t].loci.qtl));
}
