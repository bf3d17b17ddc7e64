// Doubled haploids of a four-way cross: a gamete of the double cross keeps the founder
// with (1-r)^2, switches to the partner with r(1-r) and to either other founder with r/2.
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_DH4 : public data_MT_Allele {
 public:
  data_DH4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_DH4() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
