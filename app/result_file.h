// The result file of a run, written safely: the text goes to a new file beside the target,
// which replaces the target only when the whole text is written and on disk, so that a
// failed or interrupted run never leaves a truncated result or destroys an earlier one.
#pragma once

#include <fstream>
#include <string>

class ResultFile {
 public:
  // Checks that the result can be written at path and opens the temporary file beside it.
  // Throws Error naming the path and the reason when path is a folder, an existing file
  // that may not be written, or lies in a folder where no file can be created.
  explicit ResultFile(const std::string& path);
  // Removes the temporary file unless Commit succeeded; the target is left as it was.
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // The stream that receives the result text.
  std::ostream& stream() { return out_; }
  const std::string& path() const { return path_; }
  const std::string& temp_path() const { return temp_path_; }

  // Flushes the text, writes it to disk and moves it over the target. Throws Error when any
  // of this fails; the target is then untouched.
  void Commit();

 private:
  std::string path_;
  std::string target_;  // the file replaced: path, or the file a link at path points to
  std::string temp_path_;
  std::ofstream out_;
  bool committed_ = false;
};

// Removes the temporary file of the result file being written, if any. Safe to call from a
// signal handler: the command line calls it when it is interrupted.
void RemovePendingResultFile();

// Refuses a result path that names the map or the data file of the run, which the result
// would replace.
void CheckResultIsNoInput(const std::string& result_path, const std::string& map_path,
                          const std::string& data_path);
