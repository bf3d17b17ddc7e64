// A result read with the map of another run: the result of a backcross of two chromosomes of
// five markers (tests/data/results/bc1_small.*) laid on the map of examples/f2 (five
// chromosomes of eleven markers, other names) is refused by the first marker of its effect
// tables that the map lacks, and without effect rows by the intervals its scan covers; the
// test positions of its scans must fit the lengths of the map's intervals, and the position of
// a QTL the interval its label names; every stored
// example result fits its own map.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "numerics/error.h"
#include "results/coravel_doc.h"

namespace {

const std::string kSmall = CORAVEL_TEST_DATA "/results/bc1_small";
const std::string kF2Map = CORAVEL_EXAMPLES "/f2.map";
const std::string kF2Data = CORAVEL_EXAMPLES "/f2.txt";

// The error of loading the result with the map and data files and checking it against the
// map; "" when it fits.
std::string MapError(const std::string& result, const std::string& map, const std::string& data,
                     FileDialect format = FileDialect::own) {
  CCoravelDoc document;
  document.SetResultPath(result);
  document.m_strMapPath = map;
  document.m_strDataPath = data;
  document.m_nFormat = format;
  document.LoadPopulation();
  document.LoadResult();
  try {
    document.CheckResultOnMap();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// A copy of the small result whose lines first to last (from 1) are replaced by text (removed
// when text is empty).
std::string Edited(const app_test::ScratchFolder& folder, std::size_t first, std::size_t last,
                   const std::string& text) {
  std::vector<std::string> lines;
  std::ifstream in(kSmall + ".crv");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lines.erase(lines.begin() + first - 1, lines.begin() + last);
  if (!text.empty()) lines.insert(lines.begin() + first - 1, text);
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return folder.Write("edited.crv", joined);
}

TEST(ResultOnMap, TheFirstMarkerTheMapLacksIsNamedWithItsLine) {
  EXPECT_EQ(MapError(kSmall + ".crv", kSmall + ".map", kSmall + ".txt"), "");
  EXPECT_EQ(MapError(kSmall + ".crv", kF2Map, kF2Data),
            "The result file \"" + kSmall +
                ".crv\", line 25: the marker \"C1M2\" of the interval \"C1M2-C1M3\" is not on the "
                "map \"" +
                kF2Map + "\": the result was drawn on the map of another run.");
}

TEST(ResultOnMap, MarkersOfTheMapThatFlankNoIntervalThereAreRefused) {
  app_test::ScratchFolder folder;
  // The QTL row names two markers of chromosome 2 of its own map for interval 2.
  const std::string result =
      Edited(folder, 25, 25,
             "1-2       C2M1-C2M2    28.0        24.0-39.0      0.9242      0.0821      0.000000 "
             "   ;");
  EXPECT_EQ(MapError(result, kSmall + ".map", kSmall + ".txt"),
            "The result file \"" + result +
                "\", line 25: the interval \"C2M1-C2M2\" of the QTL \"1-2\" is no interval 2 of a "
                "chromosome of the map \"" +
                kSmall + ".map\": the result was drawn on the map of another run.");
}

// A QTL moved into another interval of its chromosome, its label and markers kept (and its
// support range still around it), would be drawn where the scan never placed it.
TEST(ResultOnMap, APositionOutsideTheIntervalOfItsLabelIsRefused) {
  app_test::ScratchFolder folder;
  const std::string result =
      Edited(folder, 25, 25,
             "1-2       C1M2-C1M3    38.0        24.0-39.0      0.9242      0.0821      0.000000 "
             "   ;");
  EXPECT_EQ(MapError(result, kSmall + ".map", kSmall + ".txt"),
            "The result file \"" + result +
                "\", line 25: the QTL \"1-2\" lies at 38.0 cM, outside its interval C1M2-C1M3 "
                "(15.0-30.0 cM) on the map \"" +
                kSmall + ".map\": its position is damaged.");
  // At the interval's right marker it is still in its interval (written to one decimal).
  const std::string at_end =
      Edited(folder, 25, 25,
             "1-2       C1M2-C1M3    30.0        24.0-39.0      0.9242      0.0821      0.000000 "
             "   ;");
  EXPECT_EQ(MapError(at_end, kSmall + ".map", kSmall + ".txt"), "");
}

TEST(ResultOnMap, AResultWithoutNamesIsComparedByItsScannedIntervals) {
  app_test::ScratchFolder folder;
  // Without its "_QTL_effect" table (and the heritabilities and predictions of its rows) the
  // result names no marker.
  const std::string result = Edited(folder, 23, 41, "");
  EXPECT_EQ(MapError(result, kSmall + ".map", kSmall + ".txt"), "");
  EXPECT_EQ(MapError(result, kF2Map, kF2Data),
            "The scan of trait 1 in the result file \"" + result +
                "\" covers 2 chromosomes of 4 and 4 intervals, the map \"" + kF2Map +
                "\" has 5 chromosomes of 10, 10, 10, 10 and 10 intervals: the result was drawn on "
                "the map of another run.");
}

TEST(ResultOnMap, EveryIntervalOfTheQtlScanIsAnIntervalOfTheMap) {
  app_test::ScratchFolder folder;
  // Marker 5 ends chromosome 1: it begins no interval.
  std::ifstream in(kSmall + ".crv");
  std::string line;
  for (int k = 0; k < 13; ++k) std::getline(in, line);
  ASSERT_EQ(line.rfind("_interval 1 1 ", 0), 0u);
  const std::string result = Edited(folder, 13, 13, "_interval 5" + line.substr(11));
  EXPECT_EQ(MapError(result, kSmall + ".map", kSmall + ".txt"),
            "The scan of trait 1 in the result file \"" + result +
                "\" tests interval 5 (counted by its left marker over the whole map), which the "
                "map \"" +
                kSmall + ".map\" does not have: the result was drawn on the map of another run.");
}

// The map of the run with other distances: the same names and marker counts, so only the test
// positions of the scans tell the maps apart.
TEST(ResultOnMap, TestPositionsMustFitTheLengthsOfTheIntervals) {
  const std::string store = CORAVEL_EXAMPLES "/../tests/example_results/";
  const std::string f2_epi_map = CORAVEL_EXAMPLES "/f2_epi.map";
  const std::string f2_epi_data = CORAVEL_EXAMPLES "/f2_epi.txt";
  ASSERT_EQ(MapError(store + "f2_epi.own.crv", f2_epi_map, f2_epi_data), "");
  // Every interval 5 cM instead of 10: the scan walked 0 to 9 cM into each.
  const std::string half = CORAVEL_TEST_DATA "/results/f2_epi_half_distances.map";
  EXPECT_EQ(
      MapError(store + "f2_epi.own.crv", half, f2_epi_data),
      "The scan of trait 1 in the result file \"" + store +
          "f2_epi.own.crv\" tests interval 1 (counted by its left marker) at 6.00 cM from its "
          "left marker, beyond its length of 5.00 cM on the map \"" +
          half + "\": the result was drawn on the map of another run.");
  // One interval longer (the third of the small backcross, 15 cM, made 25): the walk would
  // have gone on past 14 cM.
  app_test::ScratchFolder folder;
  const std::string map = app_test::ReadWhole(kSmall + ".map");
  const std::size_t row = map.find("\n4\t15\t15\t");
  ASSERT_NE(row, std::string::npos);
  const auto with_row_4 = [&](const std::string& name, const std::string& cells) {
    return folder.Write(name, map.substr(0, row) + "\n4\t" + cells + "\t" + map.substr(row + 9));
  };
  const std::string longer = with_row_4("longer.map", "25\t15");
  EXPECT_EQ(MapError(kSmall + ".crv", longer, kSmall + ".txt"),
            "The scan of trait 1 in the result file \"" + kSmall +
                ".crv\" walks interval 3 (counted by its left marker) in steps of 1.00 cM up to "
                "14.00 cM, short of its length of 25.00 cM on the map \"" +
                longer + "\": the result was drawn on the map of another run.");
  // A shorter interval whose end the walk did not reach: the same test points.
  EXPECT_EQ(MapError(kSmall + ".crv", with_row_4("shorter.map", "14.5\t15"), kSmall + ".txt"), "");
}

// The stored results of every family and dialect (tests/example_results/cases.txt) with the
// map and data files of their runs: none is refused.
TEST(ResultOnMap, EveryStoredResultFitsItsOwnMap) {
  const std::string store = CORAVEL_EXAMPLES "/../tests/example_results/";
  std::ifstream cases(store + "cases.txt");
  int checked = 0;
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, word, map, data;
    FileDialect format = FileDialect::own;
    words >> name;
    while (words >> word) {
      std::string value;
      if (word == "--map" || word == "--data" || word == "--format") words >> value;
      const std::size_t at = value.find("@EX@");
      if (at != std::string::npos) value.replace(at, 4, CORAVEL_EXAMPLES);
      if (word == "--map") map = value;
      // A data file FILE:SCALE is FILE with a display scale added to its "_Genotypes" line.
      if (word == "--data") data = value.substr(0, value.find(':', value.rfind('/') + 1));
      if (word == "--format") {
        format = value == "qtlcart" ? FileDialect::qtl_cartographer : FileDialect::mapmaker;
      }
    }
    if (app_test::ReadWhole(store + name + ".crv").rfind("exit status", 0) == 0) continue;
    try {
      EXPECT_EQ(MapError(store + name + ".crv", map, data, format), "") << name;
    } catch (const Error& error) {
      ADD_FAILURE() << name << ": " << error.what();
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
