// The plot record of one trait: the scan profiles of its block in the result file (the
// marker-interval or single-marker scan, the interval-pair map, the QTL scan, the epistasis
// map and the three-locus grids) as the graphs draw them, and the reader of these sections.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "results/result_lines.h"

// A three-locus F grid: the test points of its three axes and F[z][y][x]; the file writes one
// block per z point, one line per y point and one value per x point.
struct TripletGrid {
  double critical = 0.0;
  std::vector<int> interval[3];     // x, y, z
  std::vector<double> distance[3];  // x, y, z; empty when the section has no distances
  std::vector<std::vector<std::vector<double>>> f;
};

// The candidate interval triplets of the triplet selection: one cell per triplet with its
// three intervals and its F value.
struct TripletCells {
  double critical = 0.0;
  std::vector<int> interval[3];  // x, y, z
  std::vector<double> f;
};

class CPlotData {
 public:
  // Which plot sections the trait has (m_nStatus).
  static constexpr int kWithEpistasis = 0;
  static constexpr int kWithInteraction = 1;
  static constexpr int kProfilesOnly = 2;
  static constexpr int kNoPlot = 3;

  CPlotData() = default;
  virtual ~CPlotData() = default;
  CPlotData(const CPlotData&) = default;
  CPlotData& operator=(const CPlotData&) = default;

  // Returns the record to its fresh state.
  void Clear() { *this = CPlotData(); }

  // Reads the plot sections of one trait block, starting at line (just after the "_trait"
  // line) and leaving line at the first line after them: the next "_trait" line, the first
  // section of the block that is no plot section, or the end of the file. Returns 1. Throws
  // "wrong format text!" naming the line when the block opens with neither a plot section nor
  // the next trait, and an Error naming the line for every other damage.
  int ReadPlot(const ResultLines& lines, std::size_t& line);

  // Moves line to the line after the next line whose first token is key; false (line at the
  // end) when there is none.
  static bool SeekLine(const ResultLines& lines, std::size_t& line, std::string_view key);

  // The one-dimensional profile: one test point per marker interval (or per marker, with
  // m_bMarkerProfile).
  double m_dIntervalCritical = 0.0;
  std::vector<double> m_pIntervalF;
  std::vector<int> m_pIntervalIndex;
  int m_nIntervalCount = 0;
  bool m_bMarkerProfile = false;

  // The interval-pair (marker-pair) F map, m_nIntervalCount rows and columns.
  double m_dInteractionCritical = 0.0;
  std::vector<std::vector<double>> m_ppInteractionF;
  int m_nInteractionRows = 0;
  int m_nInteractionCols = 0;

  // The QTL scan profile.
  double m_dQTLCritical = 0.0;
  std::vector<double> m_pQTLDistance;
  std::vector<double> m_pQTLF;
  std::vector<int> m_pQTLInterval;
  int m_nQTLCount = 0;

  // The epistasis map, m_ppEpiF[x][y].
  double m_dEpiCritical = 0.0;
  std::vector<int> m_pEpiIntervalX;
  int m_nEpiIntervalXCount = 0;
  std::vector<int> m_pEpiIntervalY;
  int m_nEpiIntervalYCount = 0;
  std::vector<double> m_pEpiDistanceX;
  int m_nEpiDistanceXCount = 0;
  std::vector<double> m_pEpiDistanceY;
  int m_nEpiDistanceYCount = 0;
  std::vector<std::vector<double>> m_ppEpiF;
  int m_nEpiRows = 0;
  int m_nEpiCols = 0;

  // Three-locus sections of the triplet models: the candidate triplets of the selection
  // and the grids of the three-dimensional scan, one per tested interval triple.
  bool m_bHasTripletCells = false;
  TripletCells m_tripletCells;
  bool m_bHasTripletGrid = false;
  std::vector<TripletGrid> m_tripletGrids;

  int m_nStatus = kWithEpistasis;
  // 1: the caller seeks the next "_trait" line; 0: ReadPlot stopped on it.
  int m_bSeekTrait = 1;

  // The lines of each plot section read, as [first, end) line indexes with the empty line
  // that closes the section: the lines the report file leaves out.
  std::vector<std::pair<std::size_t, std::size_t>> m_sectionLines;

  // Which sections were read.
  bool m_bHasInterval = false;
  bool m_bHasInteraction = false;
  bool m_bHasQTL = false;
  bool m_bHasEpistasis = false;
};

// True when the line opens a section of a result file: its first word begins with "_" and is
// none of the keys inside a plot section ("_critical_value", "_interval", ...).
bool OpensSection(std::string_view line);

// True when the line opens a plot section (the sections the report file leaves out).
bool OpensPlotSection(std::string_view line);
