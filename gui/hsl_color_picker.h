// A colour picker by hue, saturation and lightness: a colour field (hue from left to right,
// saturation from bottom to top, at lightness one half) with a crosshair, and beside it a
// lightness bar for the current hue and saturation with a triangular marker. Every change made
// with the mouse is reported at once through colourChanged.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

// A colour packed as red | green << 8 | blue << 16, one byte per component.
using ColourRef = std::uint32_t;

inline ColourRef PackRgb(int red, int green, int blue) {
  return static_cast<ColourRef>(red & 0xFF) | static_cast<ColourRef>(green & 0xFF) << 8 |
         static_cast<ColourRef>(blue & 0xFF) << 16;
}
inline int RedOf(ColourRef colour) { return static_cast<int>(colour & 0xFF); }
inline int GreenOf(ColourRef colour) { return static_cast<int>(colour >> 8 & 0xFF); }
inline int BlueOf(ColourRef colour) { return static_cast<int>(colour >> 16 & 0xFF); }

// One RGB component (0 to 1) of the hue t on the hue circle between the levels p and q.
double HueToRgb(double p, double q, double t);
// The colour of hue, saturation and lightness (each 0 to 1), components rounded to bytes.
ColourRef HslToRgb(double hue, double sat, double lum);
// Hue, saturation and lightness (each 0 to 1) of a colour.
void RgbToHsl(ColourRef colour, double& hue, double& sat, double& lum);

class CHslColorPicker : public QWidget {
 public:
  explicit CHslColorPicker(QWidget* parent = nullptr);

  void GetHSL(double& hue, double& sat, double& lum) const;
  ColourRef GetColor() const { return m_crColor; }
  // Called after every change of the colour by the mouse.
  std::function<void()> colourChanged;

  // Layout numbers: room kept for the bar at the right edge and the gap before it.
  static constexpr int m_nBarSpace = 35;
  static constexpr int m_nBarGap = 20;

  ColourRef m_crColor = 0;
  double m_dHue = 0.0, m_dSat = 0.0, m_dLum = 0.0;
  QRect m_rcField, m_rcBar;
  int m_nFieldWidth = 0, m_nFieldHeight = 0, m_nBarHeight = 0;
  QPoint m_ptCross;
  // 0 the bar is being dragged, 1 the field, 2 neither.
  int m_nDragMode = 2;
  bool m_bFieldDrawn = false, m_bBarDrawn = false;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The lightness of bar row y, y limited to the bar's inner rows.
  void TakeLightness(int y);
  // Hue and saturation of the field point (x, y), limited to the field's inner area; Ctrl
  // keeps the crosshair's x (the hue), Shift its y (the saturation).
  void TakeHueSaturation(int x, int y, Qt::KeyboardModifiers modifiers);
  void Notify();

  QImage field_, bar_;
};
