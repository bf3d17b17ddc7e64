// Marker code rules of the two-parent populations and the filling of transition matrices.
#include "population/genotype_codes.h"

namespace GenoCode {

// Is fails when mk_code is shorter than the class position, so with a short code list every code
// falls through to all three classes; if two classes share one character, the earlier test wins.
GenoMask Meaning(const std::vector<char>& mk_code, char code) {
  if (Is(mk_code, kP1, code)) return {true, false, false};
  if (Is(mk_code, kP2, code)) return {false, false, true};
  if (Is(mk_code, kF1, code)) return {false, true, false};
  if (Is(mk_code, kF1P1, code)) return {true, true, false};
  if (Is(mk_code, kF1P2, code)) return {false, true, true};
  return {true, true, true};
}

GenoMask TwoHomozygoteRule(const std::vector<char>& mk_code, char code) {
  // With no heterozygotes, a dominant code is read as its homozygote: F1P1 gives QQ alone.
  if (Is(mk_code, kP1, code) || Is(mk_code, kF1P1, code)) return {true, false, false};
  if (Is(mk_code, kP2, code) || Is(mk_code, kF1P2, code)) return {false, false, true};
  return {true, false, true};
}

// The dominant codes keep both genotypes they stand for: F1P1 is QQ or Qq, F1P2 Qq or qq.
GenoMask IntercrossRule(const std::vector<char>& mk_code, char code) {
  if (Is(mk_code, kP1, code)) return {true, false, false};
  if (Is(mk_code, kF1P1, code)) return {true, true, false};
  if (Is(mk_code, kP2, code)) return {false, false, true};
  if (Is(mk_code, kF1P2, code)) return {false, true, true};
  if (Is(mk_code, kF1, code)) return {false, true, false};
  return {true, true, true};
}

GenoMask BackcrossRule(const std::vector<char>& mk_code, char code, bool to_p1) {
  // Backcross to P1: a P2 or dominant code reaches the last return, so qq is never allowed.
  if (to_p1) {
    if (Is(mk_code, kP1, code)) return {true, false, false};
    if (Is(mk_code, kF1, code)) return {false, true, false};
    return {true, true, false};
  }
  if (Is(mk_code, kP2, code)) return {false, false, true};
  if (Is(mk_code, kF1, code)) return {false, true, false};
  return {false, true, true};
}

GenoMask SilkwormBackcrossRule(const std::vector<char>& mk_code, char code) {
  // P2 sits in the middle (Qq) position, so no code ever allows qq.
  if (Is(mk_code, kP1, code)) return {true, false, false};
  if (Is(mk_code, kP2, code)) return {false, true, false};
  return {true, true, false};
}

void FillTransMat(matrix& M, const GenoTable& T, const GenoMask& mask) {
  // Example: mask {true, false, true} zeroes column 1 in every row, so any chain product through M
  // drops paths where the farther locus is Qq.
  M.resize(3);
  for (int a = 0; a < 3; ++a) {
    M[a].assign(3, 0.0);
    for (int b = 0; b < 3; ++b) {
      if (mask[b]) M[a][b] = T[a][b];
    }
  }
}

}  // namespace GenoCode
