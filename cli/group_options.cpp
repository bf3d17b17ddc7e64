// Parsing the command line of `coravel group` and its help text.
#include "cli/group_options.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <thread>

#include "cli/option_reader.h"
#include "linkage/linkage.h"
#include "numerics/word_suggestion.h"

namespace {

// The names ParseGroupOptions accepts besides -h, and the candidates for the hint to an unknown
// name; a new option needs its name here as well as a branch in the parser.
const std::vector<std::string> kGroupOptionNames = {
    "--data",      "--map-out",        "--data-out",          "--filter-level",   "--map-function",
    "--criterion", "--grouping-level", "--critical-distance", "--min-group-size", "--threads",
    "--help"};

UsageError UnknownGroupOption(const std::string& name) {
  // The hint "; did you mean X?" is added only when NearestWord returns a non-empty name, so a
  // name far from every known one gets no hint.
  const std::string nearest = NearestWord(name, kGroupOptionNames);
  const std::string hint = nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
  return UsageError("Unknown option \"" + name + "\" of coravel group" + hint + kGroupHelp + ".");
}

}  // namespace

// Reads the arguments in one pass and fills the options as each name comes, then checks the
// combination. With help asked for, the checks stop early; otherwise the three file options are
// required and the settings must pass Validate. Every failure is thrown as a UsageError.
GroupOptions ParseGroupOptions(const std::vector<std::string>& args) {
  GroupOptions options;
  ArgumentReader in(args, kGroupHelp);
  std::set<std::string> given;
  while (in.Next()) {
    const std::string& name = in.name();
    // -h is accepted although it is not in the list, so it is never offered as a hint.
    const bool known = name == "-h" || std::find(kGroupOptionNames.begin(), kGroupOptionNames.end(),
                                                 name) != kGroupOptionNames.end();
    if (!known) throw UnknownGroupOption(name);
    // -h is recorded as --help, so "-h --help" counts as one option given twice; "--data=a --data
    // b" also fails, since both arguments have the name --data.
    if (!given.insert(name == "-h" ? "--help" : name).second) {
      throw UsageError("The option " + name + " is given twice" + kGroupHelp + ".");
    }
    // The settings start from the defaults of LinkageSettings, and only the options given
    // overwrite them.
    LinkageSettings& s = options.settings;
    if (name == "--help" || name == "-h") {
      // A value joined to --help by '=' is refused here. The loop goes on after help, so a later
      // unknown or repeated option still throws even with --help.
      in.NoValue();
      options.help = true;
    } else if (name == "--data") {
      options.data_path = in.Value();
    } else if (name == "--map-out") {
      options.map_out = in.Value();
    } else if (name == "--data-out") {
      options.data_out = in.Value();
    } else if (name == "--threads") {
      options.threads = ParseInt(name, in.Value(), kGroupHelp);
      // 0 is refused here although the default 0 stands for every hardware thread, so that meaning
      // is reached only by leaving --threads out.
      if (options.threads < 1) {
        throw UsageError("The option --threads needs at least 1 thread, not " +
                         std::to_string(options.threads) + kGroupHelp + ".");
      }
    } else if (name == "--filter-level") {
      // The three levels are taken here as any finite number; their ranges are judged by Validate
      // after the loop.
      s.filter_level = ParseDouble(name, in.Value(), kGroupHelp);
    } else if (name == "--grouping-level") {
      s.grouping_level = ParseDouble(name, in.Value(), kGroupHelp);
    } else if (name == "--critical-distance") {
      s.critical_distance = ParseDouble(name, in.Value(), kGroupHelp);
    } else if (name == "--min-group-size") {
      s.min_group_size = ParseInt(name, in.Value(), kGroupHelp);
      // Only negative counts are refused here; 0 is accepted.
      if (s.min_group_size < 0) {
        throw UsageError("The option --min-group-size needs a count of 0 or more, not " +
                         std::to_string(s.min_group_size) + kGroupHelp + ".");
      }
    } else if (name == "--map-function") {
      const std::string value = in.Value();
      if (value != "haldane" && value != "kosambi") {
        throw UsageError("The option --map-function takes haldane or kosambi, not \"" + value +
                         "\"" + kGroupHelp + ".");
      }
      // Stored as 0 for haldane and 1 for kosambi, the same codes GroupUsageText turns back into
      // words for the default.
      s.map_function = value == "haldane" ? 0 : 1;
    } else {
      // Only --criterion reaches this branch: every other known name has a branch above, and
      // unknown names threw at the start of the loop.
      const std::string value = in.Value();
      if (value != "p-value" && value != "distance") {
        throw UsageError("The option --criterion takes p-value or distance, not \"" + value + "\"" +
                         kGroupHelp + ".");
      }
      // 0 for p-value and 1 for distance; the check after the loop relies on 1 meaning distance.
      s.grouping_criterion = value == "p-value" ? 0 : 1;
    }
  }
  // With help asked for, the missing-file and settings checks are skipped, so `coravel group
  // --help` alone succeeds.
  if (options.help) return options;
  // The files are checked in the order --data, --map-out, --data-out, so only the first one
  // missing is named.
  if (options.data_path.empty())
    throw UsageError(std::string("No marker data file given: --data FILE") + kGroupHelp + ".");
  if (options.map_out.empty())
    throw UsageError(std::string("No grouped map file given: --map-out FILE") + kGroupHelp + ".");
  if (options.data_out.empty()) {
    throw UsageError(std::string("No grouped data file given: --data-out FILE") + kGroupHelp + ".");
  }
  // A setting the grouping would refuse is a value the command line cannot use.
  const std::string problem = options.settings.Validate();
  if (!problem.empty()) throw UsageError(problem);
  // The grouping checks only the setting of its criterion; a value given for the other one is
  // checked as that criterion would check it, so that a value out of its range is never passed
  // over in silence.
  const bool by_distance = options.settings.grouping_criterion == 1;
  // Example: with --criterion distance --grouping-level 0.3, by_distance is true and other is
  // --grouping-level. Because that option was given, a copy with criterion 0 is validated, and 0.3
  // is judged as the level of the p-value test.
  const char* other = by_distance ? "--grouping-level" : "--critical-distance";
  // An option left at its default is not rechecked; only one named on the command line is.
  if (given.count(other) != 0) {
    // A copy, so the settings returned keep the criterion that was chosen.
    LinkageSettings settings = options.settings;
    settings.grouping_criterion = by_distance ? 0 : 1;
    const std::string other_problem = settings.Validate();
    if (!other_problem.empty()) throw UsageError(other_problem);
  }
  return options;
}

// Builds the help text from the defaults of a default-constructed LinkageSettings, so a changed
// default shows in the text without an edit here.
std::string GroupUsageText() {
  const LinkageSettings defaults;
  // Prints a double with a stream's default formatting (six significant digits, no trailing
  // zeros), so 0.05 shows as 0.05.
  const auto number = [](double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  };
  std::ostringstream text;
  // The defaults of the map function and the criterion are turned from their codes 0 and 1 back
  // into option words. The thread count shows hardware_concurrency, raised to 1 when it reports 0.
  text << "Usage: coravel group --data FILE --map-out FILE --data-out FILE [options]\n"
       << "\n"
       << "Groups the markers of a linkage marker data file into linkage groups: removes\n"
       << "markers with distorted segregation, estimates the recombination fraction of every\n"
       << "pair, groups linked markers, orders each group and drops small groups. Writes a map\n"
       << "and a data file in Coravel's own format that coravel run reads. The markers the\n"
       << "filter removes are not written, but their links still join the two ends of their\n"
       << "chromosome.\n"
       << "\n"
       << "Files:\n"
       << "  --data FILE             linkage marker data (marker genotypes with a sex column)\n"
       << "  --map-out FILE          grouped map; replaced only when the run succeeds\n"
       << "  --data-out FILE         grouped marker data; replaced only when the run succeeds\n"
       << "\n"
       << "Both outputs are checked before the work: neither may be the marker data file,\n"
       << "a folder, a device or a pipe, and the two must be different files. They are\n"
       << "written as a pair: both are written in full beside their targets before either\n"
       << "earlier file is replaced, the two replacements follow each other at once, and when\n"
       << "the second fails the first gets its earlier file back. Runs that write to the same\n"
       << "folders take turns, so after coravel group has ended the map and the data file are\n"
       << "those of one run. A program that reads them while a run replaces them may see one\n"
       << "new file beside one earlier file; so may a run killed outright (SIGKILL, power loss)\n"
       << "between the two replacements. A replaced file keeps its permission bits.\n"
       << "\n"
       << "Analysis:\n"
       << "  --filter-level P        significance level of the segregation filter: 0.05,\n"
       << "                          0.025, 0.01 or 0.005 (default: "
       << number(defaults.filter_level) << ")\n"
       << "  --map-function haldane|kosambi\n"
       << "                          map function of the distances (default: "
       << (defaults.map_function == 0 ? "haldane" : "kosambi") << ")\n"
       << "  --criterion p-value|distance\n"
       << "                          markers are linked when the LOD score of their pair\n"
       << "                          passes the threshold of --grouping-level, or when they\n"
       << "                          are closer than the critical distance and pass LOD\n"
       << "                          3.841 (default: "
       << (defaults.grouping_criterion == 0 ? "p-value" : "distance") << ")\n"
       << "  --grouping-level P      level of the linkage test under --criterion p-value,\n"
       << "                          each a LOD threshold:\n"
       << "                            0.05   LOD 3.841\n"
       << "                            0.025  LOD 5.024\n"
       << "                            0.01   LOD 6.635\n"
       << "                            0.005  LOD 7.879\n"
       << "                          a pair is linked when log10 of the likelihood of its\n"
       << "                          estimated r over that of free recombination (r = 0.5)\n"
       << "                          passes the threshold (default: "
       << number(defaults.grouping_level) << ", LOD "
       << number(lod_threshold(defaults.grouping_level)) << ")\n"
       << "  --critical-distance CM  largest distance of linked markers under --criterion\n"
       << "                          distance, 0 to 120 (default: "
       << number(defaults.critical_distance) << "); like --grouping-level it is\n"
       << "                          checked whenever it is given\n"
       << "  --min-group-size N      groups with fewer markers are dropped (default: "
       << defaults.min_group_size << "); groups of one marker\n"
       << "                          always are: a chromosome of the map needs two\n"
       << "\n"
       << "Computation:\n"
       << "  --threads N             threads of the pairwise step (default: all cores, "
       << std::max(1u, std::thread::hardware_concurrency()) << " here)\n"
       << "\n"
       << "  -h, --help              this text\n"
       << "\n"
       << "Exit status: 0 when both files are written; 2 when the command line cannot be used;\n"
       << "1 when the run fails, also when no group is large enough to be written. The error\n"
       << "text goes to standard error and existing output files are left untouched.\n";
  return text.str();
}
