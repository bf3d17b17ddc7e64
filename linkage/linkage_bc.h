// Linkage grouping of sexed data of backcross-type populations: only pairs of codominant
// markers inform the recombination fraction, through the gametes of the heterozygous parent.
#pragma once

#include "linkage/linkage.h"

class linkage_BC : public linkage {
 public:
  using linkage::init_prob_table;
  using linkage::set_prob_table;
  void init_prob_table(MarkerShares& shares) const override;
  void set_prob_table(double r, TwoPointTables& tables) const override;
};
