// The variance-component text of a trait, against the texts of stored example results.
#include "result_text/variance_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "result_text/text_format.h"

namespace {

// A stream in the number format of the result tables: fixed, four decimals, left-aligned.
std::ostringstream TableStream() {
  std::ostringstream text;
  SetNumberFormat(text, 4);
  return text;
}

constexpr double kNotEstimable = std::numeric_limits<double>::quiet_NaN();

TEST(VarianceText, LayoutFollowsEnvironmentsAndReplications) {
  struct Case {
    int reps;
    int envs;
    VarianceLayout layout;
  };
  const Case cases[] = {
      {1, 1, VarianceLayout::kResidual},       {3, 1, VarianceLayout::kResidual},
      {1, 2, VarianceLayout::kEnvResidual},    {1, 4, VarianceLayout::kEnvResidual},
      {2, 2, VarianceLayout::kEnvAndResidual},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarianceLayoutFor(c.reps, c.envs), c.layout) << c.reps << " reps, " << c.envs;
  }
}

TEST(VarianceText, BackcrossWithConfoundedResidualAsStored) {
  // One record per individual: the genetic and residual variances cannot be told apart.
  std::ostringstream text = TableStream();
  WriteVarianceShares(text, {10.0124, 0.3346, kNotEstimable, 0.0, kNotEstimable},
                      VarianceLayout::kResidual, 15);
  WriteHeritTotals(text, {{"Q^2(A)", 0.5059}}, 15);
  EXPECT_EQ(text.str(),
            "_variance_components (population mean: 10.0124\tphenotypic variance: 0.3346)\n"
            "V(G)/V(P)      V(e)/V(P)      \n"
            "             NA             NA\n"
            "Q^2(A)         \n"
            "0.5059         \n");
}

TEST(VarianceText, TwoEnvironmentsWithEpistasisAsStored) {
  std::ostringstream text = TableStream();
  WriteVarianceShares(text, {10.5925, 0.3834, 0.4628, 0.25, 0.5372}, VarianceLayout::kEnvResidual,
                      15);
  WriteHeritTotals(text,
                   {{"Q^2(A)", 0.3368},
                    {"Q^2(I)", 0.0731},
                    {"Q^2(A+AA)", 0.4099},
                    {"Q^2(AE)", 0.1206},
                    {"Q^2(IE)", 0.0399},
                    {"Q^2(AE+AAE)", 0.1605}},
                   15);
  EXPECT_EQ(text.str(),
            "_variance_components (population mean: 10.5925\tphenotypic variance: 0.3834)\n"
            "V(G)/V(P)      V(GE+e)/V(P)   \n"
            "0.4628         0.5372         \n"
            "Q^2(A)         Q^2(I)         Q^2(A+AA)      Q^2(AE)        Q^2(IE)        "
            "Q^2(AE+AAE)    \n"
            "0.3368         0.0731         0.4099         0.1206         0.0399         "
            "0.1605         \n");
}

TEST(VarianceText, ReplicatedEnvironmentsSeparateTheInteraction) {
  std::ostringstream text = TableStream();
  WriteVarianceShares(text, {1.5, 2.0, 0.5, 0.125, 0.375}, VarianceLayout::kEnvAndResidual, 12);
  EXPECT_EQ(text.str(),
            "_variance_components (population mean: 1.5000\tphenotypic variance: 2.0000)\n"
            "V(G)/V(P)   V(GE)/V(P)  V(e)/V(P)   \n"
            "0.5000      0.1250      0.3750      \n");
}

TEST(VarianceText, NotEstimableCellKeepsTheStreamLeftAligned) {
  std::ostringstream text = TableStream();
  WriteShareCell(text, kNotEstimable, 6);
  WriteShareCell(text, 0.5, 8);
  EXPECT_EQ(text.str(), "    NA0.5000  ");
}

TEST(VarianceText, NoTotalsStillEndBothLines) {
  std::ostringstream text = TableStream();
  WriteHeritTotals(text, {}, 15);
  EXPECT_EQ(text.str(), "\n\n");
}

}  // namespace
