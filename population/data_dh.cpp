// Doubled haploid lines: transition between the two homozygotes and their frequencies.
#include "population/data_dh.h"

#include "population/genotype_codes.h"

data_DH::data_DH(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {}

void data_DH::TwoHomozygoteTransMat(matrix& M, double R, double one_minus_R, char code) const {
  const GenoTable T = {{{one_minus_R, 0.0, R}, {0.0, 0.0, 0.0}, {R, 0.0, one_minus_R}}};
  GenoCode::FillTransMat(M, T, GenoCode::TwoHomozygoteRule(_mk_code, code));
}

// One meiosis between the F1 and the doubled haploid: R = r.
void data_DH::TransMat(matrix& M, double r, char code) const {
  TwoHomozygoteTransMat(M, r, 1.0 - r, code);
}

void data_DH::AddCoeff() {
  _geno_freq = {0.5, 0.0, 0.5};
  CheckGenotypeCodes();
}
