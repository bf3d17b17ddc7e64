// The memory a mapping run will need at its largest stages, estimated from the sizes of the
// data and the settings before the run starts, so that a run too large for the machine is
// refused at once rather than failing part way through.
#pragma once

#include <string>
#include <vector>

class data;
struct AnalysisSettings;

// The sizes that set the large allocations of a run.
struct RunSize {
  double records = 0.0;  // working records of the largest trait
  int traits = 0;
  int permutations = 0;  // permutation test size; 0 for the false-discovery-rate rule
  int threads = 1;
  double intervals = 0.0;    // marker intervals of the map
  double test_points = 0.0;  // test points of one trait's genome scan
  bool pair_scan = false;    // whether every pair of intervals is scanned (2D scan)
};

// One part of a stage's memory, "permuted responses" with its bytes.
struct MemoryPart {
  std::string what;
  double bytes = 0.0;
};

// The memory a stage holds at its peak, by its large parts.
struct StageMemory {
  std::string stage;
  std::vector<MemoryPart> parts;
  double Bytes() const;
};

// The peak memory of the interval selection, the 1D genome scan and, with the pair scan, the 2D
// scan of pairs of intervals. The 1D scan lets fewer workers hold permuted responses at once
// when those of all threads pass a quarter of physical_bytes, as the scan itself does.
std::vector<StageMemory> EstimateRunMemory(const RunSize& size, double physical_bytes);

// A size of memory for people: "512 MB", "3.2 GB".
std::string MemoryText(double bytes);

// The message that refuses a run whose stage needs more than the machine's memory.
std::string MemoryRefusal(const StageMemory& need, double physical_bytes, const RunSize& size);

// Throws Error with the refusal of the first stage that needs more than physical_bytes; a
// machine that does not tell its memory (0 bytes) is not checked.
void CheckRunMemory(const RunSize& size, double physical_bytes);

// The sizes of a run of the population under the current analysis settings and thread count.
RunSize RunSizeOf(const data& population, const AnalysisSettings& settings);
