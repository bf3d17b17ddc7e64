// Founder transition of the population class data_DH4.
#include "population/data_dh4.h"

data_DH4::data_DH4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(4);
}

data_DH4::~data_DH4() = default;

void data_DH4::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  // With r = 0.1 the three values are 0.81, 0.09 and 0.05, and 0.81 + 0.09 + 2 × 0.05 = 1 over the
  // four founders.
  FounderBlock(M, (1.0 - r) * (1.0 - r), r * (1.0 - r), r / 2.0, chr, from_mk);
}
