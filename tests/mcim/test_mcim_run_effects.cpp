// A whole single-locus run of a simulated backcross (200 individuals, QTL planted with
// additive effects 0.6 at 35 cM of chromosome 1 and -0.45 at 72 cM of chromosome 3): the
// effects, heritabilities and superior genotypes that follow the scan, repeated exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "factory/model_factory.h"
#include "formats/data_creator.h"
#include "mcim/mcim.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::TestModel;

class BackcrossRun : public effects_fixture::RunSettings {
 protected:
  void SetUp() override {
    settings.epistasis = false;
    settings.permutation_times = 0;
    settings.gibbs_size = 50;
  }
};

struct RunTexts {
  std::vector<std::string> rows;
  std::string var_comp, herit, superior;
  bool operator==(const RunTexts&) const = default;
};

// The effect stages again on the same scan result: the Gibbs sampler starts from its fixed
// seed, so every text comes out the same.
RunTexts Texts(const TestModel& model) {
  return {model.Record(0).effects.effect_rows, model.Record(0).texts.var_comp_text,
          model.Record(0).texts.herit_text, model.Record(0).texts.superior_text};
}

TEST_F(BackcrossRun, EffectsAndPredictionFollowThePlantedQtlAndRepeat) {
  const std::string dir = std::string(CORAVEL_TEST_DATA) + "/mcim/";
  std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, dir + "bc1.map", dir + "bc1.txt", settings);
  // The class the factory chooses for these settings, built with its selector here so that the
  // test can read the model's lists.
  ASSERT_EQ(choose_model(*pop, settings).model, "MCIM");
  ASSERT_EQ(choose_model(*pop, settings).selector, "intv_slct");
  TestModel model(pop.get(), std::make_unique<intv_slct>(pop.get(), settings), settings);
  model.Run(settings.permutation_times);

  ASSERT_EQ(model.QtlLoci(0).size(), 2u);
  EXPECT_EQ(pop->MkChr(model.QtlLoci(0)[0].interval), 0);
  EXPECT_EQ(pop->MkChr(model.QtlLoci(0)[1].interval), 2);
  const dvector& a = model.Record(0).effects.qtl_a;
  EXPECT_NEAR(a[0], 0.6, 0.15);
  EXPECT_NEAR(a[1], -0.45, 0.15);
  EXPECT_EQ(model.Record(0).effects.qtl_sig, ivector({1, 1}));
  ASSERT_EQ(model.Record(0).effects.effect_rows.size(), 3u);
  EXPECT_EQ(model.Record(0).effects.effect_rows[1].substr(0, 52),
            "1-4       C1M04-C1M05    31.0        25.0-35.0      ");

  // Q^2(A) sums the two q^2(a) = a^2 Va / V(P) with Va = 0.25 in a backcross.
  EXPECT_NEAR(model.Record(0).herit.sum_herit_a,
              (a[0] * a[0] + a[1] * a[1]) * 0.25 / model.Record(0).herit.var_p, 1e-12);
  // One record per individual: the genotype and residual variances cannot be separated, so
  // neither share is given.
  EXPECT_TRUE(std::isnan(model.Record(0).herit.var_g_ratio));
  EXPECT_TRUE(std::isnan(model.Record(0).herit.var_e_ratio));

  EXPECT_DOUBLE_EQ(model.Record(0).superior.p1_value, a[0] + a[1]);
  EXPECT_DOUBLE_EQ(model.Record(0).superior.p2_value, -a[0] - a[1]);
  EXPECT_DOUBLE_EQ(model.Record(0).superior.sl_plus_value, std::fabs(a[0]) + std::fabs(a[1]));
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, ivector({0, 1}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, ivector({1, 0}));

  const RunTexts first = Texts(model);
  model.EstimateEffect(settings.precision);
  model.PredictSuperior();
  EXPECT_TRUE(Texts(model) == first);
}

}  // namespace
