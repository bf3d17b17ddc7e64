// Tests of the SNP data of the simulator: the "S" token on the "_TotalMarker" line and nothing
// else changed, and the --formats choice that writes it.
#include <gtest/gtest.h>

#include <string>

#include "numerics/error.h"
#include "tools/sim_options.h"
#include "tools/sim_snp.h"

namespace {

TEST(SimSnpTest, MarksTheTotalMarkerLineOnly) {
  EXPECT_EQ(sim::MarkAsSnpData("_TraitNumber\t1\n_TotalMarker\t153\n_MarkerCode\tP1=A\n"),
            "_TraitNumber\t1\n_TotalMarker\t153\tS\n_MarkerCode\tP1=A\n");
  EXPECT_THROW(sim::MarkAsSnpData("_TraitNumber\t1\n"), Error);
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
