// Token helpers shared by the readers of the map and data files.
#include "formats/reader_tokens.h"

#include <cctype>
#include <sstream>

#include "numerics/error.h"
#include "numerics/text.h"
#include "numerics/word_suggestion.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

// Every map and data reader splits its lines through here, so a change to kFieldDelimiters reaches
// all of them.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> tokens;
  StrSplit(text, tokens, kFieldDelimiters);
  return tokens;
}

std::vector<std::string> RestOfLine(std::istream& in, bool upper) {
  std::string rest;
  // getline also consumes the line's '\n', which leaves the stream at the start of the next line.
  std::getline(in, rest);
  if (upper) StrUpper(rest);
  return SplitFields(rest);
}

std::string HeaderLineText(const std::string& line, bool upper) {
  std::string text;
  text.reserve(line.size());
  // blank marks white space seen since the last kept character; it is set only once text holds a
  // character, so white space before the first word is dropped.
  bool blank = false;
  for (const char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      blank = !text.empty();
      continue;
    }
    // A separator is written only when another character follows, so trailing white space never
    // reaches text: "\tdata\t\ttype \r" becomes "data type".
    if (blank) text.push_back(' ');
    blank = false;
    text.push_back(c);
  }
  if (upper) StrUpper(text);
  return text;
}

// The token is taken by value, so upper-casing it leaves the caller's copy untouched.
bool IsYes(std::string token) {
  StrUpper(token);
  return token == "YES";
}

std::string JoinedLines(const InputFile& file) { return file.Text(); }

bool NextRecord(std::istream& in, std::vector<std::string>& tokens) {
  std::string record;
  // Splitting at ';' alone lets a record span lines, since '\n' is one of the field delimiters. A
  // last record without a closing ';' is still returned. On false, tokens keeps the previous
  // record's fields.
  if (!std::getline(in, record, ';')) return false;
  tokens.clear();
  StrSplit(record, tokens, kFieldDelimiters);
  return true;
}

void RefuseRepeatedIndividual(const std::vector<std::string>& names,
                              const std::vector<std::size_t>& line_of, ReadPlace& place) {
  std::size_t second = 0;
  // An empty refusal means no name repeats; otherwise second is the index of the repeated name.
  const std::string refusal = input_checks::RepeatedIndividualText(names, line_of, second);
  if (refusal.empty()) return;
  // The place is set before the throw so that the error names the second record's line.
  place.At(line_of[second], names[second]);
  throw Error(refusal);
}

namespace {

// The known keyword (as the writers spell it) that word most likely means, compared ignoring
// case; "" when word is a known keyword or near none.
std::string MeantKeyword(const std::string& word, const std::vector<std::string>& known) {
  const std::string upper = Upper(word);
  std::vector<std::string> upper_known;
  for (const std::string& keyword : known) {
    upper_known.push_back(Upper(keyword));
    // A word that already is a known keyword returns "" here, before any nearest word is sought.
    if (upper_known.back() == upper) return std::string();
  }
  const std::string nearest = NearestWord(upper, upper_known);
  // NearestWord answers in upper case, so the index of the match maps it back to the writers'
  // spelling.
  for (std::size_t k = 0; k < known.size(); ++k) {
    if (!nearest.empty() && upper_known[k] == nearest) return known[k];
  }
  return std::string();
}

// "the word \"<word>\" in line <n> of the <kind> file \"<path>\" is no keyword of the file",
// with the keyword meant when there is one.
std::string NoKeywordText(const std::string& word, std::size_t line, const std::string& meant,
                          const ReadPlace& place) {
  return "the word \"" + input_checks::Excerpt(word) + "\" in line " + std::to_string(line + 1) +
         " of the " + place.Kind() + " file \"" + place.File().Path() +
         "\" is no keyword of the file" +
         (meant.empty() ? std::string() : " (did you mean \"" + meant + "\"?)");
}

// Whether a word has the shape of a keyword: "_" and a letter, or "*" at either end.
bool KeywordShaped(const std::string& word) {
  if (word.size() < 2) return false;
  return (word[0] == '_' && std::isalpha(static_cast<unsigned char>(word[1]))) || word[0] == '*' ||
         word.back() == '*';
}

}  // namespace

std::string UnknownKeywordWarning(const std::string& word, std::size_t line,
                                  const std::vector<std::string>& known, const ReadPlace& place) {
  // Only "_" and a letter counts here; a word with "*" at an end draws no warning, although
  // KeywordShaped accepts it.
  if (word.size() < 2 || word[0] != '_' || !std::isalpha(static_cast<unsigned char>(word[1]))) {
    return std::string();
  }
  for (const std::string& keyword : known) {
    if (Upper(keyword) == Upper(word)) return std::string();
  }
  return "Warning: " + NoKeywordText(word, line, MeantKeyword(word, known), place) +
         ": it is passed over.";
}

std::string KeywordTypoNote(const std::string& word, std::size_t line, const std::string& keyword,
                            const std::vector<std::string>& known, const ReadPlace& place) {
  // The word is a typo only when its likeliest keyword is exactly the missing one, not some other
  // known keyword.
  if (MeantKeyword(word, known) != keyword) return std::string();
  // A word of another shape (a comment's) is taken for the keyword only one letter off.
  if (!KeywordShaped(word) && EditDistance(Upper(word), Upper(keyword)) > 1) return std::string();
  std::string text = NoKeywordText(word, line, keyword, place);
  // NoKeywordText starts with "the" inside a sentence; here it opens a sentence of its own, so its
  // first letter is capitalised.
  text[0] = 'T';
  return "\n" + text + ".";
}

std::string MisspeltKeywordNote(const std::string& missing, const std::vector<std::string>& known,
                                const ReadPlace& place, const std::string& header_end) {
  const InputFile& file = place.File();
  const std::string upper_end = Upper(header_end);
  // When no end word is given, or the end word is the missing keyword itself (which is never
  // found), the whole file is searched.
  const bool whole_file = upper_end.empty() || upper_end == Upper(missing);
  // Words of the shape of a keyword first; comment lines ("#" first) are passed over.
  for (const bool shaped : {true, false}) {
    for (std::size_t line = 0; line < file.LineCount(); ++line) {
      std::istringstream words(file.Line(line));
      std::string word;
      bool end = false;
      while (!end && words >> word) {
        if (word[0] == '#') break;
        // The end word itself is never taken for a typo, and no word after it is checked.
        end = !whole_file && Upper(word) == upper_end;
        if (end || KeywordShaped(word) != shaped) continue;
        const std::string note = KeywordTypoNote(word, line, missing, known, place);
        if (!note.empty()) return note;
      }
      if (end) break;
    }
  }
  return std::string();
}

bool TraitWords::Add(const std::string& value, const std::string& ind, std::size_t line) {
  double number = 0;
  // A number after words returns false while word still holds the first word. For "M", "F", "2",
  // "M" is kept and the call on "2" returns false.
  if (value_text::ParseNumber(value, number)) {
    numbers = true;
    return word.empty();
  }
  // Once numbers are seen, the first word also returns false, so the caller can refuse it at once.
  if (numbers || word.empty()) {
    word = value;
    word_ind = ind;
    word_line = line;
  }
  return !numbers;
}

std::string WordTraitWarning(const std::string& trait, std::size_t line, const std::string& path,
                             const std::string& word) {
  // The line is 0-based, so it is shown plus one.
  return "Warning: the trait \"" + input_checks::Excerpt(trait) + "\" in line " +
         std::to_string(line + 1) + " of the data file \"" + path + "\" holds words (\"" +
         input_checks::Excerpt(word) + "\"), not numbers: it is left out.";
}

std::string NoNumericTraitText(const std::string& path, long long traits) {
  return "The data file \"" + path + "\" holds no trait of numbers: its " + std::to_string(traits) +
         " trait(s) hold words!";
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

// triplets decides which words may follow the name, and the message names them.
std::string PopulationWordText(const std::string& name, const std::string& word, bool triplets) {
  return "The word \"" + input_checks::Excerpt(word) + "\" after the population name \"" +
         input_checks::Excerpt(name) + "\" is not understood: " +
         (triplets ? "the name may be followed by \"T\" (triplet interacting QTLs) and then "
                     "\"3D\" (their three-dimensional scan) only!"
                   : "a multiway cross takes the name alone!");
}
