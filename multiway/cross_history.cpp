// Founder-allele pair frequencies from the breeding history of a multiway cross.
#include "multiway/cross_history.h"

#include <cassert>

#include "numerics/error.h"

namespace {

// The sum of the off-diagonal entries of row i.
double HeterozygousShare(const matrix& T, int i) {
  double sum = 0.0;
  for (std::size_t j = 0; j < T[i].size(); ++j) {
    if (static_cast<int>(j) != i) sum += T[i][j];
  }
  return sum;
}

}  // namespace

matrix FounderPairFreq(int founders, const std::vector<ivector>& histories,
                       const dvector& weights) {
  assert(weights.size() == histories.size());
  const int n = founders;
  const double first_cross = n == 2 ? 1.0 : n == 4 ? 4.0 : 16.0;
  const int half = n / 2;
  matrix M(n, dvector(n, 0.0));
  for (std::size_t h = 0; h < histories.size(); ++h) {
    matrix T(n, dvector(n, 0.0));
    for (int i = 0; i < half; ++i) {
      for (int j = half; j < n; ++j) {
        T[i][j] = 1.0 / first_cross;
        T[j][i] = 1.0 / first_cross;
      }
    }
    for (int code : histories[h]) {
      dvector het(n, 0.0);
      for (int i = 0; i < n; ++i) het[i] = HeterozygousShare(T, i);
      if (code == -1) {
        // A doubled haploid is homozygous for either allele of its parent, each with 1/2.
        for (int i = 0; i < n; ++i) T[i][i] += 0.5 * het[i];
        for (int i = 0; i < n; ++i) {
          for (int j = 0; j < n; ++j) {
            if (i != j) T[i][j] = 0.0;
          }
        }
      } else if (code == 0 || code == -2 || code == -5) {
        // Selfing: a heterozygote leaves each homozygote with 1/4 and itself with 1/2.
        for (int i = 0; i < n; ++i) T[i][i] += 0.25 * het[i];
        for (int i = 0; i < n; ++i) {
          for (int j = 0; j < n; ++j) {
            if (i != j) T[i][j] *= 0.5;
          }
        }
      } else {
        throw Error("Invalid cross information! cross_simu_MT::CalcuCoeff");
      }
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) M[i][j] += weights[h] * T[i][j];
    }
  }
  return M;
}
