// Silkworm backcross to P1, where the P2 marker code stands for the heterozygote.
#pragma once

#include <vector>

#include "population/data_bc.h"

class data_BC_SW : public data_BC {
 public:
  data_BC_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
