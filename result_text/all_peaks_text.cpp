// The all-peaks texts of the one-, two- and three-dimensional scans.
#include "result_text/all_peaks_text.h"

#include <cassert>
#include <iomanip>
#include <sstream>

#include "result_text/text_format.h"

std::string AllPeaksText(int dimension, double critical_f, const std::vector<PeakRow>& peaks,
                         int name_width, int value_width, const PeakLocusCells& locus_cells) {
  assert(dimension >= 1 && dimension <= 3);
  if (peaks.empty()) return std::string();
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os << "_all_peaks_" << dimension << "D\n";
  os << "_critical_value " << std::setprecision(2) << critical_f << "\n";
  if (dimension == 1) {
    os << Cell("QTL", 10) << Cell("interval", name_width) << Cell("position", 12)
       << Cell("F", value_width);
  } else {
    static const char* const kLocusNames[3] = {"i", "j", "k"};
    for (int locus = 0; locus < dimension; ++locus) {
      const std::string id = kLocusNames[locus];
      os << Cell("QTL_" + id, 10) << Cell("interval_" + id, name_width)
         << Cell("position_" + id, 12);
    }
  }
  os << "\n";
  for (const PeakRow& peak : peaks) {
    assert(static_cast<int>(peak.loci.size()) == dimension);
    for (const PeakLocus& locus : peak.loci) locus_cells(os, locus);
    os << std::setprecision(2) << Cell(peak.f, 10) << "\n";
  }
  os << "\n";
  return os.str();
}
