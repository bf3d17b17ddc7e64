// The report text and its file.
#include "results/report_file.h"

#include <algorithm>
#include <fstream>

#include "numerics/error.h"
#include "platform/output_file.h"
#include "results/coravel_doc.h"

std::string ReportText(const ResultLines& lines,
                       const std::vector<std::pair<std::size_t, std::size_t>>& plot_lines) {
  // Marks each line inside any plot range; indexes past the end of lines are ignored, so a range
  // may run beyond the file.
  std::vector<bool> dropped(lines.size(), false);
  for (const auto& [first, end] : plot_lines) {
    for (std::size_t line = first; line < end && line < lines.size(); ++line) dropped[line] = true;
  }
  std::string text;
  std::size_t line = 0;
  while (line < lines.size()) {
    if (dropped[line]) {
      ++line;
      continue;
    }
    // A block: an empty line, then the lines up to the next empty one, which is consumed.
    text += '\n';
    while (line < lines.size() && !dropped[line] && !lines[line].empty()) {
      text += lines[line];
      text += '\n';
      ++line;
    }
    // Consumes the closing empty line only when it is kept; a dropped line is left to the skip
    // above. Example: lines "a", "b", "", "c" with no ranges give "\na\nb\n\nc\n".
    if (line < lines.size() && !dropped[line]) ++line;
  }
  return text;
}

bool LeftOutOfReport(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  // Prefix match from the first non-blank, so "_plot_interval_interaction" is left out as well; a
  // blank or empty line returns false above.
  const std::string_view word = line.substr(start);
  for (const std::string_view key :
       {"_plot_interval", "_plot_QTL", "_plot_epistasis", "_F_plot_for_R"}) {
    if (word.substr(0, key.size()) == key) return true;
  }
  return false;
}

std::string ProjectDirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  // Keeps the separator, so ReportPathOf can append the name directly.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ProjectNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Without a full stop the whole name is kept; "run1.final.crv" gives "run1".
  return name.substr(0, name.find('.'));
}

std::string ReportPathOf(const std::string& result_path) {
  return ProjectDirOf(result_path) + ProjectNameOf(result_path) + ".pre";
}

namespace {

Error CannotWrite(const std::string& path, const std::string& reason) {
  return Error("Can't write the report file \"" + path + "\": " + reason);
}

// Whether the file at path begins with the first line of a result file.
bool BeginsLikeResult(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string first;
  // A missing, unreadable or empty file does not begin like a result, so a new report path passes.
  if (!in || !std::getline(in, first)) return false;
  // Removes a CRLF line ending's carriage return and a UTF-8 byte order mark before comparing.
  if (!first.empty() && first.back() == '\r') first.pop_back();
  if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
  return IsResultHeader(first);
}

}  // namespace

void CheckReportTarget(const std::string& path) {
  const std::string problem = OutputTargetProblem(path);
  if (!problem.empty()) throw CannotWrite(path, problem);
  // Checked only after the path is known to be writable.
  if (BeginsLikeResult(path)) {
    throw CannotWrite(path, std::string("it begins like a result file (\"") + kResultHeader +
                                "\"), which a report never replaces; give the report a name of "
                                "its own");
  }
}

void WriteReportFile(const std::string& path, const std::string& text) {
  OutputFile file;
  if (!file.Open(path, std::ios::binary)) throw CannotWrite(path, file.reason());
  file.stream() << text;
  // Replace runs only when Finish succeeds, so a failed write leaves any existing file at path in
  // place.
  if (!file.Finish() || !file.Replace()) throw CannotWrite(path, file.reason());
}
