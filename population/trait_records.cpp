// Queries over the trait records of a population (values and labels of the records on which
// a trait has a value, permutation orders, records lacking marker genotypes) and the
// preparation of the records after reading: merging replicates and listing missing values.
#include <cassert>
#include <charconv>
#include <map>
#include <unordered_map>
#include <utility>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "numerics/text.h"
#include "population/data.h"
#include "population/value_text.h"

namespace {

// The entries of source at the records 0 .. count-1 that are not in the ascending list
// missing, in record order. A source without an entry for a record contributes nothing
// for it (labels that the file did not carry).
template <typename T>
std::vector<T> NonMissing(const std::vector<T>& source, int count,
                          const std::vector<int>& missing) {
  std::vector<T> out;
  std::size_t cursor = 0;
  for (int rec = 0; rec < count; ++rec) {
    if (cursor < missing.size() && missing[cursor] == rec) {
      ++cursor;
      continue;
    }
    if (static_cast<std::size_t>(rec) < source.size()) out.push_back(source[rec]);
  }
  return out;
}

const std::vector<int>& TraitList(const std::vector<std::vector<int>>& lists, int trait) {
  static const std::vector<int> kNone;
  assert(trait >= 0);
  if (static_cast<std::size_t>(trait) < lists.size()) return lists[trait];
  return kNone;
}

}  // namespace

void data::PopLabel(int trait, std::vector<std::string>& out) const {
  assert(trait >= 0 && trait < static_cast<int>(_trait_vals.size()));
  const std::size_t m = _trait_vals[trait].size() - TraitList(_miss_obs, trait).size();
  out.assign(m, _pop_name);
}

// Data of the QTL Cartographer and MapMaker/QTL dialects keep no raw records: their records
// as read are the working records, so the raw queries answer with those.
void data::PopLabelRaw(int trait, std::vector<std::string>& out) const {
  if (_trait_vals_raw.empty()) {
    PopLabel(trait, out);
    return;
  }
  assert(trait >= 0 && trait < static_cast<int>(_trait_vals_raw.size()));
  const std::size_t m = _trait_vals_raw[trait].size() - TraitList(_miss_obs_raw, trait).size();
  out.assign(m, _pop_name);
}

std::vector<std::string> data::RepLabel(int trait) const {
  return NonMissing(_rep_labels, _obs_num, TraitList(_miss_obs, trait));
}

std::vector<std::string> data::RepLabelRaw(int trait) const {
  if (_trait_vals_raw.empty()) return RepLabel(trait);
  return NonMissing(_rep_labels, _obs_num_raw, TraitList(_miss_obs_raw, trait));
}

std::vector<std::string> data::EnvLabel(int trait) const {
  return NonMissing(_env_labels, _obs_num, TraitList(_miss_obs, trait));
}

std::vector<std::string> data::EnvLabelRaw(int trait) const {
  if (_trait_vals_raw.empty()) return EnvLabel(trait);
  return NonMissing(_env_labels_raw, _obs_num_raw, TraitList(_miss_obs_raw, trait));
}

std::vector<std::string> data::IndLabel(int trait) const {
  return NonMissing(_ind_labels, _obs_num, TraitList(_miss_obs, trait));
}

std::vector<std::string> data::IndLabelRaw(int trait) const {
  if (_trait_vals_raw.empty()) return IndLabel(trait);
  return NonMissing(_ind_labels_raw, _obs_num_raw, TraitList(_miss_obs_raw, trait));
}

void data::TraitVal(int trait, std::vector<double>& out) const {
  out.clear();
  assert(trait >= 0 && trait < static_cast<int>(_trait_vals.size()));
  for (const std::string& text :
       NonMissing(_trait_vals[trait], _obs_num, TraitList(_miss_obs, trait))) {
    out.push_back(value_text::DecimalPrefix(text));
  }
}

void data::TraitValRaw(int trait, std::vector<double>& out) const {
  if (_trait_vals_raw.empty()) {
    TraitVal(trait, out);
    return;
  }
  out.clear();
  assert(trait >= 0 && trait < static_cast<int>(_trait_vals_raw.size()));
  for (const std::string& text :
       NonMissing(_trait_vals_raw[trait], _obs_num_raw, TraitList(_miss_obs_raw, trait))) {
    out.push_back(value_text::DecimalPrefix(text));
  }
}

// Orders for a permutation test: records are exchanged only with records of their own
// environment when there are several environments.
void data::GenertPermuSeq(int trait, std::vector<std::vector<int>>& out, int count) const {
  out.clear();
  if (count < 1) return;
  const std::vector<int>& missing = TraitList(_miss_obs, trait);
  const int m = _obs_num - static_cast<int>(missing.size());
  if (_env_num < 2) {
    std::vector<int> seq(m > 0 ? m : 0);
    for (int k = 0; k < m; ++k) seq[k] = k;
    MatFunc::ShuffleVec(seq, count, out);
    return;
  }
  std::vector<std::vector<int>> groups(_env_num + 1);
  std::size_t cursor = 0;
  int k = 0;
  for (int rec = 0; rec < _obs_num; ++rec) {
    if (cursor < missing.size() && missing[cursor] == rec) {
      ++cursor;
      continue;
    }
    assert(static_cast<std::size_t>(rec) < _env_labels.size());
    int env = 0;
    while (env < static_cast<int>(_env_names.size()) && _env_names[env] != _env_labels[rec]) ++env;
    if (env >= _env_num) {
      throw Error("No predefined environment " + _env_labels[rec] + " in data file!");
    }
    groups[0].push_back(k);
    groups[env + 1].push_back(k);
    ++k;
  }
  MatFunc::ShuffleVec(groups, count, out);
}

std::vector<int> data::MissGenoObs(int trait, std::vector<int> markers) const {
  std::vector<int> out;
  const std::vector<int>& individuals = TraitList(_ind_index, trait);
  for (std::size_t k = 0; k < individuals.size(); ++k) {
    const int ind = individuals[k];
    for (int n : markers) {
      const int chr = MkChr(n);
      const int j = MkIndexChr(n);
      assert(chr >= 0 && chr < static_cast<int>(_genotypes.size()));
      assert(ind >= 0 && ind < static_cast<int>(_genotypes[chr].size()));
      assert(j >= 0 && j < static_cast<int>(_genotypes[chr][ind].size()));
      if (_genotypes[chr][ind][j] == '.') {
        out.push_back(static_cast<int>(k));
        break;
      }
    }
  }
  return out;
}

namespace {

// Mean of the replicate values of one cell as the shortest text that reads back as the same
// double, so that merging costs the analysis no digit whatever the trait's units; "." when
// every replicate is missing.
std::string CellMean(const std::vector<std::string>& values, const std::vector<int>& records) {
  double sum = 0.0;
  int count = 0;
  for (int rec : records) {
    if (values[rec] == ".") continue;
    sum += value_text::DecimalPrefix(values[rec]);
    ++count;
  }
  if (count == 0) return ".";
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, sum / count);
  assert(error == std::errc());
  return std::string(text, end);
}

// Position of a label among names compared ignoring case, the first match counting; built
// once so that linking every record to its individual does not scan the whole list.
class NameIndex {
 public:
  explicit NameIndex(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string key = names[i];
      StrUpper(key);
      positions_.emplace(std::move(key), static_cast<int>(i));
    }
  }
  // -1 when no name matches.
  int Find(const std::string& label) const {
    std::string key = label;
    StrUpper(key);
    const auto it = positions_.find(key);
    return it == positions_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int> positions_;
};

}  // namespace

// Replicates of one individual in one environment become one record holding their means.
void data::MergeReps() {
  std::vector<std::string> individuals;
  if (_pop_type == PopCode::RIX) {
    std::map<std::string, int> sorted;
    for (const std::string& label : _ind_labels) sorted.emplace(label, 0);
    for (const auto& entry : sorted) individuals.push_back(entry.first);
  } else {
    individuals = _ind_names;
  }
  const NameIndex individual_index(individuals);
  const NameIndex env_index(_env_names);
  std::map<std::pair<int, int>, std::vector<int>> cells;
  for (int rec = 0; rec < _obs_num; ++rec) {
    const int u = individual_index.Find(_ind_labels[rec]);
    if (u < 0) throw Error("No predefined ind. " + _ind_labels[rec] + " in data file!");
    int e = 0;
    if (_has_env) {
      e = env_index.Find(_env_labels[rec]);
      if (e < 0) throw Error("No predefined environment " + _env_labels[rec] + " in data file!");
    }
    cells[{u, e}].push_back(rec);
  }
  std::vector<std::vector<std::string>> merged(_trait_vals.size());
  std::vector<std::string> ind_labels;
  std::vector<std::string> env_labels;
  for (const auto& [cell, records] : cells) {
    for (std::size_t t = 0; t < _trait_vals.size(); ++t) {
      merged[t].push_back(CellMean(_trait_vals[t], records));
    }
    ind_labels.push_back(individuals[cell.first]);
    if (_has_env) env_labels.push_back(_env_names[cell.second]);
  }
  _trait_vals = std::move(merged);
  _obs_num = static_cast<int>(cells.size());
  _ind_labels = std::move(ind_labels);
  if (_has_env) _env_labels = std::move(env_labels);
}

// Links every record to its genotyped individual and lists, per trait, the records without
// a value.
void data::RemoveMissObs() {
  assert(static_cast<int>(_trait_vals.size()) >= _trait_num);
  assert(static_cast<int>(_ind_labels.size()) >= _obs_num);
  const NameIndex individual_index(_ind_names);
  _ind_index.assign(_trait_num, {});
  _miss_obs.assign(_trait_num, {});
  for (int rec = 0; rec < _obs_num; ++rec) {
    const int ind = individual_index.Find(_ind_labels[rec]);
    if (ind < 0) throw Error("No predefined ind. " + _ind_labels[rec] + " in data file!");
    for (int t = 0; t < _trait_num; ++t) {
      if (_trait_vals[t][rec] != ".") {
        _ind_index[t].push_back(ind);
      } else {
        _miss_obs[t].push_back(rec);
      }
    }
  }
  _miss_obs_raw.assign(_trait_num, {});
  for (int rec = 0; rec < _obs_num_raw; ++rec) {
    if (individual_index.Find(_ind_labels_raw[rec]) < 0) {
      throw Error("No predefined ind. " + _ind_labels_raw[rec] + " in data file!");
    }
    for (int t = 0; t < _trait_num; ++t) {
      if (_trait_vals_raw[t][rec] == ".") _miss_obs_raw[t].push_back(rec);
    }
  }
}

bool data::TraitVaries(int trait) const {
  std::vector<double> values;
  TraitVal(trait, values);
  for (double value : values) {
    if (value != values.front()) return true;
  }
  return false;
}

void data::DropTrait(int trait) {
  assert(trait >= 0 && trait < _trait_num);
  auto erase = [trait](auto& per_trait) {
    if (trait < static_cast<int>(per_trait.size())) per_trait.erase(per_trait.begin() + trait);
  };
  erase(_trait_names);
  erase(_trait_vals);
  erase(_trait_vals_raw);
  erase(_ind_index);
  erase(_miss_obs);
  erase(_miss_obs_raw);
  --_trait_num;
}
