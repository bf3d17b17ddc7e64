// Tests of the QTL link view without rendering: the full form with a QTL and an epistatic
// locus at one place drawn once, translucent glyphs for loci without a main effect, the pair
// arrays of the picks and thirteen links of one QTL; the compressed form with its stretches,
// gap symbols and marker ticks; the automatic sizing; and the picks of a later graph.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include "scene_fixture.h"

namespace {

using scene_test::Entries;
using scene_test::IntervalRuns;
using scene_test::LabelsWith;
using scene_test::Locus;
using scene_test::SceneTest;

class QtlLinkTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // f2_epi: five chromosomes of eleven markers 10 cM apart.
    SetProfile(IntervalRuns({{1, 10}, {12, 21}, {23, 32}, {34, 43}, {45, 54}}),
               std::vector<double>(50, 1.0), 2.0);
    Effects().has_effects = true;
    scene_.SetMarkerPos();
  }

  vtkActor* QtlActor(int k) {
    return vtkActor::SafeDownCast(scene_.m_pQtlActors->GetItemAsObject(k));
  }
};

std::array<double, 3> Centre(vtkActor* actor) {
  actor->GetMapper()->Update();
  double b[6];
  actor->GetBounds(b);
  return {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
}

TEST_F(QtlLinkTest, FullFormDrawsAQtlAndAnEpistaticLocusAtOnePlaceOnce) {
  const EffectLocus qtl = Locus(2, 3, "C2M03-C2M04", 25.0, 21.0, 29.0);
  Effects().qtl.push_back({qtl, Entries({"A*"})});
  Effects().epistasis.push_back(
      {qtl, Locus(4, 5, "C4M05-C4M06", 45.0, 41.0, 49.0), Entries({"AA*"})});
  scene_.SetEffectTable();
  scene_.m_bShowOmitted = 0;
  ASSERT_TRUE(scene_.DrawQtlLinks());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kQtlLinks);
  EXPECT_EQ(g_nDisplayMode, 0);
  // Sized to five chromosomes.
  EXPECT_DOUBLE_EQ(scene_.m_dChrLength, 3.0);
  EXPECT_DOUBLE_EQ(scene_.m_dChrSpace, 350.0);
  EXPECT_EQ(scene_.m_nZoomEffect, 1);
  // The pair's first end is the QTL's red sphere, its second a new translucent black one.
  ASSERT_EQ(scene_.m_pQtlActors->GetNumberOfItems(), 2);
  EXPECT_EQ(scene_.m_aPairFirst, std::vector<int>{0});
  EXPECT_EQ(scene_.m_aPairSecond, std::vector<int>{1});
  EXPECT_EQ(scene_.m_aPairType, std::vector<int>{1});
  double colour[3];
  QtlActor(0)->GetProperty()->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[0], 1.0);
  EXPECT_DOUBLE_EQ(QtlActor(0)->GetProperty()->GetOpacity(), 1.0);
  QtlActor(1)->GetProperty()->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[0] + colour[1] + colour[2], 0.0);
  EXPECT_DOUBLE_EQ(QtlActor(1)->GetProperty()->GetOpacity(), 0.5);
  // Chromosome 2 stands at y = 0.2 x 350; the sphere is centred on 25 cM x 3.
  const std::array<double, 3> sphere = Centre(QtlActor(0));
  EXPECT_NEAR(sphere[1], 70.0, 0.5);
  EXPECT_NEAR(sphere[2], 75.0, 0.5);
  // Only the flanking markers of the two loci are marked.
  for (const char* name : {"C2M03", "C2M04", "C4M05", "C4M06"}) {
    EXPECT_EQ(LabelsWith(scene_.m_pRenderer, name).size(), 1u) << name;
  }
  EXPECT_TRUE(LabelsWith(scene_.m_pRenderer, "C2M05").empty());
  // Legend: the four sphere entries and three link entries, no cube entries.
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "No A").size(), 1u);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "I+IE").size(), 1u);
  EXPECT_TRUE(LabelsWith(scene_.m_pRenderer, "No D").empty());
}

TEST_F(QtlLinkTest, ThirteenLinksOfOneQtlAllShowWhenPicked) {
  const EffectLocus qtl = Locus(1, 2, "C1M02-C1M03", 15.0, 12.0, 18.0);
  Effects().qtl.push_back({qtl, Entries({"A*"})});
  for (int k = 0; k < 13; ++k) {
    Effects().epistasis.push_back(
        {qtl, Locus(3, k % 10 + 1, "C3", 5.0 + 5.0 * k, 0.0, 100.0), Entries({"AA*"})});
  }
  scene_.SetEffectTable();
  scene_.m_bShowOmitted = 0;
  ASSERT_TRUE(scene_.DrawQtlLinks());
  ASSERT_EQ(scene_.m_aPairFirst.size(), 13u);
  EXPECT_EQ(scene_.m_pQtlActors->GetNumberOfItems(), 26);
  ASSERT_GE(scene_.m_pLineActor.size(), static_cast<std::size_t>(CPlotScene::kLineSlots));
  scene_.ShowLinkPairs(0, QtlActor(0));
  int visible = 0;
  for (const auto& line : scene_.m_pLineActor) visible += line->GetVisibility() ? 1 : 0;
  EXPECT_EQ(visible, 13);
  // Pair indices of another drawing name no actor: nothing is drawn, nothing breaks.
  scene_.m_aPairFirst = {-1, 99};
  scene_.m_aPairSecond = {0, 0};
  scene_.m_aPairType = {1, 1};
  scene_.ShowLinkPairs(0, QtlActor(0));
  visible = 0;
  for (const auto& line : scene_.m_pLineActor) visible += line->GetVisibility() ? 1 : 0;
  EXPECT_EQ(visible, 0);
}

// The dashes of the dotted gap symbols: the first line set of the renderer that is not a
// spare pick line (the cylinders before it are solids).
int GapDashes(vtkRenderer* renderer) {
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  for (vtkActor* actor = actors->GetNextActor(); actor != nullptr; actor = actors->GetNextActor()) {
    // The hidden arrow actors of the picks have no mapper.
    if (actor->GetMapper() == nullptr) continue;
    actor->GetMapper()->Update();
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (poly != nullptr && poly->GetNumberOfPolys() == 0 && poly->GetNumberOfLines() > 0 &&
        poly->GetNumberOfPoints() != 2)
      return static_cast<int>(poly->GetNumberOfLines());
  }
  return -1;
}

TEST_F(QtlLinkTest, CompressedFormStretchesAndGaps) {
  // Chromosome 4: a QTL at 5 cM (range in intervals 1 to 2) and one at 85 cM (intervals 9 to
  // 10, the chromosome's last).
  Effects().qtl.push_back({Locus(4, 1, "C4M01-C4M02", 5.0, 2.0, 15.0), Entries({"A*"})});
  Effects().qtl.push_back({Locus(4, 9, "C4M09-C4M10", 85.0, 82.0, 98.0), Entries({"D*"})});
  scene_.SetEffectTable();
  ASSERT_TRUE(scene_.DrawQtlLinks());
  EXPECT_DOUBLE_EQ(scene_.m_dChrLength, 5.0);  // one chromosome carries QTL
  const auto caption = LabelsWith(scene_.m_pRenderer, "Ch4");
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_DOUBLE_EQ(caption[0].z, -(2.0 / 3.0) * 3 * 10.0);
  // No gap at the base (the first stretch starts at interval 1), one gap between the
  // stretches, none after the last interval: eight dots of one symbol.
  EXPECT_EQ(GapDashes(scene_.m_pRenderer), 8);
  const std::vector<CEffectItem>& items = scene_.m_aEffectItems;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(items[0].m_dZ, (5.0 + 3.0) * 5.0);
  // The second stretch starts 3 cM of world length above the first's end (20 cM + 3) and
  // holds 80 cM at its start: (85 - 80) x 5 + (23 + 3) x 5.
  EXPECT_DOUBLE_EQ(items[1].m_dZ, 155.0);
  EXPECT_EQ(scene_.m_pQtlActors->GetNumberOfItems(), 2);
  // Marker ticks of markers 1 to 3 and 9 to 11 with their names.
  for (const char* name : {"C4M01", "C4M02", "C4M03", "C4M09", "C4M10", "C4M11"}) {
    EXPECT_EQ(LabelsWith(scene_.m_pRenderer, name).size(), 1u) << name;
  }

  // Without the second QTL the chromosome goes on after the stretch: a tail gap.
  Effects().qtl.pop_back();
  scene_.SetEffectTable();
  ASSERT_TRUE(scene_.DrawQtlLinks());
  EXPECT_EQ(GapDashes(scene_.m_pRenderer), 8);
  EXPECT_TRUE(LabelsWith(scene_.m_pRenderer, "No D").empty());
}

TEST_F(QtlLinkTest, ConfirmedSettingsAreKeptAndTraitsWithoutEffectsChangeNothing) {
  Effects().qtl.push_back({Locus(1, 2, "C1M02-C1M03", 15.0, 12.0, 18.0), Entries({"A*"})});
  scene_.SetEffectTable();
  doc_.m_bGraphConfigured = 1;
  scene_.m_dChrLength = 7.0;
  scene_.m_nZoomEffect = 3;
  ASSERT_TRUE(scene_.DrawQtlLinks());
  EXPECT_DOUBLE_EQ(scene_.m_dChrLength, 7.0);
  EXPECT_EQ(scene_.m_nZoomEffect, 3);

  Effects().has_effects = false;
  vtkRenderer* before = scene_.m_pRenderer;
  EXPECT_FALSE(scene_.DrawQtlLinks());
  EXPECT_EQ(scene_.m_pRenderer.GetPointer(), before);
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kQtlLinks);
}

TEST_F(QtlLinkTest, ALaterGraphDropsTheLinkPicksOfTheView) {
  const EffectLocus qtl = Locus(2, 3, "C2M03-C2M04", 25.0, 21.0, 29.0);
  Effects().qtl.push_back({qtl, Entries({"A*"})});
  Effects().epistasis.push_back(
      {qtl, Locus(4, 5, "C4M05-C4M06", 45.0, 41.0, 49.0), Entries({"AA*"})});
  scene_.SetEffectTable();
  scene_.m_bShowOmitted = 0;
  ASSERT_TRUE(scene_.DrawQtlLinks());
  EXPECT_TRUE(scene_.m_pPicker->HasObserver(vtkCommand::EndPickEvent));
  ASSERT_TRUE(scene_.DrawPlot8());
  EXPECT_FALSE(scene_.m_pPicker->HasObserver(vtkCommand::EndPickEvent));
  EXPECT_EQ(scene_.m_pQtlActors->GetNumberOfItems(), 0);
  EXPECT_TRUE(scene_.m_aPairFirst.empty());
  EXPECT_TRUE(scene_.m_aPairType.empty());
}

}  // namespace
