// Tests of the effect plots beside the columns of scanned intervals, without rendering: the
// glyphs of the QTL effects with their slots, colours and legend, the effects of one
// environment shown or hidden, the epistasis glyphs shared by a locus code and their dashed
// links, and the wrong effect names.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProp3DCollection.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>

#include "graphs/effect_names.h"
#include "numerics/error.h"
#include "scene_fixture.h"

namespace {

using scene_test::Entries;
using scene_test::LabelsWith;
using scene_test::Locus;
using scene_test::SceneTest;

vtkAssembly* AssemblyOf(vtkRenderer* renderer) {
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  while (vtkProp* prop = props->GetNextProp()) {
    if (auto* assembly = vtkAssembly::SafeDownCast(prop)) return assembly;
  }
  return nullptr;
}

// The parts of the assembly after the blocks: the effect glyphs in drawing order.
std::vector<vtkActor*> Glyphs(vtkAssembly* assembly, int blocks) {
  std::vector<vtkActor*> glyphs;
  vtkProp3DCollection* parts = assembly->GetParts();
  parts->InitTraversal();
  int k = 0;
  while (vtkProp3D* part = parts->GetNextProp3D()) {
    if (k++ >= blocks) glyphs.push_back(vtkActor::SafeDownCast(part));
  }
  return glyphs;
}

std::array<double, 3> ColourOf(vtkActor* actor) {
  std::array<double, 3> colour;
  actor->GetProperty()->GetColor(colour.data());
  return colour;
}

// The flat legend glyphs and lines of the renderer.
int LegendItems(vtkRenderer* renderer) {
  int count = 0;
  vtkActor2DCollection* actors = renderer->GetActors2D();
  actors->InitTraversal();
  while (vtkActor2D* actor = actors->GetNextActor2D()) {
    count += vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper()) != nullptr ? 1 : 0;
  }
  return count;
}

class EffectPlotTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetProfile({1, 2, 3, 4, 5}, std::vector<double>(5, 1.0), 2.0);
  }
};

TEST_F(EffectPlotTest, QtlEffectGlyphsBesideTheirInterval) {
  // Marker number 3 is the third scanned interval: slot 2.
  Effects().qtl.push_back(
      {Locus(1, 3, "MK3-MK4", 25.0, 20.0, 30.0), Entries({"A*", "D*", "AE1*", "DE1*"})});
  scene_.m_bShowEffectName = 1;
  scene_.m_bShowPR = 1;
  ASSERT_TRUE(scene_.DrawPlot8());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kQtlEffects);
  EXPECT_EQ(g_nDisplayMode, 0);
  vtkAssembly* assembly = AssemblyOf(scene_.m_pRenderer);
  ASSERT_NE(assembly, nullptr);
  const std::vector<vtkActor*> glyphs = Glyphs(assembly, 5);
  ASSERT_EQ(glyphs.size(), 4u);
  // Sphere at slot 0 out along -z, cube at slot 1 out along -x, then the shaded ones.
  double at[3];
  glyphs[0]->GetPosition(at);
  EXPECT_DOUBLE_EQ(at[1], 2.0);
  EXPECT_DOUBLE_EQ(at[2], -1.0);
  glyphs[1]->GetPosition(at);
  EXPECT_DOUBLE_EQ(at[0], -2.0);
  EXPECT_EQ(ColourOf(glyphs[0]), (std::array<double, 3>{1, 0, 1}));
  EXPECT_EQ(ColourOf(glyphs[1]), (std::array<double, 3>{1, 1, 0}));
  EXPECT_EQ(ColourOf(glyphs[2]), (std::array<double, 3>{0.5, 0, 0.5}));
  EXPECT_EQ(ColourOf(glyphs[3]), (std::array<double, 3>{0.5, 0.5, 0}));
  // Effect names at the glyphs, the position text, four legend entries.
  const auto name = LabelsWith(scene_.m_pRenderer, "AE1");
  ASSERT_EQ(name.size(), 2u);  // beside the glyph and in the legend
  EXPECT_DOUBLE_EQ(name[0].y, 82.0);
  // The name ends left of its sphere (third column: centre -145, moved back 3, radius 15).
  EXPECT_DOUBLE_EQ(name[0].z, -165.0);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "P25.0 R20.0-30.0").size(), 1u);
  EXPECT_EQ(LegendItems(scene_.m_pRenderer), 4);

  // Without the effects of one environment: two glyphs, still four legend entries.
  scene_.m_bShowEnv = 0;
  ASSERT_TRUE(scene_.DrawPlot8());
  EXPECT_EQ(Glyphs(AssemblyOf(scene_.m_pRenderer), 5).size(), 2u);
  EXPECT_EQ(LegendItems(scene_.m_pRenderer), 4);
}

TEST_F(EffectPlotTest, QtlEffectSlotsCountEveryColumnAndNamesAreChecked) {
  // A non-significant A before a significant D: the cube stands at slot 1.
  // The locus lies on a chromosome the profile does not list, so its markers text places it.
  Effects().qtl.push_back({Locus(9, 2, "MK9-MK10", 15.0, 10.0, 20.0), Entries({"A", "D*"})});
  ASSERT_TRUE(scene_.DrawPlot8());
  const std::vector<vtkActor*> glyphs = Glyphs(AssemblyOf(scene_.m_pRenderer), 5);
  ASSERT_EQ(glyphs.size(), 1u);
  double at[3];
  glyphs[0]->GetPosition(at);
  EXPECT_DOUBLE_EQ(at[0], -2.0);
  EXPECT_DOUBLE_EQ(at[1], 9.0);  // marker number 9 is not scanned: slot 9 itself

  Effects().qtl[0].effects = Entries({"X*"});
  try {
    scene_.DrawPlot8();
    FAIL() << "effect X drawn";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "wrong effect name/n");
  }
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kNone);
  EXPECT_EQ(AssemblyOf(scene_.m_pRenderer), nullptr);
}

// The link actors of the epistasis plot: coloured line actors outside the assembly (the
// leaders of moved texts are drawn in the axis colour, black).
std::vector<vtkActor*> Links(vtkRenderer* renderer) {
  std::vector<vtkActor*> links;
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (ColourOf(actor) == std::array<double, 3>{0, 0, 0}) continue;
    if (poly != nullptr && poly->GetNumberOfLines() > 0) links.push_back(actor);
  }
  return links;
}

TEST_F(EffectPlotTest, EpistasisGlyphsAndDashedLinks) {
  Effects().epistasis.push_back({Locus(1, 2, "MK2-MK3", 15.0, 10.0, 20.0),
                                 Locus(1, 4, "MK4-MK5", 35.0, 30.0, 40.0),
                                 Entries({"AA*", "AD", "DA", "DD*"})});
  scene_.m_bShowEffectName2 = 1;
  ASSERT_TRUE(scene_.DrawPlot9());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kEpiEffects);
  // Two columns of five blocks, an i and a j glyph for AA and for DD.
  const std::vector<vtkActor*> glyphs = Glyphs(AssemblyOf(scene_.m_pRenderer), 10);
  ASSERT_EQ(glyphs.size(), 4u);
  const std::vector<vtkActor*> links = Links(scene_.m_pRenderer);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(ColourOf(links[0]), (std::array<double, 3>{0.25, 0.5, 0.75}));
  EXPECT_EQ(ColourOf(links[1]), (std::array<double, 3>{0.5, 0.75, 0}));
  // The stipples 0xf0ff and 0x00ff over eight repeats: nine and eight dashes.
  EXPECT_EQ(vtkPolyData::SafeDownCast(links[0]->GetMapper()->GetInput())->GetNumberOfLines(), 9);
  EXPECT_EQ(vtkPolyData::SafeDownCast(links[1]->GetMapper()->GetInput())->GetNumberOfLines(), 8);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "QTL_i").size(), 1u);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "QTL_j").size(), 1u);
  // Legend lines for AA and DD; the link captions name the effects.
  EXPECT_EQ(LegendItems(scene_.m_pRenderer), 2);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "DD").size(), 2u);
}

TEST_F(EffectPlotTest, EpistasisNodesAreSharedAndHiddenEnvironmentsStillRegister) {
  // Two rows with the same first locus: one i sphere for both AA links. An AAE1 while the
  // effects of one environment are hidden registers its node without a glyph or a link.
  const EffectLocus shared = Locus(1, 2, "MK2-MK3", 15.0, 10.0, 20.0);
  Effects().epistasis.push_back(
      {shared, Locus(1, 4, "MK4-MK5", 35.0, 30.0, 40.0), Entries({"AA*", "AAE1*"})});
  Effects().epistasis.push_back(
      {shared, Locus(1, 5, "MK5-MK6", 45.0, 40.0, 50.0), Entries({"AA*"})});
  scene_.m_bShowEnv2 = 0;
  ASSERT_TRUE(scene_.DrawPlot9());
  EXPECT_EQ(Glyphs(AssemblyOf(scene_.m_pRenderer), 10).size(), 3u);
  EXPECT_EQ(Links(scene_.m_pRenderer).size(), 2u);
  EXPECT_EQ(LegendItems(scene_.m_pRenderer), 2);  // AA and AAE1

  scene_.m_bShowEnv2 = 1;
  ASSERT_TRUE(scene_.DrawPlot9());
  const std::vector<vtkActor*> links = Links(scene_.m_pRenderer);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(ColourOf(links[1]), (std::array<double, 3>{0.125, 0.25, 0.375}));

  Effects().epistasis[1].effects = Entries({"AX*"});
  try {
    scene_.DrawPlot9();
    FAIL() << "effect AX drawn";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "wrong effect name\n");
  }
}

}  // namespace

// The slot of a locus among the scanned intervals of two chromosomes (intervals 1-4 and 6-8):
// its chromosome's first interval plus its interval number; loci the list does not hold fall
// back on the number in the markers text.
TEST(EffectPlotSlots, LociTakeTheirOwnIntervalOfTheProfile) {
  const std::vector<int> intervals = {1, 2, 3, 4, 6, 7, 8};
  struct Case {
    int chromosome, interval;
    const char* markers;
    int slot;
  };
  const Case cases[] = {
      {1, 3, "C1M03-C1M04", 2}, {2, 1, "C2M01-C2M02", 4},
      {2, 3, "C2M03-C2M04", 6}, {2, 4, "C2M04-C2M05", 0},  // past the chromosome
      {3, 1, "MK7-MK8", 5},     {2, 2, "MK7-MK8", 5},
      {1, 2, "C1M02-C1M03", 1},
  };
  for (const Case& c : cases) {
    EffectLocus locus;
    locus.chromosome = c.chromosome;
    locus.interval = c.interval;
    locus.markers = c.markers;
    EXPECT_EQ(LocusSlot(intervals, locus), c.slot)
        << c.chromosome << "-" << c.interval << " " << c.markers;
  }
}
