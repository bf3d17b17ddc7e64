// Recombinant inbred lines by sib mating: the two-homozygote transition with
// R = 4r / (1 + 6r).
#include "population/data_ri_sib.h"

data_RI_sib::data_RI_sib(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_DH(format, pop_type, cross_info) {}

void data_RI_sib::TransMat(matrix& M, double r, char code) const {
  TwoHomozygoteTransMat(M, 4.0 * r / (1.0 + 6.0 * r), (1.0 + 2.0 * r) / (1.0 + 6.0 * r), code);
}
