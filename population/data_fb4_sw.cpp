// Silkworm FB4: one gamete recombines with half the fraction of the other.
#include "population/data_fb4_sw.h"

data_FB4_SW::data_FB4_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_F2(format, pop_type, cross_info) {}

void data_FB4_SW::TransMat(matrix& M, double r, char code) const {
  IntercrossTransMat(M, r / 2.0, 1.0 - r / 2.0, r, 1.0 - r, code);
}
