// Doubled haploid lines: only the two parental homozygotes occur, each with frequency 1/2,
// and two loci differ by one meiosis.
#pragma once

#include <vector>

#include "population/data.h"

class data_DH : public data {
 public:
  data_DH(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
  void AddCoeff() override;

 protected:
  // The two-homozygote form: QQ and qq exchange with probability R (1 - R given as
  // one_minus_R, so each line type computes it in its own exact form), cut by the
  // two-homozygote code rule.
  void TwoHomozygoteTransMat(matrix& M, double R, double one_minus_R, char code) const;
};
