// Tests of the shares of the phenotypic variance: a ratio of variances, held to 0 and 1 where
// only rounding takes it beyond them, and 0 where no phenotypic variance can divide.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scan/trait_variance.h"

namespace {

TEST(ShareOf, RatioOfVariancesHeldToTheWholeWhereRoundingTakesItBeyond) {
  struct Case {
    double variance, var_p, share;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {
           Case{0.3, 1.2, 0.25},
           Case{1.2, 1.2, 1.0},
           Case{0.0, 1.2, 0.0},
           // Rounding beyond the whole: 1 + 2e-16 and -1e-17 of it.
           Case{1.0 + 2.2e-16, 1.0, 1.0},
           Case{-1e-17, 1.0, 0.0},
           Case{-0.0, 1.0, 0.0},
           // Far beyond the whole is no rounding: it stays for the reader to see.
           Case{3.75, 1.0, 3.75},
           Case{-0.5, 1.0, -0.5},
           // No phenotypic variance to divide by.
           Case{0.3, 0.0, 0.0},
           Case{0.3, -1.0, 0.0},
           Case{0.3, inf, 0.0},
           Case{0.3, nan, 0.0},
       }) {
    SCOPED_TRACE(testing::Message() << c.variance << " / " << c.var_p);
    const double share = ShareOf(c.variance, c.var_p);
    EXPECT_EQ(share, c.share);
    EXPECT_FALSE(std::signbit(share) && share == 0.0) << "a share of -0 prints as -0.0000";
  }
}

}  // namespace
