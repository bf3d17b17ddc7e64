// Reader of the QTL Cartographer cross file: the header options, the trait names and the
// records of the individuals, each section read by one step of CartDataReader.
#include <iterator>

#include "formats/format_qtlcart.h"
#include "formats/reader_tokens.h"
#include "formats/record_notes.h"
#include "numerics/error.h"
#include "numerics/text.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

namespace {

// The genotype character stored for a code of the cross file; 0 for a code outside the table.
char GenotypeOfCartCode(std::string_view code) {
  if (code == "2") return '1';
  if (code == "0") return '2';
  if (code == "1") return '3';
  if (code == "12") return '4';
  if (code == "10") return '5';
  if (code == "-1") return '.';
  return 0;
}

// Whether the records of a cross file keep the layout its writers give them, each beginning a
// line of its own, and where they first leave it: an entry lost or added in a record shifts
// every record after it, and the fault shows only records later, at the end of the file.
class RecordLayout {
 public:
  // The record of ind. `number` begins at line (0-based); begins_line: no entry of the record
  // before it stands on that line.
  void Begin(const std::string& number, std::size_t line, bool begins_line) {
    if (!_note.empty()) return;
    if (begins_line) {
      _previous = number;
      _previous_line = line;
      return;
    }
    _note = "\nThe records begin their lines up to that of ind. " +
            input_checks::Excerpt(_previous) + " (line " + std::to_string(_previous_line + 1) +
            "); the next begins inside line " + std::to_string(line + 1) + ", at \"" +
            input_checks::Excerpt(number) + "\": the record of ind. " +
            input_checks::Excerpt(_previous) + " probably has an entry too few or too many.";
  }
  // The note on the first record that does not begin its line ("" while none), for the
  // message of a fault found later.
  const std::string& Note() const { return _note; }

 private:
  std::string _previous;
  std::size_t _previous_line = 0;
  std::string _note;
};

// Whether every token is a number (the values after "-ParentalDifferences").
bool AllNumbers(const std::vector<std::string>& tokens) {
  double value = 0;
  for (const std::string& token : tokens) {
    if (!value_text::ParseNumber(token, value)) return false;
  }
  return true;
}

// The word "-e" that ends the records; an option word may be written in any case ("-E").
// A line of the trait names with a name of several words, as R/qtl writes it: the trait's number
// (the next one) and a first word that is no number.
bool NumberedTraitName(const std::vector<std::string>& t, std::size_t names_before) {
  return t[0] == std::to_string(names_before + 1) && !AllNumbers({t[1]});
}

bool IsRecordsEnd(std::string_view word) { return word == "-e" || word == "-E"; }

}  // namespace

// Reads one QTL Cartographer cross file into a population whose map is read, section by
// section.
class CartDataReader {
 public:
  CartDataReader(data& population, const InputFile& file)
      : _pop(population), _file(file), _line_count(file.LineCount()), _place(file, "data") {}

  void Read() {
    const std::string input_file = CartInputFileRefusal(_file, "data");
    if (!input_file.empty()) throw Error(input_file);
    ReadNamingPlace(_place, [&] {
      std::size_t i = ReadOptions();
      i = ReadTraitNames(i);
      const std::size_t records_begin = FindRecords(i);
      CheckRecords(records_begin);
      StoreRecords(records_begin);
    });
  }

 private:
  using Tokens = std::vector<std::string>;
  using Handler = void (CartDataReader::*)(const Tokens& tokens, std::size_t line);
  // An option line: its first word upper-cased, the handler of its tokens and the message that
  // it is missing.
  struct Option {
    const char* word;
    Handler handle;
    const char* missing;
  };
  static constexpr std::size_t kOptionCount = 4;
  static const Option kOptions[kOptionCount];

  Error Malformed(std::size_t line, const std::string& what) const {
    return Error(what + _file.Where(line, "data") + "!");
  }

  std::size_t ReadOptions();
  void OnRepeatedOption(std::size_t k, const Tokens& t, std::size_t line);
  void OnSampleSize(const Tokens& t, std::size_t line);
  void OnMarkers(const Tokens& t, std::size_t line);
  void OnCross(const Tokens& t, std::size_t line);
  void OnTraits(const Tokens& t, std::size_t line);
  std::size_t ReadTraitNames(std::size_t from);
  std::size_t FindRecords(std::size_t from);
  void CheckRecords(std::size_t records_begin);
  void StoreRecords(std::size_t records_begin);
  void LeaveOutWordTraits(const std::vector<TraitWords>& words);

  data& _pop;
  const InputFile& _file;
  const std::size_t _line_count;
  ReadPlace _place;
  bool _seen[kOptionCount] = {};
  std::size_t _seen_line[kOptionCount] = {};
  long _other_traits = 0;
  // The line of every trait name.
  std::vector<std::size_t> _trait_name_lines;
  // Where the records first leave the layout of the writers (RecordLayout::Note).
  std::string _layout_note;
  // The cross is R/qtl's "dh" or "haploid", whose code 1 is the P1 homozygote.
  bool _rqtl_homozygotes = false;
};

const CartDataReader::Option CartDataReader::kOptions[kOptionCount] = {
    {"-N", &CartDataReader::OnSampleSize, "Can not find the key word \"-n\" in data file!"},
    {"-P", &CartDataReader::OnMarkers, "Can not find the key word \"-p\" in data file!"},
    {"-CROSS", &CartDataReader::OnCross, "Can not find the key word \"-cross\" in data file!"},
    {"-TRAITS", &CartDataReader::OnTraits, "Can not find the key word \"-traits\" in data file!"},
};

// Header options, up to the list of trait names ("-Names of the traits..." or, as older files
// write it, "-Names of traits..."); returns the line that opens the list. An option is the whole
// first word of its line, in any case, as QTL Cartographer reads it: the options of its own that
// this program does not need ("-ParentalDifferences" and its values, "-otraits") are passed over
// with their value lines.
std::size_t CartDataReader::ReadOptions() {
  std::size_t i = 0;
  for (; i < _line_count; ++i) {
    const std::string line = HeaderLineText(_file.Line(i));
    if (BeginsWith(line, "-NAMES OF THE TRAITS") || BeginsWith(line, "-NAMES OF TRAITS")) break;
    const Tokens t = SplitFields(_file.Line(i));
    if (t.empty()) continue;
    const std::string first = Upper(t[0]);
    for (std::size_t k = 0; k < std::size(kOptions); ++k) {
      if (first != kOptions[k].word) continue;
      if (_seen[k]) OnRepeatedOption(k, t, i);
      _seen[k] = true;
      _seen_line[k] = i;
      const Handler handle = kOptions[k].handle;
      (this->*handle)(t, i);
      break;
    }
  }
  return i;
}

// An option given a second time: the later line is read, with a warning; a second "-cross"
// with another value is refused, since the first one has chosen the population already.
void CartDataReader::OnRepeatedOption(std::size_t k, const Tokens& t, std::size_t line) {
  const std::size_t first = _seen_line[k];
  const Tokens earlier = SplitFields(_file.Line(first));
  const std::string value = t.size() > 1 ? t[1] : std::string();
  const std::string both = "in lines " + std::to_string(first + 1) + " and " +
                           std::to_string(line + 1) + " of the data file \"" + _file.Path() + "\"";
  if (kOptions[k].handle == &CartDataReader::OnCross) {
    const std::string first_value = earlier.size() > 1 ? earlier[1] : std::string();
    if (Upper(first_value) != Upper(value)) {
      _place.At(line, value);
      throw Error("Two cross types are given, \"-cross " + input_checks::Excerpt(first_value) +
                  "\" and \"-cross " + input_checks::Excerpt(value) + "\", " + both +
                  ": a cross file has one cross type!");
    }
  }
  _pop._load_warnings.push_back("Warning: the option \"" + (t.empty() ? std::string() : input_checks::Excerpt(t[0])) +
                      "\" is given twice, " + both + ": the later line is read.");
}

// "-n": the number of individuals, each with one record.
void CartDataReader::OnSampleSize(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No number found after \"-n\" in data file!");
  bool whole = false;
  _pop._ind_num = _pop._obs_num = IntPrefix(t[1], &whole);
  if (_pop._ind_num < 1) throw Error("Invalid genotype number in data file!");
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-n\"");
}

// "-p": one more than the number of markers, which must be that of the map.
void CartDataReader::OnMarkers(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No number found after \"-p\" in data file!");
  bool whole = false;
  const long markers = long(IntPrefix(t[1], &whole)) - 1;
  if (markers < 1) throw Error("Invalid total marker number in data file!");
  long map_markers = 0;
  for (int count : _pop._mk_num) map_markers += count;
  if (markers != map_markers || markers != _pop._total_mk) {
    throw Error("The total marker number are not the same in the map and data files!");
  }
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-p\"");
}

// "-cross": the cross type, kept as the own population name.
void CartDataReader::OnCross(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No population name found after \"-cross\" in data file!");
  const CartCrossStatus status = CartCrossToPopName(Upper(t[1]), _pop._pop_name);
  _pop._pop_line = line + 1;
  if (status == CartCrossStatus::bad_backcross) {
    throw Error("Invalid population type in data file!");
  }
  if (status == CartCrossStatus::no_backcross) throw Error(CartNoBackcrossText(t[1]));
  if (status == CartCrossStatus::unknown) {
    throw Error("Invalid population type in data file for \"Coravel!\"\n" + CartCrossTypesText());
  }
  _rqtl_homozygotes = CartRqtlHomozygoteCross(Upper(t[1]));
  if (_rqtl_homozygotes) {
    _pop._load_warnings.push_back(
        "Warning: the cross type \"" + input_checks::Excerpt(t[1]) + "\" in line " +
        std::to_string(line + 1) + " of the data file \"" + _file.Path() +
        "\" is R/qtl's, not QTL Cartographer's: read as R/qtl writes it, doubled haploids whose "
        "genotype codes 0 and 1 are the two homozygotes (1 read as P1's, as 2 is).");
  }
}

void CartDataReader::OnTraits(const Tokens& t, std::size_t line) {
  _place.At(line, t.size() > 1 ? t[1] : std::string());
  if (t.size() < 2) throw Error("No number found after \"-traits\" in data file!");
  bool whole = false;
  _pop._trait_num = IntPrefix(t[1], &whole);
  if (_pop._trait_num < 1) throw Error("Invalid trait number in data file!");
  if (!whole) throw Malformed(line, "Invalid number \"" + t[1] + "\" after \"-traits\"");
}

// Trait names, lines of number and name, up to "#From", the count of other traits
// ("-otraits") or, in a file without either, the line "-s" that opens the records; returns the
// line where the list ends. Rcross writes the parental differences of the traits
// ("-ParentalDifferences" and a line of values) between the names and "-otraits": they are
// passed over, as the options before the list are.
std::size_t CartDataReader::ReadTraitNames(std::size_t from) {
  std::vector<std::string>& trait_names = _pop._trait_names;
  trait_names.clear();
  _trait_name_lines.clear();
  _other_traits = 0;
  bool parental_values = false;
  std::size_t i = from;
  for (++i; i < _line_count; ++i) {
    const std::string& line = _file.Line(i);
    const Tokens t = SplitFields(line);
    if (t.empty()) continue;
    const std::string option = Upper(t[0]);
    if (BeginsWith(HeaderLineText(line, false), "#From") || option == "-S") break;
    if (option == "-PARENTALDIFFERENCES") {
      parental_values = true;
      continue;
    }
    if (parental_values && AllNumbers(t)) continue;
    parental_values = false;
    if (option == "-OTRAITS") {
      bool whole = false;
      _other_traits = t.size() < 2 ? -1 : IntPrefix(t[1], &whole);
      if (!whole || _other_traits < 0) {
        throw Malformed(i, "A count of other traits (0 or more) must follow \"-otraits\"");
      }
      break;
    }
    if (t.size() < 2 || (t.size() > 2 && !NumberedTraitName(t, trait_names.size()))) {
      _place.At(i);
      throw Error("There is something wrong after \"-Names of the traits\" in data file!");
    }
    if (t.size() == 2) {
      trait_names.push_back(t[1]);
    } else {
      // R/qtl writes a trait's name as its table gave it, blanks included ("2 body weight");
      // the words are joined by "_" so that the name stays one word in the result file.
      std::string joined = t[1];
      for (std::size_t w = 2; w < t.size(); ++w) joined += "_" + t[w];
      _pop._load_warnings.push_back("Warning: the name of trait " + t[0] + " in line " +
                                    std::to_string(i + 1) + " of the data file \"" +
                                    _file.Path() + "\" has " + std::to_string(t.size() - 1) +
                                    " words: read as \"" + input_checks::Excerpt(joined) +
                                    "\".");
      trait_names.push_back(joined);
    }
    _trait_name_lines.push_back(i);
  }
  _place.At(from);
  const long names = long(trait_names.size());
  if (names < _pop._trait_num) {
    throw Error(std::to_string(_pop._trait_num - names) +
                " trait name(s) absent in the data file!");
  }
  if (names > _pop._trait_num) throw Error("Too many trait names specified in data file!");
  return i;
}

// The line "-s" that opens the records (from the line where the trait names end on), after
// which every header option must have been met; returns the line after it.
std::size_t CartDataReader::FindRecords(std::size_t from) {
  std::size_t i = from;
  for (; i < _line_count && !BeginsWith(HeaderLineText(_file.Line(i)), "-S"); ++i) {
  }
  _place.WholeFile();
  if (i >= _line_count) throw Error("Can not find the key word \"-s\" in data file!");
  for (std::size_t k = 0; k < std::size(kOptions); ++k) {
    if (!_seen[k]) throw Error(kOptions[k].missing);
  }
  return i + 1;
}

// Records: words separated by white space, each record the individual's number, one ignored
// word, the codes of all markers, the traits and the other traits. This first pass checks that
// every record is whole and counts them before anything is sized by "-n", and that "-e" and
// then "-q" close the records.
void CartDataReader::CheckRecords(std::size_t records_begin) {
  const int ind_num = _pop._ind_num;
  const long record_words = 2 + long(_pop._total_mk) + _pop._trait_num + _other_traits;
  WordCursor cursor(_file);
  cursor.SeekLine(records_begin);
  std::string word;
  long records = 0;
  bool end_mark = false;
  // Where the records stop beginning their lines, as every writer lays them out: an entry lost
  // or added there shifts every later record, and the fault shows only records later.
  RecordLayout layout;
  std::size_t previous_end = 0;  // the line of the last entry of the record before
  std::vector<SectionRecord> numbered;  // the individual's number of every record, with its line
  while (cursor.NextWord(word)) {
    if (IsRecordsEnd(word)) {
      end_mark = true;
      break;
    }
    const std::size_t record_line = cursor.LineIndex();
    const std::string number = word;
    layout.Begin(number, record_line, records == 0 || record_line != previous_end);
    bool whole = false;
    const int individual = IntPrefix(number, &whole);
    if (!whole || individual < 1 || individual > ind_num) {
      throw Error(Malformed(record_line,
                            "Invalid individual number \"" + number +
                                "\": the individuals are numbered 1 to " + std::to_string(ind_num) +
                                (records > 0 && !whole
                                     ? " (has the record before it the wrong number of entries?)"
                                     : ""))
                      .what() +
                  layout.Note());
    }
    long found = 1;
    std::string_view skipped;
    while (found < record_words && cursor.NextWord(skipped) && !IsRecordsEnd(skipped)) ++found;
    if (found < record_words) {
      throw Error(Malformed(record_line, "The record of ind. " + number + " is cut short: " +
                                             std::to_string(record_words) + " entries expected, " +
                                             std::to_string(found) + " found")
                      .what() +
                  layout.Note());
    }
    previous_end = cursor.LineIndex();
    numbered.push_back({std::to_string(individual), std::string(), record_line});
    ++records;
  }
  _layout_note = layout.Note();
  if (records != ind_num) {
    // A record given twice, or the individual whose record is missing.
    std::string note;
    if (records > ind_num) {
      note = RepeatedRecordNote(numbered, "records", false, _place);
    } else {
      // A number missing among those of the records; past them only when one record is
      // missing, as more numbers past every record tell of a count "-n" too high.
      std::vector<std::string> numbers;
      const long last = ind_num - records == 1 ? long(ind_num) : records;
      for (long individual = 1; individual <= last; ++individual)
        numbers.push_back(std::to_string(individual));
      note = MissingRecordNote(numbers, numbered, ind_num - records, "record", _place);
    }
    throw Error("The data file \"" + _file.Path() + "\" holds " + std::to_string(records) +
                " record(s) of individuals where \"-n\" declares " + std::to_string(ind_num) + "!" +
                note + _layout_note);
  }
  if (end_mark) {
    // "-q" closes the file on a line of its own after "-e".
    const std::size_t end_line = cursor.LineIndex();
    std::string rest;
    bool found_q = false;
    while (!found_q && cursor.NextLine(rest)) found_q = BeginsWith(HeaderLineText(rest), "-Q");
    _place.WholeFile();
    if (!found_q) {
      throw Error("Can not find the key word \"-q\" in data file! The records end with \"-e\" in "
                  "line " +
                  std::to_string(end_line + 1) +
                  ", but no line after it begins with \"-q\", which closes a cross file: the "
                  "file ends there, cut short or written without it.");
    }
  } else {
    _place.WholeFile();
    throw Error("Can not find the key word \"-e\" in data file!");
  }
}

// Second pass over the checked records: genotypes by individual number, trait values in
// record order. A cross file has one environment and no replications.
void CartDataReader::StoreRecords(std::size_t records_begin) {
  data& pop = _pop;
  pop._env_num = pop._rep_num = 1;
  pop._has_env = pop._has_rep = false;
  // The code characters that the default pairs "P1=1 P2=2 F1=3 F1P1=4 F1P2=5" give every
  // population.
  pop._mk_code = {'1', '2', '3', '4', '5'};
  pop._code_texts = {_rqtl_homozygotes ? "1" : "2", "0", "1", "12", "10"};
  pop._genotypes.assign(pop._chr_num, std::vector<std::vector<char>>());
  for (int c = 0; c < pop._chr_num; ++c) {
    pop._genotypes[c].assign(pop._ind_num, std::vector<char>(pop._mk_num[c], '\0'));
  }
  pop._trait_vals.assign(pop._trait_num, std::vector<std::string>());
  pop._ind_index.assign(pop._trait_num, std::vector<int>());
  pop._miss_obs.assign(pop._trait_num, std::vector<int>());
  pop._ind_names.assign(pop._ind_num, std::string());
  pop._ind_labels.clear();

  std::vector<char> has_record(pop._ind_num, 0);
  std::vector<TraitWords> words(pop._trait_num);
  WordCursor cursor(_file);
  cursor.SeekLine(records_begin);
  std::vector<std::string_view> codes(pop._total_mk);
  std::string word;
  std::string_view skipped;
  for (int record = 0; record < pop._ind_num; ++record) {
    cursor.NextWord(word);
    const std::size_t record_line = cursor.LineIndex();
    bool whole = false;
    const int number = IntPrefix(word, &whole);
    if (!whole || number < 1 || number > pop._ind_num) {
      throw Malformed(record_line, "Invalid individual number \"" + word +
                                       "\": the individuals are numbered 1 to " +
                                       std::to_string(pop._ind_num));
    }
    const int ind = number - 1;
    if (has_record[ind]) {
      throw Error(Malformed(record_line, "A second record of ind. " + word).what() + _layout_note);
    }
    has_record[ind] = 1;
    pop._ind_names[ind] = word;
    pop._ind_labels.push_back(word);
    cursor.NextWord(skipped);
    for (int m = 0; m < pop._total_mk; ++m) cursor.NextWord(codes[m]);
    for (int t = 0; t < pop._trait_num; ++t) {
      cursor.NextWord(word);
      if (word == ".") {
        pop._miss_obs[t].push_back(record);
      } else {
        // A trait that mixes numbers and words is refused at its first word.
        TraitWords& run = words[t];
        if (!run.Add(word, pop._ind_names[ind], cursor.LineIndex())) {
          throw Malformed(run.word_line, "Invalid value \"" + run.word + "\" of trait \"" +
                                             pop._trait_names[t] + "\" of ind. " + run.word_ind);
        }
        pop._ind_index[t].push_back(ind);
      }
      pop._trait_vals[t].push_back(word);
    }
    for (long k = 0; k < _other_traits; ++k) cursor.NextWord(skipped);
    int m = 0;
    for (int c = 0; c < pop._chr_num; ++c) {
      for (int j = 0; j < pop._mk_num[c]; ++j, ++m) {
        const char genotype =
            _rqtl_homozygotes && codes[m] == "1" ? '1' : GenotypeOfCartCode(codes[m]);
        if (genotype == 0) {
          _place.At(record_line, std::string(codes[m]));
          throw Error("Invalid marker type at marker \"" + pop._mk_names[c][j] + "\" of ind. " +
                      pop._ind_names[ind] + " in data file!");
        }
        pop._genotypes[c][ind][j] = genotype;
      }
    }
  }
  LeaveOutWordTraits(words);
}

// A trait whose values are all words (or missing) is no measurement: it is left out, with a
// warning that names it, the line of its name and its first word; a file of such traits only
// has nothing to map.
void CartDataReader::LeaveOutWordTraits(const std::vector<TraitWords>& words) {
  data& pop = _pop;
  int kept = 0;
  for (int t = 0; t < pop._trait_num; ++t) {
    if (words[t].OfWords()) {
      pop._load_warnings.push_back(
          WordTraitWarning(pop._trait_names[t], _trait_name_lines[t], _file.Path(), words[t].word));
      continue;
    }
    if (kept != t) {
      pop._trait_names[kept] = std::move(pop._trait_names[t]);
      pop._trait_vals[kept] = std::move(pop._trait_vals[t]);
      pop._ind_index[kept] = std::move(pop._ind_index[t]);
      pop._miss_obs[kept] = std::move(pop._miss_obs[t]);
    }
    ++kept;
  }
  if (kept == 0) throw Error(NoNumericTraitText(_file.Path(), pop._trait_num));
  pop._trait_names.resize(kept);
  pop._trait_vals.resize(kept);
  pop._ind_index.resize(kept);
  pop._miss_obs.resize(kept);
  pop._trait_num = kept;
}

void ReadDataCart(data& population, const std::string& path) {
  InputFile file;
  if (!file.Load(path)) throw Error("Can not open the data file \"" + path + "\" !");
  ReadDataCart(population, file);
}

void ReadDataCart(data& population, const InputFile& file) {
  CartDataReader(population, file).Read();
}
