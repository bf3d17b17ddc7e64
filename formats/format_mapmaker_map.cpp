// Reader of the MapMaker/QTL map file: the ordered marker list, the distance unit, the
// chromosome blocks and the map function, each section read by one step of MapMakerMapReader.
#include <algorithm>
#include <map>

#include "formats/format_mapmaker.h"
#include "formats/reader_tokens.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/text.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

namespace {

// The next line of the cursor that holds a token, split; false at the end of the file.
bool NextTokenLine(WordCursor& cursor, std::vector<std::string>& tokens) {
  std::string line;
  while (cursor.NextLine(line)) {
    tokens = SplitFields(line);
    if (!tokens.empty()) return true;
  }
  return false;
}

// MapMaker/QTL writes at most this many numbers on a line of a chromosome block.
constexpr std::size_t kNumbersPerLine = 10;

// The count numbers of one list of a chromosome block (marker indices or distances), read from
// the next lines that hold tokens: a line of kNumbersPerLine numbers that leaves the list short
// continues on the next line. Fewer or more numbers than count are returned as found; false at
// the end of the file.
bool NextNumberList(WordCursor& cursor, std::size_t count, std::vector<std::string>& tokens) {
  tokens.clear();
  std::vector<std::string> line;
  do {
    if (!NextTokenLine(cursor, line)) return false;
    tokens.insert(tokens.end(), line.begin(), line.end());
  } while (tokens.size() < count && line.size() == kNumbersPerLine);
  return true;
}

// Passes over the next line that holds tokens and the lines it wraps onto: after a line of
// kNumbersPerLine tokens, the next line with tokens continues it unless it begins with "*" (the
// next chromosome or keyword). False at the end of the file before any such line.
bool SkipWrappedLine(WordCursor& cursor) {
  std::vector<std::string> line;
  if (!NextTokenLine(cursor, line)) return false;
  while (line.size() == kNumbersPerLine) {
    const std::size_t next = cursor.LineIndex() + 1;
    if (!NextTokenLine(cursor, line)) break;
    if (line[0][0] == '*') {
      cursor.SeekLine(next);
      break;
    }
  }
  return true;
}

// Reads words up to one that equals key ignoring case; false at the end of the file.
bool FindWord(WordCursor& cursor, const char* key) {
  std::string word;
  while (cursor.NextWord(word)) {
    if (Upper(word) == key) return true;
  }
  return false;
}

// The first line of a MapMaker command file, such as the ".prep" file that R/qtl's
// write.cross(format = "mm") writes beside the raw data file: its lines "make chromosome chr1"
// and "sequence D1M1 D1M2 ..." order the markers but give no distances. Returns the line, or the
// line count when the file holds no such command.
std::size_t MapMakerCommandLine(const InputFile& file) {
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    const std::vector<std::string> words = SplitFields(Upper(file.Line(i)));
    if (words.size() >= 2 &&
        ((words[0] == "MAKE" && words[1] == "CHROMOSOME") || words[0] == "SEQUENCE")) {
      return i;
    }
  }
  return file.LineCount();
}

}  // namespace

// Reads one MapMaker/QTL map file into a population, section by section.
class MapMakerMapReader {
 public:
  MapMakerMapReader(data& population, const InputFile& file)
      : _pop(population), _file(file), _cursor(file), _place(file, "map") {}

  void Read() {
    _place.Follow(_cursor);
    ReadNamingPlace(_place, [&] {
      ReadOrder();
      ReadUnits();
      ReadChromosomes();
      ReadMapFunction();
      if (_fractions) FractionsToCentiMorgans();
    });
  }

 private:
  using Tokens = std::vector<std::string>;

  Error Malformed(std::size_t line, const std::string& what) const {
    return Error(what + _file.Where(line, "map") + "!");
  }
  // The fields of the rest of the cursor's line.
  Tokens RestFields() {
    std::string rest;
    _cursor.NextLine(rest);
    return SplitFields(rest);
  }

  void ReadOrder();
  void ReadUnits();
  void ReadChromosomes();
  bool ReadChromosomeBlock(int c, std::vector<char>& used);
  void ReadMapFunction();
  void FractionsToCentiMorgans();

  data& _pop;
  const InputFile& _file;
  WordCursor _cursor;
  ReadPlace _place;
  // The ordered marker list; the chromosome blocks give markers by their index in it.
  std::vector<std::string> _order;
  // Whether the distances are recombination fractions ("*Units:" 1 or 0), held as read until the
  // map function is known.
  bool _fractions = false;
};

// Ordered marker list after "*OrderInfo:": lines "*name ..." up to a line of a single "*"
// token, in the order of the lines; the chromosome blocks name markers by their place in it.
// MapMaker writes its own columns after each name (the first of them 0 for every marker): they
// are not read.
void MapMakerMapReader::ReadOrder() {
  std::map<std::string, int> order_index;
  bool order_closed = false;
  if (FindWord(_cursor, "*ORDERINFO:")) {
    std::string line;
    while (_cursor.NextLine(line)) {
      const Tokens t = SplitFields(line);
      if (t.empty() || t[0][0] != '*') continue;
      if (t.size() == 1) {
        order_closed = true;
        break;
      }
      const std::string name = t[0].substr(1);
      if (!order_index.emplace(name, int(_order.size())).second) {
        throw Malformed(_cursor.LineIndex(), "Marker \"" + name + "\" is listed twice");
      }
      _order.push_back(name);
    }
  }
  if (!order_closed) {
    const std::size_t command = MapMakerCommandLine(_file);
    if (command < _file.LineCount()) {
      const Tokens words = SplitFields(_file.Line(command));
      _place.At(command, words[0]);
      throw Error(
          "Cannot find the key word \"*OrderInfo:\" in map file!\nThe map file is a MapMaker "
          "command file (\"" +
          input_checks::Excerpt(words[0] + " " + words[1]) +
          "\"), such as the .prep file R/qtl writes beside its raw data file: it orders the "
          "markers but gives no distances between them. Give the map file that MapMaker saves "
          "(with \"*OrderInfo:\" and \"*Chromosomes:\").");
    }
    _place.WholeFile();
    throw Error("Cannot find the key word \"*OrderInfo:\" in map file!");
  }
  _pop._total_mk = int(_order.size());
}

// "*Units:": 0.01 for distances in centiMorgans; 1 (and 0) for the form MapMaker saves its maps
// in, whatever unit it displays: the distances between adjacent markers are recombination
// fractions, which the file's own map function turns into centiMorgans.
void MapMakerMapReader::ReadUnits() {
  if (!FindWord(_cursor, "*UNITS:")) {
    _place.WholeFile();
    throw Error(
        "Cannot find the key word \"*Units\" in map file!\nThe map file has no line "
        "\"*Units:\" after its order block.");
  }
  const Tokens t = RestFields();
  if (t.empty()) throw Error("There is no number after \"*Units:\"!");
  _place.Token(t[0]);
  double unit = 0;
  const bool whole = value_text::ParseNumber(t[0], unit);
  if (whole && (IsEqual(unit, 1.0) || unit == 0.0)) {
    _pop._dist_unit = "M";
    _pop._dist_factor = 100.0;
    _fractions = true;
  } else if (whole && IsEqual(unit, 0.01)) {
    _pop._dist_unit = "CM";
    _pop._dist_factor = 1.0;
  } else {
    throw Error("Invalid distance unit specified in map file!");
  }
}

// "*Chromosomes:" with their count, then one block per chromosome.
void MapMakerMapReader::ReadChromosomes() {
  _cursor.Rewind();
  if (!FindWord(_cursor, "*CHROMOSOMES:")) {
    _place.WholeFile();
    throw Error("Cannot find the key word \"*Chromosomes\" in map file!");
  }
  {
    const Tokens t = RestFields();
    if (t.empty()) throw Error("No number exists after *Chromosomes!");
    bool whole = false;
    _place.Token(t[0]);
    _pop._chr_num = IntPrefix(t[0], &whole);
    if (_pop._chr_num < 1 || !whole) throw Error("Invalid chromosome number!");
  }
  _pop._chr_names.clear();
  _pop._mk_num.clear();
  _pop._mk_names.clear();
  _pop._mk_dst.clear();
  std::vector<char> used(_order.size(), 0);
  for (int c = 1; c <= _pop._chr_num; ++c) {
    if (!ReadChromosomeBlock(c, used)) {
      _place.WholeFile();
      throw Error("Cannot find the key word \"*Chromosomes\" in map file!");
    }
  }
  const int longest = *std::max_element(_pop._mk_num.begin(), _pop._mk_num.end());
  for (std::vector<double>& distances : _pop._mk_dst) distances.resize(longest, -10.0);
}

// The block of chromosome c: a head line "*name count ...", the indices of its markers in the
// ordered list, the distances between adjacent markers and one further line. False when the
// file ends within the block.
bool MapMakerMapReader::ReadChromosomeBlock(int c, std::vector<char>& used) {
  const std::string number = std::to_string(c);
  Tokens t;
  if (!NextTokenLine(_cursor, t)) return false;
  if (t[0][0] != '*') {
    _place.Token(t[0]);
    throw Error("There should be a '*' before the NO." + number + " chromosome!" +
                (c == 1 ? std::string()
                        : "\nEach chromosome block has four lines (the head \"*name count\", "
                          "the marker indices, the distances, the positions): this line, read "
                          "as the head of chromosome " +
                              number + ", does not begin with \"*\", so a line of chromosome " +
                              std::to_string(c - 1) + " may be missing."));
  }
  // MapMaker writes more fields after the marker count; they are not needed here.
  if (t.size() < 2) {
    throw Malformed(_cursor.LineIndex(), "The head line of chromosome " + number +
                                             " needs its name and its number of markers");
  }
  bool whole = false;
  const int markers = IntPrefix(t[1], &whole);
  if (markers < 1 || !whole) {
    _place.Token(t[1]);
    throw Error("Invalid marker number in chromosome " + number + "!");
  }
  const std::string name = t[0].substr(1);

  if (!NextNumberList(_cursor, std::size_t(markers), t)) return false;
  if (long(t.size()) != markers) {
    throw Malformed(_cursor.LineIndex(), "Chromosome " + number + " lists " +
                                             std::to_string(t.size()) + " marker indices for its " +
                                             std::to_string(markers) + " markers");
  }
  std::vector<std::string> names;
  for (int j = 0; j < markers; ++j) {
    const int index = IntPrefix(t[j], &whole);
    _place.Token(t[j]);
    if (!whole || index < 0 || index >= int(_order.size())) {
      throw Error("Invalid marker index in marker " + std::to_string(j + 1) + " of chromosome " +
                  number + "!");
    }
    if (used[index]) throw Error("Repeated marker specified in chromosome " + number + "!");
    used[index] = 1;
    names.push_back(_order[index]);
  }

  if (!NextNumberList(_cursor, std::size_t(markers - 1), t)) return false;
  std::vector<double> distances(1, 0.0);
  if (markers > 1) {
    if (long(t.size()) != markers - 1) {
      throw Malformed(_cursor.LineIndex(),
                      "Chromosome " + number + " needs " + std::to_string(markers - 1) +
                          " distance(s) between its markers, found " + std::to_string(t.size()));
    }
    for (const std::string& token : t) {
      double distance = 0;
      if (!value_text::ParseNumber(token, distance) || distance < 0) {
        throw Malformed(_cursor.LineIndex(),
                        "Invalid distance \"" + token + "\" of chromosome " + number);
      }
      if (_fractions) {
        if (distance >= 0.5) {
          throw Malformed(_cursor.LineIndex(),
                          "Invalid distance \"" + token + "\" of chromosome " + number +
                              ": the distances of a map with \"*Units:\" 1 or 0 are recombination "
                              "fractions between adjacent markers, below 0.5,");
        }
        distances.push_back(distance);
        continue;
      }
      distance *= _pop._dist_factor;
      distances.push_back(IsEqual(distance, 0) ? 0.01 : distance);
    }
  }

  if (!SkipWrappedLine(_cursor)) return false;
  _pop._chr_names.push_back(name);
  _pop._mk_num.push_back(markers);
  _pop._mk_names.push_back(names);
  _pop._mk_dst.push_back(distances);
  return true;
}

// "*MapFunc:" after the chromosome blocks: 0 for Haldane's map function, any other number for
// Kosambi's.
void MapMakerMapReader::ReadMapFunction() {
  if (!FindWord(_cursor, "*MAPFUNC:")) {
    _place.WholeFile();
    throw Error(
        "Cannot find the key word \"*MapFunc\" in map file!\nThe map file has no line "
        "\"*MapFunc:\" after its chromosome blocks.");
  }
  const Tokens t = RestFields();
  if (t.empty()) throw Error("There is no number after \"*MapFunc:\"!");
  bool whole = false;
  const int function = IntPrefix(t[0], &whole);
  if (!whole) {
    throw Malformed(_cursor.LineIndex(), "Invalid number \"" + t[0] + "\" after \"*MapFunc:\"");
  }
  if (function == 0) {
    _pop._map_func = "H";
    g_map_function = 0;
  } else {
    _pop._map_func = "K";
    g_map_function = 2;
  }
}

// The recombination fractions between adjacent markers as distances in cM, by the inverse of
// the file's map function (Haldane's for "*MapFunc: 0", Kosambi's otherwise), as MapMaker
// itself reads its maps; a zero distance becomes 0.01 cM.
void MapMakerMapReader::FractionsToCentiMorgans() {
  for (std::size_t c = 0; c < _pop._mk_dst.size(); ++c) {
    std::vector<double>& distances = _pop._mk_dst[c];
    for (int j = 1; j < _pop._mk_num[c]; ++j) {
      const double cm = g_map_function == 0 ? GenetFunc::haldane_distance(distances[j])
                                            : GenetFunc::kosambi_distance(distances[j]);
      distances[j] = IsEqual(cm, 0) ? 0.01 : cm;
    }
  }
}

void ReadMapMM(data& population, const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the map file \"" + path + "\" !");
  MapMakerMapReader(population, file).Read();
}
