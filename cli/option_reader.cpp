// Conversion of option values to numbers.
#include "cli/option_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

// from_chars accepts an optional minus sign but no plus sign or spaces. A value outside the range
// of int gives an error code, and end != last catches trailing text such as "12x".
int ParseInt(const std::string& option, const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (text.empty() || error != std::errc() || end != last) {
    throw UsageError("The option " + option + " needs a whole number, not \"" + text + "\"" +
                     kSeeHelp + ".");
  }
  return value;
}

// strtod also reads leading spaces, hex and exponents, with the current C locale's decimal point.
// An overflow gives infinity, which isfinite refuses along with "inf" and "nan".
double ParseDouble(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    throw UsageError("The option " + option + " needs a number, not \"" + text + "\"" + kSeeHelp +
                     ".");
  }
  return value;
}

// Matches the three dialect words exactly, case-sensitive.
FileDialect ParseFormat(const std::string& text) {
  if (text == "own") return FileDialect::own;
  if (text == "qtlcart") return FileDialect::qtl_cartographer;
  if (text == "mapmaker") return FileDialect::mapmaker;
  throw UsageError("The option --format takes own, qtlcart or mapmaker, not \"" + text + "\"" +
                   kSeeHelp + ".");
}
