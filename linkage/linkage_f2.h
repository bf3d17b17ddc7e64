// Linkage grouping of populations made from the F1 by a chain of selfing and backcross
// generations (F2, backcrosses, F3, B1FF, ...): the two-marker class probabilities follow the
// ten phase-known two-locus genotypes through the generations from the F1 AB/ab.
#pragma once

#include <array>

#include "linkage/linkage.h"

// Ten phase-known two-locus genotypes: AB/AB, AB/Ab, Ab/Ab, AB/aB, AB/ab, Ab/aB, Ab/ab, aB/aB,
// aB/ab, ab/ab. Entry [i][j]: probability that a parent of class i has an offspring of class j.
using TwoLocusMatrix = std::array<std::array<double, 10>, 10>;
using TwoLocusDistribution = std::array<double, 10>;

class linkage_F2 : public linkage {
 public:
  using linkage::init_prob_table;
  using linkage::set_prob_table;
  void init_prob_table(MarkerShares& shares) const override;
  void set_prob_table(double r, TwoPointTables& tables) const override;

  // Selfing, backcross to P1 (offspring of a parent gamete and AB) and backcross to P2
  // (a parent gamete and ab).
  static void set_self_matrix(double r, TwoLocusMatrix& m);
  static void set_bc1_matrix(double r, TwoLocusMatrix& m);
  static void set_bc2_matrix(double r, TwoLocusMatrix& m);
  // The distribution after one generation: out[j] = sum over i of d[i] m[i][j].
  static TwoLocusDistribution step_generation(const TwoLocusDistribution& d,
                                              const TwoLocusMatrix& m);
};
