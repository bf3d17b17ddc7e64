// Opening input files without any user interface: the reason of a failure goes to the caller.
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int g_nOpenMode = 0;

namespace {

const char kNoRegularFile[] = "it is no regular file (a device, a pipe or a socket)";

// Opens path for reading when it is a regular file: the kind is tested before the open (so
// that no device is opened) and after it (the file may have been swapped), and the open does
// not wait for the writer of a pipe. Returns the descriptor, or -1 with problem set to
// "folder", "other" or the system's error number in error.
int OpenRegular(const char* path, const char*& problem, int& error) {
  problem = nullptr;
  error = 0;
  struct stat info {};
  if (stat(path, &info) != 0) {
    error = errno;
    return -1;
  }
  if (S_ISDIR(info.st_mode)) {
    problem = "folder";
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "other";
    return -1;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    problem = S_ISDIR(info.st_mode) ? "folder" : "other";
    return -1;
  }
  return fd;
}

}  // namespace

bool FileCanOpen(const char* path, bool /*show_error*/, std::string* reason) {
  if (path == nullptr || *path == '\0') {
    if (reason) *reason = "No file name given.";
    return false;
  }
  const char* problem = nullptr;
  int error = 0;
  const int fd = OpenRegular(path, problem, error);
  if (fd < 0) {
    if (reason) {
      if (problem == nullptr) {
        *reason = std::string(path) + ": " + std::strerror(error);
      } else if (std::strcmp(problem, "folder") == 0) {
        *reason = "\"" + std::string(path) + "\" is a folder, not a file.";
      } else {
        *reason = std::string(path) + ": " + kNoRegularFile;
      }
    }
    return false;
  }
  close(fd);
  return true;
}

bool ReadInputFile(const std::string& path, std::string& text, std::string* reason,
                   std::size_t max_line) {
  text.clear();
  const auto fail = [&](const std::string& problem) {
    if (reason) *reason = problem;
    text.clear();
    return false;
  };
  const std::string quoted = "\"" + path + "\"";
  const char* problem = nullptr;
  int error = 0;
  const int fd = OpenRegular(path.c_str(), problem, error);
  if (fd < 0) {
    if (problem == nullptr) return fail(quoted + ": " + std::strerror(error));
    if (std::strcmp(problem, "folder") == 0) return fail(quoted + " is a folder, not a file.");
    return fail(quoted + ": " + kNoRegularFile);
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    try {
      text.reserve(static_cast<std::size_t>(info.st_size));
    } catch (...) {
      close(fd);
      throw;
    }
  }
  std::size_t line = 1;
  std::size_t line_bytes = 0;
  bool after_cr = false;
  char buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int read_error = errno;
      close(fd);
      return fail(quoted + ": " + std::strerror(read_error));
    }
    for (ssize_t k = 0; k < got; ++k) {
      const char c = buffer[k];
      if (c == '\n' || c == '\r') {
        // LF, CR and CR LF each end one line.
        if (c == '\r' || !after_cr) ++line;
        after_cr = c == '\r';
        line_bytes = 0;
        continue;
      }
      after_cr = false;
      if (++line_bytes > max_line) {
        close(fd);
        return fail(quoted + ": line " + std::to_string(line) + " is longer than " +
                    std::to_string(max_line) + " bytes");
      }
    }
    try {
      text.append(buffer, static_cast<std::size_t>(got));
    } catch (...) {
      close(fd);
      throw;
    }
  }
  close(fd);
  return true;
}
