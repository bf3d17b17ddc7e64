// Tests of the suggestion for a mistyped option: the edit distance by hand-counted edits and
// the choice between a near option, a shortened one and none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/word_suggestion.h"

namespace {

TEST(OptionSuggestionTest, EditDistanceCountsSingleEdits) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  };
  const Case cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"--gibbs", "--gibbs", 0},
      {"--gibs", "--gibbs", 1},    // one insertion
      {"--gibbbs", "--gibbs", 1},  // one deletion
      {"--gibbz", "--gibbs", 1},   // one substitution
      {"--gbibs", "--gibbs", 1},   // one swap of neighbours
      {"kitten", "sitting", 3},    // two substitutions and an insertion
      {"--map", "--data", 3},
      {"ca", "abc", 3},  // a swapped pair is not edited again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(OptionSuggestionTest, NearestWordOrNone) {
  const std::vector<std::string> known = {"--map",          "--data",      "--sl-candidate",
                                          "--sl-putative",  "--sl-effect", "--walk-speed",
                                          "--permutations", "--precision"};
  struct Case {
    const char* given;
    const char* nearest;
  };
  const Case cases[] = {
      {"--mpa", "--map"},  // a swap
      {"--permutation", "--permutations"},
      {"--percision", "--precision"},  // a swap in a long name
      {"--sl-efect", "--sl-effect"},
      {"--walk", "--walk-speed"},  // the only option that begins so
      {"--sl-", ""},               // begins three options
      {"--colour", ""},            // near to nothing
      {"--m", ""},                 // too short to begin an option
      {"-m", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestWord(c.given, known), c.nearest) << c.given;
}

}  // namespace
