// Checking that a result belongs to the map it is drawn on.
#include "results/result_on_map.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "numerics/error.h"
#include "population/data.h"
#include "results/result_lines.h"

namespace {

// A name as a message quotes it, a long one cut to an excerpt.
// The chromosomes (from 0) whose interval j, the one the QTL label gives, has the left and
// right markers the row names left-right.
std::vector<int> ChromosomesOfInterval(const data& population, const EffectLocus& locus) {
  std::vector<int> found;
  const int j = locus.interval - 1;
  for (int c = 0; c < population.ChrNum(); ++c) {
    if (j < 0 || j + 1 >= population.MkNumChr(c)) continue;
    std::string left, right;
    population.IntvlMkNames(c, j, left, right);
    if (locus.markers == left + "-" + right) found.push_back(c);
  }
  return found;
}

// The chromosome part of a QTL label ("2" of "2-4"; "1" of a label that is an interval alone,
// on a map of one chromosome).
std::string LabelChromosome(const std::string& label) {
  const std::size_t dash = label.find('-', 1);
  return dash == std::string::npos ? std::string("1") : label.substr(0, dash);
}

// Whether the label names chromosome c (from 0): by its number, or, as the SNP models write
// it, by the short label of its name.
bool LabelNamesChromosome(const data& population, const NamedLocus& named, int c) {
  return named.locus.chromosome == c + 1 || LabelChromosome(named.label) == population.ChrLabel(c);
}

// Positions are written with one decimal: a place on the map lies within this of its value.
constexpr double kWrittenLocus = 0.051;

// Whether the position and support range of the locus lie on chromosome c (from 0): from its
// first marker to its last, the map's distance before the first marker included.
bool OnChromosome(const data& population, const EffectLocus& locus, int c) {
  const double end = population.MkPosChr(c, population.MkNumChr(c) - 1) + kWrittenLocus;
  const auto on = [end](double x) { return x >= -kWrittenLocus && x <= end; };
  return on(locus.position) && on(locus.range_low) && on(locus.range_high);
}

// The problem of a locus on chromosome c (from 0) whose position lies outside the interval its
// label and markers name: a QTL of the interval models stands at a test point of its interval,
// and a SNP at its marker, the interval's left one. Empty when it lies in its interval.
std::string IntervalPlaceProblem(const data& population, const NamedLocus& named, int c,
                                 const std::string& map_path) {
  const int j = named.locus.interval;
  if (j < 1 || j >= population.MkNumChr(c)) return std::string();
  const double left = population.MkPosChr(c, j - 1);
  const double right = population.MkPosChr(c, j);
  const double position = named.locus.position;
  if (position >= left - kWrittenLocus && position <= right + kWrittenLocus) return std::string();
  char text[160];
  std::snprintf(text, sizeof text, "%.1f cM, outside its interval %s (%.1f-%.1f cM)", position,
                named.locus.markers.c_str(), left, right);
  return "the QTL " + QuotedExcerpt(named.label) + " lies at " + text + " on the map \"" +
         map_path + "\": its position is damaged.";
}

// The chromosome (from 0) of the markers of a locus whose interval the map holds that its
// label names; -1 when it names another.
int LabelledChromosome(const data& population, const NamedLocus& named,
                       const std::vector<int>& chromosomes) {
  int c = -1;
  for (const int found : chromosomes) {
    if (LabelNamesChromosome(population, named, found)) c = found;
  }
  return c;
}

// The problem of a locus whose interval the map holds, at the place its label names: its
// chromosome is not the one of its markers, or (with positions) its position lies off that
// chromosome. Empty when it is drawn where its markers are.
std::string PlaceProblem(const data& population, const NamedLocus& named,
                         const std::vector<int>& chromosomes, const std::string& map_path,
                         bool positions) {
  const int c = LabelledChromosome(population, named, chromosomes);
  if (c < 0) {
    return "the QTL " + QuotedExcerpt(named.label) + " names chromosome " +
           QuotedExcerpt(LabelChromosome(named.label)) + ", where its interval " +
           QuotedExcerpt(named.locus.markers) + " is interval " +
           std::to_string(named.locus.interval) + " of chromosome " +
           std::to_string(chromosomes.front() + 1) + " of the map \"" + map_path +
           "\": its label and its markers disagree.";
  }
  if (!positions) return std::string();
  if (OnChromosome(population, named.locus, c)) {
    return IntervalPlaceProblem(population, named, c, map_path);
  }
  char text[160];
  std::snprintf(text, sizeof text, "%.1f cM (range %.1f-%.1f)", named.locus.position,
                named.locus.range_low, named.locus.range_high);
  char length[64];
  std::snprintf(length, sizeof length, "%.1f cM",
                population.MkPosChr(c, population.MkNumChr(c) - 1));
  return "the QTL " + QuotedExcerpt(named.label) + " lies at " + text + ", off its chromosome " +
         std::to_string(c + 1) + " of " + length + " on the map \"" + map_path +
         "\": its position is damaged.";
}

bool MarkerOnMap(const data& population, std::string_view name) {
  for (int c = 0; c < population.ChrNum(); ++c) {
    for (int j = 0; j + 1 < population.MkNumChr(c); ++j) {
      std::string left, right;
      population.IntvlMkNames(c, j, left, right);
      if (left == name || right == name) return true;
    }
  }
  return false;
}

// The problem of an interval cell "left-right" whose interval the map does not hold: the first
// of its markers that the map lacks (a marker name may hold "-" itself, so every split of the
// cell is tried), or the interval when the map has both markers but not as that interval.
std::string IntervalProblem(const data& population, const NamedLocus& named,
                            const std::string& map_path) {
  const std::string& cell = named.locus.markers;
  std::string missing;
  for (std::size_t dash = cell.find('-'); dash != std::string::npos;
       dash = cell.find('-', dash + 1)) {
    const std::string left = cell.substr(0, dash);
    const std::string right = cell.substr(dash + 1);
    if (!MarkerOnMap(population, left)) {
      if (missing.empty()) missing = left;
      continue;
    }
    if (!MarkerOnMap(population, right)) {
      missing = right;
      break;
    }
    return "the interval " + QuotedExcerpt(cell) + " of the QTL " + QuotedExcerpt(named.label) +
           " is no interval " + std::to_string(named.locus.interval) +
           " of a chromosome of the map \"" + map_path + "\"";
  }
  if (missing.empty()) missing = cell;
  return "the marker " + QuotedExcerpt(missing) + " of the interval " + QuotedExcerpt(cell) +
         " is not on the map \"" + map_path + "\"";
}

// The marker intervals a scan of the map covers, each by the genome-wide number of its left
// marker (from 1), as the result file lists them: the last marker of a chromosome begins none.
std::vector<int> MapIntervals(const data& population) {
  std::vector<int> intervals;
  int first = 1;
  for (int c = 0; c < population.ChrNum(); ++c) {
    for (int j = 0; j + 1 < population.MkNumChr(c); ++j) intervals.push_back(first + j);
    first += population.MkNumChr(c);
  }
  return intervals;
}

std::string Plural(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// "2 chromosomes of 4 and 4 intervals" for the interval counts of each chromosome.
std::string Chromosomes(const std::vector<std::size_t>& counts) {
  std::string text = Plural(counts.size(), "chromosome") + " of ";
  for (std::size_t c = 0; c < counts.size(); ++c) {
    if (c > 0) text += c + 1 == counts.size() ? " and " : ", ";
    text += std::to_string(counts[c]);
  }
  return text + (counts.size() == 1 && counts[0] == 1 ? " interval" : " intervals");
}

// The scanned intervals of each chromosome of a result: a chromosome's intervals follow each
// other, and its last marker, which begins no interval, parts it from the next chromosome.
std::vector<std::size_t> ResultChromosomes(const std::vector<int>& intervals) {
  std::vector<std::size_t> counts;
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    if (k == 0 || intervals[k] != intervals[k - 1] + 1) counts.push_back(0);
    ++counts.back();
  }
  return counts;
}

std::vector<std::size_t> MapChromosomes(const data& population) {
  std::vector<std::size_t> counts;
  for (int c = 0; c < population.ChrNum(); ++c) {
    counts.push_back(static_cast<std::size_t>(std::max(population.MkNumChr(c) - 1, 0)));
  }
  return counts;
}

// The length (cM) of every interval a scan of the map covers, by the genome-wide number of its
// left marker (from 1); -1 for a number that begins no interval.
std::vector<double> IntervalLengths(const data& population) {
  std::vector<double> lengths(1, -1.0);
  for (int c = 0; c < population.ChrNum(); ++c) {
    for (int j = 0; j < population.MkNumChr(c); ++j) {
      lengths.push_back(j + 1 < population.MkNumChr(c) ? population.MkMkDstChr(c, j, j + 1) : -1.0);
    }
  }
  return lengths;
}

// Test points are written with two decimals: a point of the map lies within this of its place.
constexpr double kWrittenPosition = 0.011;

// The first test point of a scan (intervals by their left marker, distances from it) that the
// map's interval lengths cannot hold, as the text of the message: a point beyond the end of
// its interval or, with whole_walks (a scan that walks every interval from its left marker to
// its end), an interval whose walk stops a step or more before its end, which the walk would
// have gone on into. "" when every point fits.
std::string PositionProblem(const std::vector<double>& lengths, const std::vector<int>& intervals,
                            const std::vector<double>& distances, bool whole_walks,
                            const std::string& map_path) {
  const auto text = [](double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return std::string(buffer);
  };
  for (std::size_t k = 0; k < intervals.size() && k < distances.size(); ++k) {
    const int g = intervals[k];
    if (g < 1 || static_cast<std::size_t>(g) >= lengths.size() || lengths[g] < 0) continue;
    const double length = lengths[g];
    const std::string interval = std::to_string(g) + " (counted by its left marker)";
    if (distances[k] < -kWrittenPosition || distances[k] > length + kWrittenPosition) {
      return "tests interval " + interval + " at " + text(distances[k]) +
             " cM from its left marker, beyond its length of " + text(length) +
             " cM on the map \"" + map_path + "\"";
    }
    const bool last_of_interval = k + 1 == intervals.size() || intervals[k + 1] != g;
    if (!whole_walks || !last_of_interval || k == 0 || intervals[k - 1] != g) continue;
    const double step = distances[k] - distances[k - 1];
    if (step > 0 && distances[k] + step < length - kWrittenPosition) {
      return "walks interval " + interval + " in steps of " + text(step) + " cM up to " +
             text(distances[k]) + " cM, short of its length of " + text(length) +
             " cM on the map \"" + map_path + "\"";
    }
  }
  return std::string();
}

}  // namespace

void CheckResultOnMap(const CEffectReader& effects, const std::vector<CPlotData>& plots,
                      const data& population, const std::string& result_path,
                      const std::string& map_path) {
  const std::string drawn_elsewhere = ": the result was drawn on the map of another run.";
  for (const NamedLocus& named : effects.m_namedLoci) {
    const std::vector<int> chromosomes = ChromosomesOfInterval(population, named.locus);
    const std::string at =
        "The result file \"" + result_path + "\", line " + std::to_string(named.line + 1) + ": ";
    if (chromosomes.empty()) {
      throw Error(at + IntervalProblem(population, named, map_path) + drawn_elsewhere);
    }
    const std::string problem = PlaceProblem(population, named, chromosomes, map_path, false);
    if (!problem.empty()) throw Error(at + problem);
  }
  const std::vector<int> map_intervals = MapIntervals(population);
  const std::vector<double> lengths = IntervalLengths(population);
  for (std::size_t t = 0; t < plots.size(); ++t) {
    const CPlotData& plot = plots[t];
    const std::string trait = "The scan of trait " + std::to_string(t + 1) +
                              " in the result file \"" + result_path + "\" ";
    if (plot.m_bHasInterval && plot.m_bMarkerProfile &&
        plot.m_pIntervalIndex.size() != static_cast<std::size_t>(population.TotalMkNum())) {
      throw Error(trait + "covers " + Plural(plot.m_pIntervalIndex.size(), "marker") +
                  ", the map \"" + map_path + "\" has " +
                  Plural(static_cast<std::size_t>(population.TotalMkNum()), "marker") +
                  drawn_elsewhere);
    }
    if (plot.m_bHasInterval && !plot.m_bMarkerProfile && plot.m_pIntervalIndex != map_intervals) {
      std::string covers = Chromosomes(ResultChromosomes(plot.m_pIntervalIndex));
      const std::string has = Chromosomes(MapChromosomes(population));
      if (covers == has) covers = "other intervals on " + covers;
      throw Error(trait + "covers " + covers + ", the map \"" + map_path + "\" has " + has +
                  drawn_elsewhere);
    }
    for (const int g : plot.m_pQTLInterval) {
      if (std::binary_search(map_intervals.begin(), map_intervals.end(), g)) continue;
      throw Error(trait + "tests interval " + std::to_string(g) +
                  " (counted by its left marker over the whole map), which the map \"" + map_path +
                  "\" does not have" + drawn_elsewhere);
    }
    // The same intervals with other lengths: the graphs would lay the test points beyond
    // their markers or leave the ends of intervals bare.
    std::string problem = PositionProblem(lengths, plot.m_pQTLInterval, plot.m_pQTLDistance,
                                          !plot.m_bMarkerProfile, map_path);
    if (problem.empty()) {
      problem =
          PositionProblem(lengths, plot.m_pEpiIntervalX, plot.m_pEpiDistanceX, false, map_path);
    }
    if (problem.empty()) {
      problem =
          PositionProblem(lengths, plot.m_pEpiIntervalY, plot.m_pEpiDistanceY, false, map_path);
    }
    for (const TripletGrid& grid : plot.m_tripletGrids) {
      for (int axis = 0; axis < 3 && problem.empty(); ++axis) {
        problem =
            PositionProblem(lengths, grid.interval[axis], grid.distance[axis], false, map_path);
      }
    }
    if (!problem.empty()) throw Error(trait + problem + drawn_elsewhere);
  }
  // On the map's intervals the positions of the loci lie on their chromosomes.
  for (const NamedLocus& named : effects.m_namedLoci) {
    const std::string problem = PlaceProblem(
        population, named, ChromosomesOfInterval(population, named.locus), map_path, true);
    if (problem.empty()) continue;
    throw Error("The result file \"" + result_path + "\", line " + std::to_string(named.line + 1) +
                ": " + problem);
  }
}
