// The selector's section of a trait's block in the result file: the critical value and the
// F value of every marker interval.
#include <cassert>
#include <ostream>

#include "result_text/plot_sections.h"
#include "selection/intv_slct.h"

void intv_slct::OutputResult(int trait, std::ostream& os, int precision) const {
  assert(trait >= 0 && trait < static_cast<int>(_f_value.size()));
  assert(trait < static_cast<int>(_crit_f.size()));
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
  WriteIntervalPlot(os, _crit_f[trait], _intervals, _f_value[trait]);
}
