// Silkworm FB4: one gamete recombines with r / 2, the other with r.
#pragma once

#include <vector>

#include "population/data_f2.h"

class data_FB4_SW : public data_F2 {
 public:
  data_FB4_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
