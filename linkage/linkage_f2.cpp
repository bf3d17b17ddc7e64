// The generation model of the two-marker class probabilities.
#include "linkage/linkage_f2.h"

namespace {

// Gametes by their alleles at the two markers: bit 1 the first marker (0 A, 1 a), bit 0 the
// second (0 B, 1 b); so AB 0, Ab 1, aB 2, ab 3.
constexpr int kClassOf[4][4] = {{0, 1, 3, 4}, {1, 2, 5, 6}, {3, 5, 7, 8}, {4, 6, 8, 9}};
constexpr int kFirstGamete[10] = {0, 0, 1, 0, 0, 1, 1, 2, 2, 3};
constexpr int kSecondGamete[10] = {0, 1, 1, 2, 3, 2, 3, 2, 3, 3};

// Gamete frequencies of a parent class: the two parental gametes with (1 - r)/2 each and the
// two recombinants with r/2 each (a homozygous class gives its one gamete).
std::array<double, 4> GametesOf(int parent, double r) {
  std::array<double, 4> gametes{};
  const int g = kFirstGamete[parent];
  const int h = kSecondGamete[parent];
  gametes[g] += (1.0 - r) / 2.0;
  gametes[h] += (1.0 - r) / 2.0;
  gametes[(g & 2) | (h & 1)] += r / 2.0;
  gametes[(h & 2) | (g & 1)] += r / 2.0;
  return gametes;
}

// Offspring of a parent gamete with the gamete of a homozygous parent.
void SetBackcrossMatrix(double r, int other, TwoLocusMatrix& m) {
  for (int parent = 0; parent < 10; ++parent) {
    m[parent].fill(0.0);
    const std::array<double, 4> gametes = GametesOf(parent, r);
    for (int g = 0; g < 4; ++g) m[parent][kClassOf[g][other]] += gametes[g];
  }
}

}  // namespace

void linkage_F2::set_self_matrix(double r, TwoLocusMatrix& m) {
  for (int parent = 0; parent < 10; ++parent) {
    m[parent].fill(0.0);
    const std::array<double, 4> gametes = GametesOf(parent, r);
    for (int g = 0; g < 4; ++g) {
      for (int h = 0; h < 4; ++h) m[parent][kClassOf[g][h]] += gametes[g] * gametes[h];
    }
  }
}

void linkage_F2::set_bc1_matrix(double r, TwoLocusMatrix& m) { SetBackcrossMatrix(r, 0, m); }

void linkage_F2::set_bc2_matrix(double r, TwoLocusMatrix& m) { SetBackcrossMatrix(r, 3, m); }

TwoLocusDistribution linkage_F2::step_generation(const TwoLocusDistribution& d,
                                                 const TwoLocusMatrix& m) {
  TwoLocusDistribution out{};
  for (int j = 0; j < 10; ++j) {
    double sum = 0.0;
    for (int i = 0; i < 10; ++i) sum += d[i] * m[i][j];
    out[j] = sum;
  }
  return out;
}

void linkage_F2::init_prob_table(MarkerShares& out) const {
  // Shares of AA, Aa, aa, starting from the F1.
  std::array<double, 3> d = {0.0, 1.0, 0.0};
  for (const std::vector<int>& generation : generations) {
    for (int step = 0; step < generation[1]; ++step) {
      if (generation[0] == 1) {
        d = {d[0] + d[1] / 4.0, d[1] / 2.0, d[2] + d[1] / 4.0};
      } else if (generation[0] == 2) {
        d = {d[0] + d[1] / 2.0, d[1] / 2.0 + d[2], 0.0};
      } else {
        d = {0.0, d[0] + d[1] / 2.0, d[1] / 2.0 + d[2]};
      }
    }
  }
  out.codominant = d;
  out.p1_dominant = {d[0] + d[1], d[2]};
  out.p2_dominant = {d[1] + d[2], d[0]};
}

void linkage_F2::set_prob_table(double r, TwoPointTables& out) const {
  TwoLocusDistribution p{};
  p[4] = 1.0;
  TwoLocusMatrix self{}, bc1{}, bc2{};
  set_self_matrix(r, self);
  set_bc1_matrix(r, bc1);
  set_bc2_matrix(r, bc2);
  for (const std::vector<int>& generation : generations) {
    const TwoLocusMatrix& m = generation[0] == 1 ? self : generation[0] == 2 ? bc1 : bc2;
    for (int step = 0; step < generation[1]; ++step) p = step_generation(p, m);
  }
  // The nine observable classes: the double heterozygotes AB/ab and Ab/aB look alike.
  const double w0 = p[0], w1 = p[1], w2 = p[2], w3 = p[3], w4 = p[4] + p[5], w5 = p[6], w6 = p[7],
               w7 = p[8], w8 = p[9];
  PairTable& t = out.prob;
  for (auto& row : t) row.fill(0.0);
  t[0] = {w0, w1, w2, w3, w4, w5, w6, w7, w8};
  t[1] = {w0 + w1, w2, w3 + w4, w5, w6 + w7, w8};
  t[2] = {w1 + w2, w0, w4 + w5, w3, w7 + w8, w6};
  t[3] = {w0 + w1 + w3 + w4, w2 + w5, w6 + w7, w8};
  t[4] = {w4 + w5 + w7 + w8, w3 + w6, w1 + w2, w0};
  t[5] = {w1 + w2 + w4 + w5, w0 + w3, w7 + w8, w6};
  t[6] = {w3 + w4 + w6 + w7, w5 + w8, w0 + w1, w2};

  // Expected shares of recombinant gametes of the classes, for the iterative estimate.
  PairTable& s = out.recomb_share;
  if (pop_code == 3) {
    const double both = r * r / (r * r + (1.0 - r) * (1.0 - r));
    const double dominant_het = r * (1.0 + r) / (2.0 * (r * r - r + 1.0));
    s[0][1] = 0.5, s[0][2] = 1.0, s[0][3] = 0.5, s[0][4] = both, s[0][5] = 0.5, s[0][6] = 1.0,
    s[0][7] = 0.5;
    s[1][0] = r / (1.0 + r), s[1][1] = 1.0, s[1][2] = dominant_het, s[1][3] = 0.5,
    s[1][4] = 1.0 / (2.0 - r);
    s[2][0] = 1.0 / (2.0 - r), s[2][2] = dominant_het, s[2][3] = 0.5, s[2][4] = r / (1.0 + r),
    s[2][5] = 1.0;
    for (const int c : {3, 4}) {
      s[c][0] = 2.0 * r / ((3.0 - r) * (1.0 + r));
      s[c][1] = s[c][2] = 1.0 / (2.0 - r);
    }
    for (const int c : {5, 6}) {
      s[c][0] = (3.0 * r * r - 2.0 * r + 2.0) / (r * r + 2.0);
      s[c][1] = s[c][2] = r / (1.0 + r);
    }
  } else if (pop_code == 4) {
    s[0][1] = s[0][3] = 1.0;
    s[1][0] = s[1][2] = r;
    s[2][0] = s[2][3] = 1.0;
    s[4][1] = s[4][2] = 1.0;
    s[5][0] = s[5][1] = r;
    s[6][0] = s[6][2] = r;
  } else if (pop_code == 5) {
    s[0][5] = s[0][7] = 1.0;
    s[1][3] = s[1][4] = 1.0;
    s[2][2] = s[2][4] = r;
    s[3][1] = s[3][2] = 1.0;
    s[5][0] = s[5][2] = r;
    s[6][0] = s[6][1] = r;
  }
}
