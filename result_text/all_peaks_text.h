// The "_all_peaks_1D", "_all_peaks_2D" and "_all_peaks_3D" texts: every local maximum of a
// trait's one-, two- or three-dimensional scan, whatever the critical value, with where its loci
// lie and its F. A model composes one per trait when all peaks are to be shown; the result file
// copies it unchanged into the trait's block.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Where one locus of a peak lies: its scan interval (numbered by its left marker) and its
// position in cM from the interval's left marker.
struct PeakLocus {
  int interval = 0;
  double position = 0.0;
};

// One peak: its loci (one on a profile, locus i and j in a pair grid, i, j and k in a triplet
// grid) and the F at its grid point.
struct PeakRow {
  std::vector<PeakLocus> loci;
  double f = 0.0;
};

// Writes the position cells of one locus (label, markers of its interval, position) as the
// model's effect rows write them.
using PeakLocusCells = std::function<void(std::ostream& os, const PeakLocus& locus)>;

// The text of one trait's scan over `dimension` loci (1, 2 or 3), in fixed notation with
// left-aligned cells: the keyword, "_critical_value " with the critical F at two decimals, the
// head ("QTL", "interval", "position" in widths 10, name_width and 12, with an "F" cell in the
// value width on a profile; "QTL_i" ... "position_i", "QTL_j" ... and "QTL_k" ... in a grid),
// one row per peak (the cells of each locus, then F at two decimals in width 10) and an empty
// line. Without peaks the text is empty.
std::string AllPeaksText(int dimension, double critical_f, const std::vector<PeakRow>& peaks,
                         int name_width, int value_width, const PeakLocusCells& locus_cells);
