// Reader and writer of the QTL Cartographer map file and cross file, and the translation of the
// cross types of that program into the own population names.
#include "population/format_qtlcart.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/text.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "population/data_ri_sib.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/value_text.h"

namespace {

// Separators of every Split in this file: blank, comma, tab, semicolon and newline.
const char* const kDelimiters = " ,\t;\n";

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> tokens;
  // When StrSplit reports no token the vector is cleared, so callers can rely on empty().
  if (StrSplit(text, tokens, kDelimiters) == 0) tokens.clear();
  return tokens;
}

// The date line of both exports, in the form of the C library's asctime.
std::string AscTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX reentrant form and fills local without a shared static buffer.
  localtime_r(&now, &local);
  char text[64];
  // %e pads a one-digit day with a blank, and the text ends in a newline, as asctime's does.
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", &local);
  return text;
}

std::string Repeat(const std::string& unit, int count) {
  std::string text;
  // Repeat("B1", 3) gives "B1B1B1"; a count of 0 or less gives an empty string.
  for (int k = 0; k < count; ++k) text += unit;
  return text;
}

// Emulates the keyword search of a text stream over the lines of file: the first line with a
// word whose first token is key (ignoring case), words after a lone "#" being comment.
std::size_t FindKeyWordLine(const InputFile& file, const std::string& key) {
  const std::string upper_key = Upper(key);
  WordCursor cursor(file);
  std::string word;
  while (cursor.NextWord(word)) {
    // A word may still hold commas or semicolons; only its first token is compared, so "Marker,"
    // matches the key "Marker".
    const std::vector<std::string> tokens = Split(word);
    if (tokens.empty()) continue;
    const std::string first = Upper(tokens[0]);
    // A lone "#" word drops the rest of its line, so keywords inside comments are not found.
    if (first == "#") {
      std::string rest;
      cursor.NextLine(rest);
      continue;
    }
    if (first == upper_key) return cursor.LineIndex();
  }
  // LineCount() stands for absence; callers must compare against it.
  return file.LineCount();
}

// The marker number and line of a name of "-b MarkerNames".
struct MarkerNamePlace {
  // Position of the name within its chromosome, 0 when the file's value is not a whole number.
  int number;
  // Index of the file line, used to point an error at it.
  std::size_t line;
};

// Puts the names of one chromosome in the order of their marker numbers, which must be 1 to
// the count of names, each once. Returns the index of the first name whose number is out of
// range or taken, the count of names when the numbers are sound.
std::size_t OrderByMarkerNumber(std::vector<std::string>& names,
                                const std::vector<MarkerNamePlace>& places) {
  // places[k] belongs to names[k]; both grow together, one entry per name line.
  const std::size_t count = names.size();
  std::vector<std::string> ordered(count);
  std::vector<char> taken(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    const int number = places[k].number;
    // Example: numbers {2, 3, 1} turn names {a, b, c} into {c, a, b}; numbers {1, 1, 2} stop at
    // index 1 with the names untouched, since the swap comes only after every number passed.
    if (number < 1 || static_cast<std::size_t>(number) > count || taken[number - 1]) return k;
    taken[number - 1] = 1;
    ordered[number - 1] = names[k];
  }
  names.swap(ordered);
  return count;
}

// The line that opens the chromosome-name block: "-b" and "ChromosomeNames" (any case), with
// two blanks between them as this program writes it or one as other programs do.
bool IsChromosomeNamesStart(const std::string& line) {
  const std::string upper = Upper(line);
  return BeginsWith(upper, "-B  CHROMOSOMENAMES") || BeginsWith(upper, "-B CHROMOSOMENAMES");
}

// The code of the cross file for a genotype character of the population.
const char* CartGenotypeCode(const std::vector<char>& codes, char genotype) {
  // The position of genotype in codes picks the code: with the codes {'1'..'5'} that ReadDataCart
  // sets, '1' gives "2", '3' gives "1" and '5' gives "10", the inverse of GenotypeOfCartCode. At
  // most five codes are looked at.
  static const char* const kCodes[] = {"2", "0", "1", "12", "10"};
  for (std::size_t k = 0; k < codes.size() && k < 5; ++k) {
    if (codes[k] == genotype) return kCodes[k];
  }
  // A genotype not among them, such as the missing mark '.', is written as "-1", which reads back
  // as '.'.
  return "-1";
}

// The genotype character stored for a code of the cross file; 0 for a code outside the table.
char GenotypeOfCartCode(std::string_view code) {
  if (code == "2") return '1';
  if (code == "0") return '2';
  if (code == "1") return '3';
  if (code == "12") return '4';
  if (code == "10") return '5';
  if (code == "-1") return '.';
  // 0 is the rejection mark tested by ReadDataCart; every accepted code yields '1' to '5' or '.'.
  return 0;
}

// Throws when a written file could not be completed (disk full, device error).
void CheckWritten(std::ofstream& out, const char* kind, const std::string& path) {
  // close flushes the stream, so only after it does fail() report an incomplete write.
  out.close();
  if (out.fail()) {
    throw Error(std::string("Can not write the ") + kind + " file \"" + path + "\" completely!");
  }
}

}  // namespace

// The caller passes the value upper-cased, so "ri0" in a file matches "RI0"; name is assigned only
// on the paths that return ok.
CartCrossStatus CartCrossToPopName(const std::string& value, std::string& name) {
  // Maps '1' to '9' to their values and every other character, '0' included, to 0.
  auto digit = [](char c) { return c >= '1' && c <= '9' ? c - '0' : 0; };
  if (value == "RI0") {
    name = "DH";
  } else if (value == "RI1" || CartSibMating(value)) {
    name = "RI";
  } else if (value == "SF2" || value == "RF2" || value == "3") {
    // Two generations of selfing and of random mating from the F1 give the same F2; older
    // files number the cross types: 1 and 2 the backcrosses, 3 the F2.
    name = "F2";
  } else if (value == "1" || value == "2") {
    name = "B" + value;
  } else if (value.size() == 2 && value[0] == 'B') {
    name = value;
  } else if (value.size() == 3 && value[0] == 'B') {
    // "B10" would be no generation at all.
    if ((value[1] != '1' && value[1] != '2') || value[2] == '0') {
      return CartCrossStatus::bad_backcross;
    }
    if (digit(value[2]) == 0) return CartCrossStatus::unknown;
    name = Repeat(value.substr(0, 2), digit(value[2]));
  } else if (value.size() == 3 && value.compare(0, 2, "SF") == 0 && digit(value[2]) > 0) {
    name = std::string(digit(value[2]), 'F');
  } else {
    return CartCrossStatus::unknown;
  }
  return CartCrossStatus::ok;
}

// Only "RI2" marks sib mating; CartCrossToPopName maps it to RI as well.
bool CartSibMating(const std::string& value) { return value == "RI2"; }

std::string PopNameToCartCross(const std::string& pop_name) {
  // Upper-casing lets the own name match in any case.
  const std::string name = Upper(pop_name);
  // The lower-case forms still read back, since CartCrossToPopName receives its value upper-cased.
  if (name == "DH") return "ri0";
  if (name == "RI" || name == "RIL") return "ri1";
  if (name == "F2" || name == "IF2DH" || name == "PF2DH") return "SF2";
  if (name == "B1" || name == "B2") return name;
  // The other names of the two backcrosses.
  if (name == "BC1" || name == "BC") return "B1";
  if (name == "BC2") return "B2";
  // Two selfings would be written "SF2", which reads back as the F2; they have no form here.
  if (!name.empty() && name.size() <= 9 && name != "FF" &&
      name.find_first_not_of('F') == std::string::npos) {
    return "SF" + std::to_string(name.size());
  }
  // B1 or B2 repeated 2 to 9 times (4 to 18 characters) gives the pair and the count, the inverse
  // of CartCrossToPopName: "B1B1B1" gives "B13", while "B1B2" matches nothing.
  if (name.size() >= 4 && name.size() <= 18 && name.size() % 2 == 0) {
    const std::string pair = name.substr(0, 2);
    if ((pair == "B1" || pair == "B2") && name == Repeat(pair, int(name.size() / 2))) {
      return pair + std::to_string(name.size() / 2);
    }
  }
  // An empty result tells WriteDataCart that the population has no form in this format.
  return std::string();
}

// ---------------------------------------------------------------------------------------------
// Map file

void data::ReadMapCart(const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the map file \"" + path + "\" !");
  // Builds, without throwing, an error that names where in the file the line stands; callers throw
  // it.
  auto malformed = [&](std::size_t line, const std::string& what) {
    return Error(what + file.Where(line, "map") + "!");
  };
  const std::size_t line_count = file.LineCount();

  // Parameter section, up to the table header.
  bool seen_f = false, seen_u = false, seen_c = false, seen_i = false;
  std::size_t i = 0;
  for (; i < line_count; ++i) {
    // Keywords are tested on the upper-cased line, values taken from the line as it stands.
    const std::string line = Upper(file.Line(i));
    const std::vector<std::string> t = Split(file.Line(i));
    if (BeginsWith(line, "-F")) {
      seen_f = true;
      if (t.size() < 2) throw Error("No map function found after \"-f\" in map file");
      bool whole = false;
      const int number = IntPrefix(t[1], &whole);
      // Function 2 becomes K with code 2; any other number from 1 to 8 is stored as H with code 0,
      // so "-f 4" reads as H.
      if (number == 2) {
        g_map_function = 2;
        _map_func = "K";
      } else {
        if (number < 1 || number > 8) throw Error("Invalid map function after \"-f\" in map file!");
        g_map_function = 0;
        _map_func = "H";
      }
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-f\"");
    } else if (BeginsWith(line, "-U")) {
      seen_u = true;
      if (t.size() < 2) throw Error("No distance unit found after \"-U\" in map file");
      // "c" or "m", in any case, selects cM with factor 1 or M with factor 100.
      _dist_unit = Upper(t[1]);
      if (_dist_unit == "C") {
        _dist_factor = 1.0;
      } else if (_dist_unit == "M") {
        _dist_factor = 100.0;
      } else {
        throw Error("Incorrect distance unit in the map file!");
      }
    } else if (BeginsWith(line, "-C")) {
      seen_c = true;
      if (t.size() < 2) throw Error("No number found after \"-c\" in map file");
      bool whole = false;
      _chr_num = IntPrefix(t[1], &whole);
      if (_chr_num < 1) throw Error("Invalid chromosome number after \"-c\" in map file!");
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-c\"");
    } else if (BeginsWith(line, "-I")) {
      seen_i = true;
      if (t.size() < 2) throw Error("No number found after \"-i\" in map file");
      bool whole = false;
      _total_mk = IntPrefix(t[1], &whole);
      if (_total_mk < 1) throw Error("Invalid total marker number after \"-i\" in map file!");
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-i\"");
    } else if (BeginsWith(line, "MARKER")) {
      break;
    }
  }
  if (i >= line_count) throw Error("Can not find the key word \"Marker\" in map file!");
  if (!seen_u) {
    _dist_unit = "cM";
    _dist_factor = 1.0;
  }
  if (!seen_f) {
    _map_func = "H";
    g_map_function = 0;
  }
  if (!seen_c) throw Error("Can not find the keyword \"-c\" in map file!");
  if (!seen_i) throw Error("Can not find the keyword \"-i\" in map file!");

  // Marker counts from the "-Number" line below the table.
  for (++i; i < line_count && !BeginsWith(Upper(file.Line(i)), "-NUMBER"); ++i) {
  }
  if (i >= line_count) throw Error("Can not find the keyword \"-Number\" in map file!");
  {
    const std::vector<std::string> t = Split(file.Line(i));
    // The row starts with "-Number" and "|" before the counts, as WriteMapCart writes it, so
    // "-Number | 5 7" gives 2 counts.
    const long counts = long(t.size()) - 2;
    if (counts < _chr_num) {
      throw Error(std::to_string(_chr_num - counts) +
                  " marker number(s) absent after \"-Number\" in map file!");
    }
    if (counts > _chr_num) {
      throw Error("Too many marker number specified after \"-Numbers\" in map file!");
    }
    _mk_num.clear();
    for (int c = 0; c < _chr_num; ++c) {
      bool whole = false;
      const int count = IntPrefix(t[c + 2], &whole);
      // Each count must be a whole number of at least 2.
      if (count <= 1 || !whole) {
        throw Error("The " + std::to_string(c + 1) +
                    "th marker number after \"-Numbers\" is invalid in map file!");
      }
      _mk_num.push_back(count);
    }
  }
  const int longest = *std::max_element(_mk_num.begin(), _mk_num.end());

  // Distance rows: behind the header line and the rule below it, up to the closing rule.
  const std::size_t header = FindKeyWordLine(file, "Marker");
  // The line dropped below the header is the rule; without it the first row would be lost.
  if (header + 1 >= line_count || !BeginsWith(file.Line(header + 1), "--")) {
    throw malformed(std::min(header + 1, line_count - 1),
                    "A rule of \"-\" must follow the header of the distance table");
  }
  // Table rows run from below the rule up to the next line starting "--", or to the end of the
  // file.
  const std::size_t first_row = header + 2;
  std::size_t end_row = first_row;
  while (end_row < line_count && !BeginsWith(file.Line(end_row), "--")) ++end_row;
  const long rows = first_row < end_row ? long(end_row - first_row) : 0;
  // Every chromosome needs the rows of all its markers (its closing row may be left out);
  // checked before the table is sized from the counts.
  for (int c = 0; c < _chr_num; ++c) {
    if (rows < _mk_num[c]) {
      throw malformed(std::min(end_row, line_count == 0 ? 0 : line_count - 1),
                      "The distance table ends after " + std::to_string(rows) + " row(s), but " +
                          "chromosome " + std::to_string(c + 1) + " has " +
                          std::to_string(_mk_num[c]) + " markers");
    }
  }
  // A file from WriteMapCart has rows 0 to longest, so longest + 1 rows is the most allowed.
  if (rows > longest + 1) {
    throw malformed(first_row + longest + 1,
                    "Too many rows in the distance table: the longest chromosome has " +
                        std::to_string(longest) + " markers, so the table ends at row " +
                        std::to_string(longest));
  }
  // Each chromosome gets longest + 1 slots of -10; slots 0 to _mk_num[c] then get the positive
  // mark 10, which flags a cell expected in that row: the rows of its markers and its closing row.
  _mk_dst.assign(_chr_num, std::vector<double>(longest + 1, -10.0));
  for (int c = 0; c < _chr_num; ++c) {
    for (int j = 0; j <= _mk_num[c]; ++j) _mk_dst[c][j] = 10.0;
  }
  for (long r = 1; r <= rows; ++r) {
    const std::size_t line = first_row + std::size_t(r - 1);
    const std::vector<std::string> t = Split(file.Line(line));
    const long given = long(t.size());
    // The first three tokens are "-l", the row number and "|".
    long expected = 3;
    // Example: with _mk_num {2, 3}, row 3 expects a cell of both chromosomes (the first one's
    // closing row) and so 5 tokens; row 4 only that of chromosome 2, 4 tokens.
    for (int c = 0; c < _chr_num; ++c) expected += _mk_dst[c][r - 1] > 0 ? 1 : 0;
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
      if (given - zeros != expected || given != 3 + _chr_num) {
        throw Error("Too many distances specified in line " + std::to_string(r + 1) +
                    " in map file!");
      }
      by_column = true;
    }
    long next = 3;
    for (int c = 0; c < _chr_num; ++c) {
      // Without surplus, cells fill the running chromosomes left to right; with it, column 3 + c
      // belongs to chromosome c.
      const long column = by_column ? 3 + c : next;
      // A slot still at -10 marks a chromosome ended before this row; when every column is present
      // its cell must read "0.0000".
      if (_mk_dst[c][r - 1] <= 0) {
        if (by_column && t[column] != "0.0000") {
          throw Error("Too many distances specified in line " + std::to_string(r + 1) +
                      " in map file!");
        }
        continue;
      }
      ++next;
      double distance = 0;
      if (!value_text::ParseNumber(t[column], distance) || distance < 0) {
        throw malformed(
            line, "Invalid distance \"" + t[column] + "\" of chromosome " + std::to_string(c + 1));
      }
      // Converted to cM; a zero on a later row becomes 0.01, while the first row may keep 0.
      distance *= _dist_factor;
      if (r > 1 && IsEqual(distance, 0)) distance = 0.01;
      // Replaces the flag 10 with the distance; each slot is visited only in its own row, so the
      // flag is not needed again.
      _mk_dst[c][r - 1] = distance;
    }
  }
  // The closing slot goes back to -10 whatever was read there, leaving _mk_num[c] distances
  // followed by -10 filler.
  for (int c = 0; c < _chr_num; ++c) _mk_dst[c][_mk_num[c]] = -10.0;

  // Marker names, in the order of their lines.
  i = end_row;
  while (i < line_count && !BeginsWith(Upper(file.Line(i)), "-B MARKERNAMES")) ++i;
  const bool names_begin = i < line_count;
  bool names_end = false;
  _mk_names.assign(_chr_num, std::vector<std::string>());
  std::vector<std::vector<MarkerNamePlace>> name_places(_chr_num);
  if (names_begin) {
    long names_read = 0;
    for (++i; i < line_count; ++i) {
      const std::string& line = file.Line(i);
      // The end keywords are matched in exactly this case.
      if (BeginsWith(line, "-e MarkerNames") || BeginsWith(line, "-e MarkNames")) {
        names_end = true;
        break;
      }
      const std::vector<std::string> t = Split(line);
      if (t.empty()) continue;
      if (t.size() != 3) {
        throw malformed(i,
                        "A marker name line needs three entries (chromosome, marker, name), "
                        "found " +
                            std::to_string(t.size()));
      }
      bool whole = false;
      const int chr = IntPrefix(t[0], &whole);
      if (!whole || chr < 1 || chr > _chr_num) {
        throw malformed(i, "Invalid chromosome number \"" + t[0] + "\" of marker \"" + t[2] + "\"");
      }
      _mk_names[chr - 1].push_back(t[2]);
      // A number that is not whole is stored as 0, which OrderByMarkerNumber rejects as out of
      // range.
      name_places[chr - 1].push_back({IntPrefix(t[1], &whole), i});
      if (!whole) name_places[chr - 1].back().number = 0;
      // Reading stops after one name more than "-i" declares, leaving names_end false.
      if (++names_read > _total_mk) break;
    }
  }
  if (!names_begin) {
    throw Error("Cannot find the marker names start keyword \"-b MarkerNames\" in map file!");
  }
  for (int c = 0; c < _chr_num; ++c) {
    const long names = long(_mk_names[c].size());
    if (names < _mk_num[c]) {
      throw Error("Less marker names in chromosome " + std::to_string(c + 1) +
                  "than the number defined before!");
    }
    if (names > _mk_num[c]) {
      throw Error("More marker names in chromosome " + std::to_string(c + 1) +
                  "than the number defined before!");
    }
  }
  if (!names_end) {
    throw Error("Cannot find the marker names end keyword \"-e MarkerNames\" in map file!");
  }
  for (int c = 0; c < _chr_num; ++c) {
    // Names are reordered by their marker numbers; the first name whose number breaks the rule is
    // reported at its own line.
    const std::size_t bad = OrderByMarkerNumber(_mk_names[c], name_places[c]);
    if (bad < name_places[c].size()) {
      throw malformed(name_places[c][bad].line,
                      "The marker number of marker \"" + input_checks::Excerpt(_mk_names[c][bad]) +
                          "\" contradicts the others of chromosome " + std::to_string(c + 1) +
                          ": each number from 1 to " + std::to_string(_mk_num[c]) +
                          " is given to one marker");
    }
  }

  // Chromosome names, when the file has them.
  _chr_names.clear();
  while (i < line_count && !IsChromosomeNamesStart(file.Line(i))) ++i;
  if (i >= line_count) {
    for (int c = 0; c < _chr_num; ++c) _chr_names.push_back("Ch" + std::to_string(c + 1));
    return;
  }
  bool chr_end = false;
  for (++i; i < line_count; ++i) {
    // Tokens come from the upper-cased line, so chromosome names are stored in upper case.
    const std::string line = Upper(file.Line(i));
    if (BeginsWith(line, "-E CHROMOSOMENAMES")) {
      chr_end = true;
      break;
    }
    const std::vector<std::string> t = Split(line);
    if (t.empty()) continue;
    // The number in the first column is not checked; names keep the order of their lines.
    if (t.size() != 2) {
      throw malformed(i, "A chromosome name line needs two entries (number, name), found " +
                             std::to_string(t.size()));
    }
    _chr_names.push_back(t[1]);
  }
  const long names = long(_chr_names.size());
  if (names < _chr_num) {
    throw Error(std::to_string(_chr_num - names) + " chromosome name(s) absent in data file!");
  }
  if (names > _chr_num)
    throw Error(std::string("Too many chromosome names specified in data file!"));
  if (!chr_end) throw Error("Can not find the keyword \"-e ChromosomeNames\" in map file!");
}

void data::WriteMapCart(const std::string& path) const {
  const int chr_num = _chr_num;
  // Every table must hold one entry per chromosome and enough entries per marker; this is tested
  // before the file is opened, so a failing call leaves any existing file as it was.
  bool complete = chr_num > 0 && int(_mk_num.size()) == chr_num && int(_mk_dst.size()) == chr_num &&
                  int(_mk_names.size()) == chr_num && int(_chr_names.size()) == chr_num;
  for (int c = 0; complete && c < chr_num; ++c) {
    complete = _mk_num[c] > 0 && int(_mk_dst[c].size()) >= _mk_num[c] &&
               int(_mk_names[c].size()) == _mk_num[c];
  }
  if (!complete) throw Error("The population holds no complete map to save!");

  std::ofstream out(path, std::ios::trunc);
  if (!out.is_open()) throw Error("Can not open the file to save map information!");
  const double factor = _dist_factor;
  const int total = _total_mk;
  const int longest = *std::max_element(_mk_num.begin(), _mk_num.end());
  const std::string rule(8 * chr_num + 12, '-');

  out << "#      File format for QTL Cartographer V1.12c\n";
  out << "#      " << AscTime();
  out << "#\n#\n";
  out << "#    Here is the Map of Markers...\n";
  out << "-s\n\n";
  // Any function other than H, with empty taken as H, is written as 2, which ReadMapCart reads as
  // K.
  out << "-f   " << (!_map_func.empty() && _map_func != "H" ? "2" : "1")
      << "  Map function [1,8]:  Haldane is 1\n";
  out << "-p    0.0000  Extra parameter for map functions [4-8]\n";
  // A factor other than 1 or 100 leaves the unit empty.
  out << "-u   "
      << (factor == 1.0     ? "c"
          : factor == 100.0 ? "m"
                            : "")
      << "    The units of measurement is centiMorgans.\n";
  out << "#\n# Markermap parameters\n#\n";
  out << "-c " << std::setw(10) << chr_num << "  Number of chromosomes.\n";
  out << "-i " << std::setw(10) << total << "  Total number of markers.\n";

  // Markers per chromosome and distances between adjacent markers: mean and standard
  // deviation, in single precision; a statistic without degrees of freedom is written as 0.
  const float mean_markers = float(total) / float(chr_num);
  float sum_sq = 0;
  for (int c = 0; c < chr_num; ++c)
    sum_sq += (float(_mk_num[c]) - mean_markers) * (float(_mk_num[c]) - mean_markers);
  const float sd_markers = chr_num > 1 ? std::sqrt(sum_sq / float(chr_num - 1)) : 0.0f;
  float distance_sum = 0;
  for (int c = 0; c < chr_num; ++c) {
    // Distances enter in the file's unit, divided by the factor before the cast to float.
    for (int j = 0; j < _mk_num[c]; ++j) distance_sum += float(_mk_dst[c][j] / factor);
  }
  // Example: chromosomes of 3 and 4 markers with "-i" 7 give 5 intervals.
  const int intervals = total - chr_num;
  const float mean_distance = intervals > 0 ? distance_sum / float(intervals) : 0.0f;
  float distance_sq = 0;
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 1; j < _mk_num[c]; ++j) {
      const float deviation = float(_mk_dst[c][j] / factor) - mean_distance;
      distance_sq += deviation * deviation;
    }
  }
  const float sd_distance = intervals > 1 ? std::sqrt(distance_sq / float(intervals - 1)) : 0.0f;

  out << std::fixed;
  // total / chr_num is integer division before the cast: 7 markers over 2 chromosomes print as 3.
  out << "-m " << std::setw(10) << std::setprecision(0) << double(total / chr_num)
      << "  Mean, and...\n";
  out << std::setprecision(4);
  out << "-vm" << std::setw(10) << sd_markers
      << "  ...standard deviation for Markers/Chromosome.\n";
  out << "-d " << std::setw(10) << mean_distance << "  Mean, and...\n";
  out << "-vd" << std::setw(10) << sd_distance
      << "...standard deviation for the intermarker distance.\n";
  out << "#\n          |   Chromosome---->\n";
  out << rule << "\nMarker    |";
  for (int c = 1; c <= chr_num; ++c) out << std::setw(8) << c;
  out << "\n" << rule << "\n";
  // For each chromosome, rows below _mk_num[c] carry distances, row _mk_num[c] the closing "
  // 0.0000" and later rows blanks, the layout ReadMapCart counts cells by.
  for (int row = 0; row <= longest; ++row) {
    out << "-l" << std::setw(7) << row << " | ";
    for (int c = 0; c < chr_num; ++c) {
      if (row > _mk_num[c]) {
        out << "        ";
      } else if (row == _mk_num[c]) {
        out << "  0.0000";
      } else {
        std::ostringstream cell;
        // Width 8 with four decimals: 12.5 gives " 12.5000", while 123.4567 gives "123.4567" with
        // no leading blank.
        cell << std::fixed << std::setprecision(4) << std::setw(8) << _mk_dst[c][row] / factor;
        // A distance of 100 or more fills the whole cell; a blank keeps it apart from the
        // value before it.
        if (cell.str()[0] != ' ') out << ' ';
        out << cell.str();
      }
    }
    out << "\n";
  }
  out << rule << "\n-Number   |";
  // Read back as the tokens after "-Number" and "|".
  for (int c = 0; c < chr_num; ++c) out << std::setw(8) << _mk_num[c];
  out << "\n\n\n";
  out << "Names and positions of the markers\n\n Chrom  Mark  Name\n-b MarkerNames\n";
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j) {
      // Each line holds chromosome, marker number and name, the three entries ReadMapCart
      // requires.
      out << std::setw(5) << c + 1 << std::setw(5) << j + 1 << ' ' << _mk_names[c][j] << "\n";
    }
  }
  out << "-e MarkerNames\n\n\n\n";
  // Two blanks after "-b", one of the forms IsChromosomeNamesStart accepts.
  out << "Names of the Chromosomes\n\n-b  ChromosomeNames \n";
  for (int c = 0; c < chr_num; ++c) {
    out << std::setw(5) << c + 1 << "            " << _chr_names[c] << "\n";
  }
  out << "-e ChromosomeNames";
  CheckWritten(out, "map", path);
}

// ---------------------------------------------------------------------------------------------
// Cross file

void data::ReadDataCart(const std::string& path) {
  // The map must be read first: _chr_num, _mk_num, _total_mk and _mk_names from ReadMapCart are
  // checked against and used here.
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the data file \"" + path + "\" !");
  auto malformed = [&](std::size_t line, const std::string& what) {
    return Error(what + file.Where(line, "data") + "!");
  };
  const std::size_t line_count = file.LineCount();

  // Header options, up to the list of trait names.
  bool seen_n = false, seen_p = false, seen_cross = false, seen_traits = false;
  std::size_t i = 0;
  for (; i < line_count; ++i) {
    const std::string line = Upper(file.Line(i));
    // Tested before "-N", because this line also begins with "-N" and would be taken for the
    // sample size.
    if (BeginsWith(line, "-NAMES OF THE TRAITS")) break;
    const std::vector<std::string> t = Split(file.Line(i));
    if (BeginsWith(line, "-N")) {
      seen_n = true;
      if (t.size() < 2) throw Error("No number found after \"-n\" in data file!");
      bool whole = false;
      // One observation per individual: _obs_num is set equal to _ind_num.
      _ind_num = _obs_num = IntPrefix(t[1], &whole);
      if (_ind_num < 1) throw Error("Invalid genotype number in data file!");
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-n\"");
    } else if (BeginsWith(line, "-P")) {
      seen_p = true;
      if (t.size() < 2) throw Error("No number found after \"-p\" in data file!");
      bool whole = false;
      // "-p" is one more than the marker count, which must agree with both the sum of the map's
      // counts and its "-i" value.
      const long markers = long(IntPrefix(t[1], &whole)) - 1;
      if (markers < 1) throw Error("Invalid total marker number in data file!");
      long map_markers = 0;
      for (int count : _mk_num) map_markers += count;
      if (markers != map_markers || markers != _total_mk) {
        throw Error("The total marker number are not the same in the map and data files!");
      }
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-p\"");
    } else if (BeginsWith(line, "-CROSS")) {
      seen_cross = true;
      if (t.size() < 2) throw Error("No population name found after \"-cross\" in data file!");
      // Upper-cased so that the lower-case names PopNameToCartCross writes match.
      const CartCrossStatus status = CartCrossToPopName(Upper(t[1]), _pop_name);
      if (status == CartCrossStatus::bad_backcross) {
        throw Error("Invalid population type in data file!");
      }
      if (status == CartCrossStatus::unknown) {
        throw Error("Invalid population type in data file for \"Coravel!\"");
      }
    } else if (BeginsWith(line, "-TRAITS")) {
      seen_traits = true;
      if (t.size() < 2) throw Error("No number found after \"-traits\" in data file!");
      bool whole = false;
      _trait_num = IntPrefix(t[1], &whole);
      if (_trait_num < 1) throw Error("Invalid trait number in data file!");
      if (!whole) throw malformed(i, "Invalid number \"" + t[1] + "\" after \"-traits\"");
    }
  }

  // Trait names, up to "#From" or the count of other traits.
  _trait_names.clear();
  long other_traits = 0;
  // Each trait line is a number and a name; only the name is kept.
  for (++i; i < line_count; ++i) {
    const std::string& line = file.Line(i);
    const std::vector<std::string> t = Split(line);
    if (t.empty()) continue;
    if (BeginsWith(line, "#From")) break;
    if (t[0] == "-otraits") {
      bool whole = false;
      // With no count after the keyword whole stays false, so the error below is thrown.
      other_traits = t.size() < 2 ? -1 : IntPrefix(t[1], &whole);
      if (!whole || other_traits < 0) {
        throw malformed(i, "A count of other traits (0 or more) must follow \"-otraits\"");
      }
      break;
    }
    if (t.size() != 2) {
      throw Error("There is something wrong after \"-Names of the traits\" in data file!");
    }
    _trait_names.push_back(t[1]);
  }
  const long names = long(_trait_names.size());
  if (names < _trait_num) {
    throw Error(std::to_string(_trait_num - names) + " trait name(s) absent in the data file!");
  }
  if (names > _trait_num) throw Error("Too many trait names specified in data file!");

  // Records start on the line after the next line beginning "-s"; the keyword checks follow this
  // search.
  for (++i; i < line_count && !BeginsWith(Upper(file.Line(i)), "-S"); ++i) {
  }
  if (i >= line_count) throw Error("Can not find the key word \"-s\" in data file!");
  if (!seen_n) throw Error("Can not find the key word \"-n\" in data file!");
  if (!seen_p) throw Error("Can not find the key word \"-p\" in data file!");
  if (!seen_cross) throw Error("Can not find the key word \"-cross\" in data file!");
  if (!seen_traits) throw Error("Can not find the key word \"-traits\" in data file!");
  const std::size_t records_begin = i + 1;

  // Records: words separated by white space, each record the individual's number, one
  // ignored word, the codes of all markers, the traits and the other traits. A first pass
  // checks that every record is whole and counts them before anything is sized by "-n".
  const long record_words = 2 + long(_total_mk) + _trait_num + other_traits;
  WordCursor cursor(file);
  cursor.SeekLine(records_begin);
  std::string word;
  long records = 0;
  bool end_mark = false;
  while (cursor.NextWord(word)) {
    if (word == "-e") {
      end_mark = true;
      break;
    }
    const std::size_t record_line = cursor.LineIndex();
    const std::string number = word;
    bool whole = false;
    const int individual = IntPrefix(number, &whole);
    // The hint is added when an earlier record exists and this word is not a number, a sign that
    // the record before had a different count of words.
    if (!whole || individual < 1 || individual > _ind_num) {
      throw malformed(
          record_line,
          "Invalid individual number \"" + number + "\": the individuals are numbered 1 to " +
              std::to_string(_ind_num) +
              (records > 0 && !whole ? " (has the record before it the wrong number of entries?)"
                                     : ""));
    }
    long found = 1;
    std::string_view skipped;
    while (found < record_words && cursor.NextWord(skipped) && skipped != "-e") ++found;
    if (found < record_words) {
      throw malformed(record_line, "The record of ind. " + number +
                                       " is cut short: " + std::to_string(record_words) +
                                       " entries expected, " + std::to_string(found) + " found");
    }
    ++records;
  }
  // Example: "-n 100" with 99 complete records is rejected here, before any table is sized by
  // "-n".
  if (records != _ind_num) {
    throw Error("The data file \"" + path + "\" holds " + std::to_string(records) +
                " record(s) of individuals where \"-n\" declares " + std::to_string(_ind_num) +
                "!");
  }
  // After "-e" a line starting "-q" must follow, as WriteDataCart writes it.
  if (end_mark) {
    std::string rest;
    bool found_q = false;
    while (!found_q && cursor.NextLine(rest)) found_q = BeginsWith(Upper(rest), "-Q");
    if (!found_q) throw Error("Can not find the key word \"-e\" in data file!");
  } else {
    throw Error("Can not find the key word \"-e\" in data file!");
  }

  _env_num = _rep_num = 1;
  _has_env = _has_rep = false;
  // The code characters that the default pairs "P1=1 P2=2 F1=3 F1P1=4 F1P2=5" give every
  // population.
  _mk_code = {'1', '2', '3', '4', '5'};
  _genotypes.assign(_chr_num, std::vector<std::vector<char>>());
  for (int c = 0; c < _chr_num; ++c) {
    // Every genotype starts as '\0' and is filled in by the second pass.
    _genotypes[c].assign(_ind_num, std::vector<char>(_mk_num[c], '\0'));
  }
  _trait_vals.assign(_trait_num, std::vector<std::string>());
  _ind_index.assign(_trait_num, std::vector<int>());
  _miss_obs.assign(_trait_num, std::vector<int>());
  _ind_names.assign(_ind_num, std::string());
  _ind_labels.clear();

  // Second pass: genotypes by individual number, trait values in record order.
  std::vector<char> has_record(_ind_num, 0);
  // The first pass proved every record complete, so the reads below do not test their results.
  cursor.SeekLine(records_begin);
  std::vector<std::string_view> codes(_total_mk);
  std::string_view skipped;
  // record follows file order: _miss_obs stores this record index, while _ind_index stores the
  // individual's index.
  for (int record = 0; record < _ind_num; ++record) {
    cursor.NextWord(word);
    const std::size_t record_line = cursor.LineIndex();
    bool whole = false;
    const int number = IntPrefix(word, &whole);
    if (!whole || number < 1 || number > _ind_num) {
      throw malformed(record_line, "Invalid individual number \"" + word +
                                       "\": the individuals are numbered 1 to " +
                                       std::to_string(_ind_num));
    }
    const int ind = number - 1;
    if (has_record[ind]) throw malformed(record_line, "A second record of ind. " + word);
    has_record[ind] = 1;
    // _ind_names is indexed by the individual's number, _ind_labels grows in record order.
    _ind_names[ind] = word;
    _ind_labels.push_back(word);
    cursor.NextWord(skipped);
    // Marker codes precede the traits in a record but are converted only after them.
    for (int m = 0; m < _total_mk; ++m) cursor.NextWord(codes[m]);
    for (int t = 0; t < _trait_num; ++t) {
      cursor.NextWord(word);
      // "." marks a missing value; its text is still kept in _trait_vals, so each trait holds one
      // entry per record.
      if (word == ".") {
        _miss_obs[t].push_back(record);
      } else {
        double value = 0;
        if (!value_text::ParseNumber(word, value)) {
          throw malformed(cursor.LineIndex(), "Invalid value \"" + word + "\" of trait \"" +
                                                  _trait_names[t] + "\" of ind. " +
                                                  _ind_names[ind]);
        }
        _ind_index[t].push_back(ind);
      }
      _trait_vals[t].push_back(word);
    }
    for (long k = 0; k < other_traits; ++k) cursor.NextWord(skipped);
    int m = 0;
    // m runs across all chromosomes in map order, the order of the codes in the record.
    for (int c = 0; c < _chr_num; ++c) {
      for (int j = 0; j < _mk_num[c]; ++j, ++m) {
        const char genotype = GenotypeOfCartCode(codes[m]);
        if (genotype == 0) {
          throw Error("Invalid marker type at marker \"" + _mk_names[c][j] + "\" of ind. " +
                      _ind_names[ind] + " in data file!");
        }
        _genotypes[c][ind][j] = genotype;
      }
    }
  }
}

void data::WriteDataCart(const std::string& path) const {
  std::string cross = PopNameToCartCross(_pop_name);
  if (cross.empty()) throw Error("Invalid population type for saving format of Cart!");
  // The dynamic type decides: RI held by a data_RI_sib is written as "ri2", which CartSibMating
  // reads back as RI.
  if (cross == "ri1" && dynamic_cast<const data_RI_sib*>(this) != nullptr) cross = "ri2";

  // The population must hold the two-parent genotype table and whole trait records.
  bool complete = int(_genotypes.size()) == _chr_num && int(_mk_num.size()) == _chr_num &&
                  int(_ind_names.size()) == _ind_num && int(_ind_labels.size()) == _obs_num &&
                  int(_trait_vals.size()) == _trait_num && int(_trait_names.size()) == _trait_num &&
                  (!_has_env || int(_env_labels.size()) == _obs_num);
  for (int c = 0; complete && c < _chr_num; ++c) {
    complete = int(_genotypes[c].size()) == _ind_num;
    for (int i = 0; complete && i < _ind_num; ++i) {
      complete = int(_genotypes[c][i].size()) == _mk_num[c];
    }
  }
  for (int t = 0; complete && t < _trait_num; ++t) {
    complete = int(_trait_vals[t].size()) == _obs_num;
  }
  if (!complete) {
    throw Error(
        "The population holds no two-parent genotype table and trait records to save "
        "in the QTL Cartographer format!");
  }

  // Replicates merged into means no longer match the replication labels kept as read; their
  // records are labelled by environment only.
  const bool rep_labels = _has_rep && int(_rep_labels.size()) == _obs_num &&
                          _ind_labels == _ind_labels_raw && _env_labels == _env_labels_raw;
  // Each label joins an "_Env_" and a "_Rep_" part when present; with neither it stays empty.
  std::vector<std::string> labels(_obs_num);
  for (int r = 0; r < _obs_num; ++r) {
    if (_has_env) labels[r] += "_Env_" + _env_labels[r];
    if (rep_labels) labels[r] += "_Rep_" + _rep_labels[r];
  }
  // Each distinct label turns every trait into its own column: traits y and z over environments A
  // and B give y_Env_A, y_Env_B, z_Env_A and z_Env_B, four traits.
  std::vector<std::string> distinct = labels;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // With fewer than two observations each trait keeps one column and no label is appended to its
  // name.
  const bool by_label = _obs_num >= 2;
  const int label_num = by_label ? int(distinct.size()) : 1;
  const int written = label_num * _trait_num;

  std::map<std::string, int> individual;
  // Filled from the last index down, so of names equal apart from case the lowest index is kept.
  for (int i = _ind_num - 1; i >= 0; --i) individual[Upper(_ind_names[i])] = i;
  std::vector<std::vector<std::string>> table(written, std::vector<std::string>(_ind_num));
  for (int r = 0; r < _obs_num; ++r) {
    const auto found = individual.find(Upper(_ind_labels[r]));
    if (found == individual.end()) {
      throw Error("No predefined ind. " + _ind_labels[r] + " in data file!");
    }
    // lower_bound lands on the label's exact place, since every label is in distinct.
    const int k =
        by_label
            ? int(std::lower_bound(distinct.begin(), distinct.end(), labels[r]) - distinct.begin())
            : 0;
    for (int t = 0; t < _trait_num; ++t) {
      // Columns are trait-major, label-minor; a second value for the same cell is rejected rather
      // than overwriting the first.
      std::string& cell = table[t * label_num + k][found->second];
      if (!cell.empty()) {
        throw Error("Ind. " + _ind_labels[r] + " has two trait records" +
                    (labels[r].empty() ? std::string() : " labelled " + labels[r]) +
                    "; the QTL Cartographer format holds one value per individual!");
      }
      cell = _trait_vals[t][r];
    }
  }

  std::ofstream out(path, std::ios::trunc);
  if (!out.is_open()) throw Error("Can not open a file to save data!");
  out << "#      File format for QTL Cartographer V1.12c\n";
  out << "#      " << AscTime();
  out << "#\n#\n";
  out << "-n" << std::setw(11) << _ind_num << "   is the sample size\n";
  // One more than the marker count, as ReadDataCart expects.
  out << "-p" << std::setw(11) << _total_mk + 1 << "   is one more than the number of markers\n";
  out << "-cross    " << cross << "   is the type of cross\n";
  out << "-traits" << std::setw(6) << written << "   is the number of traits\n";
  out << "-Names of the traits...\n";
  for (int t = 0; t < _trait_num; ++t) {
    for (int k = 0; k < label_num; ++k) {
      out << t * label_num + k + 1 << ' ' << _trait_names[t] << (by_label ? distinct[k] : "")
          << "\n";
    }
  }
  // The count of other traits, none here: the dialect's other readers require the line.
  out << "-otraits" << std::setw(5) << 0 << "   is the number of other traits\n";
  out << "#From here, the first number is the individual\n";
  out << "-s\n";
  for (int i = 0; i < _ind_num; ++i) {
    // Individuals are numbered 1 to _ind_num in table order; the "1" is the word ReadDataCart
    // skips.
    out << std::setw(4) << i + 1 << "  1\n";
    for (int c = 0; c < _chr_num; ++c) {
      out << "       ";
      for (char genotype : _genotypes[c][i]) {
        // Codes go one line per chromosome, four characters each, in the order ReadDataCart
        // assigns them.
        out << std::setw(4) << CartGenotypeCode(_mk_code, genotype);
      }
      out << "\n";
    }
    for (int w = 0; w < written; ++w) {
      // Empty cells get ".", the reader's missing mark.
      out << (table[w][i].empty() ? std::string(".") : table[w][i]) << "\n";
    }
  }
  // No empty line before "-e": readers that take the records as the words of the lines
  // between "-s" and "-e" would count it as a word.
  out << "-e\n-q\n";
  CheckWritten(out, "data", path);
}
