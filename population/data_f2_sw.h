// Silkworm F2: the female gamete does not recombine, the male one recombines with r.
#pragma once

#include <vector>

#include "population/data_f2.h"

class data_F2_SW : public data_F2 {
 public:
  data_F2_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
