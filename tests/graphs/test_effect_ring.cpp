// Tests of the 3D effect plot without rendering: the ring of chromosome columns, the QTL
// glyphs coloured by the runs of their effects, the epistasis glyphs that stack where the same
// code stands at the same place, their links, and the legend drawn whatever the flags.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>

#include <cmath>

#include "scene_fixture.h"

namespace {

using scene_test::Entries;
using scene_test::IntervalRuns;
using scene_test::LabelsWith;
using scene_test::Locus;
using scene_test::SceneTest;

// The solids of the renderer (actors fed through the smoothing pipeline) with the centres of
// their bounds and their colours.
struct Solid {
  vtkActor* actor;
  std::array<double, 3> centre;
  std::array<double, 3> colour;
};

std::vector<Solid> Solids(vtkRenderer* renderer) {
  std::vector<Solid> solids;
  vtkActorCollection* actors = renderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    if (actor->GetMapper() == nullptr || actor->GetMapper()->GetInputAlgorithm() == nullptr)
      continue;
    actor->GetMapper()->Update();
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (poly == nullptr || poly->GetNumberOfPolys() == 0) continue;
    double b[6];
    actor->GetBounds(b);
    Solid solid{actor, {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2}, {}};
    actor->GetProperty()->GetColor(solid.colour.data());
    solids.push_back(solid);
  }
  return solids;
}

constexpr std::array<double, 3> kRed = {1, 0, 0}, kGreen = {0, 1, 0}, kBlue = {0, 0, 1};

// The feet of the two columns of a ring of two: at the front and the back of the ring of 300,
// one behind the other, each moved along the ring to its place across the view from the top,
// a half of the ring's width apart: row 0 at (-150, -259.8), row 1 at (150, 259.8).
const double kRingFoot = std::sqrt(300.0 * 300.0 - 150.0 * 150.0);

TEST_F(SceneTest, EffectRingColumnsAndQtlClasses) {
  // Intervals 1..3 and then 12..13: two rows.
  SetProfile({1, 2, 3, 12, 13}, std::vector<double>(5, 1.0), 2.0);
  // On chromosome 2: A and AE significant (class 3), D not: one blue sphere, text "AAE".
  Effects().qtl.push_back(
      {Locus(2, 1, "C2M01-C2M02", 12.0, 8.0, 16.0), Entries({"A*", "AE*", "D"})});
  // On chromosome 1: AE only (class 2) and D only (class 1): green sphere, red cube.
  Effects().qtl.push_back(
      {Locus(1, 2, "C1M02-C1M03", 15.0, 11.0, 19.0), Entries({"A", "AE*", "D*", "DE"})});
  scene_.m_bShowEffectName = 1;
  scene_.m_bShowQtlPos = 1;
  ASSERT_TRUE(scene_.DrawPlot11());
  EXPECT_EQ(scene_.m_nKind, CPlotScene::kEffectRing);
  const std::vector<Solid> solids = Solids(scene_.m_pRenderer);
  ASSERT_EQ(solids.size(), 3u);
  // Glyph centre (x - u/2, y + u/2, p) with u = 20.
  EXPECT_NEAR(solids[0].centre[0], 150.0 - 10.0, 0.01);
  EXPECT_NEAR(solids[0].centre[1], kRingFoot + 10.0, 0.5);
  EXPECT_NEAR(solids[0].centre[2], 12.0, 0.5);
  EXPECT_EQ(solids[0].colour, kBlue);
  EXPECT_NEAR(solids[1].centre[1], -kRingFoot + 10.0, 0.5);
  EXPECT_EQ(solids[1].colour, kGreen);
  EXPECT_EQ(solids[2].colour, kRed);
  EXPECT_DOUBLE_EQ(solids[2].actor->GetProperty()->GetOpacity(), 0.5);
  // Class 3 reads "A+AE" on the glyph and in the legend's QTL row; the legend's AA row keeps
  // "AAE" for the environment class of the additive pairs.
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "A+AE").size(), 2u);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "AAE").size(), 1u);
  const auto d = LabelsWith(scene_.m_pRenderer, "D");
  ASSERT_EQ(d.size(), 2u);
  // Right of the column, u further along it than the sphere's text (a line under it in the
  // view from the top, which shows the columns downwards).
  EXPECT_NEAR(d[0].x, -150.0 + 4.0, 1e-6);
  EXPECT_NEAR(d[0].y, -kRingFoot + 10.0, 1e-6);
  EXPECT_NEAR(d[0].z, 15.0 + 20.0, 1e-6);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "15.0").size(), 1u);
  // The legend: six QTL glyphs and four rows of three pairs of glyphs with a line.
  int legend = 0;
  vtkActor2DCollection* flat = scene_.m_pRenderer->GetActors2D();
  flat->InitTraversal();
  while (vtkActor2D* actor = flat->GetNextActor2D()) {
    legend += vtkPolyDataMapper2D::SafeDownCast(actor->GetMapper()) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(legend, 6 + 4 * 3 * 3);

  // "Not Show Effect": no QTL glyphs, the legend all the same.
  scene_.m_bNotShowEffect = 1;
  ASSERT_TRUE(scene_.DrawPlot11());
  EXPECT_TRUE(Solids(scene_.m_pRenderer).empty());
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "AA+AAE").size(), 1u);
}

TEST_F(SceneTest, EffectRingEpistasisGlyphsStack) {
  SetProfile(IntervalRuns({{1, 10}, {12, 21}}), std::vector<double>(20, 1.0), 2.0);
  const EffectLocus first = Locus(1, 3, "C1M03-C1M04", 25.0, 20.0, 30.0);
  // AA and AAE significant: class 3, two blue spheres joined by a link.
  Effects().epistasis.push_back(
      {first, Locus(2, 5, "C2M05-C2M06", 45.0, 40.0, 50.0), Entries({"AA*", "AAE1*"})});
  // The same first locus with AA of class 3 again: its sphere stacks 2 further along +y.
  Effects().epistasis.push_back(
      {first, Locus(2, 8, "C2M08-C2M09", 75.0, 70.0, 80.0), Entries({"AA*", "AAE1*", "DD"})});
  scene_.m_bShowEffectName2 = 1;
  ASSERT_TRUE(scene_.DrawPlot11());
  const std::vector<Solid> solids = Solids(scene_.m_pRenderer);
  ASSERT_EQ(solids.size(), 4u);
  for (const Solid& solid : solids) {
    EXPECT_EQ(solid.colour, kBlue);
    EXPECT_DOUBLE_EQ(solid.actor->GetProperty()->GetOpacity(), 0.5);
  }
  // Sphere of the first locus: (x - u - s, y + u/2, p) with row 0 at (-150, -259.8).
  EXPECT_NEAR(solids[0].centre[0], -150.0 - 25.0, 0.5);
  EXPECT_NEAR(solids[0].centre[1], -kRingFoot + 10.0, 0.5);
  EXPECT_NEAR(solids[2].centre[1], -kRingFoot + 12.0, 0.5);
  EXPECT_EQ(LabelsWith(scene_.m_pRenderer, "AA+AAE").size(), 4u + 1u);
  // Two links, dashed by 0x0f0f: sixteen dashes each.
  int links = 0;
  vtkActorCollection* actors = scene_.m_pRenderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (poly != nullptr && poly->GetNumberOfPolys() == 0 && poly->GetNumberOfLines() == 16) {
      ++links;
    }
  }
  EXPECT_EQ(links, 2);

  // Links hidden: glyphs and texts stay.
  scene_.m_bShowEpistasis = 0;
  ASSERT_TRUE(scene_.DrawPlot11());
  EXPECT_EQ(Solids(scene_.m_pRenderer).size(), 4u);
}

}  // namespace
