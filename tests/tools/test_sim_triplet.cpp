// The planted triplets of the simulator: the AAA effect and its environment form join the
// phenotype on the product of three additive coefficients, the option reads its keys and the
// checks refuse triplets that cannot be simulated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_options.h"
#include "tools/sim_triplet.h"

using namespace sim;

// The three QTL carry no effects of their own and the residual SD is 0, so each value is exactly
// the base of 10, the environment effect and the triplet term.
TEST(SimulateTriplet, AaaAndAaaeJoinThePhenotypeOnTheProductOfThreeCoefficients) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.individuals = 80;
  config.chromosomes = 3;
  config.markers = {6};
  config.environments = 2;
  config.env_effects = {0.0, 0.8};
  config.residual_sd = 0.0;
  config.qtl = {{0, 0, 15.0, 0.0, 0.0, {}}, {0, 1, 25.0, 0.0, 0.0, {}}, {0, 2, 35.0, 0.0, 0.0, {}}};
  // The AAA effect 0.6 plus its environment effects gives 0.6 + 0.3 = 0.9 in E1 and 0.6 - 0.3 =
  // 0.3 in E2, the factors used below.
  config.triplets = {{0, 0, 1, 2, 0.6, {0.3, -0.3}}};
  const SimulatedCross cross = SimulateCross(config);
  int seen[2][3] = {{0, 0, 0}, {0, 0, 0}};
  for (const TraitRecord& record : cross.records) {
    const double product = TripletCoefficient(config.triplets[0], cross.qtl_genotypes, record.ind);
    const double effect = record.env == 0 ? 0.9 : 0.3;
    EXPECT_NEAR(record.values[0], 10.0 + config.env_effects[record.env] + effect * product, 1e-12);
    // Adding 1 maps the products -1, 0 and 1 to columns 0, 1 and 2 of the tally.
    ++seen[record.env][static_cast<int>(product) + 1];
  }
  // Every product of -1, 0 and 1 occurs in both environments.
  for (const auto& env : seen) {
    for (int count : env) EXPECT_GT(count, 0);
  }
}

TEST(SimulateTriplet, OptionAndChecks) {
  // The option's q1, q2 and q3 count QTL from 1; the parsed triplet holds them from 0, as the
  // checks below show.
  const SimOptions options = ParseOptions(
      {"--qtl", "chr=1,pos=10", "--qtl", "chr=2,pos=20", "--qtl", "chr=3,pos=30", "--triplet",
       "q1=1,q2=2,q3=3,aaa=0.4,aaae=0.1/-0.1", "--environments", "2"});
  ASSERT_EQ(options.config.triplets.size(), 1u);
  const PlantedTriplet& t = options.config.triplets[0];
  EXPECT_EQ(t.first, 0);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.third, 2);
  EXPECT_EQ(t.aaa, 0.4);
  EXPECT_EQ(t.by_env, (std::vector<double>{0.1, -0.1}));
  struct Case {
    std::vector<PlantedTriplet> triplets;
    std::string message;
  } cases[] = {
      {{{0, 0, 1, 3, 0.5, {}}}, "triplet 1: QTL number out of range"},
      {{{0, 0, 1, 1, 0.5, {}}}, "triplet 1: needs three different QTL"},
      {{{1, 0, 1, 2, 0.5, {}}}, "triplet 1: trait out of range"},
      {{{0, 0, 1, 2, 0.5, {0.1}}}, "triplet 1: needs one AAA-by-environment effect per environment"},
  };
  for (const Case& c : cases) {
    try {
      // With 3 QTL, 1 trait and 2 environments, QTL index 3, trait 1 and a single environment
      // effect all fall outside what these counts allow.
      ValidateTriplets(c.triplets, 3, 1, 2);
      ADD_FAILURE() << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  int trait = 0;
  // A missing q3 key and a non-numeric q3 value are both refused.
  EXPECT_THROW(ParseTriplet("q1=1,q2=2", &trait), Error);
  EXPECT_THROW(ParseTriplet("q1=1,q2=2,q3=x", &trait), Error);
}
