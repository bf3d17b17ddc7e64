// Tests of the own map reader and writer.
#include <gtest/gtest.h>

#include "formats/format_own.h"
#include "numerics/genetic_map.h"
#include "../population/population_test_util.h"
#include "settings/analysis_settings.h"

namespace {

// Two chromosomes with 3 and 2 markers. The last row holds only chromosome 1's third marker. The
// tests below build their variants from this text by replacing substrings in it.
const std::string kTwoChromosomes =
    "_Chromosomes\t2\n_MarkerNumbers\t3\t2\n*MapBegin*\nMarker#\tChr1\tChr2\n1\t0\t0\n2\t12.5\t30\n"
    "3\t8.2\n*MapEnd*\n";

TEST(OwnMapReader, ReadsTheSectionExample) {
  AnalysisSettings settings;
  settings = AnalysisSettings();
  // g_map_function is global and outlives a test. Setting it to 0 here lets the checks below show
  // that the read itself sets it to 2 for "K".
  g_map_function = 0;
  TestPopulation pop;
  ReadMap(pop, Fixture("two_chromosomes.map"), settings.walk_speed);
  EXPECT_EQ(pop._chr_num, 2);
  EXPECT_EQ(pop._mk_num, std::vector<int>({3, 2}));
  EXPECT_EQ(pop._chr_names, std::vector<std::string>({"Chr1", "Chr2"}));
  EXPECT_EQ(pop._chr_labels, std::vector<std::string>({"1", "2"}));
  ASSERT_EQ(pop._mk_dst.size(), 2u);
  // Chromosome 1's distances are stored in file order, the first marker at 0.
  EXPECT_EQ(pop._mk_dst[0], std::vector<double>({0, 12.5, 8.2}));
  // Every row is as long as the largest marker count, 3. Chromosome 2 has only 2 markers, so its
  // third cell holds -10.0.
  EXPECT_EQ(pop._mk_dst[1], std::vector<double>({0, 30, -10.0}));
  EXPECT_EQ(pop._map_func, "K");
  // "K" goes with 2; the header test below pairs "HW" with 1 and a map without "_MapFunction" with
  // "H" and 0.
  EXPECT_EQ(g_map_function, 2);
  EXPECT_EQ(pop._dist_unit, "cM");
  EXPECT_DOUBLE_EQ(pop._dist_factor, 1.0);
  // With the default walk speed this map counts as having a long interval. With walk speed 40, in
  // the test further down, the same intervals of 12.5, 8.2 and 30 cM do not.
  EXPECT_TRUE(pop.HasLongIntvl());
}

TEST(OwnMapReader, HeaderOptions) {
  AnalysisSettings settings;
  settings = AnalysisSettings();
  ScratchFolder dir;
  // Map function hw, unit M with its distances times 100, Windows line ends.
  std::string text =
      Replaced(kTwoChromosomes, "*MapBegin*", "_MapFunction hw\n_Distance m\n*MapBegin*");
  // In Morgans the file holds the cM values divided by 100, so the read must give back 12.5 and
  // 30.
  text = Replaced(text, "12.5", "0.125");
  text = Replaced(text, "30", "0.3");
  text = Replaced(text, "8.2", "0.082");
  std::string crlf;
  // Every "\n" becomes "\r\n", so the same checks also cover Windows line ends.
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  TestPopulation pop;
  ReadMap(pop, dir.Write("m.map", crlf), settings.walk_speed);
  EXPECT_EQ(pop._map_func, "HW");
  EXPECT_EQ(g_map_function, 1);
  EXPECT_EQ(pop._dist_unit, "M");
  // Unit M gives factor 100: the file's 0.125 is stored as 12.5 cM.
  EXPECT_DOUBLE_EQ(pop._dist_factor, 100.0);
  EXPECT_DOUBLE_EQ(pop._mk_dst[0][1], 12.5);
  EXPECT_DOUBLE_EQ(pop._mk_dst[1][1], 30.0);
  // A map without "_MapFunction" read after a Kosambi map computes with Haldane.
  g_map_function = 2;
  TestPopulation plain;
  ReadMap(plain, dir.Write("p.map", kTwoChromosomes), settings.walk_speed);
  EXPECT_EQ(g_map_function, 0);
  EXPECT_EQ(plain._map_func, "H");
}

TEST(OwnMapReader, ZeroDistancesAndLimits) {
  AnalysisSettings settings;
  ScratchFolder dir;
  // Chromosome 1's third distance becomes 0 and its second 200.
  std::string text = Replaced(kTwoChromosomes, "3\t8.2", "3\t0");
  text = Replaced(text, "2\t12.5\t30", "2\t200\t30");
  TestPopulation pop;
  ReadMap(pop, dir.Write("z.map", text), settings.walk_speed);
  EXPECT_DOUBLE_EQ(pop._mk_dst[0][0], 0.0);
  EXPECT_DOUBLE_EQ(pop._mk_dst[0][1], 200.0);
  // A 0 in the first row stays 0, while a 0 further down is stored as 0.0001. 200 cM is accepted;
  // the error cases refuse 250.5.
  EXPECT_DOUBLE_EQ(pop._mk_dst[0][2], 0.0001);
}

TEST(OwnMapReader, ShortLabels) {
  TestPopulation pop;
  pop._chr_names = {"Chr12", "ChrX", "LG3a", "Chr21", "Chr20", "LinkageA"};
  // MakeChrLabel works from _chr_names alone. The labels are compared as one vector, in the order
  // of the names.
  pop.MakeChrLabel();
  EXPECT_EQ(pop._chr_labels, std::vector<std::string>({"12", "X", "3a", "1", "20", "LinkageA"}));
}

TEST(OwnMapReader, LongIntervalFlagFollowsTheWalkSpeed) {
  AnalysisSettings settings;
  ScratchFolder dir;
  // The walk speed is the only setting changed. With it the long-interval flag is expected to be
  // false for the same map.
  settings.walk_speed = 40.0;
  TestPopulation pop;
  ReadMap(pop, dir.Write("w.map", kTwoChromosomes), settings.walk_speed);
  EXPECT_FALSE(pop.HasLongIntvl());
  settings = AnalysisSettings();
}

// One malformed map. name becomes the test's name and text is the whole file. message is the
// expected text without its place, with "PATH" standing for the scratch file's path.
struct BadMap {
  const char* name;
  std::string text;
  std::string message;
};

// Test names in the output instead of a byte dump.
void PrintTo(const BadMap& c, std::ostream* os) { *os << c.name; }

class OwnMapReaderErrors : public testing::TestWithParam<BadMap> {};

TEST_P(OwnMapReaderErrors, NamesTheFault) {
  AnalysisSettings settings;
  ScratchFolder dir;
  const std::string path = dir.Write("bad.map", GetParam().text);
  // Set to a value the reader would change, so the last check can tell whether a failed read left
  // it alone.
  g_map_function = 2;
  TestPopulation pop;
  std::string expected = GetParam().message;
  const std::size_t at = expected.find("PATH");
  // "PATH" has four characters; only its first occurrence is replaced.
  if (at != std::string::npos) expected.replace(at, 4, path);
  // The message as the reader gives it, then its place, which names the file.
  const std::string message = ErrorText([&] { ReadMap(pop, path, settings.walk_speed); });
  EXPECT_EQ(WithoutPlace(message), expected);
  EXPECT_NE(message.find("file \"" + path + "\""), std::string::npos) << message;
  // The failed read leaves the object and the map function as they were.
  EXPECT_EQ(pop._chr_num, 0);
  EXPECT_TRUE(pop._mk_num.empty());
  EXPECT_TRUE(pop._mk_dst.empty());
  EXPECT_TRUE(pop._chr_names.empty());
  EXPECT_EQ(g_map_function, 2);
}

// kTwoChromosomes with one substring replaced, the form every error case uses.
std::string With(const std::string& from, const std::string& to) {
  return Replaced(kTwoChromosomes, from, to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnMapReaderErrors,
    testing::Values(
        BadMap{"NoChromosomeNumber", With("_Chromosomes\t2", "_Chromosomes"),
               "No number found after \"_Chromosomes\" in map file"},
        BadMap{"ZeroChromosomes", With("_Chromosomes\t2", "_Chromosomes 0"),
               "Invalid chromosome number after \"_Chromosomes\" in map file!"},
        BadMap{"NoChromosomesKeyword", With("_Chromosomes\t2\n", ""),
               "Can not find the keyword \"_Chromosomes\" in map file!"},
        BadMap{"NoUnit", With("*MapBegin*", "_DistanceUnit\n*MapBegin*"),
               "No distance unit found after \"_DistanceUnit\" in map file"},
        BadMap{"BadUnit", With("*MapBegin*", "_DistanceUnit mm\n*MapBegin*"),
               "Incorrect distance unit in the map file!"},
        BadMap{"NoFunction", With("*MapBegin*", "_MapFunction\n*MapBegin*"),
               "No map function found after \"_MapFunction\" in map file"},
        BadMap{"BadFunction", With("*MapBegin*", "_MapFunction Q\n*MapBegin*"),
               "Invalid map function after \"_MapFunction\" in map file!"},
        BadMap{"FewMarkerNumbers", With("\t3\t2", " 3"),
               "1 marker number(s) absent after \"_MarkerNumbers\" in map file!"},
        BadMap{"ManyMarkerNumbers", With("\t3\t2", " 3 2 2"),
               "Too many marker number specified after \"_MarkerNumbers\" in map file!"},
        BadMap{"MarkerNumberOne", With("\t3\t2", " 5 1"),
               "The 2th marker number after \"_MarkerNumbers\" is invalid in map file!\nThe marker "
               "count \"1\" of chromosome 2 is too small: a chromosome needs at least 2 markers, "
               "the ends of its intervals."},
        BadMap{"NoMapBegin", With("*MapBegin*", ""),
               "Can not find the key word \"*MAPBEGIN*\" in map file!"},
        BadMap{"NoMarkerNumbers", With("_MarkerNumbers\t3\t2\n", ""),
               "Can not find the key word \"_MarkerNumbers\" in map file!"},
        BadMap{"FewNames", With("\tChr2", ""), "1 chromosome name(s) absent in map file!"},
        BadMap{"ManyNames", With("\tChr2", "\tChr2 Chr3"),
               "Too many chromosome names specified in map file!"},
        BadMap{"FewDistances", With("2\t12.5\t30", "2\t12.5"),
               "1 distance(s) absent in line 3 in map file!"},
        BadMap{"ManyDistancesAfterBlankLine", With("3\t8.2", "\n\n3\t8.2\t1"),
               "Too many distances specified in line 4 in map file!"},
        BadMap{"TooLong", With("2\t12.5", "2\t250.5"),
               "Invalid distance of the 2th marker in the 1th chromosome!"},
        BadMap{"TooLongInMorgans", With("*MapBegin*", "_DistanceUnit M\n*MapBegin*"),
               "Invalid distance of the 2th marker in the 1th chromosome!"},
        BadMap{"Negative", With("3\t8.2", "3\t-1"),
               "Invalid distance of the 3th marker in the 1th chromosome!"},
        BadMap{"NoMapEnd", With("*MapEnd*", ""), "Can not find the key word \"*MapEnd*\"!"},
        BadMap{"DistanceNotANumber", With("3\t8.2", "3\tabc"),
               "Invalid distance \"abc\" in line 4 of map file \"PATH\"!"},
        BadMap{"ExtraLine", With("*MapEnd*", "4\n*MapEnd*"),
               "Too many distance lines in map file \"PATH\": line 5 follows the line of the "
               "last marker 3!"},
        BadMap{"MissingLine", With("3\t8.2\n", ""),
               "1 line(s) of distances absent in map file \"PATH\"!"},
        BadMap{"HugeMarkerNumber", With("\t3\t2", " 999999999 2"),
               "999999996 line(s) of distances absent in map file \"PATH\"!"}),
    [](const testing::TestParamInfo<BadMap>& info) { return std::string(info.param.name); });

// The message ends with the system's reason for the failed open, after a line break.
TEST(OwnMapReader, MissingFile) {
  AnalysisSettings settings;
  TestPopulation pop;
  EXPECT_EQ(
      WithoutPlace(ErrorText([&] { ReadMap(pop, "/nonexistent/x.map", settings.walk_speed); })),
      "Can not open the map file \"/nonexistent/x.map\" !\n\"/nonexistent/x.map\": No such "
      "file or directory");
}

// The input has no unit line, yet the output writes "_DistanceUnit cM". Every row ends with a tab,
// and the cell of chromosome 2's absent third marker is written as a blank.
TEST(OwnMapWriter, WritesTheLayout) {
  AnalysisSettings settings;
  ScratchFolder dir;
  settings = AnalysisSettings();
  TestPopulation pop;
  ReadMap(pop, dir.Write("in.map", With("*MapBegin*", "_MapFunction hw\n*MapBegin*")),
              settings.walk_speed);
  const std::string out = dir.File("out.map");
  pop.WriteMap(out, settings.precision);
  EXPECT_EQ(
      ReadText(out),
      "#\tFile format for Coravel 2.0\n\n_MapFunction\tHW\n_DistanceUnit\tcM\n_Chromosomes\t2\n"
      "_MarkerNumbers\t3\t2\t\n\n*MapBegin*\nMarker#\tChr1\tChr2\t\n1\t0\t0\t\n2\t12.5\t30\t\n"
      "3\t8.2\t \t\n*MapEnd*\n");
}

TEST(OwnMapWriter, RoundTripKeepsTheMap) {
  AnalysisSettings settings;
  ScratchFolder dir;
  settings = AnalysisSettings();
  // A map in Morgans. The third distance, 0.0123456, has seven significant digits, which the write
  // and the second read must keep for the comparison below to pass.
  std::string text = With("*MapBegin*", "_DistanceUnit M\n*MapBegin*");
  text = Replaced(text, "12.5", "0.125");
  text = Replaced(text, "\t30", "\t0.3");
  text = Replaced(text, "8.2", "0.0123456");
  TestPopulation first;
  ReadMap(first, dir.Write("in.map", text), settings.walk_speed);
  first.WriteMap(dir.File("out.map"), settings.precision);
  // The writer goes back to the file's unit: 12.5 cM is written as 0.125 under "_DistanceUnit M".
  EXPECT_NE(ReadText(dir.File("out.map")).find("_DistanceUnit\tM\n"), std::string::npos);
  EXPECT_NE(ReadText(dir.File("out.map")).find("2\t0.125\t0.3\t\n"), std::string::npos);
  TestPopulation second;
  ReadMap(second, dir.File("out.map"), settings.walk_speed);
  EXPECT_EQ(second._mk_num, first._mk_num);
  EXPECT_EQ(second._chr_names, first._chr_names);
  ASSERT_EQ(second._mk_dst.size(), first._mk_dst.size());
  for (std::size_t c = 0; c < first._mk_dst.size(); ++c) {
    ASSERT_EQ(second._mk_dst[c].size(), first._mk_dst[c].size());
    for (std::size_t j = 0; j < first._mk_dst[c].size(); ++j) {
      EXPECT_DOUBLE_EQ(second._mk_dst[c][j], first._mk_dst[c][j]);
    }
  }
  EXPECT_EQ(second._map_func, first._map_func);
  // The second read takes factor 100 from the unit line that the writer wrote.
  EXPECT_DOUBLE_EQ(second._dist_factor, 100.0);
}

TEST(OwnMapWriter, ReportsFailedWrites) {
  AnalysisSettings settings;
  TestPopulation pop;
  ReadMap(pop, Fixture("two_chromosomes.map"), settings.walk_speed);
  EXPECT_EQ(WithoutPlace(
                ErrorText([&] { pop.WriteMap("/nonexistent/dir/out.map", settings.precision); })),
            "Can not open the file to save map information!");
  // /dev/full opens but fails every write, so this reaches the check after writing. Systems
  // without it skip this part.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(WithoutPlace(ErrorText([&] { pop.WriteMap("/dev/full", settings.precision); })),
              "Can not write the map file \"/dev/full\" completely!");
  }
}

}  // namespace
