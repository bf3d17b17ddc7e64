// Helpers of the run-control and end-to-end tests: a fresh scratch folder per test, whole-file
// reads, runs of the `coravel` program, and the lines, cells and sections of its result file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/scratch_folder.h"

extern char** environ;

namespace app_test {

using test_support::ReadWhole;
using test_support::WriteWhole;
using ScratchFolder = test_support::ScratchFolder;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::string result;  // the result file's text after the run
};

// The environment of a child program: this process's, except that `coravel plot` runs without
// LeakSanitizer's exit check. That check stops every thread of the process with a tracer that
// reads the threads' TLS blocks, and in a process that has loaded Mesa's OpenGL driver it dies
// now and then on a block it misreads ("Tracer caught signal 11", about 1 run in 200), after
// the picture has been written: a test that spawns pictures would fail at random. The drawing
// code stays leak-checked where the graph tests render scenes in their own process.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& args) {
  std::vector<std::string> env;
  bool asan_options = false;
  const bool plot = !args.empty() && args[0] == "plot";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    if (plot && variable.rfind("ASAN_OPTIONS=", 0) == 0) {
      variable += ":detect_leaks=0";  // a later option wins
      asan_options = true;
    }
    env.push_back(variable);
  }
  if (plot && !asan_options) env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

// Status of a program that had to be stopped because it ran past its time limit.
inline constexpr int kTimedOut = -2;

// Starts the program `exe` with the arguments, its output streams in the files stdout.txt and
// stderr.txt of the folder. Returns its process id, 0 (and a failure) when it cannot start.
inline pid_t StartProgram(const std::string& exe, const std::vector<std::string>& args,
                          const ScratchFolder& folder) {
  std::vector<std::string> all = {exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, folder.File("stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, folder.File("stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env = ChildEnvironment(args);
  std::vector<char*> envp;
  for (std::string& variable : env) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << exe;
    return 0;
  }
  return pid;
}

// Runs the program `exe` with the arguments; its output streams go to files of the folder.
// With a time limit (seconds above 0) a program still running after it is killed and its
// status is kTimedOut: a test of something that must not block cannot hang the suite.
inline Outcome RunProgram(const std::string& exe, const std::vector<std::string>& args,
                          const ScratchFolder& folder, const std::string& result_path = "",
                          double seconds = 0) {
  Outcome outcome;
  const pid_t pid = StartProgram(exe, args, folder);
  if (pid == 0) return outcome;
  int wait_status = 0;
  bool timed_out = false;
  if (seconds > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &wait_status, 0);
        timed_out = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  } else {
    waitpid(pid, &wait_status, 0);
  }
  outcome.status = timed_out ? kTimedOut : WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128;
  outcome.out = ReadWhole(folder.File("stdout.txt"));
  outcome.err = ReadWhole(folder.File("stderr.txt"));
  if (!result_path.empty()) outcome.result = ReadWhole(result_path);
  return outcome;
}

// Runs `coravel` with the arguments.
inline Outcome RunCoravel(const std::vector<std::string>& args, const ScratchFolder& folder,
                          const std::string& result_path = "", double seconds = 0) {
  return RunProgram(CORAVEL_EXE, args, folder, result_path, seconds);
}

// The file arguments of an example of examples/ in one dialect: "own", "qtlcart" or "mapmaker".
inline std::vector<std::string> ExampleFiles(const std::string& example,
                                             const std::string& dialect) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + example;
  if (dialect == "qtlcart") {
    return {"--format", "qtlcart", "--map", prefix + "_qtlcart.map", "--data", prefix + ".cro"};
  }
  if (dialect == "mapmaker") {
    return {"--format", "mapmaker", "--map", prefix + "_mapmaker.map", "--data", prefix + ".raw"};
  }
  return {"--map", prefix + ".map", "--data", prefix + ".txt"};
}

// A fixture whose runs of the program are made once per test suite, so that the tests of a
// suite read different parts of the same result files.
class SuiteRunsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { runs_ = new std::map<std::string, Outcome>(); }
  static void TearDownTestSuite() {
    delete runs_;
    runs_ = nullptr;
  }

  // The outcome of the program with the arguments and a result file of the test's folder.
  const Outcome& Run(const std::vector<std::string>& args) {
    std::string key;
    for (const std::string& arg : args) key += arg + '\n';
    auto found = runs_->find(key);
    if (found != runs_->end()) return found->second;
    const std::string result = folder_.File("result.crv");
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--result", result});
    return (*runs_)[key] = RunCoravel(all, folder_, result);
  }

  ScratchFolder folder_;

 private:
  inline static std::map<std::string, Outcome>* runs_ = nullptr;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The result without its closing "Time used: " line.
inline std::string WithoutTimeLine(const std::string& text) {
  const std::size_t at = text.rfind("Time used: ");
  return at == std::string::npos ? text : text.substr(0, at);
}

// A left-aligned cell of the result tables: the text padded with blanks to the width.
inline std::string Cell(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The rows of the section that starts with the given line, up to the next empty line.
inline std::vector<std::string> Section(const std::vector<std::string>& lines,
                                        const std::string& key) {
  std::vector<std::string> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != key) ++i;
  for (++i; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(lines[i]);
  return rows;
}

}  // namespace app_test
