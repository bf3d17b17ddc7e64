// The trait observations and base blocks shared by the selectors and the models, and the base
// Henderson III test object built from them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "scan/base_design.h"
#include "../selection/selection_fixtures.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::TraitRecords;

// Six records over three environments with two replicates each, so the environment blocks come out
// with three columns and the replicate blocks with two.
TraitRecords SixRecords() {
  TraitRecords trait;
  trait.name = "t";
  trait.values = {1.0, 2.0, 3.0, 5.0, 8.0, 13.0};
  trait.env = {"E1", "E1", "E2", "E2", "E3", "E3"};
  trait.rep = {"R1", "R2", "R1", "R2", "R1", "R2"};
  return trait;
}

TEST(BaseDesign, BlocksOnlyWhereAsked) {
  HandMadePopulation pop({{0.0, 10.0}}, {SixRecords()}, 3, 2);
  dvector y;
  // The replicate and environment blocks start non-empty so that the call must clear them when
  // they are not asked for.
  matrix x_pop, x_rep = {{9.0}}, x_env = {{9.0}};
  TraitBaseDesign(pop, 0, false, false, y, x_pop, x_rep, x_env);
  EXPECT_EQ(y, SixRecords().values);
  EXPECT_EQ(x_pop, matrix({dvector(6, 1.0)}));  // one population group
  EXPECT_TRUE(x_rep.empty());
  EXPECT_TRUE(x_env.empty());

  TraitBaseDesign(pop, 0, true, true, y, x_pop, x_rep, x_env);
  // Each row is one replicate, R1 then R2, with a 1 at every record of that replicate.
  EXPECT_EQ(x_rep, matrix({{1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1}}));
  EXPECT_EQ(x_env, matrix({{1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1}}));
}

// The blocks of the object's design as its printout lists them (columns per block).
std::string BlockLine(Hend3_ST& test) {
  std::ostringstream dump;
  test.Print(dump);
  std::istringstream lines(dump.str());
  std::string line;
  // The third line of the printout is the block line, so this depends on the layout of Print.
  for (int k = 0; k < 3; ++k) std::getline(lines, line);
  return line;
}

TEST(BaseDesign, TestObjectHoldsTheGivenBlocks) {
  const dvector y = {1.0, 2.0, 3.0, 5.0, 8.0, 13.0};
  const matrix x_pop = {dvector(6, 1.0)};
  const matrix x_rep = {{1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1}};
  const matrix x_env = {{1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1}};
  // A last argument of 0 gives a plain object; the check below shows it is not the permutation
  // type.
  std::unique_ptr<Hend3_ST> plain = NewBaseHend3(y, x_pop, nullptr, nullptr, 0);
  EXPECT_EQ(dynamic_cast<Hend3_Permu_ST*>(plain.get()), nullptr);
  EXPECT_EQ(BlockLine(*plain), "1 ");
  std::unique_ptr<Hend3_ST> all = NewBaseHend3(y, x_pop, &x_rep, &x_env, 0);
  // One population column, then two replicate columns and three environment columns.
  EXPECT_EQ(BlockLine(*all), "1 2 3 ");
  std::unique_ptr<Hend3_ST> env_only = NewBaseHend3(y, x_pop, nullptr, &x_env, -1);
  // A null replicate block is left out of the design.
  EXPECT_EQ(BlockLine(*env_only), "1 3 ");
  // A last argument of 9 gives the permutation type.
  std::unique_ptr<Hend3_ST> permuted = NewBaseHend3(y, x_pop, &x_rep, nullptr, 9);
  EXPECT_NE(dynamic_cast<Hend3_Permu_ST*>(permuted.get()), nullptr);
}

}  // namespace
