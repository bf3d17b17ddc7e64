// The command `coravel plot`: reads a result file with its map and data files as the desktop
// shell does, draws one graph of one trait off-screen and writes it as a BMP picture.
#pragma once

#include <string>
#include <vector>

#include "graphs/picture_check.h"
#include "population/population_codes.h"

struct PlotOptions {
  std::string result_path;
  std::string map_path;
  std::string data_path;
  FileDialect format = FileDialect::own;
  int trait = 1;            // from 1
  int chromosome = 0;       // 0 all, else from 1
  int kind = 0;             // plot kind of the graph scene
  bool full_links = false;  // the QTL link view in its full form
  // Texts of the effect plots and the QTL link view that the graph settings leave off by
  // default, as LabelFlags; set by --labels.
  int labels = 0;
  // The sets that --labels names one by one (all names none of them): a set that the graph
  // does not have gets a note.
  int labels_named = 0;
  std::string out_path;
  int width = 833;
  int height = 643;
  bool size_given = false;  // --size given: a size that does not draw is refused
  bool help = false;
};

// The texts that --labels switches on.
enum LabelFlags {
  kLabelMarkers = 1,    // every marker's tick, position and name
  kLabelNames = 2,      // the names of effects and epistatic links
  kLabelValues = 4,     // the estimates beside the effect names
  kLabelPositions = 8,  // the positions of QTL and epistatic loci
  kLabelRanges = 16,    // their support ranges
  kLabelArrows = 32,    // arrow heads on the links of the full QTL link view
};

// Reads the arguments after "plot". Throws UsageError when an argument cannot be used.
PlotOptions ParsePlotOptions(const std::vector<std::string>& args);

// The text of `coravel plot --help`.
std::string PlotUsageText();

// The label sets (LabelFlags) that the graph of the options draws.
int GraphLabels(int kind, bool full_links);

// The notes on the label sets that the options name and their graph does not draw as asked,
// one line each; empty when every named set is drawn.
std::vector<std::string> PlotLabelNotes(const PlotOptions& options);

class CCoravelDoc;
class CPlotScene;

// Writes the label notes on the standard error, draws the graph and writes the picture;
// returns the size drawn (DrawPlotScene). Throws
// Error naming the file, the trait or the chromosome when the graph cannot be drawn or written.
PictureSize RunPlot(const PlotOptions& options);

// The two steps of RunPlot before the picture is written. ReadPlotFiles checks the picture's
// target and reads the result, map and data files into the document, with the trait and the
// chromosome the options name, writing the warnings on the map and data files to the standard
// error as `coravel run` does; DrawPlotScene builds the graph of the options in the scene at the
// size it returns: the options' size where its picture draws, else the size of its shape that
// the search upward from it finds to draw (SearchSizeThatDraws). It throws Error when the trait
// has no such graph, and UsageError when the size was given (--size) and does not draw, naming
// the size the search found, or when the search finds none (NoSizeText).
void ReadPlotFiles(const PlotOptions& options, CCoravelDoc& document);
PictureSize DrawPlotScene(const PlotOptions& options, CCoravelDoc& document, CPlotScene& scene);
// The first step of DrawPlotScene: the scene of the document with the size, the chromosome,
// the texts and the form of the options and the tables of the current trait, nothing drawn
// yet; DrawGraph (graphs/picture_check.h) draws its graph.
void PreparePlotScene(const PlotOptions& options, CCoravelDoc& document, CPlotScene& scene);
// The start of the refusal of the graph named when the search finds no size that draws: where
// it gave up and what keeps the graph from drawing there.
std::string NoSizeText(const std::string& graph, const SizeSearch& search);
