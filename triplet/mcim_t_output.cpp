// The result file of the triplet models: the "_plot_triplet" sections of the three-dimensional
// scan and the configuration section with the sentences of the triplet stage (the triplet
// section of a trait's block is filled from its record with the other sections).
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "result_text/text_format.h"
#include "result_text/plot_sections.h"
#include "settings/analysis_settings.h"
#include "triplet/mcim_t.h"

void MCIM_T::OutputTripletPlot(int trait, std::ostream& os) {
  if (_settings.scan_3d) OutputPlotTriplet(trait, os);
}

// The file's x axis runs along the third intervals of the triplets and its z axis along the
// first: each block holds one test point of the first interval, each line one of the second.
void MCIM_T::OutputPlotTriplet(int trait, std::ostream& os) const {
  if (trait >= static_cast<int>(_records.size())) return;
  const TriGrid& grid = _records[trait].tri_scan.tri_grid;
  const double critical_f = _records[trait].tri_scan.tri_crit_f;
  for (const TriGrid::Box& box : grid.StoredBoxes()) {
    WritePlotKeyword(os, "_plot_triplet", critical_f);
    static const char* const kIntervalLabels[3] = {"_interval_x", "_interval_y", "_interval_z"};
    static const char* const kDistanceLabels[3] = {"_distance_x", "_distance_y", "_distance_z"};
    for (int file_axis = 0; file_axis < 3; ++file_axis) {
      const int axis = 2 - file_axis;
      const int first = box[axis][0];
      WriteLabelledLine(os, kIntervalLabels[file_axis], box[axis][1],
                        [&grid, axis, first](int i) { return grid.Interval(axis, first + i); });
    }
    for (int file_axis = 0; file_axis < 3; ++file_axis) {
      const int axis = 2 - file_axis;
      const int first = box[axis][0];
      WriteLabelledLine(os, kDistanceLabels[file_axis], box[axis][1],
                        [&grid, axis, first](int i) { return grid.Distance(axis, first + i); });
    }
    WriteCube(os, box[0][1], box[1][1], box[2][1], [&grid, &box](int x, int y, int z) {
      return grid.At(box[0][0] + x, box[1][0] + y, box[2][0] + z);
    });
    EndGrid(os);
  }
}

void MCIM_T::OutputConfig(std::ostream& os, int precision) { WriteConfig(os, precision, true); }
