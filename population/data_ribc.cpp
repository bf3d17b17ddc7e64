// Backcross of recombinant inbred lines: the backcross form with the RI fraction.
#include "population/data_ribc.h"

#include "population/genotype_codes.h"

data_RIBC::data_RIBC(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_BC(format, pop_type, cross_info) {}

// Population code 7 is the backcross to P1, 8 the one to P2; any other code has no form.
void data_RIBC::TransMat(matrix& M, double r, char code) const {
  if (_pop_type == PopCode::RIBC1 || _pop_type == PopCode::RIBC2) {
    BackcrossTransMat(M, 2.0 * r / (1.0 + 2.0 * r), 1.0 / (1.0 + 2.0 * r),
                      _pop_type == PopCode::RIBC1, code);
  } else {
    GenoCode::FillTransMat(M, GenoTable{}, GenoMask{});
  }
}

void data_RIBC::AddCoeff() {
  if (_pop_type == PopCode::RIBC1 || _pop_type == PopCode::RIBC2) {
    BackcrossFreq(_pop_type == PopCode::RIBC1);
  } else {
    _geno_freq.resize(3, 0.0);
    _geno_freq[1] = 0.5;
  }
  CheckGenotypeCodes();
}
