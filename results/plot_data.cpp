// Reading the plot sections of a trait block: each section has a reader of its own, chosen by
// the section's key, so that the profiles of every model family are read by one loop.
#include "results/plot_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "population/input_checks.h"

namespace {

// Keys of the lines inside a plot section.
constexpr std::array<std::string_view, 10> kInnerKeys = {
    "_critical_value", "_interval",   "_marker",     "_distance",   "_interval_x",
    "_interval_y",     "_interval_z", "_distance_x", "_distance_y", "_distance_z"};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

constexpr double kLargestPlotNumber = kLargestResultNumber;

// An F value or a critical value: a number from 0 to kLargestPlotNumber.
bool IsFValue(double value) { return value >= 0.0 && value <= kLargestPlotNumber; }

// Walks the lines of one trait's plot sections.
class PlotCursor {
 public:
  PlotCursor(const ResultLines& lines, std::size_t& line) : lines_(lines), line_(line) {}

  const ResultLines& lines() const { return lines_; }
  std::size_t& line() { return line_; }
  // Index of the line the last read took.
  std::size_t taken() const { return taken_; }

  // Moves to the next line that holds a token; false at the end of the file.
  bool SkipToTokens() {
    while (line_ < lines_.size() && !HasPlotTokens(lines_[line_])) ++line_;
    return line_ < lines_.size();
  }

  // The tokens of the next line that holds any, taking it; what names what is expected there.
  std::vector<std::string_view> NextTokens(const std::string& what) {
    if (!SkipToTokens()) throw lines_.At(line_, "the plot sections stop before " + what + ".");
    taken_ = line_++;
    return PlotTokens(lines_[taken_]);
  }

  // The values of the next line that is not empty (a line of only ";" holds none).
  std::vector<std::string_view> NextValues(const std::string& what) {
    while (line_ < lines_.size() && IsEmptyLine(lines_[line_])) ++line_;
    if (line_ >= lines_.size()) {
      throw lines_.At(line_, "the plot sections stop before " + what + ".");
    }
    taken_ = line_++;
    std::vector<std::string_view> tokens = PlotTokens(lines_[taken_]);
    if (!tokens.empty() && tokens[0].front() == '_') {
      throw lines_.At(taken_, "expected " + what + ", found the key " + Quoted(tokens[0]) + ".");
    }
    return tokens;
  }

  // The entries of the next line, which must start with key.
  std::vector<std::string_view> Keyed(std::string_view key) {
    std::vector<std::string_view> tokens = NextTokens("the line " + Quoted(key));
    if (tokens[0] != key) {
      throw lines_.At(taken_,
                      "expected the line " + Quoted(key) + ", found " + Quoted(tokens[0]) + ".");
    }
    tokens.erase(tokens.begin());
    return tokens;
  }

  double Critical() {
    const std::vector<std::string_view> values = Keyed("_critical_value");
    double value = 0.0;
    if (values.size() != 1 || !ParseReal(values[0], value)) {
      throw lines_.At(taken_, "\"_critical_value\" needs one number.");
    }
    if (!IsFValue(value)) {
      throw lines_.At(taken_, "the critical value " + Quoted(values[0]) +
                                  " is no F value (a number from 0 to 1e+100).");
    }
    return value;
  }

  std::vector<double> Reals(const std::vector<std::string_view>& tokens) const {
    std::vector<double> values(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (!ParseReal(tokens[k], values[k])) {
        throw lines_.At(taken_, Quoted(tokens[k]) + " is no number.");
      }
      if (!(std::fabs(values[k]) <= kLargestPlotNumber)) {
        throw lines_.At(
            taken_, Quoted(tokens[k]) + " is no finite number of a plot (-1e+100 to " + "1e+100).");
      }
    }
    return values;
  }

  // F values: numbers from 0 to kLargestPlotNumber.
  std::vector<double> FValues(const std::vector<std::string_view>& tokens) const {
    std::vector<double> values = Reals(tokens);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (!IsFValue(values[k])) {
        throw lines_.At(taken_, Quoted(tokens[k]) + " is no F value (a number from 0 to 1e+100).");
      }
    }
    return values;
  }

  std::vector<int> Ints(const std::vector<std::string_view>& tokens) const {
    std::vector<int> values(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      // Test points count from 1 (the first interval or marker of the map).
      if (!ParseCount(tokens[k], values[k]) || values[k] < 1) {
        throw lines_.At(taken_, Quoted(tokens[k]) + " is no test point number.");
      }
    }
    return values;
  }

  std::vector<int> KeyedInts(std::string_view key) { return Ints(Keyed(key)); }
  std::vector<double> KeyedReals(std::string_view key) { return Reals(Keyed(key)); }

  // A line of exactly count F values.
  std::vector<double> ValueLine(std::size_t count, const std::string& what) {
    const std::vector<std::string_view> tokens = NextValues(what);
    if (tokens.size() != count) {
      throw lines_.At(taken_, what + " has " + std::to_string(tokens.size()) + " values where " +
                                  std::to_string(count) + " are needed.");
    }
    return FValues(tokens);
  }

  // A line of exactly count F values right at the next line: the rows of a grid follow each
  // other without an empty line, so an empty line among them tells a lost or added line.
  std::vector<double> GridRow(std::size_t count, const std::string& what) {
    if (line_ < lines_.size() && IsEmptyLine(lines_[line_])) {
      throw lines_.At(line_, "an empty line where " + what + " is expected: a row of the " +
                                 "grid above it is lost, or the empty line is added.");
    }
    return ValueLine(count, what);
  }

  void SameCount(std::size_t count, std::size_t expected, const std::string& what,
                 const std::string& of) const {
    if (count != expected) {
      throw lines_.At(taken_, what + " has " + std::to_string(count) + " entries where " + of +
                                  " has " + std::to_string(expected) + ".");
    }
  }

  // Steps over one empty line, if the next line is one.
  void SkipEmptyLine() {
    if (line_ < lines_.size() && IsEmptyLine(lines_[line_])) ++line_;
  }

  // Skips the lines of a section whose numbers are not kept, up to the next section.
  void SkipSection() {
    while (line_ < lines_.size() && !OpensSection(lines_[line_])) ++line_;
  }

 private:
  const ResultLines& lines_;
  std::size_t& line_;
  std::size_t taken_ = 0;
};

int Count(std::size_t size) { return static_cast<int>(size); }

void ReadProfile(CPlotData& plot, PlotCursor& in, bool markers) {
  if (plot.m_bHasInterval) throw in.lines().At(in.line() - 1, "a second one-dimensional profile.");
  plot.m_bMarkerProfile = markers;
  plot.m_dIntervalCritical = in.Critical();
  plot.m_pIntervalIndex = in.KeyedInts(markers ? "_marker" : "_interval");
  plot.m_pIntervalF = in.ValueLine(plot.m_pIntervalIndex.size(), "the F value line of the profile");
  plot.m_nIntervalCount = Count(plot.m_pIntervalF.size());
  plot.m_bHasInterval = true;
}

void ReadInteraction(CPlotData& plot, PlotCursor& in) {
  if (!plot.m_bHasInterval || plot.m_bHasInteraction) {
    throw in.lines().At(in.line() - 1,
                        "the pair F map comes without a profile before it, or twice.");
  }
  const double critical = in.Critical();
  // The single-marker models keep the section without its grid, which holds no test: not kept.
  if (!in.SkipToTokens() || OpensSection(in.lines()[in.line()])) return;
  plot.m_dInteractionCritical = critical;
  const std::size_t n = plot.m_pIntervalF.size();
  plot.m_ppInteractionF.clear();
  for (std::size_t row = 0; row < n; ++row) {
    const std::string what = "row " + std::to_string(row + 1) + " of the pair F map";
    plot.m_ppInteractionF.push_back(row == 0 ? in.ValueLine(n, what) : in.GridRow(n, what));
    // Each pair is tested once, above the diagonal: the cells on and below it hold 0, so a
    // row out of its place shows a value there.
    const std::vector<double>& cells = plot.m_ppInteractionF.back();
    for (std::size_t col = 0; col <= row; ++col) {
      if (cells[col] == 0.0) continue;
      throw in.lines().At(in.taken(), what + " holds the F value " +
                                          std::string(PlotTokens(in.lines()[in.taken()])[col]) +
                                          " in column " + std::to_string(col + 1) +
                                          ", on or below the diagonal, where the map holds 0: " +
                                          "a row of the map is out of its place.");
    }
  }
  plot.m_nInteractionRows = plot.m_nInteractionCols = Count(n);
  plot.m_bHasInteraction = true;
}

void ReadQtlProfile(CPlotData& plot, PlotCursor& in) {
  if (plot.m_bHasQTL) throw in.lines().At(in.line() - 1, "a second \"_plot_QTL\" section.");
  plot.m_dQTLCritical = in.Critical();
  plot.m_pQTLInterval = in.KeyedInts("_interval");
  std::vector<double> distances = in.KeyedReals("_distance");
  in.SameCount(distances.size(), plot.m_pQTLInterval.size(), "\"_distance\"", "\"_interval\"");
  plot.m_pQTLDistance = std::move(distances);
  plot.m_pQTLF = in.ValueLine(plot.m_pQTLInterval.size(), "the F value line of the QTL scan");
  plot.m_nQTLCount = Count(plot.m_pQTLF.size());
  plot.m_bHasQTL = true;
}

// A three-locus grid whose axes have been read up to their intervals.
void ReadGrid(TripletGrid& grid, PlotCursor& in) {
  const char* distance_keys[3] = {"_distance_x", "_distance_y", "_distance_z"};
  const char* interval_keys[3] = {"\"_interval_x\"", "\"_interval_y\"", "\"_interval_z\""};
  for (int axis = 0; axis < 3; ++axis) {
    grid.distance[axis] = in.KeyedReals(distance_keys[axis]);
    in.SameCount(grid.distance[axis].size(), grid.interval[axis].size(),
                 Quoted(distance_keys[axis]), interval_keys[axis]);
  }
  const std::size_t nx = grid.interval[0].size();
  const std::size_t ny = grid.interval[1].size();
  const std::size_t nz = grid.interval[2].size();
  grid.f.clear();
  // One block of ny lines per z point, the blocks parted by one empty line.
  for (std::size_t z = 0; z < nz; ++z) {
    grid.f.emplace_back();
    if (z > 0) {
      if (in.line() < in.lines().size() && !IsEmptyLine(in.lines()[in.line()])) {
        throw in.lines().At(in.line(), "block " + std::to_string(z) + " of the F grid has " +
                                           "more lines than the " + std::to_string(ny) +
                                           " of its \"_interval_y\" axis.");
      }
      in.SkipEmptyLine();
    }
    for (std::size_t y = 0; y < ny; ++y) {
      const std::string what =
          "line " + std::to_string(y + 1) + " of block " + std::to_string(z + 1) + " of the F grid";
      grid.f.back().push_back(y == 0 ? in.ValueLine(nx, what) : in.GridRow(nx, what));
    }
  }
}

void ReadEpistasis(CPlotData& plot, PlotCursor& in) {
  const double critical = in.Critical();
  std::vector<int> x = in.KeyedInts("_interval_x");
  std::vector<int> y = in.KeyedInts("_interval_y");
  in.SkipToTokens();
  if (in.line() < in.lines().size() && PlotTokens(in.lines()[in.line()])[0] == "_interval_z") {
    // The three-locus form of the section.
    if (plot.m_bHasTripletGrid) throw in.lines().At(in.line(), "a second three-locus grid.");
    TripletGrid& grid = plot.m_tripletGrids.emplace_back();
    grid.critical = critical;
    grid.interval[0] = std::move(x);
    grid.interval[1] = std::move(y);
    grid.interval[2] = in.KeyedInts("_interval_z");
    ReadGrid(grid, in);
    // The empty line after the last block; the one after it closes the section.
    in.SkipEmptyLine();
    plot.m_bHasTripletGrid = true;
    return;
  }
  if (plot.m_bHasEpistasis) throw in.lines().At(in.line() - 1, "a second epistasis map.");
  plot.m_dEpiCritical = critical;
  plot.m_pEpiIntervalX = std::move(x);
  plot.m_pEpiIntervalY = std::move(y);
  plot.m_nEpiIntervalXCount = Count(plot.m_pEpiIntervalX.size());
  plot.m_nEpiIntervalYCount = Count(plot.m_pEpiIntervalY.size());
  plot.m_pEpiDistanceX = in.KeyedReals("_distance_x");
  in.SameCount(plot.m_pEpiDistanceX.size(), plot.m_pEpiIntervalX.size(), "\"_distance_x\"",
               "\"_interval_x\"");
  plot.m_pEpiDistanceY = in.KeyedReals("_distance_y");
  in.SameCount(plot.m_pEpiDistanceY.size(), plot.m_pEpiIntervalY.size(), "\"_distance_y\"",
               "\"_interval_y\"");
  plot.m_nEpiDistanceXCount = Count(plot.m_pEpiDistanceX.size());
  plot.m_nEpiDistanceYCount = Count(plot.m_pEpiDistanceY.size());
  const std::size_t nx = plot.m_pEpiIntervalX.size();
  const std::size_t ny = plot.m_pEpiIntervalY.size();
  // The file holds one row per y point; the record is indexed [x][y]. The rows are read before
  // the map is sized, so that the file's content bounds the memory taken.
  std::vector<std::vector<double>> rows;
  for (std::size_t row = 0; row < ny; ++row) {
    const std::string what = "row " + std::to_string(row + 1) + " of the epistasis map";
    rows.push_back(row == 0 ? in.ValueLine(nx, what) : in.GridRow(nx, what));
  }
  plot.m_ppEpiF.assign(nx, std::vector<double>(ny, 0.0));
  for (std::size_t row = 0; row < ny; ++row) {
    for (std::size_t col = 0; col < nx; ++col) plot.m_ppEpiF[col][row] = rows[row][col];
  }
  plot.m_nEpiRows = Count(nx);
  plot.m_nEpiCols = Count(ny);
  plot.m_bHasEpistasis = true;
}

// One "_plot_triplet" section: the grid of one tested interval triple; a trait has one section
// per triple.
void ReadTriplet(CPlotData& plot, PlotCursor& in) {
  const std::size_t key_line = in.line() - 1;
  TripletGrid& grid = plot.m_tripletGrids.emplace_back();
  grid.critical = in.Critical();
  grid.interval[0] = in.KeyedInts("_interval_x");
  grid.interval[1] = in.KeyedInts("_interval_y");
  grid.interval[2] = in.KeyedInts("_interval_z");
  // The scan writes one grid per interval triple: a second grid of the same test points would
  // draw other F values at places already drawn.
  for (std::size_t k = 0; k + 1 < plot.m_tripletGrids.size(); ++k) {
    const TripletGrid& other = plot.m_tripletGrids[k];
    if (other.interval[0] != grid.interval[0] || other.interval[1] != grid.interval[1] ||
        other.interval[2] != grid.interval[2]) {
      continue;
    }
    throw in.lines().At(key_line,
                        "the section \"_plot_triplet\" gives the grid of the test "
                        "points of grid " +
                            std::to_string(k + 1) +
                            " of the trait a "
                            "second time: the scan writes one grid per interval triple.");
  }
  ReadGrid(grid, in);
  // The empty line after the last block; the one after it closes the section.
  in.SkipEmptyLine();
  plot.m_bHasTripletGrid = true;
}

void ReadTripletCells(CPlotData& plot, PlotCursor& in) {
  const double critical = in.Critical();
  in.SkipToTokens();
  if (in.line() >= in.lines().size() || PlotTokens(in.lines()[in.line()])[0] != "_interval_x") {
    // The single-marker models write a grid of zeros here that holds no test: not kept.
    in.SkipSection();
    return;
  }
  if (plot.m_bHasTripletCells) throw in.lines().At(in.line(), "a second triplet selection.");
  TripletCells& cells = plot.m_tripletCells;
  cells.critical = critical;
  cells.interval[0] = in.KeyedInts("_interval_x");
  cells.interval[1] = in.KeyedInts("_interval_y");
  in.SameCount(cells.interval[1].size(), cells.interval[0].size(), "\"_interval_y\"",
               "\"_interval_x\"");
  cells.interval[2] = in.KeyedInts("_interval_z");
  in.SameCount(cells.interval[2].size(), cells.interval[0].size(), "\"_interval_z\"",
               "\"_interval_x\"");
  cells.f = in.ValueLine(cells.interval[0].size(), "the F value line of the triplet selection");
  plot.m_bHasTripletCells = true;
}

void SkipPlot(CPlotData&, PlotCursor& in) { in.SkipSection(); }

// The plot sections: the key of the line that opens each and its reader. A new section of a
// model family is one more entry.
struct PlotSection {
  std::string_view key;
  void (*read)(CPlotData&, PlotCursor&);
};

const PlotSection kPlotSections[] = {
    {"_plot_interval", [](CPlotData& p, PlotCursor& in) { ReadProfile(p, in, false); }},
    {"_plot_marker", [](CPlotData& p, PlotCursor& in) { ReadProfile(p, in, true); }},
    {"_plot_interval_interaction", ReadInteraction},
    {"_plot_marker_interaction", ReadInteraction},
    {"_plot_QTL", ReadQtlProfile},
    {"_plot_epistasis", ReadEpistasis},
    {"_plot_interval_triplet_interaction", ReadTripletCells},
    {"_plot_triplet", ReadTriplet},
    {"_F_plot_for_R", SkipPlot},
};

const PlotSection* FindSection(std::string_view key) {
  for (const PlotSection& section : kPlotSections) {
    if (section.key == key) return &section;
  }
  return nullptr;
}

std::string_view FirstToken(std::string_view line) {
  const std::vector<std::string_view> tokens = PlotTokens(line);
  return tokens.empty() ? std::string_view() : tokens[0];
}

// The line after a plot section opens the next section or ends the file. A line of numbers
// there is a line of the section given twice (a grid row, an F value line); a key of the lines
// inside a section there has lost the key line of the section it belongs to.
void CheckSectionEnd(const ResultLines& lines, std::size_t line, std::string_view key) {
  while (line < lines.size() && !HasPlotTokens(lines[line])) ++line;
  if (line >= lines.size() || OpensSection(lines[line])) return;
  const std::string_view first = FirstToken(lines[line]);
  if (first.front() == '_') {
    throw lines.At(line, "the line " + Quoted(first) + " after the section " + Quoted(key) +
                             " belongs to no section: the key line of its section is lost.");
  }
  throw lines.At(line, "the line \"" + input_checks::Excerpt(lines[line]) +
                           "\" after the end of the section " + Quoted(key) +
                           " belongs to no section: the section holds a line more than its "
                           "test points fill (a line given twice), or the key line of the next "
                           "section is lost.");
}

}  // namespace

bool OpensSection(std::string_view line) {
  const std::string_view key = FirstToken(line);
  if (key.empty() || key.front() != '_') return false;
  return std::find(kInnerKeys.begin(), kInnerKeys.end(), key) == kInnerKeys.end();
}

bool OpensPlotSection(std::string_view line) {
  const std::string_view key = FirstToken(line);
  return key.rfind("_plot", 0) == 0 || key.rfind("_F_plot", 0) == 0;
}

int CPlotData::ReadPlot(const ResultLines& lines, std::size_t& line) {
  PlotCursor in(lines, line);
  if (!in.SkipToTokens()) throw lines.At(line, "the trait block holds nothing.");
  const std::string_view first = FirstToken(lines[line]);
  if (first == "_trait" || first == "_Configuration_setting_in_computation") {
    m_nStatus = kNoPlot;
    m_bSeekTrait = first == "_trait" ? 0 : 1;
    return 1;
  }
  if (!OpensPlotSection(lines[line])) throw lines.At(line, "wrong format text!");
  while (in.SkipToTokens() && OpensPlotSection(lines[line])) {
    const std::size_t start = line;
    const std::string_view key = FirstToken(lines[line]);
    ++line;
    const PlotSection* section = FindSection(key);
    if (section != nullptr) {
      section->read(*this, in);
    } else {
      in.SkipSection();  // a plot section of a later edition: its numbers are not drawn
    }
    CheckSectionEnd(lines, line, key);
    std::size_t end = line;
    if (section != nullptr && end < lines.size() && IsEmptyLine(lines[end])) ++end;
    if (section == nullptr || section->read == SkipPlot) {
      // A skipped section keeps its empty lines with the next section.
      while (end > start + 1 && IsEmptyLine(lines[end - 1])) --end;
      if (end < lines.size() && IsEmptyLine(lines[end])) ++end;
    }
    m_sectionLines.emplace_back(start, end);
  }
  if (!m_bHasQTL) {
    throw lines.At(line, "the plot sections of the trait have no \"_plot_QTL\" section.");
  }
  m_nStatus = m_bHasEpistasis     ? kWithEpistasis
              : m_bHasInteraction ? kWithInteraction
                                  : kProfilesOnly;
  m_bSeekTrait = line < lines.size() && FirstToken(lines[line]) == "_trait" ? 0 : 1;
  return 1;
}

bool CPlotData::SeekLine(const ResultLines& lines, std::size_t& line, std::string_view key) {
  while (line < lines.size()) {
    const bool found = FirstToken(lines[line]) == key;
    ++line;
    if (found) return true;
  }
  return false;
}
