// The variance-component text of a trait.
#include "result_text/variance_text.h"

#include <cmath>

#include "result_text/text_format.h"

VarianceLayout VarianceLayoutFor(int rep_num, int env_num) {
  // Zero or one environment has no GE share. With several environments, one replicate gives two
  // shares with GE and e together (V(GE+e)/V(P)); more replicates give three.
  if (env_num <= 1) return VarianceLayout::kResidual;
  return rep_num > 1 ? VarianceLayout::kEnvAndResidual : VarianceLayout::kEnvResidual;
}

std::vector<const char*> VarianceShareLabels(VarianceLayout layout) {
  switch (layout) {
    case VarianceLayout::kEnvResidual:
      return {"V(G)/V(P)", "V(GE+e)/V(P)"};
    case VarianceLayout::kEnvAndResidual:
      return {"V(G)/V(P)", "V(GE)/V(P)", "V(e)/V(P)"};
    default:
      return {"V(G)/V(P)", "V(e)/V(P)"};
  }
}

void WriteShareCell(std::ostream& os, double share, int width) {
  // A missing share is written as "NA", right-aligned. The stream's flags are then restored, so
  // the cells after it keep their own adjustment.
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
  for (const char* label : VarianceShareLabels(layout)) os << Cell(label, width);
  os << "\n";
  WriteShareCell(os, shares.g, width);
  // Only the three-share layout writes ge. In the other layouts e fills the second cell, so values
  // match the two or three labels.
  if (layout == VarianceLayout::kEnvAndResidual) WriteShareCell(os, shares.ge, width);
  WriteShareCell(os, shares.e, width);
  os << "\n";
}

void WriteHeritTotals(std::ostream& os, const HeritTotals& totals, int width) {
  // The totals are walked twice, labels first and then values, so each value sits under its own
  // label.
  for (const auto& total : totals) os << Cell(total.first, width);
  os << "\n";
  for (const auto& total : totals) os << Cell(total.second, width);
  os << "\n";
}
