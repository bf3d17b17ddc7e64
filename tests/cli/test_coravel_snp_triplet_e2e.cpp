// End-to-end tests of `coravel run` on the SNP triplet examples: the data files ask for the
// triplet models with their three-dimensional scan, which finds the planted triplet (three
// loci without effects of their own) in marker mode and, in two environments, in walk mode,
// with the same bytes on one thread and on all cores.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::ExampleFiles;
using app_test::Lines;
using app_test::Outcome;
using app_test::WithoutTimeLine;

// Rows of the first trait's triplet table (the lines after its header, which opens with the
// cells "QTL_i" ... "QTL_k"): chromosome and position (cM) of each of the three loci.
std::vector<std::vector<std::pair<int, double>>> TripletRows(const std::string& result) {
  std::vector<std::vector<std::pair<int, double>>> found;
  const std::vector<std::string> lines = Lines(result);
  std::size_t i = 0;
  while (i < lines.size() &&
         !(lines[i].rfind("QTL_i", 0) == 0 && lines[i].find("range_k") != std::string::npos)) {
    ++i;
  }
  for (++i; i < lines.size() && !lines[i].empty() && lines[i].back() == ';'; ++i) {
    std::istringstream row(lines[i]);
    found.emplace_back();
    for (int locus = 0; locus < 3; ++locus) {
      std::string label, names, position, range;
      row >> label >> names >> position >> range;
      found.back().emplace_back(std::stoi(label.substr(0, label.find('-'))),
                                std::stod(position));
    }
  }
  return found;
}

class SnpTripletRuns : public app_test::SuiteRunsTest {
 protected:
  // The run of an example with the given thread count (0: all cores), with fewer permutations
  // and a shorter Gibbs chain than the defaults.
  const Outcome& Example(const std::string& example, int threads) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : ExampleFiles(example, "own")) args.push_back(arg);
    args.insert(args.end(), {"--permutations", "100", "--gibbs", "1000"});
    if (threads > 0) args.insert(args.end(), {"--threads", std::to_string(threads)});
    return Run(args);
  }
};

struct PlantedTriplet {
  const char* example;
  double positions[3];  // on chromosomes 2, 3 and 4
  std::vector<const char*> texts;
};

// The triplet planted on chromosomes 2, 3 and 4 (examples/README.md) is the one triplet of the
// run, each locus within 3 cM, with its tables and plot sections.
TEST_F(SnpTripletRuns, RunsFindThePlantedTriplet) {
  const PlantedTriplet cases[] = {
      {"dh_snp_triplet", {4.0, 2.0, 6.0}, {"V(T)/V(P)", "V(A+AA+AAA)/V(P)"}},
      {"dh_snp_triplet_env",
       {4.0, 8.0, 6.0},
       {"AAAE1", "AAAE2", "q^2(aaae2)", "V(TE)/V(P)", "V(AE+AAE+AAAE)/V(P)"}},
  };
  for (const PlantedTriplet& c : cases) {
    SCOPED_TRACE(c.example);
    const Outcome& run = Example(c.example, 0);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto triplets = TripletRows(run.result);
    ASSERT_EQ(triplets.size(), 1u) << run.result;
    for (int locus = 0; locus < 3; ++locus) {
      EXPECT_EQ(triplets[0][locus].first, locus + 2);
      EXPECT_LE(std::fabs(triplets[0][locus].second - c.positions[locus]), 3.0)
          << triplets[0][locus].second;
    }
    for (const char* text : {"Partial 3D genome scan for epistasis ......\n\n",
                             "Partial 3D genome scan complete!\n\n"}) {
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    EXPECT_NE(run.result.find("_plot_interval_triplet_interaction\n_critical_value 0\n\n"),
              std::string::npos);
    EXPECT_NE(run.result.find("_interval_z "), std::string::npos);
    EXPECT_NE(run.result.find(";\n_three_SNP_interaction_heritability\n"), std::string::npos);
    for (const char* text : c.texts) EXPECT_NE(run.result.find(text), std::string::npos) << text;
  }
}

TEST_F(SnpTripletRuns, OneThreadGivesTheSameBytes) {
  for (const char* example : {"dh_snp_triplet", "dh_snp_triplet_env"}) {
    const Outcome& all_cores = Example(example, 0);
    ASSERT_EQ(all_cores.status, 0) << all_cores.err;
    const Outcome& one = Example(example, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(WithoutTimeLine(one.result), WithoutTimeLine(all_cores.result)) << example;
  }
}

}  // namespace
