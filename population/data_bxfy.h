// Two-parent populations described by a sequence of generation steps from the F1 (selfing,
// backcross to either parent, doubled haploids): genotype frequencies and transition matrices
// follow by propagating one- and two-locus genotype distributions through the steps.
#pragma once

#include <vector>

#include "population/data.h"

class data_BxFy : public data {
 public:
  // Step codes of the cross information, one per generation.
  static constexpr int kSelf = 0;
  static constexpr int kBackcrossP1 = 1;
  static constexpr int kBackcrossP2 = 2;
  static constexpr int kDoubledHaploid = -1;

  data_BxFy(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  double CoeffSqA() const override;
  void TransMat(matrix& M, double r, char code) const override;
  void AddCoeff() override;
};
