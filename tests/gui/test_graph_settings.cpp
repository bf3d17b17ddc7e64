// The "Setting" sheet: a round trip through its pages leaves the scene as it was, each page's
// values reach the scene (sizes, flags, font, colours, the picked colour), ranges are held,
// and a confirmed sheet redraws the graph with the new settings while Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "graphs/plot_scene.h"
#include "gui/graph_settings_sheet.h"
#include "gui/project_document.h"
#include "gui/shell_hooks.h"

namespace {

// Every setting of the sheet, for comparing two scenes.
std::vector<double> Settings(const CPlotScene& s) {
  // The flags are cast to double so that every setting fits one vector; the order is fixed, so
  // comparing two vectors compares each setting with its counterpart.
  return {double(s.m_bShowAllMarkers),
          double(s.m_bShowMDText),
          double(s.m_bShowPR),
          double(s.m_bShowValue),
          double(s.m_bShowEnv),
          double(s.m_bShowEnvValue),
          double(s.m_bShowEffectName),
          double(s.m_bShowQtlPos),
          double(s.m_bShowQtlPosSI),
          double(s.m_bNotShowEffect),
          double(s.m_bShowMark),
          double(s.m_bShowPR2),
          double(s.m_bShowValue2),
          double(s.m_bShowEnv2),
          double(s.m_bShowEffectName2),
          double(s.m_bShowEpiName),
          double(s.m_bShowPos),
          double(s.m_bShowRange),
          double(s.m_bShowEpistasis),
          double(s.m_bShowArrow),
          double(s.m_bShowOmitted),
          s.m_dChrSpace,
          s.m_dEffectSize,
          s.m_dEffectSize2,
          s.m_dChrLength,
          s.m_dChrWidth,
          double(s.m_nZoomEffect),
          double(s.m_fEpiLineWidth),
          double(s.m_nFontType),
          double(s.m_nFontSize),
          double(s.m_nBkColor[0]),
          double(s.m_nBkColor[1]),
          double(s.m_nBkColor[2]),
          double(s.m_nAxisColor[0]),
          double(s.m_nAxisColor[1]),
          double(s.m_nAxisColor[2]),
          double(s.m_nTextColor[0]),
          double(s.m_nTextColor[1]),
          double(s.m_nTextColor[2]),
          double(s.m_nLineColor[0]),
          double(s.m_nLineColor[1]),
          double(s.m_nLineColor[2])};
}

class GraphSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
  }
  // The hook is cleared after each test so that a lambda set by one test cannot answer the sheet
  // in the next.
  void TearDown() override { shell_hooks().graph_settings = nullptr; }
  ProjectDocument doc;
};

// The hook makes no edits and answers OK, so every value must come back unchanged through the
// pages. The document must also be marked as configured and the views must be asked to update.
TEST_F(GraphSettings, RoundTripKeepsEveryValueAndOkRedraws) {
  CPlotScene& scene = doc.m_scene;
  // Values off their defaults, so that a page that drops one shows.
  scene.m_bShowAllMarkers = 1;
  scene.m_bShowMDText = 1;  // a hidden flag passes through
  scene.m_bShowOmitted = 0;
  scene.m_dChrSpace = 123.5;
  scene.m_nZoomEffect = 3;
  scene.m_fEpiLineWidth = 4.5f;
  scene.m_nAxisColor = {10, 20, 30};
  scene.m_nFontSize = 14;
  // The sheet's font list is expected to show "VTK_TIMES" for this type, and the text property to
  // carry VTK_TIMES after OK.
  scene.SetFontType(3);
  const std::vector<double> before = Settings(scene);
  int updates = 0;
  // This counts redraw requests; confirming the sheet must cause at least one.
  scene.m_updateViews = [&updates] { ++updates; };
  // The hook receives the sheet once it is built, and its return value is taken as the user's
  // answer: true for OK, false for Cancel.
  shell_hooks().graph_settings = [](CGraphSettingSheet& sheet) {
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Setting");
    EXPECT_EQ(sheet.m_tabs->count(), 3);
    EXPECT_EQ(sheet.m_tabs->tabText(2).toStdString(), "Color Picking");
    EXPECT_EQ(sheet.m_colour->m_cbFont->currentText().toStdString(), "VTK_TIMES");
    return true;
  };
  EXPECT_TRUE(OnConfig(doc));
  EXPECT_EQ(Settings(scene), before);
  EXPECT_EQ(doc.m_bGraphConfigured, 1);
  EXPECT_GE(updates, 1);
  EXPECT_EQ(scene.m_pTextProp->GetFontFamily(), VTK_TIMES);
}

TEST_F(GraphSettings, EachPageReachesTheSceneWithinItsRanges) {
  CPlotScene& scene = doc.m_scene;
  shell_hooks().graph_settings = [](CGraphSettingSheet& sheet) {
    sheet.m_config->m_dEffectSize->setValue(7);
    sheet.m_config->m_flags.at(1055)->setChecked(false);  // "Show  Omitted"
    sheet.m_config->m_flags.at(1043)->setChecked(true);   // "Show QTL Position"
    // Out of range values are held at the range's end.
    sheet.m_config->m_dEffectSize->setValue(1000001);
    EXPECT_EQ(sheet.m_config->m_dEffectSize->value(), 1000000);
    sheet.m_config->m_dEffectSize->setValue(7);
    // A colour component is clamped to 255. The expectations below show that row 3 reaches the
    // line colour and row 1 the axis colour.
    sheet.m_colour->m_colours[3][0]->setValue(700);
    EXPECT_EQ(sheet.m_colour->m_colours[3][0]->value(), 255);
    sheet.m_colour->m_colours[1][2]->setValue(99);
    sheet.m_colour->m_nTextFontSize->setValue(18);
    // A font picked from the list.
    sheet.m_colour->m_cbFont->setCurrentIndex(1);
    // The picked colour is the background colour.
    sheet.m_picking->m_rgb[0]->setValue(12);
    sheet.m_picking->m_rgb[1]->setValue(34);
    sheet.m_picking->m_rgb[2]->setValue(56);
    return true;
  };
  EXPECT_TRUE(OnConfig(doc));
  EXPECT_EQ(scene.m_dEffectSize, 7);
  // The second effect size is expected to be twice the first: 7 gives 14.
  EXPECT_EQ(scene.m_dEffectSize2, 14);
  EXPECT_EQ(scene.m_bShowOmitted, 0);
  EXPECT_EQ(scene.m_bShowQtlPos, 1);
  EXPECT_EQ(scene.m_nLineColor[0], 255);
  EXPECT_EQ(scene.m_nAxisColor[2], 99);
  EXPECT_EQ(scene.m_nFontSize, 18);
  EXPECT_EQ(scene.m_pTextProp->GetFontSize(), 18);
  EXPECT_EQ(scene.m_nFontType, 2);
  EXPECT_EQ(scene.m_pTextProp->GetFontFamily(), VTK_COURIER);
  // The colour bar's labels share the scene's text property object, so a font or size change also
  // reaches them.
  EXPECT_EQ(scene.m_pScalarBar->GetLabelTextProperty(), scene.m_pTextProp.GetPointer());
  // The three RGB values of the picking page replace the background colour set on the colour page.
  EXPECT_EQ(scene.m_nBkColor, (std::array<int, 3>{12, 34, 56}));

  // Cancel changes nothing.
  const std::vector<double> before = Settings(scene);
  shell_hooks().graph_settings = [](CGraphSettingSheet& sheet) {
    sheet.m_config->m_dChrSpace->setValue(1);
    sheet.m_colour->m_colours[0][0]->setValue(1);
    return false;
  };
  // OnConfig reports the cancel, and the values edited in the sheet never reach the scene.
  EXPECT_FALSE(OnConfig(doc));
  EXPECT_EQ(Settings(scene), before);
}

// The page shows hue, saturation and lightness on a 0 to 255 scale. For pure blue the lightness is
// (1 + 0) / 2 = 0.5, which gives 128, and the saturation is 1, which gives 255. m_crOld keeps the
// colour passed to SetColour.
TEST_F(GraphSettings, PickingPageShowsTheColourInBothModels) {
  CBkColorSetting page;
  page.SetColour(PackRgb(0, 0, 255));
  EXPECT_EQ(page.m_hsl[0]->value(), 170);  // 2/3 * 255 + 0.5
  EXPECT_EQ(page.m_hsl[1]->value(), 255);
  EXPECT_EQ(page.m_hsl[2]->value(), 128);
  EXPECT_EQ(page.m_crOld, PackRgb(0, 0, 255));
  // An RGB edit updates the HSL boxes at once; adding full red to blue gives magenta, while
  // m_crOld keeps the first colour.
  page.m_rgb[0]->setValue(255);
  EXPECT_EQ(page.Colour(), PackRgb(255, 0, 255));
  EXPECT_EQ(page.m_hsl[0]->value(), 213);  // 5/6 * 255 + 0.5
  EXPECT_EQ(page.m_crOld, PackRgb(0, 0, 255));
}

}  // namespace
