// Parsing and running `coravel plot`.
#include "cli/plot_command.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "app/output_checks.h"
#include "cli/option_reader.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "results/coravel_doc.h"

namespace {

// One entry for each value of --graph: its name, the scene kind it draws, the phrase used when a
// trait has nothing for it, whether it is the full-length link view, and the label sets it can
// draw (0 for none).
struct GraphName {
  const char* name;
  int kind;
  const char* lacks;  // what a trait without the graph lacks
  // Tells links from linksfull, which share the kind kQtlLinks; lookups match kind and this flag
  // together.
  bool full_links = false;
  int labels = 0;  // the label sets it draws, LabelFlags
};

// The label sets of the graphs that have any. The effect plot shows an estimate only beside
// its effect's name; the position texts of the effect plots give the support range with it.
constexpr int kEffectLabels =
    kLabelMarkers | kLabelNames | kLabelValues | kLabelPositions | kLabelRanges;
// The effect labels without markers.
constexpr int kEpiEffectLabels = kLabelNames | kLabelValues | kLabelPositions | kLabelRanges;
constexpr int kRingLabels = kLabelMarkers | kLabelNames | kLabelPositions | kLabelRanges;
constexpr int kLinkLabels = kLabelNames | kLabelPositions | kLabelRanges;
constexpr int kFullLinkLabels = kRingLabels | kLabelArrows;
// All six sets; --labels all sets this whole mask even for a graph that draws fewer.
constexpr int kAllLabels = kFullLinkLabels | kLabelValues;

// Entries without labels draw no label set, so PlotLabelNotes notes any set named for them and
// NoSizeRefusal finds nothing to leave out. kGraphList and the help text repeat these names by
// hand.
constexpr GraphName kGraphs[] = {
    {"mi", CPlotScene::kMI, "interval-mapping profile"},
    {"mii2d", CPlotScene::kMII2D, "interval-interaction map"},
    {"mii3d", CPlotScene::kMII3D, "interval-interaction map"},
    {"qtl", CPlotScene::kQTL, "QTL scan profile"},
    {"epi2d", CPlotScene::kEpi2D, "epistasis map"},
    {"epi3d", CPlotScene::kEpi3D, "epistasis map"},
    {"strip", CPlotScene::kMarkerStrip, "scanned intervals"},
    {"effects", CPlotScene::kQtlEffects, "scanned intervals", false, kEffectLabels},
    {"epieffects", CPlotScene::kEpiEffects, "scanned intervals", false, kEpiEffectLabels},
    {"geneticmap", CPlotScene::kGeneticMap, "scanned intervals"},
    {"effects3d", CPlotScene::kEffectRing, "scanned intervals", false, kRingLabels},
    {"links", CPlotScene::kQtlLinks, "significant QTL effects", false, kLinkLabels},
    {"linksfull", CPlotScene::kQtlLinks, "significant QTL effects", true, kFullLinkLabels},
};

// The label sets by their names in --labels, in the order of LabelFlags.
constexpr std::pair<const char*, int> kLabelSets[] = {
    {"markers", kLabelMarkers},     {"names", kLabelNames},   {"values", kLabelValues},
    {"positions", kLabelPositions}, {"ranges", kLabelRanges}, {"arrows", kLabelArrows}};

// The names of the sets in flags, joined by commas and a final "and" (or "or").
std::string LabelList(int flags, const char* last_joint) {
  // Collects the names in the order of kLabelSets, whatever the numeric order of the flags.
  std::vector<std::string> words;
  for (const auto& [label, flag] : kLabelSets) {
    if (flags & flag) words.push_back(label);
  }
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    // Joins all but the last with ", " and puts the given word before the last. For example
    // names|positions|ranges with "and" gives "names, positions and ranges"; one set gives its
    // name alone, and none gives an empty string.
    if (k > 0) text += k + 1 == words.size() ? std::string(" ") + last_joint + " " : ", ";
    text += words[k];
  }
  return text;
}

// Must name every entry of kGraphs; it is only the text of the refusal of an unknown --graph.
constexpr const char* kGraphList =
    "mi, mii2d, mii3d, qtl, epi2d, epi3d, strip, effects, epieffects, geneticmap, effects3d, "
    "links or linksfull";

// Finds the entry by kind and full_links; with no match it falls back to the first entry, mi, so
// callers always get a name and a lacks phrase.
const GraphName& GraphOfKind(int kind, bool full_links) {
  for (const GraphName& graph : kGraphs) {
    if (graph.kind == kind && graph.full_links == full_links) return graph;
  }
  return kGraphs[0];
}

// The refusal of a size whose picture does not draw, naming the size of its shape that the
// search upward from it found to draw (drawing is not monotone in size: a size between the two
// may draw too).
std::string SizeRefusal(const PlotOptions& options, const PictureSize& draws) {
  // Example: asked 500x400 and found 600x480 gives "The graph mi does not draw at --size 500x400;
  // it draws at 600x480 pixels", followed by kPlotHelp.
  return "The graph " + std::string(GraphOfKind(options.kind, options.full_links).name) +
         " does not draw at --size " + std::to_string(options.width) + "x" +
         std::to_string(options.height) + "; it draws at " + std::to_string(draws.width) + "x" +
         std::to_string(draws.height) + " pixels" + kPlotHelp + ".";
}

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// What keeps the graph from drawing where the search gave up: a count and the first fault.
std::string FaultsOf(const SizeSearch& search) {
  const std::vector<std::string>& faults = search.faults;
  // An empty fault list means the search saw nothing drawn at all, as opposed to texts out of
  // place.
  if (faults.empty()) return "nothing drawn";
  // Three faults give "3 texts amiss, first " followed by the first fault; one fault gives "1 text
  // amiss".
  return std::to_string(faults.size()) + " text" + (faults.size() == 1 ? "" : "s") +
         " amiss, first " + faults.front();
}

// The refusal of a graph that draws in no picture of its shape: what keeps it from drawing
// where the search gave up, and the label sets to leave out, as many as it takes for the graph
// to draw at some size of the shape (the most numerous texts first, each try searched as the
// command searches).
std::string NoSizeRefusal(const PlotOptions& options, CCoravelDoc& document, CPlotScene& scene,
                          const SizeSearch& search) {
  // Leaves the label sets out one more at a time, keeping the earlier omissions. After each it
  // prepares the scene, draws, and searches upward from the asked size, stopping at the first set
  // of omissions that draws.
  const GraphName& graph = GraphOfKind(options.kind, options.full_links);
  std::string text = NoSizeText(graph.name, search);
  // Markers come first, as the most numerous texts, and arrows last.
  constexpr int kLeaveOutOrder[] = {kLabelMarkers, kLabelValues, kLabelPositions,
                                    kLabelRanges,  kLabelNames,  kLabelArrows};
  const PictureSize asked = {options.width, options.height};
  PlotOptions fewer = options;
  int left_out = 0;
  bool draws = false;
  for (const int flag : kLeaveOutOrder) {
    // Skips a set that is not switched on or that this graph does not draw, since leaving it out
    // would change nothing.
    if ((fewer.labels & graph.labels & flag) == 0) continue;
    fewer.labels &= ~flag;
    left_out |= flag;
    PreparePlotScene(fewer, document, scene);
    if (DrawGraph(options.kind, scene) &&
        FirstSizeThatDraws(scene, options.kind, asked).width > 0) {
      draws = true;
      break;
    }
  }
  // Puts the scene back to the labels asked for, so the reduced settings of the last try do not
  // stay in it.
  PreparePlotScene(options, document, scene);
  // There are three endings. An omission that works is suggested as "leave markers and values out
  // of --labels"; omissions tried in vain add ", and without ... labels too"; with no set to drop,
  // nothing is added.
  if (draws) {
    text += ": leave " + LabelList(left_out, "and") + " out of --labels";
  } else if (left_out != 0) {
    text += ", and without " + LabelList(left_out, "and") + " labels too";
  }
  return text + kPlotHelp + ".";
}

}  // namespace

// Chooses one of three wordings from the outcome of the search; each ends with the faults in
// parentheses.
std::string NoSizeText(const std::string& graph, const SizeSearch& search) {
  std::string text = "The graph " + graph + " draws in no picture of its shape";
  // steady means the same texts failed alike at the sizes listed, so growing further would not
  // help. With steady_at 833x643 and 1666x1286, the list reads "833x643 and 1666x1286".
  if (search.steady) {
    text += ": the same texts are struck alike at ";
    for (std::size_t k = 0; k < search.steady_at.size(); ++k) {
      if (k > 0) text += k + 1 == search.steady_at.size() ? " and " : ", ";
      text += SizeText(search.steady_at[k]);
    }
    text += " pixels, which a larger picture does not mend (";
  } else if (search.capped) {
    // Stopped by the budget of the pictures it renders: only the pictures tried are known.
    text = "The graph " + graph + " draws in none of the pictures of its shape tried up to " +
           SizeText(search.last) +
           " pixels, where the search stops: larger pictures take too long to check (";
  } else {
    // Otherwise the search ran out of sizes, and the largest size it reached is named. The capped
    // branch above replaces the whole opening rather than extending it.
    text += " up to " + SizeText(search.last) + " pixels (";
  }
  return text + FaultsOf(search) + ")";
}

namespace {

// A positive whole number of the option's value.
int Positive(const std::string& option, const std::string& text) {
  // ParseInt refuses text that is not a whole number; this adds the lower bound, so "0" and "-3"
  // are refused and quoted as typed.
  const int value = ParseInt(option, text, kPlotHelp);
  if (value < 1) {
    throw UsageError("The option " + option + " needs a number of 1 or more, not \"" + text + "\"" +
                     kPlotHelp + ".");
  }
  return value;
}

}  // namespace

// Reads the plot arguments in one pass: options with values, any number of help switches and one
// positional result file. Then, unless help was asked for, it requires the result file, --map,
// --data, --out and --graph.
PlotOptions ParsePlotOptions(const std::vector<std::string>& args) {
  PlotOptions options;
  std::vector<std::string> given;
  ArgumentReader in(args, kPlotHelp);
  while (in.Next()) {
    const std::string name = in.name();
    // Help is not recorded in given, so it may be repeated, and it takes no value from the next
    // argument.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    // An argument not starting with '-' is the result file, and so is a lone "-"; a second such
    // argument is refused.
    if (name.rfind("-", 0) != 0 || name == "-") {
      if (!options.result_path.empty()) {
        throw UsageError("A second result file \"" + name + "\": plot reads one result file" +
                         kPlotHelp + ".");
      }
      options.result_path = name;
      continue;
    }
    for (const std::string& earlier : given) {
      if (earlier == name)
        throw UsageError("The option " + name + " is given twice" + kPlotHelp + ".");
    }
    // Recorded before the name is known to be valid; an unknown name throws at the final else
    // anyway.
    given.push_back(name);
    if (name == "--map") {
      options.map_path = in.Value();
    } else if (name == "--data") {
      options.data_path = in.Value();
    } else if (name == "--format") {
      options.format = ParseFormat(in.Value(), kPlotHelp);
    } else if (name == "--trait") {
      options.trait = Positive(name, in.Value());
    } else if (name == "--chromosome") {
      const std::string value = in.Value();
      // "all" becomes 0, which ReadPlotFiles lets through as every chromosome; a number must be 1
      // or more.
      options.chromosome = value == "all" ? 0 : Positive(name, value);
    } else if (name == "--graph") {
      const std::string value = in.Value();
      // Kind 0 stands for no match. The loop has no break, but the names are unique, so at most
      // one entry sets kind and full_links.
      options.kind = 0;
      for (const GraphName& graph : kGraphs) {
        if (value == graph.name) {
          options.kind = graph.kind;
          options.full_links = graph.full_links;
        }
      }
      if (options.kind == 0) {
        throw UsageError(std::string("The option --graph takes ") + kGraphList + ", not \"" +
                         value + "\"" + kPlotHelp + ".");
      }
    } else if (name == "--labels") {
      const std::string value = in.Value();
      // Both masks start empty: labels is what gets drawn, and labels_named holds only the sets
      // named one by one, which PlotLabelNotes checks against the graph.
      options.labels = options.labels_named = 0;
      std::size_t from = 0;
      // The loop runs while from is at most the length, so an empty value or a trailing comma
      // yields an empty word, which is refused. Trace of "names,ranges": the comma at 5 gives
      // "names"; with no further comma, the end at 12 gives "ranges"; from becomes 13 and the loop
      // ends.
      while (from <= value.size()) {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        const std::string word = value.substr(from, comma - from);
        bool known = word == "all" || word == "none";
        // "all" sets the whole mask without touching labels_named, so it raises no notes. "none"
        // adds nothing and does not clear sets named before it.
        if (word == "all") options.labels = kAllLabels;
        for (const auto& [label, flag] : kLabelSets) {
          if (word == label) {
            options.labels |= flag;
            options.labels_named |= flag;
            known = true;
          }
        }
        if (!known) {
          throw UsageError(
              "The option --labels takes a list of markers, names, values, positions, "
              "ranges, arrows, all or none joined by commas, not \"" +
              value + "\"" + kPlotHelp + ".");
        }
        from = comma + 1;
      }
    } else if (name == "--out") {
      options.out_path = in.Value();
    } else if (name == "--size") {
      const std::string value = in.Value();
      // Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for
      // the height, which ParseInt refuses.
      const std::size_t x = value.find('x');
      if (x == std::string::npos) {
        throw UsageError("The option --size needs WIDTHxHEIGHT in pixels, not \"" + value + "\"" +
                         kPlotHelp + ".");
      }
      // Marks the size as given, so DrawPlotScene refuses it when it does not draw, instead of
      // growing it.
      options.size_given = true;
      options.width = Positive(name, value.substr(0, x));
      options.height = Positive(name, value.substr(x + 1));
      // Each side is capped on its own at kLargestPictureSide.
      if (options.width > kLargestPictureSide || options.height > kLargestPictureSide) {
        throw UsageError("The option --size allows at most 8192 pixels a side, not \"" + value +
                         "\"" + kPlotHelp + ".");
      }
    } else {
      throw UsageError("Unknown option \"" + name + "\" of plot" + kPlotHelp + ".");
    }
  }
  // Help skips the required checks, but errors met while reading the arguments have already been
  // thrown.
  if (options.help) return options;
  if (options.result_path.empty()) {
    throw UsageError(std::string("No result file given: coravel plot RESULT.crv") + kPlotHelp +
                     ".");
  }
  // Checked in this order, so only the first missing one of --map, --data and --out is named.
  const std::pair<const char*, const std::string*> required[] = {
      {"--map", &options.map_path}, {"--data", &options.data_path}, {"--out", &options.out_path}};
  for (const auto& [option, value] : required) {
    if (value->empty())
      throw UsageError(std::string("The option ") + option + " is missing" + kPlotHelp + ".");
  }
  // An unknown --graph has already thrown, so a kind of 0 here is taken as --graph never given.
  if (options.kind == 0)
    throw UsageError(std::string("The option --graph is missing") + kPlotHelp + ".");
  return options;
}

// A fixed text: its graph names, label sets and defaults are written out by hand and have to
// follow kGraphs, kLabelSets and the parser.
std::string PlotUsageText() {
  return "Usage: coravel plot RESULT.crv --map FILE --data FILE --graph KIND --out FILE.bmp\n"
         "                    [--format own|qtlcart|mapmaker] [--trait N]\n"
         "                    [--chromosome all|N] [--size WxH] [--labels LIST]\n"
         "\n"
         "Reads a result file with the map and data files of its run, draws one graph of one\n"
         "trait off-screen and writes it as an uncompressed 24-bit BMP picture.\n"
         "\n"
         "  --graph KIND            mi     the interval-mapping profile\n"
         "                          mii2d  the interval-interaction map, flat\n"
         "                          mii3d  the interval-interaction map as bars\n"
         "                          qtl    the QTL scan profile\n"
         "                          epi2d  the epistasis map, flat\n"
         "                          epi3d  the epistasis map as a surface\n"
         "                          strip  the scanned intervals as a strip of markers\n"
         "                          effects     the QTL effects beside the scanned intervals\n"
         "                          epieffects  the epistasis effects between two columns\n"
         "                          geneticmap  the genetic map of the scanned intervals\n"
         "                          effects3d   the effects around the chromosomes in 3D\n"
         "                          links       all QTL with their epistatic links, around\n"
         "                                      the QTL only\n"
         "                          linksfull   the same on chromosomes of full length\n"
         "  --out FILE.bmp          the picture: written in full beside FILE.bmp, then put in\n"
         "                          its place (an earlier picture keeps its permission bits);\n"
         "                          never the result, map or data file, a folder, a device or\n"
         "                          a pipe\n"
         "  --trait N               the trait (default: 1)\n"
         "  --chromosome all|N      the profiles of all chromosomes or of chromosome N\n"
         "                          (default: all)\n"
         "  --size WxH              the picture size in pixels (default: 833x643). A picture\n"
         "                          is written only where it draws: every text of the label\n"
         "                          set whole inside it, none left out, no line, tick,\n"
         "                          frame, box edge, bar or other text entering a text's box\n"
         "                          or touching its letters, the columns of effects3d apart;\n"
         "                          and at least 300x200 (profiles, maps, strip) or 400x300.\n"
         "                          Without --size the default grows in its shape to a\n"
         "                          size that draws, as a search upward from it finds one\n"
         "                          (the message line names it); a size given that does not\n"
         "                          draw is refused, naming the size of its shape that the\n"
         "                          search upward from it finds to draw (a size between the\n"
         "                          two may draw too). Where the search finds none up to\n"
         "                          8192 pixels a side, or the same texts are struck alike\n"
         "                          as the picture grows to twice its size (a larger picture\n"
         "                          does not mend that), or the pictures it renders would\n"
         "                          pass 32 million pixels in all (it names the last one\n"
         "                          tried), the command refuses, naming what keeps it from\n"
         "                          drawing and the --labels to leave out\n"
         "  --labels LIST           texts that the graph settings leave off by default,\n"
         "                          joined by commas, or all or none (default: none):\n"
         "                          markers    every marker: effects, effects3d, linksfull;\n"
         "                                     a size without room for all is refused\n"
         "                          names      the names of effects and links: effects,\n"
         "                                     epieffects, effects3d, links, linksfull\n"
         "                          values     the estimates: epieffects, and effects\n"
         "                                     beside the names\n"
         "                          positions  the QTL positions: effects, epieffects,\n"
         "                                     effects3d, links, linksfull\n"
         "                          ranges     the support ranges: effects, epieffects\n"
         "                                     (with the positions), effects3d, links,\n"
         "                                     linksfull\n"
         "                          arrows     arrow heads on the links: linksfull\n"
         "                          The other graphs have no such texts. A set named that\n"
         "                          the graph does not draw gets a note on the standard\n"
         "                          error.\n"
         "                          The effect plots and link views draw the QTL, epistatic\n"
         "                          and triplet loci of one chromosome whose support ranges\n"
         "                          overlap as one locus at the mean of their positions and\n"
         "                          range ends: a locus at 16.0 and one at 41.4 are drawn at\n"
         "                          28.7, a position the result file lists for neither\n"
         "  --format DIALECT        the dialect of the map and data files (default: own)\n"
         "  -h, --help              this text\n"
         "\n"
         "Drawing needs an X display; on a machine without a screen run the command under\n"
         "xvfb-run.\n"
         "\n"
         "Exit status: 0 when the picture is written; 2 when the command line cannot be used\n"
         "(a --size given that does not draw, and a graph that draws in no picture of its\n"
         "shape, among them);\n"
         "1 when the files cannot be read, the trait has no such graph or the picture cannot\n"
         "be written.\n";
}

// The same lookup as GraphOfKind, but an unknown kind gives 0, no label sets, instead of the first
// entry's sets.
int GraphLabels(int kind, bool full_links) {
  for (const GraphName& graph : kGraphs) {
    if (graph.kind == kind && graph.full_links == full_links) return graph.labels;
  }
  return 0;
}

std::vector<std::string> PlotLabelNotes(const PlotOptions& options) {
  const GraphName& graph = GraphOfKind(options.kind, options.full_links);
  std::vector<std::string> notes;
  // The sets named one by one that the graph does not draw; sets that came only from "all" are not
  // in labels_named and raise no note.
  const int missing = options.labels_named & ~graph.labels;
  if (missing != 0) {
    // Example: --graph strip --labels names gives "Note: the graph strip draws no names labels; it
    // has none of these texts."
    const std::string has = graph.labels == 0 ? "it has none of these texts"
                                              : "its labels are " + LabelList(graph.labels, "and");
    notes.push_back("Note: the graph " + std::string(graph.name) + " draws no " +
                    LabelList(missing, "or") + " labels; " + has + ".");
  }
  // effects shows estimates only beside names. So naming values while names is off gets a hint;
  // labels is tested here, so names switched on by "all" counts. Notes never make the command
  // fail.
  if (options.kind == CPlotScene::kQtlEffects && (options.labels_named & kLabelValues) &&
      !(options.labels & kLabelNames)) {
    notes.push_back(
        "Note: the graph effects shows the estimates beside the effect names: add "
        "names to --labels to see them.");
  }
  return notes;
}

// Fills in the document's paths and format and checks the picture target. Then it loads the
// population, prints its warnings, loads the result and checks it against the map. Trait and
// chromosome are checked against what was loaded.
void ReadPlotFiles(const PlotOptions& options, CCoravelDoc& document) {
  document.SetResultPath(options.result_path);
  document.m_strMapPath = options.map_path;
  document.m_strDataPath = options.data_path;
  document.m_nFormat = options.format;
  // The picture's target is checked before the work: it must not replace an input, and it must
  // be a file that can be written.
  CheckOutputIsNoInput(
      "picture", options.out_path,
      {{"result", options.result_path}, {"map", options.map_path}, {"data", options.data_path}});
  // Both target checks run before any file is read, so a bad --out fails before the loading work.
  CheckPicturePath(options.out_path);
  document.LoadPopulation();
  // What the readers read in a way of their own is told as `coravel run` tells it.
  for (const std::string& warning : document.m_pData->LoadWarnings()) {
    std::cerr << warning << std::endl;
  }
  document.LoadResult();
  document.CheckResultOnMap();
  const int traits = static_cast<int>(document.m_arrPlotData.size());
  // Traits are counted from 1 on the command line; a result with 3 traits refuses --trait 4.
  if (options.trait > traits) {
    throw Error("The result file \"" + options.result_path + "\" holds " + std::to_string(traits) +
                " trait" + (traits == 1 ? "" : "s") + ": there is no trait " +
                std::to_string(options.trait) + ".");
  }
  const int chromosomes = document.m_pData->ChrNum();
  // Chromosome 0, meaning all, never exceeds the count, so only an explicit number is checked.
  if (options.chromosome > chromosomes) {
    throw Error("The map \"" + options.map_path + "\" has " + std::to_string(chromosomes) +
                " chromosome" + (chromosomes == 1 ? "" : "s") + ": there is no chromosome " +
                std::to_string(options.chromosome) + ".");
  }
  // The document counts traits from 0, so --trait 1 becomes 0.
  document.m_nTrait = options.trait - 1;
}

// Copies size, chromosome and labels into the scene and rebuilds its marker positions and effect
// table. It sets every field it handles, so it can be called again with other labels, as
// NoSizeRefusal does.
void PreparePlotScene(const PlotOptions& options, CCoravelDoc& document, CPlotScene& scene) {
  scene.m_pDoc = &document;
  scene.m_nWinWidth = options.width;
  scene.m_nWinHeight = options.height;
  scene.m_nChrChoice = options.chromosome;
  // The texts of the graph settings' check boxes that --labels switches on.
  const auto on = [&options](int flag) { return (options.labels & flag) != 0 ? 1 : 0; };
  scene.m_bShowAllMarkers = scene.m_bShowMDText = on(kLabelMarkers);
  scene.m_bShowEffectName = scene.m_bShowEffectName2 = scene.m_bShowEpiName = on(kLabelNames);
  scene.m_bShowValue = scene.m_bShowValue2 = scene.m_bShowEnvValue = on(kLabelValues);
  scene.m_bShowQtlPos = scene.m_bShowPos = on(kLabelPositions);
  // The position texts of the effect plots give the support range with the position.
  scene.m_bShowPR = scene.m_bShowPR2 = on(kLabelPositions | kLabelRanges);
  scene.m_bShowQtlPosSI = scene.m_bShowRange = on(kLabelRanges);
  scene.m_bShowArrow = on(kLabelArrows);
  scene.SetMarkerPos();
  scene.SetEffectTable();
  // Only for the link views: links sets m_bShowOmitted to 1 and linksfull sets it to 0; other
  // kinds leave the field as it is.
  if (options.kind == CPlotScene::kQtlLinks) scene.m_bShowOmitted = options.full_links ? 0 : 1;
}

// Prepares the scene and draws it at the asked size, then searches for a size that draws. It
// either refuses or leaves the scene at the size found.
PictureSize DrawPlotScene(const PlotOptions& options, CCoravelDoc& document, CPlotScene& scene) {
  PreparePlotScene(options, document, scene);
  // A false DrawGraph means the trait has nothing for this graph. That is an Error rather than a
  // usage error, and the entry's lacks phrase names what is missing.
  if (!DrawGraph(options.kind, scene)) {
    throw Error("Trait " + std::to_string(options.trait) + " of the result file \"" +
                options.result_path + "\" has no " +
                GraphOfKind(options.kind, options.full_links).lacks + " to draw.");
  }
  // The picture is drawn at a size whose picture draws: every text of the graph and its labels
  // whole in the picture where a reader looks for it, and nothing drawn into a text or touching
  // it. A size given that does not is refused, naming the size of its shape that the search
  // upward from it finds to draw; without a size, the default grows in its shape to that one.
  // Where the search finds none, the command is refused whether a size was given or not: no
  // picture that fails is written.
  const PictureSize asked = {options.width, options.height};
  const SizeSearch search = SearchSizeThatDraws(scene, options.kind, asked);
  const PictureSize size = search.found;
  // Width 0 means no size of the shape was found; this is refused whether or not --size was given.
  if (size.width == 0) throw UsageError(NoSizeRefusal(options, document, scene, search));
  // With --size, only the exact size asked is accepted; without it, the default grows to the size
  // found.
  if (options.size_given && (size.width != asked.width || size.height != asked.height)) {
    throw UsageError(SizeRefusal(options, size));
  }
  scene.m_nWinWidth = size.width;
  scene.m_nWinHeight = size.height;
  // Draws again only when the size changed or the scene's kind is not the one asked for; otherwise
  // the scene stays as it is.
  if (size.width != asked.width || size.height != asked.height || scene.m_nKind != options.kind) {
    DrawGraph(options.kind, scene);
  }
  return size;
}

// Prints the notes first, then reads and checks the files, draws, and saves, in that order. A
// failure before saving throws, so no picture is written. The size found is returned to the
// caller.
PictureSize RunPlot(const PlotOptions& options) {
  for (const std::string& note : PlotLabelNotes(options)) std::cerr << note << std::endl;
  CCoravelDoc document;
  ReadPlotFiles(options, document);
  CPlotScene scene;
  const PictureSize size = DrawPlotScene(options, document, scene);
  // Saved at the size found, which can differ from the default when --size was not given.
  SaveScenePicture(scene, options.out_path, size.width, size.height);
  return size;
}
