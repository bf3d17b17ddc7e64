// The dialogs of a linkage-grouping project.
#include "gui/grouping_dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <sstream>

#include "gui/shell_hooks.h"

namespace {

// Filter strings in the Qt file-dialog form: name and pattern pairs separated by ";;", with "All
// Files" as the fallback entry.
const QString kDataFilter = "Data File(*.txt);;All Files(*.*)";
const QString kMapFilter = "Map File(*.map);;All Files(*.*)";

// Returns the text exactly as typed, spaces included; only the numeric readers trim it.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Uses twelve significant digits in 'g' form, so a level such as 0.05 loads as "0.05" and a very
// small one switches to exponent form.
QString Number(double value) { return QString::number(value, 'g', 12); }

// The number of an edit within [low, high]; false (with the message shown) otherwise.
bool ReadNumber(const QLineEdit* edit, double low, double high, double& value) {
  bool ok = false;
  value = edit->text().trimmed().toDouble(&ok);
  if (ok && value >= low && value <= high) return true;
  // The stream prints the bounds in its default form, so a bound of 1e6 appears as "1e+06" in the
  // message.
  std::ostringstream text;
  text << "Please enter a number between " << low << " and " << high << ".";
  ShowMessage(text.str());
  return false;
}

}  // namespace

// Builds three path rows: the marker file alone at row 0 of the source box, and the map and result
// files at rows 0 and 1 of the result box. Only the source row passes false as the last argument.
DlgLinkageData::DlgLinkageData() : ProjectFileDialog("Open Data for Linkage Grouping") {
  auto* layout = new QVBoxLayout(this);
  auto* source = new QGroupBox("Source File", this);
  auto* source_grid = new QGridLayout(source);
  m_editMarker = AddPathRow(
      source_grid, 0, "Marker Data File ...", 1000, [] { return kDataFilter; }, false);
  auto* results = new QGroupBox("Result Files", this);
  auto* result_grid = new QGridLayout(results);
  m_editMap = AddPathRow(
      result_grid, 0, "Map File ...", 1000, [] { return kMapFilter; }, true);
  m_editResult = AddPathRow(
      result_grid, 1, "Result File ...", 1000, [] { return kDataFilter; }, true);
  layout->addWidget(source);
  layout->addWidget(results);
  AddButtons(layout);
}

std::string DlgLinkageData::MarkerPath() const { return Text(m_editMarker); }
std::string DlgLinkageData::MapPath() const { return Text(m_editMap); }
std::string DlgLinkageData::ResultPath() const { return Text(m_editResult); }
// Pairs each label with the current text of its edit, in the order marker, map, result, and hands
// the pairs to MissingFilesMessage.
std::string DlgLinkageData::MissingFiles() const {
  return MissingFilesMessage({{"the marker data file", MarkerPath()},
                              {"the map file", MapPath()},
                              {"the result file", ResultPath()}});
}

// This dialog is not a ProjectFileDialog, so it adds its own OK and Cancel buttons at the end. The
// fields stay empty until Load fills them.
DlgLinkageSetting::DlgLinkageSetting() {
  setWindowTitle("Configuration for Linkage Grouping");
  auto* layout = new QVBoxLayout(this);
  auto* filter = new QFormLayout;
  m_dFilterLevel = new QLineEdit(this);
  filter->addRow("Significant Level for Filtering Markers", m_dFilterLevel);
  layout->addLayout(filter);

  // Radio buttons are exclusive among siblings of the same parent, so Haldane/Kosambi form one
  // choice in this box and P Value/Genetic Distance another in the criteria box.
  auto* map_box = new QGroupBox("Map function", this);
  auto* map_layout = new QHBoxLayout(map_box);
  m_haldane = new QRadioButton("Haldane", map_box);
  m_kosambi = new QRadioButton("Kosambi", map_box);
  map_layout->addWidget(m_haldane);
  map_layout->addWidget(m_kosambi);
  layout->addWidget(map_box);

  auto* criteria = new QGroupBox("Grouping criteria", this);
  auto* grid = new QGridLayout(criteria);
  m_pValue = new QRadioButton("P Value", criteria);
  m_distance = new QRadioButton("Genetic Distance", criteria);
  m_dGroupingLevel = new QLineEdit(criteria);
  m_dCriticalDistance = new QLineEdit(criteria);
  grid->addWidget(m_pValue, 0, 0);
  grid->addWidget(m_dGroupingLevel, 0, 1);
  grid->addWidget(m_distance, 1, 0);
  grid->addWidget(m_dCriticalDistance, 1, 1);
  grid->addWidget(new QLabel("cM", criteria), 1, 2);
  layout->addWidget(criteria);
  // clicked is emitted only for a user's click, not for setChecked, so Load calls SetCriterion
  // itself to set which edit is enabled.
  connect(m_pValue, &QRadioButton::clicked, this, [this] { SetCriterion(0); });
  connect(m_distance, &QRadioButton::clicked, this, [this] { SetCriterion(1); });

  auto* size = new QFormLayout;
  m_nMinGroupSize = new QSpinBox(this);
  // setValue clamps any value outside 0 to 1000000 into this range.
  m_nMinGroupSize->setRange(0, 1000000);
  size->addRow("Remove the Linkage Group with Markers Less than", m_nMinGroupSize);
  layout->addLayout(size);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Any nonzero criterion counts as distance: 2 checks Genetic Distance and enables only the
// critical-distance edit.
void DlgLinkageSetting::SetCriterion(int criterion) {
  m_pValue->setChecked(criterion == 0);
  m_distance->setChecked(criterion != 0);
  m_dGroupingLevel->setEnabled(criterion == 0);
  m_dCriticalDistance->setEnabled(criterion != 0);
}

void DlgLinkageSetting::Load(const LinkageSettings& settings) {
  m_dFilterLevel->setText(Number(settings.filter_level));
  m_dGroupingLevel->setText(Number(settings.grouping_level));
  m_dCriticalDistance->setText(Number(settings.critical_distance));
  m_nMinGroupSize->setValue(settings.min_group_size);
  // Both buttons are set explicitly, so exactly one is checked; any nonzero map_function shows
  // Kosambi.
  m_kosambi->setChecked(settings.map_function != 0);
  m_haldane->setChecked(settings.map_function == 0);
  SetCriterion(settings.grouping_criterion);
}

LinkageSettings DlgLinkageSetting::Values(const LinkageSettings& base) const {
  // Starting from base keeps every LinkageSettings field that this dialog does not show.
  LinkageSettings values = base;
  values.filter_level = m_dFilterLevel->text().trimmed().toDouble();
  values.grouping_level = m_dGroupingLevel->text().trimmed().toDouble();
  values.critical_distance = m_dCriticalDistance->text().trimmed().toDouble();
  values.min_group_size = m_nMinGroupSize->value();
  // Before Load, neither button of a pair may be checked, and that stores 0 for both the map
  // function and the criterion.
  values.map_function = m_kosambi->isChecked() ? 1 : 0;
  values.grouping_criterion = m_distance->isChecked() ? 1 : 0;
  return values;
}

void DlgLinkageSetting::accept() {
  // Only the pass or fail of each check matters here: value is overwritten by every check, and the
  // numbers are read again in Values.
  double value = 0;
  // A disabled edit is read all the same.
  if (!ReadNumber(m_dFilterLevel, -1e6, 1e6, value)) return;
  // Checks run in order, and the first failure shows its message and returns. The dialog stays
  // open and the remaining edits go unchecked.
  if (!ReadNumber(m_dGroupingLevel, -1e8, 1e8, value)) return;
  if (!ReadNumber(m_dCriticalDistance, -1e9, 1e9, value)) return;
  QDialog::accept();
}
