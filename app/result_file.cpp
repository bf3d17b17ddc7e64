// Writing the result file through a temporary file beside the target.
#include "app/result_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "numerics/error.h"

namespace {

// The message of a result file that cannot be written, with the path and the reason.
Error CannotWrite(const std::string& path, const std::string& reason) {
  return Error("Can't open the result file for writing!\n\"" + path + "\": " + reason);
}

std::string SystemReason(int error) { return std::strerror(error); }

// The temporary file of the result being written, for RemovePendingResultFile. A fixed buffer,
// so that a signal handler can read it.
char g_pending_path[4096];
std::atomic<bool> g_has_pending{false};

void SetPending(const std::string& path) {
  if (path.size() >= sizeof(g_pending_path)) return;
  std::memcpy(g_pending_path, path.c_str(), path.size() + 1);
  g_has_pending.store(true);
}

void ClearPending() { g_has_pending.store(false); }

// Creates a new empty file with a name not yet taken, beside path; returns its name.
std::string CreateTempBeside(const std::string& path) {
  static std::atomic<int> counter{0};
  int last_error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate =
        path + ".writing-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return candidate;
    }
    last_error = errno;
    if (last_error != EEXIST) break;
  }
  throw CannotWrite(path, SystemReason(last_error));
}

// Writes the file's data to disk.
bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Writes the folder entry of a renamed file to disk; failures are not fatal (some file
// systems refuse to sync a folder).
void SyncFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

ResultFile::ResultFile(const std::string& path) : path_(path), target_(path) {
  if (path.empty()) throw CannotWrite(path, "no file name given");
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw CannotWrite(path, "it is a folder");
    if (access(path.c_str(), W_OK) != 0) throw CannotWrite(path, SystemReason(errno));
  }
  // A link to a result file is kept: the text replaces the file it points to.
  std::error_code link_error;
  if (std::filesystem::is_symlink(path, link_error)) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, link_error);
    if (!link_error) target_ = resolved.string();
  }
  temp_path_ = CreateTempBeside(target_);
  SetPending(temp_path_);
  out_.open(temp_path_, std::ios::out | std::ios::trunc);
  if (!out_) {
    const int error = errno;
    std::remove(temp_path_.c_str());
    ClearPending();
    throw CannotWrite(path, SystemReason(error));
  }
}

ResultFile::~ResultFile() {
  if (committed_) return;
  out_.close();
  std::remove(temp_path_.c_str());
  ClearPending();
}

void ResultFile::Commit() {
  out_.flush();
  out_.close();
  if (out_.fail()) {
    throw Error("Can't write the result file \"" + temp_path_ + "\": " + SystemReason(errno));
  }
  if (!SyncFile(temp_path_)) {
    throw Error("Can't write the result file \"" + temp_path_ +
                "\" to disk: " + SystemReason(errno));
  }
  if (std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
    throw Error("Can't replace the result file \"" + path_ + "\": " + SystemReason(errno));
  }
  committed_ = true;
  ClearPending();
  SyncFolderOf(target_);
}

void RemovePendingResultFile() {
  if (g_has_pending.load()) unlink(g_pending_path);
}
