// Founder transition of the population class data_RI8_sib.
#include "population/data_ri8_sib.h"

// The indirect base data is built here because it must be a virtual base for this initializer to
// compile. SetParents(8) then sets eight founders.
data_RI8_sib::data_RI8_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(8);
}

data_RI8_sib::~data_RI8_sib() = default;

void data_RI8_sib::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  // The founder and its seven alternatives sum to (1-r) + 7r = 1+6r; at r = 0.1 the founder is
  // kept with 0.5625 and each other one gets 0.0625.
  FounderBlock(M, (1.0 - r) / (1.0 + 6.0 * r), r / (1.0 + 6.0 * r), r / (1.0 + 6.0 * r), chr,
               from_mk);
}
