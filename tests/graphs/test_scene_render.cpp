// Rendered tests of the graphs (they need an X display; CI runs them under xvfb-run): the
// colours of a profile and its critical line at the places the scene puts them, and every
// graph kind of the f2_epi example written by `coravel plot` as a BMP picture of the asked
// size that is not blank. Pixels are sampled; no reference picture is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vtkRenderer.h>

#include <array>
#include <cstdint>
#include <set>

#include "../app/app_test_files.h"
#include "graphs/scene_picture.h"
#include "render_probe.h"
#include "scene_fixture.h"

namespace {

using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::ScratchFolder;

using render_probe::AnyNear;
using render_probe::Dark;
using render_probe::LightCyan;
using render_probe::Red;
using render_probe::White;

class RenderedScene : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
    SceneTest::SetUp();
  }
};

TEST_F(RenderedScene, ProfileColoursAndCriticalLine) {
  // Chromosome 1 below the critical value 6, chromosome 2 above it.
  std::vector<int> intervals;
  std::vector<double> f;
  for (int g = 1; g <= 10; ++g) {
    intervals.push_back(g);
    f.push_back(2.0);
  }
  for (int g = 12; g <= 21; ++g) {
    intervals.push_back(g);
    f.push_back(10.0);
  }
  SetProfile(intervals, f, 6.0);
  const int width = 400, height = 300;
  scene_.m_nWinWidth = width;
  scene_.m_nWinHeight = height;
  scene_.SetMarkerPos();
  scene_.m_nChrChoice = 1;  // one chromosome at a time: no point cubes over the curve
  ASSERT_TRUE(scene_.DrawMI());
  std::vector<unsigned char> rgb = RenderSceneRgb(scene_, width, height);
  vtkRenderer* renderer = scene_.m_pRenderer;
  const double H = scene_.m_dPlotH;  // 75: 100 cM over 4/3 H
  const double xs = H / scene_.m_dMaxF;
  // The curve of chromosome 1 at F 2 (below 6): the lower colour of the table, light cyan.
  EXPECT_TRUE(AnyNear(renderer, rgb, width, height, {xs * 2.0, 0.5 * 4.0 / 3.0 * H, 0}, LightCyan));
  EXPECT_FALSE(AnyNear(renderer, rgb, width, height, {xs * 2.0, 0.5 * 4.0 / 3.0 * H, 0}, Red));
  // The critical-value line, drawn in the axis colour (black).
  EXPECT_TRUE(AnyNear(renderer, rgb, width, height, {xs * 6.0, 0.3 * 4.0 / 3.0 * H, 0}, Dark));
  // Background between the curve and the critical line.
  const std::array<double, 3> between = {xs * 4.0, 0.5 * 4.0 / 3.0 * H, 0};
  EXPECT_TRUE(AnyNear(renderer, rgb, width, height, between, White));
  EXPECT_FALSE(AnyNear(renderer, rgb, width, height, between, Dark));

  // Chromosome 2 at F 10, above the critical value: the upper colour, red.
  scene_.m_nChrChoice = 2;
  ASSERT_TRUE(scene_.DrawMI());
  rgb = RenderSceneRgb(scene_, width, height);
  renderer = scene_.m_pRenderer;
  const double xs2 = scene_.m_dPlotH / scene_.m_dMaxF;
  EXPECT_TRUE(AnyNear(renderer, rgb, width, height,
                      {xs2 * 10.0, 0.5 * 4.0 / 3.0 * scene_.m_dPlotH, 0}, Red));
}

TEST_F(RenderedScene, InteractionMapCellsAndSeparatorsInThePicture) {
  // Two chromosomes of the f2_epi map (eleven markers each), as an interval map lists them
  // (intervals 1-10 and 12-21: ten entries each) and as a map of markers of a multiway cross
  // lists them (markers 1-11 and 12-22: eleven each). The cell of entry k spans k to k + 1, so
  // the separator stands at the number of entries of chromosome 1. F as the scan writes it:
  // rising along the rows and columns above the diagonal (no cell is black), zeros on and
  // below it (untested: background).
  struct Case {
    const char* map;
    bool markers;
    std::vector<int> list;
    double boundary;
  };
  const std::vector<Case> cases = {
      {"intervals", false, scene_test::IntervalRuns({{1, 10}, {12, 21}}), 10.0},
      {"markers", true, scene_test::IntervalRuns({{1, 11}, {12, 22}}), 11.0},
  };
  const auto black = [](const render_probe::Rgb& c) { return std::max({c[0], c[1], c[2]}) < 90; };
  const auto coloured = [](const render_probe::Rgb& c) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 100;
  };
  for (const Case& map : cases) {
    SCOPED_TRACE(map.map);
    SetProfile(map.list, std::vector<double>(map.list.size(), 1.0), 2.0);
    Plot().m_bMarkerProfile = map.markers;
    const int n = static_cast<int>(map.list.size());
    Plot().m_nInteractionRows = Plot().m_nInteractionCols = n;
    Plot().m_ppInteractionF.assign(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) Plot().m_ppInteractionF[i][j] = 1.0 + i + j;
    }
    Plot().m_dInteractionCritical = 50.0;
    const int width = 600, height = 500;
    scene_.m_nWinWidth = width;
    scene_.m_nWinHeight = height;
    scene_.SetMarkerPos();
    ASSERT_TRUE(scene_.DrawMII2D());
    const std::vector<unsigned char> rgb = RenderSceneRgb(scene_, width, height);
    vtkRenderer* renderer = scene_.m_pRenderer;
    const auto at = [&](double i, double j, auto test) {
      return AnyNear(renderer, rgb, width, height, {i, j, 0}, test);
    };
    // Cells per axis: every tested pair of the first row and of the last column (the last
    // entry's) shows its colour at its middle; the diagonal and the pairs below it show the
    // background.
    int first_row = 0, last_column = 0, untested = 0;
    for (int k = 0; k < n; ++k) {
      if (k > 0 && at(0.5, k + 0.5, coloured)) ++first_row;
      if (k < n - 1 && at(k + 0.5, n - 0.5, coloured)) ++last_column;
      if (at(k + 0.5, k + 0.5, White)) ++untested;
      if (k > 0 && at(k + 0.5, 0.5, White)) ++untested;
    }
    EXPECT_EQ(first_row, n - 1);
    EXPECT_EQ(last_column, n - 1);
    EXPECT_EQ(untested, 2 * n - 1);
    // Separator columns: the line between the chromosomes runs at the boundary across a row
    // of tested cells (row 2, and column n - 3 for the other line) and through neither the
    // last cell of chromosome 1 nor the first of chromosome 2.
    const double b = map.boundary;
    EXPECT_TRUE(at(2.5, b, black));
    EXPECT_TRUE(at(b, n - 2.5, black));
    for (const double across : {b - 0.5, b + 0.5, b - 1.5}) {
      EXPECT_FALSE(at(2.5, across, black)) << across;
      EXPECT_FALSE(at(across, n - 2.5, black)) << across;
    }
  }
}

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  const auto b = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

TEST(CoravelPlot, EveryGraphOfTheF2EpistasisExample) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  // The test's own connection, open since the check above, keeps the X server from resetting
  // between the programs' connections.
  ScratchFolder folder;
  const std::string examples = CORAVEL_EXAMPLES "/";
  const std::string result = folder.File("f2_epi.crv");
  const std::vector<std::string> files = {"--map", examples + "f2_epi.map", "--data",
                                          examples + "f2_epi.txt"};
  std::vector<std::string> run = {"run", "--permutations", "20",  "--gibbs", "0", "--threads",
                                  "2",   "--result",       result};
  run.insert(run.end(), files.begin(), files.end());
  const Outcome mapped = RunCoravel(run, folder);
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  const int width = 480, height = 300;
  const std::size_t row = (width * 3 + 3) / 4 * 4;
  // An earlier private picture: replaced whole, it stays private.
  app_test::WriteWhole(folder.File("mi.bmp"), "an earlier picture");
  ASSERT_EQ(chmod(folder.File("mi.bmp").c_str(), 0600), 0);
  for (const std::string graph : {"mi", "mii2d", "mii3d", "qtl", "epi2d", "epi3d"}) {
    const std::string picture = folder.File(graph + ".bmp");
    std::vector<std::string> plot = {"plot",  result,  "--graph", graph,
                                     "--out", picture, "--size",  "480x300"};
    plot.insert(plot.end(), files.begin(), files.end());
    const Outcome drawn = RunCoravel(plot, folder);
    ASSERT_EQ(drawn.status, 0) << graph << ": " << drawn.err;
    EXPECT_EQ(drawn.out, "Picture file: " + picture + " (480x300 pixels)\n");
    const std::string bytes = ReadWhole(picture);
    ASSERT_EQ(bytes.size(), 54 + row * height) << graph;
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(U32(bytes, 22), static_cast<std::uint32_t>(height));
    // Not blank: a good share of the pixels is not background, in several colours.
    std::set<std::uint32_t> colours;
    std::size_t drawn_pixels = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = 54 + y * row + x * 3;
        const std::uint32_t colour = static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 2]) << 16;
        colours.insert(colour);
        if (colour != 0xFFFFFF) ++drawn_pixels;
      }
    }
    EXPECT_GT(drawn_pixels, static_cast<std::size_t>(width * height / 50)) << graph;
    EXPECT_GE(colours.size(), 3u) << graph;
  }
  struct stat info {};
  ASSERT_EQ(stat(folder.File("mi.bmp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const std::string& name : folder.Names()) {
    EXPECT_EQ(name.find(".writing-"), std::string::npos) << name;
  }
  // A trait the result does not hold.
  std::vector<std::string> bad = {"plot",    result, "--graph", "mi",
                                  "--trait", "2",    "--out",   folder.File("x.bmp")};
  bad.insert(bad.end(), files.begin(), files.end());
  const Outcome refused = RunCoravel(bad, folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "coravel: The result file \"" + result + "\" holds 1 trait: there is no trait 2.\n");
}

}  // namespace
