// The grouped map and marker data read back as a mapping run reads them, before they are put in
// place: a grouping run writes nothing that `coravel run` would refuse.
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "linkage/linkage.h"
#include "numerics/error.h"
#include "settings/analysis_settings.h"

namespace {

// Replaces every occurrence of `from` in text by `to`.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void linkage::read_back(const std::string& map_file, const std::string& data_file,
                        const std::vector<std::size_t>& input_lines) const {
  std::string message;
  try {
    AnalysisSettings settings;
    data_creator::create(FileDialect::own, map_file, data_file, settings);
    return;
  } catch (const Error& error) {
    message = error.what();
  }
  // The place a reader names, "In line <n> of the data file "<path>"", is told in the marker
  // data file when the grouped line repeats one of its lines (the same text, so the token or
  // line quoted after it stays true), else in the grouped data file.
  const std::string data_place = " of the data file \"" + data_file + "\"";
  const std::string prefix = "\nIn line ";
  for (std::size_t at = message.find(prefix); at != std::string::npos;
       at = message.find(prefix, at + 1)) {
    const std::size_t number = at + prefix.size();
    const std::size_t end = message.find_first_not_of("0123456789", number);
    if (end == number || end == std::string::npos ||
        message.compare(end, data_place.size(), data_place) != 0) {
      continue;
    }
    const std::size_t line = std::stoul(message.substr(number, end - number)) - 1;
    const bool repeated = line < input_lines.size() && input_lines[line] != kNoInputLine;
    const std::string place =
        repeated ? std::to_string(input_lines[line] + 1) + " of the marker data file \"" +
                       input_path + "\""
                 : std::to_string(line + 1) + " of the grouped data file \"" + data_path + "\"";
    message.replace(number, end + data_place.size() - number, place);
  }
  // The temporary files are named by the files they become.
  ReplaceAll(message, "\"" + data_file + "\"", "\"" + data_path + "\"");
  ReplaceAll(message, "\"" + map_file + "\"", "\"" + map_path + "\"");
  throw Error(message +
              "\nA mapping run (coravel run) would refuse the grouped map and marker data: "
              "neither is written.");
}
