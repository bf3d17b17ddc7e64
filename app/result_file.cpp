// Writing the result file through a temporary file beside the target.
#include "app/result_file.h"

#include "app/output_checks.h"

#include "numerics/error.h"
#include "platform/output_file.h"

namespace {

// The message of a result file that cannot be written, with the path and the reason.
Error CannotWrite(const std::string& path, const std::string& reason) {
  return Error("Can't open the result file for writing!\n\"" + path + "\": " + reason);
}

}  // namespace

ResultFile::ResultFile(const std::string& path) : path_(path) {
  const std::string problem = OutputTargetProblem(path);
  if (!problem.empty()) throw CannotWrite(path, problem);
}

void ResultFile::Commit() {
  if (!file_.Open(path_)) throw CannotWrite(path_, file_.reason());
  file_.stream() << text_.view();
  if (!file_.Finish()) {
    throw Error("Can't write the result file \"" + file_.path() + "\": " + file_.reason());
  }
  if (!file_.Replace()) {
    throw Error("Can't replace the result file \"" + file_.path() + "\": " + file_.reason());
  }
}

void CheckResultIsNoInput(const std::string& result_path, const std::string& map_path,
                          const std::string& data_path) {
  CheckOutputIsNoInput("result", result_path, {{"map", map_path}, {"data", data_path}});
}
