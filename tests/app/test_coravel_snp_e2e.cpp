// End-to-end tests of `coravel run` on the backcross SNP examples: the data files' SNP token
// sends the runs down the SNP route, which finds the planted QTL in walk mode (long intervals)
// and in marker mode (dense markers), with the same bytes on one thread and on all cores.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_files.h"

namespace {

using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;
using app_test::WithoutTimeLine;

// Rows of the first trait's "_QTL_effect" table: chromosome and position on it (cM).
std::vector<std::pair<int, double>> QtlRows(const std::string& result) {
  std::vector<std::pair<int, double>> found;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "_QTL_effect") ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i]);
    std::string label, names, position;
    row >> label >> names >> position;
    found.emplace_back(std::stoi(label.substr(0, label.find('-'))), std::stod(position));
  }
  return found;
}

class SnpExampleRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example with the given thread count (0: the default, all cores).
  const Outcome& Example(const std::string& example, int threads) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, "own")) args.push_back(arg);
    args.insert(args.end(), {"--no-epistasis", "--permutations", "100", "--gibbs", "1000"});
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

// The QTL planted at 36 cM on chromosome 1 and 72 cM on chromosome 3 (examples/README.md) are
// found within 3 cM, and nothing else.
TEST_F(SnpExampleRuns, BothScanModesFindThePlantedQtl) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    SCOPED_TRACE(example);
    const Outcome& run = Example(example, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::pair<int, double>> found = QtlRows(run.result);
    ASSERT_EQ(found.size(), 2u) << run.result;
    EXPECT_EQ(found[0].first, 1);
    EXPECT_LE(std::fabs(found[0].second - 36.0), 3.0) << found[0].second;
    EXPECT_EQ(found[1].first, 3);
    EXPECT_LE(std::fabs(found[1].second - 72.0), 3.0) << found[1].second;
    for (const char* text : {"1D genome scan for single-locus effect QTLs ......\n\n",
                             "1D genome scan complete!\n\n",
                             "Now perform genetic effect estimation ......\n\n",
                             "Computation complete, have fun!\n\n"}) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(run.out.find("Marker interval selection"), std::string::npos);
    EXPECT_EQ(run.result.rfind("// Result file of Coravel\n\n\n_trait 1 trait1\n", 0), 0u);
  }
}

TEST_F(SnpExampleRuns, OneThreadGivesTheSameBytes) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    const Outcome& all_cores = Example(example, 0);
    ASSERT_EQ(all_cores.status, 0) << all_cores.err;
    const Outcome& one = Example(example, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result)) << example;
  }
}

// The SNP models with epistasis are still to come: the run says which class it needed.
TEST_F(SnpExampleRuns, EpistasisModelIsNamedAsStillToCome) {
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("bc1_snp", "own")) args.push_back(arg);
  const Outcome& run = Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The SNP model mk_slct_I is not part of this program yet."),
            std::string::npos)
      << run.err;
}

}  // namespace
