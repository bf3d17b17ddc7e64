// Silkworm F2: no crossing over in the female gamete.
#include "population/data_f2_sw.h"

data_F2_SW::data_F2_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_F2(format, pop_type, cross_info) {}

void data_F2_SW::TransMat(matrix& M, double r, char code) const {
  IntercrossTransMat(M, 0.0, 1.0, r, 1.0 - r, code);
}
