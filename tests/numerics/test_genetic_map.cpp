// Tests of the map functions and of the program-wide choice among them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "numerics/error.h"
#include "numerics/genetic_map.h"

namespace {

// Runs f and returns the text of the Error it throws, or an empty string when it returns normally,
// so a test can compare the exact text. Exceptions of other types pass through.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// Every test that changes the map-function index leaves it as it found it.
class MapFunction : public ::testing::Test {
 protected:
  // SetUp saves the program-wide index and TearDown restores it. Without this, a test that sets 3
  // or -1 would change which map function r uses in later tests.
  void SetUp() override { saved_ = g_map_function; }
  void TearDown() override { g_map_function = saved_; }

 private:
  int saved_ = 0;
};

TEST(MapFunctions, PublishedValues) {
  struct Case {
    double d;
    // Expected values for distance d, each within tolerance. For d = 10 Kosambi's is 0.5 tanh(0.2)
    // = 0.0986877; for d = 0 the tolerance 0 demands exact zeros.
    double haldane, haldane_ri, kosambi, tolerance;
  } cases[] = {
      {10.0, 0.0906346, 0.1534529, 0.0986877, 5e-8},
      {0.0, 0.0, 0.0, 0.0, 0.0},
      {1000.0, 0.4999999990, 0.4999999995, 0.5, 5e-11},
      {50.0, 0.3160603, 0.3873002, 0.3807971, 5e-8},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GenetFunc::haldance(c.d), c.haldane, c.tolerance) << c.d;
    EXPECT_NEAR(GenetFunc::haldance_wadington(c.d), c.haldane_ri, c.tolerance) << c.d;
    EXPECT_NEAR(GenetFunc::kosambi(c.d), c.kosambi, c.tolerance) << c.d;
  }
  EXPECT_EQ(GenetFunc::haldance(0.0), 0.0);
  EXPECT_EQ(GenetFunc::haldance_wadington(0.0), 0.0);
  EXPECT_EQ(GenetFunc::kosambi(0.0), 0.0);
}

// The inverse map functions give back the distance of a recombination fraction: QTL
// Cartographer's Rmap reads MapMaker's 0.0401 as 4.18 cM (Haldane's), and both inverses undo
// their map function.
TEST(MapFunctions, InversesGiveTheDistanceBack) {
  // Haldane's inverse gives -50 ln(1 - 2 * 0.0401) = 4.17995; Kosambi's gives 25 ln(1.0802 /
  // 0.9198) = 4.01863.
  EXPECT_NEAR(GenetFunc::haldane_distance(0.0401), 4.17995, 5e-5);
  EXPECT_NEAR(GenetFunc::kosambi_distance(0.0401), 4.01863, 5e-5);
  EXPECT_EQ(GenetFunc::haldane_distance(0.0), 0.0);
  EXPECT_EQ(GenetFunc::kosambi_distance(0.0), 0.0);
  // The tolerance is relative to d. The distance 120 checks that the round trip holds where r is
  // near 0.5.
  for (double d : {0.5, 10.0, 49.5, 120.0}) {
    EXPECT_NEAR(GenetFunc::haldane_distance(GenetFunc::haldance(d)), d, 1e-9 * d) << d;
    EXPECT_NEAR(GenetFunc::kosambi_distance(GenetFunc::kosambi(d)), d, 1e-9 * d) << d;
  }
}

TEST(MapFunctions, KosambiIsHalfTanh) {
  for (double d : {-30.0, -1.0, 0.5, 7.0, 25.0, 120.0}) {
    EXPECT_NEAR(GenetFunc::kosambi(d), 0.5 * std::tanh(0.02 * d), 1e-15) << d;
  }
}

// These must equal 0.5 exactly at a huge distance, not merely come close.
TEST(MapFunctions, HugeDistancesStayAtOneHalf) {
  EXPECT_EQ(GenetFunc::kosambi(1e6), 0.5);
  EXPECT_EQ(GenetFunc::kosambi(-1e6), -0.5);
  EXPECT_EQ(GenetFunc::haldance(1e6), 0.5);
}

// Two functions reject a negative distance with an error naming them. Kosambi's instead returns
// the odd value -0.5 tanh(0.02).
TEST(MapFunctions, NegativeDistances) {
  EXPECT_EQ(MessageOf([] { GenetFunc::haldance(-0.1); }),
            "Illegal distance value! GenetFunc::haldance");
  EXPECT_EQ(MessageOf([] { GenetFunc::haldance_wadington(-0.1); }),
            "Illegal distance value! GenetFunc::haldance_wadington");
  EXPECT_NEAR(GenetFunc::kosambi(-1.0), -0.0099987, 5e-8);
}

// Each error text names the selected function, not r, so r(-1) reaches that function's own check.
TEST_F(MapFunction, RFollowsTheProgramWideIndex) {
  g_map_function = 0;
  EXPECT_EQ(GenetFunc::r(10.0), GenetFunc::haldance(10.0));
  EXPECT_EQ(MessageOf([] { GenetFunc::r(-1.0); }), "Illegal distance value! GenetFunc::haldance");
  g_map_function = 1;
  EXPECT_EQ(GenetFunc::r(10.0), GenetFunc::haldance_wadington(10.0));
  EXPECT_EQ(MessageOf([] { GenetFunc::r(-1.0); }),
            "Illegal distance value! GenetFunc::haldance_wadington");
  g_map_function = 2;
  EXPECT_EQ(GenetFunc::r(10.0), GenetFunc::kosambi(10.0));
  EXPECT_NEAR(GenetFunc::r(-1.0), -0.0099987, 5e-8);
}

// Both an index past the last (3) and a negative one (-1) are rejected by r itself.
TEST_F(MapFunction, IllegalIndex) {
  for (int index : {3, -1}) {
    g_map_function = index;
    EXPECT_EQ(MessageOf([] { GenetFunc::r(10.0); }), "Illegal map GenetFunc! GenetFunc::r")
        << index;
  }
}

}  // namespace
