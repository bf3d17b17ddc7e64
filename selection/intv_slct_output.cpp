// The selector's section of a trait's block in the result file: the critical value and the
// F value of every marker interval.
#include <cassert>
#include <ostream>

#include "selection/intv_slct.h"

void intv_slct::OutputResult(int trait, std::ostream& os, int precision) const {
  assert(trait >= 0 && trait < static_cast<int>(_f_value.size()));
  assert(trait < static_cast<int>(_crit_f.size()));
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);
  os << "_plot_interval\n";
  os << "_critical_value " << _crit_f[trait] << "\n";
  os << "_interval ";
  for (int interval : _intervals) os << interval << " ";
  os << ";\n";
  for (double F : _f_value[trait]) os << F << " ";
  os << ";\n";
  os << "\n";
}
