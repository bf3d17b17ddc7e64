// Writing the result file through a temporary file beside the target.
#include "app/result_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "numerics/error.h"
#include "platform/output_file.h"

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

}  // namespace

ResultFile::ResultFile(const std::string& path) : path_(path), target_(path) {
  if (path.empty()) throw CannotWrite(path, "no file name given");
  // A link to a result file is kept: the text replaces the file it leads to, whether or
  // not that file exists yet.
  target_ = FollowLinks(path);
  if (target_.empty()) throw CannotWrite(path, "its symbolic links form a loop");
  switch (KindOfPath(target_)) {
    case PathKind::folder:
      throw CannotWrite(path, "it is a folder");
    case PathKind::other:
      throw CannotWrite(path, "it is no regular file (a device, a pipe or a socket)");
    case PathKind::regular:
      if (access(target_.c_str(), W_OK) != 0) throw CannotWrite(path, SystemReason(errno));
      break;
    case PathKind::missing:
      break;
  }
  RemoveStaleTemps(target_);
  int error = 0;
  temp_path_ = CreateTempBeside(target_, error);
  if (temp_path_.empty()) throw CannotWrite(path, SystemReason(error));
  SetPending(temp_path_);
  out_.open(temp_path_, std::ios::out | std::ios::trunc);
  if (!out_) {
    const int open_error = errno;
    std::remove(temp_path_.c_str());
    ClearPending();
    throw CannotWrite(path, SystemReason(open_error));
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

void CheckResultIsNoInput(const std::string& result_path, const std::string& map_path,
                          const std::string& data_path) {
  const std::pair<const char*, const std::string*> inputs[] = {{"map", &map_path},
                                                               {"data", &data_path}};
  for (const auto& [kind, input] : inputs) {
    if (result_path == *input || SameFile(result_path, *input)) {
      throw Error("The result file \"" + result_path + "\" is the " + kind + " file \"" + *input +
                  "\": give the result a name of its own!");
    }
  }
}
