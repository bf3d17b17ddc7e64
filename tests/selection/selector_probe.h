// A selector whose lists the tests can read and set directly.
#pragma once

#include "selection/intv_slct.h"

namespace selection_test {

// The using-declarations only lift these members to public access; each stays one entry per trait,
// so tests index them by trait, as `_cand[0]`, and may overwrite them between calls such as
// Prepare and SearchPeak.
class SelectorProbe : public intv_slct {
 public:
  using intv_slct::_cand;
  using intv_slct::_cand_coeff;
  using intv_slct::_coeff_a;
  using intv_slct::_crit_f;
  using intv_slct::_crit_p;
  using intv_slct::_df1;
  using intv_slct::_df2;
  using intv_slct::_f_value;
  using intv_slct::_intv_num;
  using intv_slct::_p_value;
  using intv_slct::_permu_max;
  using intv_slct::_settings;
  using intv_slct::_x_env;
  using intv_slct::_x_pop;
  using intv_slct::_x_rep;
  // Forwards the population and settings unchanged to intv_slct; tests that pass no settings get
  // default-constructed ones.
  explicit SelectorProbe(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : intv_slct(pop, settings) {}
};

}  // namespace selection_test
