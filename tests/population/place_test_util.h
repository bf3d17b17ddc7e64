// The place that the readers add after the message of a refused file, for the tests that
// compare the message itself.
#pragma once

#include <string>

// The message of a refused file without the place the readers add after it ("\nIn line 5 of
// the data file \"path\", at \"x\"." or "\nIn the data file \"path\"."), for comparing the text
// the reader gives; a message without that place is returned whole.
inline std::string WithoutPlace(const std::string& message) {
  std::size_t at = message.rfind("\nIn line ");
  if (at == std::string::npos) at = message.rfind("\nIn the ");
  if (at == std::string::npos || message.find(" file \"", at) == std::string::npos) return message;
  return message.substr(0, at);
}
