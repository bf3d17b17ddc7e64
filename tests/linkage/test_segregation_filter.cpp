// Marker types and the segregation filter: the chi-square statistics and which markers leave.
#include <gtest/gtest.h>

#include <cmath>

#include "linkage/linkage_dh.h"
#include "linkage/linkage_f2.h"
#include "linkage_test_util.h"
#include "numerics/error.h"

namespace {

using linkage_test::Repeat;
using linkage_test::SetRows;

// The marker names left after the filter of the model at the level.
std::vector<std::string> Kept(linkage& model, const std::vector<std::string>& rows, double level) {
  // Loads the rows, sets the filter level, derives marker types and then filters, in the same
  // order as every test here; the filter's tests depend on each marker's type.
  SetRows(model, rows);
  model.filter_level = level;
  model.set_marker_type();
  model.filter_markers();
  // The surviving names keep their input order, so a result of {"M1", "M2"} means that no marker
  // was removed.
  return model.marker_names;
}

TEST(SegregationFilter, MarkerTypesFollowTheFirstDominantCode) {
  linkage_DH model;
  // "AHB" has no dominant code and is type 1; ".C.D" meets C first and is type 2; "ADC" meets D
  // before C and is type 3; the all-missing "..." stays type 1.
  SetRows(model, {"AHB", ".C.D", "ADC", "..."});
  model.set_marker_type();
  EXPECT_EQ(model.marker_types, (std::vector<int>{1, 2, 3, 1}));
}

TEST(SegregationFilter, DoubledHaploidMarkerOf60To40) {
  // X = 10^2/50 + 10^2/50 = 4.0: beyond 3.841, within 5.024.
  const std::string skewed = Repeat({{'A', 60}, {'B', 40}});
  const std::string even = Repeat({{'A', 50}, {'B', 50}});
  linkage_DH at_05, at_025;
  // 4.0 exceeds 3.841 at the 0.05 level, so the skewed M1 leaves; at 0.025 it stays under 5.024
  // and is kept.
  EXPECT_EQ(Kept(at_05, {skewed, even}, 0.05), (std::vector<std::string>{"M2"}));
  EXPECT_EQ(Kept(at_025, {skewed, even}, 0.025), (std::vector<std::string>{"M1", "M2"}));
  // Rows, types and names stay aligned after a removal.
  EXPECT_EQ(at_05.genotypes.size(), 1u);
  EXPECT_EQ(std::string(at_05.genotypes[0].begin(), at_05.genotypes[0].end()), even);
  EXPECT_EQ(at_05.marker_count, 1);
  // The pair matrix shrinks with the rows, here to a single marker.
  EXPECT_EQ(at_05.linked.size(), 1);
}

TEST(SegregationFilter, F2CodominantAndDominantMarkers) {
  linkage_F2 model;
  model.generations = {{1, 1}};
  model.pop_code = 3;
  const std::vector<std::string> rows = {
      Repeat({{'A', 25}, {'H', 50}, {'B', 25}}),  // X = 0
      Repeat({{'C', 75}, {'B', 25}}),             // P1-dominant, X = 0
      Repeat({{'C', 60}, {'B', 40}}),             // X = 15^2/75 + 15^2/25 = 12
      Repeat({{'A', 40}, {'H', 40}, {'B', 20}}),  // X = 15^2/25 + 10^2/50 + 5^2/25 = 12
  };
  // At 0.005 the one-class-pair markers test against 7.879 and the three-class ones against
  // 10.597. The X = 12 of M3 and M4 exceeds both, while M1 and M2 at X = 0 stay.
  EXPECT_EQ(Kept(model, rows, 0.005), (std::vector<std::string>{"M1", "M2"}));
}

TEST(SegregationFilter, ADominantMarkerOfABackcrossHasNoTest) {
  // Backcross to P1: a P1-dominant marker expects F1P1 only, one class, and leaves.
  linkage_F2 model;
  model.generations = {{2, 1}};
  model.pop_code = 4;
  // M1 at 10 A to 10 H fits the two backcross classes exactly.
  EXPECT_EQ(Kept(model, {Repeat({{'A', 10}, {'H', 10}}), Repeat({{'C', 20}})}, 0.05),
            (std::vector<std::string>{"M1"}));
}

TEST(SegregationFilter, CriticalValuesOfTheLevels) {
  linkage_DH model;
  const struct {
    double level;
    double one_df;
    double two_df;
  } levels[] = {{0.05, 3.841, 5.991},
                {0.025, 5.024, 7.378},
                {0.01, 6.635, 9.21},
                {0.005, 7.879, 10.597},
                {0.0050000005, 7.879, 10.597}};
  // A statistic equal to the critical value is not rejected and one just above it is, so the
  // comparison is strict. 0.0050000005 lies within the tolerance of 0.005 and takes its values.
  for (const auto& l : levels) {
    model.filter_level = l.level;
    EXPECT_FALSE(model.chi2_test_1df(l.one_df)) << l.level;
    EXPECT_TRUE(model.chi2_test_1df(l.one_df + 1e-9)) << l.level;
    EXPECT_FALSE(model.chi2_test_2df(l.two_df)) << l.level;
    EXPECT_TRUE(model.chi2_test_2df(l.two_df + 1e-9)) << l.level;
  }
  model.filter_level = 0.01;
  // 6.6 is under 6.635 and is not rejected; a NaN statistic compares false and is not rejected
  // either.
  EXPECT_FALSE(model.chi2_test_1df(6.6));
  EXPECT_FALSE(model.chi2_test_1df(std::nan("")));
}

// A marker whose individuals are all missing is left out with a note; the run goes on.
TEST(SegregationFilter, AMarkerWithoutGenotypesIsLeftOutWithANote) {
  linkage_DH model;
  SetRows(model, {"AB", "..", "BA"});
  model.set_marker_type();
  model.filter_markers();
  ASSERT_EQ(model.marker_names, (std::vector<std::string>{"M1", "M3"}));
  EXPECT_EQ(model.marker_count, 2);
  // M1 and M3 at 1:1 pass the test, so the only note is M2's.
  ASSERT_EQ(model.notes.size(), 1u);
  EXPECT_EQ(model.notes[0],
            "Marker \"M2\" has no genotype of its classes in the marker data file (every "
            "individual is missing): it is left out of the grouping.");
}

// A run whose filter leaves no marker ends with the reason instead of writing empty outputs.
TEST(SegregationFilter, NoMarkerLeftEndsTheRunWithTheReason) {
  const std::string lead = "No marker survives the segregation filter: ";
  const std::string dh_classes = "(P1, P2, F1P1, F1P2)";
  const struct {
    std::vector<std::string> rows;
    std::vector<char> codes;
    std::string message;
  } cases[] = {
      {{"AAAAAAAA", "AAAAAAAB"},
       {'A', 'B', 'H', 'C', 'D'},
       "the genotype counts of all 2 marker(s) depart from the ratios the population DH predicts "
       "(chi-square test at the level 0.05)!"},
      {{"AAAAAAAA", "........"},
       {'A', 'B', 'H', 'C', 'D'},
       "the genotype counts of 1 marker(s) depart from the ratios the population DH predicts "
       "(chi-square test at the level 0.05), and 1 marker(s) have no genotype of their classes!"},
      {{"HHHH", "HHHH"},
       {'\0', '\0', 'H', '\0', '\0'},
       "the \"_MarkerCode\" line (F1=H) gives no code to a class of the population DH " +
           dh_classes + "!"},
      {{"AABB", "ABAB"},
       {'X', 'Y', '\0', '\0', '\0'},
       "no genotype of the 2 marker(s) is one of the codes that the \"_MarkerCode\" line (P1=X, "
       "P2=Y) gives the classes of the population DH " +
           dh_classes + "!"},
  };
  // The first case fails both markers: 8:0 gives X = 8, and 7:1 gives X = 3^2/4 + 3^2/4 = 4.5,
  // both above 3.841.
  for (const auto& c : cases) {
    linkage_DH model;
    SetRows(model, c.rows);
    // The codes are read in P1, P2, F1 order, matching "P1=X, P2=Y" in the fourth message.
    model.marker_codes = c.codes;
    model.population_name = "DH";
    try {
      // run must throw an Error. If it returns, ADD_FAILURE records which case ran through.
      model.run();
      ADD_FAILURE() << "ran: " << c.message;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), lead + c.message);
    }
  }
}

}  // namespace
