// The "Setting" sheet of the graph settings: the display flags and sizes of the graphs
// ("Graphic Configuration"), the four colours with the text font ("Colour Setting"), and the
// HSL colour picker ("Color Picking"), whose colour is the background colour of the graphs.
// The sheet is loaded from the document's scene; "OK" writes it back and draws the current
// graph again.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <map>

#include "gui/hsl_color_picker.h"

class CPlotScene;
class ProjectDocument;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QTabWidget;

class DlgCoravelSetting : public QWidget {
 public:
  DlgCoravelSetting();
  void Load(const CPlotScene& scene);
  void Store(CPlotScene& scene) const;

  // One check box per display flag, by its caption's control number.
  std::map<int, QCheckBox*> m_flags;
  QDoubleSpinBox* m_dChrSpace = nullptr;
  QDoubleSpinBox* m_dEffectSize = nullptr;
  QDoubleSpinBox* m_dChrLength = nullptr;
  QDoubleSpinBox* m_dChrWidth = nullptr;
  QSpinBox* m_nZoomEffect = nullptr;
  QDoubleSpinBox* m_fEpiLineWidth = nullptr;
};

// The "Color Picking" page: the picker, the picked colour as red, green, blue and as hue,
// saturation, lightness (0 to 255 each), and a swatch with the new colour above the old one.
class CBkColorSetting : public QWidget {
 public:
  CBkColorSetting();
  // Shows the colour as the new and the old one.
  void SetColour(ColourRef colour);
  ColourRef Colour() const { return PackRgb(m_nRed, m_nGreen, m_nBlue); }
  // Called when the picked colour changes (by the picker or the red, green, blue boxes).
  std::function<void()> colourChanged;

  CHslColorPicker* m_picker = nullptr;
  int m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
  ColourRef m_crOld = 0;
  double m_dH = 0, m_dS = 0, m_dL = 0;
  std::array<QSpinBox*, 3> m_rgb{};
  std::array<QSpinBox*, 3> m_hsl{};
  QWidget* m_swatch = nullptr;

 private:
  // The picker's colour became the picked colour.
  void OnPickerChanged();
  // A red, green or blue box changed the picked colour.
  void OnRgbEdited();
  // The six boxes and the swatch show the picked colour.
  void ShowValues();
  bool showing_ = false;
};

class DlgColorSetting : public QWidget {
 public:
  DlgColorSetting();
  void Load(const CPlotScene& scene);
  void Store(CPlotScene& scene) const;

  // Red, green, blue of the background, axis, text and line colours, 0 to 255 each.
  std::array<std::array<QSpinBox*, 3>, 4> m_colours{};
  QSpinBox* m_nTextFontSize = nullptr;
  // "VTK_ARIAL", "VTK_COURIER", "VTK_TIMES": the font index 0, 1, 2.
  QComboBox* m_cbFont = nullptr;
  std::array<class QPushButton*, 4> m_buttons{};
  // The colour of a row (0 background, 1 axis, 2 text, 3 line) as the boxes hold it.
  ColourRef RowColour(int row) const;
  void SetRowColour(int row, ColourRef colour);
};

class CGraphSettingSheet : public QDialog {
 public:
  CGraphSettingSheet();
  // Loads the pages from the scene's settings.
  void Load(const CPlotScene& scene);
  // Writes every page into the scene's settings: flags, sizes, font, colours.
  void Store(CPlotScene& scene) const;

  QTabWidget* m_tabs = nullptr;
  DlgCoravelSetting* m_config = nullptr;
  DlgColorSetting* m_colour = nullptr;
  CBkColorSetting* m_picking = nullptr;
};

// "Config": shows the sheet for the document's scene; after "OK" the settings are written into
// the scene and the current graph is drawn again. Returns whether the sheet was confirmed.
bool OnConfig(ProjectDocument& document);
