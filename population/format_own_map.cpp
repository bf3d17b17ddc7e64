// Reader and writer of the own map file: a header of keyword lines ended by "*MapBegin*",
// then a table of marker distances, one line per marker index, ended by "*MapEnd*".
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/text.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/load_guard.h"
#include "population/value_text.h"
#include "settings/analysis_settings.h"

namespace {

// Separators of every token split in this file: blank, comma, tab, semicolon and newline, so
// values may be parted by any of them.
const char kDelimiters[] = " ,\t;\n";

// Tokens of the rest of the current line.
std::vector<std::string> RestOfLine(std::istream& in, bool upper = false) {
  std::string rest;
  // Called right after a keyword was taken with >>, so getline yields only the rest of that
  // keyword's line and leaves the stream at the start of the next line.
  std::getline(in, rest);
  // Upper-casing before the split lets the unit compare without regard to case, so "cm" and "CM"
  // are both accepted.
  if (upper) StrUpper(rest);
  std::vector<std::string> tokens;
  StrSplit(rest, tokens, kDelimiters);
  return tokens;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

void data::ReadMap(const std::string& path, double walk_speed) {
  // The whole file is held in a string stream so that it can be scanned twice: once for the
  // chromosome count, then again from the top for the rest of the header.
  std::istringstream in(
      input_checks::LoadText(path, "Can not open the map file \"" + path + "\" !"));
  // guard.Commit() is reached only after every check below has passed; each throw leaves the
  // method before it.
  LoadGuard guard(*this);

  std::string word;
  bool found = false;
  // The first scan runs over every word, table included, and finds _Chromosomes wherever it
  // stands, because the _MarkerNumbers check below needs the count n even when that keyword comes
  // first.
  while (in >> word) {
    StrUpper(word);
    if (word != "_CHROMOSOMES") continue;
    const std::vector<std::string> tokens = RestOfLine(in);
    if (tokens.empty()) throw Error("No number found after \"_Chromosomes\" in map file");
    // Only the first token after the keyword counts; anything further on that line is ignored.
    _chr_num = value_text::IntPrefix(tokens[0]);
    if (_chr_num <= 0) throw Error("Invalid chromosome number after \"_Chromosomes\" in map file!");
    found = true;
    break;
  }
  if (!found) throw Error("Can not find the keyword \"_Chromosomes\" in map file!");
  const int n = _chr_num;

  // The second scan starts again at the top and stops at *MapBegin*, so keywords below it are not
  // seen; a keyword repeated in the header overrides the earlier one.
  RewindStream(in);
  bool has_unit = false;
  bool has_function = false;
  bool has_numbers = false;
  bool begun = false;
  while (in >> word) {
    StrUpper(word);
    if (word == "*MAPBEGIN*") {
      begun = true;
      break;
    }
    if (word == "_DISTANCE" || word == "_DISTANCEUNIT") {
      const std::vector<std::string> tokens = RestOfLine(in, true);
      if (tokens.empty()) throw Error("No distance unit found after \"_DistanceUnit\" in map file");
      _dist_unit = tokens[0];
      // The factor turns file distances into cM: a file in M that gives 0.25 stores 25.
      if (_dist_unit == "CM") {
        _dist_factor = 1.0;
      } else if (_dist_unit == "M") {
        _dist_factor = 100.0;
      } else {
        throw Error("Incorrect distance unit in the map file!");
      }
      has_unit = true;
    } else if (word == "_MAPFUNCTION") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No map function found after \"_MapFunction\" in map file");
      _map_func = tokens[0];
      StrUpper(_map_func);
      // H, HW and K become the map function codes 0, 1 and 2.
      if (_map_func == "H") {
        g_map_function = 0;
      } else if (_map_func == "HW") {
        g_map_function = 1;
      } else if (_map_func == "K") {
        g_map_function = 2;
      } else {
        throw Error("Invalid map function after \"_MapFunction\" in map file!");
      }
      has_function = true;
    } else if (word == "_MARKERNUMBERS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      const int m = static_cast<int>(tokens.size());
      // The line must give exactly one count per chromosome; with n = 3 and two counts the message
      // reports 1 absent.
      if (m < n) {
        throw Error(std::to_string(n - m) +
                    " marker number(s) absent after \"_MarkerNumbers\" in map file!");
      }
      if (m > n) {
        throw Error("Too many marker number specified after \"_MarkerNumbers\" in map file!");
      }
      _mk_num.clear();
      for (int i = 1; i <= n; ++i) {
        const int count = value_text::IntPrefix(tokens[i - 1]);
        // Each chromosome needs at least two markers.
        if (count <= 1) {
          throw Error("The " + std::to_string(i) +
                      "th marker number after \"_MarkerNumbers\" is invalid in map file!");
        }
        _mk_num.push_back(count);
      }
      has_numbers = true;
    }
  }
  if (!begun) throw Error("Can not find the key word \"*MAPBEGIN*\" in map file!");
  if (!has_numbers) throw Error("Can not find the key word \"_MarkerNumbers\" in map file!");
  // Without these keywords the defaults are cM with factor 1 and function H with code 0.
  if (!has_unit) {
    _dist_unit = "cM";
    _dist_factor = 1.0;
  }
  if (!has_function) {
    _map_func.assign(1, 'H');
    g_map_function = 0;
  }

  // The distance lists grow line by line, so that no marker count of the header allocates
  // more than the table really holds.
  const int longest = *std::max_element(_mk_num.begin(), _mk_num.end());
  std::vector<std::vector<double>> distances(n);
  _chr_names.clear();
  int k = 0;
  bool ended = false;
  std::string line;
  // The first getline returns what follows *MapBegin* on its own line, normally nothing, which the
  // t == 0 test skips; blank lines anywhere in the table are skipped the same way.
  while (std::getline(in, line)) {
    std::vector<std::string> tokens;
    const int t = StrSplit(line, tokens, kDelimiters);
    if (t == 0) continue;
    std::string first = tokens[0];
    StrUpper(first);
    if (first == "*MAPEND*") {
      ended = true;
      break;
    }
    // The first nonblank line is the name row: one leading label (WriteMap writes "Marker#") and
    // then n names; 1LL + n is computed in long long, so it cannot overflow int.
    if (k == 0) {
      if (t < 1LL + n) {
        throw Error(std::to_string(1LL + n - t) + " chromosome name(s) absent in map file!");
      }
      if (t > 1LL + n) throw Error("Too many chromosome names specified in map file!");
      _chr_names.assign(tokens.begin() + 1, tokens.end());
      k = 1;
      continue;
    }
    // After the name row, k is the 1-based marker index that the current line holds.
    if (k > longest) {
      throw Error("Too many distance lines in map file " + Quoted(path) + ": line " +
                  std::to_string(k + 1) + " follows the line of the last marker " +
                  std::to_string(longest) + "!");
    }
    // A row holds its label plus one cell per chromosome that still has a k-th marker; shorter
    // chromosomes leave no cell. With _mk_num {3, 5}, row 4 needs e = 2 tokens, and its one value
    // goes to chromosome 2.
    int e = 1;
    for (int c = 0; c < n; ++c) {
      if (_mk_num[c] >= k) ++e;
    }
    if (t < e) {
      throw Error(std::to_string(e - t) + " distance(s) absent in line " + std::to_string(k + 1) +
                  " in map file!");
    }
    if (t > e) {
      throw Error("Too many distances specified in line " + std::to_string(k + 1) +
                  " in map file!");
    }
    // Column 0 is the row label, which is not checked.
    int column = 1;
    for (int c = 0; c < n; ++c) {
      if (_mk_num[c] < k) continue;
      const std::string& token = tokens[column++];
      double d = 0.0;
      if (!value_text::ParseNumber(token, d)) {
        throw Error("Invalid distance \"" + input_checks::Excerpt(token) + "\" in line " +
                    std::to_string(k + 1) + " of map file " + Quoted(path) + "!");
      }
      // The range check applies to the value already in cM, so a file in M allows at most 2.0.
      d *= _dist_factor;
      if (d < 0.0 || d > 200.0) {
        throw Error("Invalid distance of the " + std::to_string(k) + "th marker in the " +
                    std::to_string(c + 1) + "th chromosome!");
      }
      // A distance that IsEqual counts as zero stays 0 only on the first row; on later rows it
      // becomes 0.0001.
      if (IsEqual(d, 0.0) && k > 1) d = 0.0001;
      distances[c].push_back(d);
    }
    ++k;
  }
  if (!ended) throw Error("Can not find the key word \"*MapEnd*\"!");
  if (k == 0) throw Error(std::to_string(n) + " chromosome name(s) absent in map file!");
  // Example: with longest 5 and the loop ending at k = 4 (names plus three rows), 1 + 5 - 4 = 2
  // lines are reported absent.
  if (k <= longest) {
    throw Error(std::to_string(1LL + longest - k) + " line(s) of distances absent in map file " +
                Quoted(path) + "!");
  }

  // Lists are padded to the longest chromosome with -10.0, which WriteMap writes as a blank cell;
  // index j holds the distance of marker j + 1.
  for (std::vector<double>& list : distances) list.resize(longest, -10.0);
  _mk_dst = std::move(distances);
  _chr_labels.clear();
  // MakeChrLabel appends to _chr_labels, hence the clear before it.
  MakeChrLabel();
  for (int c = 0; c < n; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j) {
      // _long_intvl is set to true when any stored distance in cM exceeds walk_speed; this method
      // never sets it to false.
      if (_mk_dst[c][j] > walk_speed) _long_intvl = true;
    }
  }
  guard.Commit();
}

// The short label of a chromosome is the tail of its name from the first of the characters
// 1 .. 9, x, X (tried in this order) that occurs in it; a name without any keeps whole.
void data::MakeChrLabel() {
  // Each candidate is searched over the whole name before the next is tried, so a digit wins even
  // when an x stands before it: "Chr12" gives "12", "ChrX" gives "X", "X1" gives "1"; '0' is not a
  // candidate.
  static const char kCandidates[] = "123456789xX";
  for (const std::string& name : _chr_names) {
    std::string label = name;
    for (const char* ch = kCandidates; *ch != '\0'; ++ch) {
      const std::size_t pos = name.find(*ch);
      if (pos != std::string::npos) {
        label = name.substr(pos);
        break;
      }
    }
    _chr_labels.push_back(label);
  }
}

namespace {

// The distance in the file's unit with as many significant digits as the output precision
// asks for, or more when that many would not read back to the same value.
std::string DistanceText(double value, int output_precision) {
  // The floor of 1 keeps a zero or negative output precision from asking for no digits.
  const int precision = std::max(output_precision, 1);
  std::ostringstream text;
  // 17 significant digits suffice for a finite double to read back exactly; with precision 4, 1/3
  // prints "0.3333", which does not read back, so more digits are tried, while 0.25 stops at
  // "0.25"; if none reads back, the 17-digit text is returned.
  for (int digits = precision; digits <= 17; ++digits) {
    text.str("");
    text.precision(digits);
    text << value;
    if (std::strtod(text.str().c_str(), nullptr) == value) break;
  }
  return text.str();
}

}  // namespace

void data::WriteMap(const std::string& path, int precision) const {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) throw Error("Can not open the file to save map information!");
  const int n = _chr_num;
  out << "#\tFile format for Coravel 2.0\n\n";
  // An empty function name is written as H, the same default ReadMap assumes.
  out << "_MapFunction\t" << (_map_func.empty() ? std::string("H") : _map_func) << "\n";
  // The unit line is written only for factor 1 or 100; for any other factor it is left out, and
  // ReadMap then reads the file as cM.
  if (IsEqual(_dist_factor, 1.0)) {
    out << "_DistanceUnit\tcM\n";
  } else if (IsEqual(_dist_factor, 100.0)) {
    out << "_DistanceUnit\tM\n";
  }
  out << "_Chromosomes\t" << n << "\n";
  out << "_MarkerNumbers\t";
  for (int c = 0; c < n; ++c) out << _mk_num[c] << "\t";
  out << "\n\n*MapBegin*\n";
  // "Marker#" fills the label column that ReadMap skips on the name row.
  out << "Marker#\t";
  for (int c = 0; c < n; ++c) {
    out << (c < static_cast<int>(_chr_names.size()) ? _chr_names[c] : "Chr" + std::to_string(c + 1))
        << "\t";
  }
  out << "\n";
  // The n > 0 test keeps max_element off an empty range, whose end must not be dereferenced.
  const int longest = n > 0 ? *std::max_element(_mk_num.begin(), _mk_num.begin() + n) : 0;
  for (int k = 1; k <= longest; ++k) {
    out << k << "\t";
    for (int c = 0; c < n; ++c) {
      // Cells past a list's end, or holding the negative filler, are written blank.
      const double entry = k - 1 < static_cast<int>(_mk_dst[c].size()) ? _mk_dst[c][k - 1] : -10.0;
      if (entry < 0.0) {
        out << " \t";
      } else {
        // Dividing by the factor returns to the file's unit: 25 cM with factor 100 is written as
        // 0.25.
        out << DistanceText(entry / _dist_factor, precision) << "\t";
      }
    }
    out << "\n";
  }
  out << "*MapEnd*\n";
  // close flushes the buffer, so a failed write shows in the stream state only after it.
  out.close();
  if (!out) throw Error("Can not write the map file " + Quoted(path) + " completely!");
}
