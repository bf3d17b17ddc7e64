// Recombinant inbred lines of an eight-way cross by selfing: the founder is kept with
// (1-r)^2/(1+2r), replaced by its first-cross partner with r(1-r)/(1+2r) and by each other
// founder with r/(2(1+2r)).
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_RI8 : public data_MT_Allele {
 public:
  data_RI8(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RI8() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
