// The multiple-trait interval-pair selector of the additive epistasis models: the pair
// selection of the two-parent selector with every test joint over the group's traits, and the
// writer of the group's pair profile.
#pragma once

#include <ostream>
#include <vector>

#include "selection/intv_slct_i.h"
#include "selection/intv_slct_mv.h"

class intv_slct_MV_I : public virtual intv_slct_MV, public virtual intv_slct_I {
 public:
  // The complete selector of a run on a trait-group population, which stays the caller's.
  intv_slct_MV_I(const data* pop, const AnalysisSettings& settings);

 protected:
  intv_slct_MV_I();

 public:
  ~intv_slct_MV_I() override;

  // The group's "_plot_interval_interaction" section with the above-threshold rectangle of
  // every listed pair flattened to the critical value.
  void OutputResultMV2D(int grp, std::vector<ivector> pairs, std::ostream& os,
                        int precision) const override;

  const std::vector<matrix>& PairF() const { return _f_value_2d; }
  const dvector& CriticalF2D() const { return _critical_f_value_2d; }

 protected:
  // The permuted responses of a group are several traits: they are held by joint test objects.
  bool SingleResponse() const override { return false; }
};
