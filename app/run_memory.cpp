// Estimates of the memory of a run's large stages, and the refusal of a run that the machine's
// memory cannot hold.
#include "app/run_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "settings/analysis_settings.h"
#include "numerics/error.h"
#include "numerics/parallel.h"
#include "population/data.h"

namespace {

constexpr double kDouble = 8.0;
constexpr double kIndex = 4.0;
// Bytes a test point of the 1D scan keeps: its F value, P value, distance and interval.
constexpr double kTestPointBytes = 3 * kDouble + kIndex;
// The floor of the permuted responses that the 1D scan's workers may hold at once.
constexpr double kPermutationFloor = 512.0 * 1024.0 * 1024.0;
// The 1D scan refuses more test points per trait than this with a message of its own.
constexpr double kMaxTestPoints = 1e7;
// The permuted responses of the pair scan are stored in groups of this many.
constexpr double kResponseGroup = 8.0;

}  // namespace

double StageMemory::Bytes() const {
  double total = 0.0;
  for (const MemoryPart& part : parts) total += part.bytes;
  return total;
}

std::vector<StageMemory> EstimateRunMemory(const RunSize& size, double physical_bytes) {
  const double perms = std::max(size.permutations, 0);
  const bool permute = perms > 0.0;
  // The observed and the permuted residual responses of one trait.
  const double responses = permute ? (perms + 1.0) * size.records * kDouble : 0.0;
  // The permuted record orders of one trait.
  const double orders = perms * size.records * kIndex;
  std::vector<StageMemory> stages;

  StageMemory selection{"marker interval selection", {}};
  if (permute) {
    selection.parts.push_back({"permuted responses", responses});
    selection.parts.push_back({"permutation orders", orders});
  }
  stages.push_back(selection);

  // The 1D scan draws the orders of every trait at once; each worker holds the permuted
  // responses of its interval, as many workers as fit in a quarter of the memory (at least one).
  StageMemory scan1d{"1D genome scan", {}};
  if (permute) {
    const double budget = std::max(kPermutationFloor, 0.25 * physical_bytes);
    const double fit = std::max(1.0, std::floor(budget / std::max(responses, 1.0)));
    const double workers = std::min(static_cast<double>(std::max(size.threads, 1)), fit);
    scan1d.parts.push_back({"permuted responses", workers * responses});
    scan1d.parts.push_back({"permutation orders", size.traits * orders});
  }
  const double points = std::min(size.test_points, kMaxTestPoints);
  scan1d.parts.push_back({"test points", size.traits * points * kTestPointBytes});
  stages.push_back(scan1d);

  if (size.pair_scan) {
    // The F values of every pair of every trait in a square table, the degrees of freedom and
    // P values of the pairs of the trait under test, and one shared block of permuted
    // responses stored in whole groups.
    const double n = size.intervals;
    const double pairs = n * std::max(n - 1.0, 0.0) / 2.0;
    StageMemory scan2d{"2D genome scan", {}};
    scan2d.parts.push_back({"pair F values", size.traits * n * n * kDouble + pairs * 3 * kDouble});
    if (permute) {
      const double stored = std::ceil((perms + 1.0) / kResponseGroup) * kResponseGroup;
      scan2d.parts.push_back({"permuted responses", stored * size.records * kDouble});
      scan2d.parts.push_back({"permutation orders", orders});
    }
    stages.push_back(scan2d);
  }
  return stages;
}

std::string MemoryText(double bytes) {
  constexpr double kMega = 1024.0 * 1024.0;
  constexpr double kGiga = 1024.0 * kMega;
  char text[48];
  if (bytes >= kGiga) {
    std::snprintf(text, sizeof text, "%.1f GB", bytes / kGiga);
  } else {
    std::snprintf(text, sizeof text, "%.0f MB", std::ceil(bytes / kMega));
  }
  return text;
}

std::string MemoryRefusal(const StageMemory& need, double physical_bytes, const RunSize& size) {
  std::string text = "Not enough memory for the " + need.stage + ": it needs about " +
                     MemoryText(need.Bytes()) + " (";
  bool first = true;
  for (const MemoryPart& part : need.parts) {
    if (part.bytes <= 0.0) continue;
    text += (first ? "" : ", ") + part.what + " " + MemoryText(part.bytes);
    first = false;
  }
  text += "), but the machine has " + MemoryText(physical_bytes) + ". Use fewer threads (now " +
          std::to_string(std::max(size.threads, 1)) + ") or fewer permutations (now " +
          std::to_string(std::max(size.permutations, 0)) + ").";
  return text;
}

void CheckRunMemory(const RunSize& size, double physical_bytes) {
  if (physical_bytes <= 0.0) return;
  for (const StageMemory& stage : EstimateRunMemory(size, physical_bytes)) {
    if (stage.Bytes() > physical_bytes) throw Error(MemoryRefusal(stage, physical_bytes, size));
  }
}

RunSize RunSizeOf(const data& population, const AnalysisSettings& settings) {
  RunSize size;
  size.traits = population.TraitNum();
  std::vector<double> values;
  for (int t = 0; t < size.traits; ++t) {
    population.TraitVal(t, values);
    size.records = std::max(size.records, static_cast<double>(values.size()));
  }
  size.permutations = std::max(settings.permutation_times, 0);
  size.threads = ThreadCount();
  for (int chr = 0; chr < population.ChrNum(); ++chr) {
    for (int j = 0; j + 1 < population.MkNumChr(chr); ++j) {
      size.intervals += 1.0;
      const double length = population.IntvlDst(chr, j + 1);
      if (length > 0.0) {
        size.test_points += std::floor(length / settings.walk_speed) + 1.0;
      }
    }
  }
  size.pair_scan =
      (settings.epistasis || settings.triplet) && settings.scan_2d;
  return size;
}
