// Tests of the command line of coravel-simulate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/error.h"
#include "tools/sim_options.h"

namespace sim {
namespace {

TEST(ParseOptions, ReadsEveryOption) {
  const SimOptions options = ParseOptions({"--population",
                                           "f2",
                                           "--individuals=150",
                                           "--chromosomes",
                                           "3",
                                           "--markers",
                                           "5,6,7",
                                           "--spacing",
                                           "12.5",
                                           "--missing",
                                           "0.05",
                                           "--missing-trait",
                                           "0.01",
                                           "--traits",
                                           "2",
                                           "--environments",
                                           "2",
                                           "--replications",
                                           "3",
                                           "--mean",
                                           "5,7",
                                           "--env-effects",
                                           "-1,1",
                                           "--qtl",
                                           "chr=2,pos=35,a=0.5,d=0.2,ae=0.3/-0.3",
                                           "--qtl",
                                           "chr=3,pos=10,a=-1,trait=2",
                                           "--epistasis",
                                           "q1=1,q2=2,aa=0.4",
                                           "--h2",
                                           "0.6",
                                           "--residual-sd",
                                           "2",
                                           "--seed",
                                           "17",
                                           "--out",
                                           "ex/f2",
                                           "--formats",
                                           "own,mapmaker"});
  const SimConfig& c = options.config;
  EXPECT_EQ(c.cross, CrossType::kF2);
  EXPECT_EQ(c.individuals, 150);
  EXPECT_EQ(c.chromosomes, 3);
  EXPECT_EQ(c.markers, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(c.spacing, 12.5);
  EXPECT_EQ(c.missing_rate, 0.05);
  EXPECT_EQ(c.missing_trait_rate, 0.01);
  EXPECT_EQ(c.traits, 2);
  EXPECT_EQ(c.environments, 2);
  EXPECT_EQ(c.replications, 3);
  EXPECT_EQ(c.means, (std::vector<double>{5.0, 7.0}));
  EXPECT_EQ(c.env_effects, (std::vector<double>{-1.0, 1.0}));
  ASSERT_EQ(c.qtl.size(), 2u);
  EXPECT_EQ(c.qtl[0].chromosome, 1);
  EXPECT_EQ(c.qtl[0].position, 35.0);
  EXPECT_EQ(c.qtl[0].additive, 0.5);
  EXPECT_EQ(c.qtl[0].dominance, 0.2);
  EXPECT_EQ(c.qtl[0].by_env, (std::vector<double>{0.3, -0.3}));
  EXPECT_EQ(c.qtl[0].trait, 0);
  EXPECT_EQ(c.qtl[1].trait, 1);
  ASSERT_EQ(c.epistasis.size(), 1u);
  EXPECT_EQ(c.epistasis[0].first, 0);
  EXPECT_EQ(c.epistasis[0].second, 1);
  EXPECT_EQ(c.epistasis[0].aa, 0.4);
  EXPECT_EQ(c.epistasis[0].trait, 0);  // the trait of its first QTL
  EXPECT_EQ(c.heritability, 0.6);
  EXPECT_EQ(c.residual_sd, 2.0);
  EXPECT_EQ(c.seed, 17u);
  EXPECT_EQ(options.prefix, "ex/f2");
  EXPECT_TRUE(options.dialects.own);
  EXPECT_FALSE(options.dialects.qtlcart);
  EXPECT_TRUE(options.dialects.mapmaker);
  EXPECT_FALSE(options.help);
  EXPECT_NO_THROW(ValidateConfig(c));
}

TEST(ParseOptions, RejectsBadArgumentsNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* names;
  };
  const Case cases[] = {
      {{"--population", "BC3"}, "--population"},
      {{"--individuals", "12x"}, "--individuals"},
      {{"--spacing"}, "--spacing"},
      {{"--qtl", "chr=1"}, "--qtl"},
      {{"--qtl", "chr=1,pos=5,z=1"}, "--qtl"},
      {{"--epistasis", "q1=1,aa=2"}, "--epistasis"},
      {{"--h2", "1.5"}, "--h2"},
      {{"--seed", "-3"}, "--seed"},
      {{"--formats", "own,csv"}, "--formats"},
      {{"--colour", "red"}, "--colour"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    try {
      ParseOptions(c.args);
      ADD_FAILURE() << "accepted " << c.names;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
    }
  }
}

TEST(ParseOptions, HelpIsAvailable) {
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  const std::string usage = UsageText();
  for (const char* option :
       {"--population", "--qtl", "--epistasis", "--h2", "--seed", "--formats"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace sim
