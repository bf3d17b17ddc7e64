// Recombinant inbred lines of an eight-way cross by sib mating: the founder is kept with
// (1-r)/(1+6r) and replaced by any other with r/(1+6r).
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_RI8_sib : public data_MT_Allele {
 public:
  data_RI8_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_RI8_sib() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
