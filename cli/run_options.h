// The options of the command line `coravel run`: the input and result files, the file dialect,
// the thread count and one option for every analysis setting the run options sheet edits.
#pragma once

#include <string>
#include <vector>

#include "numerics/error.h"
#include "population/population_codes.h"
#include "settings/analysis_settings.h"

// An argument of the command line that cannot be used: an unknown command or option, an option
// without its value or with an unusable one, an option given twice, a missing file option. The
// program shows the message and stops with exit status 2, where a failed run stops with 1.
class UsageError : public Error {
 public:
  using Error::Error;
};

struct RunOptions {
  std::string map_path;
  std::string data_path;
  std::string result_path;
  FileDialect format = FileDialect::own;
  int threads = 0;  // 0: every hardware thread
  bool help = false;
  bool version = false;

  // The analysis settings, starting from their built-in defaults.
  bool epistasis = AnalysisSettings().epistasis;
  bool high_order_epistasis = AnalysisSettings().high_order_epistasis;
  bool scan_2d = AnalysisSettings().scan_2d;
  int permutation_times = AnalysisSettings().permutation_times;
  int gibbs_size = AnalysisSettings().gibbs_size;
  double walk_speed = AnalysisSettings().walk_speed;
  double filtration_window = AnalysisSettings().filtration_window;
  double testing_window = AnalysisSettings().testing_window;
  double sl_candidate = AnalysisSettings().sl_candidate;
  double sl_putative = AnalysisSettings().sl_putative;
  double sl_effect = AnalysisSettings().sl_effect;
  int precision = AnalysisSettings().precision;
  bool show_all_peaks = AnalysisSettings().show_all_peaks;
  bool superior_prediction = AnalysisSettings().superior_prediction;

  // Writes the analysis settings above into settings.
  void ApplySettings(AnalysisSettings& settings) const;
};

// Reads the arguments after the program name: "run" and its options, or "--help" or
// "--version" alone. Throws UsageError with a message naming the option when an argument cannot
// be used, when an option is given twice, or when a file option is missing (unless help or the
// version is asked for). An unknown option's message names the known option nearest to it.
RunOptions ParseRunOptions(const std::vector<std::string>& args);

// The text of --help, with the default of every option.
std::string UsageText();

// The two lines shown when the program is started without arguments.
std::string ShortUsageText();

// The text of --version: the program's name and version.
std::string VersionText();
