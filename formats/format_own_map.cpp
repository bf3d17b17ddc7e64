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
#include "population/input_file.h"
#include "formats/format_own.h"
#include "formats/load_guard.h"
#include "formats/reader_tokens.h"
#include "population/read_place.h"
#include "population/value_text.h"
#include "settings/analysis_settings.h"

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The keywords of the own map file, as the writers spell them.
const std::vector<std::string>& MapWords() {
  static const std::vector<std::string> kWords = {"_Chromosomes",  "_MarkerNumbers", "_MapFunction",
                                                  "_DistanceUnit", "_Distance",      "*MapBegin*",
                                                  "*MapEnd*"};
  return kWords;
}

// The message on a required keyword that is not found (text, naming keyword as the writers
// spell it), followed by the word of the file that most likely misspells it, with its line.
std::string MissingKeyword(const std::string& text, const std::string& keyword,
                           const ReadPlace& place) {
  return text +
         MisspeltKeywordNote(keyword, MapWords(), place, keyword == "*MapEnd*" ? "" : "*MapBegin*");
}

}  // namespace

// Reads one own map file into a population, section by section: the chromosome count, the
// header keywords (one handler each, listed in kKeywords) and the distance table. The caller
// guards the load.
class OwnMapReader {
 public:
  OwnMapReader(data& population, const std::string& path, ReadPlace& place)
      : _pop(population), _path(path), _place(place) {}

  void Read(std::istream& in, double walk_speed) {
    ReadChromosomeCount(in);
    RewindStream(in);
    ReadHeader(in);
    ReadDistanceTable(in);
    FinishMap(walk_speed);
  }

 private:
  using Tokens = std::vector<std::string>;
  using Handler = void (OwnMapReader::*)(const Tokens& tokens);
  // A keyword of the header: its upper-cased spelling, the handler of the tokens after it on
  // its line and whether those tokens are upper-cased first.
  struct Keyword {
    const char* upper;
    Handler handle;
    bool upper_tokens;
  };
  static const Keyword kKeywords[];

  void ReadChromosomeCount(std::istream& in);
  void ReadHeader(std::istream& in);
  void OnDistanceUnit(const Tokens& tokens);
  void OnMapFunction(const Tokens& tokens);
  void OnMarkerNumbers(const Tokens& tokens);
  void ReadDistanceTable(std::istream& in);
  void ReadTableLine(const Tokens& tokens, int& k, int longest,
                     std::vector<std::vector<double>>& distances);
  void ReadDistanceLine(const Tokens& tokens, int k, std::vector<std::vector<double>>& distances);
  void FinishMap(double walk_speed);

  data& _pop;
  const std::string& _path;
  ReadPlace& _place;
  bool _has_unit = false;
  bool _has_function = false;
  bool _has_numbers = false;
};

const OwnMapReader::Keyword OwnMapReader::kKeywords[] = {
    {"_DISTANCE", &OwnMapReader::OnDistanceUnit, true},
    {"_DISTANCEUNIT", &OwnMapReader::OnDistanceUnit, true},
    {"_MAPFUNCTION", &OwnMapReader::OnMapFunction, false},
    {"_MARKERNUMBERS", &OwnMapReader::OnMarkerNumbers, false},
};

// "_Chromosomes", wherever it stands in the header: the number of chromosomes.
void OwnMapReader::ReadChromosomeCount(std::istream& in) {
  std::string word;
  while (in >> word) {
    StrUpper(word);
    if (word != "_CHROMOSOMES") continue;
    const Tokens tokens = RestOfLine(in);
    if (tokens.empty()) throw Error("No number found after \"_Chromosomes\" in map file");
    _place.Token(tokens[0]);
    _pop._chr_num =
        HeaderCount(tokens[0], "Invalid chromosome number after \"_Chromosomes\" in map file!");
    if (_pop._chr_num <= 0) {
      throw Error("Invalid chromosome number after \"_Chromosomes\" in map file!");
    }
    return;
  }
  throw Error(MissingKeyword("Can not find the keyword \"_Chromosomes\" in map file!",
                             "_Chromosomes", _place));
}

// The keyword lines up to "*MapBegin*"; without "_DistanceUnit" distances are in centiMorgans,
// without "_MapFunction" the map function is Haldane's.
void OwnMapReader::ReadHeader(std::istream& in) {
  bool begun = false;
  // The line of each keyword read ("_Distance" and "_DistanceUnit" are one), to name both
  // lines of a keyword given twice.
  std::vector<std::pair<std::string, std::size_t>> keyword_lines;
  std::string word;
  while (in >> word) {
    const std::string as_written = word;
    StrUpper(word);
    if (word == "*MAPBEGIN*") {
      begun = true;
      break;
    }
    if (word == "_CHROMOSOMES" || word == "_DISTANCE" || word == "_DISTANCEUNIT" ||
        word == "_MAPFUNCTION" || word == "_MARKERNUMBERS") {
      const std::string key = word == "_DISTANCE" ? "_DISTANCEUNIT" : word;
      const std::size_t line = _place.CurrentLine();
      for (const auto& [seen, first_line] : keyword_lines) {
        if (seen != key) continue;
        _place.At(line, as_written);
        throw Error("The key word \"" + as_written + "\" is given twice in map file, in lines " +
                    std::to_string(first_line + 1) + " and " + std::to_string(line + 1) + "!");
      }
      keyword_lines.emplace_back(key, line);
    }
    bool known = word == "_CHROMOSOMES";
    for (const Keyword& keyword : kKeywords) {
      if (word != keyword.upper) continue;
      (this->*keyword.handle)(RestOfLine(in, keyword.upper_tokens));
      known = true;
      break;
    }
    // A misspelt optional keyword would leave its default in force without a word.
    if (!known) {
      static const std::vector<std::string> kSpellings = {"_Chromosomes", "_MarkerNumbers",
                                                          "_MapFunction", "_DistanceUnit"};
      const std::string warning =
          UnknownKeywordWarning(as_written, _place.CurrentLine(), kSpellings, _place);
      if (!warning.empty()) _pop._load_warnings.push_back(warning);
    }
  }
  if (!begun) {
    throw Error(MissingKeyword("Can not find the key word \"*MAPBEGIN*\" in map file!",
                               "*MapBegin*", _place));
  }
  if (!_has_numbers) {
    throw Error(MissingKeyword("Can not find the key word \"_MarkerNumbers\" in map file!",
                               "_MarkerNumbers", _place));
  }
  if (!_has_unit) {
    _pop._dist_unit = "cM";
    _pop._dist_factor = 1.0;
  }
  if (!_has_function) {
    _pop._map_func.assign(1, 'H');
    g_map_function = 0;
  }
}

// "_DistanceUnit" (or "_Distance"): "cM" or "M".
void OwnMapReader::OnDistanceUnit(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No distance unit found after \"_DistanceUnit\" in map file");
  _pop._dist_unit = tokens[0];
  if (_pop._dist_unit == "CM") {
    _pop._dist_factor = 1.0;
  } else if (_pop._dist_unit == "M") {
    _pop._dist_factor = 100.0;
  } else {
    throw Error("Incorrect distance unit in the map file!");
  }
  _has_unit = true;
}

// "_MapFunction": "H" (Haldane), "HW" or "K" (Kosambi).
void OwnMapReader::OnMapFunction(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No map function found after \"_MapFunction\" in map file");
  std::string& map_func = _pop._map_func;
  map_func = tokens[0];
  StrUpper(map_func);
  if (map_func == "H") {
    g_map_function = 0;
  } else if (map_func == "HW") {
    g_map_function = 1;
  } else if (map_func == "K") {
    g_map_function = 2;
  } else {
    throw Error("Invalid map function after \"_MapFunction\" in map file!");
  }
  _has_function = true;
}

// "_MarkerNumbers": the number of markers of every chromosome, at least two each.
void OwnMapReader::OnMarkerNumbers(const Tokens& tokens) {
  const int n = _pop._chr_num;
  const int m = static_cast<int>(tokens.size());
  if (m < n) {
    throw Error(std::to_string(n - m) +
                " marker number(s) absent after \"_MarkerNumbers\" in map file!");
  }
  if (m > n) {
    throw Error("Too many marker number specified after \"_MarkerNumbers\" in map file!");
  }
  _pop._mk_num.clear();
  for (int i = 1; i <= n; ++i) {
    _place.Token(tokens[i - 1]);
    bool whole = false;
    const int count = IntPrefix(tokens[i - 1], &whole);
    if (count <= 1 || !whole) {
      throw Error("The " + std::to_string(i) +
                  "th marker number after \"_MarkerNumbers\" is invalid in map file!\n" +
                  input_checks::MarkerCountProblem(i, tokens[i - 1], whole));
    }
    _pop._mk_num.push_back(count);
  }
  _has_numbers = true;
}

// The table up to "*MapEnd*": a line of chromosome names, then line k holds the distance of
// marker k to the marker before it on every chromosome that has a k-th marker. The distance
// lists grow line by line, so that no marker count of the header allocates more than the table
// really holds.
void OwnMapReader::ReadDistanceTable(std::istream& in) {
  const int n = _pop._chr_num;
  const int longest = *std::max_element(_pop._mk_num.begin(), _pop._mk_num.end());
  std::vector<std::vector<double>> distances(n);
  _pop._chr_names.clear();
  int k = 0;
  bool ended = false;
  std::string line;
  while (std::getline(in, line)) {
    Tokens tokens;
    const int t = StrSplit(line, tokens, kFieldDelimiters);
    if (t == 0) continue;
    std::string first = tokens[0];
    StrUpper(first);
    if (first == "*MAPEND*") {
      ended = true;
      break;
    }
    // A misspelt "*MapEnd*" is read as a line of the table; its refusal names the typo.
    try {
      ReadTableLine(tokens, k, longest, distances);
    } catch (const Error& error) {
      const std::string typo =
          KeywordTypoNote(tokens[0], _place.CurrentLine(), "*MapEnd*", MapWords(), _place);
      if (typo.empty()) throw;
      throw Error(_place.Named(error.what()) + typo);
    }
  }
  if (!ended) {
    throw Error(MissingKeyword("Can not find the key word \"*MapEnd*\"!", "*MapEnd*", _place));
  }
  if (k == 0) throw Error(std::to_string(n) + " chromosome name(s) absent in map file!");
  if (k <= longest) {
    throw Error(std::to_string(1LL + longest - k) + " line(s) of distances absent in map file " +
                Quoted(_path) + "!");
  }
  for (std::vector<double>& list : distances) list.resize(longest, -10.0);
  _pop._mk_dst = std::move(distances);
}

// Line k of the table (0: the chromosome names); k moves on to the next line.
void OwnMapReader::ReadTableLine(const Tokens& tokens, int& k, int longest,
                                 std::vector<std::vector<double>>& distances) {
  const int n = _pop._chr_num;
  const long long t = static_cast<long long>(tokens.size());
  if (k == 0) {
    if (t < 1LL + n) {
      throw Error(std::to_string(1LL + n - t) + " chromosome name(s) absent in map file!");
    }
    if (t > 1LL + n) throw Error("Too many chromosome names specified in map file!");
    _pop._chr_names.assign(tokens.begin() + 1, tokens.end());
    k = 1;
    return;
  }
  if (k > longest) {
    throw Error("Too many distance lines in map file " + Quoted(_path) + ": line " +
                std::to_string(k + 1) + " follows the line of the last marker " +
                std::to_string(longest) + "!");
  }
  ReadDistanceLine(tokens, k, distances);
  ++k;
}

// Distance line k (1-based marker index): one distance of 0 to 200 cM per chromosome with a
// k-th marker; a zero distance after the first marker becomes 0.0001 cM.
void OwnMapReader::ReadDistanceLine(const Tokens& tokens, int k,
                                    std::vector<std::vector<double>>& distances) {
  const int n = _pop._chr_num;
  const int t = static_cast<int>(tokens.size());
  // The first entry numbers the marker: another number means a lost or moved line, whose
  // distances would be taken for those of other markers.
  bool whole = false;
  if (IntPrefix(tokens[0], &whole) != k || !whole) {
    _place.Token(tokens[0]);
    throw Error("The distance line numbered \"" + input_checks::Excerpt(tokens[0]) +
                "\" stands where the line of marker " + std::to_string(k) +
                " belongs: a line of the distance table is missing or out of order!");
  }
  int e = 1;
  for (int c = 0; c < n; ++c) {
    if (_pop._mk_num[c] >= k) ++e;
  }
  if (t < e) {
    throw Error(std::to_string(e - t) + " distance(s) absent in line " + std::to_string(k + 1) +
                " in map file!");
  }
  if (t > e) {
    throw Error("Too many distances specified in line " + std::to_string(k + 1) + " in map file!");
  }
  int column = 1;
  for (int c = 0; c < n; ++c) {
    if (_pop._mk_num[c] < k) continue;
    const std::string& token = tokens[column++];
    _place.Token(token);
    double d = 0.0;
    if (!value_text::ParseNumber(token, d)) {
      throw Error("Invalid distance \"" + input_checks::Excerpt(token) + "\" in line " +
                  std::to_string(k + 1) + " of map file " + Quoted(_path) + "!");
    }
    d *= _pop._dist_factor;
    if (d < 0.0 || d > 200.0) {
      throw Error("Invalid distance of the " + std::to_string(k) + "th marker in the " +
                  std::to_string(c + 1) + "th chromosome!");
    }
    if (IsEqual(d, 0.0) && k > 1) d = 0.0001;
    distances[c].push_back(d);
  }
}

// Chromosome labels, and the long-interval flag when some distance exceeds the walk speed.
void OwnMapReader::FinishMap(double walk_speed) {
  _pop._chr_labels.clear();
  _pop.MakeChrLabel();
  for (int c = 0; c < _pop._chr_num; ++c) {
    for (int j = 0; j < _pop._mk_num[c]; ++j) {
      if (_pop._mk_dst[c][j] > walk_speed) _pop._long_intvl = true;
    }
  }
}

void ReadMap(data& population, const std::string& path, double walk_speed) {
  const InputFile file =
      input_checks::LoadInputFile(path, "Can not open the map file \"" + path + "\" !");
  std::istringstream in(JoinedLines(file));
  ReadPlace place(file, "map");
  place.Follow(in);
  LoadGuard guard(population);
  ReadNamingPlace(place, [&] { OwnMapReader(population, path, place).Read(in, walk_speed); });
  guard.Commit();
}

// The short label of a chromosome is the tail of its name from the first of the characters
// 1 .. 9, x, X (tried in this order) that occurs in it; a name without any keeps whole.
void data::MakeChrLabel() {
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
  const int precision = std::max(output_precision, 1);
  std::ostringstream text;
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
  std::ostringstream text;
  WriteMap(text, precision);
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) throw Error("Can not open the file to save map information!");
  out << text.str();
  out.close();
  if (!out) throw Error("Can not write the map file " + Quoted(path) + " completely!");
}

void data::WriteMap(std::ostream& out, int precision) const {
  const int n = _chr_num;
  out << "#\tFile format for Coravel 2.0\n\n";
  out << "_MapFunction\t" << (_map_func.empty() ? std::string("H") : _map_func) << "\n";
  if (IsEqual(_dist_factor, 1.0)) {
    out << "_DistanceUnit\tcM\n";
  } else if (IsEqual(_dist_factor, 100.0)) {
    out << "_DistanceUnit\tM\n";
  }
  out << "_Chromosomes\t" << n << "\n";
  out << "_MarkerNumbers\t";
  for (int c = 0; c < n; ++c) out << _mk_num[c] << "\t";
  out << "\n\n*MapBegin*\n";
  out << "Marker#\t";
  for (int c = 0; c < n; ++c) {
    out << (c < static_cast<int>(_chr_names.size()) ? _chr_names[c] : "Chr" + std::to_string(c + 1))
        << "\t";
  }
  out << "\n";
  const int longest = n > 0 ? *std::max_element(_mk_num.begin(), _mk_num.begin() + n) : 0;
  for (int k = 1; k <= longest; ++k) {
    out << k << "\t";
    for (int c = 0; c < n; ++c) {
      const double entry = k - 1 < static_cast<int>(_mk_dst[c].size()) ? _mk_dst[c][k - 1] : -10.0;
      if (entry < 0.0) {
        out << " \t";
      } else {
        out << DistanceText(entry / _dist_factor, precision) << "\t";
      }
    }
    out << "\n";
  }
  out << "*MapEnd*\n";
}
