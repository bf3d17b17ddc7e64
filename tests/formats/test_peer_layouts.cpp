// Files of R/qtl, MapMaker and QTL Cartographer read as their writers mean them: the dominant
// genotype codes of a MapMaker raw file against the same genotypes converted by QTL
// Cartographer's Rcross, the layouts of Rcross's own cross files, traits of words, tabs in the
// header lines, and the refusal of a cross type that is no backcross.
#include <gtest/gtest.h>

#include <map>

#include "formats/data_creator.h"
#include "formats/format_mapmaker.h"
#include "formats/format_qtlcart.h"
#include "tests/population/format_test_util.h"

namespace {

// The genotype codes of a population by marker name, individual by individual.
std::map<std::string, std::vector<char>> CodesByMarker(const Probe& pop) {
  std::map<std::string, std::vector<char>> codes;
  for (int c = 0; c < pop._chr_num; ++c) {
    for (int j = 0; j < pop._mk_num[c]; ++j) {
      std::vector<char>& column = codes[pop._mk_names[c][j]];
      for (int i = 0; i < pop._ind_num; ++i) column.push_back(pop._genotypes[c][i][j]);
    }
  }
  return codes;
}

// One F2 written by R/qtl as a MapMaker raw file, and the cross file that QTL Cartographer's
// Rcross made of that raw file (C <-> 10, D <-> 12): both hold the same class for every
// individual and marker, the 432 C as "not P1" (F1P2) and the 562 D as "not P2" (F1P1).
TEST(DominantCodes, MapMakerRawAndItsRcrossConversionHoldTheSameGenotypes) {
  Probe raw(2);
  ReadMapMM(raw, Fixture("peer/f2dom_maps.txt"));
  ReadDataMM(raw, Fixture("peer/f2dom.raw"));
  Probe cross(1);
  ReadMapCart(cross, Fixture("peer/f2dom_rmap.map"));
  ReadDataCart(cross, Fixture("peer/f2dom_rcross.cro"));
  ASSERT_EQ(raw._ind_num, 150);
  ASSERT_EQ(cross._ind_num, 150);
  EXPECT_EQ(cross._ind_names.front(), "1");
  const auto raw_codes = CodesByMarker(raw);
  const auto cross_codes = CodesByMarker(cross);
  ASSERT_EQ(raw_codes.size(), 55u);
  ASSERT_EQ(cross_codes.size(), 55u);
  std::map<char, int> count;
  for (const auto& [marker, codes] : raw_codes) {
    const auto other = cross_codes.find(marker);
    ASSERT_NE(other, cross_codes.end()) << marker;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      EXPECT_EQ(codes[i], other->second[i]) << marker << " ind. " << i + 1;
      ++count[codes[i]];
    }
  }
  EXPECT_EQ(count['5'], 432);  // C: P2 or heterozygote
  EXPECT_EQ(count['4'], 562);  // D: P1 or heterozygote
  // The trait values agree to the 12 decimals that Rcross writes.
  ASSERT_EQ(raw._trait_vals.size(), 1u);
  ASSERT_EQ(cross._trait_vals.size(), 1u);
  ASSERT_EQ(raw._trait_vals[0].size(), cross._trait_vals[0].size());
  for (std::size_t i = 0; i < raw._trait_vals[0].size(); ++i) {
    if (raw._trait_vals[0][i] == "." || cross._trait_vals[0][i] == ".") {
      EXPECT_EQ(raw._trait_vals[0][i], cross._trait_vals[0][i]);
      continue;
    }
    EXPECT_NEAR(std::stod(raw._trait_vals[0][i]), std::stod(cross._trait_vals[0][i]), 1e-11);
  }
  // The symbols written back in messages are those of the file.
  EXPECT_EQ(raw.CodeAsWritten('4'), "D");
  EXPECT_EQ(raw.CodeAsWritten('5'), "C");
  EXPECT_EQ(cross.CodeAsWritten('4'), "12");
  EXPECT_EQ(cross.CodeAsWritten('5'), "10");
}

// Own symbols keep the meaning of their classes: "c=C" is "not P1" whatever the character.
TEST(DominantCodes, OwnSymbolsStandForTheirClasses) {
  ScratchDir dir;
  const std::string raw = ReadText(Fixture("peer/f2dom.raw"));
  Probe plain(2);
  ReadMapMM(plain, Fixture("peer/f2dom_maps.txt"));
  ReadDataMM(plain, Fixture("peer/f2dom.raw"));
  std::string swapped = Replace(raw, "150 55 1", "150 55 1 symbols a=A b=B h=H d=C c=D -=-");
  // The letters of the genotypes after line two, in lower case and with C and D exchanged.
  const std::size_t from = swapped.find("*D1M1");
  for (std::size_t k = from; k < swapped.size() && swapped.compare(k, 10, "*phenotype") != 0; ++k) {
    char& ch = swapped[k];
    if (k > 0 && swapped[k - 1] == '*') {
      while (k < swapped.size() && swapped[k] != ' ') ++k;
      continue;
    }
    if (ch == 'C') {
      ch = 'd';
    } else if (ch == 'D') {
      ch = 'c';
    } else if (ch == 'A' || ch == 'B' || ch == 'H') {
      ch = char(ch + 32);
    }
  }
  Probe own(2);
  ReadMapMM(own, Fixture("peer/f2dom_maps.txt"));
  ReadDataMM(own, dir.Write("own.raw", swapped));
  EXPECT_EQ(own._genotypes, plain._genotypes);
  EXPECT_EQ(own.CodeAsWritten('5'), "d");
  EXPECT_EQ(own.CodeAsWritten('4'), "c");
}

// ---------------------------------------------------------------------------------------------

// The population read from a cross file and its map, with the load warnings.
struct CrossRead {
  Probe pop{1};
  std::string error;
};

void ReadCross(CrossRead& read, const std::string& map, const std::string& cross) {
  read.error = ErrorOf([&] {
    ReadMapCart(read.pop, map);
    ReadDataCart(read.pop, cross);
  });
}

void ExpectSamePopulation(const Probe& a, const Probe& b) {
  EXPECT_EQ(a._ind_num, b._ind_num);
  EXPECT_EQ(a._pop_name, b._pop_name);
  EXPECT_EQ(a._genotypes, b._genotypes);
  EXPECT_EQ(a._trait_names, b._trait_names);
  EXPECT_EQ(a._trait_vals, b._trait_vals);
  EXPECT_EQ(a._ind_index, b._ind_index);
  EXPECT_EQ(a._miss_obs, b._miss_obs);
}

// Rcross writes "-ParentalDifferences" with its value line after the trait names and before
// "-otraits"; other writers leave "-otraits" out or write the options in capitals, and tabs
// stand where blanks do. Each layout reads as the file without the option.
TEST(RcrossLayouts, ParentalDifferencesOtraitsCapitalsAndTabs) {
  ScratchDir dir;
  const std::string map = Fixture("peer/h3_bc.map");
  const std::string rcross = ReadText(Fixture("peer/h3_parental_after_names.cro"));
  const std::string pd = "-ParentalDifferences \n 1.000000 \n";
  const std::string plain = Replace(rcross, pd, "");
  CrossRead expected;
  ReadCross(expected, map, dir.Write("plain.cro", plain));
  ASSERT_EQ(expected.error, "(no error)");
  ASSERT_EQ(expected.pop._trait_names, (std::vector<std::string>{"phenotype"}));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"Rcross's own file", rcross},
      {"no -otraits", Replace(plain, "-otraits    0\n", "")},
      {"no -otraits, parental differences", Replace(rcross, "-otraits    0\n", "")},
      {"-OTRAITS", Replace(plain, "-otraits", "-OTRAITS")},
      {"options in capitals",
       Replace(Replace(Replace(rcross, "-ParentalDifferences", "-PARENTALDIFFERENCES"), "-otraits",
                       "-OTraits"),
               "-Names of the traits", "-NAMES OF THE TRAITS")},
      {"parental differences of two lines", Replace(rcross, pd, pd + " 0.5 \n")},
      {"leading tabs",
       Replace(Replace(Replace(Replace(rcross, "-Names", "\t-Names"), "\n-s\n", "\n\t-s\n"),
                       "-otraits", " \t-otraits"),
               "-ParentalDifferences", "\t-ParentalDifferences")},
      {"tabs between words", Replace(rcross, "-Names of the traits", "-Names\tof the\t\ttraits")},
      // The end mark of the records in capitals, once blamed on the record before it.
      {"-E", Replace(rcross, "\n-e\n-q\n", "\n-E\n-q\n")},
      {"-E and -Q", Replace(rcross, "\n-e\n-q\n", "\n-E\n-Q\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CrossRead read;
    ReadCross(read, map, dir.Write("layout.cro", c.text));
    ASSERT_EQ(read.error, "(no error)");
    ExpectSamePopulation(read.pop, expected.pop);
    EXPECT_TRUE(read.pop.LoadWarnings().empty());
  }
  // The end marks "-e" and "-q" behind tabs.
  const std::string basic = ReadText(Fixture("qtlcart/basic.cro"));
  CrossRead plain_basic, tabbed;
  ReadCross(plain_basic, Fixture("qtlcart/basic.map"), Fixture("qtlcart/basic.cro"));
  ReadCross(tabbed, Fixture("qtlcart/basic.map"),
            dir.Write("t.cro",
                      Replace(Replace(basic, "\n-e\n-q", "\n\t-e\n\t-q"), "\n-s\n", "\n  \t-s\n")));
  ASSERT_EQ(tabbed.error, "(no error)");
  ExpectSamePopulation(tabbed.pop, plain_basic.pop);
}

// The header lines of a map file written with tabs, or with blanks before them, read as those
// of the file.
TEST(RcrossLayouts, TabsInTheHeaderLinesOfTheMapFile) {
  ScratchDir dir;
  const std::string map = ReadText(Fixture("qtlcart/basic.map"));
  Probe plain(1);
  ReadMapCart(plain, Fixture("qtlcart/basic.map"));
  const std::string tabbed =
      Replace(Replace(Replace(Replace(Replace(Replace(map, "Marker    |", "\tMarker\t|"),
                                              "-Number   |", "\t-Number\t|"),
                                      "-b MarkerNames", "\t-b\tMarkerNames"),
                              "-e MarkerNames", "\t-e MarkerNames"),
                      "-b  ChromosomeNames", "  -b\tChromosomeNames"),
              "-e ChromosomeNames", "\t-e\tChromosomeNames");
  Probe read(1);
  EXPECT_EQ(ErrorOf([&] { ReadMapCart(read, dir.Write("t.map", tabbed)); }), "(no error)");
  EXPECT_EQ(read._mk_names, plain._mk_names);
  EXPECT_EQ(read._mk_dst, plain._mk_dst);
  EXPECT_EQ(read._chr_names, plain._chr_names);
  EXPECT_EQ(read._mk_num, plain._mk_num);
}

// A trait whose values are all words (the id column of R/qtl's export) is left out with a
// warning naming it, the line of its name and its first word; a trait that mixes numbers and
// words is refused at its first word, in either order; a file of word traits only is refused.
TEST(CrossTraits, TraitsOfWordsAreLeftOutMixedOnesRefused) {
  ScratchDir dir;
  const std::string map = Fixture("qtlcart/basic.map");
  const std::string basic = ReadText(Fixture("qtlcart/basic.cro"));
  CrossRead plain;
  ReadCross(plain, map, Fixture("qtlcart/basic.cro"));
  // An id trait between the two traits: the records carry one value more.
  auto with_id = [&](const std::string(&ids)[4]) {
    std::string text =
        Replace(Replace(basic, "-traits     2", "-traits     3"), "2 weight", "2 id\n3 weight");
    text = Replace(text, "12.5\n3.1", "12.5\n" + ids[0] + "\n3.1");
    text = Replace(text, ".\n2.8", ".\n" + ids[1] + "\n2.8");
    text = Replace(text, "11.0\n.", "11.0\n" + ids[2] + "\n.");
    text = Replace(text, "9.5\n4.0", "9.5\n" + ids[3] + "\n4.0");
    return dir.Write("id.cro", text);
  };
  {
    CrossRead read;
    const std::string path = with_id({"mouse1", "mouse2", ".", "mouse4"});
    ReadCross(read, map, path);
    ASSERT_EQ(read.error, "(no error)");
    ExpectSamePopulation(read.pop, plain.pop);
    EXPECT_EQ(read.pop._trait_num, 2);
    EXPECT_EQ(read.pop.LoadWarnings(),
              std::vector<std::string>({"Warning: the trait \"id\" in line 11 of the data file \"" +
                                        path +
                                        "\" holds words (\"mouse1\"), not numbers: it is left "
                                        "out."}));
  }
  const struct {
    std::string ids[4];
    std::string message;
  } mixed[] = {
      {{"mouse1", "2", "3", "4"}, "Invalid value \"mouse1\" of trait \"id\" of ind. 1"},
      {{"1", ".", "mouse3", "4"}, "Invalid value \"mouse3\" of trait \"id\" of ind. 3"},
      {{"1e", "2", "3", "4"}, "Invalid value \"1e\" of trait \"id\" of ind. 1"},
  };
  for (const auto& c : mixed) {
    CrossRead read;
    ReadCross(read, map, with_id(c.ids));
    EXPECT_TRUE(Contains(read.error, c.message));
  }
  // Every trait of words: nothing to map.
  std::string words = basic;
  for (const char* value : {"\n12.5\n", "\n3.1\n", "\n2.8\n", " 11.0\n", "\n9.5\n", "\n4.0\n"}) {
    const std::string text = value;
    words = Replace(words, text, text.substr(0, 1) + "x" + text.substr(1));
  }
  CrossRead read;
  const std::string path = dir.Write("words.cro", words);
  ReadCross(read, map, path);
  EXPECT_EQ(read.error,
            "The data file \"" + path + "\" holds no trait of numbers: its 2 trait(s) hold words!");
}

// "-cross B3" names no backcross: the message that such a cross has always met comes first,
// then what is wrong with the word and the cross types read, from the factory and the reader.
TEST(CrossTypes, AWordOfNoBackcrossSaysWhatIsWrong) {
  ScratchDir dir;
  const std::string basic = ReadText(Fixture("qtlcart/basic.cro"));
  const std::string why =
      "\" after \"-cross\" is no backcross: B1 is the backcross to P1 and B2 "
      "the backcross to P2. " +
      CartCrossTypesText();
  const struct {
    const char* word;
    std::string first;
  } cases[] = {{"B3", "Invalid cross information! data_BxFy::AddCoeff"},
               {"b4", "Invalid cross information! data_BxFy::AddCoeff"},
               {"B5", "Invalid population type in data file!"},
               {"BX", "Invalid population type in data file!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string path = dir.Write("b.cro", Replace(basic, "SF2", c.word));
    const std::string expected = c.first + "\nThe cross type \"" + c.word + why;
    AnalysisSettings settings;
    const std::string from_factory = ErrorOf([&] {
      data_creator::create(FileDialect::qtl_cartographer, Fixture("qtlcart/basic.map"), path,
                           settings);
    });
    EXPECT_EQ(from_factory,
              expected + "\nIn line 7 of the data file \"" + path + "\", at \"" + c.word + "\".");
    CrossRead read;
    ReadCross(read, Fixture("qtlcart/basic.map"), path);
    EXPECT_EQ(WithoutPlace(read.error), expected);
  }
}

// A MapMaker raw file with a tab between "data" and "type", and before them, reads as the file.
TEST(MapMakerLayoutTabs, DataTypeLineWithTabs) {
  ScratchDir dir;
  const std::string raw = ReadText(Fixture("mapmaker/basic.raw"));
  Probe plain(2);
  ReadMapMM(plain, Fixture("mapmaker/basic.map"));
  ReadDataMM(plain, Fixture("mapmaker/basic.raw"));
  for (const char* line : {"data\ttype f2 intercross", "\tdata \t type\tf2\tintercross"}) {
    SCOPED_TRACE(line);
    const std::string path = dir.Write("t.raw", Replace(raw, "data type f2 intercross", line));
    Probe pop(2);
    ReadMapMM(pop, Fixture("mapmaker/basic.map"));
    EXPECT_EQ(ErrorOf([&] { ReadDataMM(pop, path); }), "(no error)");
    EXPECT_EQ(pop._pop_name, "F2");
    EXPECT_EQ(pop._genotypes, plain._genotypes);
    AnalysisSettings settings;
    EXPECT_EQ(ErrorOf([&] {
                data_creator::create(FileDialect::mapmaker, Fixture("mapmaker/basic.map"), path,
                                     settings);
              }),
              "(no error)");
  }
}

}  // namespace
