// Genotype probabilities and additive and dominance coefficients of two-parent populations at
// markers and at putative QTL positions between markers.
#include "numerics/error.h"
#include "population/data.h"

void data::calcu_pk(std::vector<double>&, int, int, int, int, double, double, char) const {
  throw Error("data::calcu_pk is not available yet");
}

void data::calcu_pL_2P(std::vector<double>&, int, int, int, double, char) const {
  throw Error("data::calcu_pL_2P is not available yet");
}

void data::calcu_pR_2P(std::vector<double>&, int, int, int, double, char) const {
  throw Error("data::calcu_pR_2P is not available yet");
}

double data::IndMkCoeffA(int, int, int) const {
  throw Error("data::IndMkCoeffA is not available yet");
}

double data::IndMkCoeffD(int, int, int) const {
  throw Error("data::IndMkCoeffD is not available yet");
}

void data::MkCoeffA(int, matrix&) const { throw Error("data::MkCoeffA is not available yet"); }

void data::MkCoeffD(int, matrix&) const { throw Error("data::MkCoeffD is not available yet"); }

void data::PosCoeffA(std::vector<double>&, int, int, int, double, double) const {
  throw Error("data::PosCoeffA is not available yet");
}

void data::PosCoeffD(std::vector<double>&, int, int, int, double, double) const {
  throw Error("data::PosCoeffD is not available yet");
}
