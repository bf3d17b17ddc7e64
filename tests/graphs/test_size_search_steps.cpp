// The size search taken a size at a time: the same sizes drawn in the same order as the search
// of the plot command, and the same outcome, though the scene is drawn again at another size
// between the steps (as the graph view does to show its graph meanwhile).
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "graphs/size_search_steps.h"
#include "hand_scene.h"
#include "results/coravel_doc.h"
#include "stored_example.h"

namespace {

std::vector<std::string> SizeTexts(const std::vector<PictureSize>& sizes) {
  std::vector<std::string> texts;
  for (const PictureSize& size : sizes) texts.push_back(SizeText(size));
  return texts;
}

class SizeSearchStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
};

// The two searches of one graph, each in a scene of its own prepared by `prepare` and drawn by
// `draw`: the sizes each draws the graph at, in order, and the outcome.
struct BothSearches {
  SizeSearch whole, stepped;
  std::vector<PictureSize> whole_sizes, stepped_sizes;
  int steps = 0;
};

BothSearches SearchBothWays(const std::function<void(CPlotScene&)>& prepare,
                            const std::function<bool(CPlotScene&)>& draw, int kind,
                            PictureSize from, long long budget = kSearchPixelBudget) {
  BothSearches both;
  {
    CPlotScene scene;
    prepare(scene);
    scene.m_nWinWidth = from.width;
    scene.m_nWinHeight = from.height;
    const auto drawn = [&] {
      both.whole_sizes.push_back({scene.m_nWinWidth, scene.m_nWinHeight});
      return draw(scene);
    };
    // The whole search draws the graph once more at the scene's own size at its end where the
    // scene had a graph of the kind: the caller of the steps does that.
    const bool drawn_before = scene.m_nKind == kind;
    both.whole = SearchSizeThatDraws(scene, kind, from, drawn, budget);
    if (drawn_before) {
      EXPECT_EQ(SizeText(both.whole_sizes.back()), SizeText(from));
      both.whole_sizes.pop_back();
    }
  }
  CPlotScene scene;
  prepare(scene);
  const auto drawn = [&] {
    both.stepped_sizes.push_back({scene.m_nWinWidth, scene.m_nWinHeight});
    return draw(scene);
  };
  SizeSearchSteps steps(scene, kind, from, drawn, budget);
  while (!steps.Done()) {
    EXPECT_TRUE(steps.Step());
    // Between the steps the scene shows the graph at a size of its own, as the view does.
    scene.m_nWinWidth = from.width + 37;
    scene.m_nWinHeight = from.height + 11;
    draw(scene);
  }
  EXPECT_FALSE(steps.Step());
  both.steps = steps.Tried();
  both.stepped = steps.Result();
  return both;
}

// The sizes drawn, a size drawn twice in a row once: a search that draws nothing between its
// steps checks the rendering of a size whose texts stand placed from the same drawing, where the
// steps, with the view's own drawing between them, draw it again.
std::vector<std::string> DrawnOnce(const std::vector<PictureSize>& sizes) {
  std::vector<std::string> texts = SizeTexts(sizes);
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

void ExpectAlike(const BothSearches& both) {
  EXPECT_EQ(DrawnOnce(both.stepped_sizes), SizeTexts(both.whole_sizes));
  EXPECT_EQ(SizeText(both.stepped.found), SizeText(both.whole.found));
  EXPECT_EQ(SizeText(both.stepped.last), SizeText(both.whole.last));
  EXPECT_EQ(both.stepped.faults, both.whole.faults);
  EXPECT_EQ(both.stepped.steady, both.whole.steady);
  EXPECT_EQ(SizeTexts(both.stepped.steady_at), SizeTexts(both.whole.steady_at));
  EXPECT_EQ(both.stepped.capped, both.whole.capped);
  EXPECT_EQ(both.stepped.rendered_pixels, both.whole.rendered_pixels);
}

// A line through a text at every size: the search gives up where the text is struck alike in
// two pictures, the second twice the size of the first.
TEST_F(SizeSearchStepsTest, ALineThroughATextGivesUpAtTheSameSizes) {
  const BothSearches both =
      SearchBothWays([](CPlotScene&) {},
                     [](CPlotScene& scene) {
                       DrawByHand(scene, {{0, -1, 0, 0, 1, 0}, {-0.5, 1, 0, 0.5, 1, 0}});
                       return true;
                     },
                     CPlotScene::kNone, {400, 300});
  ExpectAlike(both);
  EXPECT_EQ(SizeText(both.stepped.found), "0x0");
  EXPECT_TRUE(both.stepped.steady);
  // One step for each size drawn: none of the search's sizes was refused by its size alone.
  EXPECT_EQ(both.steps, static_cast<int>(both.stepped_sizes.size()));
}

// A budget of pixels of a little more than three pictures of the size asked: the search stops
// where the next picture to render would pass it, at the last one rendered, none found.
TEST_F(SizeSearchStepsTest, TheBudgetOfPixelsStopsTheSearchAtTheSameSize) {
  const long long budget = 400LL * 1000;
  const BothSearches both =
      SearchBothWays([](CPlotScene&) {},
                     [](CPlotScene& scene) {
                       DrawByHand(scene, {{0, -1, 0, 0, 1, 0}, {-0.5, 1, 0, 0.5, 1, 0}});
                       return true;
                     },
                     CPlotScene::kNone, {400, 300}, budget);
  ExpectAlike(both);
  const SizeSearch& search = both.stepped;
  EXPECT_TRUE(search.capped);
  EXPECT_FALSE(search.steady);
  EXPECT_EQ(SizeText(search.found), "0x0");
  EXPECT_LE(search.rendered_pixels, budget);
  EXPECT_GT(search.last.width, 400);
  ASSERT_EQ(search.faults.size(), 1u);
  EXPECT_EQ(search.faults.front().rfind("\"35.0\" (", 0), 0u) << search.faults.front();
}

// The text alone draws at the size asked, in one step.
TEST_F(SizeSearchStepsTest, TheTextAloneDrawsInOneStep) {
  const BothSearches both =
      SearchBothWays([](CPlotScene&) {},
                     [](CPlotScene& scene) {
                       DrawByHand(scene, {{-0.5, 1, 0, 0.5, 1, 0}, {-0.5, -1, 0, 0.5, -1, 0}});
                       return true;
                     },
                     CPlotScene::kNone, {400, 300});
  ExpectAlike(both);
  EXPECT_EQ(SizeText(both.stepped.found), "400x300");
  EXPECT_EQ(both.steps, 1);
}

// Graphs of stored results: a profile that draws at the size asked, and graphs that the search
// grows, the texts placed first at a larger size, then the picture rendered there (the link view
// draws there), and on from there with the whole check where something touches a text there (the
// effect plot).
struct GraphCase {
  const char* example;
  const char* graph;
  const char* size;
  const char* labels;
  bool grows;
};

class GraphSearches : public SizeSearchStepsTest,
                      public ::testing::WithParamInterface<GraphCase> {};

TEST_P(GraphSearches, StepByStepTheSameSizesAndOutcome) {
  const GraphCase& c = GetParam();
  CCoravelDoc document;
  if (std::string(c.example) == "sim17") {
    const std::string stored = CORAVEL_EXAMPLES "/../tests/data/graphs/sim17";
    LoadResultWithFiles(stored + ".own.crv", stored + ".map", stored + ".txt", document);
  } else {
    LoadStoredExample(c.example, document);
  }
  const PlotOptions options =
      ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp", "--graph",
                        c.graph, "--size", c.size, "--labels", c.labels});
  const BothSearches both =
      SearchBothWays([&](CPlotScene& scene) { PreparePlotScene(options, document, scene); },
                     [&](CPlotScene& scene) { return DrawGraph(options.kind, scene); },
                     options.kind, {options.width, options.height});
  ExpectAlike(both);
  // One step for each size drawn; a graph that does not draw at the size asked takes more.
  EXPECT_EQ(both.steps, static_cast<int>(both.stepped_sizes.size()));
  EXPECT_EQ(both.steps > 1, c.grows);
}

INSTANTIATE_TEST_SUITE_P(Examples, GraphSearches,
                         ::testing::Values(GraphCase{"sim17", "linksfull", "456x396", "none", true},
                                           GraphCase{"bc1", "effects", "400x300", "none", true},
                                           GraphCase{"bc1", "mi", "400x300", "none", false}),
                         [](const ::testing::TestParamInfo<GraphCase>& info) {
                           return std::string(info.param.example) + "_" + info.param.graph + "_" +
                                  info.param.size + "_" + info.param.labels;
                         });

}  // namespace
