// The report text and its file.
#include "results/report_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "numerics/error.h"
#include "platform/output_file.h"

std::string ReportText(const ResultLines& lines,
                       const std::vector<std::pair<std::size_t, std::size_t>>& plot_lines) {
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
    if (line < lines.size() && !dropped[line]) ++line;
  }
  return text;
}

std::string ProjectDirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ProjectNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.substr(0, name.find('.'));
}

std::string ReportPathOf(const std::string& result_path) {
  return ProjectDirOf(result_path) + ProjectNameOf(result_path) + ".pre";
}

namespace {

Error CannotWrite(const std::string& path, const std::string& reason) {
  return Error("Can't write the report file \"" + path + "\": " + reason);
}

}  // namespace

void WriteReportFile(const std::string& path, const std::string& text) {
  if (path.empty()) throw CannotWrite(path, "no file name given");
  const std::string target = FollowLinks(path);
  if (target.empty()) throw CannotWrite(path, "its symbolic links form a loop");
  switch (KindOfPath(target)) {
    case PathKind::folder:
      throw CannotWrite(path, "it is a folder");
    case PathKind::other:
      throw CannotWrite(path, "it is no regular file (a device, a pipe or a socket)");
    case PathKind::regular:
      if (access(target.c_str(), W_OK) != 0) throw CannotWrite(path, std::strerror(errno));
      break;
    case PathKind::missing:
      break;
  }
  RemoveStaleTemps(target);
  int error = 0;
  const std::string temp = CreateTempBeside(target, error);
  if (temp.empty()) throw CannotWrite(path, std::strerror(error));
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  out.close();
  const int write_error = errno;
  if (out.fail()) {
    std::remove(temp.c_str());
    throw CannotWrite(path, std::strerror(write_error));
  }
  if (!SyncFile(temp)) {
    const int sync_error = errno;
    std::remove(temp.c_str());
    throw CannotWrite(path, std::strerror(sync_error));
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int rename_error = errno;
    std::remove(temp.c_str());
    throw CannotWrite(path, std::strerror(rename_error));
  }
  SyncFolderOf(target);
}
