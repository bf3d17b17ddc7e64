// `coravel group` on sexed data end to end: simulated F2 marker data in which one parent sex
// has no crossing-over are grouped into the simulated chromosomes, the sex-linked chromosome
// last, and the grouped files load in a mapping run.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "../app/app_test_files.h"
#include "grouped_files.h"
#include "tools/sim_cross.h"
#include "tools/sim_sexed_linkage.h"

namespace {

using app_test::GroupsOf;
using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;

TEST(CoravelGroupSexedTest, GroupsTheChromosomesWithTheSexLinkedOneLast) {
  ScratchFolder folder;
  sim::SimConfig config;
  config.cross = sim::CrossType::kF2;
  config.individuals = 200;
  config.chromosomes = 3;
  config.markers = {6};
  config.spacing = 10.0;
  config.missing_rate = 0.02;
  config.seed = 20261214;
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  {
    std::ofstream out(folder.File("sexed.txt"));
    sim::WriteSexedLinkageData(cross, out);
  }
  // One marker missing in every individual is left out with a note, not an abort.
  std::string text = ReadWhole(folder.File("sexed.txt"));
  {
    std::istringstream in(text);
    std::ostringstream edited;
    std::string line;
    bool markers = false;
    while (std::getline(in, line)) {
      if (line.rfind("*MarkerEnd*", 0) == 0) markers = false;
      if (markers) {
        // The second marker column of every individual: after the name, the sex, the first.
        std::size_t tab = 0;
        for (int k = 0; k < 3; ++k) tab = line.find('\t', tab) + 1;
        line[tab] = '.';
      }
      if (line.rfind("ind#", 0) == 0) markers = true;
      edited << line << "\n";
    }
    std::ofstream out(folder.File("sexed.txt"));
    out << edited.str();
  }
  const std::string map_out = folder.File("grouped.map");
  const std::string data_out = folder.File("grouped.txt");
  const Outcome grouped = RunCoravel(
      {"group", "--data", folder.File("sexed.txt"), "--map-out", map_out, "--data-out", data_out,
       "--threads", "2", "--filter-level", "0.005", "--grouping-level", "0.005"},
      folder);
  ASSERT_EQ(grouped.status, 0) << grouped.err;
  EXPECT_NE(grouped.err.find("Marker \"C1M2\" has no genotype of its classes"), std::string::npos)
      << grouped.err;

  std::vector<std::vector<std::string>> groups;
  for (const app_test::Group& group : GroupsOf(map_out, data_out)) groups.push_back(group.markers);
  ASSERT_EQ(groups.size(), 3u);
  std::set<char> autosomes;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    ASSERT_GE(groups[g].size(), 4u) << "group " << g + 1;
    for (const std::string& name : groups[g]) {
      EXPECT_EQ(name.substr(0, 2), groups[g][0].substr(0, 2)) << name;
    }
    if (g + 1 < groups.size()) autosomes.insert(groups[g][0][1]);
  }
  EXPECT_EQ(autosomes, (std::set<char>{'1', '2'}));
  EXPECT_EQ(groups.back().size(), 6u);
  EXPECT_EQ(groups.back()[0].substr(0, 2), "C3");
  // The counts of the summary: every marker read is removed by the filter, left out without
  // a genotype (counted once, not also as removed) or written (the sex-linked ones too), as
  // no group is too small here.
  std::size_t written = 0;
  for (const std::vector<std::string>& group : groups) written += group.size();
  EXPECT_NE(
      grouped.out.find("Markers read: 18, removed by the segregation filter: " +
                       std::to_string(18 - 1 - written) + ", left out without a genotype: 1\n"),
      std::string::npos)
      << grouped.out;
  EXPECT_NE(grouped.out.find("Linkage groups written: 3 with " + std::to_string(written) +
                             " markers\n"),
            std::string::npos)
      << grouped.out;

  const std::string result = folder.File("result.crv");
  const Outcome mapped = RunCoravel({"run", "--map", map_out, "--data", data_out, "--no-epistasis",
                                     "--permutations", "20", "--gibbs", "200", "--result", result},
                                    folder, result);
  EXPECT_EQ(mapped.status, 0) << mapped.err;
}

}  // namespace
