// Immortalised F2 from recombinant inbred lines: crosses of RI lines, whose two gametes
// each carry the RI fraction R = 2r / (1 + 2r).
#pragma once

#include <vector>

#include "population/data_f2.h"

class data_IF2RI : public data_F2 {
 public:
  data_IF2RI(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  void TransMat(matrix& M, double r, char code) const override;
};
