// The texts of the profiles, the interaction map in bars, the epistasis effect plot and the 3D
// effect plot as a reader meets them in the picture: nothing drawn through a text, a value
// written once on its chromosome, the captions of a chromosome beside its own stretch of the
// axis, and no text left out at a size the graph is drawn at: a picture too small for every
// text is told (LeftOutTexts), and a larger size that draws is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "results/coravel_doc.h"
#include "stored_example.h"

namespace {

using picture_checks::TextBox;
using picture_checks::WorldTextBoxes;

void Load(const std::string& example, CCoravelDoc& document) {
  LoadStoredExample(example, document);
}

// Builds a graph as `coravel plot --graph graph --size WxH --labels labels` does.
PlotOptions Draw(CCoravelDoc& document, const std::string& graph, PictureSize size,
                 const std::string& labels, CPlotScene& scene) {
  const PlotOptions options = ParsePlotOptions(
      {"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp", "--graph", graph, "--size",
       std::to_string(size.width) + "x" + std::to_string(size.height), "--labels", labels});
  // Drawn as asked, without the plot command's refusal of a size that leaves texts out: the
  // tests look at what such a picture leaves out.
  PreparePlotScene(options, document, scene);
  if (!DrawGraph(options.kind, scene)) throw Error("no " + graph + " to draw");
  return options;
}

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

class TextPictures : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
};

// The 3D effect plot asked for every label in a picture too small for them tells the texts it
// leaves out rather than dropping them unseen, and that size does not draw.
TEST_F(TextPictures, ASmallRingTellsTheTextsItLeavesOut) {
  CCoravelDoc document;
  Load("bc1_epi", document);
  CPlotScene scene;
  Draw(document, "effects3d", {400, 300}, "all", scene);
  EXPECT_FALSE(scene.LeftOutTexts().empty());
  // The size does not draw: the search names a larger one, where none is left out, or none.
  const PictureSize fits = FirstSizeThatDraws(scene, CPlotScene::kEffectRing, {400, 300});
  EXPECT_NE(fits.width, 400);
  if (fits.width == 0) return;
  Draw(document, "effects3d", fits, "all", scene);
  EXPECT_TRUE(scene.LeftOutTexts().empty());
}

// The captions under the position axis of the whole-map profiles stand beside their own
// chromosome: each chromosome's "0" begins right of its start and its length ends left of its
// end, both under the axis, where neither the profile nor a chromosome's line reaches.
TEST_F(TextPictures, ProfileCaptionsStandUnderTheirOwnChromosome) {
  CCoravelDoc document;
  Load("bc1", document);
  for (const char* graph : {"mi", "qtl"}) {
    CPlotScene scene;
    Draw(document, graph, {833, 643}, "none", scene);
    RenderSceneRgb(scene, 833, 643);
    EXPECT_TRUE(scene.LeftOutTexts().empty()) << graph << ": " << scene.LeftOutTexts().size();
    const double axis_v = scene.WorldToPixel({0, 0, 0})[1];
    // The chromosomes' stretches of the axis in pixels, from the scene's chromosome table.
    std::vector<std::array<double, 2>> bands;
    double start = 0.0;
    const double ys = scene.m_dPlotH / (0.75 * scene.m_dTotalLen);
    for (const double end : scene.m_aChrEnd) {
      bands.push_back(
          {scene.WorldToPixel({0, start * ys, 0})[0], scene.WorldToPixel({0, end * ys, 0})[0]});
      start = end;
    }
    std::vector<TextBox> zeros, lengths;
    for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
      // The captions under the axis; the F-axis numbers stand left of the F axis.
      if (t.top > axis_v || t.left < bands[0][0]) continue;
      (t.text == "0" ? zeros : lengths).push_back(t);
    }
    ASSERT_EQ(zeros.size(), bands.size()) << graph;
    ASSERT_EQ(lengths.size(), bands.size()) << graph;
    const auto by_left = [](const TextBox& a, const TextBox& b) { return a.left < b.left; };
    std::sort(zeros.begin(), zeros.end(), by_left);
    std::sort(lengths.begin(), lengths.end(), by_left);
    for (std::size_t c = 0; c < bands.size(); ++c) {
      const std::string where = std::string(graph) + " chromosome " + std::to_string(c + 1);
      EXPECT_GT(zeros[c].left, bands[c][0]) << where;
      EXPECT_LT(zeros[c].right, lengths[c].left) << where;
      EXPECT_LT(lengths[c].right, bands[c][1]) << where;
      EXPECT_EQ(lengths[c].text, "100.0") << where;
    }
  }
}

// Every text of these graphs shows only background under it when the picture is drawn again
// without the texts, no text is left out, and the 3D effect plot writes a value once on each
// chromosome: at the smallest picture the graph takes, the default size and a large one (each
// the smallest of its shape from there that shows every text, which a smaller size is
// refused for), with the default texts and with all.
TEST_P(TextPictures, NothingDrawnThroughATextNoneLeftOutAValueWrittenOnce) {
  struct Graph {
    const char* name;
    std::vector<const char*> labels;
  };
  // The profiles and the map have no label sets (--labels changes nothing there) and draw
  // alike for every example: they are drawn for the first.
  const std::map<std::string, std::vector<Graph>> graphs_of = {
      {"bc1",
       {{"mi", {"none"}}, {"qtl", {"none"}}, {"mii3d", {"none"}}, {"effects3d", {"none", "all"}}}},
      {"bc1_epi", {{"epieffects", {"none", "all"}}, {"effects3d", {"none", "all"}}}},
      {"bc1_triplet", {{"epieffects", {"all"}}, {"effects3d", {"all"}}}},
      {"multiway8_epi", {{"epieffects", {"none", "all"}}}}};
  const char* const example = GetParam();
  CCoravelDoc document;
  Load(example, document);
  for (const Graph& graph : graphs_of.at(example)) {
    for (const char* labels : graph.labels) {
      const std::string what = std::string(example) + " " + graph.name + " labels " + labels;
      CPlotScene scene;
      PlotOptions options;
      // A result without the graph's section has no such graph.
      try {
        options = Draw(document, graph.name, {833, 643}, labels, scene);
      } catch (const Error&) {
        continue;
      }
      // A size too small for every text is refused, naming the smallest of its shape that shows
      // them all: that one is drawn.
      const auto fitting = [&](PictureSize from) {
        const PictureSize fits = FirstSizeThatDraws(scene, options.kind, from);
        EXPECT_GT(fits.width, 0) << what << " from " << SizeText(from);
        return fits;
      };
      for (const PictureSize asked :
           {SmallestPicture(options.kind), PictureSize{833, 643}, PictureSize{1600, 1200}}) {
        const PictureSize size = fitting(asked);
        if (size.width == 0) continue;
        const std::string where = what + " at " + SizeText(size);
        Draw(document, graph.name, size, labels, scene);
        RenderSceneRgb(scene, size.width, size.height);
        for (const std::string& text : scene.LeftOutTexts()) {
          ADD_FAILURE() << where << ": \"" << text << "\" left out";
        }
        for (const std::string& text : StruckTexts(scene)) {
          ADD_FAILURE() << where << ": " << text << " drawn over";
        }
        if (options.kind != CPlotScene::kEffectRing) continue;
        // The chromosome of a value: the column nearest to it in the plane of the ring (the
        // view from the top shows the ring's plane edge-on, so the picture alone does not tell
        // the columns apart), each column by its name "Ch" at its foot.
        const auto plane = [](const TextBox& t) {
          const double* at = t.actor->GetPositionCoordinate()->GetValue();
          return std::array<double, 2>{at[0], at[1]};
        };
        std::vector<std::array<double, 2>> columns;
        for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
          if (t.text.rfind("Ch", 0) == 0) columns.push_back(plane(t));
        }
        std::map<std::pair<std::size_t, std::string>, int> written;
        for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
          if (t.text.empty() || !std::isdigit(static_cast<unsigned char>(t.text[0]))) continue;
          const std::array<double, 2> at = plane(t);
          const auto distance = [&at](const std::array<double, 2>& c) {
            return std::hypot(c[0] - at[0], c[1] - at[1]);
          };
          std::size_t nearest = 0;
          for (std::size_t c = 1; c < columns.size(); ++c) {
            if (distance(columns[c]) < distance(columns[nearest])) nearest = c;
          }
          if (++written[{nearest, t.text}] == 2) {
            ADD_FAILURE() << where << ": \"" << t.text << "\" written twice on a chromosome";
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, TextPictures,
                         ::testing::Values("bc1", "bc1_epi", "bc1_triplet", "multiway8_epi"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
