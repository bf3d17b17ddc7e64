// End-to-end tests of `coravel run` on the backcross SNP examples: the data files' SNP token
// sends the runs down the SNP route, which finds the planted QTL in walk mode (long intervals)
// and in marker mode (dense markers) and the planted epistatic pair by the pair scan, with the
// same bytes on one thread and on all cores.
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

// Rows of the first trait's table opened by key: chromosome and position (cM) of each locus.
std::vector<std::vector<std::pair<int, double>>> TableRows(const std::string& result,
                                                           const std::string& key, int loci) {
  std::vector<std::vector<std::pair<int, double>>> found;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != key) ++i;
  for (i += 2; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i]);
    found.emplace_back();
    for (int locus = 0; locus < loci; ++locus) {
      std::string label, names, position, range;
      row >> label >> names >> position >> range;
      found.back().emplace_back(std::stoi(label.substr(0, label.find('-'))),
                                std::stod(position));
    }
  }
  return found;
}

std::vector<std::pair<int, double>> QtlRows(const std::string& result) {
  std::vector<std::pair<int, double>> rows;
  for (const auto& row : TableRows(result, "_QTL_effect", 1)) rows.push_back(row[0]);
  return rows;
}

class SnpExampleRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example with the given thread count (0: the default, all cores), with fewer
  // permutations and a shorter Gibbs chain than the defaults.
  const Outcome& Example(const std::string& example, int threads,
                         const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, "own")) args.push_back(arg);
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--permutations", "100", "--gibbs", "1000"});
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

// The QTL planted at 36 cM on chromosome 1 and 72 cM on chromosome 3 (examples/README.md) are
// found within 3 cM, and nothing else.
TEST_F(SnpExampleRuns, BothScanModesFindThePlantedQtl) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    SCOPED_TRACE(example);
    const Outcome& run = Example(example, 0, {"--no-epistasis"});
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
  for (const char* example : {"bc1_snp", "bc1_snp_dense", "dh_snp_epi"}) {
    const Outcome& all_cores = Example(example, 0);
    ASSERT_EQ(all_cores.status, 0) << all_cores.err;
    const Outcome& one = Example(example, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result)) << example;
  }
}

// With epistasis (the default) the examples without a planted pair keep their two QTL, pass the
// pair stage with its messages and write the epistasis map of the scan.
TEST_F(SnpExampleRuns, PairStageRunsOnTheExamplesWithoutAPair) {
  for (const char* example : {"bc1_snp", "bc1_snp_dense"}) {
    SCOPED_TRACE(example);
    const Outcome& run = Example(example, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QtlRows(run.result).size(), 2u) << run.result;
    for (const char* text : {"Partial 2D genome scan for epistasis ......\n\n",
                             "Partial 2D genome scan complete!\n\n"}) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    EXPECT_NE(run.result.find("_plot_interval_interaction\n_critical_value 0\n\n_plot_QTL"),
              std::string::npos);
    EXPECT_NE(run.result.find("_plot_epistasis\n"), std::string::npos);
  }
}

// The pair planted between 50 cM on chromosome 2 and 60 cM on chromosome 4 (neither locus with
// an effect of its own) is found by the pair scan within 3 cM, and the QTL at 36 cM on
// chromosome 1 by the one-dimensional scan, in one environment with every option at its
// default.
TEST_F(SnpExampleRuns, DefaultRunFindsThePlantedPair) {
  std::vector<std::string> args = {"run"};
  for (const std::string& arg : ExampleFiles("dh_snp_epi", "own")) args.push_back(arg);
  const Outcome& run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::pair<int, double>> qtl = QtlRows(run.result);
  ASSERT_EQ(qtl.size(), 1u) << run.result;
  EXPECT_EQ(qtl[0].first, 1);
  EXPECT_LE(std::fabs(qtl[0].second - 36.0), 3.0) << qtl[0].second;
  const auto pairs = TableRows(run.result, "_epistasis_effect", 2);
  ASSERT_EQ(pairs.size(), 1u) << run.result;
  EXPECT_EQ(pairs[0][0].first, 2);
  EXPECT_LE(std::fabs(pairs[0][0].second - 50.0), 3.0) << pairs[0][0].second;
  EXPECT_EQ(pairs[0][1].first, 4);
  EXPECT_LE(std::fabs(pairs[0][1].second - 60.0), 3.0) << pairs[0][1].second;
  EXPECT_NE(run.result.find("_epistasis_heritability\n"), std::string::npos);
  EXPECT_NE(run.result.find("V(I)/V(P)"), std::string::npos);
}

}  // namespace
