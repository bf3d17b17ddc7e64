// F2 intercross: the two-gamete transition between loci and the 1:2:1 frequencies.
#include "population/data_f2.h"

#include "population/genotype_codes.h"

data_F2::data_F2(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {}

// Each locus genotype is the union of two gametes; u is the chance that exactly one of them
// recombines between the loci.
void data_F2::IntercrossTransMat(matrix& M, double r1, double s1, double r2, double s2,
                                 char code) const {
  const double u = r1 * s2 + s1 * r2;
  GenoTable T;
  T[0] = {s1 * s2, u, r1 * r2};
  T[1] = {u / 2.0, s1 * s2 + r1 * r2, u / 2.0};
  T[2] = {r1 * r2, u, s1 * s2};
  GenoCode::FillTransMat(M, T, GenoCode::IntercrossRule(_mk_code, code));
}

void data_F2::TransMat(matrix& M, double r, char code) const {
  const double s = 1.0 - r;
  IntercrossTransMat(M, r, s, r, s, code);
}

void data_F2::AddCoeff() {
  _geno_freq = {0.25, 0.5, 0.25};
  CheckGenotypeCodes();
}

double data_F2::CoeffSqA() const { return 0.5; }
