// Reader of the marker data file of linkage grouping.
#include "linkage/linkage_data.h"

#include <map>
#include <sstream>

#include "formats/format_own.h"
#include "formats/reader_tokens.h"
#include "formats/record_notes.h"
#include "numerics/error.h"
#include "numerics/text.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"
#include "population/value_text.h"

const char* const generation_names[5] = {"P1", "P2", "F1", "F1P1", "F1P2"};

namespace {

std::string Number(long long value) { return std::to_string(value); }

// The header lines that the trait section of the own data format needs; the grouped data file
// repeats them.
bool IsTraitHeaderKeyword(std::string word) {
  StrUpper(word);
  return word == "_OBSERVATIONS" || word == "_TRAITNUMBER" || word == "_ENVIRONMENTS" ||
         word == "_REPLICATIONS";
}

}  // namespace

linkage_data::linkage_data(const std::string& path) : path_(path) { read(path); }

// The code of every class named on the "_MarkerCode" line, by its name (as the mapping run
// reads the line), at the class's position P1, P2, F1, F1P1, F1P2; a class the line does not
// name keeps no code. One code for two classes would make the classes one: it is refused.
void linkage_data::set_marker_codes(const std::vector<std::string>& tokens) {
  marker_codes_.assign(5, '\0');
  for (const std::string& token : tokens) {
    const std::size_t equals = token.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = token.substr(0, equals);
    for (int k = 0; k < 5; ++k) {
      if (name != generation_names[k]) continue;
      const std::size_t last = token.rfind('=');
      marker_codes_[k] = last + 1 < token.size() ? token[last + 1] : '\0';
      break;
    }
  }
  for (int a = 0; a < 5; ++a) {
    for (int b = a + 1; b < 5; ++b) {
      if (marker_codes_[a] == '\0' || marker_codes_[a] != marker_codes_[b]) continue;
      throw Error("The marker code \"" + std::string(1, marker_codes_[a]) + "\" is given to " +
                  generation_names[a] + " and " + generation_names[b] +
                  " in data file: every class needs a code of its own!");
    }
  }
}

void linkage_data::read(const std::string& path) {
  const InputFile file =
      input_checks::LoadInputFile(path, "Can not open the data file \"" + path + "\" !");
  std::istringstream in(file.Text());
  ReadPlace place(file, "marker data");
  place.Follow(in);
  ReadNamingPlace(place, [&] { read(in, place); });
  // The trait section goes on to the grouped data file: what a mapping run would refuse in it
  // is refused before anything is grouped, by the run's own reading. The records of RIX
  // populations name crosses of the strains, which the run links to them itself.
  std::string name = population_name_;
  StrUpper(name);
  const bool trait_part = text_after_markers_.find_first_not_of(" \t\r\n") != std::string::npos;
  // Header lines of the trait section announce one: the grouped data file would carry them
  // without it, which a run refuses as it refuses a trait part without "*TraitBegin*".
  const bool announced = !other_header_lines_.empty();
  try {
    CheckTraitSection(file, "marker data", name == "RIX" ? nullptr : &individual_names_,
                      trait_part || announced);
  } catch (const Error& error) {
    // Only the refusal of the announced section gets the note.
    if (trait_part || !announced) throw;
    const std::string keyword = SplitFields(other_header_lines_[0])[0];
    throw Error(std::string(error.what()) + "\nThe header announces trait records (\"" +
                input_checks::Excerpt(keyword) + "\" in line " +
                Number(other_header_line_numbers_[0] + 1) +
                ") but no trait section follows \"*MarkerEnd*\": add the section, or leave the "
                "header lines of the trait section out of marker data without trait records.");
  }
}

void linkage_data::read(std::istream& in, ReadPlace& place) {
  // The line of each header keyword read, to name both lines of a keyword given twice.
  std::map<std::string, std::size_t> keyword_lines;
  auto once = [&](const std::string& word, const std::string& as_written) {
    const std::size_t line = place.CurrentLine();
    const auto [seen, first] = keyword_lines.emplace(word, line);
    if (first) return;
    place.At(line, as_written);
    throw Error("The key word \"" + as_written + "\" is given twice in data file, in lines " +
                Number(seen->second + 1) + " and " + Number(line + 1) + "!");
  };

  bool has_population = false, has_genotypes = false, has_total = false, has_code = false,
       begun = false;
  std::string word;
  while (in >> word) {
    const std::string as_written = word;
    StrUpper(word);
    if (word == "*MARKERBEGIN*") {
      begun = true;
      break;
    }
    if (word == "_POPULATION" || word == "_GENOTYPES" || word == "_TOTALMARKER" ||
        word == "_MARKERCODE" || IsTraitHeaderKeyword(word)) {
      once(word, as_written);
    }
    if (word == "_POPULATION") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty())
        throw Error("No population name found after \"_Population\" in data file");
      population_name_ = tokens[0];
      has_population = true;
    } else if (word == "_GENOTYPES") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_Genotypes\" in data file");
      place.Token(tokens[0]);
      n_individuals_ = HeaderCount(tokens[0], "Invalid genotype number in data file!");
      if (n_individuals_ < 1) throw Error("Invalid genotype number in data file!");
      has_genotypes = true;
    } else if (word == "_TOTALMARKER") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.empty()) throw Error("No number found after \"_TotalMarker\" in data file");
      place.Token(tokens[0]);
      n_markers_ = HeaderCount(tokens[0], "Invalid total marker number in data file!");
      if (n_markers_ < 1) throw Error("Invalid total marker number in data file!");
      has_total = true;
    } else if (word == "_MARKERCODE") {
      const std::vector<std::string> tokens = RestOfLine(in);
      if (tokens.size() > 5) throw Error("Too many marker codes specified in data file!");
      if (tokens.size() < 2) throw Error("Too few marker codes specified in data file!");
      set_marker_codes(tokens);
      has_code = true;
    } else if (IsTraitHeaderKeyword(word)) {
      other_header_line_numbers_.push_back(place.CurrentLine());
      std::string rest;
      std::getline(in, rest);
      other_header_lines_.push_back(as_written + rest);
    }
  }
  // A required keyword not found is named with the word of the file that most likely
  // misspells it.
  static const std::vector<std::string> kWords = {
      "_Population",  "_Genotypes",    "_TotalMarker",  "_MarkerCode",   "_Observations",
      "_TraitNumber", "_Environments", "_Replications", "*MarkerBegin*", "*MarkerEnd*"};
  auto missing = [&](const char* keyword) {
    const bool header = keyword[0] == '_' || std::string(keyword) == "*MarkerBegin*";
    return Error("Can not find the key word \"" + std::string(keyword) + "\" in data file!" +
                 MisspeltKeywordNote(keyword, kWords, place, header ? "*MarkerBegin*" : ""));
  };
  if (!begun) throw missing("*MarkerBegin*");
  if (!has_population) throw missing("_Population");
  if (!has_genotypes) throw missing("_Genotypes");
  if (!has_total) throw missing("_TotalMarker");
  if (!has_code) throw missing("_MarkerCode");
  // The analyses look the five classes up by position; a class the file does not code
  // matches no genotype.
  marker_codes_.resize(5, '\0');

  const long long m = n_markers_;
  const long long n = n_individuals_;
  long long e = 0;
  bool ended = false;
  std::string line;
  std::vector<std::string> tokens;
  std::vector<std::size_t> record_lines;  // the line of each individual's record
  std::vector<SectionRecord> records;     // the individual of each record, with its line
  while (std::getline(in, line)) {
    tokens.clear();
    const long long f = StrSplit(line, tokens, kFieldDelimiters);
    if (f == 0) continue;
    const std::string head = tokens[0];
    StrUpper(tokens[0]);
    if (tokens[0] == "*MARKEREND*") {
      ended = true;
      text_after_markers_line_ = place.CurrentLine() + 1;
      break;
    }
    if (e == 0) {
      if (f < m + 2) throw Error(Number(m + 2 - f) + " marker name(s) absent in data file!");
      if (f > m + 2) throw Error(std::string("Too many marker names specified in data file!"));
      marker_names_.assign(tokens.begin() + 2, tokens.end());
      // The grouped data file names every marker in one line, which a mapping run refuses
      // when a name comes twice: refused here with the run's message.
      const std::string repeated = input_checks::RepeatedMarkerText(marker_names_, "data", path_);
      if (!repeated.empty()) throw Error(repeated);
      // Sized only now: the name line has shown that the file really holds m markers.
      genotypes_.assign(m, {});
      e = 1;
      continue;
    }
    // A record whose first word misspells "*MarkerEnd*" is refused with a note naming it.
    auto record_error = [&](const std::string& text) {
      return Error(text + KeywordTypoNote(head, place.CurrentLine(), "*MarkerEnd*", kWords, place));
    };
    const std::string& name = tokens[0];
    individual_names_.push_back(name);
    record_lines.push_back(place.CurrentLine());
    records.push_back({head, std::string(), place.CurrentLine()});
    const char sex = f > 1 ? tokens[1][0] : '\0';
    if (sex != '0' && sex != '1' && sex != '2') {
      throw record_error("Invalid sex of " + Number(e) + "th ind. in data file!");
    }
    sex_codes_.push_back(sex);
    if (e >= n + 1) {
      const std::string repeated =
          RepeatedRecordNote(records, "marker genotype rows", false, place);
      throw record_error("Too many marker genotype data lines specified in data file!" + repeated);
    }
    if (f < m + 2) {
      throw record_error(Number(m + 2 - f) + " marker data of the " + Number(e) +
                         "th ind. absent in data file!");
    }
    if (f > m + 2)
      throw record_error("Too many marker data of ind. " + name + " specified in data file!");
    for (long long i = 0; i < m; ++i) {
      const char code = tokens[i + 2][0];
      bool known = code == '.';
      for (const char declared : marker_codes_)
        known = known || (declared != '\0' && code == declared);
      if (!known) {
        place.Token(tokens[i + 2]);
        throw record_error("Invalid marker type at marker \"" + marker_names_[i] + "\" of ind. " +
                           name + " in data file!");
      }
      genotypes_[i].push_back(code);
    }
    ++e;
  }
  if (!ended) throw missing("*MarkerEnd*");
  if (e < n + 1) {
    throw Error("Marker genotype data of " + Number(n + 1 - e) +
                " individual(s) absent in data file!" +
                MissingGenotypeRowNote(records, n + 1 - e, header_says_yes("_ENVIRONMENTS"),
                                       header_says_yes("_REPLICATIONS"), place));
  }
  // The grouped data file carries the marker records under their names, and a mapping run
  // refuses a name given to two of them (the trait records of the name could belong to
  // either): refused here with the run's message.
  RefuseRepeatedIndividual(individual_names_, record_lines, place);
  // What follows the marker section (a trait section) is kept for the grouped data file.
  std::ostringstream rest;
  rest << in.rdbuf();
  text_after_markers_ = rest.str();
}

// Whether the header line of the trait section keyword (upper-cased) reads "yes".
bool linkage_data::header_says_yes(const std::string& keyword) const {
  for (const std::string& line : other_header_lines_) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() > 1 && Upper(fields[0]) == keyword) return IsYes(fields[1]);
  }
  return false;
}

bool linkage_data::is_unsexed() const {
  if (sex_codes_.empty()) return true;
  const bool unsexed = sex_codes_[0] == '0';
  for (std::size_t k = 1; k < sex_codes_.size(); ++k) {
    if ((sex_codes_[k] == '0') != unsexed) {
      // The individual's line: the first line that holds its name.
      const std::size_t line = input_checks::LineOfOccurrence(path_, individual_names_[k], 1);
      throw Error("Invalid \"sex\" type of individual " + individual_names_[k] +
                  " in marker data file!\nIn " +
                  (line == 0 ? std::string("the") : "line " + Number(line) + " of the") +
                  " marker data file \"" + path_ + "\", at \"" + std::string(1, sex_codes_[k]) +
                  "\".");
    }
  }
  return unsexed;
}

int linkage_data::pop_code() const {
  std::string name = population_name_;
  StrUpper(name);
  if (name == "DH") return 1;
  if (name == "RI" || name == "RIL") return 2;
  if (name == "F2" || name == "IF2DH" || name == "IF2RI" || name == "RIX") return 3;
  if (name == "B1" || name == "BC1") return 4;
  if (name == "B2" || name == "BC2") return 5;
  return 6;
}

void linkage_data::parse_generations(std::vector<int>& kinds) const {
  kinds.clear();
  std::string name = population_name_;
  StrUpper(name);
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (name[k] == 'F') {
      kinds.push_back(1);
    } else if (name[k] == 'B' && k + 1 < name.size() &&
               (name[k + 1] == '1' || name[k + 1] == '2')) {
      kinds.push_back(name[k + 1] == '1' ? 2 : 3);
      ++k;
    } else {
      throw Error("Invalid population type in data file!\nIn the marker data file \"" + path_ +
                  "\", at \"" + input_checks::Excerpt(population_name_) + "\".");
    }
  }
}
