// Tests of the result file writer: the frame of the file, the gating of every section of a
// trait block, the "_plot_QTL" section and the configuration section.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "formats/data_creator.h"
#include "mcim/mcim.h"
#include "population/data.h"
#include "selection/intv_slct.h"
#include "settings/analysis_settings.h"

namespace {

// CORAVEL_TEST_DATA is a string literal macro, joined at compile time with "/mcim/".
const std::string kData = CORAVEL_TEST_DATA "/mcim/";

// A selector whose profile section is a marker line, so that its place in the file shows.
class MarkerSelector : public intv_slct {
 public:
  explicit MarkerSelector(data* pop) : intv_slct(pop, AnalysisSettings()) {}
  // Echoes the trait index and precision it was given. The expected file shows the index as
  // zero-based and the precision as 2.
  void OutputResult(int trait, std::ostream& os, int precision) const override {
    os << "_plot_interval of trait " << trait << " with " << precision << " decimals\n\n";
  }
};

// A model whose per-trait results the tests set directly.
class WriterModel : public MCIM {
 public:
  // Hands the marker selector to MCIM as the model's selector.
  WriterModel(data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<MarkerSelector>(pop), settings) {}
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
};

// Left-aligned cell of the given width.
std::string Cell(const std::string& text, int width) {
  // Pads on the right up to width. Longer text is returned whole, so a cell can overflow its
  // column.
  return text + std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, ' ');
}

// The configuration section with the default settings.
std::string DefaultConfig() {
  // The general sentence here has all three clauses, because epistasis, high-order epistasis and
  // the 2D scan are on in the default settings.
  return "_Configuration_setting_in_computation\n"
         "_General  This process performed putative QTLs mapping and their effects estimation,\n"
         " as well as epistatic QTLs detection and high-order epistasis effects estimation by 2D "
         "genomic scan.\n" +
         Cell("Replication is considered as block", 50) + Cell("no", 10) + "\n" +
         Cell("Permutation times", 50) + Cell("1000", 10) + "\n" + Cell("Gibbs Sampling Size", 50) +
         Cell("20000", 10) + "\n" + Cell("Superior Genotype Prediction", 50) + Cell("yes", 10) +
         "\n\n" + Cell("_Significance_Level_Configuration", 50) + "\n" +
         Cell("Candidate Interval and Interval Pairs", 50) + Cell("0.05", 10) + "\n" +
         Cell("Putative QTLs and Epistatic QTLs Detection", 50) + Cell("0.05", 10) + "\n" +
         Cell("QTL Effects (to present significant QTL effects)", 50) + Cell("0.05", 10) + "\n\n" +
         Cell("_Genome_Scan_Configuration", 50) + "\n" + Cell("Testing Window", 50) +
         Cell("10.00", 10) + "\n" + Cell("Walk Speed", 50) + Cell("1.00", 10) + "\n" +
         Cell("Filtration Window", 50) + Cell("10.00", 10) + "\n\n";
}

class ResultWriterTest : public ::testing::Test {
 protected:
  // The settings parsed from the files are discarded. The model is built with defaults, which
  // DefaultConfig must match.
  void SetUp() override {
    AnalysisSettings loaded;
    pop_ =
        data_creator::create(FileDialect::own, kData + "writer.map", kData + "writer.txt", loaded);
    model_ = std::make_unique<WriterModel>(pop_.get(), AnalysisSettings());
  }

  // Trait "yield" with three test points, a QTL row and every text; trait "height" with no
  // test point and only the header row of its effect table (no significant effect).
  void FillTwoTraits() {
    WriterModel& m = *model_;
    m._trait_num = 2;
    m._records.resize(2);
    // Three test points, two in interval 1 and one in interval 2, with one F value each. Trait
    // "height" gets empty lists.
    m._records[0].scan.tp_interval = {1, 1, 2};
    m._records[1].scan.tp_interval = {};
    m._records[0].scan.tp_distance = {0.0, 1.0, 0.0};
    m._records[1].scan.tp_distance = {};
    m._records[0].scan.f_value = {1.5, 12.346, 3.0};
    m._records[1].scan.f_value = {};
    m._records[0].scan.crit_f = 7.891;
    m._records[1].scan.crit_f = 0.0;
    // Effect rows are written with a trailing ";". A table with only "HEAD" is left out of the
    // file.
    m._records[0].effects.effect_rows = {"HEAD", "ROW1"};
    m._records[1].effects.effect_rows = {"HEAD"};
    m._records[0].texts.var_comp_text = "VC0\n";
    m._records[1].texts.var_comp_text = "VC1\n";
    m._records[0].texts.all_peaks_text = "AP0\n";
    m._records[1].texts.all_peaks_text = "AP1\n";
    m._records[0].texts.herit_text = "H0\n";
    m._records[1].texts.herit_text = "H1\n";
    m._records[0].texts.superior_text = "S0\n";
    m._records[1].texts.superior_text = "S1\n";
    m._records[0].texts.ind_text = "I0\n";
    m._records[1].texts.ind_text = "I1\n";
  }

  std::string Write(bool plot_interval = true, bool plot_qtl = true) {
    // Passes 4 and 15, yet the plot sections come out with 2 decimals, as the marker line and
    // "7.89" show.
    std::ostringstream out;
    model_->OutputResult(out, 4, 15, plot_interval, plot_qtl);
    return out.str();
  }

  std::unique_ptr<data> pop_;
  std::unique_ptr<WriterModel> model_;
};

TEST_F(ResultWriterTest, WholeFileWithDefaultSettings) {
  FillTwoTraits();
  // Order per trait: plot interval, plot QTL, variance components, effect table, heritability,
  // superior text. The all-peaks and individual texts are missing because their switches are off
  // by default.
  const std::string expected =
      "// Result file of Coravel\n\n\n"
      "_trait 1 yield\n\n"
      "_plot_interval of trait 0 with 2 decimals\n\n"
      "_plot_QTL\n"
      "_critical_value 7.89\n"
      "_interval 1 1 2 ;\n"
      "_distance 0.00 1.00 0.00 ;\n"
      "1.50 12.35 3.00 ;\n\n"
      "VC0\n\n"
      "_QTL_effect\nHEAD;\nROW1;\n"
      "\nH0\n\n"
      "S0\n\n"
      "_trait 2 height\n\n"
      "_plot_interval of trait 1 with 2 decimals\n\n"
      "_plot_QTL\n"
      "_critical_value 0.00\n"
      "_interval ;\n"
      "_distance ;\n"
      ";\n\n"
      "VC1\n\n"
      "\nH1\n\n"
      "S1\n\n" +
      DefaultConfig();
  EXPECT_EQ(Write(), expected);
}

TEST_F(ResultWriterTest, SectionsFollowTheirSwitches) {
  FillTwoTraits();
  model_->_settings.show_all_peaks = true;
  model_->_settings.superior_prediction = false;
  model_->_settings.individual_genotype = true;
  // Turning both plot flags off removes both plot sections. Prediction off removes S0.
  const std::string text = Write(false, false);
  EXPECT_EQ(text.find("_plot_interval"), std::string::npos);
  EXPECT_EQ(text.find("_plot_QTL"), std::string::npos);
  EXPECT_EQ(text.find("S0"), std::string::npos);
  const std::string first_block =
      "_trait 1 yield\n\nVC0\n\nAP0\n_QTL_effect\nHEAD;\nROW1;\n\nH0\n\nI0\n\n";
  EXPECT_NE(text.find(first_block), std::string::npos) << text;
  const std::string second_block = "_trait 2 height\n\nVC1\n\nAP1\n\nH1\n\nI1\n\n";
  EXPECT_NE(text.find(second_block), std::string::npos) << text;
}

TEST_F(ResultWriterTest, TraitWithoutQtlHasNoVarianceComponentsOrEffectTable) {
  WriterModel& m = *model_;
  m._trait_num = 1;
  m._records.resize(1);
  m._records[0].effects.effect_rows = {};
  m._records[0].texts.var_comp_text = "VC0\n";
  m._records[0].texts.herit_text = "";
  m._records[0].texts.superior_text = "";
  const std::string text = Write(false, false);
  // Without effect rows the variance text VC0 is not written either, and empty texts leave only
  // their bare newlines.
  EXPECT_EQ(text, "// Result file of Coravel\n\n\n_trait 1 yield\n\n\n\n\n" + DefaultConfig());
}

TEST_F(ResultWriterTest, StagesThatDidNotRunLeaveEmptyTexts) {
  // Effect estimation and prediction never ran: their lists are empty, the file still holds
  // the frame of every trait.
  model_->_trait_num = 2;
  model_->_records.resize(2);
  // Default-constructed records with empty scan lists still give a plot section with empty
  // interval and distance lines.
  const std::string text = Write(false, true);
  EXPECT_NE(text.find("_trait 2 height\n\n_plot_QTL\n_critical_value 0.00\n_interval ;\n"),
            std::string::npos)
      << text;
}

TEST_F(ResultWriterTest, ZeroTraitsGiveHeaderAndConfiguration) {
  // No trait block is written between the header and the configuration.
  EXPECT_EQ(Write(), "// Result file of Coravel\n\n\n" + DefaultConfig());
}

TEST_F(ResultWriterTest, PlotSectionUsesFixedNotationOnAFreshStream) {
  FillTwoTraits();
  std::ostringstream out;
  // The precision passed here is used as given: 3 decimals in fixed notation, with 12.346 kept and
  // 0.0 written as 0.000.
  model_->OutputPlotQtl(0, out, 3);
  EXPECT_EQ(out.str(),
            "_plot_QTL\n_critical_value 7.891\n_interval 1 1 2 ;\n_distance 0.000 1.000 0.000 ;\n"
            "1.500 12.346 3.000 ;\n\n");
}

struct ConfigCase {
  const char* name;
  bool epistasis;
  bool high_order;
  bool scan_2d;
  int permutations;
  int gibbs;
  bool rep_as_block;
  bool prediction;
  // The epistasis case adds ",\n as well as epistatic QTLs detection". High-order adds " and
  // high-order epistasis effects estimation", and with the 2D scan on, " by 2D genomic scan"
  // follows.
  const char* general;  // the "_General" sentence after "estimation"
  bool has_permutations;
  bool has_gibbs;
};

class ConfigSectionTest : public ResultWriterTest,
                          public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigSectionTest, LinesFollowTheSettings) {
  const ConfigCase& c = GetParam();
  model_->_settings.epistasis = c.epistasis;
  model_->_settings.high_order_epistasis = c.high_order;
  model_->_settings.scan_2d = c.scan_2d;
  model_->_settings.permutation_times = c.permutations;
  model_->_settings.gibbs_size = c.gibbs;
  model_->_settings.rep_as_block = c.rep_as_block;
  model_->_settings.superior_prediction = c.prediction;
  model_->_settings.walk_speed = 0.5;
  model_->_settings.sl_putative = 0.01;
  std::ostringstream out;
  // Precision 2 prints walk speed 0.5 as 0.50 and the putative level as 0.01.
  model_->OutputConfig(out, 2);
  const std::string text = out.str();
  // rfind at position 0 tests that the section starts with the heading and the general sentence.
  EXPECT_EQ(text.rfind("_Configuration_setting_in_computation\n_General  This process performed "
                       "putative QTLs mapping and their effects estimation" +
                           std::string(c.general) + ".\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(Cell("Replication is considered as block", 50) +
                      Cell(c.rep_as_block ? "yes" : "no", 10) + "\n"),
            std::string::npos);
  // In these cases the permutation line appears exactly where the count is nonzero (1000 and 100).
  // The Gibbs line behaves the same way (20000 and 500).
  EXPECT_EQ(text.find("Permutation times") != std::string::npos, c.has_permutations);
  if (c.has_permutations) {
    EXPECT_NE(text.find(Cell("Permutation times", 50) + Cell(std::to_string(c.permutations), 10)),
              std::string::npos);
  }
  EXPECT_EQ(text.find("Gibbs Sampling Size") != std::string::npos, c.has_gibbs);
  EXPECT_NE(text.find(Cell("Superior Genotype Prediction", 50) +
                      Cell(c.prediction ? "yes" : "no", 10) + "\n"),
            std::string::npos);
  EXPECT_NE(text.find(Cell("Putative QTLs and Epistatic QTLs Detection", 50) + Cell("0.01", 10)),
            std::string::npos);
  EXPECT_NE(text.find(Cell("Walk Speed", 50) + Cell("0.50", 10) + "\n"), std::string::npos);
  // The section ends with a blank line whatever the settings.
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

// The case name becomes the test name, so each name must be a valid identifier and unique.
INSTANTIATE_TEST_SUITE_P(
    Settings, ConfigSectionTest,
    ::testing::Values(
        ConfigCase{"Defaults", true, true, true, 1000, 20000, false, true,
                   ",\n as well as epistatic QTLs detection and high-order epistasis effects "
                   "estimation by 2D genomic scan",
                   true, true},
        ConfigCase{"SingleLocusFdrJackknife", false, false, false, 0, 0, true, false, "", false,
                   false},
        // The three clauses follow the settings as they stand, whatever model ran.
        ConfigCase{"HighOrderWithoutEpistasis", false, true, true, 100, 0, false, true,
                   " and high-order epistasis effects estimation by 2D genomic scan", true, false},
        ConfigCase{"EpistasisWithoutTwoDimensionalScan", true, false, false, 0, 500, false, true,
                   ",\n as well as epistatic QTLs detection", false, true}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

}  // namespace
