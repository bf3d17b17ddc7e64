// Backcross of the F1 to P1 (population code 2: QQ and Qq) or to P2 (code 3: Qq and qq),
// each class with frequency 1/2.
#pragma once

#include <vector>

#include "population/data.h"

class data_BC : public data {
 public:
  data_BC(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  double CoeffSqA() const override;
  void TransMat(matrix& M, double r, char code) const override;
  void AddCoeff() override;

 protected:
  // The backcross form with recombination fraction R (and 1 - R as one_minus_R) between the
  // recurrent parent's homozygote and the heterozygote, cut by the backcross code rule.
  void BackcrossTransMat(matrix& M, double R, double one_minus_R, bool to_p1, char code) const;
  // Frequencies 1/2 for Qq and for the recurrent parent's homozygote.
  void BackcrossFreq(bool to_p1);
};
