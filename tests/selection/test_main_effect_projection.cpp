// Residuals of interaction columns on the base blocks and the main effects of a locus pair,
// against the least-squares residuals of the Henderson III design (a pseudo-inverse of X'X by
// singular value decomposition).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/hend3.h"
#include "selection/main_effect_projection.h"

namespace {

double Dot(const dvector& a, const dvector& b) {
  double sum = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
  return sum;
}

}  // namespace

TEST(MainEffectProjectionTest, ResidualsEqualLeastSquaresResiduals) {
  // Six records: the mean, two marker codes and, in a second block, a code that repeats the
  // first one and a column that is the sum of the mean and the second code (both add nothing).
  const matrix base = {{1, 1, 1, 1, 1, 1}};
  const matrix markers = {{1, 0, -1, 1, 0, -1}, {1, 1, 0, -1, -1, 0}};
  const matrix repeated = {{1, 0, -1, 1, 0, -1}, {2, 2, 1, 0, 0, 1}};
  const matrix products = {{1, 0, 0, -1, 0, 0}, {0.5, 2, -1, 3, 0, 1}};

  MainEffectProjection projection;
  projection.SetBasis({&base, &markers, &repeated});
  EXPECT_EQ(projection.Rank(), 3);
  matrix projected = products;
  projection.Project(projected);

  Hend3_ST design;
  design.init(dvector(6, 0.0));
  design.PushBackX(base);
  design.PushBackX(markers);
  design.PushBackX(repeated);
  matrix expected;
  design.Residuals(products, expected);
  ASSERT_EQ(projected.size(), expected.size());
  for (std::size_t col = 0; col < projected.size(); ++col) {
    for (std::size_t rec = 0; rec < 6; ++rec) {
      EXPECT_NEAR(projected[col][rec], expected[col][rec], 1e-12) << col << " " << rec;
    }
    // Orthogonal to every basis column.
    for (const matrix* block : {&base, &markers, &repeated}) {
      for (const dvector& column : *block) EXPECT_NEAR(Dot(projected[col], column), 0.0, 1e-12);
    }
  }
  // A column in the span of the basis (1 + 2 x1) leaves nothing.
  matrix in_span = {{3, 1, -1, 3, 1, -1}};
  projection.Project(in_span);
  for (double value : in_span[0]) EXPECT_NEAR(value, 0.0, 1e-12);

  // A new basis replaces the old one: the mean alone centres a column.
  projection.SetBasis({&base});
  EXPECT_EQ(projection.Rank(), 1);
  matrix centred = {{1, 2, 3, 4, 5, 9}};
  projection.Project(centred);
  const dvector by_hand = {-3, -2, -1, 0, 1, 5};
  for (std::size_t rec = 0; rec < 6; ++rec) EXPECT_NEAR(centred[0][rec], by_hand[rec], 1e-12);
}
