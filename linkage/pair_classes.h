// Classes of one individual at a marker and at a pair of markers, in the order of the
// two-point tables: codominant P1, F1, P2; P1-dominant F1P1, P2; P2-dominant F1P2, P1.
#pragma once

#include <cassert>
#include <vector>

#include "linkage/linkage_data.h"

// Class of a genotype at a marker of the given type; -1 when it counts in no class (missing,
// or a code the type does not show).
inline signed char ClassOfCode(char code, int type, const std::vector<char>& codes) {
  const auto is = [&](int position) { return codes[position] != '\0' && code == codes[position]; };
  if (type == 1) return is(kCodeP1) ? 0 : is(kCodeF1) ? 1 : is(kCodeP2) ? 2 : -1;
  if (type == 2) return is(kCodeF1P1) ? 0 : is(kCodeP2) ? 1 : -1;
  if (type == 3) return is(kCodeF1P2) ? 0 : is(kCodeP1) ? 1 : -1;
  return -1;
}

// The pair case of two marker types, and whether the second marker's class comes first in
// the case's class list (the codominant marker leads in cases 1 and 2).
struct CaseOfPair {
  int pair_case;
  bool swapped;
};

inline CaseOfPair PairCase(int first_type, int second_type) {
  static constexpr CaseOfPair kCases[3][3] = {{{0, false}, {1, false}, {2, false}},
                                              {{1, true}, {3, false}, {5, false}},
                                              {{2, true}, {6, false}, {4, false}}};
  assert(first_type >= 1 && first_type <= 3 && second_type >= 1 && second_type <= 3);
  return kCases[first_type - 1][second_type - 1];
}

inline int ClassesOfType(int type) { return type == 1 ? 3 : 2; }
