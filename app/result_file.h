// The result file of a run, written safely: the text is kept in memory while the run composes
// it and goes to a new file beside the target only when the run commits it; that file replaces
// the target once the whole text is written and on disk. A failed or interrupted run never
// leaves a truncated result or destroys an earlier one, and a run killed before its commit
// leaves no file at all.
#pragma once

#include <sstream>
#include <string>

#include "platform/output_file.h"

class ResultFile {
 public:
  // Checks that the result can be written at path, creating nothing. Throws Error naming the
  // path and the reason when path is a folder, an existing file that may not be written, or
  // lies in a folder where no file can be created.
  explicit ResultFile(const std::string& path);
  // Without a successful Commit the target is left as it was and no file is left beside it.
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // The stream that receives the result text.
  std::ostream& stream() { return text_; }
  const std::string& path() const { return path_; }
  // The temporary file beside the target that Commit writes ("" before Commit).
  const std::string& temp_path() const { return file_.temp_path(); }

  // Writes the text to a temporary file beside the target, to disk, and moves it over the
  // target, which keeps the permission bits of the result it replaces. Throws Error when any
  // of this fails; the target is then untouched and the temporary file removed.
  void Commit();

 private:
  std::string path_;
  std::ostringstream text_;
  OutputFile file_;
};

// Refuses a result path that names the map or the data file of the run, which the result
// would replace.
void CheckResultIsNoInput(const std::string& result_path, const std::string& map_path,
                          const std::string& data_path);
