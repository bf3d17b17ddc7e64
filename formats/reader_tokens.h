// Token helpers shared by the readers of the map and data files of every dialect: the fields
// of a line and the rest of a line of a keyword; and the check of the individual names that
// the readers of the own data format share.
#pragma once

#include <istream>
#include <string>
#include <vector>

class InputFile;
class ReadPlace;

// The characters that separate the fields of a line in every map and data file.
inline constexpr char kFieldDelimiters[] = " ,\t;\n";

// The fields of text, split at kFieldDelimiters (and at every byte outside printable ASCII).
std::vector<std::string> SplitFields(const std::string& text);
// The fields of the rest of the stream's current line (upper-cased first when upper); the
// stream moves to the start of the next line.
std::vector<std::string> RestOfLine(std::istream& in, bool upper = false);
// A header line of the QTL Cartographer and MapMaker/QTL files as its keywords are compared
// (after upper-casing when upper): without the white space before its first word, and with
// every run of blanks and tabs between words made one blank, as their writers' readers split
// such lines on any white space ("data<TAB>type", "<TAB>-s").
std::string HeaderLineText(const std::string& line, bool upper = true);
// True when token, upper-cased, is "YES".
bool IsYes(std::string token);
// The lines of a loaded file joined with '\n', each without a closing '\r', for the readers that
// read the file as one stream of records.
std::string JoinedLines(const InputFile& file);
// The fields of the next record of the stream, the text up to the next ';' split at
// kFieldDelimiters; false at the end of the stream.
bool NextRecord(std::istream& in, std::vector<std::string>& tokens);
// The warning on a header word of the shape of a keyword ("_" and a letter) that is none of
// known (spelt as the writers write them; compared ignoring case), which the reader passes
// over: the word, its line (0-based) and file, and the known keyword it most likely means. ""
// for a known keyword or a word of another shape.
std::string UnknownKeywordWarning(const std::string& word, std::size_t line,
                                  const std::vector<std::string>& known, const ReadPlace& place);
// The refusal of a word after the population name of "_Population" that switches nothing;
// triplets: the word may be "T" and then "3D" (two-parent populations), else none may follow.
std::string PopulationWordText(const std::string& name, const std::string& word, bool triplets);
// The line that follows a message of the trait section of the own data format that names a
// record as "line <record>": which record that is.
std::string TraitRecordNote(long long record);
// The note that follows the message on a required keyword not found (missing, spelt as in
// known): the first word of the file, up to the word header_end that ends its header (any
// case), that is no keyword but most likely means the missing one, as UnknownKeywordWarning
// names it, with its line: "\nThe word \"_Genoxypes\" in line 5 of the data file \"f.txt\" is no
// keyword of the file (did you mean \"_Genotypes\"?)." "" when no word is such a typo. A word
// without the shape of a keyword ("_" and a letter, or "*" at either end) counts only when one
// letter off and no word of that shape is a typo; words from a "#" on are comment.
std::string MisspeltKeywordNote(const std::string& missing, const std::vector<std::string>& known,
                                const ReadPlace& place, const std::string& header_end);
// The same note on word, met in line (0-based), when it most likely misspells keyword; "" when
// it does not.
std::string KeywordTypoNote(const std::string& word, std::size_t line, const std::string& keyword,
                            const std::vector<std::string>& known, const ReadPlace& place);
// What the present values of one trait of the foreign dialects have shown so far, to tell a
// trait of words (a sex, an individual's id), which is left out, from a trait of numbers that a
// word damages, which is refused at its first word.
struct TraitWords {
  bool numbers = false;  // some value is a number
  std::string word;      // the first value that is no number, with its individual and line
  std::string word_ind;
  std::size_t word_line = 0;
  // Takes the value of ind. ind (as messages name it) in line (0-based). False when the trait
  // now mixes numbers and words; word, word_ind and word_line then name the word to refuse.
  bool Add(const std::string& value, const std::string& ind, std::size_t line);
  // Whether every present value is a word.
  bool OfWords() const { return !numbers && !word.empty(); }
};
// The warning on a trait of the foreign dialects whose values are all words (a sex, an
// individual's id): it is no measurement and is left out. Names the trait, the line (0-based) of
// its name, the data file and its first word.
std::string WordTraitWarning(const std::string& trait, std::size_t line, const std::string& path,
                             const std::string& word);
// The refusal of a data file whose every trait (count of them) holds words.
std::string NoNumericTraitText(const std::string& path, long long traits);
// The refusal of a trait value that is neither a number nor "." (record counted from 1 after
// the title record).
std::string InvalidTraitValueText(const std::string& value, const std::string& trait,
                                  long long record);
// Refuses a genotyped individual named twice (ignoring case), naming the lines of both
// records and setting place to the second; line_of holds the 0-based line of each name.
void RefuseRepeatedIndividual(const std::vector<std::string>& names,
                              const std::vector<std::size_t>& line_of, ReadPlace& place);
