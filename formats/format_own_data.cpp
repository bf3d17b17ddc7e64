// Reader of the own data file: a header of keyword lines, the marker section with the
// genotypes of every genotyped individual and the trait section with the trait records. The
// header keywords are read by one handler each, listed in the table OwnDataReader::kKeywords.
#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "formats/format_own.h"
#include "formats/load_guard.h"
#include "formats/reader_tokens.h"
#include "formats/record_notes.h"
#include "numerics/error.h"
#include "numerics/text.h"
#include "numerics/word_suggestion.h"
#include "population/data.h"
#include "population/data_mt.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"
#include "settings/analysis_settings.h"

namespace {

std::string Number(long long value) { return std::to_string(value); }

// A genotype is one code character; a longer token is no genotype of this file.
char GenotypeOf(const std::string& token, const std::string& marker, const std::string& ind,
                const std::string& path) {
  if (token.size() != 1) {
    throw Error("Invalid genotype \"" + input_checks::Excerpt(token) + "\" of marker \"" + marker +
                "\" from ind. " + ind + " in data file \"" + path +
                "\": a genotype is a single code character!");
  }
  return token[0];
}

}  // namespace

// Reads one own data file into a population, section by section: the header keywords, the
// marker section and the trait section. The caller guards the load.
class OwnDataReader {
 public:
  OwnDataReader(data& population, AnalysisSettings& settings, const std::string& path,
                ReadPlace& place)
      : _pop(population), _settings(settings), _path(path), _place(place) {}

  void Read(std::istream& in) {
    ClearRecords();
    ReadHeader(in);
    const std::string classless = ClasslessCodesText(std::string());
    if (!classless.empty()) {
      _pop._load_warnings.push_back("Warning: in the data file \"" + _path + "\", " + classless +
                          ": they are ignored.");
    }
    NamingEndTypo([&] { ReadMarkerSection(in); }, "*MarkerEnd*");
    RewindStream(in);
    NamingEndTypo([&] { ReadTraitSection(in); }, "*TraitEnd*");
    LinkRecords(true);
    RefuseRepeatedRecord();
    CountEnvironments();
  }

  // The trait section of a file whose marker section another reader reads (the marker data of
  // linkage grouping), with the checks of Read: the header keywords of the trait section, the
  // records and, given the genotyped individuals, the individual of every record. A file
  // without "*TraitBegin*" holds no trait section.
  void CheckTraitSection(std::istream& in, const std::vector<std::string>* individuals,
                         bool trait_part) {
    if (!FindKeyWord(in, "*TraitBegin*")) {
      if (trait_part) RefuseMissingTraitBegin();
      return;
    }
    RewindStream(in);
    ReadTraitKeywords(in);
    ClearRecords();
    if (individuals != nullptr) _pop._ind_names = *individuals;
    RewindStream(in);
    NamingEndTypo([&] { ReadTraitSection(in); }, "*TraitEnd*");
    if (individuals != nullptr) {
      LinkRecords(true);
      RefuseRepeatedRecord();
    }
    CountEnvironments();
  }

  // The trait section of the multiway form, whose header and marker section its own reader
  // reads: the records are kept as read, replicates never merged.
  void ReadMultiwayTraits(std::istream& in) {
    _upper_first_column = false;
    RewindStream(in);
    NamingEndTypo([&] { ReadTraitSection(in); }, "*TraitEnd*");
    LinkRecords(false);
    RefuseRepeatedRecord();
    CountEnvironments();
  }

 private:
  using Tokens = std::vector<std::string>;
  using Handler = void (OwnDataReader::*)(const Tokens& tokens);
  // A keyword of the header: its upper-cased spelling, the handler of the tokens after it on
  // its line and, for a keyword every data file holds, its spelling in the message that it
  // is missing (null for an optional keyword).
  struct Keyword {
    const char* upper;
    Handler handle;
    const char* required;
  };
  // The header keywords; a missing required keyword is reported in the order of this table.
  static const Keyword kKeywords[];

  void ClearRecords();
  void RefuseMissingTraitBegin();
  void RefuseRepeatedRecord();
  void ReadHeader(std::istream& in);
  void ReadMarkerSection(std::istream& in);
  template <class Step>
  void NamingEndTypo(Step step, const std::string& end_keyword);
  void StoreGenotypes(const Tokens& marker_names, const std::vector<std::string>& rows,
                      bool per_marker);
  void ReadTraitKeywords(std::istream& in);
  void ReadTraitSection(std::istream& in);
  void StoreTraitRecord(const Tokens& tokens, long long record);
  std::vector<SectionRecord> TraitRecords() const;
  void LinkRecords(bool merge_replicates);
  void CountEnvironments();

  void OnMultiwayCross(const Tokens& tokens);
  void OnPopulation(const Tokens& tokens);
  void OnPaternalEffects(const Tokens& tokens);
  void OnMaternalEffects(const Tokens& tokens);
  void OnHeterosisQtl(const Tokens& tokens);
  void OnGenotypes(const Tokens& tokens);
  void OnObservations(const Tokens& tokens);
  void OnTotalMarker(const Tokens& tokens);
  void OnTraitNumber(const Tokens& tokens);
  void OnMarkerCode(const Tokens& tokens);
  std::string ClasslessCodesText(const std::string& code) const;
  void OnEnvironments(const Tokens& tokens);
  void OnReplications(const Tokens& tokens);

  data& _pop;
  AnalysisSettings& _settings;
  const std::string& _path;
  ReadPlace& _place;
  // The line of the keyword whose handler runs.
  std::size_t _keyword_line = 0;
  // The items of "_MarkerCode" that name no code class (they declare nothing) and their line.
  std::vector<std::string> _classless_codes;
  std::size_t _code_line = 0;
  // The line of every marker record (per marker or per individual) and of every trait record.
  std::vector<std::size_t> _marker_lines;
  std::vector<std::size_t> _record_lines;
  // The first word, as written, of the record of the marker or trait section being read.
  std::string _record_head;
  // Whether the first column of a trait record is stored upper-cased; the multiway form keeps it
  // as written, as it keeps the names of its marker section (the lines that its RIX records
  // name are compared with their case).
  bool _upper_first_column = true;
};

// "_Organism" is read by the data factory.
const std::vector<std::string> kOwnDataKeywords = {
    "_MultiwayCross", "_Population",   "_PaternalEffects", "_MaternalEffects", "_HeterosisQTL",
    "_Genotypes",     "_Observations", "_TotalMarker",     "_TraitNumber",     "_MarkerCode",
    "_Environments",  "_Replications", "_Organism"};

namespace {

// The keywords of the own data file with those of its sections, as the writers spell them.
const std::vector<std::string>& OwnDataWords() {
  static const std::vector<std::string> kWords = [] {
    std::vector<std::string> words = kOwnDataKeywords;
    words.insert(words.end(), {"*MarkerBegin*", "*MarkerEnd*", "*TraitBegin*", "*TraitEnd*"});
    return words;
  }();
  return kWords;
}

}  // namespace

std::string MissingOwnDataKeyword(const std::string& keyword, const ReadPlace& place) {
  // The header keywords are looked for up to the marker section, the section keywords in the
  // whole file.
  const bool header_keyword = keyword[0] == '_' || keyword == "*MarkerBegin*";
  return "Can not find the key word \"" + keyword + "\" in data file!" +
         MisspeltKeywordNote(keyword, OwnDataWords(), place, header_keyword ? "*MarkerBegin*" : "");
}

void NamingOwnDataEndTypo(const std::function<void()>& step, const std::string& end_keyword,
                          const std::string& record_head, ReadPlace& place) {
  try {
    step();
  } catch (const Error& error) {
    // The word that would have ended the section is taken for the first word of a record.
    if (KeywordTypoNote(record_head, 0, end_keyword, OwnDataWords(), place).empty()) throw;
    throw Error(place.Named(error.what()) +
                MisspeltKeywordNote(end_keyword, OwnDataWords(), place, ""));
  }
}

template <class Step>
void OwnDataReader::NamingEndTypo(Step step, const std::string& end_keyword) {
  _record_head.clear();
  NamingOwnDataEndTypo(step, end_keyword, _record_head, _place);
}

const OwnDataReader::Keyword OwnDataReader::kKeywords[] = {
    {"_MULTIWAYCROSS", &OwnDataReader::OnMultiwayCross, nullptr},
    {"_POPULATION", &OwnDataReader::OnPopulation, "_Population"},
    {"_PATERNALEFFECTS", &OwnDataReader::OnPaternalEffects, nullptr},
    {"_MATERNALEFFECTS", &OwnDataReader::OnMaternalEffects, nullptr},
    {"_HETEROSISQTL", &OwnDataReader::OnHeterosisQtl, nullptr},
    {"_GENOTYPES", &OwnDataReader::OnGenotypes, "_Genotypes"},
    {"_OBSERVATIONS", &OwnDataReader::OnObservations, "_Observations"},
    {"_TOTALMARKER", &OwnDataReader::OnTotalMarker, "_TotalMarker"},
    {"_TRAITNUMBER", &OwnDataReader::OnTraitNumber, "_TraitNumber"},
    {"_MARKERCODE", &OwnDataReader::OnMarkerCode, "_MarkerCode"},
    {"_ENVIRONMENTS", &OwnDataReader::OnEnvironments, "_Environments"},
    {"_REPLICATIONS", &OwnDataReader::OnReplications, "_Replications"},
};

void OwnDataReader::ClearRecords() {
  _pop._ind_names.clear();
  _pop._mk_names.clear();
  _pop._genotypes.clear();
  _pop._trait_names.clear();
  _pop._env_names.clear();
  _pop._rep_names.clear();
  _pop._env_labels.clear();
  _pop._rep_labels.clear();
  _pop._ind_labels.clear();
  _pop._trait_vals.clear();
}

// The keyword lines up to "*MarkerBegin*". Optional keywords that are absent leave two
// parents and no paternal, maternal or heterosis effects.
void OwnDataReader::ReadHeader(std::istream& in) {
  _pop._parent_num = 2;
  _pop._paternal = _pop._maternal = _pop._heterosis_qtl = false;
  bool seen[std::size(kKeywords)] = {};
  std::size_t seen_line[std::size(kKeywords)] = {};
  bool begun = false;
  std::string word;
  while (in >> word) {
    const std::string as_written = word;
    StrUpper(word);
    if (word == "*MARKERBEGIN*") {
      begun = true;
      break;
    }
    // A misspelt optional keyword would leave its default in force without a word.
    const std::string warning =
        UnknownKeywordWarning(as_written, _place.CurrentLine(), kOwnDataKeywords, _place);
    if (!warning.empty()) _pop._load_warnings.push_back(warning);
    for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
      if (word != kKeywords[k].upper) continue;
      // A keyword given twice would be taken partly from either line.
      const std::size_t line = _place.CurrentLine();
      if (seen[k]) {
        _place.At(line, as_written);
        throw Error("The key word \"" + as_written + "\" is given twice in data file, in lines " +
                    Number(seen_line[k] + 1) + " and " + Number(line + 1) + "!");
      }
      const Handler handle = kKeywords[k].handle;
      _keyword_line = line;
      (this->*handle)(RestOfLine(in));
      seen[k] = true;
      seen_line[k] = line;
      break;
    }
  }
  if (!begun) throw Error(MissingOwnDataKeyword("*MarkerBegin*", _place));
  for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
    if (!seen[k] && kKeywords[k].required != nullptr) {
      throw Error(MissingOwnDataKeyword(kKeywords[k].required, _place));
    }
  }
}

// The header keywords that shape the trait section ("_Observations", "_TraitNumber",
// "_Environments", "_Replications"), each required, read by the handlers of ReadHeader.
void OwnDataReader::ReadTraitKeywords(std::istream& in) {
  static const Handler kTraitHandlers[] = {
      &OwnDataReader::OnObservations, &OwnDataReader::OnTraitNumber, &OwnDataReader::OnEnvironments,
      &OwnDataReader::OnReplications};
  bool seen[std::size(kKeywords)] = {};
  std::string word;
  while (in >> word) {
    StrUpper(word);
    if (word == "*MARKERBEGIN*") break;
    for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
      if (word != kKeywords[k].upper ||
          std::find(std::begin(kTraitHandlers), std::end(kTraitHandlers), kKeywords[k].handle) ==
              std::end(kTraitHandlers)) {
        continue;
      }
      const Handler handle = kKeywords[k].handle;
      _keyword_line = _place.CurrentLine();
      (this->*handle)(RestOfLine(in));
      seen[k] = true;
      break;
    }
  }
  for (std::size_t k = 0; k < std::size(kKeywords); ++k) {
    const bool trait_keyword = std::find(std::begin(kTraitHandlers), std::end(kTraitHandlers),
                                         kKeywords[k].handle) != std::end(kTraitHandlers);
    if (trait_keyword && !seen[k]) {
      _place.WholeFile();
      throw Error(MissingOwnDataKeyword(kKeywords[k].required, _place));
    }
  }
}

void OwnDataReader::OnMultiwayCross(const Tokens& tokens) {
  if (tokens.empty())
    throw Error("No population name found after \"_MultiwayCross\" in data file!");
  _pop._parent_num = value_text::IntPrefix(tokens[0]);
}

// The population name; a second token "T" asks for triplet interacting QTLs (only with
// epistasis mapping), a third "3D" for the three-dimensional scan.
void OwnDataReader::OnPopulation(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No population name found after \"_Population\" in data file!");
  _pop._pop_name = tokens[0];
  _pop._pop_line = _keyword_line + 1;
  std::size_t understood = 1;
  if (tokens.size() > 1 && (tokens[1] == "T" || tokens[1] == "t")) {
    if (!_settings.epistasis) {
      throw Error(
          "Please select the choice \"Map Epistasis\" if you want to map triplet interacting "
          "QTLs!");
    }
    _settings.triplet = true;
    understood = 2;
    if (tokens.size() > 2) {
      std::string third = tokens[2];
      StrUpper(third);
      if (third == "3D") {
        _settings.scan_3d = true;
        understood = 3;
      }
    }
  }
  // Any other word would leave the models the user asked for off without a word ("3D T",
  // "T3D").
  if (tokens.size() > understood) {
    _place.Token(tokens[understood]);
    throw Error(PopulationWordText(tokens[0], tokens[understood], true));
  }
}

void OwnDataReader::OnPaternalEffects(const Tokens& tokens) {
  if (tokens.empty()) {
    throw Error("No information found after \"_PaternalEffects\" in data file!");
  }
  _pop._paternal = IsYes(tokens[0]);
}

void OwnDataReader::OnMaternalEffects(const Tokens& tokens) {
  if (tokens.empty()) {
    throw Error("No information found after \"_MaternalEffects\" in data file!");
  }
  _pop._maternal = IsYes(tokens[0]);
}

void OwnDataReader::OnHeterosisQtl(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No information found after \"_HeterosisQTL\" in data file!");
  _pop._heterosis_qtl = IsYes(tokens[0]);
}

// The number of genotyped individuals; a second token asks for the estimation of individual
// genotypes and gives its display scale (0 to 1).
void OwnDataReader::OnGenotypes(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No number found after \"_Genotypes\" in data file!");
  _place.Token(tokens[0]);
  _pop._ind_num = HeaderCount(tokens[0], "Invalid genotype number in data file!");
  if (_pop._ind_num < 1) throw Error("Invalid genotype number in data file!");
  if (tokens.size() < 2) {
    _settings.individual_genotype = false;
    return;
  }
  _settings.individual_genotype = true;
  _place.Token(tokens[1]);
  double scale = -1.0;
  if (!value_text::ParseNumber(tokens[1], scale) || !(scale >= 0.0 && scale <= 1.0)) {
    throw Error("Invalid display scale of individual genotype estimation in data file!");
  }
  _settings.display_scale = scale;
}

void OwnDataReader::OnObservations(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No number found after \"_Observations\" in data file!");
  _place.Token(tokens[0]);
  _pop._obs_num = HeaderCount(tokens[0], "Invalid observation number in data file!");
  if (_pop._obs_num < 1) throw Error("Invalid observation number in data file!");
}

// The number of markers, equal to that of the map; a second token "S" switches from interval
// mapping to the mapping of single markers.
void OwnDataReader::OnTotalMarker(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No number found after \"_TotalMarker\" in data file!");
  _place.Token(tokens[0]);
  _pop._total_mk = HeaderCount(tokens[0], "Invalid total marker number in data file!");
  if (_pop._total_mk < 1) throw Error("Invalid total marker number in data file!");
  if (tokens.size() > 1 && (tokens[1] == "s" || tokens[1] == "S")) {
    _settings.interval_mapping = false;
    _settings.snp_mapping = true;
  }
  long long map_markers = 0;
  for (int c = 0; c < _pop._chr_num && c < static_cast<int>(_pop._mk_num.size()); ++c) {
    map_markers += _pop._mk_num[c];
  }
  if (_pop._total_mk != map_markers) {
    throw Error("The total marker number are not the same in the map and data files!");
  }
}

void OwnDataReader::OnTraitNumber(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No number found after \"_TraitNumber\" in data file!");
  _place.Token(tokens[0]);
  _pop._trait_num = HeaderCount(tokens[0], "Invalid trait number in data file!");
  if (_pop._trait_num < 1) throw Error("Invalid trait number in data file!");
}

void OwnDataReader::OnMarkerCode(const Tokens& tokens) {
  if (tokens.size() > 5) throw Error("Too many marker codes specified in data file!");
  if (tokens.size() < 2) throw Error("Too few marker codes specified in data file!");
  _pop.CheckMkCode(tokens);
  // An item of no class name (class names keep their case) declares no code; the user hears
  // of it, and a genotype refused for want of its code names it.
  _code_line = _keyword_line;
  for (const std::string& item : tokens) {
    const std::vector<std::string>& classes = data::MkCodeNames;
    const bool has_class =
        item.find('=') != std::string::npos &&
        std::find(classes.begin(), classes.end(), StrBefore(item, '=')) != classes.end();
    if (!has_class) _classless_codes.push_back(item);
  }
}

// The items of "_MarkerCode" that name no class, as the text that follows a message.
std::string OwnDataReader::ClasslessCodesText(const std::string& code) const {
  std::string items;
  for (const std::string& item : _classless_codes) {
    if (!code.empty() && StrAfterLast(item, '=') != code) continue;
    items += (items.empty() ? "\"" : ", \"") + input_checks::Excerpt(item) + "\"";
  }
  if (items.empty()) return items;
  return "the item(s) " + items + " of \"_MarkerCode\" (line " + Number(_code_line + 1) +
         ") name no code class P1, P2, F1, F1P1 or F1P2 (class names keep their case)";
}

void OwnDataReader::OnEnvironments(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No information found after \"_Environments\" in data file!");
  _pop._has_env = IsYes(tokens[0]);
}

// Whether records are replicated; a second token "B" takes the replications as blocks
// instead of merging them into means.
void OwnDataReader::OnReplications(const Tokens& tokens) {
  if (tokens.empty()) throw Error("No information found after \"_Replications\" in data file!");
  _pop._has_rep = IsYes(tokens[0]);
  if (_pop._has_rep && tokens.size() > 1) {
    std::string second = tokens[1];
    StrUpper(second);
    if (second == "B") _settings.rep_as_block = true;
  }
}

// The marker section up to "*MarkerEnd*": a first record of names (individuals after "#mk",
// markers otherwise), then one record per marker or per individual. The genotype rows grow
// record by record, so the counts of the header allocate nothing that the file does not hold.
// Counts are in long long, so that a count at the top of the int range cannot overflow.
void OwnDataReader::ReadMarkerSection(std::istream& in) {
  const long long n_mk = _pop._total_mk;
  const long long n_ind = _pop._ind_num;
  bool per_marker = false;
  Tokens marker_names;
  std::vector<std::string> rows;  // per marker (n_ind codes) or per individual (n_mk codes)
  std::vector<std::size_t> name_lines;  // the line of each individual's name
  // The marker or individual of every record after the title record, with its line.
  std::vector<SectionRecord> records;
  int k = 0;
  Tokens tokens;
  while (true) {
    if (!NextRecord(in, tokens)) {
      _record_head.clear();
      throw Error(MissingOwnDataKeyword("*MarkerEnd*", _place));
    }
    const long long t = static_cast<long long>(tokens.size());
    if (t == 0) continue;
    _record_head = tokens[0];
    StrUpper(tokens[0]);
    if (k == 0 && tokens[0] == "#MK") per_marker = true;
    if (tokens[0] == "*MARKEREND*") break;
    if (k == 0 && per_marker) {
      if (t < n_ind + 1) {
        throw Error(Number(n_ind + 1 - t) + " indiviudal name(s) absent in data file!");
      }
      if (t > n_ind + 1) {
        throw Error(
            "Please check the data file again: 1. Whether too many individual names are "
            "specified in data file?\n 2. Have you terminated each marker data line with a "
            "\";\"?");
      }
      _pop._ind_names.assign(tokens.begin() + 1, tokens.end());
      name_lines.assign(_pop._ind_names.size(), _place.CurrentLine());
    } else if (k == 0) {
      if (t < n_mk + 1) throw Error(Number(n_mk + 1 - t) + " marker name(s) absent in data file!");
      if (t > n_mk + 1) {
        throw Error(
            "Please check the data file again: 1. Whether too many marker names are specified "
            "in data file?\n 2. Have you terminated each marker data line with a \";\"? ");
      }
      marker_names.assign(tokens.begin() + 1, tokens.end());
    } else if (per_marker) {
      const std::string& name = tokens[0];
      marker_names.push_back(name);
      records.push_back({_record_head, std::string(), _place.CurrentLine()});
      if (k >= n_mk + 1) {
        throw Error("Too many marker data lines specified in data file!" +
                    RepeatedRecordNote(records, "marker data rows", true, _place));
      }
      if (t < n_ind + 1) {
        throw Error(Number(n_ind + 1 - t) + " marker data point(s) of marker \"" + name +
                    "\" absent in data file!");
      }
      if (t > n_ind + 1) {
        throw Error("Too many marker data points of marker \"" + name + "\" absent in data file!");
      }
      _marker_lines.push_back(_place.CurrentLine());
      std::string row(n_ind, '.');
      for (int j = 0; j < n_ind; ++j) {
        row[j] = GenotypeOf(tokens[j + 1], name, _pop._ind_names[j], _path);
      }
      rows.push_back(std::move(row));
    } else {
      const std::string& name = tokens[0];
      _pop._ind_names.push_back(name);
      records.push_back({_record_head, std::string(), _place.CurrentLine()});
      if (k >= n_ind + 1) {
        throw Error("Too many marker genotype data lines specified in data file!" +
                    RepeatedRecordNote(records, "marker genotype rows", false, _place));
      }
      if (t < n_mk + 1) {
        throw Error(Number(n_mk + 1 - t) + " marker data of the " + Number(k) +
                    "th ind. absent in data file!");
      }
      if (t > n_mk + 1) {
        throw Error("Too many marker data of ind. " + name + " specified in data file!");
      }
      _marker_lines.push_back(_place.CurrentLine());
      name_lines.push_back(_place.CurrentLine());
      std::string row(n_mk, '.');
      for (int j = 0; j < n_mk; ++j) {
        row[j] = GenotypeOf(tokens[j + 1], marker_names[j], name, _path);
      }
      rows.push_back(std::move(row));
    }
    ++k;
  }
  if (per_marker && k < n_mk + 1) {
    // A fault of the section as a whole: the record read last is the trait section's title.
    _place.WholeFile();
    throw Error(Number(n_mk + 1 - k) + " line(s) marker data absent in data file!");
  }
  if (!per_marker && k < n_ind + 1) {
    // The section as a whole, unless the trait records tell which row is missing.
    _place.WholeFile();
    throw Error(
        Number(n_ind + 1 - k) + " line(s) of marker data absent in data file!" +
        MissingGenotypeRowNote(records, n_ind + 1 - k, _pop._has_env, _pop._has_rep, _place));
  }
  RefuseRepeatedIndividual(_pop._ind_names, name_lines, _place);
  StoreGenotypes(marker_names, rows, per_marker);
}

// Marker names and genotypes by chromosome, in the order of the map; every code must be one
// of the "_MarkerCode" line or "." for a missing genotype.
void OwnDataReader::StoreGenotypes(const Tokens& marker_names, const std::vector<std::string>& rows,
                                   bool per_marker) {
  const int chr_num = _pop._chr_num;
  const long long n_ind = _pop._ind_num;
  _pop._mk_names.assign(chr_num, {});
  _pop._genotypes.assign(chr_num, std::vector<std::vector<char>>(n_ind));
  int mk = 0;
  for (int c = 0; c < chr_num; ++c) {
    for (int j = 0; j < _pop._mk_num[c]; ++j, ++mk) {
      _pop._mk_names[c].push_back(marker_names[mk]);
      for (int i = 0; i < n_ind; ++i) {
        const char code = per_marker ? rows[mk][i] : rows[i][mk];
        bool known = code == '.';
        for (char declared : _pop._mk_code) known = known || declared == code;
        if (!known) {
          _place.At(_marker_lines[per_marker ? mk : i], std::string(1, code));
          const std::string classless = ClasslessCodesText(std::string(1, code));
          throw Error("Invalid genotype type of marker \"" + marker_names[mk] + "\" from ind. " +
                      _pop._ind_names[i] + " in data file!" +
                      (classless.empty() ? std::string()
                                         : "\nNo class has the code \"" + std::string(1, code) +
                                               "\": " + classless + "."));
        }
        _pop._genotypes[c][i].push_back(code);
      }
    }
  }
}

// The trait section from "*TraitBegin*" to "*TraitEnd*": a record of column names, then one
// record per observation (environment, replication, individual, the trait values).
void OwnDataReader::ReadTraitSection(std::istream& in) {
  if (!FindKeyWord(in, "*TraitBegin*")) {
    throw Error(MissingOwnDataKeyword("*TraitBegin*", _place));
  }
  const int trait_num = _pop._trait_num;
  const long long width =
      static_cast<long long>(trait_num) + 1 + (_pop._has_env ? 1 : 0) + (_pop._has_rep ? 1 : 0);
  const long long n_obs = _pop._obs_num;
  const std::string omit_hints =
      "\n 2. Please omit the environmental column data if your data is collected from one "
      "environment.\n 3. Please omit the replicational column data if your data is collected "
      "without replication.\n 4. Have you terminated each trait data line with a \";\"? ";
  int k = 0;
  Tokens tokens;
  while (true) {
    if (!NextRecord(in, tokens)) {
      _record_head.clear();
      throw Error(MissingOwnDataKeyword("*TraitEnd*", _place));
    }
    const long long t = static_cast<long long>(tokens.size());
    if (t == 0) continue;
    _record_head = tokens[0];
    if (Upper(tokens[0]) == "*TRAITEND*") break;
    if (_upper_first_column) StrUpper(tokens[0]);
    if (k == 0) {
      if (t < width) throw Error(Number(width - t) + " trait name(s) absent in the data file!");
      if (t > width) {
        throw Error(
            "Please check the data file: 1. Whether too many trait names are specified in data "
            "file?" +
            omit_hints);
      }
      _pop._trait_names.assign(tokens.end() - trait_num, tokens.end());
      _pop._trait_vals.assign(trait_num, {});
      k = 1;
      continue;
    }
    if (k >= n_obs + 1) {
      // Without replications an individual has one record per environment.
      std::vector<SectionRecord> records = TraitRecords();
      const std::size_t ind_column = _pop._has_env ? 1 : 0;
      if (tokens.size() > ind_column) {
        records.push_back(
            {tokens[ind_column], _pop._has_env ? tokens[0] : std::string(), _place.CurrentLine()});
      }
      throw Error("Too many trait data lines specified in data file!" +
                  (_pop._has_rep ? std::string()
                                 : RepeatedRecordNote(records, "trait records", false, _place)));
    }
    if (t < width) {
      throw Error(Number(width - t) + " trait data absent in line " + Number(k) + " in data file!" +
                  TraitRecordNote(k));
    }
    if (t > width) {
      throw Error("Please check the data file: 1. Whether too many trait data specified in line " +
                  Number(k) + " in data file?" + omit_hints + TraitRecordNote(k));
    }
    _record_lines.push_back(_place.CurrentLine());
    StoreTraitRecord(tokens, k);
    ++k;
  }
  if (k < n_obs + 1) {
    throw Error(
        Number(n_obs + 1 - k) + " trait data line(s) absent in data file!" +
        MissingRecordNote(_pop._ind_names, TraitRecords(), n_obs + 1 - k, "trait record", _place));
  }
}

// A trait part without "*TraitBegin*": the run's message, at the word that most likely means
// the keyword (a misspelling of it standing on a line of its own), else for the whole file.
void OwnDataReader::RefuseMissingTraitBegin() {
  _place.WholeFile();
  const InputFile& file = _place.File();
  for (std::size_t line = 0; line < file.LineCount(); ++line) {
    const Tokens words = SplitFields(file.Line(line));
    if (words.size() != 1 || words[0].size() < 3 || words[0].front() != '*') continue;
    if (NearestWord(Upper(words[0]), {"*TRAITBEGIN*"}).empty()) continue;
    _place.At(line, words[0]);
    break;
  }
  throw Error("Can not find the key word \"*TraitBegin*\" in data file!");
}

// Two records of one individual in one environment (and replication): the run's message on
// the loaded data, with the line of the second record.
void OwnDataReader::RefuseRepeatedRecord() {
  std::size_t first = 0, second = 0;
  if (!_pop.RepeatedRecords(first, second)) return;
  std::string where;
  if (second < _record_lines.size()) {
    where = NamedAt(std::string(), _place.File(), _place.Kind(), _record_lines[second],
                    _pop._ind_labels_raw[second]);
  }
  try {
    _pop.RefuseRepeatedRecords(_path, first, second);
  } catch (const Error& error) {
    throw Error(error.what() + where);
  }
}

// The individual, environment and line of every trait record read so far.
std::vector<SectionRecord> OwnDataReader::TraitRecords() const {
  std::vector<SectionRecord> records;
  for (std::size_t r = 0; r < _pop._ind_labels.size() && r < _record_lines.size(); ++r) {
    records.push_back({_pop._ind_labels[r], _pop._has_env ? _pop._env_labels[r] : std::string(),
                       _record_lines[r]});
  }
  return records;
}

// One trait record of the right width: its environment and replication labels (each new
// label also names a new environment or replication), its individual and its values.
void OwnDataReader::StoreTraitRecord(const Tokens& tokens, long long record) {
  int column = 0;
  if (_pop._has_env) {
    const std::string& label = tokens[column++];
    bool known = false;
    for (const std::string& env : _pop._env_names) known = known || env == label;
    if (!known) _pop._env_names.push_back(label);
    _pop._env_labels.push_back(label);
  }
  if (_pop._has_rep) {
    const std::string& label = tokens[column++];
    bool known = false;
    for (const std::string& rep : _pop._rep_names) known = known || rep == label;
    if (!known) _pop._rep_names.push_back(label);
    _pop._rep_labels.push_back(label);
  }
  _pop._ind_labels.push_back(tokens[column++]);
  for (int trait = 0; trait < _pop._trait_num; ++trait, ++column) {
    const std::string& value = tokens[column];
    double number = 0.0;
    if (value != "." && !value_text::ParseNumber(value, number)) {
      _place.Token(value);
      throw Error(InvalidTraitValueText(value, _pop._trait_names[trait], record));
    }
    _pop._trait_vals[trait].push_back(value);
  }
}

// Keeps the records as read, merges replications into means (when merge_replicates, unless they
// are blocks) and drops the missing observations; every record names a genotyped individual.
void OwnDataReader::LinkRecords(bool merge_replicates) {
  _pop._trait_vals_raw = _pop._trait_vals;
  _pop._ind_labels_raw = _pop._ind_labels;
  _pop._obs_num_raw = _pop._obs_num;
  _pop._env_labels_raw = _pop._env_labels;
  try {
    if (merge_replicates && _pop._has_rep && !_settings.rep_as_block) _pop.MergeReps();
    _pop.RemoveMissObs();
  } catch (const Error& error) {
    // The place of the first record whose individual is not genotyped, or of the record whose
    // individual a message on RIX strains quotes; other faults are those of the trait section as
    // a whole.
    _place.WholeFile();
    const std::string message = error.what();
    const bool unknown_individual = message.rfind("No predefined ind. ", 0) == 0;
    for (std::size_t r = 0; r < _pop._ind_labels_raw.size() && r < _record_lines.size(); ++r) {
      const std::string& label = _pop._ind_labels_raw[r];
      const bool at_record =
          unknown_individual
              ? StrFindNoCase(_pop._ind_names, label) == _pop._ind_names.end()
              : message.find("individual \"" + label + "\" of a trait record") != std::string::npos;
      if (at_record) {
        _place.At(_record_lines[r], label);
        // A genotype row under a misspelt name leaves its individual without trait record.
        if (unknown_individual) {
          std::vector<SectionRecord> records;
          for (std::size_t q = 0; q < _pop._ind_labels_raw.size(); ++q) {
            records.push_back({_pop._ind_labels_raw[q],
                               _pop._has_env ? _pop._env_labels_raw[q] : std::string(), 0});
          }
          throw Error(message +
                      MisspeltIndividualNote(records[r], _pop._ind_names, records, _place));
        }
        break;
      }
    }
    throw;
  }
}

// Counts environments and replications; a file that declares several of either must hold
// several.
void OwnDataReader::CountEnvironments() {
  _place.WholeFile();
  _pop._env_num = static_cast<int>(_pop._env_names.size());
  _pop._rep_num = static_cast<int>(_pop._rep_names.size());
  if (_pop._env_num == 0) _pop._env_num = 1;
  if (_pop._rep_num == 0) _pop._rep_num = 1;
  if (_pop._has_env && _pop._env_num == 1) {
    throw Error(
        "Your data is actually collected from one environment, please set \"_Environments\" to "
        "\"no\"!");
  }
  if (_pop._has_rep && _pop._rep_num == 1) {
    throw Error("Your data actually have no replication, please set \"_Replications\" to \"no\"!");
  }
}

void ReadData(data& population, const std::string& path, AnalysisSettings& settings) {
  ReadData(population,
           input_checks::LoadInputFile(path, "Can not open the data file \"" + path + "\" !"),
           settings);
}

void ReadData(data& population, const InputFile& file, AnalysisSettings& settings) {
  if (auto* multiway = dynamic_cast<data_MT*>(&population)) {
    ReadData(*multiway, file, settings);
    return;
  }
  std::istringstream in(JoinedLines(file));
  ReadPlace place(file, "data");
  place.Follow(in);
  LoadGuard guard(population, &settings);
  ReadNamingPlace(place,
                  [&] { OwnDataReader(population, settings, file.Path(), place).Read(in); });
  guard.Commit();
}

// The code characters of the marker code classes P1, P2, F1, F1P1, F1P2 from the items
// class=code of the "_MarkerCode" line; classes the line does not name keep their code.
void data::CheckMkCode(const std::vector<std::string>& items) {
  const int a = static_cast<int>(items.size());
  const bool needs_f1 =
      _pop_type == PopCode::F2 || _pop_type == PopCode::IF2RI || _pop_type == PopCode::RIX;
  const int minimum = needs_f1 ? 3 : 2;
  if (a < minimum) {
    throw Error(Number(minimum - a) + " marker code type is absent. Please check it!\n");
  }
  int kept = static_cast<int>(_mk_code.size());
  if (a >= 4) {
    kept = 5;
  } else if (_pop_type == PopCode::DH || _pop_type == PopCode::RI) {
    kept = a;
  } else if (_pop_type >= PopCode::BC1 && _pop_type <= PopCode::RIX) {
    kept = 3;
  }
  _mk_code.resize(kept, '\0');
  for (const std::string& item : items) {
    const std::string class_name = StrBefore(item, '=');
    const std::string code = StrAfterLast(item, '=');
    for (int k = 0; k < 5 && k < kept; ++k) {
      if (MkCodeNames[k] == class_name) _mk_code[k] = code.empty() ? '\0' : code[0];
    }
  }
  // One code for two classes would read every genotype of the second as the first.
  for (int k = 0; k < kept; ++k) {
    for (int l = k + 1; l < kept; ++l) {
      if (_mk_code[k] == '\0' || _mk_code[k] != _mk_code[l]) continue;
      throw Error("The marker code \"" + std::string(1, _mk_code[k]) + "\" is given to " +
                  MkCodeNames[k] + " and " + MkCodeNames[l] +
                  " in data file: every class needs a code of its own!");
    }
  }
}

void ReadMultiwayTraitSection(data& population, std::istream& in, ReadPlace& place,
                              AnalysisSettings& settings) {
  OwnDataReader(population, settings, place.File().Path(), place).ReadMultiwayTraits(in);
}

void CheckTraitSection(const InputFile& file, const std::string& kind,
                       const std::vector<std::string>* individuals, bool trait_part) {
  std::istringstream in(JoinedLines(file));
  ReadPlace place(file, kind);
  place.Follow(in);
  data population;
  AnalysisSettings settings;
  ReadNamingPlace(place, [&] {
    OwnDataReader(population, settings, file.Path(), place)
        .CheckTraitSection(in, individuals, trait_part);
  });
}
