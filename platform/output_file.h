// Writing an output file safely: what a path names, the file a chain of symbolic links leads
// to, the checks that keep an output from landing on a folder, a device, a pipe or an input,
// and the output file itself, written to a temporary file beside its target that replaces the
// target only when it is complete and on disk. Temporary files that a killed process left are
// recognised by name and removed by a later run.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// What a path names, links followed.
enum class PathKind { missing, regular, folder, other };
PathKind KindOfPath(const std::string& path);

// The path that a chain of symbolic links starting at path leads to, whether or not that
// path exists; path itself when it is no link. Empty when the chain does not end (a loop).
std::string FollowLinks(const std::string& path);

// True when the two paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// True when writing to the two paths would write the same file: the same existing file, or
// the same new file in the same folder (links followed, "." and ".." resolved).
bool SameTarget(const std::string& a, const std::string& b);

// An input file that no output may replace: what it is ("map", "data", "result", ...) and its
// path.
struct NamedInput {
  std::string kind;
  std::string path;
};

// The input that writing to output would replace (the same path, a link to it, a hard link of
// it, the same file reached through other folders), or null when there is none. Inputs with
// an empty path are skipped.
const NamedInput* InputAtTarget(const std::string& output, const std::vector<NamedInput>& inputs);

// Why no output file can be written at path, or "" when one can: "no file name given", "its
// symbolic links form a loop", "it is a folder", "it is no regular file (a device, a pipe or a
// socket)", or the system's error text when the file may not be replaced or its folder does
// not exist or takes no new file. Creates nothing.
std::string OutputTargetProblem(const std::string& path);

// The name of the n-th temporary file of process pid beside target: the target's name with
// ".writing-<pid>-<n>", its name cut short (at a character boundary) when the whole would be
// longer than the folder allows a file name to be.
std::string TempNameBeside(const std::string& target, long pid, long n);

// Creates a new empty file beside target with a temporary name and returns its path; on
// failure returns "" and sets error to the system's error number.
std::string CreateTempBeside(const std::string& target, int& error);

// Removes the temporary files beside target that processes no longer running left behind
// (after being killed without a chance to clean up).
void RemoveStaleTemps(const std::string& target);

// Writes the file's data to disk; false on failure (errno tells why).
bool SyncFile(const std::string& path);

// Writes the folder entry of a renamed file to disk; failures are not fatal (some file
// systems refuse to sync a folder).
void SyncFolderOf(const std::string& path);

// Removes the temporary files of the output files being written. Safe to call from a signal
// handler: the command line calls it when it is interrupted.
void RemovePendingOutputFiles();

// One output file. Open checks the path and opens a temporary file beside the file it names
// (the file a link leads to); the text goes to stream(); Finish writes it to disk, Replace
// moves it over the target, which keeps the permission bits of the file it replaces. The
// target changes only in Replace; an output file destroyed before then removes its temporary
// file and leaves the target as it was. Each step returns false on failure, with the reason
// (the words of OutputTargetProblem or the system's error text) in reason().
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path, std::ios::openmode mode = std::ios::out);
  std::ostream& stream() { return out_; }
  bool Finish();
  bool Replace();

  const std::string& path() const { return path_; }
  const std::string& target() const { return target_; }
  const std::string& temp_path() const { return temp_; }
  const std::string& reason() const { return reason_; }

 private:
  friend bool ReplaceTogether(OutputFile& first, OutputFile& second, int& failed);
  bool Fail(const std::string& reason);
  void Discard();

  std::string path_;
  std::string target_;
  std::string temp_;
  std::string reason_;
  std::ofstream out_;
  bool replaced_ = false;
};

// Replaces the targets of two finished output files as one pair: neither target changes
// unless both files are complete, concurrent replacements of the same folders by other
// processes of this program take turns, an interrupting signal waits until the pair is in
// place, and when the second replacement fails the first target gets its earlier file back
// (or is removed when it had none). False on failure, with failed the file (1 or 2) that could
// not be put in place; its reason() tells why.
bool ReplaceTogether(OutputFile& first, OutputFile& second, int& failed);
