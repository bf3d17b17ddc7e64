// Two-point tables of the F2 in which one sex transmits its chromosomes without
// crossing-over: the common tables of the autosomal markers and the tables of each sex for
// the sex-linked markers.
#include "linkage/nocross_linkage.h"

void Nocrosslinkage_F2::init_prob_table(MarkerShares& out) const {
  out.codominant = {0.25, 0.5, 0.25};
  out.p1_dominant = {0.75, 0.25};
  out.p2_dominant = {0.75, 0.25};
}

// One parent's gametes recombine with r, the other's never: a class needing crossing-over in
// both parents has probability 0.
void Nocrosslinkage_F2::set_prob_table(double r, TwoPointTables& out) const {
  PairTable& p = out.prob;
  PairTable& s = out.recomb_share;
  const double q = r / 4.0;
  const double half_minus = 0.5 - q;
  p[0] = {(1.0 - r) / 4.0, q, 0.0, q, (1.0 - r) / 2.0, q, 0.0, q, (1.0 - r) / 4.0};
  s[0] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0};
  p[1] = {0.25, 0.0, half_minus, q, q, (1.0 - r) / 4.0, 0.0, 0.0, 0.0};
  s[1] = {r, 0.0, q / half_minus, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  p[2] = {q, (1.0 - r) / 4.0, half_minus, q, 0.25, 0.0, 0.0, 0.0, 0.0};
  s[2] = {1.0, 0.0, q / half_minus, 1.0, r, 0.0, 0.0, 0.0, 0.0};
  for (const int c : {3, 4}) {
    p[c] = {0.75 - q, q, q, (1.0 - r) / 4.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    s[c] = {(r / 2.0) / (0.75 - q), 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  }
  for (const int c : {5, 6}) {
    p[c] = {0.5, 0.25, 0.25, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    s[c] = {r, r, r, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  }
}

// Markers on different chromosomes are independent in both parents' meioses: the probability
// of a joint class is the product of the two markers' class shares. The pair model at r = 0.5
// is not that, since two markers of one autosome share the chromosome of the parent without
// crossing-over (its classes P1·P2 and P2·P1 stay empty however far apart they lie).
bool Nocrosslinkage_F2::other_chromosome_table(PairTable& free) const {
  MarkerShares one;
  init_prob_table(one);
  const auto product = [](const auto& first, const auto& second,
                          std::array<double, kMaxPairClasses>& row) {
    row.fill(0.0);
    const std::size_t width = second.size();
    for (std::size_t a = 0; a < first.size(); ++a) {
      for (std::size_t b = 0; b < width; ++b) row[a * width + b] = first[a] * second[b];
    }
  };
  product(one.codominant, one.codominant, free[0]);
  product(one.codominant, one.p1_dominant, free[1]);
  product(one.codominant, one.p2_dominant, free[2]);
  product(one.p1_dominant, one.p1_dominant, free[3]);
  product(one.p2_dominant, one.p2_dominant, free[4]);
  product(one.p1_dominant, one.p2_dominant, free[5]);
  product(one.p2_dominant, one.p1_dominant, free[6]);
  return true;
}

// Each sex shows the gametes of its heterozygous parent against one fixed gamete: parental
// classes (1 - r)/2, recombinant classes r/2; classes of 0.5 whatever r carry the share r.
void Nocrosslinkage_F2::set_prob_table2(double r) {
  const double a = (1.0 - r) / 2.0;
  const double b = r / 2.0;
  PairTable& p1 = sex1_tables.prob;
  PairTable& s1 = sex1_tables.recomb_share;
  PairTable& p2 = sex2_tables.prob;
  PairTable& s2 = sex2_tables.recomb_share;
  for (PairTable* t : {&p1, &s1, &p2, &s2}) {
    for (auto& row : *t) row.fill(0.0);
  }
  p1[0][0] = a, p1[0][1] = b, p1[0][3] = b, p1[0][4] = a;
  s1[0][1] = s1[0][3] = 1.0;
  p2[0][4] = a, p2[0][5] = b, p2[0][7] = b, p2[0][8] = a;
  s2[0][5] = s2[0][7] = 1.0;

  p1[1][0] = p1[1][2] = 0.5;
  s1[1][0] = s1[1][2] = r;
  p2[1][2] = a, p2[1][3] = b, p2[1][4] = b, p2[1][5] = a;
  s2[1][3] = s2[1][4] = 1.0;

  p1[2][0] = b, p1[2][1] = a, p1[2][2] = a, p1[2][3] = b;
  s1[2][0] = s1[2][3] = 1.0;
  p2[2][2] = p2[2][4] = 0.5;
  s2[2][2] = s2[2][4] = r;

  p2[3][0] = a, p2[3][1] = b, p2[3][2] = b, p2[3][3] = a;
  s2[3][1] = s2[3][2] = 1.0;

  p1[4][0] = a, p1[4][1] = b, p1[4][2] = b, p1[4][3] = a;
  s1[4][1] = s1[4][2] = 1.0;

  p1[5][0] = p1[5][2] = 0.5;
  s1[5][0] = s1[5][2] = r;
  p2[5][0] = p2[5][1] = 0.5;
  s2[5][0] = s2[5][1] = r;

  p1[6][0] = p1[6][1] = 0.5;
  s1[6][0] = s1[6][1] = r;
  p2[6][0] = p2[6][2] = 0.5;
  s2[6][0] = s2[6][2] = r;
}
