// The cell writer of the result tables.
#include "result_text/text_format.h"

std::ostream& operator<<(std::ostream& os, const Cell& cell) {
  std::string number;
  std::string_view text = cell.label_;
  if (cell.kind_ != Cell::Kind::label) {
    std::ostringstream format;
    format.flags(os.flags());
    format.precision(os.precision());
    if (cell.kind_ == Cell::Kind::real) {
      format << cell.real_;
    } else {
      format << cell.whole_;
    }
    number = format.str();
    text = number;
  }
  // A cell of no width is the text as it stands.
  if (cell.width_ <= 0) return os << text;
  if (static_cast<int>(text.size()) < cell.width_) {
    os.width(cell.width_);
    return os << text;
  }
  // A cell as wide as its column keeps one blank on the side where the column's blanks would
  // stand: after it when left-aligned, before it when right-aligned.
  const bool right = (os.flags() & std::ios::adjustfield) == std::ios::right;
  os.width(0);
  if (right) os << ' ';
  os << text;
  if (!right) os << ' ';
  return os;
}
