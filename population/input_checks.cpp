// Shared pieces of the population readers' checks.
#include "population/input_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "numerics/error.h"
#include "numerics/text.h"
#include "platform/file_access.h"
#include "population/input_file.h"

namespace input_checks {

namespace {

// Tokens of up to 40 characters are quoted whole; a longer one keeps its first 32 characters and
// gains "... (N characters)". A 100-character token becomes 32 characters followed by "... (100
// characters)".
const std::size_t kExcerptLength = 40;

// A dialect and kind of file that a keyword belongs to.
struct KeywordOwner {
  const char* word;  // upper case
  // Used as an index into kDialects and kFormatOptions, and compared with the expected FileDialect
  // cast to int, so the three tables must keep the same order.
  int format;
  const char* kind;
};

// DialectHint compares each upper-cased word of a file against these. A MapMaker/QTL data file has
// no entry here because its marker is the two-word pair "data type", which DialectHint checks
// separately.
const KeywordOwner kKeywords[] = {{"_CHROMOSOMES", 0, "map"},
                                  {"_MARKERNUMBERS", 0, "map"},
                                  {"*MAPBEGIN*", 0, "map"},
                                  {"_MAPFUNCTION", 0, "map"},
                                  {"_DISTANCEUNIT", 0, "map"},
                                  {"_POPULATION", 0, "data"},
                                  {"_GENOTYPES", 0, "data"},
                                  {"_OBSERVATIONS", 0, "data"},
                                  {"_TOTALMARKER", 0, "data"},
                                  {"_TRAITNUMBER", 0, "data"},
                                  {"_MARKERCODE", 0, "data"},
                                  {"*MARKERBEGIN*", 0, "data"},
                                  {"-F", 1, "map"},
                                  {"-U", 1, "map"},
                                  {"-C", 1, "map"},
                                  {"-I", 1, "map"},
                                  {"-N", 1, "data"},
                                  {"-CROSS", 1, "data"},
                                  {"-TRAITS", 1, "data"},
                                  {"*ORDERINFO:", 2, "map"},
                                  {"*UNITS:", 2, "map"},
                                  {"*CHROMOSOMES:", 2, "map"},
                                  {"*MAPFUNC:", 2, "map"}};

// kDialects holds the names quoted in hints, and kFormatOptions the matching --format values, both
// indexed by KeywordOwner::format.
const char* const kDialects[] = {"Coravel's own", "QTL Cartographer", "MapMaker/QTL"};
const char* const kFormatOptions[] = {"own", "qtlcart", "mapmaker"};

}  // namespace

std::string Excerpt(const std::string& token) {
  if (token.size() <= kExcerptLength) return token;
  return token.substr(0, kExcerptLength - 8) + "... (" + std::to_string(token.size()) +
         " characters)";
}

std::string LineNote(std::size_t line) {
  return line == 0 ? std::string() : " (line " + std::to_string(line) + ")";
}

std::string NumberText(double value) {
  char text[32];
  // With %.6g, 0.0001234567 prints as "0.000123457" and 1e7 as "1e+07". 32 bytes covers any double
  // in this format.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Blanks, tabs, line ends and quotes are copied one at a time, and every run between them goes
// through Excerpt. An occurrence of keep is copied whole wherever it starts, even inside a word,
// and it also ends the word before it. With an empty keep, nothing is protected.
std::string ShortenLongWords(const std::string& message, const std::string& keep) {
  std::string out;
  std::size_t i = 0;
  while (i < message.size()) {
    if (!keep.empty() && message.compare(i, keep.size(), keep) == 0) {
      out += keep;
      i += keep.size();
      continue;
    }
    const char c = message[i];
    if (c == ' ' || c == '\n' || c == '\t' || c == '"') {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < message.size() && message[end] != ' ' && message[end] != '\n' &&
           message[end] != '\t' && message[end] != '"' &&
           (keep.empty() || message.compare(end, keep.size(), keep) != 0)) {
      ++end;
    }
    out += Excerpt(message.substr(i, end - i));
    i = end;
  }
  return out;
}

void UniformLineEnds(std::string& text) {
  // Text without any CR is left untouched, which avoids a copy.
  if (text.find('\r') == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For CR LF the CR is dropped and the LF is copied on the next step; a lone CR, including one
    // at the very end, becomes LF. For example, "a\r\nb\rc" becomes "a\nb\nc".
    if (text[i] != '\r') {
      out.push_back(text[i]);
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out.push_back('\n');
    }
  }
  text.swap(out);
}

std::string LoadText(const std::string& path, const std::string& open_message) {
  std::string text;
  std::string reason;
  if (!ReadInputFile(path, text, &reason)) throw Error(open_message + "\n" + reason);
  UniformLineEnds(text);
  return text;
}

InputFile LoadInputFile(const std::string& path, const std::string& open_message) {
  InputFile file;
  std::string reason;
  if (!file.Load(path, &reason)) throw Error(open_message + "\n" + reason);
  return file;
}

std::size_t LineOfOffset(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

std::size_t LineOfOccurrence(const std::string& path, const std::string& name, int nth) {
  InputFile file;
  // Returns 0 when the name is empty or the file cannot be loaded, so callers just drop the line
  // note.
  if (name.empty() || !file.Load(path)) return 0;
  // Readers may store names upper-cased: the search ignores case.
  const std::string key = Upper(name);
  std::vector<std::string> tokens;
  int seen = 0;
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    const std::string line = Upper(file.Line(i));
    // The substring test cheaply skips lines that cannot hold the token. Splitting on "*" too
    // turns a MapMaker-style "*M1" into the token "M1".
    if (line.find(key) == std::string::npos) continue;
    tokens.clear();
    StrSplit(line, tokens, " ,\t;\r*");
    for (const std::string& token : tokens) {
      // seen counts across lines and within a line, so nth 2 finds a repeat even when it sits on
      // the same line as the first occurrence.
      if (token == key && ++seen == nth) return i + 1;
    }
  }
  return 0;
}

std::string RepeatedMarkerText(const std::vector<std::string>& names, const std::string& kind,
                               const std::string& path) {
  const std::string repeated = RepeatedName(names, false);
  if (repeated.empty()) return "";
  const std::size_t line = LineOfOccurrence(path, repeated, 2);
  return "The marker name \"" + Excerpt(repeated) + "\" is given twice in the " + kind +
         " file \"" + path + "\"" + (line == 0 ? "" : " (line " + std::to_string(line) + ")") +
         ": every marker needs a name of its own!";
}

std::string DialectHint(const std::string& path, FileDialect dialect, const std::string& kind) {
  const int format = static_cast<int>(dialect);
  InputFile file;
  // Returns "" for a dialect outside 0..2 or an unreadable file, so the hint only ever adds to an
  // error.
  if (format < 0 || format > 2 || !file.Load(path)) return std::string();
  WordCursor cursor(file);
  std::string word;
  std::string previous;
  // Only the first keyword met decides. If it belongs to the expected dialect and kind, the result
  // is "" even when later words are foreign.
  while (cursor.NextWord(word)) {
    const std::string upper = Upper(word);
    const KeywordOwner* owner = nullptr;
    for (const KeywordOwner& candidate : kKeywords) {
      if (upper == candidate.word) owner = &candidate;
    }
    // previous is updated for every word, so "data" and "type" must be adjacent words.
    const bool mapmaker_data = previous == "DATA" && upper == "TYPE";
    previous = upper;
    if (owner == nullptr && !mapmaker_data) continue;
    const int found_format = mapmaker_data ? 2 : owner->format;
    const std::string found_kind = mapmaker_data ? "data" : owner->kind;
    if (found_format == format && found_kind == kind) return std::string();
    std::string hint = "\nThe " + kind + " file \"" + path + "\" holds \"" +
                       (mapmaker_data ? std::string("data type") : word) + "\" in line " +
                       std::to_string(cursor.LineIndex() + 1) + ", a keyword of a " +
                       kDialects[found_format] + " " + found_kind + " file: ";
    // The dialect advice and the swap advice are joined by ", and " only when both differ.
    if (found_format != format) hint += std::string("try --format ") + kFormatOptions[found_format];
    if (found_format != format && found_kind != kind) hint += ", and ";
    if (found_kind != kind) hint += "check that the map and data files are not swapped";
    return hint + ".";
  }
  return std::string();
}

std::string TooFewRecordsText(const std::string& trait, std::size_t records, int env_num) {
  // The jackknife leaves out one block of env_num records at a time and needs five blocks.
  const long long needed = 4LL * std::max(env_num, 1) + 1;
  return "Trait \"" + Excerpt(trait) + "\" has values of " + std::to_string(records) +
         " record(s) only: the tests of QTL effects need the values of at least " +
         std::to_string(needed) + " records" +
         (env_num > 1 ? " (" + std::to_string(env_num) + " environments)" : std::string()) + ".";
}

std::string MarkerCountProblem(int chromosome, const std::string& token, bool whole) {
  const std::string which =
      "The marker count \"" + Excerpt(token) + "\" of chromosome " + std::to_string(chromosome);
  if (!whole) return which + " is no whole number.";
  return which +
         " is too small: a chromosome needs at least 2 markers, the ends of its "
         "intervals.";
}

bool RepeatedPositions(const std::vector<std::string>& names, bool fold_case, std::size_t& first,
                       std::size_t& second) {
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const std::string& name : names) sorted.push_back(fold_case ? Upper(name) : name);
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps equal names in file order, so each equal neighbour in order is the
  // previous occurrence of the same name.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sorted[a] < sorted[b]; });
  // The repeated name whose second occurrence comes first in the file.
  second = names.size();
  // Among all adjacent equal pairs, the one whose later index is smallest wins. For {B, A, b, a}
  // with fold_case, the pairs are (1,3) and (0,2), giving first 0 and second 2. second starts at
  // names.size() as the "none found" mark.
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (sorted[order[k]] == sorted[order[k - 1]] && order[k] < second) {
      first = order[k - 1];
      second = order[k];
    }
  }
  return second < names.size();
}

std::string RepeatedName(const std::vector<std::string>& names, bool fold_case) {
  std::size_t first = 0;
  std::size_t second = 0;
  // names[second] returns the name as written at its second occurrence, not the upper-cased key.
  return RepeatedPositions(names, fold_case, first, second) ? names[second] : std::string();
}

std::string RepeatedIndividualText(const std::vector<std::string>& names,
                                   const std::vector<std::size_t>& line_of, std::size_t& second) {
  std::size_t first = 0;
  // A second index without a recorded line yields "", just like no repeat at all; second is still
  // set by RepeatedPositions.
  if (!RepeatedPositions(names, true, first, second) || second >= line_of.size()) return "";
  const std::size_t a = line_of[first] + 1;
  const std::size_t b = line_of[second] + 1;
  // Both records can fall on one line, and the message then names it once.
  const std::string lines = a == b ? "line " + std::to_string(a)
                                   : "lines " + std::to_string(a) + " and " + std::to_string(b);
  return "The individual name \"" + Excerpt(names[second]) +
         "\" is given twice in the marker section of the data file, in " + lines +
         ": the trait records of the name could belong to either genotype record, so every "
         "genotyped individual needs a name of its own!";
}

}  // namespace input_checks
