// End-to-end test of the result tables at output precisions below the default: every cell of
// an effect row starts under its heading, with a blank before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;

// The columns where the cells of a left-aligned heading line start.
std::vector<std::size_t> CellStarts(const std::string& heading) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < heading.size(); ++i) {
    if (heading[i] != ' ' && (i == 0 || heading[i - 1] == ' ')) starts.push_back(i);
  }
  return starts;
}

class LowPrecisionTables : public app_test::SuiteRunsTest,
                           public ::testing::WithParamInterface<int> {};

TEST_P(LowPrecisionTables, EffectRowsStayUnderTheirHeadings) {
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("f2", "own")) args.push_back(arg);
  args.insert(args.end(), {"--no-epistasis", "--permutations", "100", "--gibbs", "1000",
                           "--precision", std::to_string(GetParam())});
  const Outcome& run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> lines = Lines(run.result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  ASSERT_LT(i + 2, lines.size());
  const std::string& heading = lines[i + 1];
  ASSERT_EQ(heading.rfind("QTL", 0), 0u) << heading;
  const std::vector<std::size_t> starts = CellStarts(heading);
  // QTL, interval, position, range, then A and D, each with SE and P-Value, and the closing ";".
  ASSERT_EQ(starts.size(), 11u) << heading;
  int rows = 0;
  for (std::size_t r = i + 2; r < lines.size() && !lines[r].empty(); ++r) {
    const std::string& row = lines[r];
    ++rows;
    for (std::size_t start : starts) {
      ASSERT_LT(start, row.size()) << row;
      EXPECT_NE(row[start], ' ') << "column " << start << " of\n" << heading << "\n" << row;
      if (start > 0) {
        EXPECT_EQ(row[start - 1], ' ') << "column " << start << " of\n" << row;
      }
    }
  }
  EXPECT_GE(rows, 2);
}

INSTANTIATE_TEST_SUITE_P(Precisions, LowPrecisionTables, ::testing::Values(0, 2, 4));

}  // namespace
