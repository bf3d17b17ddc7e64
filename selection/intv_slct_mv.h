// The marker-interval selector of several traits analysed together: every trait group is one
// trait of the selection, and every F test is the joint test of the group's traits (Wilks'
// lambda with Rao's F). It also writes the selector profile of the multiple-trait models.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "selection/intv_slct.h"

class intv_slct_MV : public virtual intv_slct {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV();

 public:
  ~intv_slct_MV() override;

  // Interval list, the value lists of every group, designs and marker coefficients.
  void Prepare(int permutations) override;
  // A joint test object holding the group's values and base blocks: Hend3_MV without
  // permutations, Hend3_Permu_MV with them.
  std::unique_ptr<Hend3_ST> NewHend3(int grp, int permutations) const override;
  // The group's "_plot_interval" section with the above-threshold run of every listed interval
  // flattened to the critical value.
  void OutputResultMV(int grp, ivector intervals, std::ostream& os, int precision) const override;

  // Per group, one value list per trait of the group.
  const std::vector<matrix>& GroupValues() const { return _y_grp; }
  const std::vector<dvector>& IntervalF() const { return _f_value; }
  const dvector& CriticalF() const { return _crit_f; }
  const std::vector<ivector>& Candidates() const { return _cand; }

 protected:
  std::vector<matrix> _y_grp;
};
