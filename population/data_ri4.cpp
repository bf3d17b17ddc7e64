// Founder transition of the population class data_RI4.
#include "population/data_ri4.h"

// The indirect base data is built here because it must be a virtual base for this initializer to
// compile. SetParents(4) then sets four founders.
data_RI4::data_RI4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(4);
}

data_RI4::~data_RI4() = default;

void data_RI4::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  // The probabilities sum to one over four founders, since (1-r) + 3r = 1+2r; at r = 0.1 the
  // founder is kept with 0.75 and each other one gets 0.0833.
  FounderBlock(M, (1.0 - r) / (1.0 + 2.0 * r), r / (1.0 + 2.0 * r), r / (1.0 + 2.0 * r), chr,
               from_mk);
}
