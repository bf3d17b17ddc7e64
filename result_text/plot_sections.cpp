// The plot sections of the result file.
#include "result_text/plot_sections.h"

namespace {

// The critical value's type is a template parameter so that WriteUntestedPlot passes the int 0 and
// the stream writes it as an integer, whatever its floating-point format.
template <typename Critical>
void KeywordLines(std::ostream& os, const char* keyword, Critical critical_f) {
  os << keyword << "\n";
  os << "_critical_value " << critical_f << "\n";
}

}  // namespace

void WritePlotKeyword(std::ostream& os, const char* keyword, double critical_f) {
  KeywordLines(os, keyword, critical_f);
}

void WriteUntestedPlot(std::ostream& os, const char* keyword) {
  // An untested map has no axes and no grid, so the blank line alone closes it.
  KeywordLines(os, keyword, 0);
  EndGrid(os);
}

void WriteIntervalPlot(std::ostream& os, double critical_f, const ivector& intervals,
                       const dvector& f_values) {
  WritePlotKeyword(os, "_plot_interval", critical_f);
  // The labelled interval line comes first; the F line follows without a label, and a blank line
  // ends the section.
  os << "_interval ";
  WriteValueLine(os, intervals);
  WriteValueLine(os, f_values);
  os << "\n";
}

void WriteQtlPlot(std::ostream& os, double critical_f, const ivector& intervals,
                  const dvector& distances, const dvector& f_values) {
  WritePlotKeyword(os, "_plot_QTL", critical_f);
  os << "_interval ";
  WriteValueLine(os, intervals);
  os << "_distance ";
  WriteValueLine(os, distances);
  WriteValueLine(os, f_values);
  os << "\n";
}

void WriteEpistasisPlotHead(std::ostream& os, double critical_f, const ivector& interval_x,
                            const ivector& interval_y, const dvector& distance_x,
                            const dvector& distance_y) {
  // Only the head is written here; the caller streams the grid rows after it and must close the
  // section with EndGrid.
  WritePlotKeyword(os, "_plot_epistasis", critical_f);
  os << "_interval_x ";
  WriteValueLine(os, interval_x);
  os << "_interval_y ";
  WriteValueLine(os, interval_y);
  os << "_distance_x ";
  WriteValueLine(os, distance_x);
  os << "_distance_y ";
  WriteValueLine(os, distance_y);
}

void EndGrid(std::ostream& os) { os << "\n"; }
