// The trait-group wrapper: reading the groups of the "_TraitNumber" line, copying the wrapped
// population's records, the per-group record lists, and the record queries and coefficients
// of a group.
#include "population/data_mv.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/text.h"
#include "population/input_checks.h"
#include "population/input_file.h"

namespace {

// Position of a name among names compared ignoring case, the first match counting.
class NameLookup {
 public:
  // emplace leaves an existing key alone, so among names that differ only in case the first one
  // keeps its position.
  explicit NameLookup(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      positions_.emplace(Upper(names[i]), static_cast<int>(i));
    }
  }
  int Find(const std::string& name) const {
    const auto it = positions_.find(Upper(name));
    return it == positions_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int> positions_;
};

// True when list holds value; list is ascending and cursor walks it once.
bool NextIs(const std::vector<int>& list, std::size_t& cursor, int value) {
  // The cursor advances only on a match, so list must be ascending and the values asked must rise.
  // The record loops below ask each record number once, in order.
  if (cursor < list.size() && list[cursor] == value) {
    ++cursor;
    return true;
  }
  return false;
}

// A whole non-negative decimal number, or -1.
int WholeNumber(const std::string& text) {
  // An empty text or any non-digit, signs included, gives -1. The nine-digit limit keeps atoi
  // within int range, since 999999999 fits.
  if (text.empty() || text.size() > 9) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
  }
  return std::atoi(text.c_str());
}

}  // namespace

data_MV::data_MV(std::unique_ptr<data> wrapped, const InputFile& data_file)
    : _data(std::move(wrapped)) {
  Build(data_file);
}

data_MV::data_MV(std::unique_ptr<data> wrapped, const std::string& /*map_path*/,
                 const std::string& data_path)
    : _data(std::move(wrapped)) {
  // The map path is ignored here; only the data file is loaded.
  Build(
      input_checks::LoadInputFile(data_path, "Can not open the data file \"" + data_path + "\" !"));
}

data_MV::~data_MV() = default;

void data_MV::Build(const InputFile& data_file) {
  assert(_data != nullptr);
  // The wrapped population's load warnings are copied first, so warnings about repeated trait
  // groups are appended after them.
  _load_warnings = _data->_load_warnings;
  // Only the own format is searched for a "_TraitNumber" line; for other formats the group list
  // stays as it is. Groups must be read before CopyRecords, which counts them, and RemoveMissObs
  // needs the records that CopyRecords copies.
  if (_data->_format == FileDialect::own) ReadTraitGrp(data_file);
  CopyRecords();
  RemoveMissObs();
}

void data_MV::ReadTraitGrp(const InputFile& file) {
  _trait_grps.clear();
  // Every group read so far with its traits in ascending order, as written, and its line.
  std::vector<std::vector<int>> sorted_groups;
  std::vector<std::string> group_texts;
  std::vector<std::size_t> group_lines;
  bool found = false;
  const int traits = _data->_trait_num;
  // Every "_TraitNumber" line before the marker section adds its groups, so groups may be spread
  // over several lines. The keyword is matched ignoring case and may follow other words on its
  // line.
  for (std::size_t line = 0; line < file.LineCount(); ++line) {
    std::istringstream words(file.Line(line));
    std::string word;
    bool at_keyword = false;
    while (words >> word) {
      const std::string upper = Upper(word);
      if (upper == "*MARKERBEGIN*") {
        // Setting line to the count ends the outer loop after its increment, so nothing from the
        // marker section on is searched.
        line = file.LineCount();
        break;
      }
      if (upper == "_TRAITNUMBER") {
        at_keyword = true;
        break;
      }
    }
    if (!at_keyword) continue;
    found = true;
    std::string rest;
    // rest is the text after the keyword. Its first token is only checked to be at least 2; the
    // groups follow it.
    std::getline(words, rest);
    std::vector<std::string> tokens;
    const std::string keyword_line =
        "line " + std::to_string(line + 1) + " of the data file \"" + file.Path() + "\"";
    if (StrSplit(rest, tokens, " \t") == 0 || tokens.empty()) {
      throw Error(
          "Multiple traits analysis:: No number found after \"_TraitNumber\" in data file!\n"
          "The \"_TraitNumber\" line (" +
          keyword_line + ") gives no number of traits.");
    }
    // atoi gives 0 for a token that is not a number, so such a token is refused here as well.
    if (std::atoi(tokens[0].c_str()) < 2) {
      throw Error(
          "Multiple traits analysis:: Invalid trait number in data file!\nThe line of "
          "\"_TraitNumber\" (" +
          keyword_line + ") lists trait groups, which need at least 2 traits; it gives \"" +
          input_checks::Excerpt(tokens[0]) + "\".");
    }
    // Every further token is one group of 1-based trait numbers.
    for (std::size_t k = 1; k < tokens.size(); ++k) {
      std::vector<std::string> pieces;
      // Traits of one group may be joined by commas, semicolons or plus signs: "1+3" gives the
      // 0-based traits 0 and 2.
      StrSplit(tokens[k], pieces, " ,\t;\n+");
      const std::string where = "the trait group \"" + input_checks::Excerpt(tokens[k]) +
                                "\" after \"_TraitNumber\" on " + keyword_line;
      if (pieces.empty()) throw Error("The trait group in " + where + " names no trait!");
      std::vector<int> group;
      for (const std::string& piece : pieces) {
        const int number = WholeNumber(piece);
        // WholeNumber's -1 also fails this test, so a piece such as "x" or "-2" is reported as out
        // of range.
        if (number < 1 || number > traits) {
          throw Error("The trait \"" + input_checks::Excerpt(piece) + "\" in " + where +
                      " is not a trait number from 1 to " + std::to_string(traits) + "!");
        }
        if (std::find(group.begin(), group.end(), number - 1) != group.end()) {
          throw Error("The trait " + piece + " is listed twice in " + where + "!");
        }
        group.push_back(number - 1);
      }
      // A group of the same traits as an earlier one, in any order, is mapped twice, each time
      // with the same values: read, with a warning.
      std::vector<int> sorted = group;
      std::sort(sorted.begin(), sorted.end());
      // Example: if "1,2" was read before, "2+1" sorts to the same {0, 1} and warns, naming the
      // first group with those traits.
      const auto earlier = std::find(sorted_groups.begin(), sorted_groups.end(), sorted);
      if (earlier != sorted_groups.end()) {
        const std::size_t e = std::size_t(earlier - sorted_groups.begin());
        _load_warnings.push_back("Warning: the trait group \"" + input_checks::Excerpt(tokens[k]) +
                                 "\" (line " + std::to_string(line + 1) +
                                 ") lists the same traits as the trait group \"" +
                                 input_checks::Excerpt(group_texts[e]) + "\" (line " +
                                 std::to_string(group_lines[e] + 1) + ") of the data file \"" +
                                 file.Path() + "\": the group is mapped twice.");
      }
      // Every group is kept, repeated or not. Its sorted form, text and line are stored at the
      // same index so that later repeats can point back to it.
      sorted_groups.push_back(std::move(sorted));
      group_texts.push_back(tokens[k]);
      group_lines.push_back(line);
      _trait_grps.push_back(std::move(group));
    }
  }
  if (!found) {
    throw Error(
        "Multiple traits analysis:: Can not find the key word \"_TraitNumber\" in data file!");
  }
  SetTraitGrpName();
}

void data_MV::SetTraitGrpName() {
  _grp_names.clear();
  for (const std::vector<int>& group : _trait_grps) {
    // Names join the member traits' names with ", " in the order written, so a group written "2,1"
    // is named after trait 2 first.
    std::string name;
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (k > 0) name += ", ";
      name += _data->_trait_names[group[k]];
    }
    _grp_names.push_back(std::move(name));
  }
}

void data_MV::CopyRecords() {
  const data& w = *_data;
  _pop_name = w._pop_name;
  _rep_labels = w._rep_labels;
  _env_labels = w._env_labels;
  _env_labels_raw = w._env_labels_raw;
  _ind_labels = w._ind_labels;
  _ind_labels_raw = w._ind_labels_raw;
  _total_mk = w._total_mk;
  _chr_num = w._chr_num;
  _mk_num = w._mk_num;
  _genotypes = w._genotypes;
  _trait_vals = w._trait_vals;
  _trait_vals_raw = w._trait_vals_raw;
  _obs_num = w._obs_num;
  _obs_num_raw = w._obs_num_raw;
  // The description of the cross as well, so that plain operations of data that read these
  // members answer as the wrapped population does.
  _format = w._format;
  _pop_type = w._pop_type;
  _parent_num = w._parent_num;
  _cross_num = w._cross_num;
  _cross_info = w._cross_info;
  _rep_num = w._rep_num;
  _env_num = w._env_num;
  _has_rep = w._has_rep;
  _has_env = w._has_env;
  _env_names = w._env_names;
  _rep_names = w._rep_names;
  _mk_dst = w._mk_dst;
  _chr_names = w._chr_names;
  // The files read, which no export of the wrapper may replace.
  _map_file_read = w._map_file_read;
  _data_file_read = w._data_file_read;
  _mk_names = w._mk_names;
  // From here on a trait number means a group number, so the trait count counts groups.
  _grp_num = static_cast<int>(_trait_grps.size());
  _trait_num = _grp_num;
}

void data_MV::RemoveMissObs() {
  const data& w = *_data;
  const int groups = static_cast<int>(_trait_grps.size());
  const NameLookup individuals(w._ind_names);
  _ind_index.assign(groups, {});
  _miss_obs.assign(groups, {});
  for (int rec = 0; rec < _obs_num; ++rec) {
    // A record whose individual label is not among the wrapped population's names stops the build
    // with an error.
    const int ind = individuals.Find(_ind_labels[rec]);
    if (ind < 0) {
      throw Error("No predefined ind. " + _ind_labels[rec] +
                  " in data file! data_MV::RemoveMissObs");
    }
    // A record is left out of a group when any of the group's traits is "." for it. Otherwise the
    // individual's index is appended, so _ind_index[g] has one entry per kept record, in record
    // order, matching the columns of GroupValues.
    for (int g = 0; g < groups; ++g) {
      bool missing = false;
      for (int t : _trait_grps[g]) {
        if (_trait_vals[t][rec] == ".") {
          missing = true;
          break;
        }
      }
      if (missing) {
        // Records are visited in ascending order, so each missing list is ascending, as NextIs
        // needs.
        _miss_obs[g].push_back(rec);
      } else {
        _ind_index[g].push_back(ind);
      }
    }
  }
  _miss_obs_raw.assign(groups, {});
  // Raw records only get missing lists. The break adds each record once even when several of its
  // traits are missing.
  for (int rec = 0; rec < _obs_num_raw; ++rec) {
    if (individuals.Find(_ind_labels_raw[rec]) < 0) {
      throw Error("No predefined ind. " + _ind_labels_raw[rec] + " in data file!");
    }
    for (int g = 0; g < groups; ++g) {
      for (int t : _trait_grps[g]) {
        if (_trait_vals_raw[t][rec] == ".") {
          _miss_obs_raw[g].push_back(rec);
          break;
        }
      }
    }
  }
}

void data_MV::DropTrait(int grp) {
  assert(grp >= 0 && grp < static_cast<int>(_trait_grps.size()));
  // Removes entry grp from each per-group list, so later groups move down by one. A list too short
  // to hold it is left unchanged.
  auto erase = [grp](auto& per_group) {
    if (grp < static_cast<int>(per_group.size())) per_group.erase(per_group.begin() + grp);
  };
  erase(_trait_grps);
  erase(_grp_names);
  erase(_ind_index);
  erase(_miss_obs);
  erase(_miss_obs_raw);
  _grp_num = static_cast<int>(_trait_grps.size());
  _trait_num = _grp_num;
}

// ---- Map and cross queries: the wrapped population answers ----

double data_MV::IntvlDst(int chr, int j) const { return _data->_mk_dst[chr][j]; }
double data_MV::MkPos(int n) const { return _data->MkPos(n); }
double data_MV::MkPosChr(int chr, int j) const { return _data->MkPosChr(chr, j); }
double data_MV::MkMkDstChr(int chr, int a, int b) const { return _data->MkMkDstChr(chr, a, b); }
double data_MV::MapLength() const { return _data->MapLength(); }
double data_MV::MeanIntvl() const { return _data->MeanIntvl(); }
int data_MV::MkIndex(int chr, const std::string& name) const { return _data->MkIndex(chr, name); }
std::string data_MV::ChrLabel(int chr) const { return _data->ChrLabel(chr); }
int data_MV::MkChr(int n) const { return _data->MkChr(n); }
int data_MV::MkIndexChr(int n) const { return _data->MkIndexChr(n); }
bool data_MV::IsMultiTrait() const { return true; }
int data_MV::ParentNum() const { return _data->_parent_num; }
bool data_MV::IsChrFirstMk(int n) const { return _data->IsChrFirstMk(n); }
bool data_MV::IsChrLastMk(int n) const { return _data->IsChrLastMk(n); }
void data_MV::IntvlMkNames(int chr, int k, std::string& left, std::string& right) const {
  _data->IntvlMkNames(chr, k, left, right);
}
const std::string& data_MV::MkName(int n) const { return _data->MkName(n); }
double data_MV::CoeffSqA() const { return _data->CoeffSqA(); }

bool data_MV::ThreeGenotypeClasses() const { return _data->ThreeGenotypeClasses(); }

bool data_MV::CentredAdditiveCodes() const { return _data->CentredAdditiveCodes(); }
double data_MV::CoeffSqD() const { return _data->CoeffSqD(); }
int data_MV::PopType() const { return static_cast<int>(_data->_pop_type); }
int data_MV::TotalMkNum() const { return _total_mk; }
int data_MV::MaxMkNameLen() const { return _data->MaxMkNameLen(); }
int data_MV::RepNum() const { return _data->_rep_num; }
int data_MV::EnvNum() const { return _data->_env_num; }
bool data_MV::IsHeterosisQTL() const { return _data->_heterosis_qtl; }
bool data_MV::HasLongIntvl() const { return _data->HasLongIntvl(); }
std::vector<std::vector<int>> data_MV::CrossInfo() const { return {_data->_cross_info}; }
std::vector<std::string> data_MV::EnvNames() const { return _data->_env_names; }

// ---- Groups and their records ----

int data_MV::TraitNum() const { return static_cast<int>(_trait_grps.size()); }

const std::string& data_MV::TraitName(int grp) const {
  assert(grp >= 0 && grp < static_cast<int>(_grp_names.size()));
  return _grp_names[grp];
}

std::vector<std::string> data_MV::GroupLabels(const std::vector<std::string>& source, int grp,
                                              bool raw) const {
  assert(grp >= 0 && grp < static_cast<int>(_miss_obs.size()));
  // raw selects the raw records and their own missing list.
  const std::vector<int>& missing = raw ? _miss_obs_raw[grp] : _miss_obs[grp];
  const int records = raw ? _obs_num_raw : _obs_num;
  std::vector<std::string> out;
  std::size_t cursor = 0;
  for (int rec = 0; rec < records; ++rec) {
    // Skipping by cursor keeps the output aligned with GroupValues: the nth label belongs to the
    // nth kept record.
    if (NextIs(missing, cursor, rec)) continue;
    // Records without the label (no replications, no environments) give none.
    if (rec < static_cast<int>(source.size())) out.push_back(source[rec]);
  }
  return out;
}

void data_MV::PopLabel(int grp, std::vector<std::string>& out) const {
  // One copy of the population name is made per kept record; 100 records with 7 missing give 93.
  out.assign(_obs_num - _miss_obs[grp].size(), _pop_name);
}

// Data read without raw records (other dialects) answer the raw queries with the working ones.
void data_MV::PopLabelRaw(int grp, std::vector<std::string>& out) const {
  if (_trait_vals_raw.empty()) {
    PopLabel(grp, out);
    return;
  }
  out.assign(_obs_num_raw - _miss_obs_raw[grp].size(), _pop_name);
}

std::vector<std::string> data_MV::RepLabel(int grp) const {
  return GroupLabels(_rep_labels, grp, false);
}
std::vector<std::string> data_MV::RepLabelRaw(int grp) const {
  if (_trait_vals_raw.empty()) return RepLabel(grp);
  return GroupLabels(_rep_labels, grp, true);
}
std::vector<std::string> data_MV::EnvLabel(int grp) const {
  return GroupLabels(_env_labels, grp, false);
}
std::vector<std::string> data_MV::EnvLabelRaw(int grp) const {
  if (_trait_vals_raw.empty()) return EnvLabel(grp);
  return GroupLabels(_env_labels_raw, grp, true);
}
std::vector<std::string> data_MV::IndLabel(int grp) const {
  return GroupLabels(_ind_labels, grp, false);
}
std::vector<std::string> data_MV::IndLabelRaw(int grp) const {
  if (_trait_vals_raw.empty()) return IndLabel(grp);
  return GroupLabels(_ind_labels_raw, grp, true);
}

void data_MV::GroupValues(int grp, bool raw, matrix& out) const {
  assert(grp >= 0 && grp < static_cast<int>(_trait_grps.size()));
  const std::vector<int>& traits = _trait_grps[grp];
  const std::vector<int>& missing = raw ? _miss_obs_raw[grp] : _miss_obs[grp];
  const auto& values = raw ? _trait_vals_raw : _trait_vals;
  const int records = raw ? _obs_num_raw : _obs_num;
  // There is one row per trait, in the group's written order, and one column per kept record.
  // Group {2, 0} gives row 0 from trait 3 and row 1 from trait 1; values are parsed with atof.
  out.assign(traits.size(), dvector());
  for (dvector& list : out) list.reserve(records - missing.size());
  std::size_t cursor = 0;
  for (int rec = 0; rec < records; ++rec) {
    if (NextIs(missing, cursor, rec)) continue;
    for (std::size_t k = 0; k < traits.size(); ++k) {
      out[k].push_back(std::atof(values[traits[k]][rec].c_str()));
    }
  }
}

void data_MV::TraitGrpVal(int grp, matrix& out) const { GroupValues(grp, false, out); }

std::vector<std::string> data_MV::TraitMemberNames(int grp) const {
  std::vector<std::string> names;
  for (int trait : _trait_grps[grp]) names.push_back(_data->TraitName(trait));
  return names;
}
void data_MV::TraitGrpValRaw(int grp, matrix& out) const {
  // Raw values are used only when raw values were read.
  GroupValues(grp, !_trait_vals_raw.empty(), out);
}

void data_MV::TraitVal(int grp, std::vector<double>& out) const {
  matrix values;
  GroupValues(grp, false, values);
  // Only the group's first trait is returned, moved out of the temporary matrix.
  out = values.empty() ? std::vector<double>() : std::move(values[0]);
}

void data_MV::TraitValRaw(int grp, std::vector<double>& out) const {
  matrix values;
  GroupValues(grp, !_trait_vals_raw.empty(), values);
  out = values.empty() ? std::vector<double>() : std::move(values[0]);
}

void data_MV::GenertPermuSeq(int grp, std::vector<std::vector<int>>& out, int count) const {
  out.clear();
  // No order is made for a count below 1.
  if (count < 1) return;
  // n counts the group's kept records. The orders permute 0 to n-1, which are positions among
  // those records, not record numbers.
  const int n = static_cast<int>(_obs_num - _miss_obs[grp].size());
  // With at most one environment, all kept records are shuffled together.
  if (_data->_env_num <= 1) {
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k) order[k] = k;
    MatFunc::ShuffleVec(order, count, out);
    return;
  }
  // The group's own environments, in order of first appearance among its records.
  const std::vector<std::string> envs = EnvLabel(grp);
  std::vector<std::string> seen;
  // lists[0] holds every position, and list 1 + e holds the positions of the e-th environment
  // seen. Environments E1, E2, E1 give {0,1,2}, {0,2} and {1}.
  std::vector<std::vector<int>> lists(1);
  for (int k = 0; k < n; ++k) {
    lists[0].push_back(k);
    auto at = std::find(seen.begin(), seen.end(), envs[k]);
    if (at == seen.end()) {
      seen.push_back(envs[k]);
      lists.emplace_back();
      at = seen.end() - 1;
    }
    lists[1 + (at - seen.begin())].push_back(k);
  }
  MatFunc::ShuffleVec(lists, count, out);
}

// ---- Coefficients of the group's records, computed by the wrapped population ----

void data_MV::MkCoeffA(int grp, matrix& out) const { _data->MkCoeffOf(_ind_index[grp], true, out); }
void data_MV::MkCoeffD(int grp, matrix& out) const {
  // false selects the dominance coefficients and true the additive ones. Passing the group's
  // individual list limits them to its kept records, in the same order as its trait values.
  _data->MkCoeffOf(_ind_index[grp], false, out);
}
void data_MV::PosCoeffA(std::vector<double>& out, int grp, int chr, int left, double rL,
                        double rR) const {
  // Same pairing as the marker coefficients, at a position between marker left and the next one
  // with fractions rL and rR.
  _data->PosCoeffOf(_ind_index[grp], true, out, chr, left, rL, rR);
}
void data_MV::PosCoeffD(std::vector<double>& out, int grp, int chr, int left, double rL,
                        double rR) const {
  _data->PosCoeffOf(_ind_index[grp], false, out, chr, left, rL, rR);
}
