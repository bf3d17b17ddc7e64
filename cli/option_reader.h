// Reading the options of a sub-command of the command line: the arguments in turn with their
// values, and the conversion of option values to numbers with the messages of a bad value.
#pragma once

#include <string>
#include <vector>

#include "cli/run_options.h"

// Ends every message of a bad command line.
inline constexpr const char* kSeeHelp = " (see coravel --help)";

// A whole number of the option's value; the whole text must be the number.
int ParseInt(const std::string& option, const std::string& text);

// A finite decimal number of the option's value; the whole text must be the number.
double ParseDouble(const std::string& option, const std::string& text);

// The file dialect of the option --format: own, qtlcart or mapmaker.
FileDialect ParseFormat(const std::string& text);

// The arguments in turn; an option's value is the next argument or follows "=".
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  bool Next() {
    if (index_ >= args_.size()) return false;
    const std::string& arg = args_[index_++];
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name_ = arg.substr(0, equals);
      inline_value_ = arg.substr(equals + 1);
      has_inline_value_ = true;
    } else {
      name_ = arg;
      has_inline_value_ = false;
    }
    return true;
  }
  const std::string& name() const { return name_; }
  std::string Value() {
    if (has_inline_value_) {
      has_inline_value_ = false;
      return inline_value_;
    }
    if (index_ >= args_.size()) {
      throw UsageError("The option " + name_ + " needs a value" + std::string(kSeeHelp) + ".");
    }
    return args_[index_++];
  }
  // A switch takes no value.
  void NoValue() const {
    if (has_inline_value_) {
      throw UsageError("The option " + name_ + " takes no value" + std::string(kSeeHelp) + ".");
    }
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t index_ = 0;
  std::string name_;
  std::string inline_value_;
  bool has_inline_value_ = false;
};
