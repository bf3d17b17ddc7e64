// Tests of the MapMaker/QTL map and raw data files: reading hand-made files and the messages
// for malformed ones.
#include <gtest/gtest.h>

#include <cstdio>

#include "numerics/genetic_map.h"
#include "formats/format_mapmaker.h"
#include "tests/population/format_test_util.h"

namespace {

const std::string kMap = Fixture("mapmaker/basic.map");
const std::string kRaw = Fixture("mapmaker/basic.raw");

struct Variant {
  const char* from;
  const char* to;
  const char* message;  // exact; a leading '~' asks for a part of the message only
};

TEST(MapMakerMap, ReadsTheFixture) {
  g_map_function = 0;
  Probe pop(2);
  ReadMapMM(pop, kMap);
  EXPECT_EQ(pop._total_mk, 5);
  EXPECT_EQ(pop._chr_num, 2);
  EXPECT_EQ(pop._chr_names, (std::vector<std::string>{"chr1", "chr2"}));
  EXPECT_EQ(pop._mk_num, (std::vector<int>{3, 2}));
  EXPECT_EQ(pop._mk_names,
            (std::vector<std::vector<std::string>>{{"m1", "m2", "m3"}, {"m4", "m5"}}));
  EXPECT_EQ(pop._mk_dst[0], (std::vector<double>{0.0, 12.5, 8.2}));
  EXPECT_EQ(pop._mk_dst[1], (std::vector<double>{0.0, 30.0, -10.0}));
  EXPECT_EQ(pop._dist_unit, "CM");
  EXPECT_EQ(pop._dist_factor, 1.0);
  EXPECT_EQ(pop._map_func, "K");
  EXPECT_EQ(g_map_function, 2);
}

// MapMaker saves its maps with "*Units: 1" (or 0) and the distances between adjacent markers
// as recombination fractions, whatever unit it displays: the file's own map function turns
// them into cM. Haldane: d = -50 ln(1 - 2r); Kosambi: d = 25 ln((1 + 2r) / (1 - 2r)).
TEST(MapMakerMap, UnitsOneAreRecombinationFractions) {
  ScratchDir dir;
  const std::string text =
      Replace(Replace(ReadText(kMap), "12.5 8.2", "0.1 0.0906"), "30\n", "0.25\n");
  const struct {
    const char* units;
    const char* function;
    std::string map_func;
    double first, second, third;
  } cases[] = {
      {"*Units: 1", "*MapFunc: 0", "H", 11.157177565710485, 9.995771259750132, 34.657359027997266},
      {"*Units: 0", "*MapFunc: 0", "H", 11.157177565710485, 9.995771259750132, 34.657359027997266},
      {"*Units: 1", "*MapFunc: 1", "K", 10.136627702704105, 9.16115740206583, 27.465307216702744},
      {"*Units: 1.0", "*MapFunc: 2", "K", 10.136627702704105, 9.16115740206583, 27.465307216702744},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.units) + " " + c.function);
    Probe pop(2);
    ReadMapMM(pop, dir.Write("m.map", Replace(Replace(text, "*Units: 0.01", c.units), "*MapFunc: 1",
                                              c.function)));
    EXPECT_EQ(pop._dist_unit, "M");
    EXPECT_EQ(pop._map_func, c.map_func);
    EXPECT_EQ(pop._mk_dst[0][0], 0.0);
    EXPECT_NEAR(pop._mk_dst[0][1], c.first, 1e-12);
    EXPECT_NEAR(pop._mk_dst[0][2], c.second, 1e-12);
    EXPECT_NEAR(pop._mk_dst[1][1], c.third, 1e-12);
    EXPECT_EQ(pop._mk_dst[1][2], -10.0);
  }
  // A zero fraction is 0.01 cM, as a zero distance is; a fraction of 0.5 or more has no distance.
  Probe pop(2);
  ReadMapMM(pop, dir.Write("m.map", Replace(Replace(text, "*Units: 0.01", "*Units: 1"),
                                            "0.1 0.0906", "0 0.0906")));
  EXPECT_EQ(pop._mk_dst[0][1], 0.01);
  const std::string refused = WithoutPlace(ErrorOf([&] {
    ReadMapMM(pop, dir.Write("m.map", Replace(Replace(text, "*Units: 0.01", "*Units: 1"), "0.25\n",
                                              "0.5\n")));
  }));
  EXPECT_TRUE(MessageMatches(
      refused,
      "~Invalid distance \"0.5\" of chromosome 2: the distances of a map with \"*Units:\" 1 or "
      "0 are recombination fractions between adjacent markers, below 0.5, in line 16 of the map "
      "file"))
      << refused;
}

TEST(MapMakerMap, UnitsMapFunctionAndMarkerOrder) {
  ScratchDir dir;
  const std::string text = ReadText(kMap);
  {
    Probe pop(2);
    ReadMapMM(pop, dir.Write("m.map", Replace(text, "*MapFunc: 1", "*MapFunc: 0")));
    EXPECT_EQ(pop._dist_unit, "CM");
    EXPECT_EQ(pop._mk_dst[0][1], 12.5);
    EXPECT_EQ(pop._map_func, "H");
    EXPECT_EQ(g_map_function, 0);
  }
  {
    // Markers in any order of the list; a zero distance becomes 0.01 cM.
    Probe pop(2);
    ReadMapMM(pop, dir.Write("m.map", Replace(Replace(text, "0 1 2\n", "4 0 2\n"), "3 4\n", "3 1\n")
                                         .replace(text.find("12.5 8.2"), 8, "0 8.2   ")));
    EXPECT_EQ(pop._mk_names,
              (std::vector<std::vector<std::string>>{{"m5", "m1", "m3"}, {"m4", "m2"}}));
    EXPECT_EQ(pop._mk_dst[0], (std::vector<double>{0.0, 0.01, 8.2}));
  }
}

TEST(MapMakerMap, MalformedFilesAreRefused) {
  const Variant cases[] = {
      {"*Units: 0.01", "*Units: 2", "Invalid distance unit specified in map file!"},
      {"*Units: 0.01", "*Units:", "There is no number after \"*Units:\"!"},
      {"*Units: 0.01", "",
       "Cannot find the key word \"*Units\" in map file!\nThe map file has no line \"*Units:\" "
       "after its order block."},
      {"*\n*Units", "*Units", "Cannot find the key word \"*OrderInfo:\" in map file!"},
      {"*Chromosomes: 2", "*Chromosomes: 0", "Invalid chromosome number!"},
      {"*Chromosomes: 2", "*Chromosomes:", "No number exists after *Chromosomes!"},
      {"*Chromosomes: 2", "*Chromosomes: 3",
       "Cannot find the key word \"*Chromosomes\" in map file!"},
      {"*chr2 2", "chr2 2",
       "There should be a '*' before the NO.2 chromosome!\nEach chromosome block has four lines "
       "(the head \"*name count\", the marker indices, the distances, the positions): this line, "
       "read as the head of chromosome 2, does not begin with \"*\", so a line of chromosome 1 "
       "may be missing."},
      {"*chr2 2", "*chr2 0", "Invalid marker number in chromosome 2!"},
      {"0 1 2\n", "0 1 5\n", "Invalid marker index in marker 3 of chromosome 1!"},
      {"0 1 2\n", "0 1 x\n", "Invalid marker index in marker 3 of chromosome 1!"},
      {"3 4\n", "3 4 2\n", "~Chromosome 2 lists 3 marker indices for its 2 markers in line 15"},
      {"3 4\n", "3 1\n", "Repeated marker specified in chromosome 2!"},
      {"12.5 8.2", "12.5", "~Chromosome 1 needs 2 distance(s) between its markers, found 1"},
      {"12.5 8.2", "12.5 8.2 3", "~Chromosome 1 needs 2 distance(s) between its markers, found 3"},
      {"12.5 8.2", "12.5 x", "~Invalid distance \"x\" of chromosome 1 in line 12 of the map file"},
      {"12.5 8.2", "12.5 -8.2", "~Invalid distance \"-8.2\" of chromosome 1"},
      {"*MapFunc: 1", "*MapFunc:", "There is no number after \"*MapFunc:\"!"},
      {"*MapFunc: 1", "",
       "Cannot find the key word \"*MapFunc\" in map file!\nThe map file has no line "
       "\"*MapFunc:\" after its chromosome blocks."},
      {"*m2 2", "*m1 2", "~Marker \"m1\" is listed twice in line 3 of the map file"},
  };
  ScratchDir dir;
  const std::string text = ReadText(kMap);
  for (const Variant& c : cases) {
    SCOPED_TRACE(c.to);
    Probe pop(2);
    EXPECT_TRUE(MessageMatches(WithoutPlace(ErrorOf([&] {
                                 ReadMapMM(pop, dir.Write("v.map", Replace(text, c.from, c.to)));
                               })),
                               c.message));
  }
  // The last block cut short by the end of the file.
  Probe pop(2);
  EXPECT_EQ(WithoutPlace(ErrorOf(
                [&] { ReadMapMM(pop, dir.Write("v.map", text.substr(0, text.find("0.0 30.0")))); })),
            "Cannot find the key word \"*Chromosomes\" in map file!");
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { ReadMapMM(pop, dir.File("absent.map")); })),
            "Can not open the map file \"" + dir.File("absent.map") + "\" !");
}

// R/qtl's write.cross(format = "mm") writes the raw data file and a MapMaker command file
// (".prep") that orders the markers without distances; given as the map file, it is refused with
// what it is and which file to give, at its first command.
TEST(MapMakerMap, CommandFileIsRefusedAsWhatItIs) {
  ScratchDir dir;
  const std::string path = dir.Write("x.prep",
                                     "make chromosome chr1\n"
                                     "sequence m1 m2 m3\n"
                                     "anchor chr1\n"
                                     "framework chr1\n");
  Probe pop(2);
  EXPECT_EQ(ErrorOf([&] { ReadMapMM(pop, path); }),
            "Cannot find the key word \"*OrderInfo:\" in map file!\nThe map file is a MapMaker "
            "command file (\"make chromosome\"), such as the .prep file R/qtl writes beside its "
            "raw data file: it orders the markers but gives no distances between them. Give the "
            "map file that MapMaker saves (with \"*OrderInfo:\" and \"*Chromosomes:\").\nIn line "
            "1 of the map file \"" +
                path + "\", at \"make\".");
  // A file of "sequence" lines alone is one as well.
  const std::string sequence = dir.Write("s.prep", "\n  sequence m1 m2 m3\n");
  EXPECT_TRUE(MessageMatches(ErrorOf([&] { ReadMapMM(pop, sequence); }),
                             "~command file (\"sequence m1\")"));
  EXPECT_TRUE(
      MessageMatches(ErrorOf([&] { ReadMapMM(pop, sequence); }), "~In line 2 of the map file"));
}

// ---------------------------------------------------------------------------------------------

void LoadRaw(Probe& pop, const std::string& raw_path) {
  ReadMapMM(pop, kMap);
  ReadDataMM(pop, raw_path);
}

using Codes = std::vector<char>;
// The genotypes of the fixtures, chromosome by chromosome, individual by individual. The fourth
// individual has C ("not P1": F1P2, '5') at m1 and D ("not P2": F1P1, '4') at m2.
const std::vector<std::vector<Codes>> kGenotypes = {
    {{'1', '1', '3'}, {'2', '2', '3'}, {'3', '.', '1'}, {'5', '4', '2'}},
    {{'2', '1'}, {'2', '3'}, {'1', '.'}, {'1', '2'}}};

TEST(MapMakerRaw, ReadsTheFixture) {
  Probe pop(2);
  LoadRaw(pop, kRaw);
  EXPECT_EQ(pop._pop_name, "F2");
  EXPECT_EQ(pop._ind_num, 4);
  EXPECT_EQ(pop._obs_num, 4);
  EXPECT_EQ(pop._trait_num, 2);
  EXPECT_EQ(pop._mk_code, (std::vector<char>{'1', '2', '3', '4', '5'}));
  EXPECT_EQ(pop._env_num, 1);
  EXPECT_EQ(pop._rep_num, 1);
  // Marker m3's genotypes are spread over two words.
  EXPECT_EQ(pop._genotypes, kGenotypes);
  EXPECT_EQ(pop._ind_names, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(pop._ind_labels, pop._ind_names);
  EXPECT_EQ(pop._trait_names, (std::vector<std::string>{"height", "weight"}));
  EXPECT_EQ(pop._trait_vals[0], (std::vector<std::string>{"12.5", ".", "11.0", "9.5"}));
  EXPECT_EQ(pop._trait_vals[1], (std::vector<std::string>{"3.1", "2.8", ".", "4.0"}));
  EXPECT_EQ(pop._miss_obs, (std::vector<std::vector<int>>{{1}, {2}}));
  EXPECT_EQ(pop._ind_index, (std::vector<std::vector<int>>{{0, 2, 3}, {0, 1, 3}}));
}

// The population read holds the two traits of the fixture, as plain does.
void ExpectTraitsOf(const Probe& pop, const Probe& plain) {
  EXPECT_EQ(pop._trait_num, 2);
  EXPECT_EQ(pop._trait_names, plain._trait_names);
  EXPECT_EQ(pop._trait_vals, plain._trait_vals);
  EXPECT_EQ(pop._ind_index, plain._ind_index);
  EXPECT_EQ(pop._miss_obs, plain._miss_obs);
  EXPECT_EQ(pop._ind_labels, plain._ind_labels);
}

// MapMaker appends the traits it computes after the declared ones: reading ends at the first
// trait beyond the count of line two, and one warning names the lines left unread.
TEST(MapMakerRaw, TraitsBeyondTheDeclaredCountAreLeftUnread) {
  ScratchDir dir;
  const std::string text = ReadText(kRaw);
  Probe plain(2);
  LoadRaw(plain, kRaw);
  EXPECT_TRUE(plain.LoadWarnings().empty());
  const struct {
    std::string extra, lines;
  } cases[] = {
      {"*log_height=log(height)\n", "line 12"},
      {"*size 1 2 3 4\n\n*log_height=log(height) -\n junk\n", "lines 12 to 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    const std::string path = dir.Write("v.raw", text + c.extra);
    Probe pop(2);
    LoadRaw(pop, path);
    ExpectTraitsOf(pop, plain);
    const std::string head = c.extra.substr(1, c.extra.find_first_of(" \n") - 1);
    EXPECT_EQ(pop.LoadWarnings(),
              std::vector<std::string>{"Warning: " + c.lines + " of the data file \"" + path +
                                       "\", from the trait \"" + head +
                                       "\" on, are not read: line two declares 2 trait(s)."});
  }
}

// R/qtl's MapMaker exporter writes a sex phenotype as words ("*sex female male ..."): a trait
// whose values are all words (or "-") is left out with a warning, wherever it stands; the
// traits of numbers are read as before, and line two's count still counts every trait.
TEST(MapMakerRaw, TraitsOfWordsAreLeftOut) {
  ScratchDir dir;
  const std::string text = ReadText(kRaw);
  Probe plain(2);
  LoadRaw(plain, kRaw);
  const std::string sex = "*sex female male - female\n";
  const struct {
    std::string name, text, line;
  } cases[] = {
      {"last", Replace(text, "4 5 2\n", "4 5 3\n") + sex, "12"},
      {"first", Replace(Replace(text, "4 5 2\n", "4 5 3\n"), "*height", sex + "*height"), "9"},
      {"before unread", Replace(text, "4 5 2\n", "4 5 3\n") + sex + "*log_height=log(height)\n",
       "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("w.raw", c.text);
    Probe pop(2);
    LoadRaw(pop, path);
    ExpectTraitsOf(pop, plain);
    EXPECT_EQ(pop._genotypes, plain._genotypes);
    std::vector<std::string> warnings{"Warning: the trait \"sex\" in line " + c.line +
                                      " of the data file \"" + path +
                                      "\" holds words (\"female\"), not numbers: it is left out."};
    if (c.name == "before unread") {
      warnings.push_back("Warning: line 13 of the data file \"" + path +
                         "\", from the trait \"log_height=log(height)\" on, are not read: line "
                         "two declares 3 trait(s).");
    }
    EXPECT_EQ(pop.LoadWarnings(), warnings);
  }
  // A file whose every trait holds words has no trait to map.
  const std::string words =
      Replace(Replace(Replace(text, "12.5 - 11.0 9.5", "tall - short tall"), "3.1 2.8 -", "a b c"),
              "4.0", "d");
  const std::string path = dir.Write("all.raw", words);
  Probe none(2);
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { LoadRaw(none, path); })),
            "The data file \"" + path + "\" holds no trait of numbers: its 2 trait(s) hold words!");
}

// A trait that mixes numbers and words is damaged, not a category: it is refused at its first
// word, whether the numbers stand before or after it.
TEST(MapMakerRaw, TraitsMixingNumbersAndWordsAreRefused) {
  ScratchDir dir;
  const std::string text = ReadText(kRaw);
  const Variant cases[] = {
      {"*height 12.5 - 11.0 9.5", "*height 12.5 - male 9.5",
       "Invalid value \"male\" of trait \"height\" of ind. 3 in line 9 of the data file"},
      {"*height 12.5 - 11.0 9.5", "*height - male\n female 9.5",
       "Invalid value \"male\" of trait \"height\" of ind. 2 in line 9 of the data file"},
      {"*weight 3.1 2.8 -\n", "*weight 3.1 2.8 -\n female\n",
       "Invalid value \"female\" of trait \"weight\" of ind. 4 in line 11 of the data file"},
  };
  for (const Variant& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string path = dir.Write("m.raw", Replace(text, c.from, c.to));
    Probe pop(2);
    EXPECT_EQ(WithoutPlace(ErrorOf([&] { LoadRaw(pop, path); })),
              std::string(c.message) + " \"" + path + "\"!");
  }
}

// Lines whose first character other than white space is "#" are comments wherever they stand
// after the "data type" line: before line two, after every marker as QTL Cartographer's Prepraw
// writes them, within a marker's genotypes and among the traits. A "#" within a line of
// genotypes is still no genotype.
TEST(MapMakerRaw, CommentLinesAreSkipped) {
  ScratchDir dir;
  Probe plain(2);
  LoadRaw(plain, kRaw);
  std::string text = ReadText(kRaw);
  text = Replace(text, "4 5 2\n", "# four individuals\n4 5 2\n  # symbols follow none\n");
  text = Replace(text, "*m1 ABHC\n", "*m1 ABHC\n#*m1 had 4 tokens\n");
  text = Replace(text, "*m3 HH\n", "*m3 HH\n\t#AB\n");
  text = Replace(text, "*height", "#\n*height");
  text = Replace(text, "*weight 3.1 2.8 -\n", "*weight 3.1 2.8 -\n# - 1.0\n");
  Probe commented(2);
  LoadRaw(commented, dir.Write("c.raw", text));
  EXPECT_EQ(commented._genotypes, plain._genotypes);
  EXPECT_EQ(commented._trait_names, plain._trait_names);
  EXPECT_EQ(commented._trait_vals, plain._trait_vals);
  EXPECT_EQ(commented._ind_index, plain._ind_index);
  EXPECT_TRUE(commented.LoadWarnings().empty());
  Probe refused(2);
  EXPECT_TRUE(MessageMatches(
      WithoutPlace(ErrorOf([&] {
        LoadRaw(refused, dir.Write("r.raw", Replace(ReadText(kRaw), "*m1 ABHC", "*m1 AB#C")));
      })),
      "Invalid marker type exist at marker 1"));
}

// A UTF-8 byte-order mark in front of either file (an editor on Windows writes one) is no text.
TEST(MapMakerRaw, ByteOrderMarksAreAllowed) {
  ScratchDir dir;
  Probe plain(2);
  LoadRaw(plain, kRaw);
  Probe marked(2);
  ReadMapMM(marked, dir.Write("m.map", "\xEF\xBB\xBF" + ReadText(kMap)));
  ReadDataMM(marked, dir.Write("m.raw", "\xEF\xBB\xBF" + ReadText(kRaw)));
  EXPECT_EQ(marked._mk_names, plain._mk_names);
  EXPECT_EQ(marked._mk_dst, plain._mk_dst);
  EXPECT_EQ(marked._pop_name, plain._pop_name);
  EXPECT_EQ(marked._genotypes, plain._genotypes);
  EXPECT_EQ(marked._trait_vals, plain._trait_vals);
}

TEST(MapMakerRaw, OwnSymbolsGiveTheSameTable) {
  Probe pop(2);
  LoadRaw(pop, Fixture("mapmaker/symbols.raw"));
  EXPECT_EQ(pop._genotypes, kGenotypes);
  EXPECT_EQ(pop._trait_num, 1);
}

// A map and raw file in the layout MapMaker/QTL writes: head lines with fields after the marker
// count, index, distance and position lines wrapped at ten numbers, and a symbols line that
// defines three of the six classes.
TEST(MapMakerLayout, WrappedListsAndHeadFieldsAndPartialSymbols) {
  Probe pop(2);
  ReadMapMM(pop, Fixture("mapmaker/wrapped.map"));
  EXPECT_EQ(pop._chr_names, (std::vector<std::string>{"chr1", "chr2"}));
  EXPECT_EQ(pop._mk_num, (std::vector<int>{12, 3}));
  EXPECT_EQ(pop._mk_names[0].back(), "M12");
  EXPECT_EQ(pop._mk_names[1], (std::vector<std::string>{"M13", "M14", "M15"}));
  EXPECT_EQ(pop._mk_dst[0],
            (std::vector<double>{0.0, 5.1, 4.0, 6.2, 3.3, 7.5, 4.8, 5.0, 6.1, 3.9, 4.4, 5.6}));
  EXPECT_EQ(pop._mk_dst[1], (std::vector<double>{0.0, 8.0, 6.5, -10.0, -10.0, -10.0, -10.0, -10.0,
                                                 -10.0, -10.0, -10.0, -10.0}));
  EXPECT_EQ(pop._map_func, "H");

  ReadDataMM(pop, Fixture("mapmaker/wrapped.raw"));
  EXPECT_EQ(pop._ind_num, 24);
  // a, b and h are the symbols of A, B and H; '-' keeps its default meaning.
  EXPECT_EQ(pop._genotypes[0][0][0], '1');
  EXPECT_EQ(pop._genotypes[0][1][0], '3');
  EXPECT_EQ(pop._genotypes[0][2][0], '2');
  EXPECT_EQ(pop._genotypes[0][2][3], '.');
  EXPECT_EQ(pop._trait_names, (std::vector<std::string>{"weight", "sex"}));
}

TEST(MapMakerLayout, ListsOfEachLength) {
  // The lists of a chromosome of n markers: n indices, n - 1 distances and n positions, each
  // wrapped after ten numbers.
  auto lines = [](int first, int count, const char* format) {
    std::string text;
    for (int k = 0; k < count; ++k) {
      char number[32];
      std::snprintf(number, sizeof number, format, first + k);
      text += number;
      text += (k + 1) % 10 == 0 || k + 1 == count ? "\n" : " ";
    }
    return text;
  };
  ScratchDir dir;
  for (int n : {2, 9, 10, 11, 20, 21}) {
    SCOPED_TRACE(n);
    std::string map = "*OrderInfo:\n";
    for (int k = 0; k < n + 2; ++k)
      map += "*k" + std::to_string(k) + " " + std::to_string(k) + "\n";
    map += "*\n*Units: 0.01\n*Chromosomes: 2\n*long " + std::to_string(n) + " -1 0 0 -50.1\n" +
           lines(0, n, "%d") + lines(1, n - 1, "%d.5") + lines(0, n, "%d.0") +
           "*short 2 -1 0 0 -3.2\n" + lines(n, 2, "%d") + "7.0\n0.0 7.0\n*MapFunc: 1\n";
    Probe pop(2);
    ReadMapMM(pop, dir.Write("n.map", map));
    ASSERT_EQ(pop._mk_num, (std::vector<int>{n, 2}));
    EXPECT_EQ(pop._mk_names[0].back(), "k" + std::to_string(n - 1));
    EXPECT_EQ(pop._mk_names[1],
              (std::vector<std::string>{"k" + std::to_string(n), "k" + std::to_string(n + 1)}));
    EXPECT_EQ(pop._mk_dst[0][n - 1], n - 1 + 0.5);
    EXPECT_EQ(pop._mk_dst[1][1], 7.0);
  }
  // A line of fewer than ten numbers ends a list: a short list is reported as found.
  const std::string text = ReadText(Fixture("mapmaker/wrapped.map"));
  Probe pop(2);
  EXPECT_TRUE(MessageMatches(
      WithoutPlace(ErrorOf([&] {
        ReadMapMM(pop, dir.Write("v.map", Replace(text, "0 1 2 3 4 5 6 7 8 9\n", "0 1 2 3 4 5\n")));
      })),
      "~Chromosome 1 lists 6 marker indices for its 12 markers"));
  EXPECT_TRUE(MessageMatches(WithoutPlace(ErrorOf([&] {
                               ReadMapMM(pop, 
                                   dir.Write("v.map", Replace(text, "\n5.6\n", "\n5.6 1.0\n")));
                             })),
                             "~Chromosome 1 needs 11 distance(s) between its markers, found 12"));
  EXPECT_EQ(WithoutPlace(ErrorOf([&] {
              ReadMapMM(pop, dir.Write("v.map", Replace(text, "*chr2 3 -1 0 0 -120.512", "*chr2")));
            })),
            "The head line of chromosome 2 needs its name and its number of markers in line 27 of "
            "the map file \"" +
                dir.File("v.map") + "\"!");
}

TEST(MapMakerRaw, DataTypes) {
  EXPECT_EQ(MapMakerPopName("F2", "INTERCROSS"), "F2");
  EXPECT_EQ(MapMakerPopName("F2", ""), "F2");
  EXPECT_EQ(MapMakerPopName("F2", "BACKCROSS"), "B1");
  EXPECT_EQ(MapMakerPopName("RI", "SELF"), "RI");
  EXPECT_TRUE(MapMakerSibMating("RI", "SIB"));
  EXPECT_FALSE(MapMakerSibMating("RI", "SELF"));
  // An "f2 backcross" is a backcross, not an F2.
  Probe pop(2, 2, {1});
  LoadRaw(pop, Fixture("mapmaker/backcross.raw"));
  EXPECT_EQ(pop._pop_name, "B1");
  EXPECT_EQ(pop._genotypes[0][1], (std::vector<char>{'3', '3', '3'}));
}

TEST(MapMakerRaw, MalformedFilesAreRefused) {
  const Variant cases[] = {
      {"data type f2 intercross", "data typ f2",
       "Can not find the key word \"data type\" in data file!"},
      {"data type f2 intercross", "data type",
       "No population name found after \"data type\" in data file!"},
      {"4 5 2\n", "4 5\n", "Not enough parameters specified in line two!"},
      {"4 5 2\n", "0 5 2\n", "Invalid sample number(genotype number) in data file!"},
      {"4 5 2\n", "4 0 2\n", "Invalid total marker number in data file!"},
      {"4 5 2\n", "4 6 2\n", "The total marker number are not the same in the map and data files!"},
      {"4 5 2\n", "4 5 0\n", "Invalid trait number in data file!"},
      {"4 5 2\n", "4x 5 2\n", "~Invalid number of individuals \"4x\" in line 2 of the data file"},
      {"4 5 2\n", "4 5 2 7\n", "~Line two holds 4 entries"},
      {"4 5 2\n", "4 5 2 symbols\n", "Not enough self-defined marker type specified in data file!"},
      {"4 5 2\n", "4 5 2 symbols 1=A 2=B 3=H 4=C 5=D 0=- 9=A\n",
       "Too many self-defined marker type specified in data file!"},
      {"4 5 2\n", "4 5 2 symbols 1=A 2=B 3=H 4=C 5=D 0=X\n", "Invalid self-defined marker type!"},
      {"4 5 2\n", "4 5 2 symbols 1=A 2=B 3=Q\n", "Invalid self-defined marker type!"},
      {"4 5 2\n", "4 5 2 symbols 1=A 2=B 3H\n", "Invalid self-defined marker type!"},
      {"4 5 2\n", "4 5 2 symbols B=A\n", "~The symbol 'B' stands for two genotype classes"},
      {"4 5 2\n", "4 5 2 symbols 1=A 2=A 3=H 4=C 5=D 0=-\n",
       "There are some marker types which still haven't been defined!"},
      {"4 5 2\n", "4 5 2 symbols A=A A=B H=H C=C D=D -=-\n",
       "~The symbol 'A' stands for two genotype classes"},
      {"*m1 ABHC", "*m9 ABHC",
       "~The NO. 1 marker name cannot be found in map file!\nThe marker \"m9\" in line 3 of the "
       "data file"},
      {"*m2 AB-D", "*m2 AB-X", "Invalid marker type exist at marker 2"},
      {"*m1 ABHC", "*m1 ABH",
       "~Marker \"m1\" has 3 genotype(s) where line two declares 4 individuals in line 3"},
      {"*m1 ABHC", "*m1 ABHCA",
       "~Marker \"m1\" has more genotypes than the 4 individuals of line two in line 3"},
      {"*m2 AB-D", "*m1 AB-D", "~Marker \"m1\" has a second list of genotypes in line 4"},
      {"*m1 ABHC", "ABHC *m1 ABHC", "~Genotypes \"ABHC\" stand before the first marker name"},
      {"*height 12.5 - 11.0 9.5", "*height 12.5 - 11.0",
       "~Trait \"height\" has 3 value(s) where line two declares 4 individuals in line 9"},
      {"*height 12.5 - 11.0 9.5", "*height 12.5 - 11.0 9.5 8",
       "~Trait \"height\" has more values than the 4 individuals of line two in line 9"},
      {"*height 12.5 - 11.0", "*height 12.5 NA 11.0",
       "~Invalid value \"NA\" of trait \"height\" of ind. 2 in line 9"},
      {"*weight 3.1 2.8 -\n  4.0\n", "", "~holds 1 trait(s) where line two declares 2!"},
  };
  ScratchDir dir;
  const std::string text = ReadText(kRaw);
  for (const Variant& c : cases) {
    SCOPED_TRACE(c.to);
    Probe pop(2);
    EXPECT_TRUE(MessageMatches(WithoutPlace(ErrorOf([&] {
                                 LoadRaw(pop, dir.Write("v.raw", Replace(text, c.from, c.to)));
                               })),
                               c.message));
  }
  Probe pop(2);
  EXPECT_TRUE(MessageMatches(WithoutPlace(ErrorOf([&] {
                               LoadRaw(pop, dir.Write("v.raw", text.substr(0, text.find("*m5"))));
                             })),
                             "~holds the genotypes of 4 marker(s) where line two declares 5!"));
  EXPECT_EQ(WithoutPlace(ErrorOf([&] { LoadRaw(pop, dir.File("absent.raw")); })),
            "Can not open the data file \"" + dir.File("absent.raw") + "\" !");
}

}  // namespace
