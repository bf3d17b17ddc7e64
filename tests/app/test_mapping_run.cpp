// Tests of the run control: settings refused before the run, the result path checked before
// the analysis, the result file replaced only when complete with its time line, a missing
// model reported clearly, and the completion code sent after every run.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/mapping_run.h"
#include "app_test_files.h"
#include "factory/model_factory.h"
#include "formats/data_creator.h"
#include "mcim/mcim.h"
#include "multitrait/mcim_mv_i_ge.h"
#include "numerics/error.h"
#include "numerics/matrix.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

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
  QuietModel(data* pop, const AnalysisSettings& settings, bool fail_while_writing)
      : MCIM(pop, std::make_unique<intv_slct>(pop, settings), settings),
        fail_while_writing_(fail_while_writing) {}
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
  return
      [fail_while_writing](data& pop, const AnalysisSettings& settings) -> std::unique_ptr<MCIM> {
        return std::make_unique<QuietModel>(&pop, settings, fail_while_writing);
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
    AnalysisSettings loaded;
    pop_ = data_creator::create(FileDialect::own, kMcimData + "writer.map",
                                CORAVEL_TEST_DATA "/app/dh_six.txt", loaded);
  }

  int Count(int code) const {
    int n = 0;
    for (const Message& m : messages_) n += m.code == code ? 1 : 0;
    return n;
  }

  // An F2 of three individuals i1 to i3 on two markers with three traits: `titles` their names,
  // `rows` the values of each individual, tab-separated.
  // `traits`: the values of the "_TraitNumber" line, the count and any trait groups.
  std::unique_ptr<data> ThreeTraitF2(const std::string& name, const std::string& titles,
                                     const std::vector<std::string>& rows,
                                     const std::string& traits = "3") {
    std::string text =
        "_Population\tF2\n_Genotypes\t3\n_Observations\t3\n_Environments\tno\n"
        "_Replications\tno\n_TraitNumber\t" +
        traits +
        "\n_TotalMarker\t2\n_MarkerCode\tP1=1\tP2=2\tF1=3\n"
        "*MarkerBegin*\n_Genotype\tm1\tm2\t;\ni1\t1\t2\t;\ni2\t3\t3\t;\ni3\t2\t2\t;\n"
        "*MarkerEnd*\n*TraitBegin*\nInd#\t" +
        titles + "\t;\n";
    for (std::size_t ind = 0; ind < rows.size(); ++ind) {
      text += "i" + std::to_string(ind + 1) + "\t" + rows[ind] + "\t;\n";
    }
    text += "*TraitEnd*\n";
    const std::string data_path = folder_.File(name);
    WriteWhole(data_path, text);
    AnalysisSettings loaded;
    return data_creator::create(
        FileDialect::own, CORAVEL_TEST_DATA "/population/one_chromosome.map", data_path, loaded);
  }

  // Runs and returns the error text, or "" when the run succeeded.
  std::string RunFor(const std::string& result, const ModelBuilder& build) {
    const ScopedRunStatusReceiver receiver([this](int code, long long) {
      messages_.push_back({code, code == RUNSTATUS_TEXT ? RunStatusText() : std::string()});
    });
    try {
      RunMapping(*pop_, result, settings_, build);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  AnalysisSettings settings_;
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

// Two runs in one process with different settings each report their own, and a change of
// the caller's settings while a run is under way does not reach that run: it works on the
// copy taken at its start.
TEST_F(MappingRunTest, RunsKeepTheSettingsOfTheirStart) {
  const auto config_line = [](const char* label, const char* value) {
    return label + std::string(50 - std::string(label).size(), ' ') + value +
           std::string(10 - std::string(value).size(), ' ') + "\n";
  };
  AnalysisSettings first;
  first.walk_speed = 2.0;
  first.permutation_times = 100;
  AnalysisSettings second;
  second.walk_speed = 0.5;
  second.gibbs_size = 0;
  const std::string first_result = folder_.File("first.crv");
  const std::string second_result = folder_.File("second.crv");
  RunMapping(*pop_, first_result, first, [&first](data& pop, const AnalysisSettings& settings) {
    first.walk_speed = 7.0;  // the shell edits its settings while the worker runs
    first.permutation_times = 0;
    return std::unique_ptr<MCIM>(std::make_unique<QuietModel>(&pop, settings, false));
  });
  RunMapping(*pop_, second_result, second, Quiet());
  const std::string first_text = ReadWhole(first_result);
  const std::string second_text = ReadWhole(second_result);
  EXPECT_NE(first_text.find(config_line("Walk Speed", "2.00")), std::string::npos) << first_text;
  EXPECT_NE(first_text.find(config_line("Permutation times", "100")), std::string::npos);
  EXPECT_NE(first_text.find(config_line("Gibbs Sampling Size", "20000")), std::string::npos);
  EXPECT_NE(second_text.find(config_line("Walk Speed", "0.50")), std::string::npos) << second_text;
  EXPECT_NE(second_text.find(config_line("Permutation times", "1000")), std::string::npos);
  EXPECT_EQ(second_text.find("Gibbs Sampling Size"), std::string::npos);
  EXPECT_EQ(program_settings().walk_speed, 1.0);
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
    void (*set)(AnalysisSettings&);
    const char* message_part;
  };
  const Case cases[] = {
      {"walk speed 0", [](AnalysisSettings& s) { s.walk_speed = 0.0; }, "The walk speed must be"},
      {"negative window", [](AnalysisSettings& s) { s.filtration_window = -1.0; },
       "The filtration window must lie"},
      {"negative testing window", [](AnalysisSettings& s) { s.testing_window = -0.5; },
       "The testing window must lie"},
      {"level 1", [](AnalysisSettings& s) { s.sl_putative = 1.0; }, "putative QTL detection"},
      {"too few permutations", [](AnalysisSettings& s) { s.permutation_times = 10; },
       "With 10 permutations"},
      {"negative Gibbs size", [](AnalysisSettings& s) { s.gibbs_size = -5; }, "Gibbs sample size"},
  };
  for (const Case& c : cases) {
    settings_ = AnalysisSettings();
    c.set(settings_);
    messages_.clear();
    const std::string message = RunFor(result, Quiet());
    EXPECT_NE(message.find(c.message_part), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(message, settings_.Validate()) << c.name;
    EXPECT_EQ(Count(RUNSTATUS_TEXT), 0) << c.name;
    EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1) << c.name;
  }
  EXPECT_EQ(ReadWhole(result), "earlier result\n");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"run.crv"});
}

TEST_F(MappingRunTest, UnwritableResultPathIsRefusedBeforeTheAnalysis) {
  bool model_built = false;
  const std::string result = folder_.File("no_such_folder/run.crv");
  const std::string message =
      RunFor(result, [&model_built](data& pop, const AnalysisSettings& settings) {
        model_built = true;
        return std::unique_ptr<MCIM>(std::make_unique<QuietModel>(&pop, settings, false));
      });
  EXPECT_EQ(message.rfind("Can't open the result file for writing!\n\"" + result + "\"", 0), 0u)
      << message;
  EXPECT_FALSE(model_built);
  EXPECT_EQ(Count(RUNSTATUS_MAPPING_DONE), 1);
}

// The tests of effects need at least 4E + 1 records of a trait: too few are refused before any
// stage, with Gibbs sampling (the default) as with the jackknife, and no result is written.
TEST_F(MappingRunTest, TooFewRecordsAreRefusedBeforeAnyStageOnBothEstimationRoads) {
  const std::string map = CORAVEL_TEST_DATA "/population/one_chromosome.map";
  std::string text =
      "_Population\tF2\n_Genotypes\t4\n_Observations\t4\n_Environments\tno\n"
      "_Replications\tno\n_TraitNumber\t1\n_TotalMarker\t2\n_MarkerCode\tP1=1\tP2=2\tF1=3\n"
      "*MarkerBegin*\n_Genotype\tm1\tm2\t;\n"
      "i1\t1\t2\t;\ni2\t3\t3\t;\ni3\t2\t2\t;\ni4\t1\t1\t;\n*MarkerEnd*\n"
      "*TraitBegin*\nInd#\theight\t;\ni1\t12.5\t;\ni2\t10\t;\ni3\t11\t;\ni4\t9\t;\n*TraitEnd*\n";
  const std::string data_path = folder_.File("four.txt");
  WriteWhole(data_path, text);
  AnalysisSettings loaded;
  pop_ = data_creator::create(FileDialect::own, map, data_path, loaded);
  for (const int gibbs : {20000, 0}) {
    settings_.gibbs_size = gibbs;
    bool model_built = false;
    const std::string result = folder_.File("run.crv");
    const std::string message =
        RunFor(result, [&model_built](data& pop, const AnalysisSettings& settings) {
          model_built = true;
          return std::unique_ptr<MCIM>(std::make_unique<QuietModel>(&pop, settings, false));
        });
    EXPECT_EQ(message,
              "Too few jackknife sampling times!\nTrait \"height\" has values of 4 record(s) "
              "only: the tests of QTL effects need the values of at least 5 records.")
        << gibbs;
    EXPECT_FALSE(model_built);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"four.txt"});
  }
}

// A trait without a value is skipped as such, a trait whose values are all equal as one without
// variation.
TEST_F(MappingRunTest, SkippedTraitsSayWhetherTheirValuesAreMissingOrEqual) {
  const std::unique_ptr<data> pop =
      ThreeTraitF2("three.txt", "height\tweight\tcolour", {"12.5\t.\t2", "10\t.\t2", "11\t.\t2"});
  std::ostringstream report;
  SkipTraitsWithoutVariation(*pop, report);
  EXPECT_EQ(report.str(),
            "trait weight has only missing values; skipped\n"
            "trait colour has no variation; skipped\n");
  EXPECT_EQ(pop->TraitNum(), 1);
}

// A trait group is mapped on the records where each of its traits has a value; a group without
// such a record, or with a trait whose values on them are all equal, leaves its joint model
// nothing to fit and is skipped with a note that names the trait. The other groups keep their
// records and values.
TEST_F(MappingRunTest, TraitGroupsWithATraitWithoutVariationAreSkipped) {
  const std::unique_ptr<data> pop =
      ThreeTraitF2("groups.txt", "height\tweight\tcolour", {"12.5\t.\t2", ".\t5\t2", "11\t.\t3"},
                   "3\t1,2\t2,3\t1,3\t3");
  ASSERT_TRUE(pop->IsMultiTrait());
  ASSERT_EQ(pop->TraitNum(), 4);
  std::ostringstream report;
  SkipTraitsWithoutVariation(*pop, report);
  EXPECT_EQ(report.str(),
            "trait group height, weight skipped: no record has a value of each of its traits\n"
            "trait group weight, colour skipped: its trait weight has no variation on the "
            "group's records\n");
  ASSERT_EQ(pop->TraitNum(), 2);
  EXPECT_EQ(pop->TraitName(0), "height, colour");
  EXPECT_EQ(pop->TraitName(1), "colour");
  matrix values;
  pop->TraitGrpVal(0, values);
  EXPECT_EQ(values, (matrix{{12.5, 11.0}, {2.0, 3.0}}));
  EXPECT_EQ(pop->IndLabel(0), (std::vector<std::string>{"I1", "I3"}));
  pop->TraitGrpVal(1, values);
  EXPECT_EQ(values, (matrix{{2.0, 2.0, 3.0}}));
  EXPECT_EQ(pop->IndLabel(1), (std::vector<std::string>{"I1", "I2", "I3"}));
}

// A trait in small units is mapped as any other, but four decimals would print its effects as
// zeros: the run says so and names the precision that shows them; a trait of ordinary spread
// gets no note.
TEST_F(MappingRunTest, TraitsInSmallUnitsGetANoteOnThePrecision) {
  const std::unique_ptr<data> pop =
      ThreeTraitF2("small_units.txt", "height\tmolar\tfemto",
                   {"12.5\t1.3e-7\t1.3e-20", "10\t1.0e-7\t1.0e-20", "11\t1.1e-7\t1.1e-20"});
  const struct {
    int precision;
    std::string notes;
  } cases[] = {
      {4,
       "Note: the values of trait \"molar\" vary by about 1.5e-08 (standard deviation): with 4 "
       "decimals the result tables show its effects as zeros or with few digits; an output "
       "precision of 9 decimals (--precision 9) shows them.\n"
       "Note: the values of trait \"femto\" vary by about 1.5e-21 (standard deviation): with 4 "
       "decimals the result tables show its effects as zeros or with few digits, even at the "
       "largest output precision of 15 decimals: multiply the trait by a power of ten.\n"},
      {9,
       "Note: the values of trait \"femto\" vary by about 1.5e-21 (standard deviation): with 9 "
       "decimals the result tables show its effects as zeros or with few digits, even at the "
       "largest output precision of 15 decimals: multiply the trait by a power of ten.\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream report;
    NoteTraitsBelowPrecision(*pop, c.precision, report);
    EXPECT_EQ(report.str(), c.notes) << "precision " << c.precision;
  }
}

TEST_F(MappingRunTest, PopulationWithoutModelIsAClearError) {
  const std::string result = folder_.File("run.crv");
  WriteWhole(result, "earlier result\n");
  AnalysisSettings settings;
  const std::unique_ptr<data> ribc = data_creator::create(
      FileDialect::own, kData + "two_chromosomes.map", kData + "ribc1.txt", settings);
  settings.epistasis = false;
  try {
    RunMapping(*ribc, result, settings);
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

// A backcross in two environments whose two traits form a trait group is mapped by the
// epistasis-by-environment model of several traits, without a note.
TEST_F(MappingRunTest, TraitGroupsInEnvironmentsGetTheEpistasisByEnvironmentModel) {
  AnalysisSettings settings;
  const std::unique_ptr<data> cross =
      data_creator::create(FileDialect::own, CORAVEL_TEST_DATA "/app/bc1_env_group.map",
                           CORAVEL_TEST_DATA "/app/bc1_env_group.txt", settings);
  testing::internal::CaptureStdout();
  const std::unique_ptr<MCIM> model = create_model(cross.get(), settings);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(model, nullptr);
  const MCIM& built = *model;
  EXPECT_EQ(typeid(built), typeid(MCIM_MV_I_GE));
}

// The F2 trait-group example asks for the full epistasis model of several traits by default,
// and for its additive-by-additive form without high-order epistasis: both are built without a
// note of a stand-in model.
TEST_F(MappingRunTest, TraitGroupsOfAnF2AreMappedByTheEpistasisModelsOfSeveralTraits) {
  AnalysisSettings load_settings;
  const std::unique_ptr<data> cross =
      data_creator::create(FileDialect::own, CORAVEL_EXAMPLES "/f2_traitgroup.map",
                           CORAVEL_EXAMPLES "/f2_traitgroup.txt", load_settings);
  for (const bool high_order : {true, false}) {
    AnalysisSettings settings;
    settings.high_order_epistasis = high_order;
    testing::internal::CaptureStdout();
    const std::unique_ptr<MCIM> model = create_model(cross.get(), settings);
    const std::string note = testing::internal::GetCapturedStdout();
    EXPECT_EQ(choose_model(*cross, settings).model, high_order ? "MCIM_MV_D_IF" : "MCIM_MV_D_I");
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(note, "");
  }
}

TEST_F(MappingRunTest, TripletModelIsBuiltForAdditivePopulations) {
  // With triplets switched on the factory builds the triplet model for doubled haploids.
  AnalysisSettings settings;
  settings.triplet = true;
  EXPECT_NE(create_model(pop_.get(), settings), nullptr);
}

TEST_F(MappingRunTest, RouteWithoutDetectionMethodIsRefused) {
  AnalysisSettings settings;
  settings.interval_mapping = false;
  settings.snp_mapping = false;
  const std::string result = folder_.File("run.crv");
  try {
    RunMapping(*pop_, result, settings);
    ADD_FAILURE() << "a run without a detection method succeeded";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Invalid detection method!");
  }
  EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
