// The cross types of the QTL Cartographer cross file ("-cross" values) and their own
// population names. The readers are formats/format_qtlcart_map.cpp and
// formats/format_qtlcart_data.cpp, the writers formats/format_qtlcart_write.cpp.
#include "formats/format_qtlcart.h"

#include <algorithm>
#include <string>

#include "formats/reader_tokens.h"
#include "population/input_file.h"

namespace {

// Joins count copies of unit; a count of zero or less gives the empty string. CartCrossToPopName
// uses it to spell a backcross generation, and PopNameToCartCross uses it to test one.
std::string Repeat(const std::string& unit, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += unit;
  return text;
}

// Whether text holds "filetype" in any case.
bool HoldsFiletype(const std::string& text) {
  // Only the line's letters a to z are upper-cased, by subtracting 32, and the key is already
  // upper case. The search is a quick check before the line is split into words.
  static const std::string key = "FILETYPE";
  return std::search(text.begin(), text.end(), key.begin(), key.end(), [](char a, char b) {
           return (a >= 'a' && a <= 'z' ? char(a - 32) : a) == b;
         }) != text.end();
}

}  // namespace

std::string CartInputFileRefusal(const InputFile& file, const std::string& kind) {
  for (std::size_t i = 0; i < file.LineCount(); ++i) {
    if (!HoldsFiletype(file.Line(i))) continue;
    const std::vector<std::string> words = SplitFields(file.Line(i));
    // The loop stops one word early so that words[k + 1], the value, always exists. The value must
    // end in ".INP" in any case, so "map.inp" passes as "MAP.INP".
    for (std::size_t k = 0; k + 1 < words.size(); ++k) {
      const std::string type = Upper(words[k + 1]);
      if (Upper(words[k]) != "-FILETYPE" || type.size() < 4 ||
          type.compare(type.size() - 4, 4, ".INP") != 0) {
        continue;
      }
      const bool map = kind == "map";
      // The message is built for the first matching pair in the file and returned at once.
      return "The " + kind + " file \"" + file.Path() + "\" is a QTL Cartographer input file (\"" +
             words[k] + " " + words[k + 1] + "\" in line " + std::to_string(i + 1) +
             "), which QTL Cartographer itself converts before it reads it: convert it with " +
             (map ? "Rmap into a map file"
                  : "Rcross (with the map file that Rmap writes) into a cross file") +
             " and read the file that " + (map ? "Rmap" : "Rcross") + " writes!";
    }
  }
  // An empty string tells the caller that no line marks a QTL Cartographer input file.
  return std::string();
}

CartCrossStatus CartCrossToPopName(const std::string& value, std::string& name) {
  // Gives 0 for '0' and for any non-digit, so one test catches both the zero generation and a
  // malformed count.
  auto digit = [](char c) { return c >= '1' && c <= '9' ? c - '0' : 0; };
  // The value must already be upper case, since every comparison below is exact.
  if (value == "RI0" || CartRqtlHomozygoteCross(value)) {
    name = "DH";
  } else if (value == "RI1" || CartSibMating(value)) {
    name = "RI";
  } else if (value == "SF2" || value == "RF2" || value == "3") {
    // Two generations of selfing and of random mating from the F1 give the same F2; older
    // files number the cross types: 1 and 2 the backcrosses, 3 the F2.
    name = "F2";
  } else if (value == "1" || value == "2") {
    // The numbered backcrosses of older files: "1" becomes "B1".
    name = "B" + value;
  } else if (value.size() == 2 && value[0] == 'B') {
    // Any second character other than 1 or 2 lands here, so both "B3" and "BX" give no_backcross.
    if (value[1] != '1' && value[1] != '2') return CartCrossStatus::no_backcross;
    name = value;
  } else if (value.size() == 3 && value[0] == 'B') {
    // "B10" would be no generation at all.
    if ((value[1] != '1' && value[1] != '2') || value[2] == '0') {
      return CartCrossStatus::bad_backcross;
    }
    // Catches a non-digit third character, such as "B1X", after the bad_backcross checks.
    if (digit(value[2]) == 0) return CartCrossStatus::unknown;
    // For example, "B13" gives three copies of "B1", which is "B1B1B1".
    name = Repeat(value.substr(0, 2), digit(value[2]));
  } else if (value.size() == 3 && value.compare(0, 2, "SF") == 0 && digit(value[2]) > 0) {
    // For example, "SF5" gives "FFFFF". "SF0" and "SFX" fail the digit test and end as unknown.
    name = std::string(digit(value[2]), 'F');
  } else {
    return CartCrossStatus::unknown;
  }
  return CartCrossStatus::ok;
}

std::string CartCrossTypesText() {
  return "The cross types read are RI0 (doubled haploids), RI1 and RI2 (recombinant inbred lines "
         "by selfing and by sib mating), SF2 and RF2 (F2), B1 and B2 (backcrosses), B1k, B2k and "
         "SFk (k generations, k a digit 1 to 9), 1, 2 and 3 (B1, B2 and F2 in older files), and "
         "DH and HAPLOID (the doubled haploids and haploids of R/qtl's export), in any case.";
}

std::string CartNoBackcrossText(const std::string& value) {
  const std::string upper = Upper(value);
  const bool generation_step = upper == "B3" || upper == "B4";
  // "B3" and "B4" keep their own first line; every other value gets the population-type message.
  return std::string(generation_step ? "Invalid cross information! data_BxFy::AddCoeff"
                                     : "Invalid population type in data file!") +
         "\nThe cross type \"" + value +
         "\" after \"-cross\" is no backcross: B1 is the backcross to P1 and B2 the backcross to "
         "P2. " +
         CartCrossTypesText();
}

bool CartSibMating(const std::string& value) { return value == "RI2"; }

bool CartRqtlHomozygoteCross(const std::string& value) {
  return value == "DH" || value == "HAPLOID";
}

std::string PopNameToCartCross(const std::string& pop_name) {
  const std::string name = Upper(pop_name);
  // The lower-case "ri0" and "ri1" still read back, because the reader upper-cases the "-cross"
  // value first.
  if (name == "DH") return "ri0";
  if (name == "RI" || name == "RIL") return "ri1";
  if (name == "F2" || name == "IF2DH" || name == "PF2DH") return "SF2";
  if (name == "B1" || name == "B2") return name;
  // The other names of the two backcrosses.
  if (name == "BC1" || name == "BC") return "B1";
  if (name == "BC2") return "B2";
  // Two selfings would be written "SF2", which reads back as the F2; they have no form here.
  if (!name.empty() && name.size() <= 9 && name != "FF" &&
      name.find_first_not_of('F') == std::string::npos) {
    return "SF" + std::to_string(name.size());
  }
  // An even length from 4 to 18 allows 2 to 9 copies of the pair. "B2B2B2" becomes "B23", while a
  // mixed "B1B2" fails the Repeat test.
  if (name.size() >= 4 && name.size() <= 18 && name.size() % 2 == 0) {
    const std::string pair = name.substr(0, 2);
    if ((pair == "B1" || pair == "B2") && name == Repeat(pair, int(name.size() / 2))) {
      return pair + std::to_string(name.size() / 2);
    }
  }
  // An empty result means the name has no "-cross" form.
  return std::string();
}
