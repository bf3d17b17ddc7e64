// Parsing the command line of `coravel run` and its help text.
#include "cli/run_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "cli/option_reader.h"
#include "numerics/word_suggestion.h"

namespace {

// Every option of `coravel run`, for the hint after an unknown one.
const std::vector<std::string> kOptionNames = {"--map",
                                               "--data",
                                               "--result",
                                               "--format",
                                               "--threads",
                                               "--no-epistasis",
                                               "--no-high-order",
                                               "--no-2d",
                                               "--permutations",
                                               "--gibbs",
                                               "--walk-speed",
                                               "--filtration-window",
                                               "--testing-window",
                                               "--sl-candidate",
                                               "--sl-putative",
                                               "--sl-effect",
                                               "--no-prediction",
                                               "--precision",
                                               "--show-all-peaks",
                                               "--help",
                                               "--version"};

// -h is checked apart from kOptionNames, so it counts as known but is never offered as the nearest
// word in a hint.
bool IsKnownOption(const std::string& name) {
  return name == "-h" ||
         std::find(kOptionNames.begin(), kOptionNames.end(), name) != kOptionNames.end();
}

// The hint is added only when NearestWord returns a name. With one, the message reads: Unknown
// option "NAME"; did you mean NEAREST? followed by the help pointer and a full stop.
UsageError UnknownOption(const std::string& name) {
  const std::string nearest = NearestWord(name, kOptionNames);
  const std::string hint = nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
  return UsageError("Unknown option \"" + name + "\"" + hint + kSeeHelp + ".");
}

}  // namespace

// Copies the analysis fields one to one; the files, format, thread count, help and version are not
// settings and stay behind. A new setting needs its field in RunOptions, a line here, an entry in
// kOptionNames, a branch in ParseRunOptions and a line in UsageText.
void RunOptions::ApplySettings(AnalysisSettings& settings) const {
  settings.epistasis = epistasis;
  settings.high_order_epistasis = high_order_epistasis;
  settings.scan_2d = scan_2d;
  settings.permutation_times = permutation_times;
  settings.gibbs_size = gibbs_size;
  settings.walk_speed = walk_speed;
  settings.filtration_window = filtration_window;
  settings.testing_window = testing_window;
  settings.sl_candidate = sl_candidate;
  settings.sl_putative = sl_putative;
  settings.sl_effect = sl_effect;
  settings.precision = precision;
  settings.show_all_peaks = show_all_peaks;
  settings.superior_prediction = superior_prediction;
}

// The first argument decides the mode. Help or version alone return at once; anything else must be
// "run", whose options are then read one by one, each allowed only once. The three file options
// are required at the end, unless help or version was asked for among them.
RunOptions ParseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  if (args.empty()) throw UsageError(std::string("No command given") + kSeeHelp + ".");
  // Only here, as the first argument, do help and version end parsing with nothing else checked,
  // so "coravel --help junk" still yields help; "help" without dashes is accepted only in this
  // place.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    options.help = true;
    return options;
  }
  if (args[0] == "--version") {
    options.version = true;
    return options;
  }
  // A first argument that looks like an unknown long option gets the did-you-mean message. A known
  // one, such as --map placed before "run", passes this test and is refused as an unknown command
  // below.
  if (args[0].rfind("--", 0) == 0 && !IsKnownOption(args[0])) throw UnknownOption(args[0]);
  if (args[0] != "run") {
    throw UsageError("Unknown command \"" + args[0] + "\": the commands are run, group, report and plot" +
                     kSeeHelp + ".");
  }
  // The reader sees only the arguments that follow "run".
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  ArgumentReader in(rest);
  std::set<std::string> given;
  while (in.Next()) {
    const std::string& name = in.name();
    if (!IsKnownOption(name)) throw UnknownOption(name);
    // A second value of an option is a slip, not an override: the run would silently use one.
    if (!given.insert(name == "-h" ? "--help" : name).second) {
      // Help is recorded under "--help" whether it is given as -h or --help, so giving both is
      // refused as a repeat.
      throw UsageError("The option " + name + " is given twice" + kSeeHelp + ".");
    }
    if (name == "--help" || name == "-h") {
      in.NoValue();
      options.help = true;
    } else if (name == "--version") {
      in.NoValue();
      options.version = true;
    } else if (name == "--map") {
      // A later --map would be refused as a repeat, so each path is set exactly once.
      options.map_path = in.Value();
    } else if (name == "--data") {
      options.data_path = in.Value();
    } else if (name == "--result") {
      options.result_path = in.Value();
    } else if (name == "--format") {
      // ParseFormat turns the --format text into a FileDialect; the help lists own, qtlcart and
      // mapmaker.
      options.format = ParseFormat(in.Value());
    } else if (name == "--threads") {
      options.threads = ParseInt(name, in.Value());
      // The default 0 means every hardware thread, but it cannot be asked for here: "--threads 0"
      // is refused, as is any negative count.
      if (options.threads < 1) {
        throw UsageError("The option --threads needs at least 1 thread, not " +
                         std::to_string(options.threads) + ".");
      }
    } else if (name == "--no-epistasis") {
      in.NoValue();
      options.epistasis = false;
    } else if (name == "--no-high-order") {
      in.NoValue();
      options.high_order_epistasis = false;
    } else if (name == "--no-2d") {
      in.NoValue();
      options.scan_2d = false;
    } else if (name == "--show-all-peaks") {
      in.NoValue();
      options.show_all_peaks = true;
    } else if (name == "--no-prediction") {
      in.NoValue();
      options.superior_prediction = false;
    } else if (name == "--permutations") {
      // No range is checked on these counts here. Per the help, 0 permutations selects the
      // false-discovery-rate rule and 0 Gibbs samples selects the jackknife, so zero must stay
      // allowed.
      options.permutation_times = ParseInt(name, in.Value());
    } else if (name == "--gibbs") {
      options.gibbs_size = ParseInt(name, in.Value());
    } else if (name == "--precision") {
      options.precision = ParseInt(name, in.Value());
    } else if (name == "--walk-speed") {
      // The window widths and significance levels are read as doubles and passed on without a
      // range check.
      options.walk_speed = ParseDouble(name, in.Value());
    } else if (name == "--filtration-window") {
      options.filtration_window = ParseDouble(name, in.Value());
    } else if (name == "--testing-window") {
      options.testing_window = ParseDouble(name, in.Value());
    } else if (name == "--sl-candidate") {
      options.sl_candidate = ParseDouble(name, in.Value());
    } else if (name == "--sl-putative") {
      options.sl_putative = ParseDouble(name, in.Value());
    } else if (name == "--sl-effect") {
      options.sl_effect = ParseDouble(name, in.Value());
    } else {
      // Reached only when a name is in kOptionNames but has no branch above, so the list and the
      // branches must be kept in step.
      throw UnknownOption(name);
    }
  }
  // Help or version given after "run" skips the file checks. The checks run in the order map,
  // data, result, so only the first missing file is named.
  if (options.help || options.version) return options;
  if (options.map_path.empty())
    throw UsageError(std::string("No map file given: --map FILE") + kSeeHelp + ".");
  if (options.data_path.empty())
    throw UsageError(std::string("No data file given: --data FILE") + kSeeHelp + ".");
  if (options.result_path.empty()) {
    throw UsageError(std::string("No result file given: --result FILE.crv") + kSeeHelp + ".");
  }
  return options;
}

// Defaults come from a default-built RunOptions, whose analysis fields are copied from
// AnalysisSettings, so the help shows the current defaults without repeating them here.
std::string UsageText() {
  const RunOptions defaults;
  std::ostringstream text;
  // Prints a double in the stream's default format: six significant digits without trailing zeros,
  // so 1.0 shows as "1" and 0.05 as "0.05".
  const auto number = [](double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  };
  // hardware_concurrency may return 0 when the count is unknown; std::max with 1u makes the help
  // show at least 1.
  text << "Usage: coravel run --map FILE --data FILE --result FILE.crv [options]\n"
       << "\n"
       << "Maps QTL of the population in the map and data files by mixed-model based composite\n"
       << "interval mapping and writes the result file. Stage messages go to standard output,\n"
       << "progress to standard error.\n"
       << "\n"
       << "Files:\n"
       << "  --map FILE              marker linkage map\n"
       << "  --data FILE             marker genotypes and trait values\n"
       << "  --format own|qtlcart|mapmaker\n"
       << "                          dialect of the two files: Coravel's own format, QTL\n"
       << "                          Cartographer (.map, .cro) or MapMaker/QTL (.map, .raw)\n"
       << "                          (default: own)\n"
       << "  --result FILE.crv       result file; replaced only when the run succeeds\n"
       << "\n"
       << "Analysis:\n"
       << "  --no-epistasis          map single-locus QTL only (default: epistasis "
       << (defaults.epistasis ? "on" : "off") << ")\n"
       << "  --no-high-order         dominance populations: additive-by-additive epistasis only\n"
       << "                          (default: full two-locus epistasis "
       << (defaults.high_order_epistasis ? "on" : "off") << ")\n"
       << "  --no-2d                 no two-dimensional genome scan (default: "
       << (defaults.scan_2d ? "on" : "off") << ")\n"
       << "  --permutations N        permutations for the critical values; 0: the\n"
       << "                          false-discovery-rate rule (default: "
       << defaults.permutation_times << ")\n"
       << "  --gibbs N               Gibbs sample size of effect estimation; 0: jackknife\n"
       << "                          (default: " << defaults.gibbs_size << ")\n"
       << "  --walk-speed CM         step between test points (default: "
       << number(defaults.walk_speed) << ")\n"
       << "  --filtration-window CM  width on each side of a peak (default: "
       << number(defaults.filtration_window) << ")\n"
       << "  --testing-window CM     least distance of a cofactor from the tested interval\n"
       << "                          (default: " << number(defaults.testing_window) << ")\n"
       << "  --sl-candidate P        significance level of candidate interval selection\n"
       << "                          (default: " << number(defaults.sl_candidate) << ")\n"
       << "  --sl-putative P         significance level of QTL and epistasis detection\n"
       << "                          (default: " << number(defaults.sl_putative) << ")\n"
       << "  --sl-effect P           significance level of the effects shown (default: "
       << number(defaults.sl_effect) << ")\n"
       << "  --no-prediction         no superior genotype prediction (default: prediction "
       << (defaults.superior_prediction ? "on" : "off") << ")\n"
       << "\n"
       << "Output:\n"
       << "  --precision N           decimals of the result tables (default: " << defaults.precision
       << ")\n"
       << "  --show-all-peaks        also list every peak of the scans (default: "
       << (defaults.show_all_peaks ? "on" : "off") << ")\n"
       << "\n"
       << "Computation:\n"
       << "  --threads N             threads of the scans (default: all cores, "
       << std::max(1u, std::thread::hardware_concurrency()) << " here)\n"
       << "\n"
       << "  -h, --help              this text\n"
       << "      --version           the program's version\n"
       << "\n"
       << "Report:\n"
       << "  coravel report RESULT.crv [--out FILE.pre]\n"
       << "                          writes the report file, the result file without its plot\n"
       << "                          sections (default: the result's name with .pre)\n"
       << "\n"
       << "Graphs:\n"
       << "  coravel plot RESULT.crv --map FILE --data FILE --graph KIND --out FILE.bmp\n"
       << "                          draws one graph of a result as a BMP picture\n"
       << "                          (coravel plot --help lists its options)\n"
       << "\n"
       << "Exit status: 0 when the result file is written; 2 when the command line cannot be\n"
       << "used (unknown option, unusable value, option given twice, missing file option);\n"
       << "1 when the run fails. The error text goes to standard error and an existing result\n"
       << "file is left untouched.\n"
       << "\n"
       << "Linkage grouping: coravel group --data FILE --map-out FILE --data-out FILE [options]\n"
       << "(coravel group --help lists its options).\n";
  return text.str();
}

std::string ShortUsageText() {
  return "Usage: coravel run --map FILE --data FILE --result FILE.crv [options]\n"
         "Try 'coravel --help' for more information.\n";
}

// CORAVEL_VERSION must be defined when this file is compiled, as a string literal or character
// pointer that can be joined to a std::string.
std::string VersionText() { return std::string("coravel (Coravel) ") + CORAVEL_VERSION + "\n"; }
