// Notes on the record that a section of the own data format repeats or lacks.
#include "formats/record_notes.h"

#include <map>
#include <sstream>

#include "formats/reader_tokens.h"
#include "numerics/text.h"
#include "numerics/word_suggestion.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"

namespace {

std::string Number(std::size_t value) { return std::to_string(value); }

// Records are told apart by their individual, ignoring case, and their environment as written.
std::string KeyOf(const std::string& name, const std::string& env) {
  return Upper(name) + '\n' + env;
}

std::string IndText(const std::string& name) { return "ind. " + input_checks::Excerpt(name); }

// The wanted records (in order) without a record in present: the first of them and their count.
// The neighbour of the first is the present record of the nearest wanted one after it in its
// environment (before = true), else of the nearest one before it; null when there is none.
struct Gap {
  std::size_t first = 0;
  long long count = 0;
  const SectionRecord* neighbour = nullptr;
  bool before = true;
};

Gap FindGap(const std::vector<SectionRecord>& wanted, const std::vector<SectionRecord>& present) {
  std::map<std::string, std::size_t> first_of, last_of;
  for (std::size_t r = 0; r < present.size(); ++r) {
    const std::string key = KeyOf(present[r].name, present[r].env);
    first_of.emplace(key, r);
    last_of[key] = r;
  }
  Gap gap;
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    if (first_of.count(KeyOf(wanted[w].name, wanted[w].env)) != 0) continue;
    if (gap.count++ == 0) gap.first = w;
  }
  if (gap.count == 0) return gap;
  const std::string& env = wanted[gap.first].env;
  for (std::size_t w = gap.first + 1; w < wanted.size() && gap.neighbour == nullptr; ++w) {
    const auto at = first_of.find(KeyOf(wanted[w].name, wanted[w].env));
    if (wanted[w].env == env && at != first_of.end()) gap.neighbour = &present[at->second];
  }
  for (std::size_t w = gap.first; w-- > 0 && gap.neighbour == nullptr;) {
    const auto at = last_of.find(KeyOf(wanted[w].name, wanted[w].env));
    if (wanted[w].env == env && at != last_of.end()) {
      gap.neighbour = &present[at->second];
      gap.before = false;
    }
  }
  return gap;
}

// "; it would stand before the <what> of ind. Y in line N", with place set to that line.
std::string StandText(const Gap& gap, const std::string& what, ReadPlace& place) {
  if (gap.neighbour == nullptr) return std::string();
  place.At(gap.neighbour->line);
  return std::string("; it would stand ") + (gap.before ? "before" : "after") + " the " + what +
         " of " + IndText(gap.neighbour->name) + " in line " + Number(gap.neighbour->line + 1);
}

}  // namespace

std::string RepeatedRecordNote(const std::vector<SectionRecord>& records, const std::string& what,
                               bool markers, ReadPlace& place) {
  std::map<std::string, std::size_t> first_of;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const SectionRecord& record = records[r];
    const auto [seen, first] = first_of.emplace(KeyOf(record.name, record.env), r);
    if (first) continue;
    place.At(record.line, record.name);
    const std::string holder =
        markers ? "marker \"" + input_checks::Excerpt(record.name) + "\"" : IndText(record.name);
    return "\nThe " + what + " in lines " + Number(records[seen->second].line + 1) + " and " +
           Number(record.line + 1) + " both hold " + holder +
           (record.env.empty() ? std::string()
                               : " in environment " + input_checks::Excerpt(record.env)) +
           ": is one of them repeated?";
  }
  return std::string();
}

std::string MissingRecordNote(const std::vector<std::string>& names,
                              const std::vector<SectionRecord>& records, long long absent,
                              const std::string& what, ReadPlace& place) {
  // Every genotyped individual in every environment of the records, environment by
  // environment, as the writers list them.
  std::vector<std::string> envs;
  std::map<std::string, bool> env_seen;
  for (const SectionRecord& record : records) {
    if (env_seen.emplace(record.env, true).second) envs.push_back(record.env);
  }
  if (envs.empty()) envs.push_back(std::string());
  std::vector<SectionRecord> wanted;
  for (const std::string& env : envs) {
    for (const std::string& name : names) wanted.push_back({name, env, 0});
  }
  const Gap gap = FindGap(wanted, records);
  if (gap.count == 0 || gap.count > absent) return std::string();
  const SectionRecord& missing = wanted[gap.first];
  return "\nInd. " + input_checks::Excerpt(missing.name) + " has no " + what +
         (missing.env.empty() ? std::string()
                              : " in environment " + input_checks::Excerpt(missing.env)) +
         StandText(gap, "record", place) + ".";
}

std::string MissingGenotypeRowNote(const std::vector<SectionRecord>& rows, long long absent,
                                   bool has_env, bool has_rep, ReadPlace& place) {
  // The individuals of the trait records, each once, at its first record.
  std::vector<SectionRecord> wanted;
  std::map<std::string, bool> seen;
  for (const SectionRecord& record : TraitRecordsOf(place, has_env, has_rep)) {
    if (seen.emplace(Upper(record.name), true).second)
      wanted.push_back({record.name, std::string(), record.line});
  }
  const Gap gap = FindGap(wanted, rows);
  if (gap.count == 0 || gap.count > absent) return std::string();
  const SectionRecord& missing = wanted[gap.first];
  return "\nInd. " + input_checks::Excerpt(missing.name) + " of the trait record in line " +
         Number(missing.line + 1) + " has no marker genotype row" + StandText(gap, "row", place) +
         ".";
}

std::vector<SectionRecord> TraitRecordsOf(const ReadPlace& place, bool has_env, bool has_rep) {
  std::istringstream in(JoinedLines(place.File()));
  ReadPlace reading(place.File(), place.Kind());
  reading.Follow(in);
  std::vector<SectionRecord> records;
  if (!FindKeyWord(in, "*TraitBegin*")) return records;
  const std::size_t column = (has_env ? 1 : 0) + (has_rep ? 1 : 0);
  bool title = true;
  std::vector<std::string> tokens;
  while (NextRecord(in, tokens)) {
    if (tokens.empty()) continue;
    if (Upper(tokens[0]) == "*TRAITEND*") break;
    if (title) {
      title = false;
      continue;
    }
    if (tokens.size() <= column) continue;
    records.push_back({tokens[column], has_env ? tokens[0] : std::string(), reading.CurrentLine()});
  }
  return records;
}

std::string MisspeltIndividualNote(const SectionRecord& unknown,
                                   const std::vector<std::string>& names,
                                   const std::vector<SectionRecord>& records,
                                   const ReadPlace& place) {
  std::map<std::string, bool> named;
  for (const SectionRecord& record : records) named.emplace(KeyOf(record.name, record.env), true);
  std::vector<std::string> unnamed;
  for (const std::string& name : names) {
    if (named.count(KeyOf(name, unknown.env)) == 0) unnamed.push_back(Upper(name));
  }
  // A name of one or two characters is one letter off too many others to tell a misspelling.
  if (unknown.name.size() < 3) return std::string();
  const std::string nearest = NearestWord(Upper(unknown.name), unnamed);
  if (nearest.empty()) return std::string();
  std::string name = nearest;
  for (const std::string& candidate : names) {
    if (Upper(candidate) == nearest) name = candidate;
  }
  const std::size_t line = input_checks::LineOfOccurrence(place.File().Path(), name, 1);
  return "\nNo trait record" +
         (unknown.env.empty() ? std::string()
                              : " in environment " + input_checks::Excerpt(unknown.env)) +
         " names ind. " + input_checks::Excerpt(name) +
         (line == 0 ? std::string() : " of the marker genotype row in line " + Number(line)) +
         ": is one of the two names misspelt?";
}
