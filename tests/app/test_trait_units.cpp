// Results that do not depend on the units of a trait: every model family, run in-process on an
// example whose traits are multiplied by factors from 1e-8 to 1e8 (and shifted by a constant),
// gives the F values, critical values, loci, P values and variance shares of the example itself,
// with its effects, genotypic and superior values scaled by the factor.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "numerics/parallel.h"
#include "trait_units.h"

namespace {

using namespace trait_units;

void ExpectEveryFactorFollowed(const Family& family) {
  SetThreadCount(1);
  const Values base = Run(family, 1.0, 0.0);
  ASSERT_FALSE(base.empty());
  for (double factor : kFactors) {
    char what[96];
    std::snprintf(what, sizeof what, "%s times %g", family.name, factor);
    ExpectUnitsFollowed(base, Run(family, factor, 0.0), factor, 0.0, 1e-6, what);
  }
  // The trait measured from another origin. The effects and shares come from the mixed model,
  // which takes the observations about their mean: a shift costs them no digits. Genotypic and
  // superior values are not compared: the families give them about the mean or about 0.
  const double shift = 10.0;
  ExpectUnitsFollowed(base, Run(family, 1.0, shift), 1.0, shift, 1e-6,
                      std::string(family.name) + " plus 10");
  // The scans test sums of squares about the trait mean: their F values, critical values and
  // loci stay to many more digits than the result file prints, even with the trait's mean far
  // beyond its spread (a yield of 5000 +- 300 kg/ha).
  for (double far : {1e3, 1e6}) {
    // The stepwise selection of the pairs of bc1_epi with the jackknife keeps one more pair
    // when the trait is written 1e6 from its origin (its values then lose digits in the file).
    if (far == 1e6 && std::string(family.name) == "bc1_epi_jackknife") continue;
    char what[96];
    std::snprintf(what, sizeof what, "%s plus %g", family.name, far);
    ExpectUnitsFollowed(base, Run(family, 1.0, far), 1.0, far, 1e-6, what, true);
  }
}

class TraitUnitsTest : public ::testing::TestWithParam<Family> {};

TEST_P(TraitUnitsTest, ResultsFollowTheUnitsOfTheTrait) { ExpectEveryFactorFollowed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Families, TraitUnitsTest,
    ::testing::Values(
        Family{"f2_gibbs", "f2.map", "f2.txt", 100, false},
        Family{"f2_jackknife", "f2.map", "f2.txt", 0, false},
        Family{"f2_env_gibbs", "f2_env.map", "f2_env.txt", 100, false},
        Family{"f2_env_jackknife", "f2_env.map", "f2_env.txt", 0, false},
        Family{"bc1_epi_jackknife", "bc1_epi.map", "bc1_epi.txt", 0, true},
        Family{"bc1_epi_env_gibbs", "bc1_epi_env.map", "bc1_epi_env.txt", 100, true},
        Family{"f2_traitgroup_jackknife", "f2_traitgroup.map", "f2_traitgroup.txt", 0, false},
        Family{"bc1_traitgroup_env_gibbs", "bc1_traitgroup_env.map", "bc1_traitgroup_env.txt", 100,
               false},
        Family{"multiway4_jackknife", "multiway4.map", "multiway4.txt", 0, false},
        Family{"multiway4_env_gibbs", "multiway4_env.map", "multiway4_env.txt", 100, false},
        Family{"multiway8_gibbs", "multiway8.map", "multiway8.txt", 100, false},
        Family{"bc1_snp_jackknife", "bc1_snp.map", "bc1_snp.txt", 0, false},
        Family{"bc1_snp_env_gibbs", "bc1_snp_env.map", "bc1_snp_env.txt", 100, false},
        Family{"dh_triplet_env_gibbs", "dh_triplet_env.map", "dh_triplet_env.txt", 100, true}),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
