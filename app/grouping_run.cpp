// The run control of the linkage-grouping route.
#include "app/grouping_run.h"

#include <cstdint>
#include <iostream>
#include <new>
#include <sstream>

#include "app/output_checks.h"
#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "numerics/error.h"
#include "platform/memory.h"
#include "platform/run_status.h"

namespace {

// Sends RUNSTATUS_GROUPING_DONE from its destructor, so the end of a grouping run is reported
// whether RunGrouping returns or throws. Any exception from the send is swallowed, because a
// destructor that throws while another exception is unwinding ends the program.
class GroupingCompletion {
 public:
  GroupingCompletion() = default;
  GroupingCompletion(const GroupingCompletion&) = delete;
  GroupingCompletion& operator=(const GroupingCompletion&) = delete;
  ~GroupingCompletion() {
    try {
      SendRunStatus(RUNSTATUS_GROUPING_DONE, 0);
    } catch (...) {
      // The run's own outcome is what the user must see.
    }
  }
};

// The pairwise step holds two tables of one entry per pair of markers (recombination
// fraction, link).
void CheckGroupingMemory(std::size_t markers) {
  // The size is computed in double so that n*(n-1) cannot overflow. For example, 10000 markers
  // give 49,995,000 pairs; at a 4-byte float plus one byte per pair, that is about 0.25 GB.
  const double bytes = static_cast<double>(markers) * (static_cast<double>(markers) - 1.0) / 2 *
                       (sizeof(float) + sizeof(std::uint8_t));
  const double physical = PhysicalMemoryBytes();
  // A physical size of 0 or less skips the check. Otherwise the run is refused above 80% of the
  // machine's memory.
  if (physical > 0 && bytes > 0.8 * physical) {
    std::ostringstream text;
    text << "Grouping " << markers << " markers needs about " << bytes / 1e9
         << " GB for its pairwise tables, more than this machine's " << physical / 1e9
         << " GB of memory!";
    throw Error(text.str());
  }
}

}  // namespace

GroupingSummary RunGrouping(const std::string& data_path, const std::string& map_out,
                            const std::string& data_out, const LinkageSettings& settings) {
  // It is declared first, so it is destroyed last: the completion code goes out after the analysis
  // object is gone.
  const GroupingCompletion completion;
  for (const std::string* output : {&map_out, &data_out}) {
    CheckOutputIsNoInput("output", *output, {{"marker data", data_path}});
  }
  // Both outputs are checked before the work, which a file that cannot be written would waste.
  check_grouped_outputs(map_out, data_out);
  std::unique_ptr<linkage> analysis;
  // Only bad_alloc is turned into an Error that names the data file. Any other exception from
  // reading, creation or init passes through unchanged.
  try {
    const linkage_data reader(data_path);
    analysis = create_linkage(reader);
    analysis->init(reader, map_out, data_out, settings);
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while reading the marker data file \"" + data_path + "\".");
  }
  GroupingSummary summary;
  summary.markers_read = analysis->marker_count;
  // The check runs after init and before run, so an oversized run stops before the pairwise tables
  // are allocated.
  CheckGroupingMemory(analysis->genotypes.size());
  try {
    analysis->run();
    // Notes are printed only when run completes.
    for (const std::string& note : analysis->notes) std::cerr << note << "\n";
    summary.markers_filtered = analysis->filtered_distorted;
    summary.markers_left_out = analysis->filtered_without_genotypes;
  } catch (const std::bad_alloc&) {
    // markers_read is already set, so this message can give the count.
    throw Error("Out of memory while grouping " + std::to_string(summary.markers_read) +
                " markers!");
  }
  // Output lies outside the try blocks, so a bad_alloc here is not rewritten into an Error.
  analysis->output();
  summary.groups = static_cast<int>(analysis->written_groups().size());
  summary.markers_written = analysis->written_marker_count();
  return summary;
}
