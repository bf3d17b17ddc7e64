// Reader of the QTL Cartographer map file: the parameter lines, the marker counts of the
// "-Number" line, the table of distances, the marker names and the chromosome names, each
// section read by one step of CartMapReader.
#include <algorithm>
#include <iterator>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/text.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "formats/format_qtlcart.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "formats/reader_tokens.h"
#include "population/read_place.h"
#include "population/value_text.h"

namespace {

// Emulates the keyword search of a text stream over the lines of file: the first line with a
// word whose first token is key (ignoring case), words after a lone "#" being comment.
std::size_t FindKeyWordLine(const InputFile& file, const std::string& key) {
  const std::string upper_key = Upper(key);
  WordCursor cursor(file);
  std::string word;
  while (cursor.NextWord(word)) {
    const std::vector<std::string> tokens = SplitFields(word);
    if (tokens.empty()) continue;
    const std::string first = Upper(tokens[0]);
    if (first == "#") {
      std::string rest;
      cursor.NextLine(rest);
      continue;
    }
    if (first == upper_key) return cursor.LineIndex();
  }
  return file.LineCount();
}

// The marker number and line of a name of "-b MarkerNames".
struct MarkerNamePlace {
  int number;
  std::size_t line;
};

// Puts the names of one chromosome in the order of their marker numbers, which must be 1 to
// the count of names, each once. Returns the index of the first name whose number is out of
// range or taken, the count of names when the numbers are sound.
std::size_t OrderByMarkerNumber(std::vector<std::string>& names,
                                const std::vector<MarkerNamePlace>& places) {
  const std::size_t count = names.size();
  std::vector<std::string> ordered(count);
  std::vector<char> taken(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    const int number = places[k].number;
    if (number < 1 || static_cast<std::size_t>(number) > count || taken[number - 1]) return k;
    taken[number - 1] = 1;
    ordered[number - 1] = names[k];
  }
  names.swap(ordered);
  return count;
}

// The line that opens the chromosome-name block: "-b" and "ChromosomeNames" (any case), with
// two blanks between them as this program writes it, one as other programs do, or tabs.
bool IsChromosomeNamesStart(const std::string& line) {
  return BeginsWith(HeaderLineText(line), "-B CHROMOSOMENAMES");
}

}  // namespace

// Reads one QTL Cartographer map file into a population, section by section.
class CartMapReader {
 public:
  CartMapReader(data& population, const InputFile& file)
      : _pop(population), _file(file), _line_count(file.LineCount()), _place(file, "map") {}

  void Read() {
    const std::string input_file = CartInputFileRefusal(_file, "map");
    if (!input_file.empty()) throw Error(input_file);
    ReadNamingPlace(_place, [&] {
      std::size_t i = ReadParameters();
      ReadMarkerCounts(i);
      i = ReadDistanceTable();
      i = ReadMarkerNames(i);
      ReadChromosomeNames(i);
    });
  }

 private:
  using Tokens = std::vector<std::string>;
  using Handler = void (CartMapReader::*)(const Tokens& tokens, std::size_t line);
  // A parameter line: its upper-cased start, the handler of its tokens, what an absent line
  // leaves (null: nothing) and, for a line every map file holds, the message that it is
  // missing (null for an optional one).
  struct Parameter {
    const char* start;
    Handler handle;
    void (CartMapReader::*absent)();
    const char* missing;
  };
  static const Parameter kParameters[];

  Error Malformed(std::size_t line, const std::string& what) const {
    return Error(what + _file.Where(line, "map") + "!");
  }

  std::size_t ReadParameters();
  void OnMapFunction(const Tokens& t, std::size_t line);
  void OnUnit(const Tokens& t, std::size_t line);
  void OnChromosomes(const Tokens& t, std::size_t line);
  void OnTotalMarkers(const Tokens& t, std::size_t line);
  void HaldaneByDefault();
  void CentiMorgansByDefault();
  void ReadMarkerCounts(std::size_t from);
  std::size_t ReadDistanceTable();
  void ReadDistanceRow(const Tokens& t, long r, std::size_t line);
  std::size_t ReadMarkerNames(std::size_t from);
  void ReadChromosomeNames(std::size_t from);

  data& _pop;
  const InputFile& _file;
  const std::size_t _line_count;
  ReadPlace _place;
};

const CartMapReader::Parameter CartMapReader::kParameters[] = {
    {"-F", &CartMapReader::OnMapFunction, &CartMapReader::HaldaneByDefault, nullptr},
    {"-U", &CartMapReader::OnUnit, &CartMapReader::CentiMorgansByDefault, nullptr},
    {"-C", &CartMapReader::OnChromosomes, nullptr, "Can not find the keyword \"-c\" in map file!"},
    {"-I", &CartMapReader::OnTotalMarkers, nullptr, "Can not find the keyword \"-i\" in map file!"},
};

// The parameter lines up to the header of the distance table (a line beginning with
// "Marker"); returns the line of the header.
std::size_t CartMapReader::ReadParameters() {
  bool seen[std::size(kParameters)] = {};
  std::size_t seen_line[std::size(kParameters)] = {};
  std::size_t i = 0;
  for (; i < _line_count; ++i) {
    const std::string line = HeaderLineText(_file.Line(i));
    const Tokens t = SplitFields(_file.Line(i));
    if (BeginsWith(line, "MARKER")) break;
    for (std::size_t k = 0; k < std::size(kParameters); ++k) {
      if (!BeginsWith(line, kParameters[k].start)) continue;
      // A repeated option overwrites the earlier value, as it always has; the user hears of it.
      if (seen[k]) {
        _pop._load_warnings.push_back("Warning: the option \"" + input_checks::Excerpt(t.empty() ? line : t[0]) +
                            "\" is given twice, in lines " + std::to_string(seen_line[k] + 1) +
                            " and " + std::to_string(i + 1) + " of the map file \"" + _file.Path() +
                            "\": the later line is read.");
      }
      seen[k] = true;
      seen_line[k] = i;
      const Handler handle = kParameters[k].handle;
      (this->*handle)(t, i);
      break;
    }
  }
  _place.WholeFile();
  if (i >= _line_count) throw Error("Can not find the key word \"Marker\" in map file!");
  for (std::size_t k = 0; k < std::size(kParameters); ++k) {
    const auto absent = kParameters[k].absent;
    if (!seen[k] && absent != nullptr) (this->*absent)();
  }
  for (std::size_t k = 0; k < std::size(kParameters); ++k) {
    if (!seen[k] && kParameters[k].missing != nullptr) throw Error(kParameters[k].missing);
  }
  return i;
}

// "-f": the map function; 2 is Kosambi's, the others of 1 to 8 are taken as Haldane's.
void CartMapReader::OnMapFunction(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No map function found after \"-f\" in map file");
  bool whole = false;
  const int number = IntPrefix(t[1], &whole);
  if (number == 2) {
    g_map_function = 2;
    _pop._map_func = "K";
  } else {
    if (number < 1 || number > 8) throw Error("Invalid map function after \"-f\" in map file!");
    g_map_function = 0;
    _pop._map_func = "H";
  }
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-f\"");
}

// "-u": the distance unit, read by its first letter as QTL Cartographer reads it: "c" (or "cM")
// for centiMorgans, "m" (or "Morgans") for Morgans.
void CartMapReader::OnUnit(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No distance unit found after \"-U\" in map file");
  _pop._dist_unit = Upper(t[1].substr(0, 1));
  if (_pop._dist_unit == "C") {
    _pop._dist_factor = 1.0;
  } else if (_pop._dist_unit == "M") {
    _pop._dist_factor = 100.0;
  } else {
    throw Error("Incorrect distance unit in the map file!");
  }
}

void CartMapReader::OnChromosomes(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No number found after \"-c\" in map file");
  bool whole = false;
  _pop._chr_num = IntPrefix(t[1], &whole);
  if (_pop._chr_num < 1) throw Error("Invalid chromosome number after \"-c\" in map file!");
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-c\"");
}

void CartMapReader::OnTotalMarkers(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No number found after \"-i\" in map file");
  bool whole = false;
  _pop._total_mk = IntPrefix(t[1], &whole);
  if (_pop._total_mk < 1) throw Error("Invalid total marker number after \"-i\" in map file!");
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-i\"");
}

void CartMapReader::HaldaneByDefault() {
  _pop._map_func = "H";
  g_map_function = 0;
}

void CartMapReader::CentiMorgansByDefault() {
  _pop._dist_unit = "cM";
  _pop._dist_factor = 1.0;
}

// Marker counts of the chromosomes from the "-Number" line below the table.
void CartMapReader::ReadMarkerCounts(std::size_t from) {
  std::size_t i = from + 1;
  while (i < _line_count && !BeginsWith(HeaderLineText(_file.Line(i)), "-NUMBER")) ++i;
  if (i >= _line_count) {
    _place.WholeFile();
    throw Error("Can not find the keyword \"-Number\" in map file!");
  }
  _place.At(i);
  const int chr_num = _pop._chr_num;
  const Tokens t = SplitFields(_file.Line(i));
  const long counts = long(t.size()) - 2;
  if (counts < chr_num) {
    throw Error(std::to_string(chr_num - counts) +
                " marker number(s) absent after \"-Number\" in map file!");
  }
  if (counts > chr_num) {
    throw Error("Too many marker number specified after \"-Numbers\" in map file!");
  }
  _pop._mk_num.clear();
  for (int c = 0; c < chr_num; ++c) {
    bool whole = false;
    const int count = IntPrefix(t[c + 2], &whole);
    if (count <= 1 || !whole) {
      _place.At(i, t[c + 2]);
      throw Error("The " + std::to_string(c + 1) +
                  "th marker number after \"-Numbers\" is invalid in map file!\n" +
                  input_checks::MarkerCountProblem(c + 1, t[c + 2], whole));
    }
    _pop._mk_num.push_back(count);
  }
}

// Distance rows: behind the header line and the rule below it, up to the closing rule.
// Returns the line of the closing rule (the line count when there is none).
std::size_t CartMapReader::ReadDistanceTable() {
  const int chr_num = _pop._chr_num;
  const std::vector<int>& mk_num = _pop._mk_num;
  const int longest = *std::max_element(mk_num.begin(), mk_num.end());
  const std::size_t header = FindKeyWordLine(_file, "Marker");
  // The line dropped below the header is the rule; without it the first row would be lost.
  if (header + 1 >= _line_count || !BeginsWith(HeaderLineText(_file.Line(header + 1)), "--")) {
    throw Malformed(std::min(header + 1, _line_count - 1),
                    "A rule of \"-\" must follow the header of the distance table");
  }
  const std::size_t first_row = header + 2;
  std::size_t end_row = first_row;
  // The lines of the rows; a blank line holds no row and is passed over.
  std::vector<std::size_t> row_lines;
  for (; end_row < _line_count && !BeginsWith(HeaderLineText(_file.Line(end_row)), "--");
       ++end_row) {
    if (!SplitFields(_file.Line(end_row)).empty()) row_lines.push_back(end_row);
  }
  const long rows = long(row_lines.size());
  // Every chromosome needs the rows of all its markers (its closing row may be left out);
  // checked before the table is sized from the counts.
  for (int c = 0; c < chr_num; ++c) {
    if (rows < mk_num[c]) {
      throw Malformed(std::min(end_row, _line_count == 0 ? 0 : _line_count - 1),
                      "The distance table ends after " + std::to_string(rows) + " row(s), but " +
                          "chromosome " + std::to_string(c + 1) + " has " +
                          std::to_string(mk_num[c]) + " markers");
    }
  }
  if (rows > longest + 1) {
    throw Malformed(row_lines[longest + 1],
                    "Too many rows in the distance table: the longest chromosome has " +
                        std::to_string(longest) + " markers, so the table ends at row " +
                        std::to_string(longest));
  }
  _pop._mk_dst.assign(chr_num, std::vector<double>(longest + 1, -10.0));
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 0; j <= mk_num[c]; ++j) _pop._mk_dst[c][j] = 10.0;
  }
  for (long r = 1; r <= rows; ++r) {
    const std::size_t line = row_lines[r - 1];
    ReadDistanceRow(SplitFields(_file.Line(line)), r, line);
  }
  for (int c = 0; c < chr_num; ++c) _pop._mk_dst[c][mk_num[c]] = -10.0;
  return end_row;
}

// Row r of the distance table: after the row label, the distance from each marker to the next
// on every chromosome that still has markers at this row.
void CartMapReader::ReadDistanceRow(const Tokens& t, long r, std::size_t line) {
  const int chr_num = _pop._chr_num;
  std::vector<std::vector<double>>& mk_dst = _pop._mk_dst;
  _place.At(line);
  // The number after "-l" counts the rows from 0: another number means a lost or moved row,
  // whose distances would be taken for those of other markers.
  bool whole = false;
  if (t.size() > 1 && (IntPrefix(t[1], &whole) != r - 1 || !whole)) {
    _place.At(line, t[1]);
    throw Malformed(line, "The distance row numbered \"" + input_checks::Excerpt(t[1]) +
                              "\" stands where row " + std::to_string(r - 1) +
                              " belongs (the rows are numbered from 0): a row is missing or out "
                              "of order");
  }
  const long given = long(t.size());
  long expected = 3;
  for (int c = 0; c < chr_num; ++c) expected += mk_dst[c][r - 1] > 0 ? 1 : 0;
  if (given < expected) {
    throw Error(std::to_string(expected - given) + " distance(s) absent in line " +
                std::to_string(r + 1) + " in map file!");
  }
  // Surplus cells are tolerated only as "0.0000" in the columns of chromosomes that have
  // ended, and only with every column present, so that each value keeps its chromosome.
  bool by_column = false;
  if (given > expected) {
    long zeros = 0;
    for (long k = 3; k < given; ++k) zeros += t[k] == "0.0000" ? 1 : 0;
    if (given - zeros != expected || given != 3 + chr_num) {
      throw Error("Too many distances specified in line " + std::to_string(r + 1) +
                  " in map file!");
    }
    by_column = true;
  }
  long next = 3;
  for (int c = 0; c < chr_num; ++c) {
    const long column = by_column ? 3 + c : next;
    if (mk_dst[c][r - 1] <= 0) {
      if (by_column && t[column] != "0.0000") {
        throw Error("Too many distances specified in line " + std::to_string(r + 1) +
                    " in map file!");
      }
      continue;
    }
    ++next;
    double distance = 0;
    if (!value_text::ParseNumber(t[column], distance) || distance < 0) {
      throw Malformed(
          line, "Invalid distance \"" + t[column] + "\" of chromosome " + std::to_string(c + 1));
    }
    distance *= _pop._dist_factor;
    if (r > 1 && IsEqual(distance, 0)) distance = 0.01;
    mk_dst[c][r - 1] = distance;
  }
}

// Marker names between "-b MarkerNames" and "-e MarkerNames", lines of chromosome, marker
// number and name, put in the order of their numbers. Returns the line where the names end.
std::size_t CartMapReader::ReadMarkerNames(std::size_t from) {
  const int chr_num = _pop._chr_num;
  std::size_t i = from;
  while (i < _line_count && !BeginsWith(HeaderLineText(_file.Line(i)), "-B MARKERNAMES")) ++i;
  const bool names_begin = i < _line_count;
  bool names_end = false;
  _pop._mk_names.assign(chr_num, std::vector<std::string>());
  std::vector<std::vector<MarkerNamePlace>> name_places(chr_num);
  if (names_begin) {
    long names_read = 0;
    for (++i; i < _line_count; ++i) {
      const std::string line = HeaderLineText(_file.Line(i), false);
      if (BeginsWith(line, "-e MarkerNames") || BeginsWith(line, "-e MarkNames")) {
        names_end = true;
        break;
      }
      const Tokens t = SplitFields(line);
      if (t.empty()) continue;
      if (t.size() != 3) {
        throw Malformed(i,
                        "A marker name line needs three entries (chromosome, marker, name), "
                        "found " +
                            std::to_string(t.size()));
      }
      bool whole = false;
      const int chr = IntPrefix(t[0], &whole);
      if (!whole || chr < 1 || chr > chr_num) {
        throw Malformed(i, "Invalid chromosome number \"" + t[0] + "\" of marker \"" + t[2] + "\"");
      }
      _pop._mk_names[chr - 1].push_back(t[2]);
      name_places[chr - 1].push_back({IntPrefix(t[1], &whole), i});
      if (!whole) name_places[chr - 1].back().number = 0;
      if (++names_read > _pop._total_mk) break;
    }
  }
  _place.WholeFile();
  if (!names_begin) {
    throw Error("Cannot find the marker names start keyword \"-b MarkerNames\" in map file!");
  }
  for (int c = 0; c < chr_num; ++c) {
    const long names = long(_pop._mk_names[c].size());
    if (names == _pop._mk_num[c]) continue;
    // The first line is the text of old; the next says what is counted where.
    const std::string counts =
        "\nChromosome " + std::to_string(c + 1) + " has " + std::to_string(_pop._mk_num[c]) +
        " markers on the \"-Number\" line and " + std::to_string(names) +
        " name(s) in the block \"-b MarkerNames\" of the map file" +
        (i < _line_count ? "." : ", which ends before its line \"-e MarkerNames\".");
    throw Error((names < _pop._mk_num[c] ? "Less" : "More") +
                std::string(" marker names in chromosome ") + std::to_string(c + 1) +
                " than the number defined before!" + counts);
  }
  if (!names_end) {
    throw Error("Cannot find the marker names end keyword \"-e MarkerNames\" in map file!");
  }
  for (int c = 0; c < chr_num; ++c) {
    const std::size_t bad = OrderByMarkerNumber(_pop._mk_names[c], name_places[c]);
    if (bad < name_places[c].size()) {
      throw Malformed(name_places[c][bad].line,
                      "The marker number of marker \"" +
                          input_checks::Excerpt(_pop._mk_names[c][bad]) +
                          "\" contradicts the others of chromosome " + std::to_string(c + 1) +
                          ": each number from 1 to " + std::to_string(_pop._mk_num[c]) +
                          " is given to one marker");
    }
  }
  return i;
}

// Chromosome names between "-b ChromosomeNames" and "-e ChromosomeNames", lines of number and
// name; a file without the block names its chromosomes "Ch1", "Ch2", ...
void CartMapReader::ReadChromosomeNames(std::size_t from) {
  const int chr_num = _pop._chr_num;
  std::vector<std::string>& chr_names = _pop._chr_names;
  chr_names.clear();
  std::size_t i = from;
  while (i < _line_count && !IsChromosomeNamesStart(_file.Line(i))) ++i;
  if (i >= _line_count) {
    for (int c = 0; c < chr_num; ++c) chr_names.push_back("Ch" + std::to_string(c + 1));
    return;
  }
  bool chr_end = false;
  const std::size_t block_line = i;
  for (++i; i < _line_count; ++i) {
    const std::string line = HeaderLineText(_file.Line(i));
    if (BeginsWith(line, "-E CHROMOSOMENAMES")) {
      chr_end = true;
      break;
    }
    const Tokens t = SplitFields(line);
    if (t.empty()) continue;
    if (t.size() != 2) {
      throw Malformed(i, "A chromosome name line needs two entries (number, name), found " +
                             std::to_string(t.size()));
    }
    chr_names.push_back(t[1]);
  }
  _place.WholeFile();
  const long names = long(chr_names.size());
  // The first lines are the texts of old; the next says that the map file is meant.
  const std::string block = "\nThe block \"-b ChromosomeNames\" of the map file (line " +
                            std::to_string(block_line + 1) + ") names " + std::to_string(names) +
                            " chromosome(s), and the map has " + std::to_string(chr_num) +
                            (chr_end ? "." : "; the file ends before \"-e ChromosomeNames\".");
  if (names < chr_num) {
    throw Error(std::to_string(chr_num - names) + " chromosome name(s) absent in data file!" +
                block);
  }
  if (names > chr_num) throw Error("Too many chromosome names specified in data file!" + block);
  if (!chr_end) throw Error("Can not find the keyword \"-e ChromosomeNames\" in map file!");
}

void ReadMapCart(data& population, const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the map file \"" + path + "\" !");
  CartMapReader(population, file).Read();
}
