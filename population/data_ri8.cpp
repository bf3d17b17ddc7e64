// Founder transition of the population class data_RI8.
#include "population/data_ri8.h"

// The indirect base data is built here because it must be a virtual base for this initializer to
// compile. SetParents(8) then sets eight founders.
data_RI8::data_RI8(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(8);
}

data_RI8::~data_RI8() = default;

void data_RI8::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  // Kept, partner and six others sum to (1-r)^2 + r(1-r) + 3r = 1+2r; at r = 0.1 these are 0.675,
  // 0.075 and 0.0417 each.
  FounderBlock(M, (1.0 - r) * (1.0 - r) / (1.0 + 2.0 * r), r * (1.0 - r) / (1.0 + 2.0 * r),
               r / (2.0 * (1.0 + 2.0 * r)), chr, from_mk);
}
