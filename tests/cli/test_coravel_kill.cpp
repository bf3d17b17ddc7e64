// Commands killed outright (SIGKILL, which no handler sees, as a batch system kills a job at its
// time limit) while they compute: `run` and `group` make the temporary files of their outputs
// only when they write them, so a kill during the computation leaves nothing beside the earlier
// outputs, which stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"

namespace {

using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::WriteWhole;

// Starts coravel with the arguments, its output streams in files of log; once the stream
// (standard output, or standard error when on_error) shows marker, kills it with SIGKILL.
// Returns true when the program was still running then and died of the signal.
bool KillWhenShown(const std::vector<std::string>& args, const ScratchFolder& log, bool on_error,
                   const std::string& marker) {
  const pid_t pid = app_test::StartProgram(CORAVEL_EXE, args, log);
  if (pid == 0) return false;
  const std::string shown_path = log.File(on_error ? "stderr.txt" : "stdout.txt");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const std::string shown = ReadWhole(shown_path);
    if (shown.find(marker) != std::string::npos || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ADD_FAILURE() << "ended before it showed \"" << marker
                << "\": " << ReadWhole(log.File("stderr.txt"));
  return false;
}

TEST(KilledCommands, RunKilledWhileItComputesLeavesNothing) {
  ScratchFolder log;
  ScratchFolder out;
  const std::string result = out.File("t.crv");
  WriteWhole(result, "earlier result\n");
  // The run's first stage message on standard output: the files are read, the scans begin.
  ASSERT_TRUE(KillWhenShown({"run", "--map", CORAVEL_EXAMPLES "/f2.map", "--data",
                             CORAVEL_EXAMPLES "/f2.txt", "--result", result, "--threads", "1"},
                            log, false, "......"));
  EXPECT_EQ(out.Names(), std::vector<std::string>{"t.crv"});
  EXPECT_EQ(ReadWhole(result), "earlier result\n");
}

TEST(KilledCommands, GroupKilledWhileItComputesLeavesNothing) {
  ScratchFolder log;
  ScratchFolder out;
  // Enough markers that the pairwise step lasts well beyond the kill.
  sim::SimConfig config;
  config.cross = sim::CrossType::kBC1;
  config.individuals = 200;
  config.chromosomes = 10;
  config.markers = {150};
  config.spacing = 1.0;
  config.seed = 20261216;
  const sim::SimulatedCross cross = sim::SimulateCross(config);
  {
    std::ofstream markers(log.File("markers.txt"));
    sim::WriteLinkageData(cross, markers);
  }
  const std::string map_out = out.File("g.map");
  const std::string data_out = out.File("g.txt");
  WriteWhole(map_out, "earlier map\n");
  WriteWhole(data_out, "earlier data\n");
  ASSERT_TRUE(KillWhenShown({"group", "--data", log.File("markers.txt"), "--map-out", map_out,
                             "--data-out", data_out, "--threads", "1"},
                            log, true, "Linkage Grouping"));
  EXPECT_EQ(out.Names(), (std::vector<std::string>{"g.map", "g.txt"}));
  EXPECT_EQ(ReadWhole(map_out), "earlier map\n");
  EXPECT_EQ(ReadWhole(data_out), "earlier data\n");
}

}  // namespace
