// Linkage grouping of doubled-haploid lines: every line carries one gamete of the F1, so a
// pair of markers shows the parental gametes with (1 - r)/2 each and the recombinants with r/2.
#pragma once

#include "linkage/linkage.h"

class linkage_DH : public linkage {
 public:
  using linkage::init_prob_table;
  using linkage::set_prob_table;
  void init_prob_table(MarkerShares& shares) const override;
  void set_prob_table(double r, TwoPointTables& tables) const override;

 protected:
  // The gamete table with parental share a and recombinant share x per class.
  static void fill_gamete_table(double a, double x, TwoPointTables& tables, bool with_shares);
};
