// The HSL colour model (hand-computed colours) and the picker's mouse: the lightness bar, the
// strip beside it, and the colour field with Ctrl and Shift.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <cmath>

#include "gui/hsl_color_picker.h"

namespace {

struct HslCase {
  double hue, sat, lum;
  int red, green, blue;
};

TEST(HslColour, ConversionsOfKnownColours) {
  const HslCase cases[] = {
      {0, 0, 0.5, 128, 128, 128},
      {0, 1, 0.5, 255, 0, 0},
      {1.0 / 3, 1, 0.5, 0, 255, 0},
      {2.0 / 3, 1, 0.5, 0, 0, 255},
      {0, 0, 1, 255, 255, 255},
      {0, 0, 0, 0, 0, 0},
      // Green: q (2/3 - 1/2) 6 falls a rounding short of q = 0.5, so 127.5 truncates to 127.
      {0.5, 1, 0.25, 0, 127, 128},
      {1.0 / 6, 0.5, 0.75, 223, 223, 159},
  };
  for (const HslCase& c : cases) {
    const ColourRef colour = HslToRgb(c.hue, c.sat, c.lum);
    EXPECT_EQ(RedOf(colour), c.red) << c.hue << " " << c.sat << " " << c.lum;
    EXPECT_EQ(GreenOf(colour), c.green) << c.hue << " " << c.sat << " " << c.lum;
    EXPECT_EQ(BlueOf(colour), c.blue) << c.hue << " " << c.sat << " " << c.lum;
  }
  double h = 0, s = 0, l = 0;
  RgbToHsl(PackRgb(0, 0, 255), h, s, l);
  EXPECT_DOUBLE_EQ(h, 2.0 / 3);
  EXPECT_DOUBLE_EQ(s, 1);
  EXPECT_DOUBLE_EQ(l, 0.5);
  RgbToHsl(PackRgb(255, 255, 255), h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(l, 1);
  // Magenta: red is the maximum and the hue (g - b)/d/6 = -1/6 wraps to 5/6.
  RgbToHsl(PackRgb(255, 0, 255), h, s, l);
  EXPECT_DOUBLE_EQ(h, 5.0 / 6);
  // A hue just above 1 wraps to the start of the circle.
  EXPECT_EQ(HslToRgb(1.001, 1, 0.5), HslToRgb(0.001, 1, 0.5));
  // t = -0.5 wraps to 0.5: past the rising sixth and the plateau, below 2/3 it falls:
  // p + (q - p)(2/3 - t)6 = 0.2 + 0.6 * 1 = 0.8.
  EXPECT_DOUBLE_EQ(HueToRgb(0.2, 0.8, -0.5), 0.8);
}

TEST(HslColorPicker, BarStripAndFieldClicks) {
  if (qApp == nullptr) GTEST_SKIP() << "no X display";
  CHslColorPicker picker;
  int changes = 0;
  picker.colourChanged = [&changes] { ++changes; };
  picker.resize(255, 176);
  picker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
  picker.repaint();
  ASSERT_TRUE(picker.m_bFieldDrawn);
  const int cx = 255, cy = 176;
  EXPECT_EQ(picker.m_rcField, QRect(0, 0, cx - 55, cy));
  EXPECT_EQ(picker.m_rcBar, QRect(cx - 35, 6, 25, cy - 12));
  EXPECT_EQ(picker.m_nBarHeight, cy - 16);

  // 3 pixels right of the bar at its vertical middle: lightness about one half.
  const QPoint cross = picker.m_ptCross;
  QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(cx - 10 + 3, cy / 2));
  EXPECT_NEAR(picker.m_dLum, 1 - (cy / 2 - 8.0) / (cy - 16), 1e-12);
  EXPECT_NEAR(picker.m_dLum, 0.5, 0.01);
  EXPECT_EQ(picker.m_ptCross, cross);
  EXPECT_EQ(changes, 1);
  // In the strip 3 pixels above the bar's top: lightness 1.
  QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(cx - 8, 3));
  EXPECT_EQ(picker.m_dLum, 1);
  EXPECT_EQ(picker.GetColor(), PackRgb(255, 255, 255));

  // The field: hue from x, saturation from y.
  QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(52, 42));
  const double W = cx - 59, H = cy - 4;
  EXPECT_DOUBLE_EQ(picker.m_dHue, 50 / W);
  EXPECT_DOUBLE_EQ(picker.m_dSat, (H - 42 + 2) / H);
  // Shift keeps the saturation, Ctrl the hue.
  const double sat = picker.m_dSat;
  QTest::mouseClick(&picker, Qt::LeftButton, Qt::ShiftModifier, QPoint(102, 120));
  EXPECT_DOUBLE_EQ(picker.m_dHue, 100 / W);
  EXPECT_DOUBLE_EQ(picker.m_dSat, sat);
  QTest::mouseClick(&picker, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 120));
  EXPECT_DOUBLE_EQ(picker.m_dHue, 100 / W);
  EXPECT_DOUBLE_EQ(picker.m_dSat, (H - 120 + 2) / H);
  double h = 0, s = 0, l = 0;
  picker.GetHSL(h, s, l);
  EXPECT_EQ(picker.GetColor(), HslToRgb(h, s, l));
  // Moving without the button changes nothing.
  const ColourRef colour = picker.GetColor();
  QTest::mouseMove(&picker, QPoint(150, 30));
  EXPECT_EQ(picker.GetColor(), colour);
  EXPECT_EQ(picker.m_nDragMode, 2);
}

}  // namespace
