// Backcross to one parent: transition between the recurrent parent's homozygote and the
// heterozygote, and their frequencies.
#include "population/data_bc.h"

#include "population/genotype_codes.h"

data_BC::data_BC(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {}

void data_BC::BackcrossTransMat(matrix& M, double R, double one_minus_R, bool to_p1,
                                char code) const {
  const int hom = to_p1 ? 0 : 2;  // the recurrent parent's homozygote
  GenoTable T{};
  T[hom][hom] = one_minus_R;
  T[hom][1] = R;
  T[1][hom] = R;
  T[1][1] = one_minus_R;
  GenoCode::FillTransMat(M, T, GenoCode::BackcrossRule(_mk_code, code, to_p1));
}

// Population code 2 is the backcross to P1, 3 the one to P2; any other code has no form.
void data_BC::TransMat(matrix& M, double r, char code) const {
  if (_pop_type == PopCode::BC1 || _pop_type == PopCode::BC2) {
    BackcrossTransMat(M, r, 1.0 - r, _pop_type == PopCode::BC1, code);
  } else {
    GenoCode::FillTransMat(M, GenoTable{}, GenoMask{});
  }
}

void data_BC::BackcrossFreq(bool to_p1) {
  _geno_freq.resize(3, 0.0);
  _geno_freq[1] = 0.5;
  _geno_freq[to_p1 ? 0 : 2] = 0.5;
}

void data_BC::AddCoeff() {
  if (_pop_type == PopCode::BC1 || _pop_type == PopCode::BC2) {
    BackcrossFreq(_pop_type == PopCode::BC1);
  } else {
    _geno_freq.resize(3, 0.0);
    _geno_freq[1] = 0.5;
  }
  CheckGenotypeCodes();
}

double data_BC::CoeffSqA() const { return 0.5; }
