// Marker codes of two-parent populations: which QTL genotype classes (QQ, Qq, qq) a marker
// code allows under each code rule, and the filling of a 3 x 3 transition matrix with the
// columns a code allows.
#pragma once

#include <array>
#include <vector>

#include "numerics/matrix.h"

// Genotype classes a marker code allows, indexed 0 = QQ, 1 = Qq, 2 = qq.
using GenoMask = std::array<bool, 3>;
// Transition probabilities T[a][b] from genotype a at the nearer locus to b at the farther.
using GenoTable = std::array<std::array<double, 3>, 3>;

namespace GenoCode {

// Positions of the code classes in the list of code characters.
inline constexpr int kP1 = 0;
inline constexpr int kP2 = 1;
inline constexpr int kF1 = 2;
inline constexpr int kF1P1 = 3;
inline constexpr int kF1P2 = 4;

// True when the list holds the code class and its character is code.
inline bool Is(const std::vector<char>& mk_code, int code_class, char code) {
  return static_cast<int>(mk_code.size()) > code_class && mk_code[code_class] == code;
}

// What a code says of the genotype of its own locus: P1 QQ, P2 qq, F1 Qq, F1P1 QQ or Qq,
// F1P2 Qq or qq, anything else (missing) all three. Classes tested in that order.
GenoMask Meaning(const std::vector<char>& mk_code, char code);

// Code rules of the transition matrices.
// Recombinant inbred and doubled haploid lines: only the homozygotes occur; F1 and
// unknown codes leave both.
GenoMask TwoHomozygoteRule(const std::vector<char>& mk_code, char code);
// F2-like populations: every code keeps the genotypes it stands for.
GenoMask IntercrossRule(const std::vector<char>& mk_code, char code);
// Backcross to P1 (to_p1) or to P2: the recurrent parent's code and F1 are read, every
// other code counts as missing.
GenoMask BackcrossRule(const std::vector<char>& mk_code, char code, bool to_p1);
// Silkworm backcross: the P2 code stands for the heterozygote.
GenoMask SilkwormBackcrossRule(const std::vector<char>& mk_code, char code);

// M becomes exactly 3 x 3: M[a][b] = T[a][b] where mask allows b, else 0. A matrix that is
// already 3 x 3 is refilled in place without allocating.
void FillTransMat(matrix& M, const GenoTable& T, const GenoMask& mask);

}  // namespace GenoCode
