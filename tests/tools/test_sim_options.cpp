// Tests of the command line of coravel-simulate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/error.h"
#include "tools/sim_options.h"

namespace sim {
namespace {

// One call sets every option, using both the "--name value" and the "--name=value" forms, and then
// each parsed field is checked.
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
                                           "--errors",
                                           "0.02",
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
                                           "q1=1,q2=2,aa=0.4,aae=0.15/-0.1",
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
  EXPECT_EQ(c.error_rate, 0.02);
  EXPECT_EQ(c.missing_trait_rate, 0.01);
  EXPECT_EQ(c.traits, 2);
  EXPECT_EQ(c.environments, 2);
  EXPECT_EQ(c.replications, 3);
  EXPECT_EQ(c.means, (std::vector<double>{5.0, 7.0}));
  EXPECT_EQ(c.env_effects, (std::vector<double>{-1.0, 1.0}));
  ASSERT_EQ(c.qtl.size(), 2u);
  // chr=2 is stored as 1: the command line counts chromosomes from 1 and the config counts from 0.
  EXPECT_EQ(c.qtl[0].chromosome, 1);
  EXPECT_EQ(c.qtl[0].position, 35.0);
  EXPECT_EQ(c.qtl[0].additive, 0.5);
  EXPECT_EQ(c.qtl[0].dominance, 0.2);
  EXPECT_EQ(c.qtl[0].by_env, (std::vector<double>{0.3, -0.3}));
  // The first QTL gives no trait= and gets trait 0. The second gives trait=2 and gets trait 1.
  EXPECT_EQ(c.qtl[0].trait, 0);
  EXPECT_EQ(c.qtl[1].trait, 1);
  ASSERT_EQ(c.epistasis.size(), 1u);
  // q1=1 and q2=2 name the first and second --qtl in the order given, stored from 0.
  EXPECT_EQ(c.epistasis[0].first, 0);
  EXPECT_EQ(c.epistasis[0].second, 1);
  EXPECT_EQ(c.epistasis[0].aa, 0.4);
  // The slash-separated values give one effect per environment, here two.
  EXPECT_EQ(c.epistasis[0].by_env, (std::vector<double>{0.15, -0.1}));
  EXPECT_EQ(c.epistasis[0].trait, 0);  // the trait of its first QTL
  EXPECT_EQ(c.heritability, 0.6);
  EXPECT_EQ(c.residual_sd, 2.0);
  EXPECT_EQ(c.seed, 17u);
  EXPECT_EQ(options.prefix, "ex/f2");
  // "own,mapmaker" switches on only those two dialects.
  EXPECT_TRUE(options.dialects.own);
  EXPECT_FALSE(options.dialects.qtlcart);
  EXPECT_TRUE(options.dialects.mapmaker);
  EXPECT_FALSE(options.help);
  // The set is consistent: 2 means for 2 traits, and 2 environment effects and 2 values in each
  // ae=/aae= list for 2 environments.
  EXPECT_NO_THROW(ValidateConfig(c));
}

// Each bad argument must raise Error with a message that names the offending option or token: an
// unknown population, trailing characters in an integer, a missing value, a QTL without pos, an
// unknown key, a pair without q2, h2 above 1, a negative seed, an unknown format, an unknown
// option and a stray word.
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
      // Reached only when ParseOptions did not throw.
      ADD_FAILURE() << "accepted " << c.names;
    } catch (const Error& error) {
      // An exception of any type other than Error leaves the loop and fails the test.
      EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
    }
  }
}

// The message of the error that reading and checking the arguments raises, or "accepted".
std::string Outcome(const std::vector<std::string>& args) {
  // Parsing runs before validation, so the message can come from either stage.
  try {
    ValidateConfig(ParseOptions(args).config);
  } catch (const Error& error) {
    return error.what();
  }
  return "accepted";
}

// Effects by environment of a QTL (ae=) and of an epistatic pair (aae=) are read alike and
// must number as many as the environments.
TEST(ParseOptions, EffectsByEnvironmentNumberTheEnvironments) {
  // Two QTL come first in every case so that q1=1,q2=2 refer to existing QTL and a further --qtl
  // is QTL 3. Without --environments there is one environment, so a single aae= value is accepted
  // and two are refused. A comma ends the key=value pair, so "-0.3" has no key, and an empty value
  // is not a number.
  const std::vector<std::string> two_qtl = {"--qtl", "chr=1,pos=5", "--qtl", "chr=2,pos=5"};
  struct Case {
    std::vector<std::string> args;
    const char* outcome;
  };
  const Case cases[] = {
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aa=0.6,aae=0.3/-0.3"}, "accepted"},
      {{"--epistasis", "q1=1,q2=2,aae=0.3"}, "accepted"},
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aa=0.6,aae=0.3"},
       "epistatic pair 1: give one AA-by-environment effect per environment"},
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aae=0.3/-0.3/0.1"},
       "epistatic pair 1: give one AA-by-environment effect per environment"},
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aae=0.3/-0.3", "--epistasis",
        "q1=2,q2=1,aae=0.1"},
       "epistatic pair 2: give one AA-by-environment effect per environment"},
      {{"--epistasis", "q1=1,q2=2,aae=0.3/-0.3"},
       "epistatic pair 1: give one AA-by-environment effect per environment"},
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aae=0.3/x"},
       "--epistasis q1=1,q2=2,aae=0.3/x: \"x\" is not a number"},
      {{"--environments", "2", "--epistasis", "q1=1,q2=2,aae=0.3,-0.3"},
       "--epistasis q1=1,q2=2,aae=0.3,-0.3: expected key=value, got \"-0.3\""},
      {{"--epistasis", "q1=1,q2=2,aae="}, "--epistasis q1=1,q2=2,aae=: \"\" is not a number"},
      {{"--environments", "3", "--qtl", "chr=3,pos=5,ae=0.2/-0.2"},
       "QTL 3: give one QTL-by-environment effect per environment"},
      {{"--qtl", "chr=3,pos=5,ae=0.2/y"}, "--qtl chr=3,pos=5,ae=0.2/y: \"y\" is not a number"},
      {{"--environments", "2", "--env-effects", "0,0.8,1"},
       "give one environment effect per environment"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = two_qtl;
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Streaming the last argument of the case shows which case failed.
    EXPECT_EQ(Outcome(args), c.outcome) << c.args.back();
  }
}

TEST(ParseOptions, HelpIsAvailable) {
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  const std::string usage = UsageText();
  // Besides the option names, the usage text must show the slash forms of ae= and aae=.
  for (const char* option : {"--population", "--qtl", "ae=E1/E2/..", "--epistasis", "aae=E1/E2/..",
                             "--h2", "--seed", "--formats"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace sim
