// The interval-pair selector of the additive epistasis models with environment interaction:
// intervals are tested with their additive columns within every environment, and interval pairs
// by additive-by-additive interaction within every environment.
#pragma once

#include <initializer_list>

#include "selection/intv_slct_ge.h"
#include "selection/intv_slct_i.h"

class intv_slct_I_GE : public virtual intv_slct_I, public virtual intv_slct_GE {
 public:
  // The complete selector of a run: builds the shared selector root with the population, which
  // stays the caller's.
  intv_slct_I_GE(const data* pop, const AnalysisSettings& settings);

 protected:
  // For a more derived selector, whose constructor builds the shared root itself.
  intv_slct_I_GE();

 public:
  ~intv_slct_I_GE() override;

  // Block of the interval pair (a, b) for m environments: A_L(a).A_L(b).E1 … A_L(a).A_L(b).Em,
  // A_R(a).A_R(b).E1 … A_R(a).A_R(b).Em; 2m columns.
  void PairCoeff(int trait, int a, int b, matrix& out) const override;

 protected:
  // Two marker columns whose element-wise product is one epistatic column of an interval pair.
  struct MarkerProduct {
    const dvector& first;
    const dvector& second;
  };
  // The epistatic columns of an interval pair crossed with the trait's environment design:
  // column i * m + j is product i within environment j of m. The columns are computed into
  // out's columns, which are reused, so a scan over the pairs allocates nothing once the block
  // has its size; several threads may fill their own blocks at once.
  void PairEnvironmentBlock(int trait, std::initializer_list<MarkerProduct> products,
                            matrix& out) const;
};
