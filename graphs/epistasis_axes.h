// The axis layout of the epistasis maps: the test points of one axis laid out by map
// distance, chromosome by chromosome with a fixed gap between the blocks, and the stops along
// the axis that carry position labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct EpiAxisLayout {
  std::vector<double> genome;    // g: cM along the concatenated map
  std::vector<double> plotted;   // p: cM along the axis, gaps included
  std::vector<int> block_start;  // f: 1 where a new chromosome block begins
};

// A place on an axis that gets a label; a separator (genome value -1) stands in a gap.
struct AxisStop {
  double genome = 0.0;
  double plotted = 0.0;
  bool separator = false;
};

// Lays out the test points (interval numbers from 1 and distances in cM from the interval's
// left marker) with the gap between chromosome blocks; interval_length gives the length of an
// interval by the global number of its left marker (0 for the last marker of a chromosome).
EpiAxisLayout LayOutEpiAxis(const std::vector<int>& intervals, const std::vector<double>& distances,
                            double gap, const std::function<double(int)>& interval_length);

// The stops of an axis: the map origin, the two edges of every gap with a separator between
// them, and the last point.
std::vector<AxisStop> AxisStops(const EpiAxisLayout& axis, double gap);

// The label of a stop: "..." for a separator, else its position on its chromosome in whole
// cM, with the chromosome ends chr_end of the map.
std::string StopText(const AxisStop& stop, const std::vector<double>& chr_end);

// The chromosome number (from 1) of a block whose genome midpoint is given.
int BlockChromosome(double midpoint, const std::vector<double>& chr_end);
