// End-to-end tests of the single-locus additive model on a simulated backcross read from the
// own file format: the QTL found, and the same bits on one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "factory/model_factory.h"
#include "mcim/mcim.h"
#include "numerics/parallel.h"
#include "formats/data_creator.h"
#include "scan_fixture.h"
#include "settings/analysis_settings.h"

namespace {

// Backcross of 200 individuals, five chromosomes of eleven markers 10 cM apart; planted QTL at
// 35 cM on the first chromosome (a = 0.6) and at 72 cM on the third (a = -0.45). The data
// file's options go into settings.
std::unique_ptr<data> LoadBackcross(AnalysisSettings& settings) {
  const std::string dir = std::string(CORAVEL_TEST_DATA) + "/mcim/";
  return data_creator::create(FileDialect::own, dir + "bc1.map", dir + "bc1.txt", settings);
}

// The model of a run with its scan lists open to the test.
class OpenRunModel : public scan_test::OpenModel {
 public:
  using OpenModel::OpenModel;
};

class McimRunTest : public ::testing::Test {
 protected:
  void TearDown() override { SetThreadCount(0); }
  AnalysisSettings settings;
};

TEST_F(McimRunTest, ScanOfTheSimulatedBackcrossFindsThePlantedQtl) {
  std::unique_ptr<data> pop = LoadBackcross(settings);
  settings.epistasis = false;
  settings.show_all_peaks = true;
  ASSERT_NE(create_model(pop.get(), settings), nullptr);  // the factory builds this class

  std::vector<std::unique_ptr<OpenRunModel>> runs;
  for (int threads : {1, 6}) {
    SetThreadCount(threads);
    auto model = std::make_unique<OpenRunModel>(
        pop.get(), std::make_unique<intv_slct>(pop.get(), settings), settings);
    model->ImportData(100);
    model->GenomeScan1D();
    runs.push_back(std::move(model));
  }
  const OpenRunModel& run = *runs[0];
  ASSERT_EQ(run._intervals.size(), 50u);
  const std::vector<Locus> qtl = run.QtlLoci(0);
  ASSERT_EQ(qtl.size(), 2u);
  const double planted[2] = {35.0, 72.0};
  const int planted_chr[2] = {0, 2};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const int interval = qtl[k].interval;
    const double position = pop->MkPos(interval) + qtl[k].position;
    EXPECT_EQ(pop->MkChr(interval), planted_chr[k]);
    EXPECT_NEAR(position, planted[k], 10.0);
    EXPECT_LE(qtl[k].range[0], position);
    EXPECT_GE(qtl[k].range[1], position);
  }
  // Every QTL is one of the peaks listed without the critical value.
  const std::vector<Locus> peaks = run.AllPeakLoci(0);
  for (const Locus& locus : qtl) {
    EXPECT_TRUE(std::any_of(peaks.begin(), peaks.end(),
                            [&](const Locus& peak) { return peak.point == locus.point; }));
  }
  EXPECT_EQ(run.Record(0).texts.all_peaks_text.rfind("_all_peaks_1D\n", 0), 0u);
  const OpenRunModel& parallel = *runs[1];
  ASSERT_EQ(parallel.TraitNum(), run.TraitNum());
  for (int t = 0; t < run.TraitNum(); ++t) {
    EXPECT_EQ(parallel.Record(t).scan.f_value, run.Record(t).scan.f_value);
    EXPECT_EQ(parallel.Record(t).scan.permu_max, run.Record(t).scan.permu_max);
    EXPECT_EQ(parallel.Record(t).scan.crit_f, run.Record(t).scan.crit_f);
  }
  EXPECT_EQ(parallel.QtlLoci(0), run.QtlLoci(0));
}

}  // namespace

namespace {

TEST_F(McimRunTest, RunWritesTheStageTextsInOrder) {
  std::unique_ptr<data> pop = LoadBackcross(settings);
  settings.epistasis = false;
  settings.gibbs_size = 0;
  settings.permutation_times = 100;
  std::unique_ptr<MCIM> model = create_model(pop.get(), settings);
  ASSERT_NE(model, nullptr);
  testing::internal::CaptureStdout();
  model->Run(settings.permutation_times);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Marker interval selection ......\n\n"
            "Marker interval selection complete!\n\n"
            "1D genome scan for single-locus effect QTLs ......\n\n"
            "1D genome scan complete!\n\n"
            "Now perform genetic effect estimation ......\n\n"
            "Predicting superior genotypes by QTL efffects!\n\n"
            "Computation complete, have fun!\n\n");
}

}  // namespace
