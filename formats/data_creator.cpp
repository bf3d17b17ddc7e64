// The data factory: scans the data file for the description of the population, chooses the
// population class with its population code and cross information, and loads it.
#include "formats/data_creator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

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
#include "formats/data_files.h"
#include "formats/format_mapmaker.h"
#include "formats/format_own.h"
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

// The keywords of a data file's description of its population, each a whole word compared
// after upper-casing.
enum DescriptionKey { kOrganismKey, kMultiwayKey, kPopulationKey, kCrossKey, kTypeKey, kTraitKey };
constexpr int kKeyCount = 6;
constexpr const char* kKeyWords[kKeyCount] = {"_ORGANISM", "_MULTIWAYCROSS", "_POPULATION",
                                              "-CROSS",    "TYPE",           "_TRAITNUMBER"};
using KeySet = std::array<bool, kKeyCount>;

// The outcome of looking for a keyword word in the data file.
struct KeywordLine {
  bool found = false;
  std::size_t line = ReadPlace::npos;  // 0-based, when found
  std::string rest;                    // the text behind the word on its line
};

// The tokens of the rest of the keyword's line, split at delimiters; none for a keyword not
// found.
std::vector<std::string> TokensOf(const KeywordLine& line, const char* delimiters = " ,\t;\n") {
  std::vector<std::string> tokens;
  if (line.found && StrSplit(line.rest, tokens, delimiters) == 0) tokens.clear();
  return tokens;
}

// Whether a "_TraitNumber" line settles the trait groups: nothing behind the keyword (a fault),
// or trait groups listed after the count. Any other line leaves the question to the next one.
bool SettlesTraitGroups(const std::string& rest) {
  std::vector<std::string> tokens;
  if (StrSplit(rest, tokens, " \t") == 0 || tokens.empty()) return true;
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    std::vector<std::string> groups;
    if (StrSplit(tokens[k], groups, " ,\t;\n+") > 0) return true;
  }
  return false;
}

// Whether text holds key (upper case) ignoring case.
bool HoldsLetters(const std::string& text, std::string_view key) {
  auto same_letter = [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; };
  return std::search(text.begin(), text.end(), key.begin(), key.end(), same_letter) != text.end();
}

// Whether text holds the character c (a plain byte search).
bool HoldsChar(const std::string& text, char c) {
  return std::memchr(text.data(), c, text.size()) != nullptr;
}

// One pass over the lines of the file for the wanted keywords: for each, its first line as a
// whole word and the text behind it on that line (only the first occurrence of a keyword on a
// line counts); for "_TraitNumber" the first line that settles the trait groups. The pass ends
// when every wanted keyword is found. A line is split into words only when it holds the first
// character of a keyword still sought ('_' or '-') or the letters of a "TYPE" still sought.
std::array<KeywordLine, kKeyCount> FindKeywords(const InputFile& file, const KeySet& wanted) {
  std::array<KeywordLine, kKeyCount> found;
  int pending = 0;
  for (bool want : wanted) pending += want;
  auto sought = [&](int key) { return wanted[key] && !found[key].found; };
  WordCursor cursor(file);
  for (std::size_t line = 0; line < file.LineCount() && pending > 0; ++line) {
    const std::string& text = file.Line(line);
    const bool seek_underscore = sought(kOrganismKey) || sought(kMultiwayKey) ||
                                 sought(kPopulationKey) || sought(kTraitKey);
    if (!(seek_underscore && HoldsChar(text, '_')) && !(sought(kCrossKey) && HoldsChar(text, '-')) &&
        !(sought(kTypeKey) && HoldsLetters(text, kKeyWords[kTypeKey]))) {
      continue;
    }
    KeySet seen_on_line{};
    cursor.SeekLine(line);
    std::string_view word;
    while (pending > 0 && cursor.NextWord(word) && cursor.LineIndex() == line) {
      for (int key = 0; key < kKeyCount; ++key) {
        if (!sought(key) || seen_on_line[key] || !SameUpper(word, kKeyWords[key])) continue;
        seen_on_line[key] = true;
        std::string rest = text.substr(static_cast<std::size_t>(word.data() - text.data()) +
                                       word.size());
        if (key == kTraitKey && !SettlesTraitGroups(rest)) continue;
        found[key] = KeywordLine{true, line, std::move(rest)};
        --pending;
      }
    }
  }
  return found;
}

// The first line of one keyword.
KeywordLine FindKeyword(const InputFile& file, DescriptionKey key) {
  KeySet wanted{};
  wanted[key] = true;
  return FindKeywords(file, wanted)[key];
}

int OrganismOf(const KeywordLine& line) {
  const std::vector<std::string> tokens = TokensOf(line);
  if (tokens.empty()) return kPlant;
  const std::string organism = Upper(tokens[0]);
  if (organism == "SILKWORM") return kSilkworm;
  if (organism == "ANIMAL") return kAnimal;
  return kPlant;
}

int ParentsOf(const InputFile& file, const KeywordLine& line) {
  if (!line.found) return 0;
  const std::vector<std::string> tokens = TokensOf(line);
  bool whole = false;
  const int parents = tokens.empty() ? 0 : IntPrefix(tokens[0], &whole);
  if (whole && parents == 2) return 0;
  if (whole && parents == 4) return 1;
  if (whole && parents == 8) return 2;
  throw Error(NamedAt("Invalid number after the key word \"_MultiwayCross\" in the data file!",
                      file, "data", line.line, tokens.empty() ? "" : tokens[0]));
}

std::string PopulationOf(const InputFile& file, const KeywordLine& line) {
  if (!line.found) {
    const ReadPlace place(file, "data");
    throw Error(MissingOwnDataKeyword("_Population", place));
  }
  const std::vector<std::string> tokens = TokensOf(line);
  if (tokens.empty()) {
    throw Error(
        NamedAt("Can not find the population type after the key word \"_Population\" in data file!",
                file, "data", line.line));
  }
  return tokens[0];
}

// The upper-cased value after "-cross" in a QTL Cartographer cross file.
std::string CartCrossOf(const KeywordLine& line) {
  const std::vector<std::string> tokens = TokensOf(line);
  if (tokens.empty()) throw Error("Can not find the key word \"-cross\" in data file!");
  return Upper(tokens[0]);
}

// The own population name of the QTL Cartographer cross value of the "-cross" line.
std::string CartPopulationOf(const InputFile& file, const KeywordLine& line) {
  const std::string cross = CartCrossOf(line);
  std::string name;
  const CartCrossStatus status = CartCrossToPopName(cross, name);
  if (status == CartCrossStatus::no_backcross) {
    const std::string written = TokensOf(line)[0];
    throw Error(NamedAt(CartNoBackcrossText(written), file, "data", line.line, written));
  }
  if (status != CartCrossStatus::ok) {
    const std::string written = TokensOf(line)[0];
    // R/qtl's write.cross(format = "qtlcart") writes its four-way cross, the offspring of two F1
    // hybrids of four inbred parents, as "-cross 4way": QTL Cartographer has no such cross type,
    // and its genotypes (which of each F1's two alleles an individual received) are none of a
    // population of two inbred parents.
    const std::string four_way =
        cross == "4WAY" ? " A four-way cross (as R/qtl writes it, the offspring of two F1 hybrids "
                          "of four inbred parents) is no cross type of QTL Cartographer and no "
                          "population this program maps."
                        : std::string();
    throw Error(NamedAt("Invalid population type in data file!\nThe cross type \"" +
                            input_checks::Excerpt(written) +
                            "\" after \"-cross\" is none this program knows." + four_way + " " +
                            CartCrossTypesText(),
                        file, "data", line.line, written));
  }
  return name;
}

// Type word and the word after it on the "data type" line of a MapMaker/QTL file, upper-cased.
void MapMakerTypeOf(const InputFile& file, const KeywordLine& line, std::string& type,
                    std::string& qualifier) {
  if (!line.found || line.rest.find_first_not_of(" \t\r\v\f") == std::string::npos) {
    throw Error("Can not find the key word \"data type\" in data file!");
  }
  const std::vector<std::string> tokens = TokensOf(line);
  if (tokens.empty()) {
    throw Error(
        NamedAt("Can not find the population type after key word \"data type\" in data file!", file,
                "data", line.line));
  }
  type = Upper(tokens[0]);
  qualifier = tokens.size() > 1 ? Upper(tokens[1]) : std::string();
  // A second word that does not fit the first would change the population without a word.
  if (!MapMakerKnownPhrase(type, qualifier)) {
    throw Error(NamedAt(MapMakerUnknownPhraseText(tokens[0], tokens[1]), file, "data", line.line,
                        tokens[1]));
  }
}

// The trait groups from the "_TraitNumber" line that settles them (none found: no groups).
bool TraitGroupsOf(const InputFile& file, const KeywordLine& line) {
  if (!line.found) return false;
  if (TokensOf(line, " \t").empty()) {
    throw Error(
        NamedAt("data_creator:: No traits found after \"_TraitNumber\" in data file! "
                "data_creator::read_trait_type\nThe line of \"_TraitNumber\" gives no number "
                "of traits.",
                file, "data", line.line));
  }
  return true;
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
const char* const kInvalidPopulation = "Invalid population type in data file!";
const char* const kPopulationTypes =
    "The population types are DH, RI (or RIL), B1 (or BC1, BC), B2 (or BC2), F2 (or IF2DH, "
    "PF2DH), IF2RI (or PF2RI), RIB1 (or RIBC1), RIB2 (or RIBC2), RIX, and names of generation "
    "steps B1 to B4, F and D (a BxFy cross, such as B1F), in any case.";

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
      throw Error(kInvalidPopulation);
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

int read_organism(const InputFile& file) { return OrganismOf(FindKeyword(file, kOrganismKey)); }

int read_multiway(const InputFile& file) {
  return ParentsOf(file, FindKeyword(file, kMultiwayKey));
}

std::string read_pop_own(const InputFile& file) {
  return PopulationOf(file, FindKeyword(file, kPopulationKey));
}

std::string read_pop_cart(const InputFile& file) {
  return CartPopulationOf(file, FindKeyword(file, kCrossKey));
}

std::string read_pop_mm(const InputFile& file) {
  std::string type, qualifier;
  MapMakerTypeOf(file, FindKeyword(file, kTypeKey), type, qualifier);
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
  return TraitGroupsOf(file, FindKeyword(file, kTraitKey));
}

// All keywords in one pass over the file; the faults are raised in the order of the single
// scans above.
DataDescription describe(FileDialect format, const InputFile& file) {
  KeySet wanted{};
  wanted[kOrganismKey] = wanted[kMultiwayKey] = wanted[kTraitKey] = true;
  if (format == FileDialect::own) wanted[kPopulationKey] = true;
  if (format == FileDialect::qtl_cartographer) wanted[kCrossKey] = true;
  if (format == FileDialect::mapmaker) wanted[kTypeKey] = true;
  const std::array<KeywordLine, kKeyCount> lines = FindKeywords(file, wanted);

  DataDescription description;
  description.organism = OrganismOf(lines[kOrganismKey]);
  description.parents = ParentsOf(file, lines[kMultiwayKey]);
  // Recombinant inbred lines by sib mating, as MapMaker/QTL and QTL Cartographer name them, are
  // those of animals.
  bool sib_mating = false;
  switch (format) {
    case FileDialect::own:
      description.name = PopulationOf(file, lines[kPopulationKey]);
      break;
    case FileDialect::qtl_cartographer: {
      description.name = CartPopulationOf(file, lines[kCrossKey]);
      sib_mating = CartSibMating(CartCrossOf(lines[kCrossKey]));
      break;
    }
    case FileDialect::mapmaker: {
      std::string type, qualifier;
      MapMakerTypeOf(file, lines[kTypeKey], type, qualifier);
      description.name = MapMakerPopName(type, qualifier);
      sib_mating = MapMakerSibMating(type, qualifier);
      break;
    }
    default:
      throw Error("Invalid format of data file!");
  }
  description.groups = TraitGroupsOf(file, lines[kTraitKey]);
  if (sib_mating) description.organism = kAnimal;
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
        // A QTL Cartographer input file is named as such before its header is looked at.
        if (format == FileDialect::qtl_cartographer) {
          const std::string input_file = CartInputFileRefusal(file, "data");
          if (!input_file.empty()) throw Error(input_file);
        }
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
    const bool unknown = std::string(error.what()) == kInvalidPopulation;
    throw Error(error.what() + std::string("\nThe population type of the data file \"") +
                data_path + "\" is \"" + input_checks::Excerpt(name) + "\"." +
                (unknown ? std::string(" ") + kPopulationTypes : std::string()));
  }
  std::string reason;
  if (!FileCanOpen(map_path.c_str(), false, &reason)) {
    throw Error("Can not open the map file \"" + map_path + "\" !" +
                (reason.empty() ? std::string() : "\n" + reason));
  }
  ReadFiles(*population, map_path, file, settings);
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
