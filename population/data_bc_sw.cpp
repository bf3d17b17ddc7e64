// Silkworm backcross to P1 with its own reading of the marker codes.
#include "population/data_bc_sw.h"

#include "population/genotype_codes.h"

data_BC_SW::data_BC_SW(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data_BC(format, pop_type, cross_info) {}

// The backcross form to P1 whatever the population code.
void data_BC_SW::TransMat(matrix& M, double r, char code) const {
  const double s = 1.0 - r;
  const GenoTable T = {{{s, r, 0.0}, {r, s, 0.0}, {0.0, 0.0, 0.0}}};
  GenoCode::FillTransMat(M, T, GenoCode::SilkwormBackcrossRule(_mk_code, code));
}
