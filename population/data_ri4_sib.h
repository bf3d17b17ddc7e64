// Recombinant inbred lines of a four-way cross by sib mating: the founder is kept with
// 1/(1+6r) and replaced by any other with 2r/(1+6r).
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_RI4_sib : public data_MT_Allele {
 public:
  data_RI4_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RI4_sib() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
