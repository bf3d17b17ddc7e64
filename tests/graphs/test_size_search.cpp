// The search for a size that draws, where no size does, and the default command over the
// option values that change what is drawn: the profile of every chromosome (all of them on two
// examples, the first and the last on others), a trait beyond the first, each graph kind.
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

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "cli/run_options.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "hand_scene.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "results/coravel_doc.h"
#include "stored_example.h"

namespace {

class SizeSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
};

// A scene made by hand: the text "35.0" with a line drawn through its middle from one end of
// the picture to the other. The line crosses the text's whole width at every size, so the same
// pixels of the text are struck in every picture: no size draws.
TEST_F(SizeSearchTest, ALineThroughATextDrawsAtNoSizeAndTheSearchGivesUpBelowThreeTimesTheSize) {
  CPlotScene scene;
  int drawings = 0;
  const auto draw = [&scene, &drawings] {
    ++drawings;
    // The line runs across the picture through the text; a short one at its right end gives
    // the drawing its height.
    DrawByHand(scene, {{0, -1, 0, 0, 1, 0}, {-0.5, 1, 0, 0.5, 1, 0}});
    return true;
  };
  const PictureSize from = {833, 643};
  scene.m_nWinWidth = from.width;
  scene.m_nWinHeight = from.height;
  const SizeSearch search = SearchSizeThatDraws(scene, CPlotScene::kNone, from, draw);
  EXPECT_EQ(SizeText(search.found), "0x0");
  // Given up where the text has been struck alike in two pictures, the second twice the size
  // of the first or more, far below the largest picture.
  EXPECT_TRUE(search.steady);
  ASSERT_EQ(search.steady_at.size(), 2u);
  EXPECT_EQ(SizeText(search.steady_at.front()), "833x643");
  for (std::size_t k = 1; k < search.steady_at.size(); ++k) {
    const PictureSize size = search.steady_at[k];
    EXPECT_GE(size.width + 1, 1.25 * search.steady_at[k - 1].width) << SizeText(size);
    EXPECT_LE(std::abs(size.width * 643.0 / 833.0 - size.height), 1.0) << SizeText(size);
  }
  EXPECT_EQ(SizeText(search.last), SizeText(search.steady_at.back()));
  EXPECT_GE(search.last.width, 2 * 833);
  EXPECT_LT(search.last.width, 3 * 833);
  ASSERT_EQ(search.faults.size(), 1u);
  const std::string& fault = search.faults.front();
  EXPECT_EQ(fault.rfind("\"35.0\" (", 0), 0u) << fault;
  EXPECT_NE(fault.find(" pixels) struck"), std::string::npos) << fault;
  // A few sizes tried, far from the largest picture; the scene drawn again at its own size.
  EXPECT_LE(drawings, 12);
  EXPECT_EQ(scene.m_nWinWidth, from.width);
  EXPECT_EQ(scene.m_nWinHeight, from.height);
  // The refusal of the plot command names the two sizes and the text struck.
  std::string sizes = "833x643";
  for (std::size_t k = 1; k < search.steady_at.size(); ++k) {
    sizes += (k + 1 == search.steady_at.size() ? " and " : ", ") + SizeText(search.steady_at[k]);
  }
  EXPECT_EQ(NoSizeText("mi", search),
            "The graph mi draws in no picture of its shape: the same texts are struck alike at " +
                sizes + " pixels, which a larger picture does not mend (1 text amiss, first " +
                fault + ")");
}

// A scene made by hand whose touch moves with the size: the text "35.0" with a line through its
// middle that turns from upright in the picture of 833 pixels' width towards level as the
// picture widens (at 90 x 833 / width degrees), so that it strikes the text by other pixels in
// every picture, never alike. No size draws, and the search does not give up on a steady
// touch: it stops where the pictures it has rendered would pass its budget of pixels (here 12
// million: the size asked, 847x654 where every text first stands placed, then 1058x817,
// 1322x1021, 1653x1276 and 2066x1595, the last two and a half times the second, where a touch
// that kept its place would have been struck alike), far below the largest picture, and the
// refusal names only the last picture tried.
TEST_F(SizeSearchTest, ATouchMovingWithTheSizeStopsTheSearchAtItsBudgetOfPixels) {
  CPlotScene scene;
  std::vector<PictureSize> drawn;
  const auto draw = [&scene, &drawn] {
    drawn.push_back({scene.m_nWinWidth, scene.m_nWinHeight});
    const double turn = 3.14159265358979 / 2 * 833.0 / std::max(833, scene.m_nWinWidth);
    const double up = 0.4 * std::sin(turn), right = 0.4 * std::cos(turn);
    // Short lines above and below the text give the drawing its extent, the same at any size.
    DrawByHand(
        scene,
        {{-up, -right, 0, up, right, 0}, {-0.5, 1, 0, 0.5, 1, 0}, {-0.5, -1, 0, 0.5, -1, 0}});
    return true;
  };
  const PictureSize from = {833, 643};
  scene.m_nWinWidth = from.width;
  scene.m_nWinHeight = from.height;
  constexpr long long kBudget = 12000000;
  const SizeSearch search = SearchSizeThatDraws(scene, CPlotScene::kNone, from, draw, kBudget);
  EXPECT_EQ(SizeText(search.found), "0x0");
  EXPECT_FALSE(search.steady);
  EXPECT_TRUE(search.capped);
  EXPECT_EQ(SizeText(search.last), "2066x1595");
  const long long rendered =
      833LL * 643 + 847LL * 654 + 1058LL * 817 + 1322LL * 1021 + 1653LL * 1276 + 2066LL * 1595;
  EXPECT_EQ(search.rendered_pixels, rendered);
  EXPECT_LE(rendered, kBudget);
  // The next size of the search, 3228x2491, would pass the budget: never drawn.
  EXPECT_GT(rendered + 3228LL * 2491, kBudget);
  for (const PictureSize& size : drawn) EXPECT_LE(size.width, 2066) << SizeText(size);
  EXPECT_EQ(scene.m_nWinWidth, from.width);
  EXPECT_EQ(scene.m_nWinHeight, from.height);
  ASSERT_EQ(search.faults.size(), 1u);
  const std::string& fault = search.faults.front();
  EXPECT_EQ(fault.rfind("\"35.0\" (", 0), 0u) << fault;
  EXPECT_NE(fault.find(" pixels) struck"), std::string::npos) << fault;
  EXPECT_EQ(NoSizeText("mi", search),
            "The graph mi draws in none of the pictures of its shape tried up to 2066x1595 "
            "pixels, where the search stops: larger pictures take too long to check (1 text "
            "amiss, first " +
                fault + ")");
  // The budget of the plot command is the one its help names.
  EXPECT_EQ(kSearchPixelBudget, 32000000);
  EXPECT_NE(PlotUsageText().find("pass 32 million pixels in all"), std::string::npos);
}

// The same scene without the line draws at the size asked.
TEST_F(SizeSearchTest, TheTextAloneDrawsAtTheSizeAsked) {
  CPlotScene scene;
  const auto draw = [&scene] {
    DrawByHand(scene, {{-0.5, 1, 0, 0.5, 1, 0}, {-0.5, -1, 0, 0.5, -1, 0}});
    return true;
  };
  scene.m_nWinWidth = 833;
  scene.m_nWinHeight = 643;
  const SizeSearch search = SearchSizeThatDraws(scene, CPlotScene::kNone, {833, 643}, draw);
  EXPECT_EQ(SizeText(search.found), "833x643");
  EXPECT_FALSE(search.steady);
  EXPECT_TRUE(search.faults.empty());
}

// The pixels where a line, tick or leader meets a text's ink with no clear pixel between
// (8-neighbours), measured apart from the graphs' own check: the picture rendered with its texts
// and without, the texts' ink being the pixels in which the two differ.
std::vector<std::string> InkTouches(CPlotScene& scene, int width, int height) {
  const std::vector<unsigned char> whole = RenderSceneRgb(scene, width, height);
  const std::vector<picture_checks::TextBox> texts =
      picture_checks::WorldTextBoxes(scene.m_pRenderer);
  for (const picture_checks::TextBox& t : texts) t.actor->VisibilityOff();
  const std::vector<unsigned char> bare = RenderSceneRgb(scene, width, height);
  for (const picture_checks::TextBox& t : texts) t.actor->VisibilityOn();
  RenderSceneRgb(scene, width, height);
  const auto drawn = [&](int x, int y) {
    const render_probe::Rgb pixel = picture_checks::At(bare, width, height, x, y);
    for (int c = 0; c < 3; ++c) {
      if (std::abs(pixel[c] - scene.m_nBkColor[c]) > 1) return true;
    }
    return false;
  };
  std::vector<std::string> touches;
  for (const picture_checks::TextBox& t : texts) {
    int touching = 0;
    for (int y = static_cast<int>(t.bottom) - 2; y <= static_cast<int>(t.top) + 2; ++y) {
      for (int x = static_cast<int>(t.left) - 2; x <= static_cast<int>(t.right) + 2; ++x) {
        if (x < 1 || y < 1 || x >= width - 1 || y >= height - 1) continue;
        if (picture_checks::At(whole, width, height, x, y) ==
            picture_checks::At(bare, width, height, x, y)) {
          continue;  // no ink of a text
        }
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
          for (int dx = -1; dx <= 1 && !near; ++dx) near = drawn(x + dx, y + dy);
        }
        if (near) ++touching;
      }
    }
    if (touching > 0) touches.push_back(t.text + " (" + std::to_string(touching) + " pixels)");
  }
  return touches;
}

// A command of the plot options that change what is drawn, at the default size.
struct OptionCase {
  const char* result;
  const char* graph;
  int chromosome;  // 0: all
  int trait;
};

std::string CaseName(const OptionCase& c) {
  return std::string(c.result) + "_" + c.graph + "_chromosome" + std::to_string(c.chromosome) +
         "_trait" + std::to_string(c.trait);
}

std::vector<OptionCase> OptionCases() {
  std::vector<OptionCase> cases;
  // Every chromosome of two examples, the first and the last of others (the profiles of one
  // chromosome were refused at every size on every example when their ticks ended on their
  // position labels).
  struct Chromosomes {
    const char* result;
    int count;
    bool all;
  };
  const Chromosomes profiles[] = {{"bc1", 0, true},
                                  {"f2_epi", 0, true},
                                  {"bc1_epi", 0, false},
                                  {"f2_env", 0, false},
                                  {"multiway4", 0, false},
                                  {"bc1_triplet", 0, false},
                                  {"bc1_traitgroup_epi", 0, false},
                                  {"dh_snp_epi", 0, false}};
  for (const Chromosomes& p : profiles) {
    CCoravelDoc document;
    LoadStoredExample(p.result, document);
    const int count = document.m_pData->ChrNum();
    for (int k = 1; k <= count; ++k) {
      if (!p.all && k != 1 && k != count) continue;
      for (const char* graph : {"mi", "qtl"}) cases.push_back({p.result, graph, k, 1});
    }
  }
  // A trait beyond the first, every graph kind.
  const char* const kinds[] = {"mi",        "qtl",   "mii2d",      "mii3d",   "epi2d",
                               "epi3d",     "strip", "geneticmap", "effects", "epieffects",
                               "effects3d", "links", "linksfull"};
  for (const char* graph : kinds) cases.push_back({"bc1_traitgroup_epi", graph, 0, 2});
  cases.push_back({"f2_traitgroup", "mi", 2, 2});
  return cases;
}

class OptionValues : public SizeSearchTest, public ::testing::WithParamInterface<OptionCase> {};

// Every command draws at the default size or grown in its shape, never refused; a profile of one
// chromosome draws at the default size itself, every position label clear of the lines.
TEST_P(OptionValues, DefaultCommandDraws) {
  const OptionCase& c = GetParam();
  CCoravelDoc document;
  LoadStoredExample(c.result, document);
  std::vector<std::string> args = {"r.crv",
                                   "--map",
                                   "m.map",
                                   "--data",
                                   "d.txt",
                                   "--out",
                                   "p.bmp",
                                   "--graph",
                                   c.graph,
                                   "--trait",
                                   std::to_string(c.trait)};
  if (c.chromosome > 0) {
    args.push_back("--chromosome");
    args.push_back(std::to_string(c.chromosome));
  }
  const PlotOptions options = ParsePlotOptions(args);
  ASSERT_LE(c.trait, static_cast<int>(document.m_arrPlotData.size()));
  document.m_nTrait = c.trait - 1;
  CPlotScene scene;
  PictureSize size = {0, 0};
  try {
    size = DrawPlotScene(options, document, scene);
  } catch (const UsageError& refusal) {
    FAIL() << "refused: " << refusal.what();
  } catch (const Error& error) {
    // A trait without a graph of the kind (no epistasis scan, no interval profile of a SNP
    // scan) has nothing to draw.
    EXPECT_NE(std::string(error.what()).find(" to draw."), std::string::npos) << error.what();
    return;
  }
  EXPECT_GE(size.width, 833);
  EXPECT_EQ(std::lround(size.width * 643.0 / 833.0), size.height);
  if (c.chromosome == 0) return;
  EXPECT_EQ(SizeText(size), "833x643");
  EXPECT_EQ(scene.m_nChrChoice, c.chromosome);
  const std::vector<std::string> touches = InkTouches(scene, size.width, size.height);
  EXPECT_TRUE(touches.empty()) << touches.size() << " texts touched, first " << touches.front();
  // The marker positions stand below the position axis: more texts than the F axis's seven, its
  // title, the critical value and the axis title.
  EXPECT_GT(picture_checks::WorldTextBoxes(scene.m_pRenderer).size(), 11u);
}

INSTANTIATE_TEST_SUITE_P(Examples, OptionValues, ::testing::ValuesIn(OptionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
