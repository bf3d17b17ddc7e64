// The HSL colour picker and the conversions between RGB and hue, saturation, lightness.
#include "gui/hsl_color_picker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

// t is wrapped once, so inputs from -1 to 2 land in 0 to 1. The component then rises from p to q
// below 1/6, stays at q below 1/2, falls back to p until 2/3 and stays at p after that.
double HueToRgb(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t >= 2) return p;
  return p + (q - p) * (2.0 / 3.0 - t) * 6;
}

ColourRef HslToRgb(double hue, double sat, double lum) {
  const auto byte = [](double v) {
    // Rounds half up by adding 0.5 before truncating: a component of 0.5 gives 127.5 + 0.5, which
    // truncates to 128.
    return static_cast<int>(static_cast<long long>(v * 255 + 0.5));
  };
  // Zero saturation is a grey whose three components all equal the lightness.
  if (sat == 0) {
    const int v = byte(lum);
    return PackRgb(v, v, v);
  }
  // Worked case with hue 0, sat 1, lum 0.5: q = 0.5 + 1 - 0.5 = 1 and p = 0. Red uses t = 1/3 and
  // gets q = 1; green uses t = 0 and gets 0; blue's t = -1/3 wraps to 2/3 and gets p = 0, giving
  // (255, 0, 0).
  const double q = lum > 0.5 ? lum + sat - lum * sat : lum * (1 + sat);
  const double p = 2 * lum - q;
  return PackRgb(byte(HueToRgb(p, q, hue + 1.0 / 3.0)), byte(HueToRgb(p, q, hue)),
                 byte(HueToRgb(p, q, hue - 1.0 / 3.0)));
}

void RgbToHsl(ColourRef colour, double& hue, double& sat, double& lum) {
  const double r = RedOf(colour) / 255.0, g = GreenOf(colour) / 255.0, b = BlueOf(colour) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  lum = (max + min) / 2;
  // Equal maximum and minimum mean a grey, which is reported as hue 0 and saturation 0.
  if (max == min) {
    hue = 0;
    sat = 0;
    return;
  }
  const double d = max - min;
  // The divisor depends on which half the lightness falls in: (255, 0, 0) gives lum 0.5, d 1 and
  // sat 1 / (2 - 1 - 0) = 1.
  sat = lum >= 0.5 ? d / (2 - max - min) : d / (max + min);
  double h;
  // Red is tested first, so a tie between red and another maximum takes the red formula.
  if (r == max) {
    h = (g - b) / d;
  } else if (g == max) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  hue = h / 6;
  // For (255, 0, 255), h = (0 - 1) / 1 = -1, so the hue is -1/6, which wraps to 5/6.
  if (hue < 0) hue += 1;
}

namespace {

QColor ToQColor(ColourRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// A sunken edge around the whole image: dark upper-left, light lower-right.
void SunkenEdge(QPainter& painter, const QRect& area) {
  const int right = area.width() - 1, bottom = area.height() - 1;
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(0, bottom, right, bottom);
  painter.drawLine(right, 0, right, bottom);
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(1, 1, right - 1, 1);
  painter.drawLine(1, 1, 1, bottom - 1);
}

}  // namespace

CHslColorPicker::CHslColorPicker(QWidget* parent) : QWidget(parent) { setWindowTitle("BkColor"); }

void CHslColorPicker::GetHSL(double& hue, double& sat, double& lum) const {
  hue = m_dHue;
  sat = m_dSat;
  lum = m_dLum;
}

// Worked case 300 x 200: the field is 245 x 200 at the origin and the bar 25 x 188 at (265, 6),
// with field width 241, field height 196 and bar height 184. Every size is kept at least 1 so the
// divisions by it stay defined, and both cached images are marked stale.
void CHslColorPicker::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int cx = width(), cy = height();
  m_rcField = QRect(0, 0, std::max(cx - m_nBarSpace - m_nBarGap, 1), cy);
  m_rcBar = QRect(cx - m_nBarSpace, 6, 25, std::max(cy - 12, 1));
  m_nFieldWidth = std::max(cx - 59, 1);
  m_nFieldHeight = std::max(cy - 4, 1);
  m_nBarHeight = std::max(cy - 16, 1);
  m_bFieldDrawn = false;
  m_bBarDrawn = false;
}

void CHslColorPicker::paintEvent(QPaintEvent*) {
  const int W = m_nFieldWidth, H = m_nFieldHeight;
  // The field depends only on the size, since its lightness is fixed at 0.5, so it is rebuilt only
  // after a resize.
  if (!m_bFieldDrawn) {
    field_ = QImage(m_rcField.size(), QImage::Format_RGB32);
    field_.fill(palette().color(QPalette::Button));
    for (int x = 0; x < W; ++x) {
      for (int i = 0; i < H; ++i) {
        // Row i = 0 (saturation 0) lands at the bottom, y = H + 1, and i = H - 1 lands at y = 2;
        // the contains test drops any point outside the image.
        const QPoint at(x + 2, H - i + 1);
        if (field_.rect().contains(at)) {
          field_.setPixelColor(
              at, ToQColor(HslToRgb(static_cast<double>(x) / W, static_cast<double>(i) / H, 0.5)));
        }
      }
    }
    QPainter edge(&field_);
    SunkenEdge(edge, field_.rect());
    m_bFieldDrawn = true;
  }
  // The bar shows the current hue and saturation, so TakeHueSaturation marks it stale, as a resize
  // does.
  if (!m_bBarDrawn) {
    bar_ = QImage(m_rcBar.size(), QImage::Format_RGB32);
    bar_.fill(palette().color(QPalette::Button));
    QPainter rows(&bar_);
    for (int i = 2; i <= m_nBarHeight; ++i) {
      // Row 2 has lightness 1, and each row further down loses 1 / bar height; with a bar height
      // of 184, row 94 has 0.5.
      const double lum = 1 - static_cast<double>(i - 2) / m_nBarHeight;
      rows.fillRect(QRect(0, i, bar_.width(), 1), ToQColor(HslToRgb(m_dHue, m_dSat, lum)));
    }
    SunkenEdge(rows, bar_.rect());
    m_bBarDrawn = true;
  }
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.drawImage(0, 0, field_);
  painter.drawImage(m_rcBar.topLeft(), bar_);
  // The lightness marker: a black triangle whose tip points at the bar row of the lightness.
  const int cx = width();
  // With bar height 184 and lightness 0.5, m is 92 and the tip sits at y 100, which is where the
  // bar image's row 94 lands once the image is drawn 6 pixels down.
  const int m = static_cast<int>((1 - m_dLum) * m_nBarHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(cx - 8, m + 8), QPoint(cx, m), QPoint(cx, m + 16)}));
  // The crosshair, clipped to the inner field.
  painter.setClipRect(m_rcField.adjusted(2, 2, -2, -2));
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(m_ptCross - QPoint(3, 3), QSize(6, 6)));
}

void CHslColorPicker::TakeLightness(int y) {
  // With the bar at y 6 and height 188, y is held to 8..192, giving lightness 1 at 8, 0.5 at 100
  // and 0 at 192 for a bar height of 184. The bar image does not depend on lightness, so only the
  // marker moves.
  y = std::clamp(y, m_rcBar.top() + 2, m_rcBar.top() + m_rcBar.height() - 2);
  m_dLum = 1 - static_cast<double>(y - 8) / m_nBarHeight;
  m_crColor = HslToRgb(m_dHue, m_dSat, m_dLum);
}

void CHslColorPicker::TakeHueSaturation(int x, int y, Qt::KeyboardModifiers modifiers) {
  const int right = m_rcField.left() + m_rcField.width();
  const int bottom = m_rcField.top() + m_rcField.height();
  if (!(modifiers & Qt::ControlModifier)) {
    m_ptCross.setX(std::clamp(x, m_rcField.left() + 2, right - 2));
  }
  if (!(modifiers & Qt::ShiftModifier)) {
    m_ptCross.setY(std::clamp(y, m_rcField.top() + 2, bottom - 2));
  }
  // For a 245 x 200 field the crosshair stays in x 2..243 and y 2..198. Hue is then (x - 2) / 241,
  // from 0 to 1, and saturation is (196 - y + 2) / 196, from 1 at the top to 0 at the bottom.
  m_dSat = static_cast<double>(m_nFieldHeight - m_ptCross.y() + 2) / m_nFieldHeight;
  m_dHue = static_cast<double>(m_ptCross.x() - 2) / m_nFieldWidth;
  m_crColor = HslToRgb(m_dHue, m_dSat, m_dLum);
  m_bBarDrawn = false;
}

void CHslColorPicker::Notify() {
  // An unset colourChanged is skipped.
  if (colourChanged) colourChanged();
}

void CHslColorPicker::mousePressEvent(QMouseEvent* event) {
  // Presses before the first paint are ignored. The drag mode comes from where the press lands and
  // holds until release; a press outside both areas leaves it at 2.
  if (!m_bFieldDrawn || event->button() != Qt::LeftButton) return;
  const QPoint at = event->pos();
  const int bar_right = m_rcBar.left() + m_rcBar.width();
  // A 10-pixel strip to the right of the bar, reaching 5 pixels above and below it, covers the
  // marker, so grabbing the triangle also sets the lightness.
  const QRect strip(bar_right, m_rcBar.top() - 5, 10, m_rcBar.height() + 10);
  if (m_rcBar.contains(at) || strip.contains(at)) {
    m_nDragMode = 0;
    TakeLightness(at.y());
    Notify();
  }
  if (m_rcField.contains(at)) {
    m_nDragMode = 1;
    TakeHueSaturation(at.x(), at.y(), event->modifiers());
    Notify();
  }
  update();
}

void CHslColorPicker::mouseMoveEvent(QMouseEvent* event) {
  // Moves continue in the press's mode even outside the area, and the clamps in the Take methods
  // keep the values in range.
  if (!m_bFieldDrawn || !(event->buttons() & Qt::LeftButton)) return;
  if (m_nDragMode == 0) {
    TakeLightness(event->pos().y());
    Notify();
  } else if (m_nDragMode == 1) {
    TakeHueSaturation(event->pos().x(), event->pos().y(), event->modifiers());
    Notify();
  }
  update();
}

// Releasing any button ends the drag, so later moves change nothing.
void CHslColorPicker::mouseReleaseEvent(QMouseEvent*) { m_nDragMode = 2; }
