// Immortalised F2 from recombinant inbred lines: both gametes carry the RI fraction.
#include "population/data_if2ri.h"

data_IF2RI::data_IF2RI(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_F2(format, pop_type, cross_info) {}

void data_IF2RI::TransMat(matrix& M, double r, char code) const {
  const double R = 2.0 * r / (1.0 + 2.0 * r);
  const double S = 1.0 / (1.0 + 2.0 * r);
  IntercrossTransMat(M, R, S, R, S, code);
}
