// The cells of a row of an effect table.
#include "result_text/effect_row.h"

#include <sstream>

#include "population/data.h"
#include "result_text/text_format.h"

namespace {

// A number in fixed notation with one decimal (positions and ranges in cM).
std::string OneDecimal(double value) {
  // A private stream leaves the caller's number format untouched; 12.345 becomes "12.3".
  std::ostringstream text;
  text.setf(std::ios::fixed, std::ios::floatfield);
  text.precision(1);
  text << value;
  return text.str();
}

}  // namespace

void WriteLocusCells(std::ostream& os, const std::string& label, const std::string& markers,
                     int name_width, double position) {
  os << Cell(label, 10) << Cell(markers, name_width) << Cell(OneDecimal(position), 12);
}

void WriteLocusCells(std::ostream& os, const std::string& label, const std::string& markers,
                     int name_width, double position, double range_left, double range_right) {
  WriteLocusCells(os, label, markers, name_width, position);
  os << Cell(OneDecimal(range_left) + "-" + OneDecimal(range_right), 15);
}

MapPlace PlaceOnMap(const data& pop, int interval, double offset) {
  MapPlace place;
  // The genome-wide interval number becomes its chromosome and its index j on that chromosome; the
  // position is the left marker's chromosome position plus the offset.
  place.chromosome = pop.MkChr(interval);
  const int j = pop.MkIndexChr(interval);
  place.interval_on_chromosome = j + 1;
  std::string left, right;
  pop.IntvlMkNames(place.chromosome, j, left, right);
  place.markers = left + "-" + right;
  place.position = pop.MkPosChr(place.chromosome, j) + offset;
  return place;
}

std::string ChrIntervalLabel(int chromosome, int interval) {
  // Both numbers shift from 0-based to 1-based: chromosome 1 and interval 2 give "2-3".
  return std::to_string(chromosome + 1) + "-" + std::to_string(interval + 1);
}

void WriteEffectCells(std::ostream& os, double estimate, double se, double p, int precision,
                      int width) {
  os.precision(precision);
  os << Cell(estimate, width) << Cell(se, width);
  // The P-value gets six decimals, then the table's precision is restored for the cells that
  // follow.
  os.precision(6);
  os << Cell(p, width);
  os.precision(precision);
}

void WriteGroupMemberCells(std::ostream& os, int serial, double estimate, double se, double p,
                           int precision, int width) {
  // A serial of -1 marks a member without an effect of its own; it gets three "---" cells and
  // nothing else.
  if (serial == -1) {
    for (int cell = 0; cell < 3; ++cell) os << Cell("---", width);
    return;
  }
  std::ostringstream with_group;
  // A fresh stream has the general notation, so 0.12345 at precision 4 with serial 2 gives
  // "0.1235(2)".
  with_group.precision(precision);
  with_group << estimate << "(" << serial << ")";
  os << Cell(with_group.str(), width);
  os.precision(precision);
  os << Cell(se, width) << Cell(p, width);
}
