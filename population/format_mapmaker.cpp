// Readers of the MapMaker/QTL map file and raw data file, and the translation of the data types
// of that program into the own population names.
#include "population/format_mapmaker.h"

#include <algorithm>
#include <array>
#include <map>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/text.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/value_text.h"

namespace {

const char* const kDelimiters = " ,\t;\n";

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> tokens;
  if (StrSplit(text, tokens, kDelimiters) == 0) tokens.clear();
  return tokens;
}

// The next line of the cursor that holds a token, split; false at the end of the file.
bool NextTokenLine(WordCursor& cursor, std::vector<std::string>& tokens) {
  std::string line;
  while (cursor.NextLine(line)) {
    tokens = Split(line);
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

// Genotype classes of the raw data file, in the order of the symbol table, with the code
// character stored for each.
const char kClasses[] = {'A', 'B', 'H', 'C', 'D', '-'};
const char kStoredCodes[] = {'1', '2', '3', '4', '5', '.'};

// The genotype symbols of a line two that holds "symbols": the definitions after the three
// counts and the word "symbols", such as a=A or 0=-, each giving the symbol of one class. A line
// of fewer than six definitions leaves the other classes their default symbols; a line of all
// six must define every class. A class defined twice keeps the later symbol.
void DefineSymbols(const std::vector<std::string>& line_two, std::array<char, 6>& symbols) {
  const std::size_t first = 4;
  const std::size_t defined = line_two.size() > first ? line_two.size() - first : 0;
  if (defined < 1) throw Error("Not enough self-defined marker type specified in data file!");
  if (defined > 6) throw Error("Too many self-defined marker type specified in data file!");
  std::array<bool, 6> given{};
  for (std::size_t k = first; k < line_two.size(); ++k) {
    const std::string& item = line_two[k];
    const char* cls = item.size() == 3 && item[1] == '='
                          ? std::find(kClasses, kClasses + 6, item[2])
                          : kClasses + 6;
    if (cls == kClasses + 6) throw Error("Invalid self-defined marker type!");
    symbols[cls - kClasses] = item[0];
    given[cls - kClasses] = true;
  }
  if (defined == 6 && std::count(given.begin(), given.end(), false) > 0) {
    throw Error("There are some marker types which still haven't been defined!");
  }
}

}  // namespace

std::string MapMakerPopName(const std::string& type, const std::string& qualifier) {
  if (type == "F2") return qualifier == "BACKCROSS" ? "B1" : "F2";
  return type;
}

bool MapMakerSibMating(const std::string& type, const std::string& qualifier) {
  return type == "RI" && qualifier == "SIB";
}

void data::ReadMapMM(const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the map file \"" + path + "\" !");
  auto malformed = [&](std::size_t line, const std::string& what) {
    return Error(what + file.Where(line, "map") + "!");
  };
  WordCursor cursor(file);
  std::vector<std::string> t;

  // Ordered marker list: lines "*name ..." up to a line of a single "*" token.
  std::vector<std::string> order;
  std::map<std::string, int> order_index;
  bool order_closed = false;
  if (FindWord(cursor, "*ORDERINFO:")) {
    std::string line;
    while (cursor.NextLine(line)) {
      t = Split(line);
      if (t.empty() || t[0][0] != '*') continue;
      if (t.size() == 1) {
        order_closed = true;
        break;
      }
      const std::string name = t[0].substr(1);
      if (!order_index.emplace(name, int(order.size())).second) {
        throw malformed(cursor.LineIndex(), "Marker \"" + name + "\" is listed twice");
      }
      order.push_back(name);
    }
  }
  if (!order_closed) throw Error("Cannot find the key word \"*OrderInfo:\" in map file!");
  _total_mk = int(order.size());

  // Distance unit.
  if (!FindWord(cursor, "*UNITS:"))
    throw Error("Cannot find the key word \"*Units\" in data file!");
  {
    std::string rest;
    cursor.NextLine(rest);
    t = Split(rest);
    if (t.empty()) throw Error("There is no number after \"*Units:\"!");
    double unit = 0;
    const bool whole = value_text::ParseNumber(t[0], unit);
    if (whole && IsEqual(unit, 1.0)) {
      _dist_unit = "M";
      _dist_factor = 100.0;
    } else if (whole && IsEqual(unit, 0.01)) {
      _dist_unit = "CM";
      _dist_factor = 1.0;
    } else {
      throw Error("Invalid distance unit specified in map file!");
    }
  }

  // Chromosome blocks: head, marker indices, distances and one further line each.
  cursor.Rewind();
  if (!FindWord(cursor, "*CHROMOSOMES:")) {
    throw Error("Cannot find the key word \"*Chromosomes\" in map file!");
  }
  {
    std::string rest;
    cursor.NextLine(rest);
    t = Split(rest);
    if (t.empty()) throw Error("No number exists after *Chromosomes!");
    bool whole = false;
    _chr_num = IntPrefix(t[0], &whole);
    if (_chr_num < 1 || !whole) throw Error("Invalid chromosome number!");
  }
  _chr_names.clear();
  _mk_num.clear();
  _mk_names.clear();
  _mk_dst.clear();
  std::vector<char> used(order.size(), 0);
  bool cut_short = false;
  for (int c = 1; c <= _chr_num && !cut_short; ++c) {
    const std::string number = std::to_string(c);
    if (!NextTokenLine(cursor, t)) {
      cut_short = true;
      break;
    }
    if (t[0][0] != '*') {
      throw Error("There should be a '*' before the NO." + number + " chromosome!");
    }
    // MapMaker writes more fields after the marker count; they are not needed here.
    if (t.size() < 2) {
      throw malformed(cursor.LineIndex(), "The head line of chromosome " + number +
                                              " needs its name and its number of markers");
    }
    bool whole = false;
    const int markers = IntPrefix(t[1], &whole);
    if (markers < 1 || !whole) {
      throw Error("Invalid marker number in chromosome " + number + "!");
    }
    const std::string name = t[0].substr(1);

    if (!NextNumberList(cursor, std::size_t(markers), t)) {
      cut_short = true;
      break;
    }
    if (long(t.size()) != markers) {
      throw malformed(cursor.LineIndex(),
                      "Chromosome " + number + " lists " + std::to_string(t.size()) +
                          " marker indices for its " + std::to_string(markers) + " markers");
    }
    std::vector<std::string> names;
    for (int j = 0; j < markers; ++j) {
      const int index = IntPrefix(t[j], &whole);
      if (!whole || index < 0 || index >= int(order.size())) {
        throw Error("Invalid marker index in marker " + std::to_string(j + 1) + " of chromosome " +
                    number + "!");
      }
      if (used[index]) throw Error("Repeated marker specified in chromosome " + number + "!");
      used[index] = 1;
      names.push_back(order[index]);
    }

    if (!NextNumberList(cursor, std::size_t(markers - 1), t)) {
      cut_short = true;
      break;
    }
    std::vector<double> distances(1, 0.0);
    if (markers > 1) {
      if (long(t.size()) != markers - 1) {
        throw malformed(cursor.LineIndex(),
                        "Chromosome " + number + " needs " + std::to_string(markers - 1) +
                            " distance(s) between its markers, found " + std::to_string(t.size()));
      }
      for (const std::string& token : t) {
        double distance = 0;
        if (!value_text::ParseNumber(token, distance) || distance < 0) {
          throw malformed(cursor.LineIndex(),
                          "Invalid distance \"" + token + "\" of chromosome " + number);
        }
        distance *= _dist_factor;
        distances.push_back(IsEqual(distance, 0) ? 0.01 : distance);
      }
    }

    if (!SkipWrappedLine(cursor)) {
      cut_short = true;
      break;
    }
    _chr_names.push_back(name);
    _mk_num.push_back(markers);
    _mk_names.push_back(names);
    _mk_dst.push_back(distances);
  }
  if (cut_short) throw Error("Cannot find the key word \"*Chromosomes\" in map file!");
  const int longest = *std::max_element(_mk_num.begin(), _mk_num.end());
  for (std::vector<double>& distances : _mk_dst) distances.resize(longest, -10.0);

  // Map function, after the chromosome blocks.
  if (!FindWord(cursor, "*MAPFUNC:")) {
    throw Error("Cannot find the key word \"*MapFunc\" in data file!");
  }
  std::string rest;
  cursor.NextLine(rest);
  t = Split(rest);
  if (t.empty()) throw Error("There is no number after \"*MapFunc:\"!");
  bool whole = false;
  const int function = IntPrefix(t[0], &whole);
  if (!whole) {
    throw malformed(cursor.LineIndex(), "Invalid number \"" + t[0] + "\" after \"*MapFunc:\"");
  }
  if (function == 0) {
    _map_func = "H";
    g_map_function = 0;
  } else {
    _map_func = "K";
    g_map_function = 2;
  }
}

void data::ReadDataMM(const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the data file \"" + path + "\" !");
  auto malformed = [&](std::size_t line, const std::string& what) {
    return Error(what + file.Where(line, "data") + "!");
  };
  const std::size_t line_count = file.LineCount();

  // "data type" line and population name.
  std::size_t i = 0;
  while (i < line_count && !BeginsWith(Upper(file.Line(i)), "DATA TYPE")) ++i;
  if (i >= line_count) throw Error("Can not find the key word \"data type\" in data file!");
  std::vector<std::string> t = Split(Upper(file.Line(i)));
  if (t.size() < 3) throw Error("No population name found after \"data type\" in data file!");
  _pop_name = MapMakerPopName(t[2], t.size() > 3 ? t[3] : std::string());

  // Line two: counts of individuals, markers and traits, optionally the genotype symbols.
  for (++i; i < line_count && Split(file.Line(i)).empty(); ++i) {
  }
  if (i < line_count) t = Split(file.Line(i));
  if (i >= line_count || t.size() < 3) throw Error("Not enough parameters specified in line two!");
  const std::size_t line_two = i;
  bool whole = false;
  _ind_num = _obs_num = IntPrefix(t[0], &whole);
  if (_ind_num < 1) throw Error("Invalid sample number(genotype number) in data file!");
  if (!whole) throw malformed(line_two, "Invalid number of individuals \"" + t[0] + "\"");
  const int markers = IntPrefix(t[1], &whole);
  if (markers < 1) throw Error("Invalid total marker number in data file!");
  long map_markers = 0;
  for (int count : _mk_num) map_markers += count;
  if (markers != map_markers || markers != _total_mk) {
    throw Error("The total marker number are not the same in the map and data files!");
  }
  if (!whole) throw malformed(line_two, "Invalid number of markers \"" + t[1] + "\"");
  _trait_num = IntPrefix(t[2], &whole);
  if (_trait_num < 1) throw Error("Invalid trait number in data file!");
  if (!whole) throw malformed(line_two, "Invalid number of traits \"" + t[2] + "\"");

  std::array<char, 6> symbols = {'A', 'B', 'H', 'C', 'D', '-'};
  if (Upper(file.Line(line_two)).find("SYMBOLS") != std::string::npos) {
    DefineSymbols(t, symbols);
    for (char symbol : symbols) {
      if (std::count(symbols.begin(), symbols.end(), symbol) > 1) {
        throw malformed(line_two,
                        std::string("The symbol '") + symbol + "' stands for two genotype classes");
      }
    }
  } else if (t.size() > 3) {
    throw malformed(line_two, "Line two holds " + std::to_string(t.size()) +
                                  " entries; expected the numbers of individuals, markers and "
                                  "traits, optionally followed by \"symbols\" and six symbols");
  }
  // Stored code of every byte; 0 for a character that is no genotype symbol.
  std::array<char, 256> code_of{};
  for (int k = 0; k < 6; ++k) code_of[static_cast<unsigned char>(symbols[k])] = kStoredCodes[k];

  // Genotypes: "*name" starts a marker, the following characters are its genotypes, one per
  // individual in order. Collected first, so that nothing is sized by line two before every
  // marker is known to hold exactly its genotypes.
  struct MarkerRun {
    int chr;
    int index;
    std::size_t line;
    std::string codes;
  };
  std::vector<MarkerRun> runs;
  // Chromosome and index of every marker name of the map, the first one where names repeat.
  std::map<std::string, std::pair<int, int>> marker_place;
  for (int c = _chr_num - 1; c >= 0; --c) {
    for (int j = _mk_num[c] - 1; j >= 0; --j) marker_place[_mk_names[c][j]] = {c, j};
  }
  std::vector<std::vector<char>> seen(_chr_num);
  for (int c = 0; c < _chr_num; ++c) seen[c].assign(_mk_num[c], 0);
  const std::size_t individuals = std::size_t(_ind_num);
  auto check_complete = [&](const MarkerRun& run) {
    if (run.codes.size() < individuals) {
      throw malformed(run.line, "Marker \"" + _mk_names[run.chr][run.index] + "\" has " +
                                    std::to_string(run.codes.size()) +
                                    " genotype(s) where line two declares " +
                                    std::to_string(_ind_num) + " individuals");
    }
  };
  WordCursor cursor(file);
  cursor.SeekLine(line_two + 1);
  std::string word;
  bool genotypes_done = false;
  while (!genotypes_done && cursor.NextWord(word)) {
    if (word[0] == '*') {
      if (!runs.empty()) check_complete(runs.back());
      const int k = int(runs.size()) + 1;
      const std::string name = word.substr(1);
      const auto place = marker_place.find(name);
      if (place == marker_place.end()) {
        throw Error("The NO. " + std::to_string(k) + " marker name cannot be found in map file!" +
                    "\nThe marker \"" + input_checks::Excerpt(name) + "\"" +
                    file.Where(cursor.LineIndex(), "data") + " is not in the map file.");
      }
      MarkerRun run{place->second.first, place->second.second, cursor.LineIndex(), std::string()};
      if (seen[run.chr][run.index]) {
        throw malformed(run.line, "Marker \"" + name + "\" has a second list of genotypes");
      }
      seen[run.chr][run.index] = 1;
      runs.push_back(run);
      continue;
    }
    if (runs.empty()) {
      throw malformed(cursor.LineIndex(), "Genotypes \"" + word +
                                              "\" stand before the first marker name (a word "
                                              "beginning with \"*\")");
    }
    MarkerRun& run = runs.back();
    for (char symbol : word) {
      if (run.codes.size() == individuals) {
        throw malformed(cursor.LineIndex(), "Marker \"" + _mk_names[run.chr][run.index] +
                                                "\" has more genotypes than the " +
                                                std::to_string(_ind_num) +
                                                " individuals of line two");
      }
      const char code = code_of[static_cast<unsigned char>(symbol)];
      if (code == 0) {
        throw Error("Invalid marker type exist at marker " + std::to_string(runs.size()));
      }
      run.codes.push_back(code);
    }
    genotypes_done = int(runs.size()) == _total_mk && run.codes.size() == individuals;
  }
  if (!genotypes_done) {
    if (!runs.empty()) check_complete(runs.back());
    throw Error("The data file \"" + path + "\" holds the genotypes of " +
                std::to_string(runs.size()) + " marker(s) where line two declares " +
                std::to_string(_total_mk) + "!");
  }

  _env_num = _rep_num = 1;
  _has_env = _has_rep = false;
  // The code characters that the default pairs "P1=1 P2=2 F1=3 F1P1=4 F1P2=5" give every
  // population.
  _mk_code = {'1', '2', '3', '4', '5'};
  _genotypes.assign(_chr_num, std::vector<std::vector<char>>());
  for (int c = 0; c < _chr_num; ++c) {
    _genotypes[c].assign(_ind_num, std::vector<char>(_mk_num[c], '\0'));
  }
  for (const MarkerRun& run : runs) {
    for (int ind = 0; ind < _ind_num; ++ind) _genotypes[run.chr][ind][run.index] = run.codes[ind];
  }
  _ind_names.clear();
  for (int ind = 1; ind <= _ind_num; ++ind) _ind_names.push_back(std::to_string(ind));

  // Traits: "*name" starts a trait, the following words are its values, one per individual.
  _trait_names.clear();
  _ind_labels.clear();
  // The lists of a trait are made when its name is met, so that the count of line two sizes
  // nothing the file does not hold.
  _trait_vals.clear();
  _ind_index.clear();
  _miss_obs.clear();
  int trait = -1;
  std::size_t trait_line = 0;
  auto check_values = [&]() {
    if (trait >= 0 && int(_trait_vals[trait].size()) < _ind_num) {
      throw malformed(trait_line, "Trait \"" + _trait_names[trait] + "\" has " +
                                      std::to_string(_trait_vals[trait].size()) +
                                      " value(s) where line two declares " +
                                      std::to_string(_ind_num) + " individuals");
    }
  };
  while (cursor.NextWord(word)) {
    if (word[0] == '*') {
      check_values();
      if (++trait >= _trait_num) {
        throw malformed(cursor.LineIndex(), "Trait \"" + word.substr(1) +
                                                "\" is one more than the " +
                                                std::to_string(_trait_num) + " traits of line two");
      }
      _trait_names.push_back(word.substr(1));
      _trait_vals.emplace_back();
      _ind_index.emplace_back();
      _miss_obs.emplace_back();
      trait_line = cursor.LineIndex();
      continue;
    }
    if (trait < 0) {
      throw malformed(cursor.LineIndex(), "Trait value \"" + word +
                                              "\" stands before the first trait name (a word "
                                              "beginning with \"*\")");
    }
    std::vector<std::string>& values = _trait_vals[trait];
    const int ind = int(values.size());
    if (ind == _ind_num) {
      throw malformed(cursor.LineIndex(),
                      "Trait \"" + _trait_names[trait] + "\" has more values than the " +
                          std::to_string(_ind_num) + " individuals of line two");
    }
    if (word == "-") {
      values.push_back(".");
      _miss_obs[trait].push_back(ind);
    } else {
      double value = 0;
      if (!value_text::ParseNumber(word, value)) {
        throw malformed(cursor.LineIndex(), "Invalid value \"" + word + "\" of trait \"" +
                                                _trait_names[trait] + "\" of ind. " +
                                                std::to_string(ind + 1));
      }
      values.push_back(word);
      _ind_index[trait].push_back(ind);
    }
    if (trait == 0) _ind_labels.push_back(std::to_string(ind + 1));
  }
  check_values();
  if (trait + 1 < _trait_num) {
    throw Error("The data file \"" + path + "\" holds " + std::to_string(trait + 1) +
                " trait(s) where line two declares " + std::to_string(_trait_num) + "!");
  }
}
