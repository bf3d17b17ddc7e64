// Tests of the SNP data of the simulator: the "S" token on the "_TotalMarker" line and nothing
// else changed, the triplet switches of a cross with a planted triplet kept beside it, and the
// --formats choice that writes it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "numerics/error.h"
#include "tools/sim_cross.h"
#include "tools/sim_options.h"
#include "tools/sim_snp.h"

namespace {

TEST(SimSnpTest, MarksTheTotalMarkerLineOnly) {
  EXPECT_EQ(sim::MarkAsSnpData("_TraitNumber\t1\n_TotalMarker\t153\n_MarkerCode\tP1=A\n"),
            "_TraitNumber\t1\n_TotalMarker\t153\tS\n_MarkerCode\tP1=A\n");
  EXPECT_THROW(sim::MarkAsSnpData("_TraitNumber\t1\n"), Error);
}

// SNP data of a cross with a planted AAA triplet ask for the triplet models with their
// three-dimensional scan and for SNP mapping, and carry the triplet's effect in the trait.
TEST(SimSnpTest, PlantedTripletSwitchesOnTheTripletModelsOfSnpData) {
  const sim::SimOptions options = sim::ParseOptions(
      {"--population", "DH", "--individuals", "30", "--chromosomes", "3", "--markers", "4",
       "--spacing", "1", "--qtl", "chr=1,pos=1,a=0", "--qtl", "chr=2,pos=1,a=0", "--qtl",
       "chr=3,pos=1,a=0", "--triplet", "q1=1,q2=2,q3=3,aaa=0.6", "--formats", "snp"});
  const sim::SimulatedCross cross = sim::SimulateCross(options.config);
  std::ostringstream text;
  sim::WriteSnpData(cross, text);
  EXPECT_NE(text.str().find("\n_Population\tDH\tT\t3D\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\n_TotalMarker\t12\tS\n"), std::string::npos) << text.str();
}

TEST(SimSnpTest, FormatsOptionChoosesSnpDataAndRefusesItWithOwn) {
  const sim::SimOptions options = sim::ParseOptions({"--formats", "snp"});
  EXPECT_TRUE(options.dialects.snp);
  EXPECT_FALSE(options.dialects.own || options.dialects.qtlcart || options.dialects.mapmaker);
  try {
    sim::ParseOptions({"--formats", "own,snp"});
    ADD_FAILURE();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "--formats: own and snp both write PREFIX.txt; choose one");
  }
}

}  // namespace
