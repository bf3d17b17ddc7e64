// The reader of the linkage marker data file: what it reads and its exact messages.
#include <gtest/gtest.h>

#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "linkage_test_util.h"
#include "numerics/error.h"
#include "tests/population/format_test_util.h"

namespace {

using linkage_test::Scratch;

const std::string kHeader =
    "# a comment\n_population\tF2\n_Genotypes 3\n_Observations 3\n_TotalMarker 2\n"
    "_MarkerCode P1=A,P2=B;F1=H\n\n";
// The header with the keywords of a trait section, and a trait section of the three
// individuals of the marker sections below.
const std::string kTraitHeader = kHeader + "_TraitNumber 1\n_Environments no\n_Replications no\n";
const std::string kTraits = "\n*TraitBegin*\nInd#\ty;\nIND1 1;\ni2 2;\nI3 .;\n*TraitEnd*\n";

std::string Body(const std::string& lines) {
  return "*markerbegin*\nind#\tSex\tm1\tm2\n" + lines + "*MarkerEnd*\n";
}

std::string ReadError(const Scratch& scratch, const std::string& text) {
  const std::string path = scratch.Write("markers.txt", text);
  try {
    linkage_data reader(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

std::string ReadError(const std::string& text) { return ReadError(Scratch(), text); }

TEST(LinkageData, ReadsMarkersIndividualsSexAndTheTraitPart) {
  Scratch scratch;
  const std::string path = scratch.Write(
      "markers.txt", kTraitHeader + Body("ind1 0 A;B\n\nI2,0,HX,.\ni3\t0\tB\tA;\n") + kTraits);
  const linkage_data reader(path);
  EXPECT_EQ(reader.marker_names(), (std::vector<std::string>{"m1", "m2"}));
  EXPECT_EQ(reader.individual_names(), (std::vector<std::string>{"IND1", "I2", "I3"}));
  EXPECT_EQ(reader.sex_codes(), (std::vector<char>{'0', '0', '0'}));
  // A genotype token counts by its first character.
  EXPECT_EQ(reader.genotypes(), (std::vector<std::vector<char>>{{'A', 'H', 'B'}, {'B', '.', 'A'}}));
  // Positions the file does not code match nothing.
  EXPECT_EQ(reader.marker_codes(), (std::vector<char>{'A', 'B', 'H', '\0', '\0'}));
  EXPECT_TRUE(reader.is_unsexed());
  EXPECT_EQ(reader.pop_code(), 3);
  EXPECT_EQ(reader.other_header_lines(),
            (std::vector<std::string>{"_Observations 3", "_TraitNumber 1", "_Environments no",
                                      "_Replications no"}));
  EXPECT_EQ(reader.text_after_markers(), kTraits);
}

TEST(LinkageData, MarkerCodeNamesAreComparedWithTheirCase) {
  Scratch scratch;
  const std::string path =
      scratch.Write("markers.txt",
                    "_Population DH\n_Genotypes 1\n_TotalMarker 1\n_MarkerCode p1=A P2=B F1 = H\n"
                    "*MarkerBegin* ind# Sex m1\nI1 0 B\n*MarkerEnd*\n");
  const linkage_data reader(path);
  EXPECT_EQ(reader.marker_codes(), (std::vector<char>{'\0', 'B', '\0', '\0', '\0'}));
  EXPECT_EQ(reader.marker_names(), (std::vector<std::string>{"m1"}));
}

// A required keyword misspelt by one letter: the message of the missing keyword, then the
// misspelt word, its line and the keyword meant.
TEST(LinkageData, MisspeltRequiredKeywordsAreNamed) {
  const Scratch scratch;
  const std::string text = kHeader + Body("I1 0 A B\ni2 0 A B\nI3 0 H B\n");
  const struct {
    const char* keyword;  // as the text spells it
    const char* typo;
    int line;
  } cases[] = {
      {"_population", "_popullation", 2},   {"_Genotypes", "_Genotyes", 3},
      {"_TotalMarker", "_TotalMarkre", 5},  {"_MarkerCode", "MarkerCode", 6},
      {"*markerbegin*", "*markerbegin", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typo);
    std::string typo_text = text;
    typo_text.replace(typo_text.find(c.keyword), std::string(c.keyword).size(), c.typo);
    const std::string path = scratch.Write("markers.txt", typo_text);
    std::string meant = c.keyword;
    if (meant == "_population") meant = "_Population";
    if (meant == "*markerbegin*") meant = "*MarkerBegin*";
    EXPECT_EQ(ReadError(scratch, typo_text),
              "Can not find the key word \"" + meant + "\" in data file!\nThe word \"" + c.typo +
                  "\" in line " + std::to_string(c.line) + " of the marker data file \"" + path +
                  "\" is no keyword of the file (did you mean \"" + meant + "\"?).");
  }
}

// A misspelt "*MarkerEnd*" is read as one more record: its refusal names the typo and its line.
TEST(LinkageData, MisspeltMarkerEndIsNamedUnderTheRecordsRefusal) {
  const Scratch scratch;
  std::string text = kHeader + Body("I1 0 A B\ni2 0 A B\nI3 0 H B\n");
  text.replace(text.find("*MarkerEnd*"), 11, "*MarkerEnd");
  const std::string path = scratch.Write("markers.txt", text);
  EXPECT_EQ(ReadError(scratch, text),
            "Invalid sex of 4th ind. in data file!\nThe word \"*MarkerEnd\" in line 13 of the "
            "marker data file \"" +
                path + "\" is no keyword of the file (did you mean \"*MarkerEnd*\"?).");
}

TEST(LinkageData, RefusesEachFaultWithItsMessage) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"_Population\nF2\n", "No population name found after \"_Population\" in data file"},
      {"_Genotypes\n", "No number found after \"_Genotypes\" in data file"},
      {"_Genotypes x\n", "Invalid genotype number in data file!"},
      {"_TotalMarker 0\n", "Invalid total marker number in data file!"},
      {"_TotalMarker\n", "No number found after \"_TotalMarker\" in data file"},
      {"_MarkerCode A=1 B=2 C=3 D=4 E=5 F=6\n", "Too many marker codes specified in data file!"},
      {"_MarkerCode P1=A\n", "Too few marker codes specified in data file!"},
      {"_Population F2\n", "Can not find the key word \"*MarkerBegin*\" in data file!"},
      {"_Genotypes 1\n*MarkerBegin*\n", "Can not find the key word \"_Population\" in data file!"},
      {"_Population F2\n*MarkerBegin*\n", "Can not find the key word \"_Genotypes\" in data file!"},
      {"_Population F2\n_Genotypes 1\n*MarkerBegin*\n",
       "Can not find the key word \"_TotalMarker\" in data file!"},
      {"_Population F2\n_Genotypes 1\n_TotalMarker 2\n*MarkerBegin*\n",
       "Can not find the key word \"_MarkerCode\" in data file!"},
      {kHeader + "*MarkerBegin*\nind# Sex m1\n", "1 marker name(s) absent in data file!"},
      {kHeader + "*MarkerBegin*\nind# Sex m1 m2 m3\n",
       "Too many marker names specified in data file!"},
      {kHeader + Body("I1 3 A B\n"), "Invalid sex of 1th ind. in data file!"},
      {kHeader + Body("I1 0 A\n"), "1 marker data of the 1th ind. absent in data file!"},
      {kHeader + Body("I1 0 A B A\n"), "Too many marker data of ind. I1 specified in data file!"},
      {kHeader + Body("I1 0 A B\ni2 0 A Z\n"),
       "Invalid marker type at marker \"m2\" of ind. I2 in data file!"},
      {kHeader + Body("I1 0 A B\nI2 0 A B\nI3 0 A B\nI4 0 A B\n"),
       "Too many marker genotype data lines specified in data file!"},
      {kHeader + Body("I1 0 A B\nI2 0 A B\n"),
       "Marker genotype data of 1 individual(s) absent in data file!"},
      {kHeader + "*MarkerBegin*\nind# Sex m1 m2\nI1 0 A B\n",
       "Can not find the key word \"*MarkerEnd*\" in data file!"},
  };
  for (const auto& c : cases) {
    // The message as given, then the place: the file (and the line where it is known).
    const std::string message = ReadError(c.text);
    EXPECT_EQ(message.substr(0, message.find("\nIn ")), c.message) << c.text;
    EXPECT_NE(message.find("\nIn "), std::string::npos) << message;
    EXPECT_NE(message.find(" marker data file \""), std::string::npos) << message;
  }
}

// A marker record too many or too few for "_Genotypes" names the individual concerned, as the
// mapping run does: the record given twice with the lines of both, or the individual of the
// trait records without a record and the record before which it would stand.
TEST(LinkageData, RecordTwiceOrMissingIsNamedWithItsLines) {
  Scratch scratch;
  const std::string path = "\"" + scratch.File("markers.txt") + "\"";
  const struct {
    std::string markers;
    std::string message;
  } cases[] = {
      {"ind1 0 A B\nI2 0 H A\nI2 0 H A\ni3 0 B A\n",
       "Too many marker genotype data lines specified in data file!\nThe marker genotype rows in "
       "lines 14 and 15 both hold ind. I2: is one of them repeated?\nIn line 15 of the marker "
       "data file " +
           path + ", at \"I2\"."},
      {"ind1 0 A B\ni3 0 B A\n",
       "Marker genotype data of 1 individual(s) absent in data file!\nInd. i2 of the trait record "
       "in line 20 has no marker genotype row; it would stand before the row of ind. i3 in line "
       "14.\nIn line 14 of the marker data file " +
           path + ": \"i3 0 B A\"."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(scratch, kTraitHeader + Body(c.markers) + kTraits), c.message);
  }
}

// What the mapping run would refuse in the grouped data file is refused as the file is read,
// with the run's message: a marker name given twice (with the line of its second occurrence)
// and what the run's reading of the trait section refuses (a section that runs to the end of
// the file without "*TraitEnd*", a record too many or too few, a value that is no number, a
// record of an individual without genotypes, a header keyword of the section missing, the
// header keywords of a section that does not follow).
TEST(LinkageData, WhatTheMappingRunRefusesIsRefusedWithItsMessage) {
  Scratch scratch;
  const std::string path = "\"" + scratch.File("markers.txt") + "\"";
  const std::string markers = "ind1 0 A B\nI2 0 H A\ni3 0 B A\n";
  EXPECT_EQ(ReadError(scratch,
                      kHeader + "*markerbegin*\nind#\tSex\tm1\tm1\n" + markers + "*MarkerEnd*\n"),
            "The marker name \"m1\" is given twice in the data file " + path +
                " (line 9): every marker needs a name of its own!");
  const struct {
    std::string traits;
    std::string message;  // "" when read
  } cases[] = {
      {kTraits, ""},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\nI2 2;\nI3 .;\n*traitend*", ""},
      {"", "Can not find the key word \"*TraitBegin*\" in data file!\nIn the marker data file " +
               path +
               ".\nThe header announces trait records (\"_Observations\" in line 4) but no trait "
               "section follows \"*MarkerEnd*\": add the section, or leave the header lines of the "
               "trait section out of marker data without trait records."},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\n",
       "Can not find the key word \"*TraitEnd*\" in data file!\nIn the marker data file " + path +
           "."},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\nI2 2;\nI2 2;\nI3 .;\n*TraitEnd*\n",
       "Too many trait data lines specified in data file!\nThe trait records in lines 21 and 22 "
       "both hold ind. I2: is one of them repeated?\nIn line 22 of the marker data file " +
           path + ", at \"I2\"."},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\nI3 .;\n*TraitEnd*\n",
       "1 trait data line(s) absent in data file!\nInd. I2 has no trait record; it would stand "
       "before the record of ind. I3 in line 21.\nIn line 21 of the marker data file " +
           path + ": \"I3 .;\"."},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\nI2 inf;\nI3 .;\n*TraitEnd*\n",
       "Invalid trait value \"inf\" of trait \"y\" in trait record 2: a value is a number or "
       "\".\" for a missing one!\nIn line 21 of the marker data file " +
           path + ", at \"inf\"."},
      {"\n*TraitBegin*\nInd#\ty;\nIND1 1;\nI4 2;\nI3 .;\n*TraitEnd*\n",
       "No predefined ind. I4 in data file!\nIn line 21 of the marker data file " + path +
           ", at \"I4\"."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(scratch, kTraitHeader + Body(markers) + c.traits), c.message) << c.traits;
  }
  // A trait section needs the header keywords that shape it.
  std::string header = kTraitHeader;
  header.erase(header.find("_Environments no\n"), 17);
  EXPECT_EQ(ReadError(scratch, header + Body(markers) + kTraits),
            "Can not find the key word \"_Environments\" in data file!\nIn the marker data file " +
                path + ".");
  // Marker data without trait records: neither the header lines of a section nor a section.
  EXPECT_EQ(
      ReadError(scratch, Replace(kHeader, "_Observations 3", "# no trait data") + Body(markers)),
      "");
}

// The classes of "_MarkerCode" are read by their names, as the mapping run reads them, and
// every class has a code of its own.
TEST(LinkageData, MarkerCodesAreReadByClassName) {
  Scratch scratch;
  const std::string path =
      scratch.Write("markers.txt",
                    "_Population F2\n_Genotypes 1\n_TotalMarker 1\n_MarkerCode F1=H P1=A "
                    "F1P2=D P2=B\n*MarkerBegin*\nind# Sex m1\nI1 0 H\n*MarkerEnd*\n");
  const linkage_data reader(path);
  EXPECT_EQ(reader.marker_codes(), (std::vector<char>{'A', 'B', 'H', '\0', 'D'}));
  EXPECT_EQ(ReadError(scratch,
                      "_Population F2\n_Genotypes 1\n_TotalMarker 1\n"
                      "_MarkerCode P1=A P2=B F1=A\n*MarkerBegin*\n"),
            "The marker code \"A\" is given to P1 and F1 in data file: every class needs a code of "
            "its own!\nIn line 4 of the marker data file \"" +
                scratch.File("markers.txt") + "\": \"_MarkerCode P1=A P2=B F1=A\".");
}

// Counts are whole numbers; a keyword stands once; the place names line and value.
TEST(LinkageData, HeaderCountsAreWholeAndKeywordsStandOnce) {
  Scratch scratch;
  const std::string file = "\"" + scratch.File("markers.txt") + "\"";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"_Population F2\n_Genotypes 40.7\n",
       "Invalid genotype number in data file!\nIn line 2 of the marker data file " + file +
           ", at \"40.7\"."},
      {"_TotalMarker 5x\n",
       "Invalid total marker number in data file!\nIn line 1 of the marker data file " + file +
           ", at \"5x\"."},
      {"_Population F2\n_Genotypes 3\n_population BC1\n",
       "The key word \"_population\" is given twice in data file, in lines 1 and 3!\nIn line 3 of "
       "the marker data file " +
           file + ", at \"_population\"."},
      {kHeader + Body("I1 0 A B\ni2 0 A Z\n"),
       "Invalid marker type at marker \"m2\" of ind. I2 in data file!\nIn line 11 of the marker "
       "data file " +
           file + ", at \"Z\"."},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(scratch, c.text), c.message) << c.text;
}

TEST(LinkageData, AnUnreadableFileNamesItsPath) {
  Scratch scratch;
  const std::string path = scratch.File("absent.txt");
  const std::string message = ReadError(scratch, "");  // the file exists and is empty
  EXPECT_EQ(message,
            "Can not find the key word \"*MarkerBegin*\" in data file!\nIn the marker data "
            "file \"" +
                scratch.File("markers.txt") + "\".");
  try {
    linkage_data reader(path);
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Can not open the data file \"" + path + "\" !", 0),
              0u);
  }
}

TEST(LinkageData, SexCodesDecideWhetherTheDataAreSexed) {
  Scratch scratch;
  const auto reader_with = [&](const std::string& sexes) {
    std::string lines;
    for (std::size_t k = 0; k < sexes.size(); ++k) {
      lines += "I" + std::to_string(k + 1) + " " + sexes[k] + " A B\n";
    }
    // Marker data without trait records, the line of "_Observations" made a comment.
    return linkage_data(scratch.Write(
        "sexed.txt", Replace(kHeader, "_Observations 3", "# no trait data") + Body(lines)));
  };
  EXPECT_TRUE(reader_with("000").is_unsexed());
  EXPECT_FALSE(reader_with("122").is_unsexed());
  try {
    reader_with("210").is_unsexed();
    FAIL();
  } catch (const Error& error) {
    // kHeader and Body put the third individual on line 12.
    EXPECT_EQ(std::string(error.what()),
              "Invalid \"sex\" type of individual I3 in marker data file!\nIn line 12 of the "
              "marker data file \"" +
                  scratch.File("sexed.txt") + "\", at \"0\".");
  }
}

TEST(LinkageData, PopulationCodesAndGenerations) {
  Scratch scratch;
  const auto reader_of = [&](const std::string& population) {
    return linkage_data(
        scratch.Write("pop.txt", "_Population " + population +
                                     "\n_Genotypes 1\n_TotalMarker 1\n_MarkerCode P1=A P2=B\n"
                                     "*MarkerBegin*\nind# Sex m1\nI1 0 A\n*MarkerEnd*\n"));
  };
  const std::pair<const char*, int> codes[] = {{"dh", 1},  {"RIL", 2},   {"RI", 2},  {"F2", 3},
                                               {"RIX", 3}, {"IF2DH", 3}, {"bc1", 4}, {"b1", 4},
                                               {"BC2", 5}, {"F3", 6},    {"B1FF", 6}};
  for (const auto& [name, code] : codes) EXPECT_EQ(reader_of(name).pop_code(), code) << name;
  std::vector<int> kinds;
  reader_of("FFb1").parse_generations(kinds);
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2}));
  for (const char* bad : {"F3", "B", "B3", "FX"}) {
    try {
      reader_of(bad).parse_generations(kinds);
      ADD_FAILURE() << bad;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Invalid population type in data file!\nIn the marker data file \"") +
                    scratch.File("pop.txt") + "\", at \"" + bad + "\".");
    }
  }
}

}  // namespace
