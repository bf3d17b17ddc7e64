// The sizes that `coravel plot` draws at: without --size the default grown in its shape to a
// size whose picture draws, as the search upward finds it (every text of the label set whole in the picture and nothing
// drawn into it), so that the command never refuses a size nobody gave; a size given that does
// not draw is refused, naming a size of its shape that does, and that size draws. The cases are
// those that users met: the default refused on results of 17 chromosomes and the SNP examples,
// sizes named that were refused again, ticks through digits at sizes that were accepted, and the
// marker names of the effect plot thinned out.
#include <gtest/gtest.h>
#include <vtkActor2D.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/option_reader.h"
#include "cli/plot_command.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "results/coravel_doc.h"
#include "stored_example.h"

namespace {

// Opens a result: an example's stored result, the stored fixture "g4sim17" (an F2 of 17
// chromosomes in the own format) or the genomes that R/qtl simulated and wrote in the QTL
// Cartographer dialect, with their results: the backcrosses "sim15" and "sim17", the F2 of 17
// chromosomes "sim17f2" and the backcross of 18 "sim18bc" (their results by `coravel run
// --format qtlcart --permutations 20 --gibbs 0`).
void Load(const std::string& name, CCoravelDoc& document) {
  const std::string data = CORAVEL_EXAMPLES "/../tests/data/graphs/";
  if (name == "g4sim17") {
    LoadResultWithFiles(data + "sim17.own.crv", data + "sim17.map", data + "sim17.txt", document);
  } else if (name == "sim15" || name == "sim17" || name == "sim17f2" || name == "sim18bc") {
    const std::string base = data + "sim_qtlcart/" + name;
    document.m_nFormat = FileDialect::qtl_cartographer;
    LoadResultWithFiles(base + ".crv", base + ".map", base + ".cro", document);
  } else if (name == "f2_triplet") {
    // The stored result of its own dialect is a run's refusal: that of QTL Cartographer's.
    const std::string examples = CORAVEL_EXAMPLES "/";
    document.m_nFormat = FileDialect::qtl_cartographer;
    LoadResultWithFiles(examples + "../tests/example_results/f2_triplet.qtlcart.crv",
                        examples + "f2_triplet_qtlcart.map", examples + "f2_triplet.cro",
                        document);
  } else {
    LoadStoredExample(name, document);
  }
}

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

PlotOptions Options(const std::string& graph, const std::string& size, const std::string& labels) {
  std::vector<std::string> args = {"r.crv", "--map", "m.map",  "--data",   "d.txt",
                                   "--out", "p.bmp", "--graph", graph, "--labels", labels};
  if (!size.empty()) {
    args.push_back("--size");
    args.push_back(size);
  }
  return ParsePlotOptions(args);
}

// What the plot command does with a size: the size drawn, or the size its refusal names.
struct Outcome {
  bool refused = false;
  PictureSize size = {0, 0};
  std::string message;
};

Outcome Plot(CCoravelDoc& document, const PlotOptions& options, CPlotScene& scene) {
  Outcome outcome;
  try {
    outcome.size = DrawPlotScene(options, document, scene);
  } catch (const UsageError& error) {
    outcome.refused = true;
    outcome.message = error.what();
    const std::size_t at = outcome.message.find("it draws at ");
    if (at != std::string::npos) {
      std::sscanf(outcome.message.c_str() + at, "it draws at %dx%d", &outcome.size.width,
                  &outcome.size.height);
    }
  }
  return outcome;
}

// Whether a size keeps the shape of another (within the rounding of a pixel).
bool SameShape(PictureSize size, PictureSize shape) {
  return std::abs(static_cast<double>(size.width) * shape.height -
                  static_cast<double>(size.height) * shape.width) <=
         std::max(shape.width, shape.height);
}

// A graph of a result with a label set at a size asked.
struct SizeCase {
  const char* result;
  const char* graph;
  const char* labels;
  PictureSize asked;
  std::string Where() const {
    return std::string(result) + " " + graph + " --labels " + labels + " --size " +
           SizeText(asked);
  }
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.Where(); }

// A case's name: "bc1_links_all_400x300".
std::string SizeCaseName(const ::testing::TestParamInfo<SizeCase>& info) {
  const SizeCase& c = info.param;
  return std::string(c.result) + "_" + c.graph + "_" + c.labels + "_" + SizeText(c.asked);
}

class SizesThatDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }

  // Draws the graph at the size named and expects the picture to draw: the command accepts the
  // size and the picture it is about to write passes the check, its texts where the renderer
  // places them (an independent measure of the boxes the check takes), and nothing touches a
  // text in its pixels (an independent measure of the touches the check finds).
  static void ExpectDraws(CCoravelDoc& document, const std::string& graph, PictureSize size,
                          const std::string& labels, const std::string& where) {
    CPlotScene scene;
    const Outcome outcome = Plot(document, Options(graph, SizeText(size), labels), scene);
    ASSERT_FALSE(outcome.refused) << where << ": " << outcome.message;
    EXPECT_EQ(SizeText(outcome.size), SizeText(size)) << where;
    RenderSceneRgb(scene, size.width, size.height);
    for (const std::string& fault : PictureFaults(scene)) ADD_FAILURE() << where << ": " << fault;
    // What the pixels show, measured apart from the check.
    for (const std::string& touch : picture_checks::TouchedTexts(scene, size.width, size.height)) {
      ADD_FAILURE() << where << ": " << touch;
    }
    std::multiset<std::string> measured, checked;
    for (const picture_checks::TextBox& t : picture_checks::WorldTextBoxes(scene.m_pRenderer)) {
      measured.insert(t.text + " " + std::to_string(std::lround(t.left)) + "," +
                      std::to_string(std::lround(t.bottom)));
    }
    for (const PictureText& t : WorldTextBoxes(scene)) {
      checked.insert(t.text + " " + std::to_string(std::lround(t.left)) + "," +
                     std::to_string(std::lround(t.bottom)));
    }
    EXPECT_EQ(measured, checked) << where << ": the check's text boxes are not where drawn";
  }
};

// The results of the examples with a stored result, and the simulated genomes of 17 and 18
// chromosomes.
const char* const kAllResults[] = {
    "bc1",          "bc1_epi",          "bc1_epi_env",           "bc1_snp",
    "bc1_snp_dense", "bc1_snp_env",     "bc1_traitgroup_env",    "bc1_traitgroup_epi",
    "bc1_traitgroup_epi_env", "bc1_triplet", "dh_snp_epi",      "dh_snp_epi_env",
    "dh_snp_triplet", "dh_snp_triplet_env", "dh_triplet",       "dh_triplet_env",
    "f2",           "f2_env",           "f2_epi",                "f2_epi_env",
    "f2_group",     "f2_snp",           "f2_traitgroup",         "f2_traitgroup_dom",
    "f2_traitgroup_env", "f2_traitgroup_epi", "f2_traitgroup_epi_env", "f2_triplet",
    "multiway4",    "multiway4_dom",    "multiway4_dom_env",     "multiway4_env",
    "multiway8",    "multiway8_epi",    "rix",                   "sim17f2",
    "sim18bc"};

const char* const kPropertyGraphs[] = {"mi",        "qtl",   "mii2d",      "mii3d",   "epi2d",
                                       "epi3d",     "strip", "geneticmap", "effects", "epieffects",
                                       "effects3d", "links", "linksfull"};

// Without --size the default draws every graph kind that a result has, grown in its shape
// where the result needs more (17 chromosomes' profiles and the genetic map of the SNP examples
// were refused at a size nobody gave; the 3D effect plot of 17 chromosomes was written with
// hundreds of texts amiss): the command is never refused, and the picture it would write passes
// the check and shows no text touched in its pixels.
class DefaultCommand : public SizesThatDraw, public ::testing::WithParamInterface<const char*> {};

TEST_P(DefaultCommand, DrawsEveryGraphKind) {
  CCoravelDoc document;
  Load(GetParam(), document);
  int drawn = 0;
  for (const char* graph : kPropertyGraphs) {
    const std::string where = std::string(GetParam()) + " " + graph;
    const PlotOptions options = ParsePlotOptions(
        {"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp", "--graph", graph});
    CPlotScene scene;
    Outcome outcome;
    try {
      outcome = Plot(document, options, scene);
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(" to draw."), std::string::npos)
          << where << ": " << error.what();
      continue;
    }
    ASSERT_FALSE(outcome.refused) << where << ": " << outcome.message;
    ++drawn;
    EXPECT_GE(outcome.size.width, 833) << where;
    EXPECT_TRUE(SameShape(outcome.size, {833, 643})) << where << ": " << SizeText(outcome.size);
    EXPECT_EQ(scene.m_nWinWidth, outcome.size.width) << where;
    EXPECT_EQ(scene.m_nWinHeight, outcome.size.height) << where;
    for (const std::string& fault : PictureFaults(scene)) ADD_FAILURE() << where << ": " << fault;
    for (const std::string& touch :
         picture_checks::TouchedTexts(scene, outcome.size.width, outcome.size.height)) {
      ADD_FAILURE() << where << ": " << touch;
    }
  }
  // Every result has its profiles or maps, its marker strips and its effect plots at least.
  EXPECT_GE(drawn, 6) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Results, DefaultCommand, ::testing::ValuesIn(kAllResults),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// A size refused names a size of its shape that draws, and asking for it again finds it as it
// is: the search from a named size stops there. Below the floor of a kind nothing draws.
TEST_F(SizesThatDraw, ANamedSizeDrawsAndStaysNamed) {
  const SizeCase cases[] = {{"bc1_epi", "linksfull", "all", {100, 100}},
                        {"bc1", "links", "all", {400, 300}},
                        {"bc1", "mi", "none", {345, 230}},
                        {"bc1", "mii2d", "none", {150, 400}}};
  for (const SizeCase& c : cases) {
    const std::string where = c.Where();
    CCoravelDoc document;
    Load(c.result, document);
    CPlotScene scene;
    const PlotOptions options = Options(c.graph, SizeText(c.asked), c.labels);
    const Outcome outcome = Plot(document, options, scene);
    PictureSize named = outcome.size;
    if (outcome.refused) {
      EXPECT_EQ(outcome.message, "The graph " + std::string(c.graph) +
                                     " does not draw at --size " + SizeText(c.asked) +
                                     "; it draws at " + SizeText(named) +
                                     " pixels (see coravel plot --help).");
      EXPECT_TRUE(SameShape(named, c.asked)) << where << ": " << SizeText(named);
      const PictureSize floor = SmallestPicture(options.kind);
      EXPECT_TRUE(named.width >= floor.width && named.height >= floor.height) << where;
    }
    ExpectDraws(document, c.graph, named, c.labels, where + " named " + SizeText(named));
    // The search from the named size stops there and leaves the scene's size as it was.
    CPlotScene again;
    Plot(document, Options(c.graph, SizeText(named), c.labels), again);
    const int width = again.m_nWinWidth;
    EXPECT_EQ(SizeText(FirstSizeThatDraws(again, options.kind, named)), SizeText(named)) << where;
    EXPECT_EQ(again.m_nWinWidth, width) << where;
  }
}

// Ticks that ran through digits at sizes that were accepted ("31.0" read "81.0", "70.0" had a
// tick down its "7", "11" of the 3D interaction map a tick through its "1", the box tops of the
// 3D effect plot along "Ch5" and "Ch13"), lines that touched a text at sizes accepted or named
// (a tick down the left edge of "35.0" read "135.0", a tick on the first digit of "50.0", the
// frame of the 3D epistasis map on the "C" of "CH1", a column's edge along its marker names,
// the columns of 18 chromosomes over each other at the default), and pictures written with a
// warning (the 3D effect plot of 17 chromosomes at the default with 250 texts amiss, the marker
// names thinned out, sizes under every floor): each such size draws now, or is refused naming
// a size that draws.
const SizeCase kStruckCases[] = {{"f2_epi", "links", "all", {484, 363}},
                                 {"multiway4", "linksfull", "all", {484, 363}},
                                 {"f2", "links", "all", {400, 300}},
                                 {"bc1", "linksfull", "ranges", {400, 300}},
                                 {"multiway4", "mii3d", "none", {363, 242}},
                                 {"sim15", "effects3d", "names", {440, 330}},
                                 {"bc1", "linksfull", "all", {833, 643}},
                                 {"f2_epi", "links", "all", {579, 434}},
                                 {"f2_traitgroup_epi", "links", "all", {610, 458}},
                                 {"f2_traitgroup_epi", "links", "none", {450, 338}},
                                 {"f2_epi", "epi3d", "none", {1600, 1200}},
                                 {"bc1", "epi3d", "none", {366, 275}},
                                 {"bc1_snp", "effects3d", "all", {879, 660}},
                                 {"sim18bc", "effects3d", "none", {833, 643}},
                                 {"sim17f2", "effects3d", "all", {833, 643}},
                                 {"sim18bc", "effects", "markers", {400, 300}},
                                 {"bc1_epi", "linksfull", "all", {1600, 1200}},
                                 {"dh_snp_epi", "effects", "all", {200, 150}}};

class TextsStruckAtASize : public SizesThatDraw, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextsStruckAtASize, AreRefusedThere) {
  const SizeCase& c = GetParam();
  const std::string where = c.Where();
  CCoravelDoc document;
  Load(c.result, document);
  CPlotScene scene;
  const Outcome outcome = Plot(document, Options(c.graph, SizeText(c.asked), c.labels), scene);
  if (!outcome.refused) {
    // Drawn as asked: the fault is gone.
    ExpectDraws(document, c.graph, c.asked, c.labels, where);
    return;
  }
  ASSERT_GT(outcome.size.width, c.asked.width) << where << ": " << outcome.message;
  ExpectDraws(document, c.graph, outcome.size, c.labels,
              where + " named " + SizeText(outcome.size));
}

INSTANTIATE_TEST_SUITE_P(SizesThatDraw, TextsStruckAtASize, ::testing::ValuesIn(kStruckCases),
                         SizeCaseName);

// The marker label set names every interval of the effect plot: a size without room for all of
// them is refused, and the picture drawn shows each interval's name.
TEST_F(SizesThatDraw, EveryMarkerNamedWhereTheMarkersAreAskedFor) {
  CCoravelDoc document;
  Load("bc1", document);
  for (const char* size : {"400x300", ""}) {
    CPlotScene scene;
    Outcome outcome = Plot(document, Options("effects", size, "markers"), scene);
    if (outcome.refused) {
      ASSERT_GT(outcome.size.width, 0) << outcome.message;
      outcome = Plot(document, Options("effects", SizeText(outcome.size), "markers"), scene);
      ASSERT_FALSE(outcome.refused) << outcome.message;
    }
    // The interval names: two marker names joined by "-", each once.
    std::set<std::string> shown;
    for (const PictureText& t : WorldTextBoxes(scene)) {
      if (t.text.find('-') != std::string::npos) {
        EXPECT_TRUE(shown.insert(t.text).second) << t.text << " twice";
      }
    }
    EXPECT_EQ(shown.size(), scene.ScannedIntervals().size()) << SizeText(outcome.size);
    EXPECT_EQ(shown.size(), 50u) << SizeText(outcome.size);
  }
}

// The property of the sizes over the examples, the simulated genomes and both extremes of the
// label sets, sampled: one case for every graph kind at each of the sizes 200x150 (under every
// floor), 400x300, the default and 1600x1200, with the extremes of the labels alternating over
// the sizes (every graph meets both, and so does every size), each meeting a result that turns
// with the case, every kind of cross and both genomes among them. A picture is written
// only where it passes the check, and every refusal names a size that draws: a size accepted
// draws; a size refused names one of its shape that draws when asked; no case is refused
// without a size to name. The full grid is bench/run_plot_sizes.sh.
const char* const kPropertyLabels[] = {"none", "all"};
const char* const kPropertySizes[] = {"200x150", "400x300", "default", "1600x1200"};

class SizeProperty : public SizesThatDraw,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {};

// The extreme of the labels of a case of the property.
int PropertyLabels(int graph, int size) { return (graph + size) % 2; }

TEST_P(SizeProperty, APictureWrittenDrawsAndARefusalNamesASizeThatDraws) {
  const auto [k, z] = GetParam();
  const int l = PropertyLabels(k, z);
  const std::string graph = kPropertyGraphs[k];
  const std::string labels = kPropertyLabels[l];
  const std::string size = kPropertySizes[z] == std::string("default") ? "" : kPropertySizes[z];
  // The case's result, or the next in turn where it has nothing of the kind to draw (a SNP
  // result has no interval profile, a backcross without QTL no effects).
  const std::size_t first =
      (static_cast<std::size_t>(k) * 7 + l * 19 + z * 11) % std::size(kAllResults);
  std::string result, where;
  std::unique_ptr<CCoravelDoc> document;
  std::unique_ptr<CPlotScene> scene;
  Outcome outcome;
  for (std::size_t turn = 0; turn < std::size(kAllResults) && result.empty(); ++turn) {
    const std::string name = kAllResults[(first + turn) % std::size(kAllResults)];
    where = name + " " + graph + " --labels " + labels + " --size " + kPropertySizes[z];
    auto tried = std::make_unique<CCoravelDoc>();
    Load(name, *tried);
    auto drawn = std::make_unique<CPlotScene>();
    try {
      outcome = Plot(*tried, Options(graph, size, labels), *drawn);
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(" to draw."), std::string::npos) << where;
      continue;
    }
    result = name;
    document = std::move(tried);
    scene = std::move(drawn);
  }
  ASSERT_FALSE(result.empty()) << graph << ": no result has the graph";
  ASSERT_GT(outcome.size.width, 0) << where << ": refused without a size that draws: "
                                   << outcome.message;
  if (outcome.refused) {
    EXPECT_GT(outcome.size.width, 0) << where;
  } else if (!size.empty()) {
    EXPECT_EQ(SizeText(outcome.size), size) << where;
  }
  ExpectDraws(*document, graph, outcome.size, labels,
              where + (outcome.refused ? " named " : " drawn at ") + SizeText(outcome.size));
}

// A case of the property by its graph, labels and size: "links_all_400x300".
std::string PropertyCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  const int k = std::get<0>(info.param);
  const int z = std::get<1>(info.param);
  return std::string(kPropertyGraphs[k]) + "_" + kPropertyLabels[PropertyLabels(k, z)] + "_" +
         kPropertySizes[z];
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, SizeProperty,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPropertyGraphs))),
                       ::testing::Range(0, static_cast<int>(std::size(kPropertySizes)))),
    PropertyCaseName);

}  // namespace
