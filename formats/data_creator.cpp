// The data factory: scans the data file for the description of the population, chooses the
// population class with its population code and cross information, and loads it.
#include "formats/data_creator.h"

#include <algorithm>

#include "numerics/error.h"
#include "numerics/text.h"
#include "platform/file_access.h"
#include "population/data_bc.h"
#include "population/data_bc_sw.h"
#include "population/data_bxfy.h"
#include "population/data_dh.h"
#include "population/data_dh4.h"
#include "population/data_f2.h"
#include "population/data_f2_sw.h"
#include "population/data_fb4_sw.h"
#include "population/data_if2ri.h"
#include "population/data_if2ri4.h"
#include "population/data_mv.h"
#include "population/data_mv_rix.h"
#include "population/data_ri.h"
#include "population/data_ri4.h"
#include "population/data_ri4_sib.h"
#include "population/data_ri8.h"
#include "population/data_ri8_sib.h"
#include "population/data_ri_sib.h"
#include "population/data_ribc.h"
#include "population/data_rix.h"
#include "population/data_rix4.h"
#include "formats/format_mapmaker.h"
#include "formats/format_qtlcart.h"
#include "population/input_checks.h"
#include "population/input_file.h"
#include "population/read_place.h"

namespace data_creator {

namespace {

const int kSilkworm = 0;
const int kPlant = 2;
const int kAnimal = 3;

// True when word, upper-cased, equals the upper-case key.
bool SameUpper(std::string_view word, const char* key) {
  std::size_t k = 0;
  for (; k < word.size(); ++k) {
    const char c = word[k] >= 'a' && word[k] <= 'z' ? char(word[k] - 32) : word[k];
    if (key[k] == '\0' || c != key[k]) return false;
  }
  return key[k] == '\0';
}

// From line `from` on, the first whole word equal to key ignoring case (key is upper case):
// returns its line, the file's line count when there is none, and the text behind the word in
// rest. Lines that do not hold the key's letters at all are passed over without splitting.
std::size_t FindKeywordFrom(const InputFile& file, std::size_t from, const char* key,
                            std::string& rest) {
  const std::string_view upper_key(key);
  auto same_letter = [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; };
  WordCursor cursor(file);
  for (std::size_t line = from; line < file.LineCount(); ++line) {
    const std::string& text = file.Line(line);
    if (std::search(text.begin(), text.end(), upper_key.begin(), upper_key.end(), same_letter) ==
        text.end()) {
      continue;
    }
    cursor.SeekLine(line);
    std::string_view word;
    while (cursor.NextWord(word) && cursor.LineIndex() == line) {
      if (SameUpper(word, key)) {
        cursor.NextLine(rest);
        return line;
      }
    }
  }
  return file.LineCount();
}

// The outcome of looking for a keyword word in the data file.
struct KeywordLine {
  bool found = false;
  std::size_t line = ReadPlace::npos;  // 0-based, when found
  std::vector<std::string> tokens;     // of the rest of its line
  bool blank = true;                   // the rest of its line holds only white space
};

// The first word of the file equal to key after upper-casing, and the tokens of the rest of
// its line split at delimiters.
KeywordLine FindKeyword(const InputFile& file, const char* key,
                        const char* delimiters = " ,\t;\n") {
  KeywordLine result;
  std::string rest;
  const std::size_t line = FindKeywordFrom(file, 0, key, rest);
  if (line == file.LineCount()) return result;
  result.found = true;
  result.line = line;
  result.blank = rest.find_first_not_of(" \t\r\v\f") == std::string::npos;
  if (StrSplit(rest, result.tokens, delimiters) == 0) result.tokens.clear();
  return result;
}

// The upper-cased value after "-cross" in a QTL Cartographer cross file.
std::string read_cart_cross(const InputFile& file) {
  const KeywordLine line = FindKeyword(file, "-CROSS");
  if (line.tokens.empty()) throw Error("Can not find the key word \"-cross\" in data file!");
  return Upper(line.tokens[0]);
}

// Type word and the word after it on the "data type" line of a MapMaker/QTL file, upper-cased.
void read_mm_type(const InputFile& file, std::string& type, std::string& qualifier) {
  const KeywordLine line = FindKeyword(file, "TYPE");
  if (!line.found || line.blank) {
    throw Error("Can not find the key word \"data type\" in data file!");
  }
  if (line.tokens.empty()) {
    throw Error(
        NamedAt("Can not find the population type after key word \"data type\" in data file!", file,
                "data", line.line));
  }
  type = Upper(line.tokens[0]);
  qualifier = line.tokens.size() > 1 ? Upper(line.tokens[1]) : std::string();
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (name == candidate) return true;
  }
  return false;
}

// How to build the population: the class's constructor, its population code and cross
// information; or why no population is built.
using Maker = std::unique_ptr<data> (*)(FileDialect format, PopCode pop_type,
                                        const std::vector<int>& info);

template <class Population>
std::unique_ptr<data> Make(FileDialect format, PopCode pop_type, const std::vector<int>& info) {
  return std::make_unique<Population>(format, pop_type, info);
}

struct Choice {
  Maker make = nullptr;
  PopCode pop_type = PopCode::DH;
  std::vector<int> cross_info;
  std::string refusal;  // the message when make is null
};

Choice Build(Maker make, PopCode pop_type, std::vector<int> cross_info) {
  return Choice{make, pop_type, std::move(cross_info), std::string()};
}

Choice Refuse(const std::string& message) { return Choice{nullptr, PopCode::DH, {}, message}; }

const char* const kNotAvailable = "Method for such data is not available!";

// Two-parent populations, by the upper-cased name and the organism.
Choice ChooseTwoParent(const std::string& name, int organism) {
  if (name == "DH") return Build(Make<data_DH>, PopCode::DH, {-1});
  if (IsOneOf(name, {"RI", "RIL"})) {
    return Build(organism == kAnimal ? Make<data_RI_sib> : Make<data_RI>, PopCode::RI,
                 std::vector<int>(10, 0));
  }
  if (IsOneOf(name, {"B1", "BC1", "BC"})) {
    if (organism == kSilkworm) return Build(Make<data_BC_SW>, PopCode::BC1, {1});
    if (organism == kAnimal) return Refuse(kNotAvailable);
    return Build(Make<data_BC>, PopCode::BC1, {1});
  }
  if (IsOneOf(name, {"B2", "BC2"})) return Build(Make<data_BC>, PopCode::BC2, {2});
  if (IsOneOf(name, {"F2", "IF2DH", "PF2DH"})) {
    if (organism == kSilkworm) return Build(Make<data_F2_SW>, PopCode::F2, {0});
    if (organism == kAnimal) return Refuse(kNotAvailable);
    return Build(Make<data_F2>, PopCode::F2, {0});
  }
  if (IsOneOf(name, {"IF2RI", "PF2RI"})) return Build(Make<data_IF2RI>, PopCode::IF2RI, {-2});
  if (name == "RIX") return Build(Make<data_RIX>, PopCode::RIX, {-5});
  if (IsOneOf(name, {"RIBC1", "RIB1"})) return Build(Make<data_RIBC>, PopCode::RIBC1, {-3});
  if (IsOneOf(name, {"RIBC2", "RIB2"})) return Build(Make<data_RIBC>, PopCode::RIBC2, {-4});
  if (name == "FB4" && organism == kSilkworm) return Build(Make<data_FB4_SW>, PopCode::F2, {0});
  return Build(Make<data_BxFy>, PopCode::BxFy, generation_steps(name));
}

// Populations of four or eight parents, by the upper-cased name and the organism.
Choice ChooseMultiway(const std::string& name, int parents_code, int organism) {
  const bool eight = parents_code == 2;
  const bool has_class =
      IsOneOf(name, {"RI", "RIL"}) || (!eight && IsOneOf(name, {"DH", "IF2RI", "PF2RI", "RIX"}));
  if (!has_class) {
    if (IsOneOf(name, {"DH", "IF2RI", "PF2RI", "RIX"})) return Refuse(kNotAvailable);
    generation_steps(name);  // raises the message for a name that is no population
    return Refuse(kNotAvailable);
  }
  if (name == "RIX") return Build(Make<data_RIX4>, PopCode::RIX, {-5});
  if (name == "DH") return Build(Make<data_DH4>, PopCode::DH, {-1});
  if (IsOneOf(name, {"IF2RI", "PF2RI"})) return Build(Make<data_IF2RI4>, PopCode::IF2RI, {-2});
  const bool sib = organism == kAnimal;
  if (eight) {
    return Build(sib ? Make<data_RI8_sib> : Make<data_RI8>, PopCode::RI, std::vector<int>(10, 0));
  }
  return Build(sib ? Make<data_RI4_sib> : Make<data_RI4>, PopCode::RI, std::vector<int>(10, 0));
}

}  // namespace

std::vector<int> generation_steps(const std::string& name) {
  const std::string upper = Upper(name);
  std::vector<int> steps;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char step = upper[i];
    if (step == 'B' && i + 1 < upper.size() && upper[i + 1] >= '1' && upper[i + 1] <= '4') {
      steps.push_back(upper[++i] - '0');
    } else if (step == 'F') {
      steps.push_back(0);
    } else if (step == 'D') {
      steps.push_back(-1);
    } else {
      throw Error("Invalid population type in data file!");
    }
  }
  return steps;
}

InputFile load_data_file(const std::string& path) {
  std::string reason;
  InputFile file;
  if (!FileCanOpen(path.c_str(), false, &reason) || !file.Load(path, &reason)) {
    throw Error("Can not open the data file \"" + path + "\" !" +
                (reason.empty() ? std::string() : "\n" + reason));
  }
  return file;
}

int read_organism(const InputFile& file) {
  const KeywordLine line = FindKeyword(file, "_ORGANISM");
  if (line.tokens.empty()) return kPlant;
  const std::string organism = Upper(line.tokens[0]);
  if (organism == "SILKWORM") return kSilkworm;
  if (organism == "ANIMAL") return kAnimal;
  return kPlant;
}

int read_multiway(const InputFile& file) {
  const KeywordLine line = FindKeyword(file, "_MULTIWAYCROSS");
  if (!line.found) return 0;
  bool whole = false;
  const int parents = line.tokens.empty() ? 0 : IntPrefix(line.tokens[0], &whole);
  if (whole && parents == 2) return 0;
  if (whole && parents == 4) return 1;
  if (whole && parents == 8) return 2;
  throw Error(NamedAt("Invalid number after the key word \"_MultiwayCross\" in the data file!",
                      file, "data", line.line, line.tokens.empty() ? "" : line.tokens[0]));
}

std::string read_pop_own(const InputFile& file) {
  const KeywordLine line = FindKeyword(file, "_POPULATION");
  if (!line.found) throw Error("Can not find the key word \"_Population\" in data file!");
  if (line.tokens.empty()) {
    throw Error(
        NamedAt("Can not find the population type after the key word \"_Population\" in data file!",
                file, "data", line.line));
  }
  return line.tokens[0];
}

std::string read_pop_cart(const InputFile& file) {
  std::string name;
  const std::string cross = read_cart_cross(file);
  if (CartCrossToPopName(cross, name) != CartCrossStatus::ok) {
    throw Error("Invalid population type in data file!\nThe cross type \"" +
                input_checks::Excerpt(cross) + "\" after \"-cross\" in the data file \"" +
                file.Path() + "\" is none this program knows.");
  }
  return name;
}

std::string read_pop_mm(const InputFile& file) {
  std::string type, qualifier;
  read_mm_type(file, type, qualifier);
  return MapMakerPopName(type, qualifier);
}

std::string read_pop_type(FileDialect format, const InputFile& file) {
  switch (format) {
    case FileDialect::own:
      return read_pop_own(file);
    case FileDialect::qtl_cartographer:
      return read_pop_cart(file);
    case FileDialect::mapmaker:
      return read_pop_mm(file);
    default:
      throw Error("Invalid format of data file!");
  }
}

bool read_trait_type(const InputFile& file) {
  std::string rest;
  for (std::size_t line = FindKeywordFrom(file, 0, "_TRAITNUMBER", rest); line < file.LineCount();
       line = FindKeywordFrom(file, line + 1, "_TRAITNUMBER", rest)) {
    std::vector<std::string> tokens;
    if (StrSplit(rest, tokens, " \t") == 0 || tokens.empty()) {
      throw Error(
          NamedAt("data_creator:: No traits found after \"_TraitNumber\" in data file! "
                  "data_creator::read_trait_type",
                  file, "data", line));
    }
    for (std::size_t k = 1; k < tokens.size(); ++k) {
      std::vector<std::string> groups;
      if (StrSplit(tokens[k], groups, " ,\t;\n+") > 0) return true;
    }
  }
  return false;
}

DataDescription describe(FileDialect format, const InputFile& file) {
  DataDescription description;
  description.organism = read_organism(file);
  description.parents = read_multiway(file);
  description.name = read_pop_type(format, file);
  description.groups = read_trait_type(file);
  // Recombinant inbred lines by sib mating, as MapMaker/QTL and QTL Cartographer name them, are
  // those of animals.
  if (format == FileDialect::qtl_cartographer && CartSibMating(read_cart_cross(file)))
    description.organism = kAnimal;
  if (format == FileDialect::mapmaker) {
    std::string type, qualifier;
    read_mm_type(file, type, qualifier);
    if (MapMakerSibMating(type, qualifier)) description.organism = kAnimal;
  }
  return description;
}

int read_organism(const std::string& data_path) { return read_organism(load_data_file(data_path)); }
int read_multiway(const std::string& data_path) { return read_multiway(load_data_file(data_path)); }
std::string read_pop_type(FileDialect format, const std::string& data_path) {
  return read_pop_type(format, load_data_file(data_path));
}
std::string read_pop_own(const std::string& data_path) {
  return read_pop_own(load_data_file(data_path));
}
std::string read_pop_cart(const std::string& data_path) {
  return read_pop_cart(load_data_file(data_path));
}
std::string read_pop_mm(const std::string& data_path) {
  return read_pop_mm(load_data_file(data_path));
}
bool read_trait_type(const std::string& data_path) {
  return read_trait_type(load_data_file(data_path));
}

std::unique_ptr<data> construct(FileDialect format, const std::string& name, int organism,
                                int parents) {
  if (organism == kSilkworm && !IsOneOf(name, {"F2", "FB4", "B1", "BC1"})) {
    throw Error(kNotAvailable);
  }
  if (parents != 0 && !IsOneOf(name, {"DH", "RI", "RIL", "RIX", "IF2", "IF2RI", "PF2RI"})) {
    throw Error(kNotAvailable);
  }
  // Founder genotypes are written only in the own data format.
  if (parents != 0 && format != FileDialect::own) {
    throw Error("Multiway crosses (\"_MultiwayCross\") are read from the own data format only!");
  }
  const std::string upper = Upper(name);
  const Choice choice =
      parents == 0 ? ChooseTwoParent(upper, organism) : ChooseMultiway(upper, parents, organism);
  if (choice.make == nullptr) throw Error(choice.refusal);
  return choice.make(format, choice.pop_type, choice.cross_info);
}

std::unique_ptr<data> create(FileDialect format, const std::string& map_path,
                             const std::string& data_path, AnalysisSettings& settings) {
  InputFile file;
  DataDescription description;
  input_checks::ReadWithDialectHint(
      [&] {
        file = load_data_file(data_path);
        ReadPlace place(file, "data");
        place.WholeFile();
        ReadNamingPlace(place, [&] { description = describe(format, file); });
      },
      data_path, format, "data");
  const std::string& name = description.name;
  std::unique_ptr<data> population;
  try {
    population = construct(format, name, description.organism, description.parents);
  } catch (const Error& error) {
    throw Error(error.what() + std::string("\nThe population type of the data file \"") +
                data_path + "\" is \"" + input_checks::Excerpt(name) + "\".");
  }
  std::string reason;
  if (!FileCanOpen(map_path.c_str(), false, &reason)) {
    throw Error("Can not open the map file \"" + map_path + "\" !" +
                (reason.empty() ? std::string() : "\n" + reason));
  }
  population->ReadFiles(map_path, file, settings);
  // Trait groups: the groups are presented to the analyses as traits of their own.
  if (description.groups && g_nOpenMode == 0) {
    try {
      if (Upper(name) == "RIX") return std::make_unique<data_MV_RIX>(std::move(population), file);
      return std::make_unique<data_MV>(std::move(population), file);
    } catch (const Error& error) {
      throw Error(NamedAt(error.what(), file, "data", ReadPlace::npos));
    }
  }
  return population;
}

}  // namespace data_creator
