// Checks of a loaded population that every dialect shares: names given once, inter-marker
// distances within the bound, trait records without repeats, and traits and markers that
// carry information a mapping run can use (the checks of the genotypes against the population
// type are in population_type_checks.cpp).
#include <algorithm>
#include <cmath>

#include "numerics/error.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "population/input_file.h"

namespace {

using input_checks::Excerpt;
using input_checks::LineNote;

// The largest trait value magnitude that keeps every sum of squares of a run finite with
// room to spare, for a trait of n records.
double LargestUsableValue(std::size_t n) {
  return 1e150 / std::sqrt(static_cast<double>(std::max<std::size_t>(n, 1)));
}

}  // namespace

std::string data::CodeAsWritten(char code) const {
  if (code < '1' || code > '5' || std::size_t(code - '1') >= _code_texts.size()) {
    return std::string(1, code);
  }
  return _code_texts[code - '1'];
}

void data::CheckMapRead(const std::string& map_path) const {
  const std::string repeated_chr = input_checks::RepeatedName(_chr_names, false);
  if (!repeated_chr.empty()) {
    throw Error("The chromosome name \"" + Excerpt(repeated_chr) +
                "\" is given twice in the map file \"" + map_path + "\"" +
                LineNote(input_checks::LineOfOccurrence(map_path, repeated_chr, 2)) +
                ": every chromosome needs a name of its own!");
  }
  if (_format != FileDialect::own) {
    std::vector<std::string> markers;
    for (const std::vector<std::string>& chromosome : _mk_names) {
      markers.insert(markers.end(), chromosome.begin(), chromosome.end());
    }
    const std::string repeated_marker = input_checks::RepeatedMarkerText(markers, "map", map_path);
    if (!repeated_marker.empty()) throw Error(repeated_marker);
  }
  for (int c = 0; c < _chr_num && c < static_cast<int>(_mk_dst.size()); ++c) {
    for (int j = 0; j < _mk_num[c] && j < static_cast<int>(_mk_dst[c].size()); ++j) {
      const double distance = _mk_dst[c][j];
      if (distance <= input_checks::kMaxIntervalCm) continue;
      throw Error("Invalid distance of the " + std::to_string(j + 1) + "th marker in the " +
                  std::to_string(c + 1) + "th chromosome!\nIts distance of " +
                  input_checks::NumberText(distance) +
                  " cM from the marker before it in the map "
                  "file \"" +
                  map_path + "\" is above the bound of " +
                  input_checks::NumberText(input_checks::kMaxIntervalCm) +
                  " cM between adjacent markers.");
    }
  }
}

void data::CheckDataRead(const std::string& data_path) const {
  std::vector<std::string> markers;
  for (const std::vector<std::string>& chromosome : _mk_names) {
    markers.insert(markers.end(), chromosome.begin(), chromosome.end());
  }
  // The marker names of the own format stand in the data file, those of the other dialects in
  // the map file, which the map check has looked at.
  const std::string repeated_marker =
      _format == FileDialect::own ? input_checks::RepeatedMarkerText(markers, "data", data_path)
                                  : std::string();
  if (!repeated_marker.empty()) {
    throw Error(repeated_marker);
  }
  CheckHomozygousLines(data_path);
  std::size_t first = 0;
  std::size_t second = 0;
  if (RepeatedRecords(first, second)) RefuseRepeatedRecords(data_path, first, second);
}

bool data::RepeatedRecords(std::size_t& first, std::size_t& second) const {
  // An individual has one trait record per environment and, with replications, per
  // replication (replication labels are compared exactly, as the reader tells them apart).
  std::vector<std::string> records;
  for (std::size_t r = 0; r < _ind_labels_raw.size(); ++r) {
    const std::string env = _has_env && r < _env_labels_raw.size() ? _env_labels_raw[r] : "";
    const std::string rep = _has_rep && r < _rep_labels.size() ? _rep_labels[r] : "";
    records.push_back(Upper(env) + '\n' + rep + '\n' + Upper(_ind_labels_raw[r]));
  }
  return input_checks::RepeatedPositions(records, false, first, second);
}

void data::RefuseRepeatedRecords(const std::string& data_path, std::size_t first,
                                 std::size_t second) const {
  const std::string in_env =
      _has_env ? " in environment " + Excerpt(_env_labels_raw[second]) : std::string();
  const std::string lines = " (trait data lines " + std::to_string(first + 1) + " and " +
                            std::to_string(second + 1) + ")";
  const std::string individual = Excerpt(_ind_labels_raw[second]);
  if (_has_rep) {
    throw Error("Ind. " + individual + " has two trait records" + in_env + " in replication " +
                Excerpt(_rep_labels[second]) + " in the data file \"" + data_path + "\"" + lines +
                ": an individual has one record in each replication" +
                (_has_env ? " of an environment" : "") + "!");
  }
  throw Error("Ind. " + individual + " has two trait records" + in_env + " in the data file \"" +
              data_path + "\"" + lines +
              ", which has no replications: remove one record or set \"_Replications\" to "
              "\"yes\"!");
}

void data::NoteMarkersWithoutGenotypes(const std::string& data_path) {
  for (std::size_t c = 0; c < _genotypes.size() && c < _mk_names.size(); ++c) {
    for (std::size_t j = 0; j < _mk_names[c].size(); ++j) {
      bool typed = false;
      for (const std::vector<char>& codes : _genotypes[c]) {
        typed = typed || (j < codes.size() && codes[j] != '.' && codes[j] != '\0');
        if (typed) break;
      }
      if (typed || _genotypes[c].empty()) continue;
      _load_warnings.push_back("Warning: marker \"" + Excerpt(_mk_names[c][j]) +
                               "\" has no genotype in any individual of the data file \"" +
                               data_path + "\": it carries no information.");
    }
  }
}

void data::CheckMappable() const {
  std::vector<double> values;
  // The tests of QTL effects need at least 4E + 1 records of every trait (E environments),
  // whichever way the effects are estimated: checked once here, before any stage of a run.
  const long long needed = 4LL * std::max(EnvNum(), 1) + 1;
  for (int trait = 0; trait < TraitNum(); ++trait) {
    TraitVal(trait, values);
    const std::size_t records = values.size();
    const std::string name = Excerpt(TraitName(trait));
    if (values.empty()) {
      throw Error("All values of trait \"" + name +
                  "\" are missing: a trait needs values of "
                  "individuals to be mapped.");
    }
    if (static_cast<long long>(records) < needed) {
      throw Error("Too few jackknife sampling times!\n" +
                  input_checks::TooFewRecordsText(TraitName(trait), records, EnvNum()));
    }
    // Every trait of a trait group is held to the bound, as a single trait is.
    matrix members;
    if (IsMultiTrait()) TraitGrpVal(trait, members);
    if (members.empty()) members.push_back(values);
    const std::vector<std::string> member_names = TraitMemberNames(trait);
    for (std::size_t m = 0; m < members.size(); ++m) {
      double largest = 0.0;
      for (double value : members[m]) largest = std::max(largest, std::fabs(value));
      if (largest <= LargestUsableValue(members[m].size())) continue;
      const std::string member = m < member_names.size() ? Excerpt(member_names[m]) : name;
      throw Error("The values of trait \"" + member + "\" are too large to analyse (largest " +
                  input_checks::NumberText(largest) +
                  " in magnitude): scale the trait so that "
                  "its values stay below " +
                  input_checks::NumberText(LargestUsableValue(members[m].size())) + ".");
    }
  }
  if (_parent_num != 2 || _genotypes.empty()) return;
  for (const std::vector<std::vector<char>>& chromosome : _genotypes) {
    const std::size_t markers = chromosome.empty() ? 0 : chromosome[0].size();
    for (std::size_t j = 0; j < markers; ++j) {
      char first = '.';
      for (const std::vector<char>& individual : chromosome) {
        const char code = j < individual.size() ? individual[j] : '.';
        if (code == '.') continue;
        if (first == '.') first = code;
        if (code != first) return;
      }
    }
  }
  throw Error(
      "No marker segregates: every marker has the same genotype in all individuals, "
      "so the data hold no information on QTL positions.");
}
