// Recombinant inbred lines of a four-way cross by selfing: the founder is kept with
// (1-r)/(1+2r) and replaced by any other with r/(1+2r).
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_RI4 : public data_MT_Allele {
 public:
  data_RI4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RI4() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
