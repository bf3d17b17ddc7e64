// Founder transition of the population class data_RI4_sib.
#include "population/data_ri4_sib.h"

// The indirect base data is built here because it must be a virtual base for this initializer to
// compile. SetParents(4) then sets four founders.
data_RI4_sib::data_RI4_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(4);
}

data_RI4_sib::~data_RI4_sib() = default;

void data_RI4_sib::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  // The probabilities sum to one over four founders, since 1 + 3·2r = 1+6r; at r = 0.1 the founder
  // is kept with 0.625 and each other one gets 0.125.
  FounderBlock(M, 1.0 / (1.0 + 6.0 * r), 2.0 * r / (1.0 + 6.0 * r), 2.0 * r / (1.0 + 6.0 * r), chr,
               from_mk);
}
