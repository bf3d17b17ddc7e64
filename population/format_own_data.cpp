// Reader of the own data file: a header of keyword lines, the marker section with the
// genotypes of every genotyped individual and the trait section with the trait records.
#include <sstream>

#include "numerics/error.h"
#include "numerics/text.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/load_guard.h"
#include "population/value_text.h"
#include "settings/analysis_settings.h"

namespace {

// Space, comma, tab, semicolon and newline all separate tokens, so a header line may list its
// values with any of them.
const char kDelimiters[] = " ,\t;\n";

// Reads only the rest of the current line, so a keyword's values must share its line; an empty
// rest gives no tokens, which each caller reports as a missing value.
std::vector<std::string> RestOfLine(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  std::vector<std::string> tokens;
  StrSplit(rest, tokens, kDelimiters);
  return tokens;
}

// The token is taken by value so that upper-casing leaves the caller's copy intact; "yes" in any
// case is true and any other word is false.
bool IsYes(std::string token) {
  StrUpper(token);
  return token == "YES";
}

// Formats the counts of absent or surplus items for the error messages below.
std::string Number(long long value) { return std::to_string(value); }

// Tokens of the next record (the text up to the next ";", line ends included); false at the
// end of the file.
bool NextRecord(std::istream& in, std::vector<std::string>& tokens) {
  // Reading up to ';' lets one record span several lines. Text after the last ';' is still
  // returned as a record, so an end keyword without a trailing ';' is still seen.
  std::string record;
  if (!std::getline(in, record, ';')) return false;
  tokens.clear();
  StrSplit(record, tokens, kDelimiters);
  return true;
}

// A genotype is one code character; a longer token is no genotype of this file.
char GenotypeOf(const std::string& token, const std::string& marker, const std::string& ind,
                const std::string& path) {
  // A token such as "AB" fails here even when A is a declared code. Single characters are checked
  // against the declared codes later, when the rows are split by chromosome.
  if (token.size() != 1) {
    throw Error("Invalid genotype \"" + input_checks::Excerpt(token) + "\" of marker \"" + marker +
                "\" from ind. " + ind + " in data file \"" + path +
                "\": a genotype is a single code character!");
  }
  return token[0];
}

}  // namespace

void data::ReadData(const std::string& path, AnalysisSettings& settings) {
  // The whole file is held as text so that the trait section can later be found by rewinding this
  // same stream.
  const std::string text =
      input_checks::LoadText(path, "Can not open the data file \"" + path + "\" !");
  std::istringstream in(text);
  // The guard is built before any member is cleared; its Commit at the end is reached only when no
  // check has thrown.
  LoadGuard guard(*this, &settings);

  // Every container this reader fills is emptied first, so a second call does not append to the
  // data of an earlier file.
  _ind_names.clear();
  _mk_names.clear();
  _genotypes.clear();
  _trait_names.clear();
  _env_names.clear();
  _rep_names.clear();
  _env_labels.clear();
  _rep_labels.clear();
  _ind_labels.clear();
  _trait_vals.clear();

  // There is one presence flag per header keyword, and a repeated keyword overwrites the earlier
  // value. begun tells a loop that ended at the marker section from one that ran out of input.
  bool has_multiway = false, has_population = false, has_paternal = false, has_maternal = false,
       has_heterosis = false, has_genotypes = false, has_observations = false, has_total = false,
       has_traits = false, has_code = false, has_env = false, has_rep = false, begun = false;
  std::string word;
  // Header words are upper-cased, so keywords are case-insensitive; a word that matches no keyword
  // is skipped.
  while (in >> word) {
    StrUpper(word);
    if (word == "*MARKERBEGIN*") {
      begun = true;
      break;
    }
    if (word == "_MULTIWAYCROSS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) {
        throw Error("No population name found after \"_MultiwayCross\" in data file!");
      }
      // The leading integer of the first token becomes the parent count; without this keyword it
      // is set to 2 after the loop.
      _parent_num = value_text::IntPrefix(tokens[0]);
      has_multiway = true;
    } else if (word == "_POPULATION") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty())
        throw Error("No population name found after \"_Population\" in data file!");
      _pop_name = tokens[0];
      // A second token T or t asks for triplet QTLs, which is accepted only when epistasis mapping
      // is on; a third token 3D, in any case, also turns on the three-dimensional scan.
      if (tokens.size() > 1 && (tokens[1] == "T" || tokens[1] == "t")) {
        if (!settings.epistasis) {
          throw Error(
              "Please select the choice \"Map Epistasis\" if you want to map triplet interacting "
              "QTLs!");
        }
        settings.triplet = true;
        if (tokens.size() > 2) {
          std::string third = tokens[2];
          StrUpper(third);
          if (third == "3D") settings.scan_3d = true;
        }
      }
      has_population = true;
    } else if (word == "_PATERNALEFFECTS" || word == "_MATERNALEFFECTS" ||
               word == "_HETEROSISQTL") {
      const std::vector<std::string> tokens = RestOfLine(in);
      // Recovers the mixed-case spelling for the message, since word has been upper-cased.
      const char* keyword = word == "_PATERNALEFFECTS"   ? "_PaternalEffects"
                            : word == "_MATERNALEFFECTS" ? "_MaternalEffects"
                                                         : "_HeterosisQTL";
      if (tokens.empty()) {
        throw Error(std::string("No information found after \"") + keyword + "\" in data file!");
      }
      // Only the first token counts; when one of these three keywords is absent, its flag is set
      // to false after the loop.
      const bool yes = IsYes(tokens[0]);
      if (word == "_PATERNALEFFECTS") {
        _paternal = yes;
        has_paternal = true;
      } else if (word == "_MATERNALEFFECTS") {
        _maternal = yes;
        has_maternal = true;
      } else {
        _heterosis_qtl = yes;
        has_heterosis = true;
      }
    } else if (word == "_GENOTYPES") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_Genotypes\" in data file!");
      _ind_num = value_text::IntPrefix(tokens[0]);
      if (_ind_num < 1) throw Error("Invalid genotype number in data file!");
      // With only the count, individual genotype estimation is off. A second token turns it on and
      // must give a display scale from 0 to 1.
      if (tokens.size() < 2) {
        settings.individual_genotype = false;
      } else {
        settings.individual_genotype = true;
        const double scale = value_text::DecimalPrefix(tokens[1]);
        // Because the range test is negated, a NaN scale fails it too.
        if (!(scale >= 0.0 && scale <= 1.0)) {
          throw Error("Invalid display scale of individual genotype estimation in data file!");
        }
        settings.display_scale = scale;
      }
      has_genotypes = true;
    } else if (word == "_OBSERVATIONS") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_Observations\" in data file!");
      _obs_num = value_text::IntPrefix(tokens[0]);
      if (_obs_num < 1) throw Error("Invalid observation number in data file!");
      has_observations = true;
    } else if (word == "_TOTALMARKER") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_TotalMarker\" in data file!");
      _total_mk = value_text::IntPrefix(tokens[0]);
      if (_total_mk < 1) throw Error("Invalid total marker number in data file!");
      // A second token s or S switches from interval mapping to SNP mapping.
      if (tokens.size() > 1 && (tokens[1] == "s" || tokens[1] == "S")) {
        settings.interval_mapping = false;
        settings.snp_mapping = true;
      }
      // The map data must already be loaded: the per-chromosome marker counts must sum to this
      // total, e.g. chromosomes of 10, 12 and 8 markers need _TotalMarker 30. Bounding by the size
      // of _mk_num as well keeps a short list from being read past its end.
      long long map_markers = 0;
      for (int c = 0; c < _chr_num && c < static_cast<int>(_mk_num.size()); ++c) {
        map_markers += _mk_num[c];
      }
      if (_total_mk != map_markers) {
        throw Error("The total marker number are not the same in the map and data files!");
      }
      has_total = true;
    } else if (word == "_TRAITNUMBER") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_TraitNumber\" in data file!");
      _trait_num = value_text::IntPrefix(tokens[0]);
      if (_trait_num < 1) throw Error("Invalid trait number in data file!");
      has_traits = true;
    } else if (word == "_MARKERCODE") {
      const std::vector<std::string> tokens = RestOfLine(in);
      // From two to five items are accepted here; CheckMkCode then applies the minimum for the
      // population type.
      if (tokens.size() > 5) throw Error("Too many marker codes specified in data file!");
      if (tokens.size() < 2) throw Error("Too few marker codes specified in data file!");
      CheckMkCode(tokens);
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
      // The block flag B, in any case, is read only when replications are on.
      if (_has_rep && tokens.size() > 1) {
        std::string second = tokens[1];
        StrUpper(second);
        if (second == "B") settings.rep_as_block = true;
      }
      has_rep = true;
    }
  }
  // Defaults are applied after the loop because a keyword may come anywhere before the marker
  // section.
  if (!has_multiway) _parent_num = 2;
  if (!begun) throw Error("Can not find the key word \"*MarkerBegin*\" in data file!");
  if (!has_population) throw Error("Can not find the key word \"_Population\" in data file!");
  if (!has_paternal) _paternal = false;
  if (!has_maternal) _maternal = false;
  if (!has_heterosis) _heterosis_qtl = false;
  // Each flag is paired with its keyword's spelling, and the first absent keyword in this order is
  // reported.
  const std::pair<bool, const char*> required[] = {
      {has_genotypes, "_Genotypes"}, {has_observations, "_Observations"},
      {has_total, "_TotalMarker"},   {has_traits, "_TraitNumber"},
      {has_code, "_MarkerCode"},     {has_env, "_Environments"},
      {has_rep, "_Replications"}};
  for (const auto& [met, keyword] : required) {
    if (!met) {
      throw Error(std::string("Can not find the key word \"") + keyword + "\" in data file!");
    }
  }

  // Marker section. The genotype rows grow record by record, so the counts of the header
  // allocate nothing that the file does not hold.
  // Counts in long long, so that a count at the top of the int range cannot overflow.
  const long long n_mk = _total_mk;
  const long long n_ind = _ind_num;
  // The first record sets the layout. If it starts with #MK, it lists individual names and each
  // later record is one marker with a code per individual. Otherwise it lists marker names and
  // each later record is one individual with a code per marker.
  bool per_marker = false;
  std::vector<std::string> marker_names;
  std::vector<std::string> rows;  // per marker (n_ind codes) or per individual (n_mk codes)
  // k counts non-empty records, the header included, so n data rows end with k equal to n+1.
  int k = 0;
  std::vector<std::string> tokens;
  while (true) {
    if (!NextRecord(in, tokens)) {
      throw Error("Can not find the key word \"*MarkerEnd*\" in data file!");
    }
    const long long t = static_cast<long long>(tokens.size());
    // Empty records, such as the text between two adjacent ';', are skipped without being counted.
    if (t == 0) continue;
    StrUpper(tokens[0]);
    if (k == 0 && tokens[0] == "#MK") per_marker = true;
    // An end keyword, in any case, stops the section; one reached early leaves k short, and the
    // count check after the loop reports that.
    if (tokens[0] == "*MARKEREND*") break;
    if (k == 0 && per_marker) {
      // With _Genotypes 100 the header needs 101 tokens, the #MK word plus 100 names; 98 tokens
      // report 3 names absent.
      if (t < n_ind + 1) {
        throw Error(Number(n_ind + 1 - t) + " indiviudal name(s) absent in data file!");
      }
      if (t > n_ind + 1) {
        throw Error(
            "Please check the data file again: 1. Whether too many individual names are "
            "specified in data file?\n 2. Have you terminated each marker data line with a "
            "\";\"?");
      }
      _ind_names.assign(tokens.begin() + 1, tokens.end());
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
      // k is 1 for the first data record, so k reaching n_mk+1 means one record more than the
      // header declared.
      if (k >= n_mk + 1) throw Error("Too many marker data lines specified in data file!");
      if (t < n_ind + 1) {
        throw Error(Number(n_ind + 1 - t) + " marker data point(s) of marker \"" + name +
                    "\" absent in data file!");
      }
      if (t > n_ind + 1) {
        throw Error("Too many marker data points of marker \"" + name + "\" absent in data file!");
      }
      // The row holds one code character per individual, taken from token 1 onward because token 0
      // is the marker name.
      std::string row(n_ind, '.');
      for (int j = 0; j < n_ind; ++j) row[j] = GenotypeOf(tokens[j + 1], name, _ind_names[j], path);
      rows.push_back(std::move(row));
    } else {
      const std::string& name = tokens[0];
      _ind_names.push_back(name);
      if (k >= n_ind + 1)
        throw Error("Too many marker genotype data lines specified in data file!");
      if (t < n_mk + 1) {
        throw Error(Number(n_mk + 1 - t) + " marker data of the " + Number(k) +
                    "th ind. absent in data file!");
      }
      if (t > n_mk + 1) {
        throw Error("Too many marker data of ind. " + name + " specified in data file!");
      }
      std::string row(n_mk, '.');
      // Column j belongs to the j-th marker name of the header.
      for (int j = 0; j < n_mk; ++j)
        row[j] = GenotypeOf(tokens[j + 1], marker_names[j], name, path);
      rows.push_back(std::move(row));
    }
    ++k;
  }
  // With 30 markers and 28 data records, k ends at 29 and 2 lines are reported absent.
  if (per_marker && k < n_mk + 1) {
    throw Error(Number(n_mk + 1 - k) + " line(s) marker data absent in data file!");
  }
  if (!per_marker && k < n_ind + 1) {
    throw Error(Number(n_ind + 1 - k) + " line(s) of marker data absent in data file!");
  }

  // The flat marker order is split into chromosomes by the map counts, so the first _mk_num[0]
  // markers go to chromosome 0 and so on. Genotypes are stored per chromosome, then per
  // individual, with one character per marker.
  _mk_names.assign(_chr_num, {});
  _genotypes.assign(_chr_num, std::vector<std::vector<char>>(n_ind));
  int mk = 0;
  for (int c = 0; c < _chr_num; ++c) {
    for (int j = 0; j < _mk_num[c]; ++j, ++mk) {
      _mk_names[c].push_back(marker_names[mk]);
      for (int i = 0; i < n_ind; ++i) {
        // The same index pair reads either layout: rows[marker][individual] for per-marker records
        // and rows[individual][marker] otherwise.
        const char code = per_marker ? rows[mk][i] : rows[i][mk];
        // '.' is accepted as a missing genotype; any other character must equal a code stored by
        // CheckMkCode.
        bool known = code == '.';
        for (char declared : _mk_code) known = known || declared == code;
        if (!known) {
          throw Error("Invalid genotype type of marker \"" + marker_names[mk] + "\" from ind. " +
                      _ind_names[i] + " in data file!");
        }
        _genotypes[c][i].push_back(code);
      }
    }
  }

  // Trait section.
  RewindStream(in);
  // The search starts from the beginning of the text, not from the marker end keyword.
  if (!FindKeyWord(in, "*TraitBegin*")) {
    throw Error("Can not find the key word \"*TraitBegin*\" in data file!");
  }
  // A trait record holds an environment label and a replication label when declared, then the
  // individual label, then one value per trait; e.g. 3 traits with both labels give width 6.
  const long long width =
      static_cast<long long>(_trait_num) + 1 + (_has_env ? 1 : 0) + (_has_rep ? 1 : 0);
  const long long n_obs = _obs_num;
  const std::string omit_hints =
      "\n 2. Please omit the environmental column data if your data is collected from one "
      "environment.\n 3. Please omit the replicational column data if your data is collected "
      "without replication.\n 4. Have you terminated each trait data line with a \";\"? ";
  k = 0;
  while (true) {
    if (!NextRecord(in, tokens))
      throw Error("Can not find the key word \"*TraitEnd*\" in data file!");
    const long long t = static_cast<long long>(tokens.size());
    if (t == 0) continue;
    StrUpper(tokens[0]);
    if (tokens[0] == "*TRAITEND*") break;
    if (k == 0) {
      if (t < width) throw Error(Number(width - t) + " trait name(s) absent in the data file!");
      if (t > width) {
        throw Error(
            "Please check the data file: 1. Whether too many trait names are specified in data "
            "file?" +
            omit_hints);
      }
      // Only the last _trait_num header tokens become trait names; the leading column titles are
      // dropped.
      _trait_names.assign(tokens.end() - _trait_num, tokens.end());
      _trait_vals.assign(_trait_num, {});
      // Setting k to 1 after the header makes data line numbers in messages start at 1.
      k = 1;
      continue;
    }
    if (k >= n_obs + 1) throw Error("Too many trait data lines specified in data file!");
    if (t < width) {
      throw Error(Number(width - t) + " trait data absent in line " + Number(k) + " in data file!");
    }
    if (t > width) {
      throw Error("Please check the data file: 1. Whether too many trait data specified in line " +
                  Number(k) + " in data file?" + omit_hints);
    }
    int column = 0;
    // The _names lists gather each distinct label once, in order of first appearance, while the
    // _labels lists keep one entry per record.
    if (_has_env) {
      const std::string& label = tokens[column++];
      bool known = false;
      for (const std::string& env : _env_names) known = known || env == label;
      if (!known) _env_names.push_back(label);
      _env_labels.push_back(label);
    }
    if (_has_rep) {
      const std::string& label = tokens[column++];
      bool known = false;
      for (const std::string& rep : _rep_names) known = known || rep == label;
      if (!known) _rep_names.push_back(label);
      _rep_labels.push_back(label);
    }
    _ind_labels.push_back(tokens[column++]);
    for (int trait = 0; trait < _trait_num; ++trait, ++column) {
      const std::string& value = tokens[column];
      double number = 0.0;
      // '.' marks a missing value and any other token must parse as a number, yet the text itself
      // is stored, not the parsed number.
      if (value != "." && !value_text::ParseNumber(value, number)) {
        throw Error("Invalid trait value \"" + input_checks::Excerpt(value) + "\" of trait \"" +
                    _trait_names[trait] + "\" in trait data line " + Number(k) +
                    " in data file \"" + path +
                    "\": a value is a number or \".\" for a missing one!");
      }
      _trait_vals[trait].push_back(value);
    }
    ++k;
  }
  // _Observations 50 with 48 data lines leaves k at 49 and reports 2 lines absent.
  if (k < n_obs + 1) {
    throw Error(Number(n_obs + 1 - k) + " trait data line(s) absent in data file!");
  }

  // These copies are taken before replications are merged and missing observations removed, so
  // they hold the records as read.
  _trait_vals_raw = _trait_vals;
  _ind_labels_raw = _ind_labels;
  _obs_num_raw = _obs_num;
  _env_labels_raw = _env_labels;
  // Replications are merged unless they were declared blocks, and missing observations are removed
  // after that.
  if (_has_rep && !settings.rep_as_block) MergeReps();
  RemoveMissObs();

  // Counts come from the distinct labels; without such a column the list is empty and the count
  // becomes 1.
  _env_num = static_cast<int>(_env_names.size());
  _rep_num = static_cast<int>(_rep_names.size());
  if (_env_num == 0) _env_num = 1;
  if (_rep_num == 0) _rep_num = 1;
  // A declared column whose labels are all equal is rejected, since it must show at least two
  // distinct values.
  if (_has_env && _env_num == 1) {
    throw Error(
        "Your data is actually collected from one environment, please set \"_Environments\" to "
        "\"no\"!");
  }
  if (_has_rep && _rep_num == 1) {
    throw Error("Your data actually have no replication, please set \"_Replications\" to \"no\"!");
  }
  guard.Commit();
}

// The code characters of the marker code classes P1, P2, F1, F1P1, F1P2 from the items
// class=code of the "_MarkerCode" line; classes the line does not name keep their code.
void data::CheckMkCode(const std::vector<std::string>& items) {
  // At least 3 items are needed for population types 5, 6 and 9, and 2 for any other type.
  const int a = static_cast<int>(items.size());
  const bool needs_f1 = _pop_type == 5 || _pop_type == 6 || _pop_type == 9;
  const int minimum = needs_f1 ? 3 : 2;
  if (a < minimum) {
    throw Error(Number(minimum - a) + " marker code type is absent. Please check it!\n");
  }
  // kept is how many code classes are stored: all 5 for four or more items, the item count for
  // types 0 and 1, 3 for types 2 to 9, and the current size otherwise. A class added by the resize
  // starts as '\0', and existing ones keep their code unless an item names them.
  int kept = static_cast<int>(_mk_code.size());
  if (a >= 4) {
    kept = 5;
  } else if (_pop_type == 0 || _pop_type == 1) {
    kept = a;
  } else if (_pop_type >= 2 && _pop_type <= 9) {
    kept = 3;
  }
  _mk_code.resize(kept, '\0');
  for (const std::string& item : items) {
    // The class name is the text before the first '=', and the stored code is the first character
    // after the last '='. An empty code stores '\0', and only the first kept classes can be set.
    const std::string class_name = StrBefore(item, '=');
    const std::string code = StrAfterLast(item, '=');
    for (int k = 0; k < 5 && k < kept; ++k) {
      if (MkCodeNames[k] == class_name) _mk_code[k] = code.empty() ? '\0' : code[0];
    }
  }
}
