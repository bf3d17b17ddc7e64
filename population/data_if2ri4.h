// Crosses between recombinant inbred lines of a four-way cross: each of the two alleles follows
// the selfing transition of the four-way lines independently, over all ten genotype classes.
#pragma once

#include <vector>

#include "population/data_mt_allele.h"

class data_IF2RI4 : public data_MT_Allele {
 public:
  data_IF2RI4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info);
  ~data_IF2RI4() override;
  void GenoTransMat(matrix& M, double r, int chr, int from_mk) const override;
};
