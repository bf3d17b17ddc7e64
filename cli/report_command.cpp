// Parsing and running `coravel report`.
#include "cli/report_command.h"

#include "results/coravel_doc.h"
#include "results/report_file.h"
#include "cli/run_options.h"
#include "app/output_checks.h"

namespace {

// Appended to every usage message of report just before its closing full stop, so each message
// ends with "(see coravel report --help)." after the complaint itself.
constexpr const char* kSeeHelp = " (see coravel report --help)";

}  // namespace

// One pass over the arguments: --out takes its file either as the next argument or after "--out=",
// at most once. The first argument that is not an option is the result file, and a second one is
// refused. A lone "-" counts as a file name, not as an option.
ReportOptions ParseReportOptions(const std::vector<std::string>& args) {
  ReportOptions options;
  bool out_given = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // Help does not end the loop, so an unusable argument after it still throws; help only excuses
    // the missing result file, in the check after the loop.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--out") {
      if (out_given)
        throw UsageError(std::string("The option --out is given twice") + kSeeHelp + ".");
      // The next argument is taken as the file even when it starts with a dash, so "--out --help"
      // makes "--help" the report file; only a missing or empty next argument is refused.
      if (k + 1 >= args.size() || args[k + 1].empty()) {
        throw UsageError(std::string("The option --out needs a file name") + kSeeHelp + ".");
      }
      options.out_path = args[++k];
      out_given = true;
    } else if (arg.rfind("--out=", 0) == 0) {
      if (out_given)
        throw UsageError(std::string("The option --out is given twice") + kSeeHelp + ".");
      options.out_path = arg.substr(6);
      if (options.out_path.empty()) {
        throw UsageError(std::string("The option --out needs a file name") + kSeeHelp + ".");
      }
      out_given = true;
    } else if (arg.rfind("-", 0) == 0 && arg != "-") {
      throw UsageError("Unknown option \"" + arg + "\" of report; its option is --out" + kSeeHelp +
                       ".");
    } else if (options.result_path.empty()) {
      options.result_path = arg;
    } else {
      throw UsageError("A second result file \"" + arg + "\": report reads one result file" +
                       kSeeHelp + ".");
    }
  }
  if (!options.help && options.result_path.empty()) {
    throw UsageError(std::string("No result file given: coravel report RESULT.crv") + kSeeHelp +
                     ".");
  }
  return options;
}

std::string ReportUsageText() {
  return "Usage: coravel report RESULT.crv [--out FILE.pre]\n"
         "\n"
         "Reads the result file of a run as the desktop shell does (its plot sections and its\n"
         "effect tables) and writes the report file: the result file without its plot sections.\n"
         "\n"
         "  --out FILE.pre          the report file (default: the result's folder and name up\n"
         "                          to its first full stop, with .pre)\n"
         "  -h, --help              this text\n"
         "\n"
         "Exit status: 0 when the report is written; 2 when the command line cannot be used;\n"
         "1 when the result file cannot be read or is damaged (the error names the line) or\n"
         "the report cannot be written.\n";
}

// The report path that SetResultPath leaves in the document stands unless --out names one. Both
// checks run before LoadResult, so an unusable target fails before any reading, and the path
// returned is the one that was written.
std::string RunReport(const ReportOptions& options) {
  CCoravelDoc document;
  document.SetResultPath(options.result_path);
  if (!options.out_path.empty()) document.m_strReportPath = options.out_path;
  CheckOutputIsNoInput("report", document.m_strReportPath, {{"result", options.result_path}});
  // The report's target is checked before the result is read.
  CheckReportTarget(document.m_strReportPath);
  // LoadResult fills m_strReportText, which is the text written on the next line.
  document.LoadResult();
  WriteReportFile(document.m_strReportPath, document.m_strReportText);
  return document.m_strReportPath;
}
