// Class probabilities of doubled-haploid lines.
#include "linkage/linkage_dh.h"

void linkage_DH::init_prob_table(MarkerShares& out) const {
  out.codominant = {0.5, 0.0, 0.5};
  out.p1_dominant = {0.5, 0.5};
  out.p2_dominant = {0.5, 0.5};
}

void linkage_DH::fill_gamete_table(double a, double x, TwoPointTables& out, bool with_shares) {
  PairTable& p = out.prob;
  for (auto& row : p) row.fill(0.0);
  // The four homozygous gametes AB, Ab, aB, ab in the class order of each case.
  p[0][0] = a, p[0][2] = x, p[0][6] = x, p[0][8] = a;
  p[1][0] = a, p[1][1] = x, p[1][4] = x, p[1][5] = a;
  p[2][0] = x, p[2][1] = a, p[2][4] = a, p[2][5] = x;
  for (const int c : {3, 4}) p[c][0] = a, p[c][1] = x, p[c][2] = x, p[c][3] = a;
  for (const int c : {5, 6}) p[c][0] = x, p[c][1] = a, p[c][2] = a, p[c][3] = x;
  if (!with_shares) return;
  // A class of a recombinant gamete is wholly recombinant: the entries that hold x above.
  for (auto& row : out.recomb_share) row.fill(0.0);
  PairTable& s = out.recomb_share;
  s[0][2] = s[0][6] = 1.0;
  s[1][1] = s[1][4] = 1.0;
  s[2][0] = s[2][5] = 1.0;
  for (const int c : {3, 4}) s[c][1] = s[c][2] = 1.0;
  for (const int c : {5, 6}) s[c][0] = s[c][3] = 1.0;
}

void linkage_DH::set_prob_table(double r, TwoPointTables& out) const {
  fill_gamete_table((1.0 - r) / 2.0, r / 2.0, out, true);
}
