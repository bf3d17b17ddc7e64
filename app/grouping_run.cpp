// The run control of the linkage-grouping route.
#include "app/grouping_run.h"

#include <iostream>
#include <new>
#include <sstream>

#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "numerics/error.h"
#include "platform/memory.h"
#include "platform/output_file.h"
#include "platform/run_status.h"

namespace {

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

// An output path that names the marker data file would destroy the input.
void CheckOutputIsNoInput(const std::string& output, const std::string& input) {
  if (output == input || SameFile(output, input)) {
    throw Error("The output file \"" + output + "\" is the marker data file \"" + input +
                "\": give the output a name of its own!");
  }
}

// The pairwise step holds three n x n tables (recombination fractions, distances, links).
void CheckGroupingMemory(std::size_t markers) {
  const double bytes = static_cast<double>(markers) * static_cast<double>(markers) *
                       (2 * sizeof(double) + sizeof(int));
  const double physical = PhysicalMemoryBytes();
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
  const GroupingCompletion completion;
  CheckOutputIsNoInput(map_out, data_path);
  CheckOutputIsNoInput(data_out, data_path);
  const linkage_data reader(data_path);
  const std::unique_ptr<linkage> analysis = create_linkage(reader);
  analysis->init(reader, map_out, data_out, settings);
  GroupingSummary summary;
  summary.markers_read = analysis->marker_count;
  CheckGroupingMemory(analysis->genotypes.size());
  try {
    analysis->run();
    for (const std::string& note : analysis->notes) std::cerr << note << "\n";
    summary.markers_filtered = analysis->filtered_count;
  } catch (const std::bad_alloc&) {
    throw Error("Out of memory while grouping " + std::to_string(summary.markers_read) +
                " markers!");
  }
  analysis->output();
  summary.groups = static_cast<int>(analysis->written_groups().size());
  summary.markers_written = analysis->marker_count;
  return summary;
}
