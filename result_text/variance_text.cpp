// The variance-component text of a trait.
#include "result_text/variance_text.h"

#include <cmath>

#include "result_text/text_format.h"

VarianceLayout VarianceLayoutFor(int rep_num, int env_num) {
  if (env_num <= 1) return VarianceLayout::kResidual;
  return rep_num > 1 ? VarianceLayout::kEnvAndResidual : VarianceLayout::kEnvResidual;
}

void WriteShareCell(std::ostream& os, double share, int width) {
  if (std::isnan(share)) {
    const std::ios::fmtflags flags = os.flags();
    os.setf(std::ios::right, std::ios::adjustfield);
    os << Cell("NA", width);
    os.flags(flags);
  } else {
    os << Cell(share, width);
  }
}

void WriteVarianceShares(std::ostream& os, const VarianceComponents& shares, VarianceLayout layout,
                         int width) {
  os << "_variance_components (population mean: " << shares.pop_mean
     << "\tphenotypic variance: " << shares.var_p << ")\n";
  os << Cell("V(G)/V(P)", width);
  switch (layout) {
    case VarianceLayout::kResidual:
      os << Cell("V(e)/V(P)", width);
      break;
    case VarianceLayout::kEnvResidual:
      os << Cell("V(GE+e)/V(P)", width);
      break;
    case VarianceLayout::kEnvAndResidual:
      os << Cell("V(GE)/V(P)", width) << Cell("V(e)/V(P)", width);
      break;
  }
  os << "\n";
  WriteShareCell(os, shares.g, width);
  if (layout == VarianceLayout::kEnvAndResidual) WriteShareCell(os, shares.ge, width);
  WriteShareCell(os, shares.e, width);
  os << "\n";
}

void WriteHeritTotals(std::ostream& os, const HeritTotals& totals, int width) {
  for (const auto& total : totals) os << Cell(total.first, width);
  os << "\n";
  for (const auto& total : totals) os << Cell(total.second, width);
  os << "\n";
}
