// POSIX implementation of writing an output file safely.
#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The longest file name the folder takes (255 when the system does not tell).
std::size_t NameLimit(const std::string& folder) {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// The suffix of the n-th temporary file of process pid.
std::string TempSuffix(long pid, long n) {
  return kTempMark + std::to_string(pid) + "-" + std::to_string(n);
}

// The target name of a temporary file name: the name cut to fit, so that name + suffix is at
// most limit bytes, ending on a whole UTF-8 character.
std::string CutName(const std::string& name, std::size_t suffix, std::size_t limit) {
  if (name.size() + suffix <= limit) return name;
  std::size_t keep = limit > suffix ? limit - suffix : 0;
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep);
}

// The pid in a temporary file name "<name>.writing-<pid>-<n>" of the target name `name` (or of
// `name` cut short to fit the folder's limit); 0 when the file name has another shape.
long TempOwner(const std::string& file_name, const std::string& name, std::size_t limit) {
  const std::size_t mark = file_name.rfind(kTempMark);
  if (mark == std::string::npos) return 0;
  const std::string prefix = file_name.substr(0, mark);
  const std::size_t suffix = file_name.size() - mark;
  if (prefix != CutName(name, suffix, limit)) return 0;
  const char* digits = file_name.c_str() + mark + std::strlen(kTempMark);
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return 0;
  const char* counter = end + 1;
  std::strtol(counter, &end, 10);
  if (end == counter || *end != '\0') return 0;
  return pid;
}

bool ProcessRunning(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

std::string SystemReason(int error) {
  return error != 0 ? std::strerror(error) : "the write failed";
}

std::atomic<long> g_temp_counter{0};

// The temporary files being written, for RemovePendingOutputFiles: fixed buffers that a
// signal handler can read. A slot is free (0), being filled (1) or holds a path (2).
constexpr int kPendingSlots = 8;
char g_pending_paths[kPendingSlots][PATH_MAX];
std::atomic<int> g_pending_state[kPendingSlots];

void AddPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (int slot = 0; slot < kPendingSlots; ++slot) {
    int expected = 0;
    if (!g_pending_state[slot].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(g_pending_paths[slot], path.c_str(), path.size() + 1);
    g_pending_state[slot].store(2);
    return;
  }
}

void DropPending(const std::string& path) {
  for (int slot = 0; slot < kPendingSlots; ++slot) {
    if (g_pending_state[slot].load() == 2 && path == g_pending_paths[slot]) {
      g_pending_state[slot].store(0);
      return;
    }
  }
}

// Copies the file at from into the new file at to; false on failure (errno tells why).
bool CopyFile(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    close(in);
    errno = error;
    return false;
  }
  char buffer[65536];
  bool ok = true;
  while (ok) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      ok = errno == EINTR;
      continue;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno != EINTR) ok = false;
      if (put > 0) done += put;
    }
  }
  const int error = errno;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(to.c_str());
    errno = error;
  }
  return ok;
}

// A second name for the file at target (a hard link, or a copy where the file system has no
// links) that keeps the file when target is replaced; "" with errno set on failure.
std::string KeepBeside(const std::string& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string kept = TempNameBeside(target, getpid(), g_temp_counter.fetch_add(1));
    if (link(target.c_str(), kept.c_str()) == 0) return kept;
    if (errno == EEXIST) continue;
    if (CopyFile(target, kept)) return kept;
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

// Holds an exclusive lock on the folders of two targets, taken in a fixed order so that two
// processes never wait for each other, and blocks the signals that end a run.
class PairGuard {
 public:
  PairGuard(const std::string& first, const std::string& second) {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      sigaddset(&ending, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &ending, &previous_mask_);
    fds_[0] = open(FolderOf(first).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fds_[1] = open(FolderOf(second).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat a {}, b{};
    const bool both = fds_[0] >= 0 && fds_[1] >= 0 && fstat(fds_[0], &a) == 0 &&
                      fstat(fds_[1], &b) == 0;
    if (both && a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
      close(fds_[1]);
      fds_[1] = -1;
    } else if (both && (b.st_dev < a.st_dev || (b.st_dev == a.st_dev && b.st_ino < a.st_ino))) {
      std::swap(fds_[0], fds_[1]);
    }
    // A file system without locks still gets the pair written; only the turn-taking is lost.
    for (const int fd : fds_) {
      if (fd >= 0) flock(fd, LOCK_EX);
    }
  }
  ~PairGuard() {
    for (const int fd : fds_) {
      if (fd >= 0) close(fd);  // closing releases the lock
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
  }
  PairGuard(const PairGuard&) = delete;
  PairGuard& operator=(const PairGuard&) = delete;

 private:
  sigset_t previous_mask_{};
  int fds_[2] = {-1, -1};
};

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

bool SameTarget(const std::string& a, const std::string& b) {
  if (a == b || SameFile(a, b)) return true;
  const std::string target_a = FollowLinks(a);
  const std::string target_b = FollowLinks(b);
  if (target_a.empty() || target_b.empty()) return false;
  // Two new files are the same when they have the same name in the same folder.
  if (NameOf(target_a) != NameOf(target_b)) return false;
  const std::string folder_a = FolderOf(target_a);
  const std::string folder_b = FolderOf(target_b);
  if (folder_a == folder_b || SameFile(folder_a, folder_b)) return true;
  std::error_code ignored;
  const std::filesystem::path canonical_a = std::filesystem::weakly_canonical(target_a, ignored);
  const std::filesystem::path canonical_b = std::filesystem::weakly_canonical(target_b, ignored);
  return !canonical_a.empty() && canonical_a == canonical_b;
}

const NamedInput* InputAtTarget(const std::string& output, const std::vector<NamedInput>& inputs) {
  for (const NamedInput& input : inputs) {
    if (!input.path.empty() && SameTarget(output, input.path)) return &input;
  }
  return nullptr;
}

std::string OutputTargetProblem(const std::string& path) {
  if (path.empty()) return "no file name given";
  const std::string target = FollowLinks(path);
  if (target.empty()) return "its symbolic links form a loop";
  switch (KindOfPath(target)) {
    case PathKind::folder:
      return "it is a folder";
    case PathKind::other:
      return "it is no regular file (a device, a pipe or a socket)";
    case PathKind::regular:
      if (access(target.c_str(), W_OK) != 0) return std::strerror(errno);
      break;
    case PathKind::missing:
      if (NameOf(target).empty()) return "it is a folder";
      break;
  }
  // The file is replaced by renaming a new file in its folder: the folder must take one.
  const std::string folder = FolderOf(target);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  // A new file whose name the folder cannot take would be found out only at the last rename.
  if (NameOf(target).size() > NameLimit(folder)) return std::strerror(ENAMETOOLONG);
  return std::string();
}

std::string TempNameBeside(const std::string& target, long pid, long n) {
  const std::string name = NameOf(target);
  const std::string suffix = TempSuffix(pid, n);
  const std::string kept = CutName(name, suffix.size(), NameLimit(FolderOf(target)));
  return target.substr(0, target.size() - name.size()) + kept + suffix;
}

std::string CreateTempBeside(const std::string& target, int& error) {
  error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TempNameBeside(target, getpid(), g_temp_counter.fetch_add(1));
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
  const std::size_t limit = NameLimit(folder);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const long pid = TempOwner(entry->d_name, name, limit);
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

void RemovePendingOutputFiles() {
  for (int slot = 0; slot < kPendingSlots; ++slot) {
    if (g_pending_state[slot].load() == 2) unlink(g_pending_paths[slot]);
  }
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(const std::string& reason) {
  reason_ = reason;
  return false;
}

void OutputFile::Discard() {
  if (replaced_ || temp_.empty()) return;
  if (out_.is_open()) out_.close();
  std::remove(temp_.c_str());
  DropPending(temp_);
  temp_.clear();
}

bool OutputFile::Open(const std::string& path, std::ios::openmode mode) {
  Discard();
  path_ = path;
  replaced_ = false;
  const std::string problem = OutputTargetProblem(path);
  if (!problem.empty()) return Fail(problem);
  target_ = FollowLinks(path);
  RemoveStaleTemps(target_);
  int error = 0;
  temp_ = CreateTempBeside(target_, error);
  if (temp_.empty()) return Fail(std::strerror(error));
  AddPending(temp_);
  out_.open(temp_, mode | std::ios::out | std::ios::trunc);
  if (!out_) {
    const int open_error = errno;
    Discard();
    return Fail(SystemReason(open_error));
  }
  return true;
}

bool OutputFile::Finish() {
  if (temp_.empty()) return Fail(reason_.empty() ? "it is not open" : reason_);
  const bool failed_before = !out_;
  errno = 0;
  out_.flush();
  out_.close();
  if (out_.fail()) {
    // A stream that failed while the text was written keeps no error number; a full file
    // system is the usual cause, and it is told as such.
    int error = errno;
    struct statvfs space {};
    if ((error == 0 || failed_before) && statvfs(temp_.c_str(), &space) == 0 &&
        space.f_bavail == 0) {
      error = ENOSPC;
    }
    return Fail(SystemReason(error));
  }
  if (!SyncFile(temp_)) return Fail(SystemReason(errno));
  return true;
}

bool OutputFile::Replace() {
  if (replaced_) return true;
  if (temp_.empty()) return Fail(reason_.empty() ? "it is not open" : reason_);
  // The new file takes the permission bits of the file it replaces (a private result stays
  // private); a new target gets the usual bits of a new file.
  struct stat earlier {};
  if (stat(target_.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) {
    chmod(temp_.c_str(), earlier.st_mode & 0777);
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(std::strerror(errno));
  replaced_ = true;
  DropPending(temp_);
  SyncFolderOf(target_);
  return true;
}

bool ReplaceTogether(OutputFile& first, OutputFile& second, int& failed) {
  failed = 0;
  const PairGuard guard(first.target(), second.target());
  std::string kept;
  if (KindOfPath(first.target()) == PathKind::regular) {
    kept = KeepBeside(first.target());
    if (kept.empty()) {
      failed = 1;
      return first.Fail(std::string("its earlier file cannot be kept until the pair is in place: ") +
                        std::strerror(errno));
    }
  }
  if (!first.Replace()) {
    failed = 1;
    if (!kept.empty()) unlink(kept.c_str());
    return false;
  }
  if (!second.Replace()) {
    failed = 2;
    if (!kept.empty()) {
      std::rename(kept.c_str(), first.target().c_str());
    } else {
      unlink(first.target().c_str());
    }
    SyncFolderOf(first.target());
    return false;
  }
  if (!kept.empty()) unlink(kept.c_str());
  return true;
}
