// Reader of the multiway form of the own data file: the header names the number of parents and
// the parents' code characters, marker genotypes name the founders whose alleles an individual
// carries, and the trait section is that of the two-parent form, its records kept as read (no
// merging of replicates).
#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "formats/format_own.h"
#include "formats/load_guard.h"
#include "formats/reader_tokens.h"
#include "formats/record_notes.h"
#include "numerics/error.h"
#include "numerics/text.h"
#include "population/data_mt.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

namespace {

std::string Number(long long value) { return std::to_string(value); }

}  // namespace

void ReadData(data_MT& population, const InputFile& file, AnalysisSettings& settings) {
  std::istringstream in(JoinedLines(file));
  // A failed read leaves the object as it was: the base part through the guard, the multiway
  // part through this copy.
  LoadGuard guard(population, &settings);
  const data_MT saved(population);
  ReadPlace place(file, "data");
  place.Follow(in);
  try {
    ReadNamingPlace(place, [&] {
      population.ReadMultiwayData(in, place);
      ReadMultiwayTraitSection(population, in, place, settings);
    });
  } catch (...) {
    population.data_MT::operator=(saved);
    throw;
  }
  guard.Commit();
}

void data_MT::ReadMultiwayData(std::istream& in, ReadPlace& place) {
  _ind_names.clear();
  _mk_names.clear();
  _trait_names.clear();
  _env_names.clear();
  _rep_names.clear();
  _env_labels.clear();
  _rep_labels.clear();
  _ind_labels.clear();
  _trait_vals.clear();
  _geno_codes.clear();
  _parent_codes.clear();
  _conjunction.clear();
  _inbred = false;
  _paternal = _maternal = _heterosis_qtl = false;

  bool has_multiway = false, has_population = false, has_genotypes = false,
       has_observations = false, has_total = false, has_traits = false, has_code = false,
       has_env = false, has_rep = false, begun = false;
  // The line of each header keyword read, to name both lines of a keyword given twice.
  std::map<std::string, std::size_t> keyword_lines;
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
        UnknownKeywordWarning(as_written, place.CurrentLine(), kOwnDataKeywords, place);
    if (!warning.empty()) _load_warnings.push_back(warning);
    static const char* const kKeywords[] = {"_MULTIWAYCROSS",   "_POPULATION",   "_PATERNALEFFECTS",
                                            "_MATERNALEFFECTS", "_HETEROSISQTL", "_GENOTYPES",
                                            "_OBSERVATIONS",    "_TOTALMARKER",  "_TRAITNUMBER",
                                            "_MARKERCODE",      "_ENVIRONMENTS", "_REPLICATIONS"};
    if (std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords)) {
      const std::size_t line = place.CurrentLine();
      const auto [seen, first] = keyword_lines.emplace(word, line);
      if (!first) {
        place.At(line, as_written);
        throw Error("The key word \"" + as_written + "\" is given twice in data file, in lines " +
                    Number(seen->second + 1) + " and " + Number(line + 1) + "!");
      }
    }
    if (word == "_MULTIWAYCROSS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty())
        throw Error("No population name found after \"_MultiwayCross\" in data file!");
      const int parents = value_text::IntPrefix(tokens[0]);
      // The classes of the cross are numbered from the parent count: only the counts of the
      // multiway populations can be read.
      if (parents != 4 && parents != 8)
        throw Error("Invalid number of parents \"" + input_checks::Excerpt(tokens[0]) +
                    "\" after \"_MultiwayCross\" in data file: a multiway cross has 4 or 8 "
                    "parents!");
      _parent_num = parents;
      BuildGenoIndex();
      has_multiway = true;
    } else if (word == "_POPULATION") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty())
        throw Error("No population name found after \"_Population\" in data file!");
      _pop_name = tokens[0];
      // A word after the name would be taken for a switch it is not (the triplet models are
      // those of two-parent populations).
      if (tokens.size() > 1) {
        place.Token(tokens[1]);
        throw Error(PopulationWordText(tokens[0], tokens[1], false));
      }
      _inbred = _pop_name == "RIL" || _pop_name == "RI" || _pop_name == "DH";
      has_population = true;
    } else if (word == "_PATERNALEFFECTS" || word == "_MATERNALEFFECTS" ||
               word == "_HETEROSISQTL") {
      const std::vector<std::string> tokens = RestOfLine(in);
      const char* keyword = word == "_PATERNALEFFECTS"   ? "_PaternalEffects"
                            : word == "_MATERNALEFFECTS" ? "_MaternalEffects"
                                                         : "_HeterosisQTL";
      if (tokens.empty())
        throw Error(std::string("No information found after \"") + keyword + "\" in data file!");
      const bool yes = IsYes(tokens[0]);
      if (word == "_PATERNALEFFECTS") {
        _paternal = yes;
      } else if (word == "_MATERNALEFFECTS") {
        _maternal = yes;
      } else {
        _heterosis_qtl = yes;
      }
    } else if (word == "_GENOTYPES") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_Genotypes\" in data file!");
      _ind_num = HeaderCount(tokens[0], "Invalid genotype number in data file!");
      if (_ind_num < 1) throw Error("Invalid genotype number in data file!");
      has_genotypes = true;
    } else if (word == "_OBSERVATIONS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_Observations\" in data file!");
      _obs_num = HeaderCount(tokens[0], "Invalid observation number in data file!");
      if (_obs_num < 1) throw Error("Invalid observation number in data file!");
      has_observations = true;
    } else if (word == "_TOTALMARKER") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_TotalMarker\" in data file!");
      _total_mk = HeaderCount(tokens[0], "Invalid total marker number in data file!");
      if (_total_mk < 1) throw Error("Invalid total marker number in data file!");
      long long map_markers = 0;
      for (int c = 0; c < _chr_num && c < static_cast<int>(_mk_num.size()); ++c)
        map_markers += _mk_num[c];
      if (_total_mk != map_markers)
        throw Error("The total marker number are not the same in the map and data files!");
      has_total = true;
    } else if (word == "_TRAITNUMBER") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_TraitNumber\" in data file!");
      _trait_num = HeaderCount(tokens[0], "Invalid trait number in data file!");
      if (_trait_num < 1) throw Error("Invalid trait number in data file!");
      has_traits = true;
    } else if (word == "_MARKERCODE") {
      // Faults of the codes are faults of this line.
      const std::size_t line = place.CurrentLine();
      const std::vector<std::string> tokens = RestOfLine(in);
      place.At(line);
      const long long n = has_multiway ? _parent_num : 0;
      const long long m = static_cast<long long>(tokens.size());
      if (m > n * (n - 1) / 2 + 2 * n) throw Error("Too many marker codes specified in data file!");
      if (m < n || m == 0) throw Error("Too few marker codes specified in data file!");
      _geno_codes.clear();
      _conjunction.clear();
      ReadParentCodes(tokens);
      has_code = true;
    } else if (word == "_ENVIRONMENTS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No information found after \"_Environments\" in data file!");
      _has_env = IsYes(tokens[0]);
      has_env = true;
    } else if (word == "_REPLICATIONS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No information found after \"_Replications\" in data file!");
      _has_rep = IsYes(tokens[0]);
      has_rep = true;
    }
  }
  if (!begun) throw Error(MissingOwnDataKeyword("*MarkerBegin*", place));
  const std::pair<bool, const char*> required[] = {
      {has_multiway, "_MultiwayCross"}, {has_population, "_Population"},
      {has_genotypes, "_Genotypes"},    {has_observations, "_Observations"},
      {has_total, "_TotalMarker"},      {has_traits, "_TraitNumber"},
      {has_code, "_MarkerCode"},        {has_env, "_Environments"},
      {has_rep, "_Replications"}};
  for (const auto& [met, keyword] : required) {
    if (!met) throw Error(MissingOwnDataKeyword(keyword, place));
  }
  // Codes read before the population name was known follow the population's kind.
  if (_inbred && static_cast<int>(_geno_codes.size()) > _parent_num)
    _geno_codes.resize(_parent_num);

  std::string record_head;
  NamingOwnDataEndTypo([&] { ReadMarkerSection(in, place, record_head); }, "*MarkerEnd*",
                       record_head, place);
  CheckMkData();
}

// Marker section, laid out per individual or per marker ("#mk" first). Rows grow record by
// record, so the header counts allocate nothing that the file does not hold.
void data_MT::ReadMarkerSection(std::istream& in, ReadPlace& place, std::string& record_head) {
  const long long n_mk = _total_mk;
  const long long n_ind = _ind_num;
  bool per_marker = false;
  std::vector<std::string> marker_names;
  std::vector<std::vector<std::string>> rows;
  // The line of each row, to name the line of a genotype that is checked after the section.
  std::vector<std::size_t> row_lines;
  std::vector<std::size_t> name_lines;  // the line of each individual's name
  // The marker or individual of every record after the title record, with its line.
  std::vector<SectionRecord> records;
  int k = 0;
  std::vector<std::string> tokens;
  while (true) {
    if (!NextRecord(in, tokens)) {
      record_head.clear();
      throw Error(MissingOwnDataKeyword("*MarkerEnd*", place));
    }
    const long long t = static_cast<long long>(tokens.size());
    if (t == 0) continue;
    record_head = tokens[0];
    std::string head = tokens[0];
    StrUpper(head);
    if (k == 0 && head == "#MK") per_marker = true;
    if (head == "*MARKEREND*") break;
    if (k == 0 && per_marker) {
      if (t < n_ind + 1)
        throw Error(Number(n_ind + 1 - t) + " indiviudal name(s) absent in data file!");
      if (t > n_ind + 1)
        throw Error(
            "Please check the data file again: 1. Whether too many individual names are "
            "specified in data file?\n 2. Have you terminated each marker data line with a "
            "\";\"?");
      _ind_names.assign(tokens.begin() + 1, tokens.end());
      name_lines.assign(_ind_names.size(), place.CurrentLine());
    } else if (k == 0) {
      if (t < n_mk + 1) throw Error(Number(n_mk + 1 - t) + " marker name(s) absent in data file!");
      if (t > n_mk + 1)
        throw Error(
            "Please check the data file again: 1. Whether too many marker names are specified "
            "in data file?\n 2. Have you terminated each marker data line with a \";\"? ");
      marker_names.assign(tokens.begin() + 1, tokens.end());
    } else if (per_marker) {
      const std::string& name = tokens[0];
      marker_names.push_back(name);
      records.push_back({name, std::string(), place.CurrentLine()});
      if (k >= n_mk + 1)
        throw Error("Too many marker data lines specified in data file!" +
                    RepeatedRecordNote(records, "marker data rows", true, place));
      if (t < n_ind + 1)
        throw Error(Number(n_ind + 1 - t) + " marker data point(s) of marker \"" + name +
                    "\" absent in data file!");
      if (t > n_ind + 1)
        throw Error("Too many marker data points of marker \"" + name + "\" absent in data file!");
      rows.emplace_back(tokens.begin() + 1, tokens.end());
      row_lines.push_back(place.CurrentLine());
    } else {
      const std::string& name = tokens[0];
      _ind_names.push_back(name);
      records.push_back({name, std::string(), place.CurrentLine()});
      if (k >= n_ind + 1)
        throw Error("Too many marker genotype data lines specified in data file!" +
                    RepeatedRecordNote(records, "marker genotype rows", false, place));
      if (t < n_mk + 1)
        throw Error(Number(n_mk + 1 - t) + " marker data of the " + Number(k) +
                    "th ind. absent in data file!");
      if (t > n_mk + 1)
        throw Error("Too many marker data of ind. " + name + " specified in data file!");
      rows.emplace_back(tokens.begin() + 1, tokens.end());
      row_lines.push_back(place.CurrentLine());
      name_lines.push_back(place.CurrentLine());
    }
    ++k;
  }
  if (per_marker && k < n_mk + 1) {
    // A fault of the section as a whole: the record read last is the trait section's title.
    place.WholeFile();
    throw Error(Number(n_mk + 1 - k) + " line(s) marker data absent in data file!");
  }
  if (!per_marker && k < n_ind + 1) {
    // The section as a whole, unless the trait records tell which row is missing.
    place.WholeFile();
    throw Error(Number(n_ind + 1 - k) + " line(s) of marker data absent in data file!" +
                MissingGenotypeRowNote(records, n_ind + 1 - k, _has_env, _has_rep, place));
  }
  RefuseRepeatedIndividual(_ind_names, name_lines, place);

  _mk_names.assign(_chr_num, {});
  _mk_tokens.assign(_chr_num, std::vector<std::vector<std::string>>(n_ind));
  _mk_genos.assign(_chr_num, std::vector<std::vector<std::string>>(n_ind));
  _mk_genos_file.clear();
  int mk = 0;
  for (int c = 0; c < _chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j, ++mk) {
      _mk_names[c].push_back(marker_names[mk]);
      for (int i = 0; i < n_ind; ++i) {
        const std::string& token = per_marker ? rows[mk][i] : rows[i][mk];
        _mk_tokens[c][i].push_back(token);
        // A token must name parents of the cross, in one or two pieces, and form a class of
        // the population (no heterozygote in inbred lines).
        const bool valid = IsValidGenotype(token) && Pieces(token).size() <= 2;
        const std::string code = valid ? GenotypeCode(token) : std::string();
        if (!valid || (code != "." && ClassIndex(code) < 0)) {
          place.At(row_lines[per_marker ? mk : i], token);
          throw Error("Invalid genotype type of marker \"" + marker_names[mk] + "\" from ind. " +
                      _ind_names[i] + " in data file!");
        }
        _mk_genos[c][i].push_back(code);
      }
    }
  }
}
