// Backcross of recombinant inbred lines to P1 (population code 7) or to P2 (code 8): the
// backcross form with the RI fraction R = 2r / (1 + 2r).
#pragma once

#include <vector>

#include "population/data_bc.h"

class data_RIBC : public data_BC {
 public:
  data_RIBC(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
  void AddCoeff() override;
};
