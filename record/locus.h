// A locus as the genome scans place it: a QTL, a peak of a profile or one locus of an epistatic
// pair, and the epistatic pair of two such loci.
#pragma once

#include <array>

#include "numerics/tolerance.h"

struct Locus {
  int point = 0;          // test point of its peak in the scan (row or column of a pair grid)
  int interval = 0;       // scan interval, numbered by its left marker
  double position = 0.0;  // cM from the interval's left marker
  // Support range on the chromosome (cM): left end, right end.
  std::array<double, 2> range = {0.0, 0.0};

  bool operator==(const Locus&) const = default;
};

// An epistatic QTL pair: locus i, then locus j.
using LocusPair = std::array<Locus, 2>;

// A triplet of loci with an additive-by-additive-by-additive interaction: loci 1, 2 and 3.
using LocusTriplet = std::array<Locus, 3>;

// Whether two loci stand at one place: one interval, one position.
inline bool SameLocus(const Locus& a, const Locus& b) {
  return a.interval == b.interval && IsEqual(a.position, b.position);
}
