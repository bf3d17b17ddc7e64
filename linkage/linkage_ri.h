// Linkage grouping of recombinant inbred lines made by selfing: a line is recombinant between
// two markers with R = 2r / (1 + 2r), and shows the four homozygous classes like doubled
// haploids with R in place of r.
#pragma once

#include "linkage/linkage_dh.h"

class linkage_RI : public linkage_DH {
 public:
  using linkage::set_prob_table;
  void set_prob_table(double r, TwoPointTables& tables) const override;
};
