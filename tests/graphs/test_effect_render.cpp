// Rendered tests of the marker strips, effect plots and the QTL link view on the results of the
// f2_epi and f2_epi_env examples (they need an X display; CI runs them under xvfb-run): every
// graph written by the plot command as a picture that is not blank, and pixels sampled where
// the scene puts a strip cell, a block, a glyph, a chromosome or a legend entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "../app/app_test_files.h"
#include "cli/plot_command.h"
#include "graphs/scene_picture.h"
#include "render_probe.h"
#include "scene_fixture.h"

namespace {

using app_test::ExampleFiles;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::WriteWhole;
using render_probe::AnyNear;
using render_probe::AnyNearPixel;
using render_probe::Dark;
using render_probe::Dominant;
using render_probe::Grey;

constexpr int kWidth = 400, kHeight = 300;

class RenderedEffects : public app_test::SuiteRunsTest,
                        public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
    example_ = GetParam();
    std::vector<std::string> run = {"run", "--permutations", "20", "--gibbs",
                                    "0",   "--threads",      "2"};
    const std::vector<std::string> files = ExampleFiles(example_, "own");
    run.insert(run.end(), files.begin(), files.end());
    const Outcome& mapped = Run(run);
    ASSERT_EQ(mapped.status, 0) << mapped.err;
    result_ = folder_.File(example_ + ".crv");
    WriteWhole(result_, mapped.result);
    doc_.SetResultPath(result_);
    doc_.m_strMapPath = files[1];
    doc_.m_strDataPath = files[3];
    doc_.LoadPopulation();
    doc_.LoadResult();
    scene_.m_pDoc = &doc_;
    scene_.m_nWinWidth = kWidth;
    scene_.m_nWinHeight = kHeight;
    scene_.SetMarkerPos();
    scene_.SetEffectTable();
  }

  std::vector<unsigned char> Render() { return RenderSceneRgb(scene_, kWidth, kHeight); }

  template <typename Test>
  bool Near(const std::vector<unsigned char>& rgb, const ScenePoint& world, Test test) {
    return AnyNear(scene_.m_pRenderer, rgb, kWidth, kHeight, world, test);
  }
  template <typename Test>
  bool NearDisplay(const std::vector<unsigned char>& rgb, double x, double y, Test test) {
    return AnyNearPixel(rgb, kWidth, kHeight, x * kWidth, y * kHeight, test);
  }

  // The pictures of the plot command, then the sampled pixels of each kind of graph.
  void CheckPlotCommand();
  void CheckStrips();
  void CheckEffectPlot();
  void CheckRingAndLinks();

  std::string example_;
  std::string result_;
  CCoravelDoc doc_;
  CPlotScene scene_;
};

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

void RenderedEffects::CheckPlotCommand() {
  const std::vector<std::string> files = ExampleFiles(example_, "own");
  for (const std::string graph :
       {"strip", "geneticmap", "effects", "epieffects", "effects3d", "links", "linksfull"}) {
    const std::string picture = folder_.File(example_ + "_" + graph + ".bmp");
    // The smallest picture of the graph kind, or, where the link view's captions need more,
    // the size its refusal names.
    int width = 400, height = 300;
    const auto plot = [&] {
      RunPlot(ParsePlotOptions({result_, "--map", files[1], "--data", files[3], "--graph", graph,
                                "--out", picture, "--size",
                                std::to_string(width) + "x" + std::to_string(height)}));
    };
    try {
      plot();
    } catch (const Error& refusal) {
      const std::string message = refusal.what();
      const std::size_t from = message.find("; it draws at ");
      ASSERT_NE(from, std::string::npos) << graph << ": " << message;
      ASSERT_EQ(std::sscanf(message.c_str() + from + 14, "%dx%d", &width, &height), 2) << message;
      EXPECT_GT(width, 400) << message;
      plot();
    }
    const std::string bytes = ReadWhole(picture);
    const std::size_t row = (width * 3 + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 54 + row * height) << graph;
    EXPECT_EQ(U32(bytes, 18), static_cast<std::uint32_t>(width));
    std::set<std::uint32_t> colours;
    std::size_t drawn = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = 54 + y * row + x * 3;
        const std::uint32_t colour = static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 2]) << 16;
        colours.insert(colour);
        drawn += colour != 0xFFFFFF ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 400u * 300u / 200u) << graph;
    EXPECT_GE(colours.size(), 3u) << graph;
  }
}

void RenderedEffects::CheckStrips() {
  ASSERT_TRUE(scene_.DrawPlot7());
  const std::vector<int>& v = doc_.m_arrPlotData[0].m_pIntervalIndex;
  ASSERT_GE(v.size(), 2u);
  const std::vector<unsigned char> rgb = Render();
  EXPECT_TRUE(Near(rgb, {5.0 * v[0], 5, 0}, Dominant(2)));
  const double last = 5.0 * (v[v.size() - 2] + v.back());
  EXPECT_TRUE(Near(rgb, {last, 5, 0}, Dominant(0)));
  // The genetic map: the tick beside the first marker (at 0 cM) in the line colour (black).
  ASSERT_TRUE(scene_.DrawPlot10());
  const std::vector<unsigned char> map = Render();
  EXPECT_TRUE(Near(map, {0.0, -5, 0}, Dark));
}

void RenderedEffects::CheckEffectPlot() {
  ASSERT_TRUE(scene_.DrawPlot8());
  const std::vector<unsigned char> rgb = Render();
  // Blocks 1 and 2 green and red (the assembly stands 5 along x, the camera looks along +x;
  // the examples' marker names give every QTL slot 0, whose cubes hide block 0).
  EXPECT_TRUE(Near(rgb, {-5, 41, 0}, Dominant(1)));
  EXPECT_TRUE(Near(rgb, {-5, 82, 0}, Dominant(0)));
  // The first legend entry, unlit: magenta for an additive effect, yellow for dominance.
  std::string first;
  for (const QtlEffectRow& row : doc_.m_pEffectReader->m_traits[0].qtl) {
    for (const EffectEntry& effect : row.effects) {
      if (first.empty() && effect.significant) first = effect.name;
    }
  }
  ASSERT_EQ(first.size(), 1u);
  const render_probe::Rgb expected =
      first == "A" ? render_probe::Rgb{255, 0, 255} : render_probe::Rgb{255, 255, 0};
  EXPECT_TRUE(NearDisplay(rgb, 0.1, 0.05,
                          [&expected](const render_probe::Rgb& c) { return c == expected; }));
}

void RenderedEffects::CheckRingAndLinks() {
  ASSERT_TRUE(scene_.DrawPlot11());
  std::vector<unsigned char> rgb = Render();
  // Legend of the ring: red, green, blue discs of the additive QTL row, from the left, in the
  // top line. At 400 pixels wide each row of six entries takes two lines of three, 20 pixels
  // apart: the top line stands 14 + 5 x 20 pixels above the bottom edge.
  std::vector<int> order;
  const int row = kHeight - 1 - 114;
  for (int x = 0; x < kWidth; ++x) {
    const std::size_t at = (static_cast<std::size_t>(row) * kWidth + x) * 3;
    const render_probe::Rgb c = {rgb[at], rgb[at + 1], rgb[at + 2]};
    for (int k = 0; k < 3; ++k) {
      if (Dominant(k)(c) && (order.empty() || order.back() != k)) order.push_back(k);
    }
  }
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{0, 1, 2}));

  // The compressed link view: the glyph of the first QTL with a main effect in its class
  // colour, on the QTL's point.
  ASSERT_TRUE(scene_.DrawQtlLinks());
  rgb = Render();
  const auto with_effect = std::find_if(
      scene_.m_aEffectItems.begin(), scene_.m_aEffectItems.end(),
      [](const CEffectItem& item) { return item.m_nSignif >= 1 && item.m_nSignif <= 3; });
  ASSERT_NE(with_effect, scene_.m_aEffectItems.end());
  const CEffectItem& first = *with_effect;
  EXPECT_TRUE(Near(rgb, {first.m_dX, first.m_dY, first.m_dZ}, Dominant(first.m_nSignif - 1)));

  // The full form: the cylinder of chromosome 1 in grey, away from every locus on it.
  scene_.m_bShowOmitted = 0;
  ASSERT_TRUE(scene_.DrawQtlLinks());
  rgb = Render();
  std::vector<double> loci;
  const TraitEffects& effects = doc_.m_pEffectReader->m_traits[0];
  for (const QtlEffectRow& row : effects.qtl) {
    if (row.locus.chromosome == 1) loci.push_back(row.locus.position);
  }
  for (const EpiEffectRow& row : effects.epistasis) {
    for (const EffectLocus* locus : {&row.locus_i, &row.locus_j}) {
      if (locus->chromosome == 1) loci.push_back(locus->position);
    }
  }
  ASSERT_FALSE(scene_.m_aChrEnd.empty());
  double free_cm = -1.0;
  for (const double share : {0.25, 0.75, 0.5, 0.1, 0.9}) {
    const double cm = share * scene_.m_aChrEnd[0];
    if (std::all_of(loci.begin(), loci.end(), [cm](double p) { return std::fabs(p - cm) > 15; }))
      free_cm = cm;
  }
  ASSERT_GE(free_cm, 0.0);
  EXPECT_TRUE(Near(rgb, {-scene_.m_dChrWidth, 0, free_cm * scene_.m_dChrLength}, Grey));
}

// One test per example, so that each example is mapped once.
TEST_P(RenderedEffects, EveryNewGraphRendersWhereTheSceneDrawsIt) {
  CheckPlotCommand();
  CheckStrips();
  CheckEffectPlot();
  CheckRingAndLinks();
}

INSTANTIATE_TEST_SUITE_P(Examples, RenderedEffects, ::testing::Values("f2_epi", "f2_epi_env"));

}  // namespace
