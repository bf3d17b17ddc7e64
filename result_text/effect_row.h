// The cells of a row of an effect table: where the locus lies (its label, the markers of its
// interval, its position and its support range) and each effect's estimate, standard error and
// P-value. The widths are those of the table's head (result_text/effect_head.h).
#pragma once

#include <ostream>
#include <string>

class data;

// Where a locus of an effect table lies on the map of `pop`: the names of the two markers of its
// interval joined by a dash, the interval's number on its chromosome (from 1), its chromosome
// (from 0) and its position in cM from the chromosome's first marker. `interval` is the
// genome-wide number of the interval's left marker, `offset` the locus's distance from it.
struct MapPlace {
  std::string markers;
  int chromosome = 0;
  int interval_on_chromosome = 0;
  double position = 0.0;
};
MapPlace PlaceOnMap(const data& pop, int interval, double offset);

// The label "c-j" of interval j (from 0) of chromosome c (from 0), both numbered from 1 in map
// order: the name of a locus in the effect, heritability and peak tables, which the readers of
// a result take as chromosome and interval numbers whatever the chromosomes are called.
std::string ChrIntervalLabel(int chromosome, int interval);

// The position cells of one locus: the label (10, e.g. "2-3": chromosome and interval), the
// markers of the interval (name width), the position in cM with one decimal (12) and, when
// `range` is given, the support range "left-right" with one decimal each (15). The stream's
// number format is left as it was.
void WriteLocusCells(std::ostream& os, const std::string& label, const std::string& markers,
                     int name_width, double position);
void WriteLocusCells(std::ostream& os, const std::string& label, const std::string& markers,
                     int name_width, double position, double range_left, double range_right);

// The cells of one effect in the stream's notation, each in the value width: the estimate and
// its standard error with the table's decimals, the P-value with six, so that a small P-value
// still shows its digits. The stream keeps the table's decimals afterwards.
void WriteEffectCells(std::ostream& os, double estimate, double se, double p, int precision,
                      int width);

// The cells of one member of an effect group (a parent allele, an allele pair, a cell of an
// epistatic pair of the multiway tables), each in `width`: the group's estimate with `precision`
// significant digits (the general notation, whatever the stream's) directly followed by the
// group's serial number in brackets ("0.1235(2)") as one cell, then the group's standard error
// and P-value at `precision` in the stream's notation. A member without an effect of its own
// (serial number -1) shows "---" in its three cells. The stream keeps the precision afterwards.
void WriteGroupMemberCells(std::ostream& os, int serial, double estimate, double se, double p,
                           int precision, int width);
