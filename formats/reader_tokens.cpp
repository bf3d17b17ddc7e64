// Token helpers shared by the readers of the map and data files.
#include "formats/reader_tokens.h"

#include <cctype>

#include "numerics/error.h"
#include "numerics/text.h"
#include "numerics/word_suggestion.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> tokens;
  StrSplit(text, tokens, kFieldDelimiters);
  return tokens;
}

std::vector<std::string> RestOfLine(std::istream& in, bool upper) {
  std::string rest;
  std::getline(in, rest);
  if (upper) StrUpper(rest);
  return SplitFields(rest);
}

bool IsYes(std::string token) {
  StrUpper(token);
  return token == "YES";
}

std::string JoinedLines(const InputFile& file) { return file.Text(); }

bool NextRecord(std::istream& in, std::vector<std::string>& tokens) {
  std::string record;
  if (!std::getline(in, record, ';')) return false;
  tokens.clear();
  StrSplit(record, tokens, kFieldDelimiters);
  return true;
}

void RefuseRepeatedIndividual(const std::vector<std::string>& names,
                              const std::vector<std::size_t>& line_of, ReadPlace& place) {
  std::size_t second = 0;
  const std::string refusal = input_checks::RepeatedIndividualText(names, line_of, second);
  if (refusal.empty()) return;
  place.At(line_of[second], names[second]);
  throw Error(refusal);
}

std::string UnknownKeywordWarning(const std::string& word, std::size_t line,
                                  const std::vector<std::string>& known, const ReadPlace& place) {
  if (word.size() < 2 || word[0] != '_' || !std::isalpha(static_cast<unsigned char>(word[1]))) {
    return std::string();
  }
  const std::string upper = Upper(word);
  std::vector<std::string> upper_known;
  for (const std::string& keyword : known) {
    upper_known.push_back(Upper(keyword));
    if (upper_known.back() == upper) return std::string();
  }
  const std::string nearest = NearestWord(upper, upper_known);
  std::string hint;
  for (std::size_t k = 0; k < known.size(); ++k) {
    if (!nearest.empty() && upper_known[k] == nearest)
      hint = " (did you mean \"" + known[k] + "\"?)";
  }
  return "Warning: the word \"" + input_checks::Excerpt(word) + "\" in line " +
         std::to_string(line + 1) + " of the " + place.Kind() + " file \"" + place.File().Path() +
         "\" is no keyword of the file" + hint + ": it is passed over.";
}

std::string TraitRecordNote(long long record) {
  return "\nThat is trait record " + std::to_string(record) +
         ", counted from the first record after the title record.";
}

std::string InvalidTraitValueText(const std::string& value, const std::string& trait,
                                  long long record) {
  return "Invalid trait value \"" + input_checks::Excerpt(value) + "\" of trait \"" + trait +
         "\" in trait record " + std::to_string(record) +
         ": a value is a number or \".\" for a missing one!";
}

std::string PopulationWordText(const std::string& name, const std::string& word, bool triplets) {
  return "The word \"" + input_checks::Excerpt(word) + "\" after the population name \"" +
         input_checks::Excerpt(name) + "\" is not understood: " +
         (triplets ? "the name may be followed by \"T\" (triplet interacting QTLs) and then "
                     "\"3D\" (their three-dimensional scan) only!"
                   : "a multiway cross takes the name alone!");
}
