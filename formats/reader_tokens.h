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
// The refusal of a trait value that is neither a number nor "." (record counted from 1 after
// the title record).
std::string InvalidTraitValueText(const std::string& value, const std::string& trait,
                                  long long record);
// Refuses a genotyped individual named twice (ignoring case), naming the lines of both
// records and setting place to the second; line_of holds the 0-based line of each name.
void RefuseRepeatedIndividual(const std::vector<std::string>& names,
                              const std::vector<std::size_t>& line_of, ReadPlace& place);
