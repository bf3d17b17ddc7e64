// `coravel group` end to end: its command line, and the round trip from simulated marker data
// through grouping to a mapping run on the grouped map that finds the planted QTL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "../app/app_test_files.h"
#include "grouped_files.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"

namespace {

using app_test::Group;
using app_test::GroupsOf;
using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::WriteWhole;

// Strict levels: with hundreds of unlinked pairs, a 0.05 level links some of them by chance.
const std::vector<std::string> kStrictLevels = {"--filter-level", "0.005", "--grouping-level",
                                                "0.005"};

// Chromosome and marker number of a simulated marker name C<chromosome>M<number>.
std::pair<int, int> PlaceOf(const std::string& name) {
  const std::size_t m = name.find('M');
  return {std::stoi(name.substr(1, m - 1)), std::stoi(name.substr(m + 1))};
}

TEST(CoravelGroupTest, RoundTripFindsChromosomesOrdersAndThePlantedQtl) {
  ScratchFolder folder;
  sim::SimConfig config;
  config.cross = sim::CrossType::kBC1;
  config.individuals = 150;
  config.chromosomes = 3;
  config.markers = {8};
  config.spacing = 10.0;
  config.missing_rate = 0.02;
  config.qtl.push_back(sim::PlantedQtl{0, 1, 35.0, 0.7, 0.0, {}});
  config.heritability = 0.5;
  config.distorted_markers = 2;
  config.seed = 20261221;
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  {
    std::ofstream out(folder.File("markers.txt"));
    sim::WriteLinkageData(cross, out);
  }
  const std::string map_out = folder.File("grouped.map");
  const std::string data_out = folder.File("grouped.txt");
  std::vector<std::string> args = {
      "group",      "--data", folder.File("markers.txt"), "--map-out", map_out,
      "--data-out", data_out, "--map-function",           "haldane",   "--threads",
      "2"};
  args.insert(args.end(), kStrictLevels.begin(), kStrictLevels.end());
  const Outcome grouped = RunCoravel(args, folder);
  ASSERT_EQ(grouped.status, 0) << grouped.err;
  EXPECT_NE(grouped.err.find("Linkage Grouping ......"), std::string::npos);

  // Every group is one simulated chromosome, in its order or reversed, with a length near the
  // simulated one; the distorted markers are gone (and a few markers whose segregation departs
  // by chance may be gone as well).
  const std::vector<Group> groups = GroupsOf(map_out, data_out);
  ASSERT_EQ(groups.size(), 3u);
  std::map<int, int> group_of_chromosome;
  std::size_t kept = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::vector<std::string>& markers = groups[g].markers;
    ASSERT_GE(markers.size(), 4u);
    kept += markers.size();
    std::vector<int> numbers;
    for (const std::string& name : markers) {
      ASSERT_EQ(name[0], 'C') << name;
      const auto [chromosome, number] = PlaceOf(name);
      EXPECT_EQ(chromosome, PlaceOf(markers[0]).first) << name;
      numbers.push_back(number);
    }
    group_of_chromosome[PlaceOf(markers[0]).first] = static_cast<int>(g) + 1;
    std::vector<int> ascending = numbers, descending = numbers;
    std::sort(ascending.begin(), ascending.end());
    std::sort(descending.rbegin(), descending.rend());
    EXPECT_TRUE(numbers == ascending || numbers == descending) << "group " << g + 1;
    const double simulated = 10.0 * (ascending.back() - ascending.front());
    double length = 0.0;
    for (const double gap : groups[g].gaps) length += gap;
    EXPECT_NEAR(length, simulated, 0.3 * simulated) << "group " << g + 1;
  }
  EXPECT_EQ(group_of_chromosome.size(), 3u);
  EXPECT_GE(kept, 20u);

  // Mapping on the grouped files finds the QTL on the group of the second chromosome.
  const std::string result = folder.File("result.crv");
  const Outcome mapped =
      RunCoravel({"run", "--map", map_out, "--data", data_out, "--no-epistasis", "--permutations",
                  "100", "--gibbs", "1000", "--result", result},
                 folder, result);
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  const std::vector<std::string> lines = Lines(mapped.result);
  const auto qtl = std::find(lines.begin(), lines.end(), "_QTL_effect");
  ASSERT_NE(qtl, lines.end()) << mapped.result;
  ASSERT_LT(qtl + 2, lines.end());
  const std::string label = *(qtl + 2);
  EXPECT_EQ(std::stoi(label.substr(0, label.find('-'))), group_of_chromosome[2]) << label;
}

TEST(CoravelGroupTest, GroupsTheExampleIntoItsChromosomes) {
  ScratchFolder folder;
  std::vector<std::string> args = {"group",
                                   "--data",
                                   CORAVEL_EXAMPLES "/f2_group_linkage.txt",
                                   "--map-out",
                                   folder.File("g.map"),
                                   "--data-out",
                                   folder.File("g.txt")};
  args.insert(args.end(), kStrictLevels.begin(), kStrictLevels.end());
  const Outcome outcome = RunCoravel(args, folder);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("Markers read: 47, removed by the segregation filter: 4"),
            std::string::npos)
      << outcome.out;
  const std::vector<Group> groups = GroupsOf(folder.File("g.map"), folder.File("g.txt"));
  ASSERT_EQ(groups.size(), 4u);
  for (const Group& group : groups) {
    for (const std::string& name : group.markers) {
      EXPECT_EQ(PlaceOf(name).first, PlaceOf(group.markers[0]).first) << name;
    }
  }
}

TEST(CoravelGroupTest, CommandLineFaults) {
  ScratchFolder folder;
  const std::string data = CORAVEL_EXAMPLES "/f2_group_linkage.txt";
  const std::vector<std::string> files = {"group",
                                          "--data",
                                          data,
                                          "--map-out",
                                          folder.File("g.map"),
                                          "--data-out",
                                          folder.File("g.txt")};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = files;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {with({"--filter-level", "0.02"}), 2, "Invalid significant level for filter markers!"},
      {with({"--map-function", "morgan"}), 2,
       "The option --map-function takes haldane or kosambi, not \"morgan\" (see coravel --help)."},
      {with({"--criterion", "lod"}), 2,
       "The option --criterion takes p-value or distance, not \"lod\" (see coravel --help)."},
      {with({"--criterion", "distance", "--critical-distance", "121"}), 2,
       "Invalid critical distance for grouping!"},
      {with({"--grouping-level", "0.1"}), 2, "Invalid significant level for grouping!"},
      {with({"--min-group-size", "-1"}), 2,
       "The option --min-group-size needs a count of 0 or more, not -1."},
      {with({"--threds", "2"}), 2,
       "Unknown option \"--threds\" of coravel group; did you mean --threads? (see coravel "
       "--help)."},
      {{"group", "--data", data},
       2,
       "No grouped map file given: --map-out FILE (see coravel --help)."},
      {{"group", "--data", data, "--map-out", folder.File("g.map"), "--data-out", data},
       1,
       "The output file \"" + data + "\" is the marker data file \"" + data +
           "\": give the output a name of its own!"},
      {{"group", "--data", folder.File("absent.txt"), "--map-out", folder.File("g.map"),
        "--data-out", folder.File("g.txt")},
       1,
       "Can not open the data file \"" + folder.File("absent.txt") + "\" !"},
  };
  WriteWhole(folder.File("g.map"), "earlier");
  for (const auto& c : cases) {
    const Outcome outcome = RunCoravel(c.args, folder);
    EXPECT_EQ(outcome.status, c.status) << c.err;
    EXPECT_EQ(outcome.err.rfind("coravel: " + c.err, 0), 0u) << outcome.err;
  }
  EXPECT_EQ(ReadWhole(folder.File("g.map")), "earlier");

  const Outcome help = RunCoravel({"group", "--help"}, folder);
  EXPECT_EQ(help.status, 0);
  for (const char* text :
       {"Usage: coravel group --data FILE --map-out FILE --data-out FILE [options]",
        "(default: 0.05)", "(default: kosambi)", "(default: p-value)", "(default: 50)",
        "(default: 3)"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
