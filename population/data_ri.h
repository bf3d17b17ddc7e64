// Recombinant inbred lines by selfing: homozygous lines whose loci recombine with the
// accumulated fraction R = 2r / (1 + 2r).
#pragma once

#include <vector>

#include "population/data_dh.h"

class data_RI : public data_DH {
 public:
  data_RI(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
