// Inputs whose reading would give them another meaning without a word: a repeated individual,
// a lost or moved row of a QTL Cartographer distance table, a MapMaker/QTL data type whose
// second word does not fit its first, QTL Cartographer options given twice, a marker without
// genotypes, an own map's distance lines out of order, a misspelt header keyword, words after
// the population name that mean nothing; and the messages whose first line is the text of old,
// followed by a line that says what is wrong and where. Each case is a small fixture pair (a
// simulated backcross) or such a pair with one text changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "formats/data_creator.h"
#include "formats/format_own.h"
#include "formats/format_qtlcart.h"
#include "numerics/genetic_map.h"
#include "tests/population/format_test_util.h"
#include "tests/population/place_test_util.h"

namespace {

// A backcross population to read a map into.
class TestPopulation : public data {
 public:
  TestPopulation() : data(FileDialect::own, PopCode::BC1, {0}) {}
};

const FileDialect kOwn = FileDialect::own;
const FileDialect kCart = FileDialect::qtl_cartographer;
const FileDialect kMapMaker = FileDialect::mapmaker;

std::string Meaning(const std::string& name) { return Fixture("meaning/" + name); }

std::unique_ptr<data> Load(FileDialect format, const std::string& map, const std::string& data) {
  AnalysisSettings settings;
  return data_creator::create(format, map, data, settings);
}

std::string RefusalOf(FileDialect format, const std::string& map, const std::string& data) {
  return ErrorOf([&] { Load(format, map, data); });
}

// The message's line n (0-based), without its line end.
std::string LineOf(const std::string& message, int n) {
  std::size_t from = 0;
  for (int k = 0; k < n && from != std::string::npos; ++k) {
    from = message.find('\n', from);
    if (from != std::string::npos) ++from;
  }
  if (from == std::string::npos) return "(no line " + std::to_string(n) + ")";
  return message.substr(from, message.find('\n', from) - from);
}

TEST(InputMeaning, RepeatedIndividualIsRefusedWithBothRecords) {
  const std::string map = Meaning("own_bc1.map");
  ASSERT_EQ(Load(kOwn, map, Meaning("own_bc1.txt"))->LoadWarnings().size(), 0u);
  // Per individual: the marker records of lines 14 and 15 are both named I01.
  const std::string path = Meaning("own_repeated_individual.txt");
  EXPECT_EQ(RefusalOf(kOwn, map, path),
            "The individual name \"I01\" is given twice in the marker section of the data file, "
            "in lines 14 and 15: the trait records of the name could belong to either genotype "
            "record, so every genotyped individual needs a name of its own!\nIn line 15 of the "
            "data file \"" +
                path + "\", at \"I01\".");
  // Per marker: the title record names I01 twice; the name is compared in any case.
  const std::string per_marker = Meaning("own_repeated_individual_per_marker.txt");
  EXPECT_TRUE(Contains(RefusalOf(kOwn, map, per_marker),
                       "The individual name \"I01\" is given twice in the marker section of the "
                       "data file, in line 13:"));
  // Keeping the trait record of I02 once meant the refusal blamed I02's trait record.
  const ScratchDir dir;
  const std::string both_records =
      dir.Write("both.txt", Replace(ReadText(Meaning("own_bc1.txt")), "I02\tA\tA", "i01\tA\tA"));
  EXPECT_TRUE(Contains(RefusalOf(kOwn, map, both_records),
                       "The individual name \"I01\" is given twice in the marker section of the "
                       "data file, in lines 14 and 15"));
}

TEST(InputMeaning, RepeatedTraitRecordsAreRefusedAndRepeatedTraitGroupsRead) {
  const ScratchDir dir;
  const std::string map = Meaning("own_bc1.map");
  const std::string bc1 = ReadText(Meaning("own_bc1.txt"));
  // With replications: the records of I01 and I02 in replication R1, then I01 again in R1.
  std::string replicated = Replace(bc1, "_Replications\tno", "_Replications\tyes");
  replicated = Replace(replicated, "Ind#", "Rep#\tInd#");
  replicated = Replace(replicated, "_Observations\t40", "_Observations\t3");
  const std::size_t begin = replicated.find("*TraitBegin*");
  const std::size_t title_end = replicated.find(";", begin) + 1;
  const std::string records = "\nR1\tI01\t9.7;\nR2\tI01\t9.1;\nR1\ti01\t9.9;\n*TraitEnd*\n";
  replicated = replicated.substr(0, title_end) + records;
  const std::string path = dir.Write("rep.txt", replicated);
  EXPECT_EQ(WithoutPlace(RefusalOf(kOwn, map, path)),
            "Ind. i01 has two trait records in replication R1 in the data file \"" + path +
                "\" (trait data lines 1 and 3): an individual has one record in each "
                "replication!");
  // The same individual in another replication, or another individual in the same one.
  const std::string distinct = dir.Write("rep_ok.txt", Replace(replicated, "R1\ti01", "R1\tI02"));
  EXPECT_NO_THROW(Load(kOwn, map, distinct));

  // Trait groups listing the same traits, in another order.
  std::string grouped = Replace(bc1, "_TraitNumber\t1", "_TraitNumber\t2 1,2 2+1");
  grouped = Replace(grouped, "Ind#\ttrait1", "Ind#\ttrait1\ttrait2");
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "I%02d\t", i);
    const std::size_t at = grouped.find(name, grouped.find("*TraitBegin*"));
    ASSERT_NE(at, std::string::npos);
    grouped.insert(grouped.find(';', at), "\t1.5");
  }
  // A group is mapped twice, with the same values each time: read, with a warning.
  const std::string group_path = dir.Write("groups.txt", grouped);
  EXPECT_EQ(Load(kOwn, map, group_path)->LoadWarnings(),
            std::vector<std::string>{"Warning: the trait group \"2+1\" (line 8) lists the same "
                                     "traits as the trait group \"1,2\" (line 8) of the data "
                                     "file \"" +
                                     group_path + "\": the group is mapped twice."});
  EXPECT_TRUE(Load(kOwn, map, dir.Write("distinct.txt", Replace(grouped, "2+1", "2")))
                  ->LoadWarnings()
                  .empty());
}

TEST(InputMeaning, LostOrMovedDistanceRowIsRefusedWithItsLine) {
  const std::string cross = Meaning("cart_sbc1.cro");
  // A row set to 35 cM is read in its place.
  const std::unique_ptr<data> pop = Load(kCart, Meaning("cart_row_35cm.map"), cross);
  EXPECT_DOUBLE_EQ(pop->IntvlDst(0, 3), 35.0);
  EXPECT_DOUBLE_EQ(pop->IntvlDst(0, 5), 15.0);
  const struct {
    const char* map;
    const char* number;
    int row;
    int line;
  } cases[] = {
      {"cart_row_lost.map", "4", 3, 28},
      {"cart_rows_swapped.map", "3", 2, 27},
  };
  for (const auto& c : cases) {
    const std::string path = Meaning(c.map);
    EXPECT_EQ(RefusalOf(kCart, path, cross),
              "The distance row numbered \"" + std::string(c.number) + "\" stands where row " +
                  std::to_string(c.row) +
                  " belongs (the rows are numbered from 0): a row is missing or out of order in "
                  "line " +
                  std::to_string(c.line) + " of the map file \"" + path + "\"!")
        << c.map;
  }
}

TEST(InputMeaning, MapMakerDataTypeOfUnknownPhraseIsRefusedWithTheList) {
  const ScratchDir dir;
  const std::string map = Meaning("mm_sbc1.map");
  const std::string raw = ReadText(Meaning("mm_sbc1.raw"));
  const struct {
    const char* type;
    const char* refusal;  // a part of the refusal; null for a type read as a backcross
  } cases[] = {
      {"f2 backcross", nullptr},
      {"bc1 backcross", nullptr},
      {"bc1", nullptr},
      {"BC1 Backcross", nullptr},
      {"f2 backcros", "after \"f2\" it reads \"intercross\" or \"backcross\""},
      {"f2 back-cross", "after \"f2\" it reads \"intercross\" or \"backcross\""},
      {"bc1 intercross", "after \"bc1\" it reads \"backcross\""},
      {"dh self", "\"dh\" takes no second word"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write(
        "t.raw", Replace(raw, "data type bc1 backcross", std::string("data type ") + c.type));
    if (c.refusal == nullptr) {
      EXPECT_EQ(Load(kMapMaker, map, path)->PopType(), static_cast<int>(PopCode::BC1)) << c.type;
      continue;
    }
    const std::string message = RefusalOf(kMapMaker, map, path);
    const std::string words = c.type;
    EXPECT_TRUE(Contains(
        message, "The data type \"" + words + "\" is none this program reads: " + c.refusal +
                     ". The data types are f2 intercross, f2 backcross, bc1 "
                     "backcross, b1 backcross, bc backcross, bc2 backcross, b2 "
                     "backcross, ri self, ri sib, and a population type alone "
                     "(as dh, ri or f2, an F2 intercross)!\nIn line 1 of the "
                     "data file \"" +
                     path + "\", at \"" + words.substr(words.find(' ') + 1) + "\"."))
        << c.type;
  }
}

TEST(InputMeaning, CartographerOptionGivenTwiceIsReadWithAWarningOrRefused) {
  const std::string map = Meaning("cart_sbc1.map");
  // Two cross types: the first has chosen the population, the second would be stored.
  for (const char* name : {"cart_cross_b1_sf2.cro", "cart_cross_sf2_b1.cro"}) {
    const std::string path = Meaning(name);
    const std::string message = RefusalOf(kCart, map, path);
    EXPECT_TRUE(Contains(message, "Two cross types are given, \"-cross ")) << message;
    EXPECT_TRUE(Contains(message, "in lines 7 and 8 of the data file \"" + path +
                                      "\": a cross file has one cross type!"))
        << message;
  }
  // Any other option: the later line is read, as always, and the user is told.
  const std::string twice = Meaning("cart_n_twice.cro");
  const std::unique_ptr<data> pop = Load(kCart, map, twice);
  EXPECT_EQ(pop->IndLabelAll().size(), 50u);
  ASSERT_EQ(pop->LoadWarnings().size(), 1u);
  EXPECT_EQ(pop->LoadWarnings()[0],
            "Warning: the option \"-n\" is given twice, in lines 5 and 6 of the "
            "data file \"" +
                twice + "\": the later line is read.");
  const std::string f_twice = Meaning("cart_f_twice.map");
  const std::unique_ptr<data> kosambi = Load(kCart, f_twice, Meaning("cart_sbc1.cro"));
  EXPECT_EQ(g_map_function, 2);
  ASSERT_EQ(kosambi->LoadWarnings().size(), 1u);
  EXPECT_EQ(kosambi->LoadWarnings()[0],
            "Warning: the option \"-f\" is given twice, in lines 8 and 9 of "
            "the map file \"" +
                f_twice + "\": the later line is read.");
  // The same cross type twice is one more option given twice.
  const ScratchDir dir;
  const std::string same =
      dir.Write("same.cro",
                Replace(ReadText(Meaning("cart_sbc1.cro")), "-cross    B1   is the type of cross\n",
                        "-cross    B1   is the type of cross\n-cross b1\n"));
  ASSERT_EQ(Load(kCart, map, same)->LoadWarnings().size(), 1u);
}

TEST(InputMeaning, MarkerWithoutGenotypesIsReadWithAWarning) {
  const ScratchDir dir;
  std::string text = ReadText(Meaning("own_bc1.txt"));
  // The third marker (C1M3) of every individual record is missing.
  std::string typed;
  std::size_t from = 0;
  for (std::size_t at = text.find("\nI", from); at != std::string::npos;
       at = text.find("\nI", from)) {
    const std::size_t end = text.find('\n', at + 1);
    std::string line = text.substr(at + 1, end - at - 1);
    std::size_t field = 0;
    for (int k = 0; k < 3; ++k) field = line.find('\t', field) + 1;
    if (line.find("\t;") != std::string::npos && std::count(line.begin(), line.end(), '\t') > 5) {
      line[field] = '.';
    }
    typed += text.substr(from, at + 1 - from) + line;
    from = end;
  }
  typed += text.substr(from);
  const std::string path = dir.Write("missing.txt", typed);
  const std::unique_ptr<data> pop = Load(kOwn, Meaning("own_bc1.map"), path);
  ASSERT_EQ(pop->LoadWarnings().size(), 1u);
  EXPECT_EQ(pop->LoadWarnings()[0],
            "Warning: marker \"C1M3\" has no genotype in any individual of the data file \"" + path +
                "\": it carries no information.");
}

TEST(InputMeaning, MessagesSayWhatIsWrongAfterTheirTextOfOld) {
  const std::string own_map = Meaning("own_bc1.map");
  const std::string cross = Meaning("cart_sbc1.cro");
  const struct {
    FileDialect format;
    const char* map;
    const char* data;
    const char* first;   // the first line, kept as it always was
    const char* second;  // a part of the line after it
  } cases[] = {
      {kOwn, "own_bc1.map", "own_code_lower_case_class.txt",
       "Invalid genotype type of marker \"C1M1\" from ind. I02 in data file!",
       "No class has the code \"A\": the item(s) \"p1=A\" of \"_MarkerCode\" (line 10) name no "
       "code class P1, P2, F1, F1P1 or F1P2 (class names keep their case)."},
      {kCart, "cart_cut_in_chromosome_names.map", "cart_sbc1.cro",
       "2 chromosome name(s) absent in data file!",
       "The block \"-b ChromosomeNames\" of the map file (line 58) names 0 chromosome(s), and "
       "the map has 2; the file ends before \"-e ChromosomeNames\"."},
      {kCart, "cart_cut_in_marker_names.map", "cart_sbc1.cro",
       "Less marker names in chromosome 1 than the number defined before!",
       "Chromosome 1 has 6 markers on the \"-Number\" line and 0 name(s) in the block \"-b "
       "MarkerNames\" of the map file, which ends before its line \"-e MarkerNames\"."},
      {kMapMaker, "mm_cut_before_units.map", "mm_sbc1.raw",
       "Cannot find the key word \"*Units\" in map file!",
       "The map file has no line \"*Units:\" after its order block."},
      {kOwn, "own_bc1.map", "own_trait_number_empty.txt",
       "data_creator:: No traits found after \"_TraitNumber\" in data file! "
       "data_creator::read_trait_type",
       "The line of \"_TraitNumber\" gives no number of traits."},
      {kOwn, "own_bc1.map", "own_trait_groups_of_one_trait.txt",
       "Multiple traits analysis:: Invalid trait number in data file!",
       "The line of \"_TraitNumber\" (line 8 of the data file"},
      {kOwn, "rix.map", "rix_line_name_with_x.txt", "LX1XL39 is an invalid name of RIX strain!",
       "The individual \"LX1XL39\" of a trait record splits into 3 line name(s) at \"x\", \"X\" "
       "and \"-\""},
      {kOwn, "own_chromosome_of_one_marker.map", "own_chromosome_of_one_marker.txt",
       "The 2th marker number after \"_MarkerNumbers\" is invalid in map file!",
       "The marker count \"1\" of chromosome 2 is too small: a chromosome needs at least 2 "
       "markers, the ends of its intervals."},
  };
  for (const auto& c : cases) {
    const std::string message = RefusalOf(c.format, Meaning(c.map), Meaning(c.data));
    EXPECT_EQ(LineOf(message, 0), c.first) << message;
    EXPECT_TRUE(Contains(message, std::string("\n") + c.second)) << c.data;
  }
  // The RIX refusal names the record's line.
  const std::string rix = Meaning("rix_line_name_with_x.txt");
  EXPECT_TRUE(EndsWith(RefusalOf(kOwn, Meaning("rix.map"), rix),
                       "In line 66 of the data file \"" + rix + "\", at \"LX1XL39\"."));
  // A class name the line does not know declares nothing: read, with a warning.
  const std::string unknown_class = Meaning("own_code_unknown_class.txt");
  const std::unique_ptr<data> pop = Load(kOwn, own_map, unknown_class);
  ASSERT_EQ(pop->LoadWarnings().size(), 1u);
  EXPECT_EQ(pop->LoadWarnings()[0],
            "Warning: in the data file \"" + unknown_class +
                "\", the item(s) \"P3=C\" of \"_MarkerCode\" (line 10) name no code class P1, P2, "
                "F1, F1P1 or F1P2 (class names keep their case): they are ignored.");
  (void)cross;
}

TEST(InputMeaning, OwnMapDistanceLineOfAnotherMarkerIsRefusedWithItsLine) {
  // The lines of markers 3 and 4 swapped: the 35 cM gap would move to another interval.
  const std::string path = Meaning("own_rows_3_4_swapped.map");
  TestPopulation pop;
  EXPECT_EQ(ErrorOf([&] { ReadMap(pop, path, 1.0); }),
            "The distance line numbered \"4\" stands where the line of marker 3 belongs: a line of "
            "the distance table is missing or out of order!\nIn line 9 of the map file \"" +
                path + "\", at \"4\".");
  // A lost line, and a line number that is no whole number.
  const ScratchDir dir;
  const std::string map = ReadText(Meaning("own_bc1.map"));
  TestPopulation lost;
  EXPECT_TRUE(Contains(
      ErrorOf([&] { ReadMap(lost, dir.Write("l.map", Replace(map, "3\t15\t15\t\n", "")), 1.0); }),
      "The distance line numbered \"4\" stands where the line of marker 3"));
  TestPopulation junk;
  EXPECT_TRUE(Contains(
      ErrorOf([&] { ReadMap(junk, dir.Write("j.map", Replace(map, "\n3\t15", "\n3x\t15")), 1.0); }),
      "The distance line numbered \"3x\" stands where the line of marker 3"));
}

TEST(InputMeaning, MisspeltHeaderKeywordIsWarnedWithTheKeywordItResembles) {
  // "_DistanceUnits M": read, as before, in centiMorgans (the distances of 0.1 M are 0.1 cM),
  // and the user is told.
  const std::string unit = Meaning("own_unit_keyword_misspelt.map");
  TestPopulation in_cm;
  ReadMap(in_cm, unit, 1.0);
  EXPECT_DOUBLE_EQ(in_cm.IntvlDst(0, 1), 0.1);
  EXPECT_EQ(in_cm.LoadWarnings(),
            std::vector<std::string>({"Warning: the word \"_DistanceUnits\" in line 4 of the map "
                                      "file \"" +
                                      unit +
                                      "\" is no keyword of the file (did you "
                                      "mean \"_DistanceUnit\"?): it is passed over."}));
  const std::string function = Meaning("own_function_keyword_misspelt.map");
  TestPopulation haldane;
  g_map_function = 2;
  ReadMap(haldane, function, 1.0);
  EXPECT_EQ(g_map_function, 0);
  EXPECT_EQ(haldane.LoadWarnings(),
            std::vector<std::string>({"Warning: the word \"_MapFunctoin\" in line 3 of the map "
                                      "file \"" +
                                      function +
                                      "\" is no keyword of the file (did "
                                      "you mean \"_MapFunction\"?): it is passed over."}));
  // In the data file; a word like no keyword is named alone; words of other shapes, the
  // keywords in any case and "_Organism" (read by the data factory) pass without a word.
  const ScratchDir dir;
  std::string text = Replace(ReadText(Meaning("own_bc1.txt")), "_Population\tBC1",
                             "_population\tBC1\n_HeterosisQLT yes\n_Weather sunny\n_Organism rice\n"
                             "# made by my_script, a_b _1");
  const std::string data_path = dir.Write("typo.txt", text);
  const std::unique_ptr<data> pop = Load(kOwn, Meaning("own_bc1.map"), data_path);
  EXPECT_EQ(pop->LoadWarnings(),
            std::vector<std::string>(
                {"Warning: the word \"_HeterosisQLT\" in line 4 of the data file \"" + data_path +
                     "\" is no keyword of the file (did you mean \"_HeterosisQTL\"?): it is "
                     "passed over.",
                 "Warning: the word \"_Weather\" in line 5 of the data file \"" + data_path +
                     "\" is no keyword of the file: it is passed over."}));
}

TEST(InputMeaning, WordsAfterThePopulationNameOtherThanTripletSwitchesAreRefused) {
  const ScratchDir dir;
  const std::string map = Meaning("own_bc1.map");
  const std::string bc1 = ReadText(Meaning("own_bc1.txt"));
  const struct {
    const char* words;
    const char* refused;  // null: read
    bool triplet, scan_3d;
  } cases[] = {
      {"BC1 T 3D", nullptr, true, true}, {"BC1 t 3d", nullptr, true, true},
      {"BC1 T", nullptr, true, false},   {"BC1 3D T", "3D", false, false},
      {"BC1 T3D", "T3D", false, false},  {"BC1 T 3D x", "x", false, false},
      {"BC1 T x", "x", false, false},    {"BC1 backcross", "backcross", false, false},
  };
  for (const auto& c : cases) {
    const std::string path =
        dir.Write("p.txt", Replace(bc1, "_Population\tBC1", std::string("_Population ") + c.words));
    AnalysisSettings settings;
    if (c.refused == nullptr) {
      EXPECT_NO_THROW(data_creator::create(kOwn, map, path, settings)) << c.words;
      EXPECT_EQ(settings.triplet, c.triplet) << c.words;
      EXPECT_EQ(settings.scan_3d, c.scan_3d) << c.words;
      continue;
    }
    EXPECT_EQ(RefusalOf(kOwn, map, path),
              "The word \"" + std::string(c.refused) +
                  "\" after the population name \"BC1\" is not understood: the name may be "
                  "followed by \"T\" (triplet interacting QTLs) and then \"3D\" (their "
                  "three-dimensional scan) only!\nIn line 3 of the data file \"" +
                  path + "\", at \"" + c.refused + "\".")
        << c.words;
  }
}

TEST(InputMeaning, BlankLineInCartographerDistanceTableIsPassedOver) {
  const std::string with_blank = Meaning("cart_blank_line_in_distance_table.map");
  const ScratchDir dir;
  const std::string without_blank = dir.Write(
      "m.map", Replace(ReadText(with_blank), "10.0000\n\n-l      3", "10.0000\n-l      3"));
  TestPopulation read, expected;
  ReadMapCart(read, with_blank);
  ReadMapCart(expected, without_blank);
  ASSERT_EQ(read.ChrNum(), expected.ChrNum());
  for (int c = 0; c < read.ChrNum(); ++c) {
    ASSERT_EQ(read.MkNumChr(c), expected.MkNumChr(c));
    for (int j = 0; j < read.MkNumChr(c); ++j) {
      EXPECT_EQ(read.IntvlDst(c, j), expected.IntvlDst(c, j)) << c << " " << j;
    }
  }
}

TEST(InputMeaning, CartographerRecordShiftedByALostEntryIsNamedNearTheDamage) {
  const ScratchDir dir;
  // One genotype of ind. 6 (its record begins in line 34) lost: every later record is read one
  // entry early, and the last is cut short at the end of the file.
  const std::string path =
      dir.Write("lost.cro", Replace(ReadText(Meaning("cart_sbc1.cro")),
                                    "   6  1\n          2   2   2   2   2   2\n",
                                    "   6  1\n          2   2   2   2   2\n"));
  const std::string message = RefusalOf(kCart, Meaning("cart_sbc1.map"), path);
  EXPECT_TRUE(Contains(LineOf(message, 0), "is cut short")) << message;
  EXPECT_EQ(LineOf(message, 1),
            "The records begin their lines up to that of ind. 6 (line 34); the next begins "
            "inside line 38, at \"1\": the record of ind. 6 probably has an entry too few or too "
            "many.");
}

TEST(InputMeaning, TraitRecordMessagesSayThatTheyCountRecords) {
  const ScratchDir dir;
  const std::string map = Meaning("own_bc1.map");
  const std::string bc1 = ReadText(Meaning("own_bc1.txt"));
  // Record 2 (line 59) without its value, then with a damaged one.
  const std::string few = dir.Write("few.txt", Replace(bc1, "I02\t11.0655\t;", "I02\t;"));
  EXPECT_EQ(RefusalOf(kOwn, map, few),
            "1 trait data absent in line 2 in data file!\nThat is trait record 2, counted from "
            "the first record after the title record.\nIn line 59 of the data file \"" +
                few + "\": \"I02\t;\".");
  const std::string bad = dir.Write("bad.txt", Replace(bc1, "I02\t11.0655\t;", "I02\t1..2\t;"));
  EXPECT_EQ(RefusalOf(kOwn, map, bad),
            "Invalid trait value \"1..2\" of trait \"trait1\" in trait record 2: a value is a "
            "number or \".\" for a missing one!\nIn line 59 of the data file \"" +
                bad + "\", at \"1..2\".");
  // A record given twice names both of its lines.
  const std::string twice =
      dir.Write("twice.txt", Replace(bc1, "I02\t11.0655\t;", "I02\t11.0655\t;\nI02\t11.0655\t;"));
  EXPECT_EQ(LineOf(RefusalOf(kOwn, map, twice), 1),
            "The trait records in lines 59 and 60 both hold ind. I02: is one of them repeated?");
}

}  // namespace
