// Recombinant inbred lines by sib mating (animals): homozygous lines whose loci recombine
// with the accumulated fraction R = 4r / (1 + 6r).
#pragma once

#include <vector>

#include "population/data_dh.h"

class data_RI_sib : public data_DH {
 public:
  data_RI_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
