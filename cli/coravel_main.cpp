// coravel: the command line of the program. `coravel run` loads a map and a data file, maps the
// QTL of the population and writes the result file; `coravel group` groups the markers of a
// linkage marker data file and writes a grouped map and data file; `coravel report` writes the
// report file of a result; `coravel plot` draws one graph of a result as a BMP picture.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/group_options.h"
#include "app/grouping_run.h"
#include "app/mapping_run.h"
#if CORAVEL_GRAPHS
#include "cli/plot_command.h"
#include "graphs/scene_picture.h"
#endif
#include "app/progress_display.h"
#include "app/project_run.h"
#include "cli/report_command.h"
#include "app/result_file.h"
#include "app/run_memory.h"
#include "cli/run_options.h"
#include "platform/output_file.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "platform/memory.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"

namespace {

// Columns of the terminal on standard error, 80 when unknown.
int TerminalColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// An interrupted command removes its unfinished output files; the earlier files stay.
extern "C" void OnInterrupt(int signal_number) {
  RemovePendingOutputFiles();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// The progress display of a run on standard error, its heartbeat when standard error is no
// terminal, and stage messages kept clear of the bar, for the lifetime of the object.
class RunProgress {
 public:
  RunProgress()
      : terminal_(isatty(STDERR_FILENO) != 0),
        progress_(std::cerr, terminal_, terminal_ ? TerminalColumns() : 80),
        receiver_([this](int code, long long value) {
          progress_.Handle(code, value, code == RUNSTATUS_TEXT ? RunStatusText() : std::string());
        }),
        plain_stdout_(std::cout.rdbuf()) {
    // Without a terminal a stage that reports nothing for long still gets its status lines.
    if (!terminal_) heartbeat_ = std::make_unique<ProgressHeartbeat>(progress_);
    // Stage messages on the terminal of the bar go around the bar.
    if (terminal_ && isatty(STDOUT_FILENO)) {
      guard_ = std::make_unique<BarSafeStreambuf>(plain_stdout_, progress_);
      std::cout.rdbuf(guard_.get());
    }
  }
  ~RunProgress() { std::cout.rdbuf(plain_stdout_); }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

 private:
  const bool terminal_;
  ProgressDisplay progress_;
  const ScopedRunStatusReceiver receiver_;
  std::unique_ptr<ProgressHeartbeat> heartbeat_;
  std::unique_ptr<BarSafeStreambuf> guard_;
  std::streambuf* const plain_stdout_;
};

int Run(const RunOptions& options) {
  SetThreadCount(options.threads);
  options.ApplySettings(program_settings());
  // A setting out of its range is a value the command line cannot use.
  const std::string problem = program_settings().Validate();
  if (!problem.empty()) throw UsageError(problem);

  const RunProgress progress;
  const ProjectFiles files{options.map_path, options.data_path, options.result_path,
                           options.format};
  const long long seconds = RunProject(files, program_settings(), std::cerr);
  std::cout << "Result file: " << options.result_path << "\n"
            << "Time used: " << TimeUsedText(seconds) << std::endl;
  return 0;
}

int Group(const GroupOptions& options) {
  SetThreadCount(options.threads);
  program_linkage_settings() = options.settings;
  const LinkageSettings settings = program_linkage_settings();
  GroupingSummary summary;
  {
    const RunProgress progress;
    summary = RunGrouping(options.data_path, options.map_out, options.data_out, settings);
  }
  std::cout << "Markers read: " << summary.markers_read
            << ", removed by the segregation filter: " << summary.markers_filtered;
  if (summary.markers_left_out > 0) {
    std::cout << ", left out without a genotype: " << summary.markers_left_out;
  }
  std::cout << "\n"
            << "Linkage groups written: " << summary.groups << " with " << summary.markers_written
            << " markers\n"
            << "Grouped map: " << options.map_out << "\n"
            << "Grouped marker data: " << options.data_out << std::endl;
  return 0;
}

}  // namespace

#if !CORAVEL_GRAPHS && defined(CORAVEL_PLOT_PROGRAM)
// Replaces this process by the program with the graphs, found beside this one, with the same
// arguments. Returns only by throwing, when that program cannot be started.
[[noreturn]] void RunPlotProgram(char** argv) {
  std::string path;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    path.assign(self, static_cast<std::size_t>(length));
    path.erase(path.find_last_of('/') + 1);
  }
  path += CORAVEL_PLOT_PROGRAM;
  std::cout.flush();
  execv(path.c_str(), argv);
  throw Error("Cannot start the graphs program " + path + ": " + std::strerror(errno));
}
#endif

// Exit status: 0 when the result (or the report) is written, 1 when the run (or the reading of
// the result) fails, 2 when the command line cannot be used.
constexpr int kRunFailed = 1;
constexpr int kUsageError = 2;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << ShortUsageText();
    return kUsageError;
  }
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, OnInterrupt);
  try {
    if (args[0] == "group") {
      const GroupOptions options =
          ParseGroupOptions(std::vector<std::string>(args.begin() + 1, args.end()));
      if (options.help) {
        std::cout << GroupUsageText();
        return 0;
      }
      return Group(options);
    }
    if (args[0] == "report") {
      const ReportOptions report = ParseReportOptions({args.begin() + 1, args.end()});
      if (report.help) {
        std::cout << ReportUsageText();
        return 0;
      }
      // The report is written before its name is printed: a damaged result prints no name.
      const std::string written = RunReport(report);
      std::cout << "Report file: " << written << std::endl;
      return 0;
    }
    if (args[0] == "plot") {
#if CORAVEL_GRAPHS
      const PlotOptions plot = ParsePlotOptions({args.begin() + 1, args.end()});
      if (plot.help) {
        std::cout << PlotUsageText();
        return 0;
      }
      // The command renders and ends: the memory of one rendering serves the next.
      KeepRenderingMemory();
      const PictureSize drawn = RunPlot(plot);
      std::cout << "Picture file: " << plot.out_path << " (" << drawn.width << "x" << drawn.height
                << " pixels)" << std::endl;
      return 0;
#elif defined(CORAVEL_PLOT_PROGRAM)
      RunPlotProgram(argv);
#else
      throw Error("This coravel was built without the graphs (VTK was not found).");
#endif
    }
    const RunOptions options = ParseRunOptions(args);
    if (options.help) {
      std::cout << UsageText();
      return 0;
    }
    if (options.version) {
      std::cout << VersionText();
      return 0;
    }
    return Run(options);
  } catch (const UsageError& error) {
    std::cout.flush();
    std::cerr << "coravel: " << error.what() << std::endl;
    return kUsageError;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "coravel: " << error.what() << std::endl;
  } catch (...) {
    std::cout.flush();
    std::cerr << "coravel: the run stopped on an unknown error" << std::endl;
  }
  return kRunFailed;
}
