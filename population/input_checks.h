// Shared pieces of the population readers' checks: short excerpts of bad tokens, readable
// numbers, the bound of an inter-marker distance, the file text with its line ends made
// uniform, and the guess of the dialect a misread file belongs to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/input_file.h"
#include "population/population_codes.h"

namespace input_checks {

// The largest distance between adjacent markers of a map, in cM, in every dialect.
inline constexpr double kMaxIntervalCm = 200.0;

// The token as a message quotes it: whole when short, else its first characters, "..." and
// its length, so that a huge token cannot flood a message.
std::string Excerpt(const std::string& token);

// A number as a message shows it: at most six significant digits.
std::string NumberText(double value);

// " (line <n>)" when the line is known (not 0), else nothing.
std::string LineNote(std::size_t line);

// The whole text of a population file with CR-only and CRLF line ends turned into LF.
// Throws open_message, followed on the next line by the reason (a folder, no regular file, a
// line too long, or the system's error text), when the file cannot be read.
std::string LoadText(const std::string& path, const std::string& open_message);

// The population file loaded as lines, or the error of LoadText when it cannot be read.
InputFile LoadInputFile(const std::string& path, const std::string& open_message);

// Lone CR and CR LF line ends become LF.
void UniformLineEnds(std::string& text);

// 1-based line of the character at offset of text.
std::size_t LineOfOffset(const std::string& text, std::size_t offset);

// The line (1-based) of the nth occurrence of `name` as a whole token in the file (a
// leading "*", as MapMaker/QTL marks names, is no part of a token; case is ignored); 0
// when there is none.
std::size_t LineOfOccurrence(const std::string& path, const std::string& name, int nth);

// The message refusing the first marker name given twice among names (case kept) in the file
// at path, of the kind "map" or "data", with the line of its second occurrence; "" when every
// marker has a name of its own.
std::string RepeatedMarkerText(const std::vector<std::string>& names, const std::string& kind,
                               const std::string& path);

// When the file at path holds a keyword of a dialect or a kind of file other than the one
// expected (kind "map" or "data"), a line
// that names the file and suggests what it is; else "".
std::string DialectHint(const std::string& path, FileDialect format, const std::string& kind);

// The message with every word (a run of characters without blanks and quotes) longer than a
// short excerpt cut to its Excerpt; the text `keep` (a file path) stays whole.
std::string ShortenLongWords(const std::string& message, const std::string& keep);

// Runs read(); an Error it raises has its long words shortened and gains the
// DialectHint of the file on its next line.
template <class Read>
void ReadWithDialectHint(Read read, const std::string& path, FileDialect format,
                         const std::string& kind) {
  try {
    read();
  } catch (const Error& error) {
    std::string message = ShortenLongWords(error.what(), path);
    const std::string hint = DialectHint(path, format, kind);
    // The hint names the file: a place that is the whole file says nothing more.
    const std::string whole_file = "\nIn the " + kind + " file \"" + path + "\".";
    if (!hint.empty() && message.size() >= whole_file.size() &&
        message.compare(message.size() - whole_file.size(), whole_file.size(), whole_file) == 0) {
      message.erase(message.size() - whole_file.size());
    }
    throw Error(message + hint);
  }
}

// What a trait with too few records for the jackknife of the effect tests lacks: its name,
// its records with a value and the least number the tests need with env_num environments.
std::string TooFewRecordsText(const std::string& trait, std::size_t records, int env_num);

// What is wrong with the marker count token of chromosome (1-based) of a map: no whole number
// (whole false), or below the 2 markers that bound an interval.
std::string MarkerCountProblem(int chromosome, const std::string& token, bool whole);

// The first name that occurs twice among names, ignoring case when fold_case; "" when none.
std::string RepeatedName(const std::vector<std::string>& names, bool fold_case);
// The positions of that name's two occurrences (first < second); false when no name repeats.
bool RepeatedPositions(const std::vector<std::string>& names, bool fold_case, std::size_t& first,
                       std::size_t& second);

// The message refusing a genotyped individual named twice (names compared ignoring case), with
// the 1-based lines of both records; "" when every name is given once. line_of gives the
// 0-based line of the record of each name.
std::string RepeatedIndividualText(const std::vector<std::string>& names,
                                   const std::vector<std::size_t>& line_of, std::size_t& second);

}  // namespace input_checks
