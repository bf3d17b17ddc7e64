// The one exception type of the statistics code: it carries the system's exact message,
// for example "Y is a empty vector! Hend3_ST::init". Only the command line and the
// desktop shell catch it to show the text.
#pragma once

#include <stdexcept>
#include <string>

class Error : public std::runtime_error {
 public:
  explicit Error(const char* message) : std::runtime_error(message) {}
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};
