// Class probabilities of recombinant inbred lines.
#include "linkage/linkage_ri.h"

void linkage_RI::set_prob_table(double r, TwoPointTables& out) const {
  fill_gamete_table(0.5 / (1.0 + 2.0 * r), r / (1.0 + 2.0 * r), out, false);
}
