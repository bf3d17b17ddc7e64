// `coravel group` end to end: its command line, and the round trip from simulated marker data
// through grouping to a mapping run on the grouped map that finds the planted QTL.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../app/app_test_files.h"
#include "cli/group_options.h"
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

// The strictest levels: the segregation filter at 0.005 and the linkage test at LOD 7.879.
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
  // A draw whose segregation filter at 0.05 keeps markers of every chromosome (with 8 linked
  // markers, a chance departure of one chromosome can take all of them out).
  config.seed = 20261222;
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
  // Every grouping option at its default (the linkage test at LOD 3.841).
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
  // With every option at its default and at the strictest levels: four groups, each the
  // markers of one chromosome.
  for (const bool strict : {false, true}) {
    ScratchFolder folder;
    std::vector<std::string> args = {"group",
                                     "--data",
                                     CORAVEL_EXAMPLES "/f2_group_linkage.txt",
                                     "--map-out",
                                     folder.File("g.map"),
                                     "--data-out",
                                     folder.File("g.txt")};
    if (strict) args.insert(args.end(), kStrictLevels.begin(), kStrictLevels.end());
    const Outcome outcome = RunCoravel(args, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Markers read: 47, removed by the segregation filter: 4"),
              std::string::npos)
        << outcome.out;
    const std::vector<Group> groups = GroupsOf(folder.File("g.map"), folder.File("g.txt"));
    ASSERT_EQ(groups.size(), 4u) << strict;
    std::set<int> chromosomes;
    std::size_t kept = 0;
    for (const Group& group : groups) {
      chromosomes.insert(PlaceOf(group.markers[0]).first);
      kept += group.markers.size();
      for (const std::string& name : group.markers) {
        EXPECT_EQ(PlaceOf(name).first, PlaceOf(group.markers[0]).first) << name;
      }
    }
    EXPECT_EQ(chromosomes, (std::set<int>{1, 2, 3, 4})) << strict;
    // The 43 markers the filter keeps are all placed.
    EXPECT_EQ(kept, 43u) << strict;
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
       "The option --map-function takes haldane or kosambi, not \"morgan\" (see coravel group "
       "--help)."},
      {with({"--criterion", "lod"}), 2,
       "The option --criterion takes p-value or distance, not \"lod\" (see coravel group "
       "--help)."},
      {with({"--criterion", "distance", "--critical-distance", "121"}), 2,
       "Invalid critical distance for grouping!"},
      // A value of the other criterion is checked too: given, it is never passed over.
      {with({"--critical-distance", "130"}), 2, "Invalid critical distance for grouping!"},
      {with({"--criterion", "p-value", "--critical-distance", "-1"}), 2,
       "Invalid critical distance for grouping!"},
      {with({"--criterion", "distance", "--grouping-level", "0.1"}), 2,
       "Invalid significant level for grouping!"},
      {with({"--grouping-level", "0.1"}), 2, "Invalid significant level for grouping!"},
      {with({"--min-group-size", "-1"}), 2,
       "The option --min-group-size needs a count of 0 or more, not -1 (see coravel group "
       "--help)."},
      {with({"--threds", "2"}), 2,
       "Unknown option \"--threds\" of coravel group; did you mean --threads? (see coravel "
       "group --help)."},
      {{"group", "--data", data},
       2,
       "No grouped map file given: --map-out FILE (see coravel group --help)."},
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
        "(default: 3)", "0.05   LOD 3.841", "0.025  LOD 5.024", "0.01   LOD 6.635",
        "0.005  LOD 7.879", "(default: 0.05, LOD 3.841)",
        "under --criterion\n                          distance, 0 to 120 (default: 50); like "
        "--grouping-level it is\n                          checked whenever it is given"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

// A value of the criterion that is not used is read and kept when it lies in its range.
TEST(CoravelGroupTest, TheValueOfTheOtherCriterionIsKeptWithinItsRange) {
  const std::vector<std::string> files = {"--data", "d.txt",      "--map-out",
                                          "g.map",  "--data-out", "g.txt"};
  const auto parsed = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = files;
    args.insert(args.end(), extra.begin(), extra.end());
    return ParseGroupOptions(args).settings;
  };
  for (const char* distance : {"0", "120"}) {
    const LinkageSettings settings = parsed({"--critical-distance", distance});
    EXPECT_EQ(settings.grouping_criterion, 0);
    EXPECT_EQ(settings.critical_distance, std::stod(distance));
  }
  const LinkageSettings by_distance =
      parsed({"--criterion", "distance", "--grouping-level", "0.005"});
  EXPECT_EQ(by_distance.grouping_criterion, 1);
  EXPECT_EQ(by_distance.grouping_level, 0.005);
}

// The outputs are checked before the marker data are read, with the reason; an output that
// cannot be written costs no grouping, and the earlier outputs stay as they were.
TEST(CoravelGroupTest, OutputsAreCheckedBeforeTheWork) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("adir"));
  const std::string fifo = folder.File("pipe.map");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string map = folder.Write("g.map", "earlier map");
  const std::string data = folder.Write("g.txt", "earlier data");
  // The marker data file does not exist: a message about it would mean the outputs were
  // checked after the reading.
  const std::string absent = folder.File("absent.txt");
  const std::string no_file = "it is no regular file (a device, a pipe or a socket)";
  const struct {
    std::string map_out;
    std::string data_out;
    std::string err;
  } cases[] = {
      {folder.File("adir"), data,
       "Unable to open the file " + folder.File("adir") + "!\n\"" + folder.File("adir") +
           "\": it is a folder"},
      {map, folder.File("adir"),
       "Unable to open the file " + folder.File("adir") + "!\n\"" + folder.File("adir") +
           "\": it is a folder"},
      {fifo, data, "Unable to open the file " + fifo + "!\n\"" + fifo + "\": " + no_file},
      {map, "/dev/null",
       "Unable to open the file /dev/null!\n\"/dev/null\": " + no_file},
      {map, folder.File("none/g.txt"),
       "Unable to open the file " + folder.File("none/g.txt") + "!\n\"" +
           folder.File("none/g.txt") + "\": No such file or directory"},
      {map, map,
       "The grouped map file and the grouped data file are the same file \"" + map +
           "\": give each a name of its own!"},
      {folder.File("new.map"), folder.File("adir/../new.map"),
       "The grouped map file and the grouped data file are the same file \"" +
           folder.File("new.map") + "\": give each a name of its own!"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunCoravel(
        {"group", "--data", absent, "--map-out", c.map_out, "--data-out", c.data_out}, folder, "",
        60);
    EXPECT_EQ(outcome.status, 1) << c.err;
    EXPECT_EQ(outcome.err, "coravel: " + c.err + "\n");
  }
  EXPECT_EQ(ReadWhole(map), "earlier map");
  EXPECT_EQ(ReadWhole(data), "earlier data");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"adir", "g.map", "g.txt", "pipe.map",
                                                      "stderr.txt", "stdout.txt"}));
}

// Marker data that are no regular file are refused without waiting for a writer of a pipe.
TEST(CoravelGroupTest, MarkerDataMustBeARegularFile) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& input : {fifo, std::string("/dev/zero")}) {
    const Outcome outcome =
        RunCoravel({"group", "--data", input, "--map-out", folder.File("g.map"), "--data-out",
                    folder.File("g.txt")},
                   folder, "", 60);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.err, "coravel: Can not open the data file \"" + input + "\" !\n\"" + input +
                               "\": it is no regular file (a device, a pipe or a socket)\n");
  }
  // A line without end is refused by its number before it fills the memory.
  const std::string endless = folder.Write("endless.txt", "_Population\tF2\n");
  std::filesystem::resize_file(endless, (std::size_t{64} << 20) + 100);
  const Outcome outcome = RunCoravel({"group", "--data", endless, "--map-out",
                                      folder.File("g.map"), "--data-out", folder.File("g.txt")},
                                     folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "coravel: Can not open the data file \"" + endless + "\" !\n\"" +
                             endless + "\": line 2 is longer than 67108864 bytes\n");
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"endless.txt", "pipe.txt", "stderr.txt", "stdout.txt"}));
}

// When the segregation filter leaves no marker, the run is refused with the reason and the
// earlier outputs stay.
TEST(CoravelGroupTest, NoMarkerLeftByTheFilterIsRefused) {
  ScratchFolder folder;
  std::string text =
      "_Population\tF2\n_Genotypes\t8\n_TotalMarker\t3\n_MarkerCode\tP1=A\tP2=B\tF1=H\n\n"
      "*MarkerBegin*\nind#\tSex\tM1\tM2\tM3;\n";
  for (int k = 1; k <= 8; ++k) text += "I" + std::to_string(k) + "\t0\tA\tA\tA;\n";
  text += "*MarkerEnd*\n";
  const std::string markers = folder.Write("markers.txt", text);
  const std::string map = folder.Write("g.map", "earlier map");
  const std::string data = folder.Write("g.txt", "earlier data");
  const Outcome outcome =
      RunCoravel({"group", "--data", markers, "--map-out", map, "--data-out", data}, folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "coravel: No marker survives the segregation filter: the genotype counts of all 3 "
            "marker(s) depart from the ratios the population F2 predicts (chi-square test at the "
            "level 0.05)!\n");
  EXPECT_EQ(ReadWhole(map), "earlier map");
  EXPECT_EQ(ReadWhole(data), "earlier data");
}

// When no group is large enough to be written (four unlinked markers), the run is refused
// with the reason and nothing is written: a map without a chromosome is no input of a mapping
// run. A smallest group size of 1 writes no group of one marker either.
TEST(CoravelGroupTest, NoGroupLargeEnoughIsRefused) {
  ScratchFolder folder;
  std::string text =
      "_Population\tF2\n_Genotypes\t64\n_TotalMarker\t4\n_MarkerCode\tP1=A\tP2=B\tF1=H\n\n"
      "*MarkerBegin*\nind#\tSex\tM1\tM2\tM3\tM4;\n";
  // Individual k has the base-4 digits d0, d1, d2 (each of 0 to 3 read as A, H, H, B): M1 to
  // M3 show them, M4 their sum modulo 4; every pair of markers exactly independent.
  for (int k = 0; k < 64; ++k) {
    const int d0 = k % 4, d1 = k / 4 % 4, d2 = k / 16;
    text += "I" + std::to_string(k + 1) + "\t0";
    for (const int digit : {d0, d1, d2, (d0 + d1 + d2) % 4}) {
      text += std::string("\t") + "AHHB"[digit];
    }
    text += ";\n";
  }
  text += "*MarkerEnd*\n";
  const std::string markers = folder.Write("markers.txt", text);
  const std::string map = folder.File("g.map");
  const std::string data = folder.File("g.txt");
  for (const std::string smallest : {"3", "1"}) {
    const Outcome outcome = RunCoravel({"group", "--data", markers, "--map-out", map, "--data-out",
                                        data, "--min-group-size", smallest},
                                       folder);
    EXPECT_EQ(outcome.status, 1) << smallest;
    EXPECT_NE(outcome.err.find("coravel: No linkage group has the " +
                               std::string(smallest == "3" ? "3" : "2") +
                               " markers a written group needs (the largest group formed has 1 "
                               "marker(s)): no grouped map or marker data is written!\n"),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(map));
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

// Marker data that a mapping run would refuse once grouped are refused before anything is
// written, with the run's message: a marker name or an individual name given twice, and a trait
// section with a record repeated or lost, two records of one individual (and none of another),
// a damaged value, a record of an individual without genotypes, a misspelt "*TraitBegin*", a
// section cut short, or the header lines of a trait section with no section after the markers.
// The damaged copies are made from a backcross of 50 individuals and 17 markers
// (tests/data/linkage/bc1_markers.txt), which groups.
TEST(CoravelGroupTest, DataThatTheRunRefusesAreRefusedBeforeGrouping) {
  const std::vector<std::string> whole =
      Lines(ReadWhole(CORAVEL_TEST_DATA "/linkage/bc1_markers.txt"));
  ASSERT_EQ(whole[13 - 1].rfind("ind#\tSex\tC1M4\tC3M1\tC3M4\t", 0), 0u);
  struct Case {
    const char* what;
    std::size_t line;  // from 1; the line replaced, or the last line kept when text is empty
    std::string text;
    std::string error;  // after "coravel: ", with @ for the path of the damaged copy
  };
  std::string named_twice = whole[13 - 1];
  named_twice.replace(named_twice.find("C3M4"), 4, "C3M3");
  ASSERT_EQ(whole[15 - 1].rfind("I02\t", 0), 0u);
  const std::string individual_twice = "I01" + whole[15 - 1].substr(3);
  const Case cases[] = {
      {"intact", 0, "", ""},
      {"marker named twice", 13, named_twice,
       "The marker name \"C3M3\" is given twice in the data file \"@\" (line 13): every marker "
       "needs a name of its own!\n"},
      {"individual named twice", 15, individual_twice,
       "The individual name \"I01\" is given twice in the marker section of the data file, in "
       "lines 14 and 15: the trait records of the name could belong to either genotype record, "
       "so every genotyped individual needs a name of its own!\nIn line 15 of the marker data "
       "file \"@\", at \"I01\".\n"},
      {"trait record twice", 70, whole[69 - 1] + "\n" + whole[70 - 1],
       "Too many trait data lines specified in data file!\nThe trait records in lines 69 and 70 "
       "both hold ind. I02: is one of them repeated?\nIn line 70 of the marker data file "
       "\"@\", at \"I02\".\n"},
      {"trait record lost", 70, " ", "~1 trait data line(s) absent in data file!"},
      {"trait record of one individual twice and of another none", 69, "I01\t10.4219\t;",
       "Ind. I01 has two trait records in the data file \"@\" (trait data lines 1 and 2), which "
       "has no replications: remove one record or set \"_Replications\" to \"yes\"!\nIn line 69 "
       "of the marker data file \"@\", at \"I01\".\n"},
      {"trait section begun by a misspelt keyword", 66, "*TraitBegim*",
       "Can not find the key word \"*TraitBegin*\" in data file!\nIn line 66 of the marker data "
       "file \"@\", at \"*TraitBegim*\".\n"},
      {"trait value of two points", 69, "I02\t1..2\t;",
       "Invalid trait value \"1..2\" of trait \"trait1\" in trait record 2: a value is a number "
       "or \".\" for a missing one!\nIn line 69 of the marker data file \"@\", at \"1..2\".\n"},
      {"trait value inf", 69, "I02\tinf\t;",
       "Invalid trait value \"inf\" of trait \"trait1\" in trait record 2: a value is a number "
       "or \".\" for a missing one!\nIn line 69 of the marker data file \"@\", at \"inf\".\n"},
      {"trait record of no genotyped individual", 69, "I99\t10.4219\t;",
       "No predefined ind. I99 in data file!\nIn line 69 of the marker data file \"@\", at "
       "\"I99\".\n"},
      {"cut in the trait section", 90, "",
       "Can not find the key word \"*TraitEnd*\" in data file!\nIn the marker data file "
       "\"@\".\n"},
      {"trait header without a trait section", 64, "",
       "Can not find the key word \"*TraitBegin*\" in data file!\nIn the marker data file "
       "\"@\".\nThe header announces trait records (\"_Observations\" in line 5) but no trait "
       "section follows \"*MarkerEnd*\": add the section, or leave the header lines of the trait "
       "section out of marker data without trait records.\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> lines = whole;
    if (c.line > 0 && c.text.empty()) lines.resize(c.line);
    if (!c.text.empty()) lines[c.line - 1] = c.text;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const std::string markers = folder.Write("markers.txt", text);
    const std::string map = folder.Write("g.map", "earlier map");
    const std::string data = folder.Write("g.txt", "earlier data");
    const Outcome outcome = RunCoravel(
        {"group", "--data", markers, "--map-out", map, "--data-out", data, "--threads", "1"},
        folder);
    if (c.error.empty()) {
      EXPECT_EQ(outcome.status, 0) << c.what << ": " << outcome.err;
      continue;
    }
    std::string error = c.error;
    for (std::size_t at = error.find('@'); at != std::string::npos; at = error.find('@', at + 1)) {
      error.replace(at, 1, markers);
    }
    EXPECT_EQ(outcome.status, 1) << c.what;
    if (error[0] == '~') {
      EXPECT_NE(outcome.err.find(error.substr(1)), std::string::npos) << c.what << outcome.err;
    } else {
      EXPECT_EQ(outcome.err, "coravel: " + error) << c.what;
    }
    EXPECT_EQ(ReadWhole(map), "earlier map") << c.what;
    EXPECT_EQ(ReadWhole(data), "earlier data") << c.what;
  }
}

TEST(CoravelGroupTest, HelpSaysWhatAReaderOfTheOutputsMayRelyOn) {
  ScratchFolder folder;
  const Outcome help = RunCoravel({"group", "--help"}, folder);
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"Both outputs are checked before the work",
                           "both are written in full beside their targets before either",
                           "the second fails the first gets its earlier file back",
                           "take turns", "A replaced file keeps its permission bits."}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
