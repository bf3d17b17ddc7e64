// The multiple-trait selector root: the group values and designs, the joint test objects and
// the writer of the selector profile.
#include "selection/intv_slct_mv.h"

#include <algorithm>
#include <cassert>

#include "numerics/hend3_mv.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/plot_sections.h"
#include "scan/base_design.h"

intv_slct_MV::intv_slct_MV(const data* pop, const AnalysisSettings& settings)
    : intv_slct(pop, settings) {}

intv_slct_MV::intv_slct_MV() = default;

intv_slct_MV::~intv_slct_MV() = default;

// TakeCounts runs first. Every group's values, designs and marker coefficients are then built
// before ClearScanResults closes the preparation.
void intv_slct_MV::Prepare(int permutations) {
  TakeCounts(permutations);

  _y_grp.assign(_trait_num, matrix());
  for (int g = 0; g < _trait_num; ++g) _data->TraitGrpVal(g, _y_grp[g]);

  SendStatusText("Preparing for computing ......");
  // Two progress steps per group, one after the additive and one after the dominance coefficients;
  // with 3 groups the range is 6, and group 1 sends positions 3 and 4.
  SendRunStatus(RUNSTATUS_RANGE, 2LL * _trait_num);

  // The single-trait responses stay empty: the group values take their place.
  SizeTraitLists();
  for (int g = 0; g < _trait_num; ++g) {
    // The observation count is the length of the group's first value list; a group with no value
    // lists counts 0 observations.
    _obs_num[g] = _y_grp[g].empty() ? 0 : static_cast<int>(_y_grp[g][0].size());
    std::vector<std::string> labels;
    _data->PopLabel(g, labels);
    MatFunc::coeff_X(labels, _x_pop[g]);
    if (RepBlocks()) MatFunc::coeff_X(_data->RepLabel(g), _x_rep[g]);
    // The environments in the data file's order, as in the models of trait groups.
    if (_env_num > 1) {
      FileOrderEnvDesign(_data->EnvNames(), _data->EnvLabel(g),
                         "Trait group " + _data->TraitName(g), "intv_slct_MV::Prepare", _x_env[g]);
    }
    _data->MkCoeffA(g, _coeff_a[g]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * g + 1);
    _data->MkCoeffD(g, _coeff_d[g]);
    SendRunStatus(RUNSTATUS_POSITION, 2LL * g + 2);
  }

  ClearScanResults();
}

// Any positive permutation count selects the permutation class. The group's value matrix is loaded
// and its YtY computed before any block is pushed. The base blocks go in as population, then
// replicate when RepBlocks() holds, then environment when there is more than one environment.
std::unique_ptr<Hend3_ST> intv_slct_MV::NewHend3(int grp, int permutations) const {
  assert(grp >= 0 && grp < _trait_num);
  std::unique_ptr<Hend3_ST> test;
  if (permutations <= 0) {
    test = std::make_unique<Hend3_MV>();
  } else {
    test = std::make_unique<Hend3_Permu_MV>(permutations);
  }
  test->init(_y_grp[grp]);
  test->CalcuYtY();
  test->PushBackX(_x_pop[grp]);
  if (RepBlocks()) test->PushBackX(_x_rep[grp]);
  if (_env_num > 1) test->PushBackX(_x_env[grp]);
  return test;
}

// Works on a copy of the group's F profile. A listed interval that is not in _intervals, or whose
// F is below the critical value (or NaN), leaves W untouched.
void intv_slct_MV::OutputResultMV(int grp, ivector intervals, std::ostream& os,
                                  int precision) const {
  assert(grp >= 0 && grp < static_cast<int>(_f_value.size()));
  const double critical = _crit_f[grp];
  const dvector& F = _f_value[grp];
  dvector W = F;
  for (int x : intervals) {
    const auto at = std::find(_intervals.begin(), _intervals.end(), x);
    if (at == _intervals.end()) continue;
    const int i = static_cast<int>(at - _intervals.begin());
    if (!(F[i] >= critical)) continue;
    // The run of intervals above the critical value around i, within its chromosome.
    int s = i;
    while (s > 0 && !_data->IsChrFirstMk(_intervals[s]) && F[s - 1] > critical) --s;
    int e = i;
    // _intervals[e] + 1 is the interval's right marker, so the run stops at the chromosome's last
    // interval.
    while (e + 1 < _intv_num && !_data->IsChrLastMk(_intervals[e] + 1) && F[e + 1] > critical) {
      ++e;
    }
    for (int k = s; k <= e; ++k) W[k] = critical;
  }
  // These format settings stay on the caller's stream after the call.
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
  WriteIntervalPlot(os, critical, _intervals, W);
}
