// Recombinant inbred lines by selfing: the two-homozygote transition with R = 2r / (1 + 2r).
#include "population/data_ri.h"

data_RI::data_RI(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_DH(format, pop_type, cross_info) {}

void data_RI::TransMat(matrix& M, double r, char code) const {
  TwoHomozygoteTransMat(M, 2.0 * r / (1.0 + 2.0 * r), 1.0 / (1.0 + 2.0 * r), code);
}
