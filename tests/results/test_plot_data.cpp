// Tests of the plot-section reader: the statuses of trait blocks with and without each section,
// the numbers stored (the epistasis map transposed), Windows line ends, and the line named by
// the error of a damaged block.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "results/coravel_doc.h"
#include "results/plot_data.h"
#include "results/result_lines.h"

namespace {

const std::string kHeader = "// Result file of Coravel\n\n\n";

const std::string kProfile =
    "_plot_interval\n"
    "_critical_value 5.75\n"
    "_interval 1 2 4 ;\n"
    "10.31 14.78 19.77 ;\n"
    "\n";
// A 3 by 3 pair F map with values only above the diagonal. It is stored as the file lays it out,
// so [1][2] is 0.65.
const std::string kInteraction =
    "_plot_interval_interaction\n"
    "_critical_value 3.32\n"
    "0.00 0.52 0.84 ;\n"
    "0.00 0.00 0.65 ;\n"
    "0.00 0.00 0.00 ;\n"
    "\n";
// "_interval" and "_distance" need equal counts. 1234567.89 checks that large F values lose no
// digits.
const std::string kQtl =
    "_plot_QTL\n"
    "_critical_value 5.28\n"
    "_interval 1 1 2 ;\n"
    "_distance 0.00 1.00 0.00 ;\n"
    "0.05 1234567.89 0.03 ;\n"
    "\n";
// The x axis has 2 points and the y axis has 3. The file gives one row per y point, each holding
// one value per x point, and the reader stores them [x][y].
const std::string kEpistasis =
    "_plot_epistasis\n"
    "_critical_value 3.25\n"
    "_interval_x 26 27 ;\n"
    "_interval_y 4 4 5 ;\n"
    "_distance_x 12.7 -3.9 ;\n"
    "_distance_y 0.00 1.00 0.00 ;\n"
    "1.0 2.0 ;\n"
    "3.0 4.0 ;\n"
    "5.0 6.0 ;\n"
    "\n";
// This section follows the plot sections and ends the trait's plot block. It holds a tab, so the
// tab handling of cells is exercised.
const std::string kTables =
    "_variance_components (population mean: 10.0193\tphenotypic variance: 0.3346)\n"
    "V(G)/V(P)      V(e)/V(P)\n"
    "\n";

// The name "test.crv" must show up in every error message.
std::vector<CPlotData> Records(const std::string& text) {
  return ReadPlotRecords(ResultLines::FromText("test.crv", text));
}

// The Error text of reading the text; "" when it reads.
std::string ErrorOf(const std::string& text) {
  try {
    Records(text);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// Each case's block is followed by a second trait with profile and QTL sections. Its status shows
// that the reader finds the next "_trait" line however the first block ended, including a block of
// blank lines only.
TEST(PlotData, StatusOfEachCombinationOfSections) {
  struct Case {
    std::string block;
    int status;
  };
  const std::vector<Case> cases = {
      {kProfile + kInteraction + kQtl + kEpistasis + kTables, CPlotData::kWithEpistasis},
      {kProfile + kInteraction + kQtl + kTables, CPlotData::kWithInteraction},
      {kProfile + kQtl + kTables, CPlotData::kProfilesOnly},
      {"\n\n", CPlotData::kNoPlot},
  };
  for (const Case& c : cases) {
    const std::vector<CPlotData> records =
        Records(kHeader + "_trait 1 a\n\n" + c.block + "_trait 2 b\n\n" + kProfile + kQtl);
    ASSERT_EQ(records.size(), 2u) << c.block;
    EXPECT_EQ(records[0].m_nStatus, c.status) << c.block;
    EXPECT_EQ(records[1].m_nStatus, CPlotData::kProfilesOnly);
  }
}

// Every section present, to check each stored number against the literals above.
TEST(PlotData, NumbersOfEverySection) {
  const std::vector<CPlotData> records =
      Records(kHeader + "_trait 1 a\n\n" + kProfile + kInteraction + kQtl + kEpistasis + kTables);
  ASSERT_EQ(records.size(), 1u);
  const CPlotData& plot = records[0];
  EXPECT_DOUBLE_EQ(plot.m_dIntervalCritical, 5.75);
  EXPECT_EQ(plot.m_pIntervalIndex, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(plot.m_pIntervalF, (std::vector<double>{10.31, 14.78, 19.77}));
  EXPECT_EQ(plot.m_nIntervalCount, 3);
  EXPECT_EQ(plot.m_nInteractionRows, 3);
  EXPECT_EQ(plot.m_nInteractionCols, 3);
  EXPECT_DOUBLE_EQ(plot.m_ppInteractionF[1][2], 0.65);
  EXPECT_DOUBLE_EQ(plot.m_dQTLCritical, 5.28);
  EXPECT_EQ(plot.m_pQTLInterval, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(plot.m_pQTLDistance, (std::vector<double>{0.0, 1.0, 0.0}));
  // An F value of a million or more is read whole.
  EXPECT_DOUBLE_EQ(plot.m_pQTLF[1], 1234567.89);
  EXPECT_EQ(plot.m_nQTLCount, 3);
  EXPECT_EQ(plot.m_pEpiIntervalX, (std::vector<int>{26, 27}));
  EXPECT_EQ(plot.m_pEpiIntervalY, (std::vector<int>{4, 4, 5}));
  // Distances keep their fractions (a test point 12.7 cM into its interval stays there).
  EXPECT_EQ(plot.m_pEpiDistanceX, (std::vector<double>{12.7, -3.9}));
  // The map is stored [x][y]: the file's row is y.
  EXPECT_EQ(plot.m_nEpiRows, 2);
  EXPECT_EQ(plot.m_nEpiCols, 3);
  EXPECT_DOUBLE_EQ(plot.m_ppEpiF[0][2], 5.0);
  EXPECT_DOUBLE_EQ(plot.m_ppEpiF[1][0], 2.0);
  EXPECT_EQ(plot.m_nStatus, CPlotData::kWithEpistasis);
  // A copy is deep and equal.
  const CPlotData copy = plot;
  EXPECT_EQ(copy.m_ppEpiF, plot.m_ppEpiF);
  EXPECT_EQ(copy.m_pIntervalIndex, plot.m_pIntervalIndex);
}

// Traits 2 and 3 are separated by blank lines only, so trait 2 reads as a block without plots.
TEST(PlotData, SeekFlagTellsWhereTheReadStopped) {
  const ResultLines lines = ResultLines::FromText(
      "test.crv", kHeader + "_trait 1 a\n\n" + kProfile + kQtl + "_trait 2 b\n\n\n_trait 3 c\n");
  std::size_t line = 0;
  ASSERT_TRUE(CPlotData::SeekLine(lines, line, "_trait"));
  CPlotData first;
  // The read of trait 1 stops on the next "_trait" line and leaves the seek flag 0.
  EXPECT_EQ(first.ReadPlot(lines, line), 1);
  EXPECT_EQ(first.m_bSeekTrait, 0);
  EXPECT_EQ(lines[line], "_trait 2 b");
  // Steps past "_trait 2 b", which the first read left as the current line.
  ++line;
  CPlotData second;
  second.ReadPlot(lines, line);
  EXPECT_EQ(second.m_nStatus, CPlotData::kNoPlot);
  EXPECT_EQ(second.m_bSeekTrait, 0);
  // Clear sets the status to kWithEpistasis, sets the seek flag to 1 and empties the vectors. This
  // is a different state from that of a freshly read block without plots.
  second.Clear();
  EXPECT_EQ(second.m_nStatus, CPlotData::kWithEpistasis);
  EXPECT_EQ(second.m_bSeekTrait, 1);
  EXPECT_TRUE(second.m_pIntervalF.empty());
}

// A QTL scan with a zero critical value, empty lists and a lone ";" as its F line gives a count of
// 0. It does not lower the status below kProfilesOnly.
TEST(PlotData, EmptyQtlScanOfATraitThatWasNotScanned) {
  const std::vector<CPlotData> records =
      Records(kHeader + "_trait 1 a\n\n" + kProfile +
              "_plot_QTL\n_critical_value 0.00\n_interval ;\n_distance ;\n;\n\n" + kTables);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].m_nQTLCount, 0);
  EXPECT_EQ(records[0].m_nStatus, CPlotData::kProfilesOnly);
}

// Turns each "\n" into "\r\n". The numbers and statuses read must not change with it.
TEST(PlotData, WindowsLineEndsReadTheSame) {
  std::string text = kHeader + "_trait 1 a\n\n" + kProfile + kInteraction + kQtl + kEpistasis;
  std::string windows;
  for (char c : text) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  const std::vector<CPlotData> unix_records = Records(text);
  const std::vector<CPlotData> windows_records = Records(windows);
  ASSERT_EQ(windows_records.size(), 1u);
  EXPECT_EQ(windows_records[0].m_pQTLF, unix_records[0].m_pQTLF);
  EXPECT_EQ(windows_records[0].m_ppEpiF, unix_records[0].m_ppEpiF);
  EXPECT_EQ(windows_records[0].m_nStatus, unix_records[0].m_nStatus);
}

// Trait 1 uses marker sections in place of interval sections and adds triplet cells and a triplet
// grid. Trait 2 keeps only placeholder pair and triplet sections.
TEST(PlotData, SectionsOfTheLaterModelFamilies) {
  const std::string markers =
      "_plot_marker\n_critical_value 2.00\n_marker 1 2 3 ;\n1.00 2.00 3.00 ;\n\n"
      "_plot_marker_interaction\n_critical_value 3.00\n0 1 2 ;\n0 0 3 ;\n0 0 0 ;\n\n";
  const std::string cells =
      "_plot_interval_triplet_interaction\n_critical_value 4.00\n_interval_x 1 2 ;\n"
      "_interval_y 3 4 ;\n_interval_z 5 6 ;\n7.50 8.50 ;\n\n";
  const std::string placeholder =
      "_plot_interval_triplet_interaction\n_critical_value 0\n0 ;\n\n\n";
  // The single-marker models keep the interval-pair section without its grid.
  const std::string pair_placeholder = "_plot_interval_interaction\n_critical_value 0\n\n";
  // Two x points, one y point and two z points. Each z block ends at a blank line.
  const std::string grid =
      "_plot_triplet\n_critical_value 6.00\n_interval_x 1 2 ;\n_interval_y 3 ;\n_interval_z 5 6 ;\n"
      "_distance_x 0.00 1.00 ;\n_distance_y 0.00 ;\n_distance_z 0.00 2.00 ;\n"
      "1.00 2.00 ;\n\n3.00 4.00 ;\n\n\n";
  const std::vector<CPlotData> records =
      Records(kHeader + "_trait 1 a\n\n" + markers + cells + kQtl + grid + kTables +
              "_trait 2 b\n\n" + kProfile + pair_placeholder + placeholder + kQtl + kTables);
  ASSERT_EQ(records.size(), 2u);
  const CPlotData& plot = records[0];
  EXPECT_TRUE(plot.m_bMarkerProfile);
  EXPECT_EQ(plot.m_nInteractionRows, 3);
  // Neither triplet section raises the status above kWithInteraction.
  EXPECT_EQ(plot.m_nStatus, CPlotData::kWithInteraction);
  ASSERT_TRUE(plot.m_bHasTripletCells);
  EXPECT_EQ(plot.m_tripletCells.interval[2], (std::vector<int>{5, 6}));
  EXPECT_EQ(plot.m_tripletCells.f, (std::vector<double>{7.5, 8.5}));
  ASSERT_TRUE(plot.m_bHasTripletGrid);
  // One block per z point, one line per y point, one value per x point.
  ASSERT_EQ(plot.m_tripletGrids.size(), 1u);
  // This is the second block's only line, second value: 4.0.
  EXPECT_DOUBLE_EQ(plot.m_tripletGrids[0].f[1][0][1], 4.0);
  EXPECT_FALSE(records[1].m_bHasTripletCells);
  // A pair section header without a grid does not count as an interaction section.
  EXPECT_FALSE(records[1].m_bHasInteraction);
  EXPECT_TRUE(records[1].m_bHasQTL);
  EXPECT_EQ(records[1].m_nStatus, CPlotData::kProfilesOnly);
}

TEST(PlotData, DamagedBlocksNameTheLine) {
  const std::string trait = kHeader + "_trait 1 a\n\n";  // lines 1 to 5
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {trait + "_QTL_effect\n", "line 6: wrong format text!"},
      {trait + "_plot_interval\n_critical_value 5.75\n_interval 1 2 4 ;\n10.31 14.78 ;\n",
       "line 9: the F value line of the profile has 2 values where 3 are needed."},
      {trait + kProfile + "_plot_QTL\n_critical_value 1\n_interval 1 2 ;\n_distance 0.00 ;\n",
       "line 14: \"_distance\" has 1 entries where \"_interval\" has 2."},
      {trait + kProfile + "_plot_QTL\n_critical_value 1\n_interval\t1 2 ;\n",
       "line 13: expected the line \"_interval\", found \"_interval\t1\"."},
      {trait + kProfile + "_plot_QTL\n_critical_value x\n",
       "line 12: \"_critical_value\" needs one number."},
      {trait + kProfile + kQtl.substr(0, 40), "ends early (after line 13)"},
      {trait + kProfile + kTables, "line 11: the plot sections of the trait have no \"_plot_QTL\""},
      {trait + kProfile + "_plot_QTL\n_critical_value 1\n_interval 1 2x ;\n",
       "line 13: \"2x\" is no test point number."},
      {trait + kProfile + "_plot_QTL\n_critical_value 1\n_interval 1 0 ;\n",
       "line 13: \"0\" is no test point number."},
      {trait + "_plot_interval\n_critical_value 5.75\n_interval 1 -2 4 ;\n",
       "line 8: \"-2\" is no test point number."},
      {trait + kProfile + "_plot_interval_interaction\n_critical_value 1\n0 2 3 ;\n0 2 ;\n",
       "line 14: row 2 of the pair F map has 2 values where 3 are needed."},
      {"_trait 1 a\n", "has no line \"// Result file of Coravel\""},
      {trait, "ends early (after line 5): the trait block holds nothing."},
  };
  // Each message must hold the expected text and also the file name.
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.text);
    EXPECT_NE(message.find(c.message), std::string::npos) << message << "\nwanted: " << c.message;
    EXPECT_NE(message.find("test.crv"), std::string::npos) << message;
  }
}

// Numbers that no run writes draw empty or stray pictures: an F value that is not finite, above
// 1e+100 or negative, a critical value that is no F value, a distance that is not finite.
TEST(PlotData, NumbersNoRunWritesAreRefusedWithTheirLine) {
  const std::string trait = kHeader + "_trait 1 a\n\n";  // lines 1 to 5
  const std::string profile = "_plot_interval\n_critical_value 5.75\n_interval 1 2 4 ;\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {trait + profile + "10.31 inf 19.77 ;\n",
       "line 9: \"inf\" is no finite number of a plot (-1e+100 to 1e+100)."},
      {trait + profile + "10.31 nan 19.77 ;\n",
       "line 9: \"nan\" is no finite number of a plot (-1e+100 to 1e+100)."},
      {trait + profile + "10.31 1e308 19.77 ;\n",
       "line 9: \"1e308\" is no finite number of a plot (-1e+100 to 1e+100)."},
      {trait + profile + "10.31 -0.5 19.77 ;\n",
       "line 9: \"-0.5\" is no F value (a number from 0 to 1e+100)."},
      {trait + "_plot_interval\n_critical_value nan\n",
       "line 7: the critical value \"nan\" is no F value (a number from 0 to 1e+100)."},
      {trait + "_plot_interval\n_critical_value -inf\n",
       "line 7: the critical value \"-inf\" is no F value (a number from 0 to 1e+100)."},
      {trait + kProfile + "_plot_QTL\n_critical_value 1\n_interval 1 2 ;\n_distance 0.00 inf ;\n",
       "line 14: \"inf\" is no finite number of a plot (-1e+100 to 1e+100)."},
      {trait + kProfile + "_plot_interval_interaction\n_critical_value 1\n0 2 3 ;\n0 -2 3 ;\n",
       "line 14: \"-2\" is no F value (a number from 0 to 1e+100)."},
  };
  // The wanted text is the whole message prefix, so the file name and the line number must sit
  // directly after it.
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.text);
    EXPECT_NE(message.find("The result file \"test.crv\", " + c.message), std::string::npos)
        << message << "\nwanted: " << c.message;
  }
  // The bounds themselves are numbers of a plot.
  EXPECT_EQ(
      ErrorOf(trait + "_plot_interval\n_critical_value 0\n_interval 1 2 ;\n0 1e100 ;\n\n" + kQtl),
      "");
}

// Reading stops at ";", so the first line gives "_interval", "3", "4" and "5". A tab is part of a
// token, so "_interval\t3 4" gives two tokens.
TEST(PlotData, TokensStopAtTheRemarkSign) {
  EXPECT_EQ(PlotTokens("_interval 3 4 5 ; 6 7").size(), 4u);
  EXPECT_EQ(PlotTokens("; all remark").size(), 0u);
  EXPECT_EQ(PlotTokens("_interval\t3 4").size(), 2u);
  EXPECT_TRUE(PlotTokens("   ").empty());
}

// The quick tests of a line (its first cell, whether it holds a token) give what the whole
// split gives: tabs part the cells of a row but belong to the tokens of a plot line.
TEST(PlotData, FirstCellAndTokenTestAgreeWithTheSplit) {
  struct Case {
    std::string_view line;
    std::string_view first_cell;
    bool has_tokens;
  };
  // "\t" holds a token (the tab) yet its first cell is empty. "\r\n" holds none, so "\r" counts as
  // blank. In "x;y" the cell stops at the ";".
  const Case cases[] = {
      {"QTL_i interval_i SE", "QTL_i", true},
      {"   \t 1.5\t2", "1.5", true},
      {"\t", "", true},
      {"\tQTL", "QTL", true},
      {"  ; QTL", "", false},
      {"x;y", "x", true},
      {"\r\n", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> cells = RowCells(c.line);
    EXPECT_EQ(FirstRowCell(c.line), cells.empty() ? std::string_view() : cells[0]) << c.line;
    EXPECT_EQ(FirstRowCell(c.line), c.first_cell) << c.line;
    EXPECT_EQ(HasPlotTokens(c.line), !PlotTokens(c.line).empty()) << c.line;
    EXPECT_EQ(HasPlotTokens(c.line), c.has_tokens) << c.line;
  }
}

}  // namespace
