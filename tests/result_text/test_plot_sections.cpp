// The plot sections of the result file, in the fixed form of the interval models and the
// shortest form of the SNP models, against texts written out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "result_text/plot_sections.h"

namespace {

std::ostringstream FixedStream() {
  std::ostringstream text;
  text.setf(std::ios::fixed, std::ios::floatfield);
  text.setf(std::ios::left, std::ios::adjustfield);
  text.precision(2);
  return text;
}

std::ostringstream ShortestStream() {
  std::ostringstream text;
  text.precision(4);
  return text;
}

TEST(PlotSections, QtlProfileInBothNumberForms) {
  std::ostringstream fixed = FixedStream();
  WriteQtlPlot(fixed, 10.15, {1, 1, 2}, {0.0, 1.0, 0.0}, {3.5, 10.254, 0.0});
  EXPECT_EQ(fixed.str(),
            "_plot_QTL\n"
            "_critical_value 10.15\n"
            "_interval 1 1 2 ;\n"
            "_distance 0.00 1.00 0.00 ;\n"
            "3.50 10.25 0.00 ;\n"
            "\n");
  std::ostringstream shortest = ShortestStream();
  WriteQtlPlot(shortest, 10.12, {1, 1}, {0.0, 1.0}, {2.5, 0.0});
  EXPECT_EQ(shortest.str(),
            "_plot_QTL\n"
            "_critical_value 10.12\n"
            "_interval 1 1 ;\n"
            "_distance 0 1 ;\n"
            "2.5 0 ;\n"
            "\n");
}

TEST(PlotSections, IntervalProfiles) {
  std::ostringstream fixed = FixedStream();
  WriteIntervalPlot(fixed, 7.5, {1, 2, 4}, {1.0, 8.125, 0.5});
  EXPECT_EQ(fixed.str(),
            "_plot_interval\n"
            "_critical_value 7.50\n"
            "_interval 1 2 4 ;\n"
            "1.00 8.12 0.50 ;\n"
            "\n");
  // The SNP models test no interval: a section of zeros in the shortest form, as stored.
  std::ostringstream shortest = ShortestStream();
  WriteIntervalPlot(shortest, 0.0, {1, 2, 3}, {0.0, 0.0, 0.0});
  EXPECT_EQ(shortest.str(),
            "_plot_interval\n"
            "_critical_value 0\n"
            "_interval 1 2 3 ;\n"
            "0 0 0 ;\n"
            "\n");
}

TEST(PlotSections, EpistasisGridWithItsAxes) {
  std::ostringstream text = FixedStream();
  WriteEpistasisPlotHead(text, 12.5, {5, 6, 6}, {2, 3}, {0.0, 0.0, 1.0}, {4.0, 0.0});
  const double grid[2][3] = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.5}};
  for (int row = 0; row < 2; ++row) {
    WriteValueLine(text, 3, [&grid, row](int column) { return grid[row][column]; });
  }
  EndGrid(text);
  EXPECT_EQ(text.str(),
            "_plot_epistasis\n"
            "_critical_value 12.50\n"
            "_interval_x 5 6 6 ;\n"
            "_interval_y 2 3 ;\n"
            "_distance_x 0.00 0.00 1.00 ;\n"
            "_distance_y 4.00 0.00 ;\n"
            "1.00 2.00 3.00 ;\n"
            "4.00 5.00 6.50 ;\n"
            "\n");
}

TEST(PlotSections, CubeBlocksRunAlongTheFirstAxis) {
  std::ostringstream text = ShortestStream();
  WritePlotKeyword(text, "_plot_triplet", 9.5);
  WriteLabelledLine(text, "_interval_x", 2, [](int i) { return 29 + i; });
  // cell (x, y, z) holds the number xyz, so that every position shows where it was read.
  WriteCube(text, 2, 2, 3, [](int x, int y, int z) { return 100 * (x + 1) + 10 * y + z; });
  EndGrid(text);
  EXPECT_EQ(text.str(),
            "_plot_triplet\n"
            "_critical_value 9.5\n"
            "_interval_x 29 30 ;\n"
            "100 101 102 ;\n"
            "110 111 112 ;\n"
            "\n"
            "200 201 202 ;\n"
            "210 211 212 ;\n"
            "\n"
            "\n");
}

TEST(PlotSections, UntestedMapsKeepTheirSectionWithTheIntegerZero) {
  // As stored for the SNP triplet example, between "_plot_interval" and "_plot_QTL"; a stream
  // in fixed notation (where 0.0 would read "0.00") writes the same bytes.
  const char* const expected =
      "_plot_interval_interaction\n"
      "_critical_value 0\n"
      "\n"
      "_plot_interval_triplet_interaction\n"
      "_critical_value 0\n"
      "\n";
  std::ostringstream shortest = ShortestStream();
  std::ostringstream fixed = FixedStream();
  for (std::ostringstream* text : {&shortest, &fixed}) {
    WriteUntestedPlot(*text, "_plot_interval_interaction");
    WriteUntestedPlot(*text, "_plot_interval_triplet_interaction");
    EXPECT_EQ(text->str(), expected);
  }
  // The stream's own format is left as it was.
  fixed << 1.0;
  EXPECT_EQ(fixed.str().substr(fixed.str().size() - 4), "1.00");
}

TEST(PlotSections, AnEmptyListLeavesItsLineWithTheClosingMark) {
  std::ostringstream text = ShortestStream();
  WriteIntervalPlot(text, 0.0, {}, {});
  EXPECT_EQ(text.str(), "_plot_interval\n_critical_value 0\n_interval ;\n;\n\n");
}

// The interval-triplet section of a selector whose axes hold intervals 1 and 2 (first) and 5
// (second), over the interval list 1, 2, 5, 8: one item per cell, the interval list innermost;
// only (1, 5, 8) can be tested (the third interval apart from both), the rest stay 0.
TEST(PlotSections, IntervalTripletCellsRunOverTheWholeIntervalList) {
  std::ostringstream fixed = FixedStream();
  WriteIntervalTripletPlot(fixed, 6.254, {1, 2}, {5}, {1, 2, 5, 8}, [](int i, int j, int k) {
    return i == 0 && j == 0 && k == 3 ? 12.345 : 0.0;
  });
  EXPECT_EQ(fixed.str(),
            "_plot_interval_triplet_interaction\n"
            "_critical_value 6.25\n"
            "_interval_x 1 2 5 8 1 2 5 8 ;\n"
            "_interval_y 5 5 5 5 5 5 5 5 ;\n"
            "_interval_z 1 1 1 1 2 2 2 2 ;\n"
            "0.00 0.00 0.00 12.35 0.00 0.00 0.00 0.00 ;\n"
            "\n");
}

}  // namespace
