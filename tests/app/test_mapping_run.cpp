// Tests of the run control: settings refused before the run, the result path checked before
// the analysis, the result file replaced only when complete with its time line, a missing
// model reported clearly, and the completion code sent after every run.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/mapping_run.h"
#include "app_test_files.h"
#include "settings/analysis_settings.h"
#include "mcim/mcim.h"
#include "factory/model_factory.h"
#include "numerics/error.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/data_creator.h"
#include "selection/intv_slct.h"

namespace {

using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::WriteWhole;

const std::string kData = CORAVEL_TEST_DATA "/app/";
const std::string kMcimData = CORAVEL_TEST_DATA "/mcim/";

// A model whose stages do nothing, so that a run goes straight to the result writer; its
// writer may fail halfway.
class QuietModel : public MCIM {
 public:
  QuietModel(data* pop, bool fail_while_writing)
      : MCIM(pop, std::make_unique<intv_slct>(pop)), fail_while_writing_(fail_while_writing) {}
  void GenomeScan() override {}
  void EstimateEffect(int) override {}
  void PredictSuperior() override {}
  void OutputResult(std::ostream& os, int precision, int width, bool, bool plot_qtl) override {
    MCIM::OutputResult(os, precision, width, false, plot_qtl);
    if (fail_while_writing_) throw Error("disk trouble while writing");
  }

 private:
  bool fail_while_writing_;
};

ModelBuilder Quiet(bool fail_while_writing = false) {
  return [fail_while_writing](data& pop) -> std::unique_ptr<MCIM> {
    return std::make_unique<QuietModel>(&pop, fail_while_writing);
  };
}

// Every progress message of the test's runs.
struct Message {
  int code;
  std::string text;
};

class MappingRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalysisSettings::RestoreDefaults();
    pop_ = data_creator::create(0, kMcimData + "writer.map", kMcimData + "writer.txt");
    AnalysisSettings::RestoreDefaults();
  }
  void TearDown() override { AnalysisSettings::RestoreDefaults(); }

  int Count(int code) const {
    int n = 0;
    for (const Message& m : messages_) n += m.code == code ? 1 : 0;
    return n;
  }

  // Runs and returns the error text, or "" when the run succeeded.
  std::string RunFor(const std::string& result, const ModelBuilder& build) {
    const ScopedRunStatusReceiver receiver([this](int code, long long) {
      messages_.push_back({code, code == RUNSTATUS_TEXT ? RunStatusText() : std::string()});
    });
    try {
      RunMapping(*pop_, result, build);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  std::unique_ptr<data> pop_;
  std::vector<Message> messages_;
  ScratchFolder folder_;
};

TEST(TimeUsedTest, HoursMinutesSecondsWithoutLeadingZeros) {
  const struct {
    long long seconds;
    const char* text;
  } cases[] = {{0, "0:0:0"},    {59, "0:0:59"},  {60, "0:1:0"},
               {3600, "1:0:0"}, {3725, "1:2:5"}, {90061, "25:1:1"}};
  for (const auto& c : cases) EXPECT_EQ(TimeUsedText(c.seconds), c.text) << c.seconds;
}

TEST_F(MappingRunTest, CompleteRunReplacesTheResultAndEndsWithTheTimeLine) {
  const std::string result = folder_.File("run.crv");
  WriteWhole(result, "earlier result\n");
  EXPECT_EQ(RunFor(result, Quiet()), "");
  const std::string text = ReadWhole(result);
  EXPECT_EQ(text.rfind("// Result file of Coravel\n\n\n_trait 1 yield\n\n_plot_QTL\n", 0), 0u);
  const std::string config_end = "Filtration Window" + std::string(33, ' ') + "10.00     \n\n";
  const std::size_t end = text.find(config_end);
  ASSERT_NE(end, std::string::npos) << text;
  const std::string tail = text.substr(end + config_end.size());
  EXPECT_EQ(tail.rfind("\nTime used: 0:0:", 0), 0u) << tail;
  EXPECT_EQ(tail.back(), '\n');
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"run.crv"});
  EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1);
  EXPECT_EQ(messages_.back().code, RUNSTATUS_MAPPING_DONE);
}

TEST_F(MappingRunTest, ErrorWhileWritingLeavesTheEarlierResult) {
  const std::string result = folder_.File("run.crv");
  WriteWhole(result, "earlier result\n");
  EXPECT_EQ(RunFor(result, Quiet(true)), "disk trouble while writing");
  EXPECT_EQ(ReadWhole(result), "earlier result\n");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"run.crv"});
  EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1);
}

TEST_F(MappingRunTest, UnusableSettingsAreRefusedBeforeTheRun) {
  const std::string result = folder_.File("run.crv");
  WriteWhole(result, "earlier result\n");
  struct Case {
    const char* name;
    void (*set)();
    const char* message_part;
  };
  const Case cases[] = {
      {"walk speed 0", [] { AnalysisSettings::walk_speed = 0.0; }, "The walk speed must be"},
      {"negative window", [] { AnalysisSettings::filtration_window = -1.0; },
       "The filtration window must lie"},
      {"negative testing window", [] { AnalysisSettings::testing_window = -0.5; },
       "The testing window must lie"},
      {"level 1", [] { AnalysisSettings::sl_putative = 1.0; }, "putative QTL detection"},
      {"too few permutations", [] { AnalysisSettings::permutation_times = 10; },
       "With 10 permutations"},
      {"negative Gibbs size", [] { AnalysisSettings::gibbs_size = -5; }, "Gibbs sample size"},
  };
  for (const Case& c : cases) {
    AnalysisSettings::RestoreDefaults();
    c.set();
    messages_.clear();
    const std::string message = RunFor(result, Quiet());
    EXPECT_NE(message.find(c.message_part), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(message, AnalysisSettings::Validate()) << c.name;
    EXPECT_EQ(Count(RUNSTATUS_TEXT), 0) << c.name;
    EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1) << c.name;
  }
  EXPECT_EQ(ReadWhole(result), "earlier result\n");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"run.crv"});
}

TEST_F(MappingRunTest, UnwritableResultPathIsRefusedBeforeTheAnalysis) {
  bool model_built = false;
  const std::string result = folder_.File("no_such_folder/run.crv");
  const std::string message = RunFor(result, [&model_built](data& pop) -> std::unique_ptr<MCIM> {
    model_built = true;
    return std::make_unique<QuietModel>(&pop, false);
  });
  EXPECT_EQ(message.rfind("Can't open the result file for writing!\n\"" + result + "\"", 0), 0u)
      << message;
  EXPECT_FALSE(model_built);
  EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1);
}

TEST_F(MappingRunTest, PopulationWithoutModelIsAClearError) {
  const std::string result = folder_.File("run.crv");
  WriteWhole(result, "earlier result\n");
  AnalysisSettings::RestoreDefaults();
  const std::unique_ptr<data> ribc =
      data_creator::create(0, kData + "two_chromosomes.map", kData + "ribc1.txt");
  AnalysisSettings::epistasis = false;
  try {
    RunMapping(*ribc, result);
    ADD_FAILURE() << "a run without a model succeeded";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "No model for this population and these settings: RIBC1 population of 2 parents, "
              "1 environment; epistasis off, high-order epistasis on, 2D scan on. No model "
              "class covers this population.");
  }
  EXPECT_EQ(ReadWhole(result), "earlier result\n");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"run.crv"});
}

TEST_F(MappingRunTest, ModelClassNotYetBuiltIsNamed) {
  // With triplets switched on the factory picks the triplet model for doubled haploids.
  AnalysisSettings::triplet = true;
  ASSERT_EQ(create_model(pop_.get()), nullptr) << "the triplet model exists";
  EXPECT_EQ(NoModelMessage(*pop_),
            "No model for this population and these settings: DH population of 2 parents, 1 "
            "environment; epistasis on, high-order epistasis on, 2D scan on, triplets. The model "
            "MCIM_T with the selector intv_slct_I is not part of this program yet.");
}

TEST_F(MappingRunTest, RouteWithoutDetectionMethodIsRefused) {
  AnalysisSettings::interval_mapping = false;
  AnalysisSettings::snp_mapping = false;
  const std::string result = folder_.File("run.crv");
  try {
    RunMapping(*pop_, result);
    ADD_FAILURE() << "a run without a detection method succeeded";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Invalid detection method!");
  }
  EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
