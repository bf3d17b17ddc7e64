// Conversions of the number tokens of the population files.
#include "population/value_text.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace value_text {

int IntPrefix(const std::string& token) {
  errno = 0;
  const long value = std::strtol(token.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double DecimalPrefix(const std::string& token) { return std::strtod(token.c_str(), nullptr); }

bool ParseNumber(const std::string& token, double& value) {
  if (token.empty()) return false;
  if (token.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  const char* begin = token.c_str();
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace value_text
