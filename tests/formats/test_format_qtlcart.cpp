// Tests of the QTL Cartographer map and cross files: reading hand-made files, the messages for
// malformed ones, and exports read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/data_creator.h"
#include "formats/format_qtlcart.h"
#include "numerics/genetic_map.h"
#include "tests/population/format_test_util.h"

namespace {

// Many tests edit these fixtures' text with Replace, so they depend on its exact spacing, such as
// "-f   2" and "-l      1 |  12.5000 30.0000".
const std::string kMap = Fixture("qtlcart/basic.map");
const std::string kCross = Fixture("qtlcart/basic.cro");

// A map read from text, for the variants of the fixture.
void ReadMapText(Probe& pop, const ScratchDir& dir, const std::string& text) {
  ReadMapCart(pop, dir.Write("variant.map", text));
}

TEST(QtlCartMap, ReadsTheFixture) {
  // Reset so the check below shows that the read sets Kosambi, 2, itself.
  g_map_function = 0;
  Probe pop(1);
  ReadMapCart(pop, kMap);
  EXPECT_EQ(pop._chr_num, 2);
  // The sum of the two chromosomes' 3 and 2 markers.
  EXPECT_EQ(pop._total_mk, 5);
  EXPECT_EQ(pop._mk_num, (std::vector<int>{3, 2}));
  ASSERT_EQ(pop._mk_dst.size(), 2u);
  // Each row has four cells, one per table row from "-l 0" to "-l 3". Cells past a chromosome's
  // markers read as -10.0 even where the table holds 0.0000, as chromosome 1's row 3 and
  // chromosome 2's row 2 do.
  EXPECT_EQ(pop._mk_dst[0], (std::vector<double>{0.0, 12.5, 8.2, -10.0}));
  EXPECT_EQ(pop._mk_dst[1], (std::vector<double>{0.0, 30.0, -10.0, -10.0}));
  EXPECT_EQ(pop._mk_names,
            (std::vector<std::vector<std::string>>{{"m1", "m2", "m3"}, {"m4", "m5"}}));
  // Names are stored upper-cased; the writer writes them back as "CHR1".
  EXPECT_EQ(pop._chr_names, (std::vector<std::string>{"CHR1", "CHR2"}));
  EXPECT_EQ(pop._map_func, "K");
  EXPECT_EQ(g_map_function, 2);
  // With "-u c" the unit is stored as "C"; without any "-u" it is "cM", as the next test expects.
  EXPECT_EQ(pop._dist_unit, "C");
  EXPECT_EQ(pop._dist_factor, 1.0);
}

TEST(QtlCartMap, OptionsOfTheHeader) {
  ScratchDir dir;
  const std::string text = ReadText(kMap);
  {
    // Without "-f" and "-u": Haldane in cM, also after a Kosambi map.
    g_map_function = 2;
    Probe pop(1);
    ReadMapText(pop, dir,
                Replace(Replace(text, "-f   2  Map function [1,8]:  Haldane is 1\n", ""),
                        "-u   c    The units of measurement is centiMorgans.\n", ""));
    EXPECT_EQ(pop._map_func, "H");
    EXPECT_EQ(g_map_function, 0);
    EXPECT_EQ(pop._dist_unit, "cM");
    EXPECT_EQ(pop._dist_factor, 1.0);
  }
  {
    Probe pop(1);
    // Function 5 is read as Haldane, like an absent option; 9 is refused among the malformed
    // cases.
    ReadMapText(pop, dir, Replace(text, "-f   2", "-f   5"));
    EXPECT_EQ(pop._map_func, "H");
    EXPECT_EQ(g_map_function, 0);
  }
  {
    // Morgans: every distance times 100.
    Probe pop(1);
    ReadMapText(pop, dir, Replace(text, "-u   c", "-u   m"));
    EXPECT_EQ(pop._dist_unit, "M");
    // 12.5 and 30, read as Morgans, become 1250 and 3000 cM.
    EXPECT_EQ(pop._mk_dst[0][1], 1250.0);
    EXPECT_EQ(pop._mk_dst[1][1], 3000.0);
  }
  {
    // The unit is read by its first letter, in any case, as QTL Cartographer reads it.
    for (const char* unit : {"-u   cM", "-u   centiMorgans", "-U   C", "-units c"}) {
      Probe pop(1);
      ReadMapText(pop, dir, Replace(text, "-u   c", unit));
      EXPECT_EQ(pop._dist_unit, "C") << unit;
      EXPECT_EQ(pop._mk_dst[0][1], 12.5) << unit;
    }
    for (const char* unit : {"-u   M", "-u   Morgans"}) {
      Probe pop(1);
      ReadMapText(pop, dir, Replace(text, "-u   c", unit));
      EXPECT_EQ(pop._dist_unit, "M") << unit;
      EXPECT_EQ(pop._mk_dst[0][1], 1250.0) << unit;
    }
  }
  {
    // A zero distance stays 0 on the first row and becomes 0.01 cM further down.
    Probe pop(1);
    ReadMapText(pop, dir,
                Replace(text, "-l      1 |  12.5000 30.0000", "-l      1 |   0.0000 30.0000"));
    EXPECT_EQ(pop._mk_dst[0][0], 0.0);
    // Row 0 keeps its 0; row 1's 0 becomes 0.01 cM.
    EXPECT_EQ(pop._mk_dst[0][1], 0.01);
  }
  {
    // Without a chromosome-name block the chromosomes are numbered.
    Probe pop(1);
    // Everything from the block's title on is cut. The marker names before it stay.
    ReadMapText(pop, dir, text.substr(0, text.find("Names of the Chromosomes")));
    EXPECT_EQ(pop._chr_names, (std::vector<std::string>{"Ch1", "Ch2"}));
  }
}

TEST(QtlCartMap, SurplusZeroCellsKeepTheirColumn) {
  ScratchDir dir;
  // Two chromosomes with 4 and 2 markers. Row 2's second 0.0000 is chromosome 2's closing cell,
  // and row 4 holds a cell for chromosome 1 only.
  const std::string table =
      "-c 2\n-i 6\nMarker | 1 2\n----\n"
      "-l 0 | 0.0000 0.0000\n"
      "-l 1 | 10.0000 20.0000\n"
      "-l 2 | 11.0000 0.0000\n"
      "-l 3 | ROW3\n"
      "-l 4 | 0.0000\n"
      "----\n-Number | 4 2\n-b MarkerNames\n1 1 a\n1 2 b\n1 3 c\n1 4 d\n2 1 e\n2 2 f\n"
      "-e MarkerNames\n";
  {
    // A closing "0.0000" of the ended second chromosome behind the first one's value.
    Probe pop(1);
    ReadMapText(pop, dir, Replace(table, "ROW3", "12.0000 0.0000"));
    // Rows have five cells, "-l 0" to "-l 4". Row 4's 0.0000 lies past chromosome 1's four markers
    // and reads as -10.
    EXPECT_EQ(pop._mk_dst[0], (std::vector<double>{0.0, 10.0, 11.0, 12.0, -10.0}));
    EXPECT_EQ(pop._mk_dst[1], (std::vector<double>{0.0, 20.0, -10.0, -10.0, -10.0}));
  }
  // The surplus cell in front of the value: which value belongs to the first chromosome is
  // not clear, so the row is refused rather than read as 0.
  Probe pop(1);
  EXPECT_EQ(WithoutPlace(
                ErrorOf([&] { ReadMapText(pop, dir, Replace(table, "ROW3", "0.0000 12.0000")); })),
            "Too many distances specified in line 5 in map file!");
}

// A variant of the fixture, from replaced by to, and the message its read must fail with.
struct MapCase {
  const char* from;
  const char* to;
  const char* message;  // exact; a leading '~' asks only for the text after it to be contained
};

TEST(QtlCartMap, MalformedFilesAreRefused) {
  // Each case changes one place of the fixture. A unit is read by its first letter, so "x" and
  // "0.01" both fail. The '~' cases check only the part given.
  const MapCase cases[] = {
      {"-f   2", "-f   9", "Invalid map function after \"-f\" in map file!"},
      {"-f   2  Map function [1,8]:  Haldane is 1\n", "-f\n",
       "No map function found after \"-f\" in map file"},
      {"-f   2", "-f   2x", "~Invalid number \"2x\" after \"-f\" in line 8 of the map file"},
      {"-u   c", "-u   x", "Incorrect distance unit in the map file!"},
      {"-u   c", "-u   0.01", "Incorrect distance unit in the map file!"},
      {"-c          2", "-c          0", "Invalid chromosome number after \"-c\" in map file!"},
      {"-c          2  Number of chromosomes.\n", "",
       "Can not find the keyword \"-c\" in map file!"},
      {"-i          5  Total number of markers.\n", "-i\n",
       "No number found after \"-i\" in map file"},
      {"Marker    |", "Mxrker    |", "Can not find the key word \"Marker\" in map file!"},
      {"-Number   |       3       2", "-Number   |       3",
       "1 marker number(s) absent after \"-Number\" in map file!"},
      {"-Number   |       3       2", "-Number   |       3       2       2",
       "Too many marker number specified after \"-Numbers\" in map file!"},
      {"-Number   |       3       2", "-Number   |       3       1",
       "The 2th marker number after \"-Numbers\" is invalid in map file!\nThe marker count \"1\" "
       "of chromosome 2 is too small: a chromosome needs at least 2 markers, the ends of its "
       "intervals."},
      {"-Number", "-Numbr", "Can not find the keyword \"-Number\" in map file!"},
      {"----------------------------\n-l      0", "-l      0",
       "~A rule of \"-\" must follow the header of the distance table in line 24 of the map"},
      {"-l      3 |   0.0000        ", "-l      3 |   0.0000  5.0000",
       "Too many distances specified in line 5 in map file!"},
      {"-l      2 |   8.2000  0.0000\n", "",
       "~The distance row numbered \"3\" stands where row 2 belongs (the rows are numbered from "
       "0): a row is missing or out of order in line 27 of the map file"},
      {"-l      1 |  12.5000", "-l      2 |  12.5000",
       "~The distance row numbered \"2\" stands where row 1 belongs"},
      {"-l      1 |  12.5000 30.0000\n-l      2 |   8.2000  0.0000\n", "",
       "~The distance table ends after 2 row(s), but chromosome 1 has 3 markers in line 27 of "
       "the map file"},
      {"-l      3 |   0.0000        \n", "-l      3 |   0.0000        \n-l      4 |\n",
       "~Too many rows in the distance table"},
      {"12.5000", "12.5x00",
       "~Invalid distance \"12.5x00\" of chromosome 1 in line 26 of the map file"},
      {"    2    2 m5\n", "",
       "Less marker names in chromosome 2 than the number defined before!\nChromosome 2 has 2 "
       "markers on the \"-Number\" line and 1 name(s) in the block \"-b MarkerNames\" of the map "
       "file."},
      {"    1    3 m3\n", "    1    3 m3\n    1    4 m6\n",
       "More marker names in chromosome 1 than the number defined before!\nChromosome 1 has 3 "
       "markers on the \"-Number\" line and 4 name(s) in the block \"-b MarkerNames\" of the map "
       "file."},
      {"    2    2 m5\n", "    3    2 m5\n", "~Invalid chromosome number \"3\" of marker \"m5\""},
      {"    2    2 m5\n", "    2    2 m5 extra\n", "~A marker name line needs three entries"},
      {"-b MarkerNames", "-b Markernamen",
       "Cannot find the marker names start keyword \"-b MarkerNames\" in map file!"},
      {"    2            chr2\n", "",
       "1 chromosome name(s) absent in data file!\nThe block \"-b ChromosomeNames\" of the map "
       "file (line 48) names 1 chromosome(s), and the map has 2."},
      {"    2            chr2\n", "    2            chr2\n    3            chr3\n",
       "Too many chromosome names specified in data file!\nThe block \"-b ChromosomeNames\" of "
       "the map file (line 48) names 3 chromosome(s), and the map has 2."},
      {"-e ChromosomeNames", "", "Can not find the keyword \"-e ChromosomeNames\" in map file!"},
  };
  ScratchDir dir;
  const std::string text = ReadText(kMap);
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.to);
    Probe pop(1);
    const std::string message =
        WithoutPlace(ErrorOf([&] { ReadMapText(pop, dir, Replace(text, c.from, c.to)); }));
    // c.message + 1 skips the '~', and the rest need only occur in the message.
    if (c.message[0] == '~') {
      EXPECT_TRUE(Contains(message, c.message + 1));
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
  Probe pop(1);
  // The text is cut before "-e MarkerNames", so the file ends inside the marker-name block.
  EXPECT_EQ(WithoutPlace(ErrorOf(
                [&] { ReadMapText(pop, dir, text.substr(0, text.find("-e MarkerNames"))); })),
            "Cannot find the marker names end keyword \"-e MarkerNames\" in map file!");
  // For a missing map the message is compared whole: the path in quotes, then " !", and nothing
  // after it.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { ReadMapCart(pop, dir.File("absent.map")); })),
            "Can not open the map file \"" + dir.File("absent.map") + "\" !");
}

TEST(QtlCartMap, ExportReadsBackTheSameMap) {
  ScratchDir dir;
  // Both a centiMorgan map and a Morgan map must read back unchanged.
  for (const char* unit : {"-u   c", "-u   m"}) {
    SCOPED_TRACE(unit);
    Probe original(1);
    ReadMapCart(original, dir.Write("in.map", Replace(ReadText(kMap), "-u   c", unit)));
    original.WriteMapCart(dir.File("out.map"));
    Probe copy(1);
    ReadMapCart(copy, dir.File("out.map"));
    EXPECT_EQ(copy._mk_num, original._mk_num);
    EXPECT_EQ(copy._mk_dst, original._mk_dst);
    EXPECT_EQ(copy._mk_names, original._mk_names);
    EXPECT_EQ(copy._chr_names, original._chr_names);
    EXPECT_EQ(copy._map_func, original._map_func);
    EXPECT_EQ(copy._dist_factor, original._dist_factor);
    EXPECT_EQ(copy._total_mk, original._total_mk);
  }
  // After the loop, out.map holds the Morgan pass. The checks below see "-u m" and the distances
  // in Morgans again, 1250 cM written as 12.5000.
  const std::string written = ReadText(dir.File("out.map"));
  EXPECT_EQ(written.rfind("#      File format for QTL Cartographer V1.12c\n#      ", 0), 0u);
  EXPECT_TRUE(Contains(written, "\n-f   2  Map function [1,8]:  Haldane is 1\n"));
  EXPECT_TRUE(Contains(written, "\n-u   m    The units of measurement is centiMorgans.\n"));
  // The statistics follow from the map. The marker counts 3 and 2 give a standard deviation of
  // 0.7071, the square root of 0.5. The intervals 12.5, 8.2 and 30 give a mean of 50.7 / 3 = 16.9
  // and, dividing by n - 1 = 2, a standard deviation of sqrt(266.66 / 2) = 11.5469.
  EXPECT_TRUE(Contains(written,
                       "\n-c          2  Number of chromosomes.\n"
                       "-i          5  Total number of markers.\n"
                       "-m          2  Mean, and...\n"
                       "-vm    0.7071  ...standard deviation for Markers/Chromosome.\n"
                       "-d    16.9000  Mean, and...\n"
                       "-vd   11.5469...standard deviation for the intermarker "
                       "distance.\n"));
  // Cells past a chromosome's markers are written as 0.0000, except the last row, which leaves
  // chromosome 2's cell blank.
  EXPECT_TRUE(Contains(written,
                       "-l      0 |   0.0000  0.0000\n"
                       "-l      1 |  12.5000 30.0000\n"
                       "-l      2 |   8.2000  0.0000\n"
                       "-l      3 |   0.0000        \n"
                       "----------------------------\n"
                       "-Number   |       3       2\n\n\n"));
  EXPECT_TRUE(Contains(written, "-b MarkerNames\n    1    1 m1\n"));
  EXPECT_TRUE(Contains(written, "-b  ChromosomeNames \n    1            CHR1\n"));
  // The file ends without a newline after its last keyword.
  EXPECT_TRUE(EndsWith(written, "\n-e ChromosomeNames"));
}

TEST(QtlCartMap, LongDistancesKeepTheirColumns) {
  // 130.5 cM fills a whole cell of eight characters; it must not run into 12.5 before it.
  ScratchDir dir;
  Probe original(1);
  ReadMapCart(original, dir.Write("in.map", Replace(ReadText(kMap), "30.0000", "130.5000")));
  original.WriteMapCart(dir.File("out.map"));
  EXPECT_TRUE(Contains(ReadText(dir.File("out.map")), "-l      1 |  12.5000 130.5000\n"));
  Probe copy(1);
  ReadMapCart(copy, dir.File("out.map"));
  // The wider cell reads back as the same distances.
  EXPECT_EQ(copy._mk_dst, original._mk_dst);
}

TEST(QtlCartMap, WriteFailuresAreReported) {
  Probe pop(1);
  ReadMapCart(pop, kMap);
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { pop.WriteMapCart("/nonexistent-folder/out.map"); })),
            "Can not open the file to save map information!");
  // Opening /dev/full succeeds, so the failure is found only after writing. Systems without it
  // skip this part.
  if (std::ifstream("/dev/full").good()) {
    EXPECT_TRUE(Contains(WithoutPlace(ErrorOf([&] { pop.WriteMapCart("/dev/full"); })),
                         "Can not write the map file \"/dev/full\" completely!"));
  }
  Probe empty(1);
  // /dev/null would take the output, so this message must come from the empty map, which is
  // checked first.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { empty.WriteMapCart("/dev/null"); })),
            "The population holds no complete map to save!");
}

// ---------------------------------------------------------------------------------------------

void LoadCross(Probe& pop, const std::string& cross_path) {
  // The map is read first: the cross reader checks its "-p" against the map's 5 markers.
  ReadMapCart(pop, kMap);
  ReadDataCart(pop, cross_path);
}

TEST(QtlCartCross, ReadsTheFixture) {
  Probe pop(1);
  LoadCross(pop, kCross);
  EXPECT_EQ(pop._pop_name, "F2");
  EXPECT_EQ(pop._ind_num, 4);
  EXPECT_EQ(pop._obs_num, 4);
  EXPECT_EQ(pop._trait_num, 2);
  EXPECT_EQ(pop._trait_names, (std::vector<std::string>{"height", "weight"}));
  // The cross reader's five genotype codes, '1' to '5'.
  EXPECT_EQ(pop._mk_code, (std::vector<char>{'1', '2', '3', '4', '5'}));
  EXPECT_EQ(pop._env_num, 1);
  EXPECT_EQ(pop._rep_num, 1);
  EXPECT_FALSE(pop._has_env);
  EXPECT_FALSE(pop._has_rep);
  using Codes = std::vector<char>;
  // Individual 3's record breaks its lines anywhere: the reader counts words.
  EXPECT_EQ(
      pop._genotypes[0],
      (std::vector<Codes>{{'1', '3', '2'}, {'2', '2', '.'}, {'1', '1', '1'}, {'3', '3', '3'}}));
  EXPECT_EQ(pop._genotypes[1],
            (std::vector<Codes>{{'3', '4'}, {'5', '1'}, {'1', '1'}, {'2', '2'}}));
  EXPECT_EQ(pop._ind_names, (std::vector<std::string>{"1", "2", "3", "4"}));
  // Labels equal names here because the records come in numeric order. The swapped test below
  // shows that labels follow file order.
  EXPECT_EQ(pop._ind_labels, pop._ind_names);
  EXPECT_EQ(pop._trait_vals[0], (std::vector<std::string>{"12.5", ".", "11.0", "9.5"}));
  EXPECT_EQ(pop._trait_vals[1], (std::vector<std::string>{"3.1", "2.8", ".", "4.0"}));
  // _miss_obs names, per trait, the record with a missing value: 1 for height and 2 for weight.
  // _ind_index lists, per trait, the individuals that have a value.
  EXPECT_EQ(pop._miss_obs, (std::vector<std::vector<int>>{{1}, {2}}));
  EXPECT_EQ(pop._ind_index, (std::vector<std::vector<int>>{{0, 2, 3}, {0, 1, 3}}));
  std::vector<double> values;
  // Trait 1's values as numbers, with ind. 3's "." left out.
  pop.TraitVal(1, values);
  EXPECT_EQ(values, (std::vector<double>{3.1, 2.8, 4.0}));
}

TEST(QtlCartCross, RecordsInAnyOrderKeepTheirIndividual) {
  ScratchDir dir;
  const std::string text = ReadText(kCross);
  // Records 1 and 2 exchanged: the genotypes follow the individual numbers, the trait records
  // stay in file order.
  const std::size_t one = text.find("   1  1\n");
  const std::size_t two = text.find("   2  1\n");
  const std::size_t three = text.find("   3  1");
  std::string swapped = text.substr(0, one) + text.substr(two, three - two) +
                        text.substr(one, two - one) + text.substr(three);
  Probe pop(1);
  LoadCross(pop, dir.Write("swapped.cro", swapped));
  EXPECT_EQ(pop._genotypes[0][0], (std::vector<char>{'1', '3', '2'}));
  EXPECT_EQ(pop._ind_names, (std::vector<std::string>{"1", "2", "3", "4"}));
  // Labels follow file order, so "2" now comes first.
  EXPECT_EQ(pop._ind_labels, (std::vector<std::string>{"2", "1", "3", "4"}));
  EXPECT_EQ(pop._trait_vals[0], (std::vector<std::string>{".", "12.5", "11.0", "9.5"}));
  // Ind. 2's missing height now stands in record 0.
  EXPECT_EQ(pop._miss_obs[0], (std::vector<int>{0}));
  // _ind_index counts individuals, not records: individuals 1, 3 and 4 (0, 2, 3) still have
  // heights, though the missing value moved to record 0.
  EXPECT_EQ(pop._ind_index[0], (std::vector<int>{0, 2, 3}));
}

TEST(QtlCartCross, CrossTypes) {
  const struct {
    const char* value;
    const char* name;
  } cases[] = {{"SF5", "FFFFF"}, {"b13", "B1B1B1"}, {"RI1", "RI"}, {"RI0", "DH"},
               {"b2", "B2"},     {"B22", "B2B2"},   {"SF2", "F2"}, {"rf2", "F2"},
               {"RI2", "RI"},    {"1", "B1"},       {"2", "B2"},   {"3", "F2"}};
  ScratchDir dir;
  const std::string text = ReadText(kCross);
  for (const auto& c : cases) {
    Probe pop(1);
    LoadCross(pop, dir.Write("cross.cro", Replace(text, "SF2", c.value)));
    EXPECT_EQ(pop._pop_name, c.name) << c.value;
  }
  // Messages ending in '\n' get the list of cross types appended in the check. B31 and B10 fail
  // without the list.
  const MapCase refused[] = {
      {"SF2", "B31", "Invalid population type in data file!"},
      {"SF2", "B10", "Invalid population type in data file!"},
      {"SF2", "B1X", "Invalid population type in data file for \"Coravel!\"\n"},
      {"SF2", "RI3", "Invalid population type in data file for \"Coravel!\"\n"},
      {"SF2", "RF3", "Invalid population type in data file for \"Coravel!\"\n"},
      {"SF2", "4", "Invalid population type in data file for \"Coravel!\"\n"},
      {"SF2", "SF", "Invalid population type in data file for \"Coravel!\"\n"},
  };
  // An unknown cross type is followed by the list of those read.
  const std::string types =
      "The cross types read are RI0 (doubled haploids), RI1 and RI2 (recombinant inbred lines by "
      "selfing and by sib mating), SF2 and RF2 (F2), B1 and B2 (backcrosses), B1k, B2k and SFk (k "
      "generations, k a digit 1 to 9), 1, 2 and 3 (B1, B2 and F2 in older files), and DH and "
      "HAPLOID (the doubled haploids and haploids of R/qtl's export), in any case.";
  EXPECT_EQ(CartCrossTypesText(), types);
  for (const MapCase& c : refused) {
    Probe pop(1);
    const std::string message = c.message;
    EXPECT_EQ(WithoutPlace(ErrorOf(
                  [&] { LoadCross(pop, dir.Write("cross.cro", Replace(text, c.from, c.to))); })),
              message.back() == '\n' ? message + types : message)
        << c.to;
  }
  std::string name;
  // The same conversion without a file: SF3 gives three Fs.
  EXPECT_EQ(CartCrossToPopName("SF3", name), CartCrossStatus::ok);
  EXPECT_EQ(name, "FFF");
}

TEST(QtlCartCross, MalformedFilesAreRefused) {
  // "-p" is one more than the map's 5 markers, so 5 is a mismatch and 1 is refused outright. A
  // record here has 9 entries: the 2 of its head line, 5 marker codes and 2 trait values, so
  // dropping "4.0" leaves 8. One extra code in record 3 pushes a word of it, ".", to where ind.
  // 4's number is read.
  const MapCase cases[] = {
      {"-p          6", "-p          5",
       "The total marker number are not the same in the map and data files!"},
      {"-p          6", "-p          1", "Invalid total marker number in data file!"},
      {"-n          4", "-n          0", "Invalid genotype number in data file!"},
      {"-n          4   is the sample size\n", "",
       "Can not find the key word \"-n\" in data file!"},
      {"-traits     2   is the number of traits\n", "-traits\n",
       "No number found after \"-traits\" in data file!"},
      {"2 weight", "3 body weight",
       "There is something wrong after \"-Names of the traits\" in data file!"},
      {"2 weight", "2 1.5 weight",
       "There is something wrong after \"-Names of the traits\" in data file!"},
      {"2 weight", "2", "There is something wrong after \"-Names of the traits\" in data file!"},
      {"-traits     2", "-traits     3", "1 trait name(s) absent in the data file!"},
      {"2 weight\n", "2 weight\n3 size\n", "Too many trait names specified in data file!"},
      {"\n-s\n", "\n", "Can not find the key word \"-s\" in data file!"},
      {"          2   1   0", "          2   3   0",
       "Invalid marker type at marker \"m2\" of ind. 1 in data file!"},
      {"-q\n", "",
       "Can not find the key word \"-q\" in data file! The records end with \"-e\" in line 33, but "
       "no line after it begins with \"-q\", which closes a cross file: the file ends there, cut "
       "short or written without it."},
      {"-e\n-q\n", "", "Can not find the key word \"-e\" in data file!"},
      {"12.5\n", "abc\n", "~Invalid value \"abc\" of trait \"height\" of ind. 1 in line 17 of"},
      {"4.0\n", "\n", "~The record of ind. 4 is cut short: 9 entries expected, 8 found in line 27"},
      {"-n          4", "-n          5",
       "~holds 4 record(s) of individuals where \"-n\" declares 5!"},
      {"   4  1\n", "   3  1\n", "~A second record of ind. 3 in line 27 of the data file"},
      {"   3  1   2   2\n", "   3  1   2   2   2\n",
       "~Invalid individual number \".\": the individuals are numbered 1 to 4 (has the "
       "record before it the wrong number of entries?) in line 26"},
      {"   4  1\n", "   7  1\n",
       "~Invalid individual number \"7\": the individuals are numbered 1 to 4 in line 27"},
  };
  ScratchDir dir;
  const std::string text = ReadText(kCross);
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.to);
    Probe pop(1);
    const std::string message = WithoutPlace(
        ErrorOf([&] { LoadCross(pop, dir.Write("variant.cro", Replace(text, c.from, c.to))); }));
    if (c.message[0] == '~') {
      EXPECT_TRUE(Contains(message, c.message + 1));
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
  Probe pop(1);
  // The path of a missing cross file is quoted in the message.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { LoadCross(pop, dir.File("absent.cro")); })),
            "Can not open the data file \"" + dir.File("absent.cro") + "\" !");
}

// The options of the header are the whole first word of their line, in any case: an older
// writer's "-Names of traits..." opens the trait names (it is no "-n"), and QTL Cartographer's
// own options, such as "-ParentalDifferences" with its value line (it is no "-p"), are passed
// over.
TEST(QtlCartCross, HeaderOptionsAreWholeWords) {
  ScratchDir dir;
  Probe plain(1);
  // The unchanged fixture's read is the reference that each header variant must match.
  LoadCross(plain, kCross);
  const std::string text = ReadText(kCross);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"older trait-name line", Replace(text, "-Names of the traits...", "-Names of traits...")},
      {"parental differences", Replace(text, "-Names of the traits",
                                       "-ParentalDifferences\n 1.5 -0.25\n-Names of the traits")},
      {"options in other cases",
       Replace(Replace(Replace(text, "-n ", "-N "), "-cross", "-CROSS"), "-traits", "-Traits")},
      {"other options before the names",
       Replace(text, "-Names of the traits",
               "-otraits 0\n-nothing 3\n-p-value 0.05\n-Names of the traits")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Probe pop(1);
    LoadCross(pop, dir.Write("header.cro", c.text));
    // A header variant may change the header only; everything read must equal the plain read.
    EXPECT_EQ(pop._ind_num, plain._ind_num);
    EXPECT_EQ(pop._pop_name, plain._pop_name);
    EXPECT_EQ(pop._trait_names, plain._trait_names);
    EXPECT_EQ(pop._genotypes, plain._genotypes);
    EXPECT_EQ(pop._trait_vals, plain._trait_vals);
  }
}

// QTL Cartographer's own input files, the form its examples come in, are converted by its Rmap
// and Rcross before anything reads them: the message says so.
TEST(QtlCartCross, InputFilesOfQtlCartographerPointToTheirConversion) {
  ScratchDir dir;
  const std::string map =
      dir.Write("map.inp",
                "#\tA map for Rmap\n-filetype map.inp\n-Units cM\n-chromosomes 1\n-maximum 3\n"
                "-named yes\n-start\n-Chromosome 1\n m1 0.0\n m2 10.0\n m3 12.0\n-stop\n-end\n");
  Probe pop(1);
  EXPECT_EQ(ErrorOf([&] { ReadMapCart(pop, map); }),
            "The map file \"" + map +
                "\" is a QTL Cartographer input file (\"-filetype map.inp\" in line 2), which "
                "QTL Cartographer itself converts before it reads it: convert it with Rmap into a "
                "map file and read the file that Rmap writes!");
  const std::string cross =
      dir.Write("cross.inp",
                "# -FileType Cross.inp\n-SampleSize 4\n-Cross B1\n-traits 1\n"
                "-Names of the traits\n1 yield\n-start markers\n-stop\n-quit\n");
  // The map is read first, so the refusal comes from the cross file's header.
  ReadMapCart(pop, kMap);
  EXPECT_EQ(ErrorOf([&] { ReadDataCart(pop, cross); }),
            "The data file \"" + cross +
                "\" is a QTL Cartographer input file (\"-FileType Cross.inp\" in line 1), which "
                "QTL Cartographer itself converts before it reads it: convert it with Rcross (with "
                "the map file that Rmap writes) into a cross file and read the file that Rcross "
                "writes!");
  // The data factory, which looks at the header first, says the same of a file whose cross type
  // it cannot read.
  AnalysisSettings settings;
  // "Ri2x" is no cross type the reader knows. The check only requires the factory's message to
  // start with the input-file text.
  const std::string unknown =
      dir.Write("unknown.inp", Replace(ReadText(cross), "-Cross B1", "-Cross Ri2x"));
  EXPECT_EQ(ErrorOf([&] {
              data_creator::create(FileDialect::qtl_cartographer, kMap, unknown, settings);
            }).rfind("The data file \"" + unknown + "\" is a QTL Cartographer input file", 0),
            0u);
  // The files that Rmap and Rcross write name their own file type; they are read.
  LoadCross(pop, dir.Write("out.cro", "#  123456789 -filetype Rcross.out\n" + ReadText(kCross)));
  // A "-filetype Rcross.out" line in front of the fixture does not stop the read: all 4
  // individuals load.
  EXPECT_EQ(pop._ind_num, 4);
}

TEST(QtlCartCross, OtherTraitsCloseEveryRecord) {
  ScratchDir dir;
  // One other trait is declared, and each of the four records gets one more word, M or F. Ind. 3's
  // record ends "11.0", ".", so its F follows the ".".
  std::string text = Replace(ReadText(kCross), "#From here", "-otraits 1\n1 sex\n#From here");
  text = Replace(text, "3.1\n", "3.1\nM\n");
  text = Replace(text, "2.8\n", "2.8\nF\n");
  text = Replace(text, "11.0\n.\n", "11.0\n.\nF\n");
  text = Replace(text, "4.0\n", "4.0\nM\n");
  Probe pop(1);
  LoadCross(pop, dir.Write("other.cro", text));
  // The other trait is read past: the weights and the genotypes are those of the plain fixture.
  EXPECT_EQ(pop._trait_vals[1], (std::vector<std::string>{"3.1", "2.8", ".", "4.0"}));
  EXPECT_EQ(pop._genotypes[0][3], (std::vector<char>{'3', '3', '3'}));
}

TEST(QtlCartCross, ExportReadsBackTheSameGenotypesAndTraits) {
  ScratchDir dir;
  Probe original(1);
  LoadCross(original, kCross);
  original.WriteMapCart(dir.File("out.map"));
  original.WriteDataCart(dir.File("out.cro"));
  const std::string written = ReadText(dir.File("out.cro"));
  // The codes go back as '1' to 2, '3' to 1, '2' to 0, '4' to 12, '5' to 10 and '.' to -1, as the
  // first two records show against the fixture's genotypes.
  EXPECT_TRUE(Contains(written,
                       "\n-n          4   is the sample size\n"
                       "-p          6   is one more than the number of markers\n"
                       "-cross    SF2   is the type of cross\n"
                       "-traits     2   is the number of traits\n"
                       "-Names of the traits...\n1 height\n2 weight\n"
                       "-otraits    0   is the number of other traits\n"
                       "#From here, the first number is the individual\n-s\n"
                       "   1  1\n          2   1   0\n          1  12\n12.5\n3.1\n"
                       "   2  1\n          0   0  -1\n         10   2\n.\n2.8\n"));
  // The last record runs up to "-e": an empty line there would be one more word for readers
  // that count the words between "-s" and "-e".
  EXPECT_TRUE(EndsWith(written, "\n9.5\n4.0\n-e\n-q\n"));
  Probe copy(1);
  ReadMapCart(copy, dir.File("out.map"));
  ReadDataCart(copy, dir.File("out.cro"));
  EXPECT_EQ(copy._genotypes, original._genotypes);
  EXPECT_EQ(copy._trait_vals, original._trait_vals);
  EXPECT_EQ(copy._trait_names, original._trait_names);
  EXPECT_EQ(copy._miss_obs, original._miss_obs);
  EXPECT_EQ(copy._ind_index, original._ind_index);
  EXPECT_EQ(copy._pop_name, original._pop_name);
}

// Files that R/qtl writes in this dialect: a single blank in "-b ChromosomeNames", unpadded
// distance cells, the count of other traits, the cross types RF2 and RI2, and records up to "-e".
TEST(QtlCartCross, FilesOfOtherProgramsLoad) {
  // The three R/qtl files share a map of two chromosomes with 12 and 4 markers. first_genotypes is
  // individual 1's row of 12 codes.
  const struct {
    const char* stem;
    const char* pop_name;
    std::vector<std::string> traits;
    std::vector<char> first_genotypes;  // individual 1, chromosome 1
  } cases[] = {
      {"rqtl_f2",
       "F2",
       {"weight", "sex"},
       {'2', '2', '2', '3', '3', '3', '3', '3', '3', '3', '2', '2'}},
      {"rqtl_bc", "B2", {"weight", "sex"}, std::vector<char>(12, '3')},
      {"rqtl_risib",
       "RI",
       {"weight"},
       {'2', '2', '2', '2', '1', '1', '1', '1', '1', '1', '1', '1'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string stem = std::string("qtlcart/") + c.stem;
    Probe pop(1);
    ReadMapCart(pop, Fixture(stem + ".map"));
    EXPECT_EQ(pop._chr_names, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(pop._mk_num, (std::vector<int>{12, 4}));
    ReadDataCart(pop, Fixture(stem + ".cro"));
    EXPECT_EQ(pop._pop_name, c.pop_name);
    EXPECT_EQ(pop._trait_names, c.traits);
    // Each record gives a value for the first trait, so the count of values equals _ind_num.
    EXPECT_EQ(pop._ind_num, int(pop._trait_vals[0].size()));
    EXPECT_EQ(pop._genotypes[0][0], c.first_genotypes);
  }
}

// R/qtl writes a trait's name as its table gave it, blanks included: the words are read as one
// name joined by "_", with a warning naming the line.
TEST(QtlCartCross, TraitNamesOfSeveralWordsAreJoined) {
  ScratchDir dir;
  const std::string path = dir.Write(
      "names.cro", Replace(ReadText(kCross), "2 weight", "2 body  weight (g)"));
  Probe pop(1);
  LoadCross(pop, path);
  ASSERT_EQ(pop._trait_names.size(), 2u);
  EXPECT_EQ(pop._trait_names[1], "body_weight_(g)");
  // The warning is kept by the population. It names the trait by its number, 2, the line of its
  // name and the name as read.
  EXPECT_EQ(pop.LoadWarnings(),
            (std::vector<std::string>{"Warning: the name of trait 2 in line 11 of the data file \"" +
                                      path +
                                      "\" has 3 words: read as \"body_weight_(g)\"."}));
  Probe plain(1);
  LoadCross(plain, kCross);
  // The joined name leaves every trait value as in the plain read.
  EXPECT_EQ(pop._trait_vals, plain._trait_vals);
}

// R/qtl writes its doubled haploids and haploids as "-cross dh" and "-cross haploid", with 0 for
// its AA and 1 for its BB, as it writes a backcross to P2 with 0 for AA and 1 for AB: the file
// reads as doubled haploids whose genotypes are those of the same records read as that
// backcross with the heterozygote ('3') read as the P1 homozygote ('1'); a warning says so.
TEST(QtlCartCross, DoubledHaploidsOfRqtlReadTheirCodeOneAsP1) {
  const std::string map = Fixture("qtlcart/rqtl_bc.map");
  // The same R/qtl records read as a backcross are the reference for the doubled haploids.
  Probe backcross(1);
  ReadMapCart(backcross, map);
  ReadDataCart(backcross, Fixture("qtlcart/rqtl_bc.cro"));
  ScratchDir dir;
  const std::string text = ReadText(Fixture("qtlcart/rqtl_dh.cro"));
  for (const char* cross : {"dh", "haploid", "HAPLOID"}) {
    SCOPED_TRACE(cross);
    const std::string path =
        dir.Write("dh.cro", Replace(text, "-cross dh", std::string("-cross ") + cross));
    Probe pop(1);
    ReadMapCart(pop, map);
    ReadDataCart(pop, path);
    EXPECT_EQ(pop._pop_name, "DH");
    EXPECT_EQ(pop.LoadWarnings(),
              (std::vector<std::string>{
                  "Warning: the cross type \"" + std::string(cross) +
                  "\" in line 4 of the data file \"" + path +
                  "\" is R/qtl's, not QTL Cartographer's: read as R/qtl writes it, doubled "
                  "haploids whose genotype codes 0 and 1 are the two homozygotes (1 read as P1's, "
                  "as 2 is)."}));
    // Individual 1 on chromosome 1 is all '1'; individual 2 is all '2' but for one missing code.
    EXPECT_EQ(pop._genotypes[0][0], std::vector<char>(12, '1'));
    EXPECT_EQ(pop._genotypes[0][1],
              (std::vector<char>{'2', '2', '2', '2', '2', '2', '.', '2', '2', '2', '2', '2'}));
    ASSERT_EQ(pop._genotypes.size(), backcross._genotypes.size());
    long heterozygotes = 0;
    for (std::size_t c = 0; c < pop._genotypes.size(); ++c) {
      for (std::size_t ind = 0; ind < pop._genotypes[c].size(); ++ind) {
        std::vector<char> expected = backcross._genotypes[c][ind];
        heterozygotes += std::count(expected.begin(), expected.end(), '3');
        // The backcross's heterozygote '3' is expected as the P1 homozygote '1' in the doubled
        // haploids.
        std::replace(expected.begin(), expected.end(), '3', '1');
        EXPECT_EQ(pop._genotypes[c][ind], expected) << "chromosome " << c << ", ind. " << ind;
      }
    }
    // More than 100 replaced codes ensure the comparison really covers the remapping.
    EXPECT_GT(heterozygotes, 100);
  }
  // QTL Cartographer's own doubled haploids keep 1 as the heterozygote code: no warning.
  Probe pop(1);
  ReadMapCart(pop, map);
  // The same records under QTL Cartographer's own name for doubled haploids.
  ReadDataCart(pop, dir.Write("ri0.cro", Replace(text, "-cross dh", "-cross RI0")));
  EXPECT_EQ(pop._pop_name, "DH");
  EXPECT_TRUE(pop.LoadWarnings().empty());
  // Here code 1 stays the heterozygote '3', so individual 1's row is all '3'.
  EXPECT_EQ(pop._genotypes[0][0], std::vector<char>(12, '3'));
}

TEST(QtlCartCross, PopulationNamesOfTheExport) {
  const struct {
    const char* name;
    const char* cross;
  } cases[] = {{"DH", "ri0"}, {"ril", "ri1"},  {"F2", "SF2"},      {"PF2DH", "SF2"}, {"FFF", "SF3"},
               {"B2", "B2"},  {"B1B1", "B12"}, {"B2B2B2", "B23"},  {"IF2RI", ""},    {"RIX", ""},
               {"B1B2", ""},  {"B1F", ""},     {"FFFFFFFFFF", ""}, {"F", "SF1"},     {"FF", ""},
               {"BC1", "B1"}, {"bc", "B1"},    {"BC2", "B2"}};
  // Names without a cross type give "", such as "RIX" and "IF2RI". "PF2DH" gives SF2, "F" gives
  // SF1, and "bc" gives B1 in any case.
  for (const auto& c : cases) EXPECT_EQ(PopNameToCartCross(c.name), c.cross) << c.name;

  Probe pop(1);
  LoadCross(pop, kCross);
  pop._pop_name = "RIX";
  // /dev/null would take the output, so the refusal comes from "RIX", which has no cross type.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { pop.WriteDataCart("/dev/null"); })),
            "Invalid population type for saving format of Cart!");
  pop._pop_name = "F2";
  // Back to F2, so only the failed open is reported.
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { pop.WriteDataCart("/nonexistent-folder/out.cro"); })),
            "Can not open a file to save data!");
  // /dev/full opens but fails the write. Systems without it skip this part.
  if (std::ifstream("/dev/full").good()) {
    EXPECT_TRUE(Contains(WithoutPlace(ErrorOf([&] { pop.WriteDataCart("/dev/full"); })),
                         "Can not write the data file \"/dev/full\" completely!"));
  }
}

}  // namespace
