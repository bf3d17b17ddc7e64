// The all-peaks texts of the one-, two- and three-dimensional scans.
#include "result_text/all_peaks_text.h"

#include <cassert>
#include <iomanip>
#include <sstream>

#include "result_text/table_heads.h"
#include "result_text/text_format.h"

// Builds one trait's all-peaks text in a private stream: the keyword line, then the critical F at
// two decimals, then a head from PeakHead whose cells cycle through the three locus widths. On a
// profile the last head cell takes the value width instead. Each peak then gets the caller's locus
// cells and its F. No peaks give an empty string, and each peak must carry exactly `dimension`
// loci.
std::string AllPeaksText(int dimension, double critical_f, const std::vector<PeakRow>& peaks,
                         int name_width, int value_width, const PeakLocusCells& locus_cells) {
  assert(dimension >= 1 && dimension <= 3);
  if (peaks.empty()) return std::string();
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os << "_all_peaks_" << dimension << "D\n";
  os << "_critical_value " << std::setprecision(2) << critical_f << "\n";
  // A locus takes the cells of its label, its interval and its position.
  const int widths[3] = {10, name_width, 12};
  const std::vector<std::string> head = PeakHead(dimension);
  for (std::size_t c = 0; c < head.size(); ++c) {
    os << Cell(head[c], c + 1 == head.size() && dimension == 1 ? value_width : widths[c % 3]);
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
