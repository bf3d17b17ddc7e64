// The data types of the MapMaker/QTL raw data file ("data type" line) and their own population
// names. The readers are formats/format_mapmaker_map.cpp and
// formats/format_mapmaker_data.cpp.
#include "formats/format_mapmaker.h"

#include "numerics/text.h"
#include "population/input_checks.h"

namespace {

// The two-word data types, in upper case.
struct Phrase {
  const char* type;
  const char* qualifier;
};
// Both MapMakerKnownPhrase and MapMakerUnknownPhraseText walk this table, so a phrase added here
// is both accepted and listed in the refusal.
constexpr Phrase kPhrases[] = {
    {"F2", "INTERCROSS"}, {"F2", "BACKCROSS"}, {"BC1", "BACKCROSS"},
    {"B1", "BACKCROSS"},  {"BC", "BACKCROSS"}, {"BC2", "BACKCROSS"},
    {"B2", "BACKCROSS"},  {"RI", "SELF"},      {"RI", "SIB"},
};

std::string Lower(std::string text) {
  // Only the ASCII letters A to Z are lowered, by adding 32; every other byte is kept as it is.
  for (char& c : text) c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  return text;
}

}  // namespace

std::string MapMakerPopName(const std::string& type, const std::string& qualifier) {
  // For example, "F2 BACKCROSS" gives "B1", while "F2 INTERCROSS" or "F2" alone gives "F2"; "BC2
  // BACKCROSS" stays "BC2".
  if (type == "F2") return qualifier == "BACKCROSS" ? "B1" : "F2";
  return type;
}

bool MapMakerSibMating(const std::string& type, const std::string& qualifier) {
  return type == "RI" && qualifier == "SIB";
}

bool MapMakerKnownPhrase(const std::string& type, const std::string& qualifier) {
  // A type without a second word passes here whatever the type is.
  if (qualifier.empty()) return true;
  for (const Phrase& phrase : kPhrases) {
    if (type == phrase.type && qualifier == phrase.qualifier) return true;
  }
  return false;
}

std::string MapMakerUnknownPhraseText(const std::string& type, const std::string& qualifier) {
  // The type is upper-cased to match the table. For type "ri", qualifier "cross", the two RI
  // entries make after read "self" or "sib".
  const std::string upper = Upper(type);
  std::string after;
  std::string all;
  for (const Phrase& phrase : kPhrases) {
    const std::string text = Lower(phrase.type) + " " + Lower(phrase.qualifier);
    // all lists every phrase in table order, comma-separated.
    all += (all.empty() ? "" : ", ") + text;
    if (upper == phrase.type)
      after += (after.empty() ? "\"" : " or \"") + Lower(phrase.qualifier) + "\"";
  }
  const std::string words = input_checks::Excerpt(type) + " " + input_checks::Excerpt(qualifier);
  return "The data type \"" + words + "\" is none this program reads: " +
         (after.empty() ? "\"" + input_checks::Excerpt(type) + "\" takes no second word"
                        : "after \"" + input_checks::Excerpt(type) + "\" it reads " + after) +
         ". The data types are " + all +
         ", and a population type alone (as dh, ri or f2, an F2 intercross)!";
}
