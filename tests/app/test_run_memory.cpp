// Tests of the memory estimate of a run: the stage peaks against sums worked out by hand, the
// cap on the 1D scan's workers, the refusal message, and the sizes read from an example.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run_memory.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "population/data.h"
#include "formats/data_creator.h"
#include "settings/analysis_settings.h"

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

TEST(RunMemoryTest, StagePeaksFromTheRunSizes) {
  const struct {
    const char* name;
    RunSize size;
    double physical;
    std::vector<std::string> stages;
    std::vector<double> bytes;
  } cases[] = {
      // Responses (1000 + 1) * 200 * 8 = 1601600, orders 1000 * 200 * 4 = 800000; four
      // workers in the 1D scan, 500 test points of 28 bytes; 50 intervals give 1225 pairs,
      // 50 * 50 * 8 + 1225 * 24 = 49400 bytes, and the pair scan stores 126 groups of 8
      // responses, 1008 * 200 * 8 = 1612800.
      {"permutations and pairs",
       {200, 1, 1000, 4, 50, 500, true},
       16 * kGiB,
       {"marker interval selection", "1D genome scan", "2D genome scan"},
       {2401600, 4 * 1601600.0 + 800000 + 14000, 49400 + 1612800 + 800000}},
      // The false-discovery-rate rule holds no permuted responses: 2 * 1000 * 28 test points.
      {"no permutations, no pairs",
       {1000, 2, 0, 8, 10, 1000, false},
       kGiB,
       {"marker interval selection", "1D genome scan"},
       {0, 56000}},
      // 1000 * 100000 * 8 = 8e8 bytes per worker: two fit in a quarter of 8 GB, 2 of 8 threads.
      {"workers capped by the memory",
       {100000, 1, 999, 8, 0, 0, false},
       8 * kGiB,
       {"marker interval selection", "1D genome scan"},
       {8e8 + 3.996e8, 2 * 8e8 + 3.996e8}},
      // On a small machine the floor of 512 MB still lets one worker scan: 8.008e9 bytes.
      {"one worker at least",
       {1e6, 1, 1000, 8, 0, 0, false},
       kGiB,
       {"marker interval selection", "1D genome scan"},
       {8.008e9 + 4e9, 8.008e9 + 4e9}},
      // More test points than the scan accepts count as its limit of 1e7.
      {"test points beyond the scan's limit",
       {100, 1, 0, 1, 10, 1e12, false},
       kGiB,
       {"marker interval selection", "1D genome scan"},
       {0, 2.8e8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<StageMemory> stages = EstimateRunMemory(c.size, c.physical);
    ASSERT_EQ(stages.size(), c.stages.size());
    for (size_t s = 0; s < stages.size(); ++s) {
      EXPECT_EQ(stages[s].stage, c.stages[s]);
      EXPECT_DOUBLE_EQ(stages[s].Bytes(), c.bytes[s]) << c.stages[s];
    }
  }
}

TEST(RunMemoryTest, MemoryTextInMegabytesAndGigabytes) {
  EXPECT_EQ(MemoryText(0), "0 MB");
  EXPECT_EQ(MemoryText(1), "1 MB");
  EXPECT_EQ(MemoryText(512 * 1024.0 * 1024.0), "512 MB");
  EXPECT_EQ(MemoryText(1.5 * kGiB), "1.5 GB");
  EXPECT_EQ(MemoryText(12.008e9), "11.2 GB");
}

TEST(RunMemoryTest, RunTooLargeForTheMachineIsRefusedBeforeItStarts) {
  const RunSize size{1e6, 1, 1000, 8, 50, 500, false};
  const std::string refusal =
      "Not enough memory for the marker interval selection: it needs about 11.2 GB (permuted "
      "responses 7.5 GB, permutation orders 3.7 GB), but the machine has 8.0 GB. Use fewer "
      "threads (now 8) or fewer permutations (now 1000).";
  EXPECT_EQ(MemoryRefusal(EstimateRunMemory(size, 8 * kGiB)[0], 8 * kGiB, size), refusal);
  try {
    CheckRunMemory(size, 8 * kGiB);
    ADD_FAILURE() << "no refusal";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), refusal);
  }
  EXPECT_NO_THROW(CheckRunMemory(size, 16 * kGiB));
  EXPECT_NO_THROW(CheckRunMemory(size, 0));  // a machine that does not tell its memory
}

TEST(RunMemoryTest, RunSizesOfAnExample) {
  AnalysisSettings settings;
  const int threads = ThreadCount();
  SetThreadCount(3);
  const std::string stem = std::string(CORAVEL_EXAMPLES) + "/bc1";
  const std::unique_ptr<data> population =
      data_creator::create(FileDialect::own, stem + ".map", stem + ".txt", settings);
  settings.walk_speed = 2.0;
  const RunSize size = RunSizeOf(*population, settings);
  SetThreadCount(threads);
  EXPECT_EQ(size.records, 200);
  EXPECT_EQ(size.traits, 1);
  EXPECT_EQ(size.permutations, 1000);
  EXPECT_EQ(size.threads, 3);
  // 5 chromosomes of 10 intervals of 10 cM, each with floor(10 / 2) + 1 = 6 test points.
  EXPECT_EQ(size.intervals, 50);
  EXPECT_EQ(size.test_points, 300);
  EXPECT_TRUE(size.pair_scan);
}

}  // namespace
