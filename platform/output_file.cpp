// POSIX implementation of the file-system side of writing an output file safely.
#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

const char kTempMark[] = ".writing-";

// The folder part of path ("." when it has none) and its last component.
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The pid in a temporary file name "<name>.writing-<pid>-<n>" of target name `name`; 0 when
// the file name has another shape.
long TempOwner(const std::string& file_name, const std::string& name) {
  const std::string prefix = name + kTempMark;
  if (file_name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* digits = file_name.c_str() + prefix.size();
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return 0;
  const char* counter = end + 1;
  std::strtol(counter, &end, 10);
  if (end == counter || *end != '\0') return 0;
  return pid;
}

bool ProcessRunning(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return PathKind::missing;
  if (S_ISREG(info.st_mode)) return PathKind::regular;
  if (S_ISDIR(info.st_mode)) return PathKind::folder;
  return PathKind::other;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int step = 0; step < 40; ++step) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string content(PATH_MAX, '\0');
    const ssize_t length = readlink(current.c_str(), content.data(), content.size());
    if (length < 0) return current;
    content.resize(static_cast<std::size_t>(length));
    if (content.empty() || content[0] != '/') {
      const std::string folder = std::filesystem::path(current).parent_path().string();
      if (!folder.empty()) content = folder + "/" + content;
    }
    current = content;
  }
  return std::string();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string CreateTempBeside(const std::string& target, int& error) {
  static std::atomic<int> counter{0};
  error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        target + kTempMark + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return candidate;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  return std::string();
}

void RemoveStaleTemps(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const long pid = TempOwner(entry->d_name, name);
    if (pid == 0 || pid == static_cast<long>(getpid()) || ProcessRunning(pid)) continue;
    const std::string stale = folder + "/" + entry->d_name;
    struct stat info {};
    if (lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(stale.c_str());
  }
  closedir(dir);
}

bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

void SyncFolderOf(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
