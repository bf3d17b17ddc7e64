// fuzz_readers_driver: feeds many mutated input files to the readers of coravel in one process,
// through the same calls the commands `run`, `group`, `report` and `plot` make, and tells for
// each whether it was read, refused with a message that names it, or refused without naming
// it. bench/fuzz_readers.py --driver generates the inputs and runs this program on the
// sanitizer build; it is never run by ctest.
//
//   fuzz_readers_driver --serve SCRATCH
//     Reads inputs from standard input, each a header line
//       INDEX <tab> SUFFIX <tab> LENGTH <tab> COMMAND <tab> ARGUMENT ...
//     and LENGTH bytes of file text, and answers each on standard output with a line
//       INDEX <tab> OUTCOME <tab> MESSAGE-LENGTH
//     and the message. The text is written to SCRATCH/input<SUFFIX>; in the arguments
//     "@INPUT@" stands for that file and "@SCRATCH@" for the folder. OUTCOME is "accepted"
//     (the command read the file: `run` reached its first analysis stage, which is where it
//     stops, or the command finished), "warned" (read, and `run` reported a warning of the
//     files, given as the message), "refused" (an error that names the file), "unnamed"
//     (an error that does not) or "other" (a usage error).
//   fuzz_readers_driver --replay FILE COMMAND ARGUMENT ...
//     Runs one command with "@INPUT@" standing for FILE and prints its outcome and message.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/grouping_run.h"
#include "app/project_run.h"
#include "cli/group_options.h"
#include "cli/report_command.h"
#include "cli/run_options.h"
#include "numerics/parallel.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"
#if CORAVEL_FUZZ_PLOT
#include "cli/plot_command.h"
#include "graphs/plot_scene.h"
#include "results/coravel_doc.h"
#endif

namespace {

// Thrown when a mapping run prints the text of its first analysis stage: the inputs were read
// and checked, and the run is stopped there.
struct FirstStageReached {};

// The standard output of the analysis: discards the text and throws FirstStageReached at the
// "......" that ends every stage's title.
class StageWatch : public std::streambuf {
 public:
  void Arm() { dots_ = 0; }

 protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) See(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    for (std::streamsize k = 0; k < count; ++k) See(text[k]);
    return count;
  }

 private:
  void See(char c) {
    dots_ = c == '.' ? dots_ + 1 : 0;
    if (dots_ >= 6) {
      dots_ = 0;
      throw FirstStageReached();
    }
  }
  int dots_ = 0;
};

// Discards what is written to it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

NullBuffer null_buffer;

// The command of the arguments, as coravel's main function runs it; `run` goes as far as its
// first analysis stage and `plot` builds its graph without rendering the picture. What `run`
// reports of the files it read (its warnings) goes to report.
void RunCommand(const std::vector<std::string>& args, std::ostream& report) {
  if (args.empty()) throw UsageError("No command given.");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "run") {
    const RunOptions options = ParseRunOptions(args);
    SetThreadCount(options.threads);
    options.ApplySettings(program_settings());
    const std::string problem = program_settings().Validate();
    if (!problem.empty()) throw UsageError(problem);
    const ProjectFiles files{options.map_path, options.data_path, options.result_path,
                             options.format};
    RunProject(files, program_settings(), report);
  } else if (args[0] == "group") {
    const GroupOptions options = ParseGroupOptions(rest);
    SetThreadCount(options.threads);
    program_linkage_settings() = options.settings;
    RunGrouping(options.data_path, options.map_out, options.data_out, options.settings);
  } else if (args[0] == "report") {
    RunReport(ParseReportOptions(rest));
  } else if (args[0] == "plot") {
#if CORAVEL_FUZZ_PLOT
    const PlotOptions options = ParsePlotOptions(rest);
    CCoravelDoc document;
    ReadPlotFiles(options, document);
    CPlotScene scene;
    DrawPlotScene(options, document, scene);
#else
    throw UsageError("This driver was built without the graphs.");
#endif
  } else {
    throw UsageError("Unknown command \"" + args[0] + "\".");
  }
}

struct Verdict {
  std::string outcome;
  std::string message;
};

Verdict Judge(const std::vector<std::string>& args, const std::string& input_path,
              StageWatch& watch) {
  watch.Arm();
  std::cout.clear();
  std::ostringstream report;
  // A file read with a warning is told apart from one read without.
  auto read = [&]() -> Verdict {
    const std::string text = report.str();
    const std::size_t warning = text.find("Warning: ");
    if (warning == std::string::npos) return {"accepted", ""};
    return {"warned", text.substr(warning, text.find('\n', warning) - warning)};
  };
  try {
    RunCommand(args, report);
    return read();
  } catch (const FirstStageReached&) {
    std::cout.clear();
    return read();
  } catch (const UsageError& error) {
    return {"other", error.what()};
  } catch (const std::exception& error) {
    const std::string message = error.what();
    return {message.find(input_path) != std::string::npos ? "refused" : "unnamed", message};
  }
}

std::vector<std::string> WithPaths(std::vector<std::string> args, const std::string& input,
                                   const std::string& scratch) {
  for (std::string& arg : args) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@INPUT@", input},
                                      std::pair<std::string, std::string>{"@SCRATCH@", scratch}}) {
      for (std::size_t at = arg.find(mark); at != std::string::npos; at = arg.find(mark, at)) {
        arg.replace(at, mark.size(), value);
        at += value.size();
      }
    }
  }
  return args;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// Removes every file a command left in the scratch folder.
void ClearScratch(const std::string& scratch) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

int Serve(const std::string& scratch, StageWatch& watch) {
  // The answers go to the standard output this program was given; whatever else writes to
  // file descriptor 1 goes nowhere.
  const int answer_fd = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  if (answer_fd < 0 || nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0) {
    std::perror("fuzz_readers_driver");
    return 1;
  }
  close(nowhere);
  FILE* answers = fdopen(answer_fd, "w");
  std::filesystem::create_directories(scratch);
  std::string header;
  std::string text;
  while (std::getline(std::cin, header)) {
    const std::vector<std::string> fields = SplitTabs(header);
    if (fields.size() < 4) {
      std::fprintf(stderr, "fuzz_readers_driver: bad header line \"%s\"\n", header.c_str());
      return 1;
    }
    const std::size_t length = std::stoull(fields[2]);
    text.resize(length);
    if (!std::cin.read(text.data(), static_cast<std::streamsize>(length))) {
      std::fprintf(stderr, "fuzz_readers_driver: input %s cut short\n", fields[0].c_str());
      return 1;
    }
    ClearScratch(scratch);
    const std::string input = scratch + "/input" + fields[1];
    {
      std::ofstream out(input, std::ios::binary);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      if (!out) {
        std::fprintf(stderr, "fuzz_readers_driver: cannot write %s\n", input.c_str());
        return 1;
      }
    }
    const std::vector<std::string> args =
        WithPaths(std::vector<std::string>(fields.begin() + 3, fields.end()), input, scratch);
    const Verdict verdict = Judge(args, input, watch);
    std::fprintf(answers, "%s\t%s\t%zu\n", fields[0].c_str(), verdict.outcome.c_str(),
                 verdict.message.size());
    std::fwrite(verdict.message.data(), 1, verdict.message.size(), answers);
    std::fflush(answers);
  }
  ClearScratch(scratch);
  return 0;
}

int Replay(const std::string& input, const std::vector<std::string>& command, StageWatch& watch) {
  char folder[] = "/tmp/coravel_replay_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("fuzz_readers_driver");
    return 1;
  }
  std::streambuf* const plain = std::cout.rdbuf(&watch);
  const Verdict verdict = Judge(WithPaths(command, input, folder), input, watch);
  std::cout.rdbuf(plain);
  std::cout.clear();
  ClearScratch(folder);
  std::filesystem::remove(folder);
  std::cout << verdict.outcome << "\n" << verdict.message << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  StageWatch watch;
  // The notes of the commands on standard error are not wanted; the sanitizers' reports do not
  // go through the stream.
  std::streambuf* const plain_out = std::cout.rdbuf();
  std::streambuf* const plain_err = std::cerr.rdbuf(&null_buffer);
  // A stage title thrown out of the watch reaches the caller through the stream.
  std::cout.exceptions(std::ios::badbit);
  int status = 2;
  if (args.size() == 2 && args[0] == "--serve") {
    std::cout.rdbuf(&watch);
    status = Serve(args[1], watch);
  } else if (args.size() >= 3 && args[0] == "--replay") {
    status = Replay(args[1], std::vector<std::string>(args.begin() + 2, args.end()), watch);
  } else {
    std::fprintf(stderr,
                 "Usage: fuzz_readers_driver --serve SCRATCH\n"
                 "       fuzz_readers_driver --replay FILE COMMAND ARGUMENT ...\n");
  }
  // The streams outlive this function: they get their own buffers back.
  std::cout.exceptions(std::ios::goodbit);
  std::cout.rdbuf(plain_out);
  std::cerr.rdbuf(plain_err);
  return status;
}
