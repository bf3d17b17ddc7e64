// The command `coravel report RESULT.crv [--out FILE.pre]`: reads a result file as the desktop
// shell does and writes its report file.
#pragma once

#include <string>
#include <vector>

struct ReportOptions {
  std::string result_path;
  std::string out_path;  // empty: the result's name with ".pre"
  bool help = false;
};

// Reads the arguments after "report". Throws UsageError when an argument cannot be used.
ReportOptions ParseReportOptions(const std::vector<std::string>& args);

// The text of `coravel report --help`.
std::string ReportUsageText();

// Reads the result file and writes its report; returns the path written. Throws Error naming
// the file (and the line of a damaged result) when the result cannot be read or the report
// cannot be written.
std::string RunReport(const ReportOptions& options);
