// The result file of a run, written safely: the text goes to a new file beside the target,
// which replaces the target only when the whole text is written and on disk, so that a
// failed or interrupted run never leaves a truncated result or destroys an earlier one.
#pragma once

#include <string>

#include "platform/output_file.h"

class ResultFile {
 public:
  // Checks that the result can be written at path and opens the temporary file beside it.
  // Throws Error naming the path and the reason when path is a folder, an existing file
  // that may not be written, or lies in a folder where no file can be created.
  explicit ResultFile(const std::string& path);
  // The temporary file is removed unless Commit succeeded; the target is left as it was.
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // The stream that receives the result text.
  std::ostream& stream() { return file_.stream(); }
  const std::string& path() const { return file_.path(); }
  const std::string& temp_path() const { return file_.temp_path(); }

  // Flushes the text, writes it to disk and moves it over the target, which keeps the
  // permission bits of the result it replaces. Throws Error when any of this fails; the
  // target is then untouched.
  void Commit();

 private:
  OutputFile file_;
};

// Refuses a result path that names the map or the data file of the run, which the result
// would replace.
void CheckResultIsNoInput(const std::string& result_path, const std::string& map_path,
                          const std::string& data_path);
