// Results of the models with environments do not depend on the origin of a trait: every family
// with environments (two-parent, multiway, trait groups, SNP, triplets), run in-process on its
// example with a constant added to the traits, gives the loci, effects, P values and variance
// shares of the example itself, its population mean moved by the constant.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "numerics/parallel.h"
#include "trait_units.h"

namespace {

using namespace trait_units;

// Whether a value is a share of the phenotypic variance.
bool Share(const Value& v) {
  return v.name.find("q2(") != std::string::npos || v.name.find("Q2(") != std::string::npos ||
         v.name.find("_ratio") != std::string::npos;
}

void ExpectSharesWithinTheWhole(const Values& run, const std::string& what) {
  for (const Value& v : run) {
    if (!Share(v) || std::isnan(v.value)) continue;
    EXPECT_GE(v.value, 0.0) << what << ": " << v.name;
    EXPECT_LE(v.value, 1.0) << what << ": " << v.name;
  }
}

class TraitOriginEnvTest : public ::testing::TestWithParam<Family> {};

// The mixed model takes the observations about their mean: +1e6 leaves every estimate to 1e-6
// relative, the jackknife's and Gibbs sampler's P values to the digits of the result file.
// +1e10 leaves the values of the data file six decimals (a double holds 16 digits): the same
// loci, and the estimates to the digits those decimals carry.
TEST_P(TraitOriginEnvTest, AnAddedConstantMovesTheMeanAlone) {
  const Family& family = GetParam();
  SetThreadCount(1);
  const Values base = trait_units::Run(family, 1.0, 0.0);
  ASSERT_FALSE(base.empty());
  ExpectSharesWithinTheWhole(base, family.name);
  struct Shift {
    double shift, precision;
  };
  for (const Shift& s : {Shift{1e6, 1e-6}, Shift{1e10, 1e-5}}) {
    char what[96];
    std::snprintf(what, sizeof what, "%s plus %g", family.name, s.shift);
    const Values run = trait_units::Run(family, 1.0, s.shift);
    ExpectUnitsFollowed(base, run, 1.0, s.shift, s.precision, what);
    ExpectSharesWithinTheWhole(run, what);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, TraitOriginEnvTest,
    ::testing::Values(
        Family{"f2_env_jackknife", "f2_env.map", "f2_env.txt", 0, false},
        Family{"bc1_epi_env_gibbs", "bc1_epi_env.map", "bc1_epi_env.txt", 100, true},
        Family{"bc1_epi_env_jackknife", "bc1_epi_env.map", "bc1_epi_env.txt", 0, true},
        Family{"bc1_traitgroup_env_jackknife", "bc1_traitgroup_env.map", "bc1_traitgroup_env.txt",
               0, false},
        Family{"multiway4_env_gibbs", "multiway4_env.map", "multiway4_env.txt", 100, false},
        Family{"bc1_snp_env_jackknife", "bc1_snp_env.map", "bc1_snp_env.txt", 0, false},
        Family{"dh_triplet_env_jackknife", "dh_triplet_env.map", "dh_triplet_env.txt", 0, true}),
    [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
