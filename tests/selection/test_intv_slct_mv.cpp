// The multiple-trait selectors: interval and pair profiles against direct joint tests, the
// agreement with the single-trait selector for a group of one trait, the permutation runs, the
// coefficient blocks of the dominance and environment classes, and the texts of the profile
// writers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "numerics/hend3_mv.h"
#include "numerics/random.h"
#include "selection/intv_slct_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "selection/intv_slct_mv_d_if_ge.h"
#include "selection/intv_slct_mv_ge.h"
#include "selection/intv_slct_mv_i.h"
#include "tests/selection/selection_fixtures.h"
#include "tests/selection/selector_probe.h"

namespace {

using selection_test::HandMadePopulation;
using selection_test::SimulatedBackcross;

// Trait groups over one simulated backcross: group 0 holds three traits sharing the QTL on
// chromosome 1 (the third also one on chromosome 2), group 1 the first trait alone.
class GroupedPopulation : public HandMadePopulation {
 public:
  // Builds two trait groups from the base backcross's first trait and marker columns; group 1 is
  // that trait alone, so the single-trait comparison test sees the same records. The optional
  // environment count decides whether environment labels are reported.
  explicit GroupedPopulation(const HandMadePopulation& base, int env_num = 1)
      : HandMadePopulation(base) {
    base.TraitVal(0, first_);
    base.MkCoeffA(0, coeff_a_);
    base.MkCoeffD(0, coeff_d_);
    // The fixed seed makes the second and third traits the same on every construction. The shared
    // normal draw enters both, so their residuals are correlated.
    int seed = FIXED_SEED;
    const std::size_t n = first_.size();
    dvector second(n), third(n);
    for (std::size_t rec = 0; rec < n; ++rec) {
      const double shared = StatFunc::NormalDev(&seed);
      second[rec] = 0.6 * first_[rec] + 0.8 * shared;
      // Additive column 9 is the fourth marker of the second chromosome (markers 6 to 11 in
      // zero-based order), which gives the third trait its extra effect there.
      third[rec] = 5.0 + 0.7 * coeff_a_[9][rec] + 0.5 * shared + StatFunc::NormalDev(&seed);
    }
    // The group order must match names_ and TraitNum, which reports two groups.
    groups_ = {{first_, second, third}, {first_}};
    // Records alternate environments by parity: record 0 is e1, record 1 is e2, and so on. They
    // are only exposed when env_num exceeds one.
    for (std::size_t rec = 0; rec < n; ++rec) env_.push_back(rec % 2 == 0 ? "e1" : "e2");
    _env_num = env_num;
  }

  int TraitNum() const override { return 2; }
  bool IsMultiTrait() const override { return true; }
  const std::string& TraitName(int grp) const override { return names_[grp]; }
  void TraitGrpVal(int grp, matrix& out) const override { out = groups_[grp]; }
  // The index is ignored, so every single-trait query sees the first trait.
  void TraitVal(int, std::vector<double>& out) const override { out = first_; }
  void PopLabel(int, std::vector<std::string>& out) const override {
    out.assign(first_.size(), "BC1");
  }
  // An empty list is returned when there is only one environment, instead of a single label per
  // record.
  std::vector<std::string> EnvLabel(int) const override {
    return _env_num > 1 ? env_ : std::vector<std::string>();
  }
  std::vector<std::string> EnvNames() const override {
    return _env_num > 1 ? std::vector<std::string>{"e1", "e2"} : std::vector<std::string>();
  }
  void MkCoeffA(int, matrix& out) const override { out = coeff_a_; }
  void MkCoeffD(int, matrix& out) const override { out = coeff_d_; }
  // The identity order 0..n-1 and the requested count are handed to MatFunc::ShuffleVec, which
  // produces the permutation orders.
  void GenertPermuSeq(int, std::vector<std::vector<int>>& out, int count) const override {
    ivector seq(first_.size());
    for (std::size_t k = 0; k < seq.size(); ++k) seq[k] = static_cast<int>(k);
    MatFunc::ShuffleVec(seq, count, out);
  }

 private:
  dvector first_;
  matrix coeff_a_, coeff_d_;
  std::vector<matrix> groups_;
  std::vector<std::string> env_;
  std::vector<std::string> names_ = {"t1, t2, t3", "t1"};
};

// Two chromosomes of six markers 10 cM apart (0 to 50 cM) with one QTL on chromosome index 0 at 22
// cM. That position falls between the markers at 20 and 30 cM, which is interval 3, the candidate
// the first test expects.
HandMadePopulation Backcross() { return SimulatedBackcross(120, 2, 6, 10.0, {{0, 22, 1.6}}, 1.0); }

// The using-declarations expose the selector's protected state, so tests can read profiles and
// candidates directly.
template <class Selector>
struct Probe : Selector {
  // The shared selector root is built here, by the most derived class.
  Probe(const data* pop, const AnalysisSettings& settings)
      : intv_slct(pop, settings), Selector(pop, settings) {}
  using intv_slct::_cand;
  using intv_slct::_cand_coeff;
  using intv_slct::_coeff_a;
  using intv_slct::_coeff_d;
  using intv_slct::_crit_f;
  using intv_slct::_critical_f_value_2d;
  using intv_slct::_f_value;
  using intv_slct::_f_value_2d;
  using intv_slct::_intervals;
  using intv_slct::_p_value;
  using intv_slct::_permu_max;
  using intv_slct::_x_env;
};

// F of the block against the population mean for every trait of the group, jointly.
double DirectF(const matrix& Y, const matrix& block, const std::vector<const matrix*>& base = {}) {
  // The base model is the mean plus any cofactor blocks. FitBase runs after every PushBackX, and
  // the block is then tested jointly over all rows of Y.
  const matrix ones = {dvector(Y[0].size(), 1.0)};
  Hend3_MV test;
  test.init(Y);
  test.CalcuYtY();
  test.PushBackX(ones);
  for (const matrix* b : base) test.PushBackX(*b);
  test.FitBase();
  double F = 0.0;
  test.FTest(block, &F, false);
  return F;
}

TEST(IntvSlctMV, IntervalProfileIsTheJointTestOfEachInterval) {
  const GroupedPopulation pop(Backcross());
  AnalysisSettings settings;
  Probe<intv_slct_MV> mv(&pop, settings);
  mv.IntervalSlct(0);
  matrix Y;
  pop.TraitGrpVal(0, Y);
  // There is one profile row per trait group and one value per entry of _intervals.
  ASSERT_EQ(mv._f_value.size(), 2u);
  ASSERT_EQ(mv._f_value[0].size(), mv._intervals.size());
  for (std::size_t i = 0; i < mv._intervals.size(); ++i) {
    const int m = mv._intervals[i];
    // Interval m spans marker columns m-1 and m. For example, interval 3 uses zero-based columns 2
    // and 3.
    const matrix block = {mv._coeff_a[0][m - 1], mv._coeff_a[0][m]};
    EXPECT_NEAR(mv._f_value[0][i], DirectF(Y, block), 1e-9 * (1 + mv._f_value[0][i])) << m;
  }
  EXPECT_EQ(mv._p_value[0].size(), mv._intervals.size());
  // The planted QTL lies in the second interval of chromosome 1.
  ASSERT_FALSE(mv._cand[0].empty());
  EXPECT_EQ(mv._cand[0][0], 3);
}

TEST(IntvSlctMV, GroupOfOneTraitGivesTheSingleTraitProfile) {
  HandMadePopulation single = Backcross();
  const GroupedPopulation pop(single);
  AnalysisSettings settings;
  Probe<intv_slct_MV> mv(&pop, settings);
  // Group 1 holds only the untouched first trait, so its joint test must reduce to the
  // single-trait selector's F, p-value, candidates and threshold on the same backcross.
  mv.IntervalSlct(0);
  selection_test::SelectorProbe st(&single, settings);
  st.IntervalSlct(0);
  ASSERT_EQ(mv._f_value[1].size(), st._f_value[0].size());
  for (std::size_t i = 0; i < st._f_value[0].size(); ++i) {
    EXPECT_NEAR(mv._f_value[1][i], st._f_value[0][i], 1e-9 * (1 + st._f_value[0][i]));
    EXPECT_NEAR(mv._p_value[1][i], st._p_value[0][i], 1e-9);
  }
  EXPECT_EQ(mv._cand[1], st._cand[0]);
  EXPECT_NEAR(mv._crit_f[1], st._crit_f[0], 1e-9 * st._crit_f[0]);
}

TEST(IntvSlctMV, PermutationsGiveMaximaAndNoPValues) {
  const GroupedPopulation pop(Backcross());
  AnalysisSettings settings;
  Probe<intv_slct_MV> mv(&pop, settings);
  // With 40 permutations no p-values are produced. Instead each group keeps 40 per-permutation
  // maxima.
  mv.IntervalSlct(40);
  EXPECT_TRUE(mv._p_value.empty());
  ASSERT_EQ(mv._permu_max.size(), 2u);
  ASSERT_EQ(mv._permu_max[0].size(), 40u);
  matrix Y;
  pop.TraitGrpVal(0, Y);
  // The observed profile is the joint test of the block alone against the residuals of the
  // mean (the centred values).
  for (dvector& trait : Y) {
    double mean = 0.0;
    for (double v : trait) mean += v / trait.size();
    for (double& v : trait) v -= mean;
  }
  const int m = mv._intervals[2];
  const matrix block = {mv._coeff_a[0][m - 1], mv._coeff_a[0][m]};
  Hend3_MV centred;
  centred.init(Y);
  centred.CalcuYtY();
  centred.FitBase();
  double F = 0.0;
  centred.FTest(block, &F, false);
  EXPECT_NEAR(mv._f_value[0][2], F, 1e-9 * F);
  for (double f : mv._permu_max[0]) EXPECT_GE(f, 0.0);
  EXPECT_GT(mv._crit_f[0], 0.0);
  // Interval position 1 (interval 2) lies next to the QTL, so its F must clear the permutation
  // threshold.
  EXPECT_LT(mv._crit_f[0], mv._f_value[0][1]);
}

TEST(IntvSlctMV, DominanceAndEnvironmentBlocks) {
  const GroupedPopulation pop(Backcross(), 2);
  AnalysisSettings settings;
  Probe<intv_slct_MV_D> d(&pop, settings);
  // With env_num 2 the environment classes get two indicator columns each.
  d.Prepare(0);
  matrix block;
  d.IntervalCoeff(0, 3, block);
  // The dominance block for interval 3 lists the additive columns of markers 2 and 3, then their
  // dominance columns.
  EXPECT_EQ(block,
            (matrix{d._coeff_a[0][2], d._coeff_a[0][3], d._coeff_d[0][2], d._coeff_d[0][3]}));
  Probe<intv_slct_MV_GE> ge(&pop, settings);
  ge.Prepare(0);
  ge.IntervalCoeff(0, 3, block);
  ASSERT_EQ(ge._x_env[0].size(), 2u);
  ASSERT_EQ(block.size(), 4u);
  dvector product;
  // Row 1 of the environment block is the additive column of marker 2 multiplied elementwise by
  // the second environment indicator.
  MatFunc::comp_product(ge._coeff_a[0][2], ge._x_env[0][1], product);
  EXPECT_EQ(block[1], product);
  Probe<intv_slct_MV_D_IF_GE> full(&pop, settings);
  full.Prepare(0);
  // Intervals 1 and 7 lie on different chromosomes; the combined class gives that pair sixteen
  // columns.
  full.PairCoeff(0, 1, 7, block);
  EXPECT_EQ(block.size(), 16u);
}

TEST(IntvSlctMV, PairProfileIsTheJointTestOfEachPair) {
  const GroupedPopulation pop(Backcross());
  AnalysisSettings settings;
  Probe<intv_slct_MV_I> mv(&pop, settings);
  mv.IntervalSlct(0);
  mv.IntervalSlct2D();
  matrix Y;
  pop.TraitGrpVal(0, Y);
  std::vector<const matrix*> cofactors;
  // Pair tests are made against the mean plus the blocks of the candidates chosen by the
  // one-dimensional scan.
  for (const matrix& block : mv._cand_coeff[0]) cofactors.push_back(&block);
  const int n = static_cast<int>(mv._intervals.size());
  // The steps of 3 and 2 check a spread sample of pairs. _f_value_2d is indexed by positions in
  // _intervals, not by interval numbers.
  for (int i = 0; i < n; i += 3) {
    for (int j = i + 1; j < n; j += 2) {
      matrix block;
      mv.PairCoeff(0, mv._intervals[i], mv._intervals[j], block);
      EXPECT_NEAR(mv._f_value_2d[0][i][j], DirectF(Y, block, cofactors),
                  1e-9 * (1 + mv._f_value_2d[0][i][j]));
    }
  }
  // With permutations the joint test objects carry the permuted residual responses.
  Probe<intv_slct_MV_I> permuted(&pop, settings);
  // Only the size of the surface and a positive threshold are checked for the permuted run.
  permuted.IntervalSlct(20);
  permuted.IntervalSlct2D();
  ASSERT_EQ(permuted._f_value_2d[0].size(), static_cast<std::size_t>(n));
  EXPECT_GT(permuted._critical_f_value_2d[0], 0.0);
}

TEST(IntvSlctMV, ProfileWritersFlattenTheRunsOfListedQtl) {
  // Two chromosomes of 6 markers: intervals 1-5 and 7-11.
  const GroupedPopulation pop(Backcross());
  AnalysisSettings settings;
  Probe<intv_slct_MV_I> mv(&pop, settings);
  mv.Prepare(0);
  mv._crit_f = {3.0, 3.0};
  // The profile runs above 3 that hold listed intervals 3 and 8 are written as 3.00: positions 1
  // to 3 (4, 5, 4) and 5 to 6 (6, 7). The value 2 and the unlisted or low values stay as they are;
  // listed interval 10 has F 1 and is unchanged.
  mv._f_value = {{1, 4, 5, 4, 2, 6, 7, 1, 1, 1}, dvector(10, 0.0)};
  std::ostringstream os;
  mv.OutputResultMV(0, {3, 8, 10}, os, 2);
  EXPECT_EQ(os.str(),
            "_plot_interval\n_critical_value 3.00\n_interval 1 2 3 4 5 7 8 9 10 11 ;\n"
            "1.00 3.00 3.00 3.00 2.00 3.00 3.00 1.00 1.00 1.00 ;\n\n");
  mv._critical_f_value_2d = {2.0, 2.0};
  mv._f_value_2d = {matrix(10, dvector(10, 0.0)), matrix()};
  matrix& F = mv._f_value_2d[0];
  // Cell (0, 6) is intervals 1 and 8. Its neighbours above 2 at (1, 6), (0, 7) and (0, 5) set a
  // box of rows 0 to 1 and columns 5 to 7.
  F[0][6] = 5;
  F[1][6] = 3;
  F[0][7] = 4;
  F[0][5] = 3;
  F[2][6] = 1;
  std::ostringstream os2;
  os2.setf(std::ios::fixed, std::ios::floatfield);
  os2.precision(1);
  // The expected text shows the whole box written as the critical value, including its zero cells
  // (1, 5) and (1, 7). Cell (2, 6), below the threshold, keeps 1.0.
  mv.OutputResultMV2D(0, {{1, 4}, {8, 9}}, os2, 0);
  std::string expected = "_plot_interval_interaction\n_critical_value 2.0\n";
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 10; ++col) {
      const bool flat = row <= 1 && col >= 5 && col <= 7;
      expected += flat ? "2.0 " : (row == 2 && col == 6 ? "1.0 " : "0.0 ");
    }
    expected += ";\n";
  }
  expected += "\n";
  EXPECT_EQ(os2.str(), expected);
}

}  // namespace
