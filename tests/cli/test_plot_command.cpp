// Tests of the command line of `coravel plot`: the options with their defaults, and the exact
// message of every argument it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "cli/plot_command.h"
#include "cli/run_options.h"
#include "graphs/plot_scene.h"
#include "results/coravel_doc.h"

namespace {

const std::vector<std::string> kFiles = {"r.crv", "--map", "m.map", "--data",
                                         "d.txt", "--out", "p.bmp"};

std::vector<std::string> With(std::vector<std::string> extra) {
  std::vector<std::string> args = kFiles;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Options that draw `graph` of a stored example result with another example's map and data
// (the same example's by default), the picture in folder.
PlotOptions StoredResult(const app_test::ScratchFolder& folder, const std::string& graph,
                         const std::string& result, const std::string& map_and_data = "") {
  PlotOptions options = ParsePlotOptions(With({"--graph", graph}));
  const std::string files = map_and_data.empty() ? result : map_and_data;
  options.result_path = CORAVEL_EXAMPLES "/../tests/example_results/" + result + ".own.crv";
  options.map_path = CORAVEL_EXAMPLES "/" + files + ".map";
  options.data_path = CORAVEL_EXAMPLES "/" + files + ".txt";
  options.out_path = folder.File("p.bmp");
  return options;
}

// The message of the Error that reading and drawing the options' graph throws; empty when the
// graph is drawn.
std::string DrawingError(const PlotOptions& options) {
  CCoravelDoc document;
  ReadPlotFiles(options, document);
  CPlotScene scene;
  try {
    DrawPlotScene(options, document, scene);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

TEST(PlotCommand, OptionsAndDefaults) {
  const PlotOptions plain = ParsePlotOptions(With({"--graph", "epi3d"}));
  EXPECT_EQ(plain.result_path, "r.crv");
  EXPECT_EQ(plain.map_path, "m.map");
  EXPECT_EQ(plain.data_path, "d.txt");
  EXPECT_EQ(plain.out_path, "p.bmp");
  EXPECT_EQ(plain.kind, CPlotScene::kEpi3D);
  EXPECT_EQ(plain.trait, 1);
  EXPECT_EQ(plain.chromosome, 0);
  EXPECT_EQ(plain.width, 833);
  EXPECT_EQ(plain.height, 643);
  EXPECT_EQ(plain.format, FileDialect::own);
  const PlotOptions set = ParsePlotOptions(With({"--graph=qtl", "--trait", "2", "--chromosome", "3",
                                                 "--size", "320x200", "--format", "mapmaker"}));
  EXPECT_EQ(set.kind, CPlotScene::kQTL);
  EXPECT_EQ(set.trait, 2);
  EXPECT_EQ(set.chromosome, 3);
  EXPECT_EQ(set.width, 320);
  EXPECT_EQ(set.height, 200);
  EXPECT_EQ(set.format, FileDialect::mapmaker);
  EXPECT_EQ(ParsePlotOptions(With({"--graph", "mi", "--chromosome", "all"})).chromosome, 0);
  EXPECT_TRUE(ParsePlotOptions({"--help"}).help);
  // The graphs of the marker strips, effect plots and the two forms of the QTL link view.
  const std::pair<const char*, int> kinds[] = {
      {"strip", CPlotScene::kMarkerStrip},     {"effects", CPlotScene::kQtlEffects},
      {"epieffects", CPlotScene::kEpiEffects}, {"geneticmap", CPlotScene::kGeneticMap},
      {"effects3d", CPlotScene::kEffectRing},  {"links", CPlotScene::kQtlLinks},
      {"linksfull", CPlotScene::kQtlLinks}};
  for (const auto& [name, kind] : kinds) {
    const PlotOptions options = ParsePlotOptions(With({"--graph", name}));
    EXPECT_EQ(options.kind, kind) << name;
    EXPECT_EQ(options.full_links, std::string(name) == "linksfull") << name;
  }
  // The texts --labels switches on, none by default.
  EXPECT_EQ(plain.labels, 0);
  const std::pair<const char*, int> labels[] = {
      {"names", kLabelNames},
      {"markers,values", kLabelMarkers | kLabelValues},
      {"positions,ranges,arrows", kLabelPositions | kLabelRanges | kLabelArrows},
      {"all", kLabelMarkers | kLabelNames | kLabelValues | kLabelPositions | kLabelRanges |
                  kLabelArrows},
      {"none", 0}};
  for (const auto& [list, flags] : labels) {
    EXPECT_EQ(ParsePlotOptions(With({"--graph", "effects", "--labels", list})).labels, flags)
        << list;
  }
  try {
    ParsePlotOptions(With({"--graph", "effects", "--labels", "names,colours"}));
    ADD_FAILURE() << "an unknown label was taken";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(),
                 "The option --labels takes a list of markers, names, values, positions, ranges, "
                 "arrows, all or none joined by commas, not \"names,colours\" (see coravel plot "
                 "--help).");
  }
}

// Which label sets each graph draws, as the help lists them, and the notes on the sets named
// that the graph drawn does not draw as asked; "all" asks for whatever the graph has.
TEST(PlotCommand, LabelSetsOfTheGraphsAndTheirNotes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {{"--graph", "effects", "--labels", "all"}, {}},
      {{"--graph", "mi", "--labels", "all"}, {}},
      {{"--graph", "effects", "--labels", "names,values,positions,ranges"}, {}},
      {{"--graph", "effects", "--labels", "values,ranges,arrows"},
       {"Note: the graph effects draws no arrows labels; its labels are markers, names, values, "
        "positions and ranges.",
        "Note: the graph effects shows the estimates beside the effect names: add names to "
        "--labels to see them."}},
      {{"--graph", "effects", "--labels", "all,values"}, {}},
      {{"--graph", "mii2d", "--labels", "names"},
       {"Note: the graph mii2d draws no names labels; it has none of these texts."}},
      {{"--graph", "epieffects", "--labels", "markers,arrows,values"},
       {"Note: the graph epieffects draws no markers or arrows labels; its labels are names, "
        "values, positions and ranges."}},
      {{"--graph", "links", "--labels", "markers,names"},
       {"Note: the graph links draws no markers labels; its labels are names, positions and "
        "ranges."}},
      {{"--graph", "linksfull", "--labels", "values,arrows"},
       {"Note: the graph linksfull draws no values labels; its labels are markers, names, "
        "positions, ranges and arrows."}},
      {{"--graph", "effects3d", "--labels", "values,arrows"},
       {"Note: the graph effects3d draws no values or arrows labels; its labels are markers, "
        "names, positions and ranges."}},
  };
  for (const Case& c : cases) {
    const PlotOptions options = ParsePlotOptions(With(c.args));
    EXPECT_EQ(PlotLabelNotes(options), c.notes) << c.args[1] << " " << c.args[3];
  }
  // The help names the graphs of every set.
  const std::string help = PlotUsageText();
  for (const char* line : {"markers    every marker: effects, effects3d, linksfull",
                           "arrows     arrow heads on the links: linksfull"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(GraphLabels(CPlotScene::kQtlLinks, true),
            kLabelMarkers | kLabelNames | kLabelPositions | kLabelRanges | kLabelArrows);
  EXPECT_EQ(GraphLabels(CPlotScene::kEpi3D, false), 0);
}

// A SNP scan tests markers, not intervals: its interval section holds zeros with a critical
// value of 0, and the interval-mapping profile says there is none, as a map does.
TEST(PlotCommand, ASnpResultHasNoIntervalProfile) {
  app_test::ScratchFolder folder;
  PlotOptions options = StoredResult(folder, "mi", "dh_snp_epi");
  for (const int chromosome : {0, 1}) {
    options.chromosome = chromosome;
    EXPECT_EQ(DrawingError(options), "Trait 1 of the result file \"" + options.result_path +
                                         "\" has no interval-mapping profile to draw.");
  }
  EXPECT_FALSE(std::filesystem::exists(options.out_path));
}

TEST(PlotCommand, ArgumentsItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string see = " (see coravel plot --help).";
  const Case cases[] = {
      {{"--graph", "mi"}, "No result file given: coravel plot RESULT.crv" + see},
      {{"r.crv", "--data", "d", "--out", "o", "--graph", "mi"},
       "The option --map is missing" + see},
      {{"r.crv", "--map", "m", "--data", "d", "--graph", "mi"},
       "The option --out is missing" + see},
      {With({}), "The option --graph is missing" + see},
      {With({"--graph", "map"}),
       "The option --graph takes mi, mii2d, mii3d, qtl, epi2d, epi3d, strip, effects, epieffects, "
       "geneticmap, effects3d, links or linksfull, not \"map\"" +
           see},
      {With({"--graph", "mi", "--graph", "qtl"}), "The option --graph is given twice" + see},
      {With({"--graph", "mi", "--trait", "0"}),
       "The option --trait needs a number of 1 or more, not \"0\"" + see},
      {With({"--graph", "mi", "--chromosome", "x"}),
       "The option --chromosome needs a whole number, not \"x\"" + see},
      {With({"--graph", "mi", "--size", "320"}),
       "The option --size needs WIDTHxHEIGHT in pixels, not \"320\"" + see},
      {With({"--graph", "mi", "--size", "9000x10"}),
       "The option --size allows at most 8192 pixels a side, not \"9000x10\"" + see},
      {With({"--graph", "mi", "--colour", "red"}), "Unknown option \"--colour\" of plot" + see},
      {With({"--graph", "mi", "s.crv"}),
       "A second result file \"s.crv\": plot reads one result file" + see},
  };
  for (const Case& c : cases) {
    try {
      ParsePlotOptions(c.args);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// The floor of every graph lies between 300x200 and the default size, and any size up to the
// largest parses: whether it draws is decided on the picture of the result (DrawPlotScene), which
// a size below the floor never passes. Without --size the default is taken, marked as not given.
TEST(PlotCommand, EverySizeParsesAndTheFloorsLieUnderTheDefault) {
  for (const char* graph : {"mi", "mii2d", "mii3d", "qtl", "epi2d", "epi3d", "strip", "effects",
                            "epieffects", "geneticmap", "effects3d", "links", "linksfull"}) {
    SCOPED_TRACE(graph);
    const PlotOptions plain = ParsePlotOptions(With({"--graph", graph}));
    EXPECT_FALSE(plain.size_given);
    EXPECT_EQ(plain.width, 833);
    EXPECT_EQ(plain.height, 643);
    const PictureSize smallest = SmallestPicture(plain.kind);
    EXPECT_GE(smallest.width, 300);
    EXPECT_GE(smallest.height, 200);
    EXPECT_LE(smallest.width, 833);
    EXPECT_LE(smallest.height, 643);
    const PlotOptions small = ParsePlotOptions(With({"--graph", graph, "--size", "150x400"}));
    EXPECT_TRUE(small.size_given);
    EXPECT_EQ(small.width, 150);
    EXPECT_EQ(small.height, 400);
  }
}

// The picture's target is checked before anything is read or drawn (no display is needed for
// these): it may not be one of the inputs, however it is named, nor a folder, a device or a
// pipe, which is refused without waiting for a reader. Every input stays as it was.
TEST(PlotCommand, TargetsThatWouldDestroyAnInputOrBlockAreRefused) {
  app_test::ScratchFolder folder;
  const std::string result = folder.Write("r.crv", "// Result file of Coravel\n");
  const std::string map = folder.Write("m.map", "map");
  const std::string data = folder.Write("d.txt", "data");
  std::filesystem::create_hard_link(data, folder.File("d_hard.txt"));
  std::filesystem::create_symlink(map, folder.File("m_link.map"));
  std::filesystem::create_directory(folder.File("adir"));
  const std::string fifo = folder.File("pipe.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto is_input = [](const std::string& out, const std::string& kind,
                           const std::string& input) {
    return "The picture file \"" + out + "\" is the " + kind + " file \"" + input +
           "\": give the picture a name of its own!";
  };
  const auto cannot = [](const std::string& out, const std::string& reason) {
    return "The picture file \"" + out + "\" cannot be written: " + reason + ".";
  };
  const std::string no_file = "it is no regular file (a device, a pipe or a socket)";
  const struct {
    std::string out;
    std::string err;
  } cases[] = {
      {result, is_input(result, "result", result)},
      {folder.File("m_link.map"), is_input(folder.File("m_link.map"), "map", map)},
      {folder.File("d_hard.txt"), is_input(folder.File("d_hard.txt"), "data", data)},
      {folder.File("adir/../d.txt"), is_input(folder.File("adir/../d.txt"), "data", data)},
      {folder.File("adir"), cannot(folder.File("adir"), "it is a folder")},
      {fifo, cannot(fifo, no_file)},
      {"/dev/null", cannot("/dev/null", no_file)},
      {folder.File("none/p.bmp"), cannot(folder.File("none/p.bmp"), "No such file or directory")},
  };
  for (const auto& c : cases) {
    const app_test::Outcome outcome = app_test::RunCoravel(
        {"plot", result, "--map", map, "--data", data, "--graph", "qtl", "--out", c.out}, folder,
        "", 60);
    EXPECT_EQ(outcome.status, 1) << c.out;
    EXPECT_EQ(outcome.err, "coravel: " + c.err + "\n");
  }
  EXPECT_EQ(app_test::ReadWhole(result), "// Result file of Coravel\n");
  EXPECT_EQ(app_test::ReadWhole(map), "map");
  EXPECT_EQ(app_test::ReadWhole(data), "data");
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"adir", "d.txt", "d_hard.txt", "m.map", "m_link.map",
                                      "pipe.bmp", "r.crv", "stderr.txt", "stdout.txt"}));
}

// A result drawn with the map of another, smaller population names intervals the map does not
// have: reading the files refuses it by the first marker of its effect tables that the map
// lacks, and a scene given such a document anyway refuses to draw it; both refusals name the
// result file and the map file, and nothing is drawn.
TEST(PlotCommand, IntervalsBeyondTheMapNameTheResultAndTheMap) {
  app_test::ScratchFolder folder;
  const PlotOptions options = StoredResult(folder, "qtl", "bc1_epi", "dh_snp_triplet");
  try {
    CCoravelDoc refused;
    ReadPlotFiles(options, refused);
    ADD_FAILURE() << "read";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what())
                  .rfind("The result file \"" + options.result_path + "\", line ", 0),
              0u)
        << error.what();
    EXPECT_NE(std::string(error.what())
                  .find("\" is not on the map \"" + options.map_path +
                        "\": the result was drawn on the map of another run."),
              std::string::npos)
        << error.what();
  }
  CCoravelDoc document;
  document.SetResultPath(options.result_path);
  document.m_strMapPath = options.map_path;
  document.m_strDataPath = options.data_path;
  document.LoadPopulation();
  document.LoadResult();
  CPlotScene scene;
  try {
    DrawPlotScene(options, document, scene);
    ADD_FAILURE() << "drawn";
  } catch (const Error& error) {
    const std::string message = error.what();
    EXPECT_NE(
        message.find(" of the result file is not on the map: the map has fewer markers.\n"
                     "In the result file \"" +
                     options.result_path + "\" with the map file \"" + options.map_path + "\"."),
        std::string::npos)
        << message;
  }
  EXPECT_FALSE(std::filesystem::exists(options.out_path));
}

}  // namespace
