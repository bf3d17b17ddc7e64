// Class probabilities of the sexed backcross-type grouping.
#include "linkage/linkage_bc.h"

void linkage_BC::init_prob_table(MarkerShares& out) const {
  out.codominant[0] = 0.5;
  out.codominant[1] = 0.5;
}

void linkage_BC::set_prob_table(double r, TwoPointTables& out) const {
  // P1.P1 and F1.F1 come from parental gametes of the F1, P1.F1 and F1.P1 from recombinants.
  const double parental = (1.0 - r) / 2.0;
  const double recombinant = r / 2.0;
  out.prob[0][0] = out.prob[0][4] = parental;
  out.prob[0][1] = out.prob[0][3] = recombinant;
  out.recomb_share[0][1] = out.recomb_share[0][3] = 1.0;
}
