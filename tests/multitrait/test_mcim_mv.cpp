// The additive model of trait groups on the trait-group example: the joint scan finds the planted
// QTL of every group, each trait's effects sit at their own QTL in its fit, the phenotypic
// correlation is the correlation of the traits' records, and the permutation scan tests the
// observed data exactly as the plain joint test does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mv_fixture.h"
#include "population/data.h"

namespace {

using mv_test::OpenMV;

const std::string kPrefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";

class TraitGroupRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    settings_ = new AnalysisSettings(mv_test::QuickSettings());
    pop_ = mv_test::LoadTraitGroups(kPrefix + ".map", kPrefix + ".txt", *settings_).release();
    model_ = new OpenMV(pop_, *settings_);
    testing::internal::CaptureStdout();
    model_->Run(0);
    testing::internal::GetCapturedStdout();
  }
  static void TearDownTestSuite() {
    delete model_;
    delete pop_;
    delete settings_;
  }

  // The index of the group's QTL within 10 cM of the position on the (1-based) chromosome, or
  // -1.
  static int QtlNear(int group, int chromosome, double position) {
    const std::vector<Locus>& qtl = model_->QtlLoci(group);
    for (std::size_t q = 0; q < qtl.size(); ++q) {
      const int chr = pop_->MkChr(qtl[q].interval);
      const double at = pop_->MkPosChr(chr, pop_->MkIndexChr(qtl[q].interval)) + qtl[q].position;
      if (chr + 1 == chromosome && std::fabs(at - position) <= 10.0) return static_cast<int>(q);
    }
    return -1;
  }

  static AnalysisSettings* settings_;
  static data* pop_;
  static OpenMV* model_;
};

AnalysisSettings* TraitGroupRunTest::settings_ = nullptr;
data* TraitGroupRunTest::pop_ = nullptr;
OpenMV* TraitGroupRunTest::model_ = nullptr;

TEST_F(TraitGroupRunTest, EveryGroupFindsItsPlantedQtl) {
  ASSERT_EQ(model_->_trait_num, 3);
  const int traits[] = {3, 2, 1};
  for (int g = 0; g < 3; ++g) EXPECT_EQ(model_->TraitGroup(g).trait_num, traits[g]);
  // (trait1, trait2, trait3): the pleiotropic QTL and those of trait1 and trait3.
  EXPECT_GE(QtlNear(0, 1, 35.0), 0);
  EXPECT_GE(QtlNear(0, 2, 55.0), 0);
  EXPECT_GE(QtlNear(0, 3, 15.0), 0);
  // (trait1, trait2): the pleiotropic QTL and that of trait1; (trait3): the pleiotropic QTL and
  // its own.
  EXPECT_GE(QtlNear(1, 1, 35.0), 0);
  EXPECT_GE(QtlNear(1, 2, 55.0), 0);
  EXPECT_GE(QtlNear(2, 1, 35.0), 0);
  EXPECT_GE(QtlNear(2, 3, 15.0), 0);
}

// Each trait's fit holds one additive column per QTL of the group; the estimate read for QTL q
// must be that of q's column: trait1 carries the QTL of chromosome 2 and not that of chromosome
// 3, trait3 the reverse, with the planted signs and sizes.
TEST_F(TraitGroupRunTest, EachTraitsEffectsSitAtTheirOwnQtl) {
  const int pleiotropic = QtlNear(0, 1, 35.0);
  const int of_trait1 = QtlNear(0, 2, 55.0);
  const int of_trait3 = QtlNear(0, 3, 15.0);
  ASSERT_GE(pleiotropic, 0);
  ASSERT_GE(of_trait1, 0);
  ASSERT_GE(of_trait3, 0);
  ASSERT_EQ(model_->TraitGroup(0).trait_num, 3);
  const dvector a[] = {model_->GroupRecord(0, 0).effects.qtl_a,
                       model_->GroupRecord(0, 1).effects.qtl_a,
                       model_->GroupRecord(0, 2).effects.qtl_a};
  const double planted[] = {1.0, 0.8, 0.6};
  for (int t = 0; t < 3; ++t) EXPECT_NEAR(a[t][pleiotropic], planted[t], 0.3) << "trait " << t;
  EXPECT_NEAR(a[0][of_trait1], 0.8, 0.3);
  EXPECT_LT(std::fabs(a[0][of_trait3]), 0.3);
  EXPECT_NEAR(a[2][of_trait3], -0.8, 0.3);
  EXPECT_LT(std::fabs(a[2][of_trait1]), 0.3);
  EXPECT_LT(model_->GroupRecord(0, 0).effects.qtl_a_p[of_trait1], 0.001);
  EXPECT_LT(model_->GroupRecord(0, 2).effects.qtl_a_p[of_trait3], 0.001);
  // The row kept for a trait and QTL goes with its significance flag; a QTL kept by some trait
  // of the group is not unreported.
  for (int t = 0; t < 3; ++t) {
    int kept = 0;
    for (int flag : model_->GroupRecord(0, t).effects.qtl_sig) kept += flag;
    EXPECT_EQ(model_->GroupRecord(0, t).effects.effect_rows.size(), kept + 1u);
  }
  EXPECT_EQ(model_->GroupRecord(0, 0).effects.qtl_sig[of_trait1], 1);
  EXPECT_EQ(model_->GroupRecord(0, 2).effects.qtl_sig[of_trait3], 1);
  EXPECT_TRUE(model_->TraitGroup(0).qtl_unreported.empty());
}

// With one record per individual the genotype component cannot be told from the residual: the
// phenotypic (co)variances are those of the residual about the population mean, so the
// phenotypic correlation is the product-moment correlation of the records, and the genetic one
// is not estimable.
TEST_F(TraitGroupRunTest, PhenotypicCorrelationIsThatOfTheRecords) {
  for (int g = 0; g < 2; ++g) {
    const matrix& y = model_->_y_raw[g];
    const int k = static_cast<int>(y.size());
    const std::size_t n = y[0].size();
    dvector mean(k, 0.0);
    for (int t = 0; t < k; ++t) {
      for (double v : y[t]) mean[t] += v / n;
    }
    auto sum_of_products = [&](int a, int b) {
      double s = 0.0;
      for (std::size_t i = 0; i < n; ++i) s += (y[a][i] - mean[a]) * (y[b][i] - mean[b]);
      return s;
    };
    int p = 0;
    for (int i = 0; i < k; ++i) {
      for (int j = i + 1; j < k; ++j, ++p) {
        const double r =
            sum_of_products(i, j) / std::sqrt(sum_of_products(i, i) * sum_of_products(j, j));
        EXPECT_NEAR(model_->TraitGroup(g).corr_phen[p], r, 1e-9) << "group " << g << " pair " << p;
        EXPECT_TRUE(std::isnan(model_->TraitGroup(g).corr_gene[p]));
      }
    }
  }
  // The residual correlation of 0.4 the simulation added shows (with the pleiotropic QTL).
  EXPECT_GT(model_->TraitGroup(0).corr_phen[0], 0.3);
  EXPECT_TRUE(model_->TraitGroup(2).corr_phen.empty());
}

// Superior lines of a trait with additive effects only: the highest line has QQ where a > 0 and
// qq where a < 0 with the value sum |a| of the significant effects, the lowest its mirror image;
// P1 has the sum of a, P2 its negative.
TEST_F(TraitGroupRunTest, SuperiorLinesFollowTheSignsOfTheEffects) {
  for (int g = 0; g < 3; ++g) {
    for (int t = 0; t < model_->TraitGroup(g).trait_num; ++t) {
      const dvector& a =
          model_->GroupRecord(g, t).effects.qtl_a;  // non-significant effects are zero by now
      double sum = 0.0, sum_abs = 0.0;
      for (double v : a) {
        sum += v;
        sum_abs += std::fabs(v);
      }
      EXPECT_NEAR(model_->GroupRecord(g, t).superior.p1_value, sum, 1e-12);
      EXPECT_NEAR(model_->GroupRecord(g, t).superior.p2_value, -sum, 1e-12);
      EXPECT_NEAR(model_->GroupRecord(g, t).superior.sl_plus_value, sum_abs, 1e-12);
      EXPECT_NEAR(model_->GroupRecord(g, t).superior.sl_minus_value, -sum_abs, 1e-12);
      for (std::size_t q = 0; q < a.size(); ++q) {
        const int high = a[q] > 0.0 ? 0 : a[q] < 0.0 ? 1 : 3;
        const int low = a[q] > 0.0 ? 1 : a[q] < 0.0 ? 0 : 3;
        EXPECT_EQ(model_->GroupRecord(g, t).superior.sl_plus_code[q], high);
        EXPECT_EQ(model_->GroupRecord(g, t).superior.sl_minus_code[q], low);
      }
    }
  }
}

// The permutation scan tests the observed responses against the residual responses of the
// background; its F values are those of the plain joint test of each point (to rounding: the
// permutation test takes the points' coefficients to their residuals first).
TEST(TraitGroupScanTest, PermutationScanKeepsTheObservedFValues) {
  AnalysisSettings settings = mv_test::QuickSettings();
  const std::unique_ptr<data> pop =
      mv_test::LoadTraitGroups(kPrefix + ".map", kPrefix + ".txt", settings);
  OpenMV plain(pop.get(), settings);
  OpenMV permuted(pop.get(), settings);
  testing::internal::CaptureStdout();
  for (OpenMV* model : {&plain, &permuted}) {
    // The same candidates and cofactors for both: the selection without permutations.
    model->ImportData(model == &plain ? 0 : 40);
    model->_slct->IntervalSlct(0);
    model->_slct->GetIntervals(model->_intervals);
    model->Scan1D();
  }
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(plain.Records().size(), 3u);
  ASSERT_EQ(permuted.Records().size(), 3u);
  for (int g = 0; g < 3; ++g) {
    ASSERT_EQ(plain.Record(g).scan.f_value.size(), permuted.Record(g).scan.f_value.size());
    ASSERT_GT(plain.Record(g).scan.f_value.size(), 100u);
    for (std::size_t i = 0; i < plain.Record(g).scan.f_value.size(); ++i) {
      EXPECT_NEAR(permuted.Record(g).scan.f_value[i], plain.Record(g).scan.f_value[i],
                  1e-6 * (1.0 + plain.Record(g).scan.f_value[i]))
          << "group " << g << " point " << i;
    }
    // Every permutation's maximum is a real F value of the scan.
    ASSERT_EQ(permuted.Record(g).scan.permu_max.size(), 40u);
    for (double f : permuted.Record(g).scan.permu_max) EXPECT_GT(f, 0.0);
  }
}

}  // namespace
