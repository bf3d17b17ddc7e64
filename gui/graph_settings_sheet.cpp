// The graph settings sheet and its three pages.
#include "gui/graph_settings_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "graphs/plot_scene.h"
#include "gui/project_document.h"
#include "gui/shell_hooks.h"
#include "numerics/error.h"

namespace {

// Each entry ties a check box to an int member of CPlotScene through a pointer to member. The
// control value is the key in m_flags, so two entries with the same control would share one box.
struct FlagControl {
  int control;
  const char* caption;
  bool visible;
  int CPlotScene::*member;
};

// The display flags in the order of the page; the hidden ones pass their scene value through.
const FlagControl kFlags[] = {
    {1033, "Show All the Markers", true, &CPlotScene::m_bShowAllMarkers},
    {1049, "Show M D Text", false, &CPlotScene::m_bShowMDText},
    {1034, "Show P and R", false, &CPlotScene::m_bShowPR},
    {1038, "Show  Value", true, &CPlotScene::m_bShowValue},
    {1036, "Show Environment", false, &CPlotScene::m_bShowEnv},
    {1037, "Show Environment value", false, &CPlotScene::m_bShowEnvValue},
    {1040, "Show Effect Name", false, &CPlotScene::m_bShowEffectName},
    {1043, "Show QTL Position", true, &CPlotScene::m_bShowQtlPos},
    {1048, "Show QTL Position S.I", true, &CPlotScene::m_bShowQtlPosSI},
    {1039, "Not Show Effect", false, &CPlotScene::m_bNotShowEffect},
    {1035, "Show Mark", false, &CPlotScene::m_bShowMark},
    {1041, "Show P and R", false, &CPlotScene::m_bShowPR2},
    {1053, "Show  Value", false, &CPlotScene::m_bShowValue2},
    {1042, "Show Environment", false, &CPlotScene::m_bShowEnv2},
    {1046, "Show Effect Name", false, &CPlotScene::m_bShowEffectName2},
    {1047, "Show Epistasis Name", false, &CPlotScene::m_bShowEpiName},
    {1050, "Show Position", false, &CPlotScene::m_bShowPos},
    {1051, "Show Range", false, &CPlotScene::m_bShowRange},
    {1044, "Show  Epistasis", true, &CPlotScene::m_bShowEpistasis},
    {1054, "Show  Arrow", false, &CPlotScene::m_bShowArrow},
    {1055, "Show  Omitted", true, &CPlotScene::m_bShowOmitted},
};

// Qt clamps setValue to the range. A scene value above max, such as 12000 for a chromosome length
// limited to 10000, is shown as 10000 and stored back as 10000 on OK; a negative value becomes 0.
QDoubleSpinBox* SizeBox(double max) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0, max);
  box->setDecimals(3);
  return box;
}

// This is one colour channel, 0 to 255.
QSpinBox* ByteBox() {
  auto* box = new QSpinBox;
  box->setRange(0, 255);
  return box;
}

// Row k of the colour page reads and writes member k. The rows are background, axis, text and
// line, in the order of the page's buttons, and row 0 is the one the picking page feeds.
std::array<int, 3> CPlotScene::*const kColourMembers[4] = {
    &CPlotScene::m_nBkColor, &CPlotScene::m_nAxisColor, &CPlotScene::m_nTextColor,
    &CPlotScene::m_nLineColor};

// The swatch of the picking page: the new colour above the old one, framed.
class ColourSwatch : public QWidget {
 public:
  // The swatch keeps a reference to its page and reads the page's fields at each paint. It must
  // not outlive the page, and callers must update() it after changing them.
  explicit ColourSwatch(const CBkColorSetting& page) : page_(page) { setFixedSize(60, 60); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect all = rect();
    // The upper half gets the rounded-up half: 60 pixels split 30/30, and 61 would split 31/30.
    const int half = all.height() - all.height() / 2;
    painter.fillRect(QRect(0, 0, all.width(), half),
                     QColor(page_.m_nRed, page_.m_nGreen, page_.m_nBlue));
    painter.fillRect(QRect(0, half, all.width(), all.height() - half),
                     QColor(RedOf(page_.m_crOld), GreenOf(page_.m_crOld), BlueOf(page_.m_crOld)));
    painter.setPen(Qt::black);
    // Shrinking the rectangle by one pixel keeps the 1-pixel frame inside the widget. The light
    // top-left lines and dark bottom-right lines inside it draw a bevel.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(1, 1, all.width() - 2, 1);
    painter.drawLine(1, 1, 1, all.height() - 2);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(1, all.height() - 2, all.width() - 2, all.height() - 2);
    painter.drawLine(all.width() - 2, 1, all.width() - 2, all.height() - 2);
  }

 private:
  const CBkColorSetting& page_;
};

}  // namespace

DlgCoravelSetting::DlgCoravelSetting() {
  auto* layout = new QHBoxLayout(this);
  auto* display = new QGroupBox("Display");
  auto* checks = new QVBoxLayout(display);
  // The boxes are made without a parent; adding them to the group's layout makes them children of
  // the dialog.
  for (const FlagControl& flag : kFlags) {
    auto* box = new QCheckBox(flag.caption);
    checks->addWidget(box);
    box->setVisible(flag.visible);
    m_flags[flag.control] = box;
  }
  auto* size = new QGroupBox("Size");
  auto* form = new QFormLayout(size);
  m_dChrSpace = SizeBox(100000);
  m_dEffectSize = SizeBox(1000000);
  m_dChrLength = SizeBox(10000);
  m_dChrWidth = SizeBox(10000000);
  m_nZoomEffect = new QSpinBox;
  m_nZoomEffect->setRange(0, 10000);
  m_fEpiLineWidth = SizeBox(100000);
  form->addRow("Space among Chromosomes", m_dChrSpace);
  form->addRow("Effect Size", m_dEffectSize);
  form->addRow("Chromosome Length", m_dChrLength);
  form->addRow("Chromosome Width", m_dChrWidth);
  form->addRow("Zoom in Effect", m_nZoomEffect);
  form->addRow("Epistasis Line Width", m_fEpiLineWidth);
  layout->addWidget(display);
  layout->addWidget(size);
}

// at() cannot miss, because the constructor put every kFlags control into m_flags. Any non-zero
// member shows as checked.
void DlgCoravelSetting::Load(const CPlotScene& scene) {
  for (const FlagControl& flag : kFlags) m_flags.at(flag.control)->setChecked(scene.*flag.member);
  m_dChrSpace->setValue(scene.m_dChrSpace);
  m_dEffectSize->setValue(scene.m_dEffectSize);
  m_dChrLength->setValue(scene.m_dChrLength);
  m_dChrWidth->setValue(scene.m_dChrWidth);
  m_nZoomEffect->setValue(scene.m_nZoomEffect);
  m_fEpiLineWidth->setValue(scene.m_fEpiLineWidth);
}

// Flags are written as 0 or 1, so any other non-zero scene value comes back as 1. m_dEffectSize2
// is derived here as twice the effect size: 0.5 gives 1.0.
void DlgCoravelSetting::Store(CPlotScene& scene) const {
  for (const FlagControl& flag : kFlags) {
    scene.*flag.member = m_flags.at(flag.control)->isChecked() ? 1 : 0;
  }
  scene.m_dChrSpace = m_dChrSpace->value();
  scene.m_dEffectSize = m_dEffectSize->value();
  scene.m_dEffectSize2 = 2 * scene.m_dEffectSize;
  scene.m_dChrLength = m_dChrLength->value();
  scene.m_dChrWidth = m_dChrWidth->value();
  scene.m_nZoomEffect = m_nZoomEffect->value();
  scene.m_fEpiLineWidth = static_cast<float>(m_fEpiLineWidth->value());
}

// ShowValues at the end makes the boxes and swatch match the initial member values before any
// SetColour.
CBkColorSetting::CBkColorSetting() {
  auto* layout = new QHBoxLayout(this);
  m_picker = new CHslColorPicker;
  m_picker->setMinimumSize(220, 160);
  layout->addWidget(m_picker, 1);
  auto* side = new QVBoxLayout;
  auto* numbers = new QGridLayout;
  const char* captions[6] = {"Red", "Gre", "Blu", "Hue", "Sat", "Lum"};
  for (int k = 0; k < 6; ++k) {
    QSpinBox* box = ByteBox();
    numbers->addWidget(new QLabel(captions[k]), k, 0);
    numbers->addWidget(box, k, 1);
    if (k < 3) {
      m_rgb[k] = box;
      // valueChanged also fires for setValue, which is why OnRgbEdited checks showing_.
      connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { OnRgbEdited(); });
    } else {
      // Hue, saturation and lightness are shown, not edited.
      box->setReadOnly(true);
      box->setButtonSymbols(QAbstractSpinBox::NoButtons);
      m_hsl[k - 3] = box;
    }
  }
  side->addLayout(numbers);
  auto* swatch_row = new QHBoxLayout;
  m_swatch = new ColourSwatch(*this);
  auto* labels = new QVBoxLayout;
  labels->addWidget(new QLabel("New"));
  labels->addWidget(new QLabel("Old"));
  swatch_row->addWidget(m_swatch);
  swatch_row->addLayout(labels);
  side->addLayout(swatch_row);
  side->addStretch();
  layout->addLayout(side);
  m_picker->colourChanged = [this] { OnPickerChanged(); };
  ShowValues();
}

// m_crOld is set only here. The lower half of the swatch therefore keeps the colour the page was
// given, while the upper half follows edits.
void CBkColorSetting::SetColour(ColourRef colour) {
  m_crOld = colour;
  m_nRed = RedOf(colour);
  m_nGreen = GreenOf(colour);
  m_nBlue = BlueOf(colour);
  RgbToHsl(colour, m_dH, m_dS, m_dL);
  ShowValues();
}

void CBkColorSetting::ShowValues() {
  // Without this guard, setting the red box would run OnRgbEdited. It would read the green and
  // blue boxes before they are updated and overwrite the members.
  showing_ = true;
  m_rgb[0]->setValue(m_nRed);
  m_rgb[1]->setValue(m_nGreen);
  m_rgb[2]->setValue(m_nBlue);
  const double hsl[3] = {m_dH, m_dS, m_dL};
  // Hue, saturation and lightness are scaled by 255 and rounded half up: 0.5 gives 128.
  for (int k = 0; k < 3; ++k) m_hsl[k]->setValue(static_cast<int>(hsl[k] * 255 + 0.5));
  showing_ = false;
  m_swatch->update();
}

// Both RGB and HSL come from the picker, so nothing is recomputed here. repaint() paints the
// swatch at once, and colourChanged lets the sheet copy the colour.
void CBkColorSetting::OnPickerChanged() {
  const ColourRef colour = m_picker->GetColor();
  m_nRed = RedOf(colour);
  m_nGreen = GreenOf(colour);
  m_nBlue = BlueOf(colour);
  m_picker->GetHSL(m_dH, m_dS, m_dL);
  ShowValues();
  m_swatch->repaint();
  if (colourChanged) colourChanged();
}

// HSL is recomputed from the three channels just read. The picker itself is not moved.
void CBkColorSetting::OnRgbEdited() {
  if (showing_) return;
  m_nRed = m_rgb[0]->value();
  m_nGreen = m_rgb[1]->value();
  m_nBlue = m_rgb[2]->value();
  RgbToHsl(Colour(), m_dH, m_dS, m_dL);
  ShowValues();
  if (colourChanged) colourChanged();
}

DlgColorSetting::DlgColorSetting() {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* buttons[4] = {"Back Colour", "Axis Colour", "Text Colour", "Line Colour"};
  for (int row = 0; row < 4; ++row) {
    m_buttons[row] = new QPushButton(buttons[row]);
    grid->addWidget(m_buttons[row], row, 0);
    const char* names[3] = {"R:", "G:", "B:"};
    for (int c = 0; c < 3; ++c) {
      m_colours[row][c] = ByteBox();
      grid->addWidget(new QLabel(names[c]), row, 1 + 2 * c);
      grid->addWidget(m_colours[row][c], row, 2 + 2 * c);
    }
    // Each click opens a fresh picking page started at the row's current RGB. The row changes only
    // when the pick_colour hook exists and returns true; a cancel or a missing hook leaves it as
    // it was.
    connect(m_buttons[row], &QPushButton::clicked, this, [this, row] {
      CBkColorSetting page;
      page.SetColour(RowColour(row));
      if (shell_hooks().pick_colour && shell_hooks().pick_colour(page)) {
        SetRowColour(row, page.Colour());
      }
    });
  }
  layout->addLayout(grid);
  auto* form = new QFormLayout;
  m_nTextFontSize = new QSpinBox;
  m_nTextFontSize->setRange(0, 100);
  m_cbFont = new QComboBox;
  // The item index is the scene's font type minus one, so types 1 to 3 map to these three entries.
  m_cbFont->addItems({"VTK_ARIAL", "VTK_COURIER", "VTK_TIMES"});
  form->addRow("Text Font Size:", m_nTextFontSize);
  form->addRow("Text Font Family:", m_cbFont);
  layout->addLayout(form);
  layout->addStretch();
}

ColourRef DlgColorSetting::RowColour(int row) const {
  return PackRgb(m_colours[row][0]->value(), m_colours[row][1]->value(),
                 m_colours[row][2]->value());
}

void DlgColorSetting::SetRowColour(int row, ColourRef colour) {
  m_colours[row][0]->setValue(RedOf(colour));
  m_colours[row][1]->setValue(GreenOf(colour));
  m_colours[row][2]->setValue(BlueOf(colour));
}

void DlgColorSetting::Load(const CPlotScene& scene) {
  for (int row = 0; row < 4; ++row) {
    const std::array<int, 3>& colour = scene.*kColourMembers[row];
    for (int c = 0; c < 3; ++c) m_colours[row][c]->setValue(colour[c]);
  }
  m_nTextFontSize->setValue(scene.m_nFontSize);
  m_cbFont->setCurrentIndex(scene.m_nFontType - 1);
}

// Font type and size reach the scene's text property at once, and that property is given to both
// the title and the labels of the scalar bar.
void DlgColorSetting::Store(CPlotScene& scene) const {
  const int font_index = m_cbFont->currentIndex();
  scene.SetFontType(font_index + 1);
  scene.m_nFontSize = m_nTextFontSize->value();
  scene.m_pTextProp->SetFontSize(scene.m_nFontSize);
  scene.m_pScalarBar->SetTitleTextProperty(scene.m_pTextProp);
  scene.m_pScalarBar->SetLabelTextProperty(scene.m_pTextProp);
  for (int row = 0; row < 4; ++row) {
    std::array<int, 3>& colour = scene.*kColourMembers[row];
    for (int c = 0; c < 3; ++c) colour[c] = m_colours[row][c]->value();
  }
}

// The pages are made without a parent; addTab makes them children of the tab widget.
CGraphSettingSheet::CGraphSettingSheet() {
  setWindowTitle("Setting");
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget;
  m_config = new DlgCoravelSetting;
  m_colour = new DlgColorSetting;
  m_picking = new CBkColorSetting;
  m_tabs->addTab(m_config, "Graphic Configuration");
  m_tabs->addTab(m_colour, "Colour Setting");
  m_tabs->addTab(m_picking, "Color Picking");
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The picked colour is the background colour of the graphs.
  m_picking->colourChanged = [this] { m_colour->SetRowColour(0, m_picking->Colour()); };
}

// The picking page starts from the scene's background colour, packed from its three channels.
void CGraphSettingSheet::Load(const CPlotScene& scene) {
  m_config->Load(scene);
  m_colour->Load(scene);
  const std::array<int, 3>& back = scene.m_nBkColor;
  m_picking->SetColour(PackRgb(back[0], back[1], back[2]));
}

// The picking page has nothing of its own to store; its colour reaches the scene through row 0 of
// the colour page.
void CGraphSettingSheet::Store(CPlotScene& scene) const {
  m_colour->Store(scene);
  m_config->Store(scene);
}

bool OnConfig(ProjectDocument& document) {
  CPlotScene& scene = document.m_scene;
  CGraphSettingSheet sheet;
  sheet.Load(scene);
  const bool confirmed = shell_hooks().graph_settings && shell_hooks().graph_settings(sheet);
  // Settings are stored and marked configured before drawing. A drawing error is only shown and
  // does not undo them, and the result still reports confirmed.
  if (confirmed) {
    sheet.Store(scene);
    document.m_bGraphConfigured = 1;
    try {
      scene.Draw();
    } catch (const Error& error) {
      ShowMessage(error.what());
    }
  }
  // The views are refreshed whether the sheet was confirmed or cancelled.
  if (scene.m_updateViews) scene.m_updateViews();
  return confirmed;
}
