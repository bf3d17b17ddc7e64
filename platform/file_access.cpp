// File-open test without any user interface: the reason of a failure goes to the caller.
#include "platform/file_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int g_nOpenMode = 0;

bool FileCanOpen(const char* path, bool /*show_error*/, std::string* reason) {
  if (path == nullptr || *path == '\0') {
    if (reason) *reason = "No file name given.";
    return false;
  }
  struct stat info {};
  if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
    if (reason) *reason = "\"" + std::string(path) + "\" is a folder, not a file.";
    return false;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    if (reason) *reason = std::string(path) + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(file);
  return true;
}
