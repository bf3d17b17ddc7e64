// Tests of the link pick reactions of the QTL link view: the links of a picked QTL drawn into
// the spare line slots with the colour of their type and dashes for the dashed types, brackets
// between QTL of one chromosome moving outward link by link, and the limit of twelve slots.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include "scene_fixture.h"

namespace {

using scene_test::SceneTest;

vtkSmartPointer<vtkActor> QtlActor(double x, double y, double z) {
  auto cube = vtkSmartPointer<vtkCubeSource>::New();
  cube->SetCenter(x, y, z);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(cube->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  return actor;
}

int VisibleSlots(const CPlotScene& scene) {
  int visible = 0;
  for (const auto& line : scene.m_pLineActor) visible += line->GetVisibility() ? 1 : 0;
  return visible;
}

vtkPolyData* SlotLines(CPlotScene& scene, int k) {
  return vtkPolyData::SafeDownCast(scene.m_pLineMapper[k]->GetInput());
}

TEST_F(SceneTest, LinksOfAPickedQtlInTheFullForm) {
  scene_.m_bShowOmitted = 0;
  const auto a = QtlActor(0, 0, 0), b = QtlActor(10, 0, 0), c = QtlActor(0.5, 0.5, 0);
  for (vtkActor* actor : {a.GetPointer(), b.GetPointer(), c.GetPointer()}) {
    scene_.m_pQtlActors->AddItem(actor);
  }
  // a-b of type 2 (dashed, green), c-a of type 1 (solid, red).
  scene_.m_aPairFirst = {0, 2};
  scene_.m_aPairSecond = {1, 0};
  scene_.m_aPairType = {2, 1};
  scene_.ShowLinkPairs(0, a);
  EXPECT_EQ(VisibleSlots(scene_), 2);
  double colour[3];
  scene_.m_pLineActor[0]->GetProperty()->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[1], 0.5);
  EXPECT_EQ(SlotLines(scene_, 0)->GetNumberOfLines(), 8);  // one leg in eight dashes
  EXPECT_FLOAT_EQ(scene_.m_pLineActor[0]->GetProperty()->GetLineWidth(), 2.0f);
  // c and a lie less than 1 apart in x and y: a bracket of three legs raised by
  // h = 2 * 5 + 1 * 4 (the second link, step 4).
  scene_.m_pLineActor[1]->GetProperty()->GetColor(colour);
  EXPECT_DOUBLE_EQ(colour[0], 1.0);
  vtkPolyData* bracket = SlotLines(scene_, 1);
  EXPECT_EQ(bracket->GetNumberOfLines(), 3);
  double point[3];
  bracket->GetPoint(1, point);
  EXPECT_DOUBLE_EQ(point[1], 0.5 + 14);
  // A QTL without links hides every line.
  scene_.ShowLinkPairs(0, QtlActor(5, 5, 5));
  EXPECT_EQ(VisibleSlots(scene_), 0);
}

TEST_F(SceneTest, LinksOfAPickedQtlInTheCompressedForm) {
  scene_.m_aChrFirstIntv = {1, 12};
  const auto item = [](int chr, int interval, double x) {
    CEffectItem it;
    it.m_strLabel = "A";
    it.m_nChr = chr;
    it.m_nInterval = interval;
    it.m_dPosition = interval * 10.0;
    it.m_dX = x;
    return it;
  };
  scene_.m_aEffectItems = {item(1, 2, 0), item(1, 5, 30), item(1, 8, 60), item(2, 3, 100)};
  for (const CEffectItem& it : scene_.m_aEffectItems) {
    (void)it;
    scene_.m_pQtlActors->AddItem(QtlActor(0, 0, 0));
  }
  const auto pair = [&](int i, int j, int type) {
    CEffectPair p;
    p.m_first = scene_.m_aEffectItems[i];
    p.m_second = scene_.m_aEffectItems[j];
    p.m_nSignif = type;
    return p;
  };
  scene_.m_aEffectPairs = {pair(0, 1, 1), pair(0, 3, 3), pair(0, 2, 1)};
  auto* picked = vtkActor::SafeDownCast(scene_.m_pQtlActors->GetItemAsObject(0));
  scene_.ShowLinkEffects(0, picked);
  EXPECT_EQ(VisibleSlots(scene_), 3);
  // Brackets on chromosome 1 start at 2 * 1 + 5 = 7 out; the link to chromosome 2 is straight
  // and moves the next bracket out by 2 as well: 7 + 2 + 2 = 11.
  double point[3];
  SlotLines(scene_, 0)->GetPoint(1, point);
  EXPECT_DOUBLE_EQ(point[1], 7.0);
  EXPECT_EQ(SlotLines(scene_, 1)->GetNumberOfLines(), 4);  // dashed straight link (type 3)
  SlotLines(scene_, 2)->GetPoint(1, point);
  EXPECT_DOUBLE_EQ(point[1], 11.0);
  // The additive item is raised by the effect size.
  EXPECT_DOUBLE_EQ(point[2], 5.0);
}

}  // namespace
