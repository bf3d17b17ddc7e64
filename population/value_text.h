// Conversions of the number tokens of the population files: the decimal-prefix rule of the
// header values and the strict test that a trait value or a distance is a whole number.
#pragma once

#include <string>

namespace value_text {

// Integer value of the token's decimal prefix (leading blanks and a sign allowed); 0 when
// the token starts with no digit; clamped to the range of int.
int IntPrefix(const std::string& token);
// Decimal value of the token's prefix in the C library's sense; 0 when it has none.
double DecimalPrefix(const std::string& token);
// True when the whole token is one finite decimal number; value then holds it.
bool ParseNumber(const std::string& token, double& value);

}  // namespace value_text
