// Reader of the MapMaker/QTL raw data file: the "data type" line, line two with the counts and
// the genotype symbols, the genotypes of every marker and the values of every trait, each
// section read by one step of MapMakerDataReader.
#include <algorithm>
#include <array>
#include <map>

#include "formats/format_mapmaker.h"
#include "formats/reader_tokens.h"
#include "numerics/error.h"
#include "numerics/text.h"
#include "numerics/word_suggestion.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

namespace {

// What the markers of the map that no record has given yet tell of a name that is not in the
// map: a misspelling of one of them (for a name of three or more characters), or, when some are
// left, the place where the record of the first may have been lost (before the record of the next
// marker of the map given). record_line holds the line (1-based) of the record of every marker of
// the map, 0 for none yet.
std::string MarkersWithoutRecord(const std::string& name,
                                 const std::vector<std::vector<std::size_t>>& record_line,
                                 const std::vector<std::vector<std::string>>& names) {
  std::size_t left = 0;
  std::string first, next;
  std::size_t next_line = 0;
  std::vector<std::string> unrecorded;
  for (std::size_t c = 0; c < record_line.size(); ++c) {
    for (std::size_t j = 0; j < record_line[c].size(); ++j) {
      const std::string& map_name = c < names.size() && j < names[c].size() ? names[c][j] : "";
      if (record_line[c][j] != 0) {
        if (left > 0 && next_line == 0) {
          next = map_name;
          next_line = record_line[c][j];
        }
        continue;
      }
      unrecorded.push_back(map_name);
      if (left++ == 0) first = map_name;
    }
  }
  if (left == 0) return std::string();
  // A name of one or two characters is one letter off too many others to tell a misspelling.
  const std::string meant = name.size() < 3 ? std::string() : NearestWord(name, unrecorded);
  if (!meant.empty()) {
    return "; it most likely misspells the marker \"" + input_checks::Excerpt(meant) +
           "\" of the map, which no record gives";
  }
  return "; " + std::to_string(left) +
         " marker(s) of the map have no record before it (the first \"" +
         input_checks::Excerpt(first) + "\"), so a marker record may be missing" +
         (next_line == 0
              ? std::string()
              : " (that of \"" + input_checks::Excerpt(first) +
                    "\" would stand before the record of \"" + input_checks::Excerpt(next) +
                    "\" in line " + std::to_string(next_line) + ")");
}

// Whether a line of the raw data file is a comment: its first character other than white space
// is "#". QTL Cartographer's Prepraw writes one after every marker ("#*T175 had 333 tokens"),
// and MapMaker and R/qtl pass over them.
bool IsCommentLine(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  return first != std::string::npos && line[first] == '#';
}

// Genotype classes of the raw data file, in the order of the symbol table, with the code
// character stored for each. The dominant classes are named by the homozygote they rule out,
// as MapMaker, R/qtl and QTL Cartographer write and read them: C is "not A" (P2 or F1, stored
// as F1P2) and D is "not B" (P1 or F1, stored as F1P1).
const char kClasses[] = {'A', 'B', 'H', 'C', 'D', '-'};
const char kStoredCodes[] = {'1', '2', '3', '5', '4', '.'};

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

// Reads one MapMaker/QTL raw data file into a population whose map is read, section by
// section.
class MapMakerDataReader {
 public:
  MapMakerDataReader(data& population, const InputFile& file)
      : _pop(population),
        _file(file),
        _line_count(file.LineCount()),
        _cursor(file),
        _place(file, "data") {}

  void Read() {
    ReadNamingPlace(_place, [&] {
      const std::size_t line_two = ReadLineTwo(ReadDataType());
      _cursor.SeekLine(line_two + 1);
      _place.Follow(_cursor);
      ReadGenotypes();
      ReadTraits();
    });
  }

 private:
  using Tokens = std::vector<std::string>;
  // The genotypes of one marker: its place on the map, the line of its name and its codes.
  struct MarkerRun {
    int chr;
    int index;
    std::size_t line;
    std::string codes;
  };

  Error Malformed(std::size_t line, const std::string& what) const {
    return Error(what + _file.Where(line, "data") + "!");
  }

  std::size_t ReadDataType();
  std::size_t ReadLineTwo(std::size_t from);
  void ReadSymbols(const Tokens& t, std::size_t line_two);
  void ReadGenotypes();
  void CheckComplete(const MarkerRun& run) const;
  void StoreGenotypes(const std::vector<MarkerRun>& runs);
  // The values of the trait being read, and the line of its name.
  struct TraitRun {
    std::size_t line = 0;
    TraitWords words;
  };

  void ReadTraits();
  void WarnUnreadTraits(const std::string& head);
  void CheckValues(int trait, const TraitRun& run);
  void AddTraitValue(int trait, const std::string& word, TraitRun& run);
  bool NextWord(std::string& word);

  data& _pop;
  const InputFile& _file;
  const std::size_t _line_count;
  WordCursor _cursor;
  ReadPlace _place;
  // Stored code of every byte; 0 for a character that is no genotype symbol.
  std::array<char, 256> _code_of{};
};

// The "data type" line and the population name after it; returns its line.
std::size_t MapMakerDataReader::ReadDataType() {
  std::size_t i = 0;
  while (i < _line_count && !BeginsWith(HeaderLineText(_file.Line(i)), "DATA TYPE")) ++i;
  if (i >= _line_count) {
    _place.WholeFile();
    throw Error("Can not find the key word \"data type\" in data file!");
  }
  _place.At(i);
  const Tokens t = SplitFields(Upper(_file.Line(i)));
  if (t.size() < 3) throw Error("No population name found after \"data type\" in data file!");
  if (t.size() > 3 && !MapMakerKnownPhrase(t[2], t[3])) {
    const Tokens written = SplitFields(_file.Line(i));
    _place.At(i, written[3]);
    throw Error(MapMakerUnknownPhraseText(written[2], written[3]));
  }
  _pop._pop_name = MapMakerPopName(t[2], t.size() > 3 ? t[3] : std::string());
  _pop._pop_line = i + 1;
  return i;
}

// Line two, the next line with tokens: counts of individuals, markers and traits, optionally
// the genotype symbols. Returns its line.
std::size_t MapMakerDataReader::ReadLineTwo(std::size_t from) {
  std::size_t i = from;
  for (++i; i < _line_count && (SplitFields(_file.Line(i)).empty() || IsCommentLine(_file.Line(i)));
       ++i) {
  }
  Tokens t;
  if (i < _line_count) {
    t = SplitFields(_file.Line(i));
    _place.At(i);
  } else {
    _place.WholeFile();
  }
  if (i >= _line_count || t.size() < 3) throw Error("Not enough parameters specified in line two!");
  const std::size_t line_two = i;
  bool whole = false;
  _pop._ind_num = _pop._obs_num = IntPrefix(t[0], &whole);
  if (_pop._ind_num < 1) throw Error("Invalid sample number(genotype number) in data file!");
  if (!whole) throw Malformed(line_two, "Invalid number of individuals \"" + t[0] + "\"");
  const int markers = IntPrefix(t[1], &whole);
  if (markers < 1) throw Error("Invalid total marker number in data file!");
  long map_markers = 0;
  for (int count : _pop._mk_num) map_markers += count;
  if (markers != map_markers || markers != _pop._total_mk) {
    throw Error("The total marker number are not the same in the map and data files!");
  }
  if (!whole) throw Malformed(line_two, "Invalid number of markers \"" + t[1] + "\"");
  _pop._trait_num = IntPrefix(t[2], &whole);
  if (_pop._trait_num < 1) throw Error("Invalid trait number in data file!");
  if (!whole) throw Malformed(line_two, "Invalid number of traits \"" + t[2] + "\"");
  ReadSymbols(t, line_two);
  return line_two;
}

// The genotype symbols of line two: its own after "symbols", the defaults otherwise.
void MapMakerDataReader::ReadSymbols(const Tokens& t, std::size_t line_two) {
  std::array<char, 6> symbols = {'A', 'B', 'H', 'C', 'D', '-'};
  if (Upper(_file.Line(line_two)).find("SYMBOLS") != std::string::npos) {
    DefineSymbols(t, symbols);
    for (char symbol : symbols) {
      if (std::count(symbols.begin(), symbols.end(), symbol) > 1) {
        throw Malformed(line_two,
                        std::string("The symbol '") + symbol + "' stands for two genotype classes");
      }
    }
  } else if (t.size() > 3) {
    throw Malformed(line_two, "Line two holds " + std::to_string(t.size()) +
                                  " entries; expected the numbers of individuals, markers and "
                                  "traits, optionally followed by \"symbols\" and six symbols");
  }
  for (int k = 0; k < 6; ++k) _code_of[static_cast<unsigned char>(symbols[k])] = kStoredCodes[k];
  // The symbol of every stored code, in the order of the codes P1, P2, F1, F1P1, F1P2.
  _pop._code_texts.assign(5, std::string());
  for (int k = 0; k < 5; ++k) _pop._code_texts[kStoredCodes[k] - '1'] = std::string(1, symbols[k]);
}

// Genotypes: "*name" starts a marker, the following characters are its genotypes, one per
// individual in order. Collected first, so that nothing is sized by line two before every
// marker is known to hold exactly its genotypes.
void MapMakerDataReader::ReadGenotypes() {
  const int chr_num = _pop._chr_num;
  std::vector<MarkerRun> runs;
  // Chromosome and index of every marker name of the map, the first one where names repeat.
  std::map<std::string, std::pair<int, int>> marker_place;
  for (int c = chr_num - 1; c >= 0; --c) {
    for (int j = _pop._mk_num[c] - 1; j >= 0; --j) marker_place[_pop._mk_names[c][j]] = {c, j};
  }
  // The line (1-based) of the record of every marker of the map, 0 for none yet.
  std::vector<std::vector<std::size_t>> seen(chr_num);
  for (int c = 0; c < chr_num; ++c) seen[c].assign(_pop._mk_num[c], 0);
  const std::size_t individuals = std::size_t(_pop._ind_num);
  std::string word;
  bool genotypes_done = false;
  while (!genotypes_done && NextWord(word)) {
    if (word[0] == '*') {
      if (!runs.empty()) CheckComplete(runs.back());
      const int k = int(runs.size()) + 1;
      const std::string name = word.substr(1);
      const auto place = marker_place.find(name);
      if (place == marker_place.end()) {
        throw Error("The NO. " + std::to_string(k) + " marker name cannot be found in map file!" +
                    "\nThe marker \"" + input_checks::Excerpt(name) + "\"" +
                    _file.Where(_cursor.LineIndex(), "data") + " is not in the map file" +
                    MarkersWithoutRecord(name, seen, _pop._mk_names) + ".");
      }
      MarkerRun run{place->second.first, place->second.second, _cursor.LineIndex(), std::string()};
      if (seen[run.chr][run.index]) {
        throw Error(
            Malformed(run.line, "Marker \"" + name + "\" has a second list of genotypes").what() +
            std::string("\nIts first list of genotypes stands in line ") +
            std::to_string(seen[run.chr][run.index]) + ".");
      }
      seen[run.chr][run.index] = run.line + 1;
      runs.push_back(run);
      continue;
    }
    if (runs.empty()) {
      throw Malformed(_cursor.LineIndex(), "Genotypes \"" + word +
                                               "\" stand before the first marker name (a word "
                                               "beginning with \"*\")");
    }
    MarkerRun& run = runs.back();
    for (char symbol : word) {
      if (run.codes.size() == individuals) {
        throw Malformed(_cursor.LineIndex(), "Marker \"" + _pop._mk_names[run.chr][run.index] +
                                                 "\" has more genotypes than the " +
                                                 std::to_string(_pop._ind_num) +
                                                 " individuals of line two");
      }
      const char code = _code_of[static_cast<unsigned char>(symbol)];
      if (code == 0) {
        _place.Token(std::string(1, symbol));
        throw Error("Invalid marker type exist at marker " + std::to_string(runs.size()));
      }
      run.codes.push_back(code);
    }
    genotypes_done = int(runs.size()) == _pop._total_mk && run.codes.size() == individuals;
  }
  if (!genotypes_done) {
    if (!runs.empty()) CheckComplete(runs.back());
    throw Error("The data file \"" + _file.Path() + "\" holds the genotypes of " +
                std::to_string(runs.size()) + " marker(s) where line two declares " +
                std::to_string(_pop._total_mk) + "!");
  }
  StoreGenotypes(runs);
}

void MapMakerDataReader::CheckComplete(const MarkerRun& run) const {
  if (run.codes.size() < std::size_t(_pop._ind_num)) {
    throw Malformed(run.line, "Marker \"" + _pop._mk_names[run.chr][run.index] + "\" has " +
                                  std::to_string(run.codes.size()) +
                                  " genotype(s) where line two declares " +
                                  std::to_string(_pop._ind_num) + " individuals");
  }
}

// The genotype table of the markers read; the individuals are named 1, 2, ... A raw data file
// has one environment and no replications.
void MapMakerDataReader::StoreGenotypes(const std::vector<MarkerRun>& runs) {
  data& pop = _pop;
  pop._env_num = pop._rep_num = 1;
  pop._has_env = pop._has_rep = false;
  // The code characters that the default pairs "P1=1 P2=2 F1=3 F1P1=4 F1P2=5" give every
  // population.
  pop._mk_code = {'1', '2', '3', '4', '5'};
  pop._genotypes.assign(pop._chr_num, std::vector<std::vector<char>>());
  for (int c = 0; c < pop._chr_num; ++c) {
    pop._genotypes[c].assign(pop._ind_num, std::vector<char>(pop._mk_num[c], '\0'));
  }
  for (const MarkerRun& run : runs) {
    for (int ind = 0; ind < pop._ind_num; ++ind) {
      pop._genotypes[run.chr][ind][run.index] = run.codes[ind];
    }
  }
  pop._ind_names.clear();
  for (int ind = 1; ind <= pop._ind_num; ++ind) pop._ind_names.push_back(std::to_string(ind));
}

// Traits: "*name" starts a trait, the following words are its values, one per individual.
// The lists of a trait are made when its name is met, so that the count of line two sizes
// nothing the file does not hold. Reading ends at a trait beyond the count of line two: MapMaker
// appends the traits it computes (such as "*log_trait1=log(trait1)") after the declared ones;
// they are left unread, with a warning. A trait of words, such as the sex ("female", "male")
// that R/qtl's exporter writes, is no measurement: it is left out with a warning, and the
// trait count becomes that of the traits kept.
void MapMakerDataReader::ReadTraits() {
  _pop._trait_names.clear();
  _pop._ind_labels.clear();
  _pop._trait_vals.clear();
  _pop._ind_index.clear();
  _pop._miss_obs.clear();
  int met = 0;
  int trait = -1;
  TraitRun run;
  std::string word;
  bool unread = false;
  while (!unread && NextWord(word)) {
    if (word[0] == '*') {
      CheckValues(trait, run);
      trait = int(_pop._trait_names.size()) - 1;
      if (met == _pop._trait_num) {
        WarnUnreadTraits(word);
        unread = true;
        continue;
      }
      ++met;
      ++trait;
      _pop._trait_names.push_back(word.substr(1));
      _pop._trait_vals.emplace_back();
      _pop._ind_index.emplace_back();
      _pop._miss_obs.emplace_back();
      run = TraitRun();
      run.line = _cursor.LineIndex();
      continue;
    }
    if (trait < 0) {
      throw Malformed(_cursor.LineIndex(), "Trait value \"" + word +
                                               "\" stands before the first trait name (a word "
                                               "beginning with \"*\")");
    }
    AddTraitValue(trait, word, run);
  }
  if (!unread) CheckValues(trait, run);
  if (met < _pop._trait_num) {
    throw Error("The data file \"" + _file.Path() + "\" holds " + std::to_string(met) +
                " trait(s) where line two declares " + std::to_string(_pop._trait_num) + "!");
  }
  if (_pop._trait_names.empty()) throw Error(NoNumericTraitText(_file.Path(), met));
  _pop._trait_num = int(_pop._trait_names.size());
  for (int ind = 1; ind <= _pop._ind_num; ++ind) _pop._ind_labels.push_back(std::to_string(ind));
}

// The warning that names the lines from the trait head beyond the count of line two to the
// end of the file, which are not read.
void MapMakerDataReader::WarnUnreadTraits(const std::string& head) {
  const std::size_t first = _cursor.LineIndex();
  std::size_t last = first;
  for (std::size_t i = first + 1; i < _line_count; ++i) {
    if (!SplitFields(_file.Line(i)).empty() && !IsCommentLine(_file.Line(i))) last = i;
  }
  const std::string lines =
      last == first ? "line " + std::to_string(first + 1)
                    : "lines " + std::to_string(first + 1) + " to " + std::to_string(last + 1);
  _pop._load_warnings.push_back("Warning: " + lines + " of the data file \"" + _file.Path() +
                                "\", from the trait \"" + input_checks::Excerpt(head.substr(1)) +
                                "\" on, are not read: line two declares " +
                                std::to_string(_pop._trait_num) + " trait(s).");
}

// A trait, once its values end, must hold one value per individual. A trait whose values are
// all words (or "-") is left out, with a warning that names it, its line and its first word.
void MapMakerDataReader::CheckValues(int trait, const TraitRun& run) {
  if (trait < 0) return;
  if (int(_pop._trait_vals[trait].size()) < _pop._ind_num) {
    throw Malformed(run.line, "Trait \"" + _pop._trait_names[trait] + "\" has " +
                                  std::to_string(_pop._trait_vals[trait].size()) +
                                  " value(s) where line two declares " +
                                  std::to_string(_pop._ind_num) + " individuals");
  }
  if (!run.words.OfWords()) return;
  _pop._load_warnings.push_back(
      WordTraitWarning(_pop._trait_names[trait], run.line, _file.Path(), run.words.word));
  _pop._trait_names.pop_back();
  _pop._trait_vals.pop_back();
  _pop._ind_index.pop_back();
  _pop._miss_obs.pop_back();
}

// The value of the next individual of the trait; "-" is a missing value. A word that is no
// number is kept while the trait has shown no number (it may be a trait of words); a trait that
// mixes numbers and words is refused at its first word.
void MapMakerDataReader::AddTraitValue(int trait, const std::string& word, TraitRun& run) {
  std::vector<std::string>& values = _pop._trait_vals[trait];
  const int ind = int(values.size());
  if (ind == _pop._ind_num) {
    throw Malformed(_cursor.LineIndex(),
                    "Trait \"" + _pop._trait_names[trait] + "\" has more values than the " +
                        std::to_string(_pop._ind_num) + " individuals of line two");
  }
  if (word == "-") {
    values.push_back(".");
    _pop._miss_obs[trait].push_back(ind);
    return;
  }
  TraitWords& words = run.words;
  if (!words.Add(word, std::to_string(ind + 1), _cursor.LineIndex())) {
    throw Malformed(words.word_line, "Invalid value \"" + words.word + "\" of trait \"" +
                                         _pop._trait_names[trait] + "\" of ind. " + words.word_ind);
  }
  values.push_back(word);
  _pop._ind_index[trait].push_back(ind);
}

// The next word after line two that stands on no comment line; false at the end of the file.
// A comment line is passed over whole, so the word met on it is always its first, the "#".
bool MapMakerDataReader::NextWord(std::string& word) {
  while (_cursor.NextWord(word)) {
    if (word[0] != '#' || !IsCommentLine(_file.Line(_cursor.LineIndex()))) return true;
    std::string rest;
    _cursor.NextLine(rest);
  }
  return false;
}

void ReadDataMM(data& population, const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the data file \"" + path + "\" !");
  ReadDataMM(population, file);
}

void ReadDataMM(data& population, const InputFile& file) {
  MapMakerDataReader(population, file).Read();
}
