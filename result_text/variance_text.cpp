// The variance-component text of a trait.
#include "result_text/variance_text.h"

#include <cmath>
#include <iomanip>

VarianceLayout VarianceLayoutFor(int rep_num, int env_num) {
  if (env_num <= 1) return VarianceLayout::kResidual;
  return rep_num > 1 ? VarianceLayout::kEnvAndResidual : VarianceLayout::kEnvResidual;
}

void WriteShareCell(std::ostream& os, double share, int width) {
  if (std::isnan(share)) {
    const std::ios::fmtflags flags = os.flags();
    os.setf(std::ios::right, std::ios::adjustfield);
    os << std::setw(width) << "NA";
    os.flags(flags);
  } else {
    os << std::setw(width) << share;
  }
}

void WriteVarianceShares(std::ostream& os, const VarianceComponents& shares, VarianceLayout layout,
                         int width) {
  os << "_variance_components (population mean: " << shares.pop_mean
     << "\tphenotypic variance: " << shares.var_p << ")\n";
  os << std::setw(width) << "V(G)/V(P)";
  switch (layout) {
    case VarianceLayout::kResidual:
      os << std::setw(width) << "V(e)/V(P)";
      break;
    case VarianceLayout::kEnvResidual:
      os << std::setw(width) << "V(GE+e)/V(P)";
      break;
    case VarianceLayout::kEnvAndResidual:
      os << std::setw(width) << "V(GE)/V(P)" << std::setw(width) << "V(e)/V(P)";
      break;
  }
  os << "\n";
  WriteShareCell(os, shares.g, width);
  if (layout == VarianceLayout::kEnvAndResidual) WriteShareCell(os, shares.ge, width);
  WriteShareCell(os, shares.e, width);
  os << "\n";
}

void WriteHeritTotals(std::ostream& os, const HeritTotals& totals, int width) {
  for (const auto& total : totals) os << std::setw(width) << total.first;
  os << "\n";
  for (const auto& total : totals) os << std::setw(width) << total.second;
  os << "\n";
}
