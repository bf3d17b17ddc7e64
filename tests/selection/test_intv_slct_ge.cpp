// The interval blocks of the environment-interaction selector: the additive columns of the
// two flanking markers crossed with every environment indicator, marker by marker.
#include <gtest/gtest.h>

#include <vector>

#include "selection/intv_slct_ge.h"

namespace {

class SelectorGE : public intv_slct_GE {
 public:
  SelectorGE() : intv_slct(nullptr, AnalysisSettings()) {}
  using intv_slct::_coeff_a;
  using intv_slct::_trait_num;
  using intv_slct::_x_env;
};

TEST(IntervalSelectorGE, BlockCrossesBothMarkersWithEveryEnvironment) {
  SelectorGE slct;
  slct._trait_num = 1;
  // Three markers of one chromosome and four records in three environments.
  slct._coeff_a = {{{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, 400}}};
  slct._x_env = {{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  matrix block;
  slct.IntervalCoeff(0, 2, block);  // markers 2 and 3: the last interval of the chromosome
  const matrix expected = {{10, 0, 0, 40},   {0, 20, 0, 0},  {0, 0, 30, 0},
                           {100, 0, 0, 400}, {0, 200, 0, 0}, {0, 0, 300, 0}};
  EXPECT_EQ(block, expected);

  // A block reused for another interval takes the new columns only.
  slct.IntervalCoeff(0, 1, block);
  ASSERT_EQ(block.size(), 6u);
  EXPECT_EQ(block[0], (dvector{1, 0, 0, 4}));
  EXPECT_EQ(block[5], (dvector{0, 0, 30, 0}));
}

}  // namespace
