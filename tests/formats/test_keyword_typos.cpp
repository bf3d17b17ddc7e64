// A required keyword of the own map and data files misspelt by one letter (changed, dropped,
// doubled, two letters swapped): the refusal keeps its message as the first line and names the
// misspelt word, its line and the keyword it means, as a misspelt optional keyword's warning
// does.
#include <gtest/gtest.h>

#include "formats/data_creator.h"
#include "tests/population/format_test_util.h"

namespace {

// One-letter typos of keyword, none of them the keyword in any case.
std::vector<std::string> TyposOf(const std::string& keyword) {
  const std::size_t n = keyword.size();
  const std::size_t middle = n / 2;
  std::vector<std::string> typos;
  auto add = [&](const std::string& typo) {
    if (Upper(typo) != Upper(keyword)) typos.push_back(typo);
  };
  std::string changed = keyword;
  changed[middle] = changed[middle] == 'x' ? 'q' : 'x';
  add(changed);
  add(keyword.substr(0, middle) + keyword.substr(middle + 1));                // a letter dropped
  add(keyword.substr(0, middle) + keyword[middle] + keyword.substr(middle));  // doubled
  std::string swapped = keyword;
  std::swap(swapped[middle], swapped[middle + 1]);
  add(swapped);
  add(keyword.substr(1));               // the leading "_" or "*" dropped
  add(keyword.substr(0, n - 1) + "s");  // the last letter changed
  return typos;
}

struct TypoCase {
  const char* keyword;  // as the fixture spells it
  int line;             // its line in the fixture, from 1
  std::string first;    // the message without the typo
};

// The own map file: every required keyword.
TEST(KeywordTypos, OwnMapFile) {
  ScratchDir dir;
  const std::string map = ReadText(Fixture("one_chromosome.map"));
  const TypoCase cases[] = {
      {"_Chromosomes", 1, "Can not find the keyword \"_Chromosomes\" in map file!"},
      {"_MarkerNumbers", 2, "Can not find the key word \"_MarkerNumbers\" in map file!"},
      {"*MapBegin*", 3, "Can not find the key word \"*MAPBEGIN*\" in map file!"},
      {"*MapEnd*", 7,
       "Too many distance lines in map file \"" + dir.File("typo.map") +
           "\": line 4 follows the line of the last marker 2!"},
  };
  for (const TypoCase& c : cases) {
    for (const std::string& typo : TyposOf(c.keyword)) {
      SCOPED_TRACE(typo);
      const std::string path = dir.Write("typo.map", Replace(map, c.keyword, typo));
      AnalysisSettings settings;
      const std::string message = ErrorOf([&] {
        data_creator::create(FileDialect::own, path, Fixture("f2_three_individuals.txt"), settings);
      });
      EXPECT_EQ(message, c.first + "\nThe word \"" + typo + "\" in line " + std::to_string(c.line) +
                             " of the map file \"" + path +
                             "\" is no keyword of the file (did you mean \"" + c.keyword + "\"?).");
    }
  }
}

// The refusal of a data file without the keyword.
std::string MissingKeyword(const char* keyword) {
  return "Can not find the key word \"" + std::string(keyword) + "\" in data file!";
}

// Each case's keyword misspelt in the own data file data, read with a map of one chromosome.
template <std::size_t N>
void ExpectDataTypoNotes(const std::string& data, const TypoCase (&cases)[N]) {
  ScratchDir dir;
  for (const TypoCase& c : cases) {
    for (const std::string& typo : TyposOf(c.keyword)) {
      SCOPED_TRACE(typo);
      const std::string path = dir.Write("typo.txt", Replace(data, c.keyword, typo));
      AnalysisSettings settings;
      const std::string message = ErrorOf([&] {
        data_creator::create(FileDialect::own, Fixture("one_chromosome.map"), path, settings);
      });
      const std::string note =
          "\nThe word \"" + typo + "\" in line " + std::to_string(c.line) + " of the data file \"" +
          path + "\" is no keyword of the file (did you mean \"" + c.keyword + "\"?).";
      if (c.first.rfind("Can not find", 0) == 0) {
        EXPECT_EQ(message, c.first + note);
        continue;
      }
      // A misspelt end keyword is read as a record: its refusal names the record, then the typo.
      EXPECT_EQ(message.substr(0, c.first.size()), c.first);
      EXPECT_TRUE(EndsWith(message, note));
    }
  }
}

// The own data file: every required keyword of the header and of the sections.
TEST(KeywordTypos, OwnDataFile) {
  const std::string data = ReadText(Fixture("f2_three_individuals.txt"));
  const TypoCase cases[] = {
      {"_Population", 2, MissingKeyword("_Population")},
      {"_Genotypes", 3, MissingKeyword("_Genotypes")},
      {"_Observations", 4, MissingKeyword("_Observations")},
      {"_Environments", 5, MissingKeyword("_Environments")},
      {"_Replications", 6, MissingKeyword("_Replications")},
      {"_TraitNumber", 7, MissingKeyword("_TraitNumber")},
      {"_TotalMarker", 8, MissingKeyword("_TotalMarker")},
      {"_MarkerCode", 9, MissingKeyword("_MarkerCode")},
      {"*MarkerBegin*", 11, MissingKeyword("*MarkerBegin*")},
      {"*MarkerEnd*", 16, "Too many marker genotype data lines specified in data file!"},
      {"*TraitBegin*", 17, MissingKeyword("*TraitBegin*")},
      {"*TraitEnd*", 22, "Too many trait data lines specified in data file!"},
  };
  ExpectDataTypoNotes(data, cases);
}

// The multiway form of the own data file: the keywords of its header and of its sections, the
// end keywords read as one more record of their section.
TEST(KeywordTypos, MultiwayDataFile) {
  const std::string data = ReadText(Fixture("ri4_three_lines.txt"));
  const TypoCase cases[] = {
      {"_Genotypes", 4, MissingKeyword("_Genotypes")},
      {"_Observations", 5, MissingKeyword("_Observations")},
      {"_Environments", 6, MissingKeyword("_Environments")},
      {"_Replications", 7, MissingKeyword("_Replications")},
      {"_TraitNumber", 8, MissingKeyword("_TraitNumber")},
      {"_TotalMarker", 9, MissingKeyword("_TotalMarker")},
      {"*MarkerBegin*", 12, MissingKeyword("*MarkerBegin*")},
      {"*MarkerEnd*", 17, "Too many marker genotype data lines specified in data file!"},
      {"*TraitBegin*", 18, MissingKeyword("*TraitBegin*")},
      {"*TraitEnd*", 23, "Too many trait data lines specified in data file!"},
  };
  ExpectDataTypoNotes(data, cases);
}

}  // namespace
