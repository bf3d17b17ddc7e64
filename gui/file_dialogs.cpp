// The project file dialogs.
#include "gui/file_dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cctype>

namespace {

// Both filters use the file chooser's syntax: entries are separated by ";;", and the first entry
// is the one selected when the chooser opens.
const QString kResultFilter = "Result File(*.crv);;All Files(*.*)";
const QString kMapFilter = "Map File(*.map);;All Files(*.*)";

}  // namespace

std::string ProposedResultPath(const std::string& data_path) {
  // The cut is made at the last dot anywhere in the path, not only in the file name. For example,
  // "dir.v2/pop" gives "dir." + "crv" = "dir.crv", and "pop.txt" keeps its dot (dot + 1) and gives
  // "pop.crv".
  const std::size_t dot = data_path.rfind('.');
  if (dot == std::string::npos) return "crv";
  return data_path.substr(0, dot + 1) + "crv";
}

// This is called each time a chooser opens, through the rows' filter callbacks, so it follows the
// format checked at that moment. Any value not named below gets the ".txt" filter.
QString DataFileFilter(FileDialect format) {
  switch (format) {
    case FileDialect::qtl_cartographer:
      return "Data File(*.cro);;All Files(*.*)";
    case FileDialect::mapmaker:
      return "Data File(*.raw);;All Files(*.*)";
    default:
      return "Data File(*.txt);;All Files(*.*)";
  }
}

std::string MissingFilesMessage(const std::vector<NamedPath>& files) {
  std::vector<std::string> missing;
  for (const NamedPath& file : files) {
    if (file.path.empty()) missing.push_back(file.name);
  }
  // When nothing is missing the message is empty, which is how callers tell that every path is
  // given.
  if (missing.empty()) return std::string();
  std::string names;
  // Names are joined as in a sentence, with " and " only before the last. For {map, result} this
  // gives "the map file and the result file", then "The map file and the result file are
  // missing.".
  for (std::size_t k = 0; k < missing.size(); ++k) {
    if (k > 0) names += k + 1 == missing.size() ? " and " : ", ";
    names += missing[k];
  }
  // Only the first letter of the joined text is raised, because the names start in lower case.
  names[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(names[0])));
  return "Please open all the three files!\n" + names + (missing.size() == 1 ? " is" : " are") +
         " missing.\n";
}

ProjectFileDialog::ProjectFileDialog(const QString& caption) { setWindowTitle(caption); }

// The edit and button are children of the dialog, which deletes them. The button goes in column 0
// of the given row and the edit in column 1.
QLineEdit* ProjectFileDialog::AddPathRow(QGridLayout* grid, int row, const QString& button_text,
                                         int max_length, std::function<QString()> filter, bool save,
                                         std::function<void(const QString&)> chosen) {
  auto* edit = new QLineEdit(this);
  edit->setMaxLength(max_length);
  edit->setMinimumWidth(360);
  auto* button = new QPushButton(button_text, this);
  grid->addWidget(button, row, 0);
  grid->addWidget(edit, row, 1);
  // filter() is called at click time, not when the row is built, so a filter that reads m_nFormat
  // sees the radio checked now.
  connect(button, &QPushButton::clicked, this, [this, edit, filter, save, chosen] {
    // Save choosers skip the overwrite question, because choosing here only fills the edit and
    // nothing is written.
    const QString path =
        save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter(), nullptr,
                                            QFileDialog::DontConfirmOverwrite)
             : QFileDialog::getOpenFileName(this, QString(), QString(), filter());
    if (path.isEmpty()) return;  // cancelled: nothing changes
    // The edit is filled before chosen runs. setText does not emit textEdited, so a chosen file
    // never reaches handlers of typing such as TypeDataPath.
    edit->setText(path);
    if (chosen) chosen(path);
  });
  return edit;
}

// Button ids are caption indices, and each id is cast to FileDialect, so caption k must sit at the
// enumerator whose value is k. Only clicks update m_nFormat; setChecked does not.
void ProjectFileDialog::AddFormatRadios(QVBoxLayout* box, const std::vector<QString>& captions) {
  auto* group = new QButtonGroup(this);
  for (std::size_t k = 0; k < captions.size(); ++k) {
    auto* radio = new QRadioButton(captions[k], this);
    radio->setChecked(k == 0);
    group->addButton(radio, static_cast<int>(k));
    box->addWidget(radio);
  }
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { m_nFormat = static_cast<FileDialect>(id); });
}

// OK accepts without looking at the paths; callers check MissingFiles after the dialog returns.
void ProjectFileDialog::AddButtons(QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

namespace {

// This list is shared by both reading dialogs, so its order fixes the format ids 0, 1 and 2 for
// each of them.
const std::vector<QString> kReadFormats = {"Coravel Data Format", "QTL Cartographer OUT Format",
                                           "MapMaker/QTL Data Format"};

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

DlgOpenSourceFiles::DlgOpenSourceFiles() : ProjectFileDialog("Open Source Files for QTL Mapping") {
  auto* layout = new QVBoxLayout(this);
  auto* sources = new QGroupBox("Source Files", this);
  auto* source_layout = new QVBoxLayout(sources);
  AddFormatRadios(source_layout, kReadFormats);
  auto* grid = new QGridLayout;
  source_layout->addLayout(grid);
  m_editMap = AddPathRow(
      grid, 0, "Map File...", 1000, [] { return kMapFilter; }, false);
  m_editData = AddPathRow(
      grid, 1, "Data File...", 1000, [this] { return DataFileFilter(m_nFormat); }, false,
      [this](const QString& path) { ChooseDataFile(path); });
  layout->addWidget(sources);
  auto* result_grid = new QGridLayout;
  m_editResult = AddPathRow(
      result_grid, 0, "Result File...", 1000, [] { return kResultFilter; }, true);
  layout->addLayout(result_grid);
  AddButtons(layout);
  // textEdited fires only for typing. The setText in ChooseDataFile therefore does not loop back
  // into TypeDataPath.
  connect(m_editData, &QLineEdit::textEdited, this,
          [this](const QString& path) { TypeDataPath(path); });
}

// This sets the data edit too, so it also works when called directly. Unlike typing, it always
// replaces the result path, even one the user typed.
void DlgOpenSourceFiles::ChooseDataFile(const QString& path) {
  m_editData->setText(path);
  proposed_ = QString::fromStdString(ProposedResultPath(path.toStdString()));
  m_editResult->setText(proposed_);
}

void DlgOpenSourceFiles::TypeDataPath(const QString& path) {
  const QString result = m_editResult->text();
  // The result follows the data path only while it is empty or still equals the last proposal.
  // Once the user edits it, it stays.
  if (!result.isEmpty() && result != proposed_) return;  // the user's own result path stays
  // A file name still being typed proposes a result once it has its extension.
  const std::string typed = path.toStdString();
  // Only a dot after the last "/" or "\" counts, so a dot in a folder name proposes nothing.
  // Typing "C:\data\pop" clears the proposal; typing "C:\data\pop.t" proposes "C:\data\pop.crv".
  const std::size_t slash = typed.find_last_of("/\\");
  const bool named = typed.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
  proposed_ = named ? QString::fromStdString(ProposedResultPath(typed)) : QString();
  m_editResult->setText(proposed_);
}

std::string DlgOpenSourceFiles::MissingFiles() const {
  return MissingFilesMessage(
      {{"the map file", MapPath()}, {"the data file", DataPath()}, {"the result file", ResultPath()}});
}

std::string DlgOpenSourceFiles::MapPath() const { return Text(m_editMap); }
std::string DlgOpenSourceFiles::DataPath() const { return Text(m_editData); }
std::string DlgOpenSourceFiles::ResultPath() const { return Text(m_editResult); }

// Unlike the first dialog, the result row opens an Open chooser, the data path may be 10000
// characters, and no result path is proposed.
DlgImportFiles::DlgImportFiles() : ProjectFileDialog("Import Files") {
  auto* layout = new QVBoxLayout(this);
  auto* sources = new QGroupBox("Source Files", this);
  auto* source_layout = new QVBoxLayout(sources);
  AddFormatRadios(source_layout, kReadFormats);
  auto* grid = new QGridLayout;
  source_layout->addLayout(grid);
  m_editMap = AddPathRow(
      grid, 0, "Map File...", 1000, [] { return kMapFilter; }, false);
  m_editData = AddPathRow(
      grid, 1, "Data File ...", 10000, [this] { return DataFileFilter(m_nFormat); }, false);
  layout->addWidget(sources);
  auto* result_grid = new QGridLayout;
  m_editResult = AddPathRow(
      result_grid, 0, "Result File...", 1000, [] { return kResultFilter; }, false);
  layout->addLayout(result_grid);
  AddButtons(layout);
}

std::string DlgImportFiles::ResultPath() const { return Text(m_editResult); }
std::string DlgImportFiles::MapPath() const { return Text(m_editMap); }
std::string DlgImportFiles::DataPath() const { return Text(m_editData); }
// The message names the result file first, then the map and the data file.
std::string DlgImportFiles::MissingFiles() const {
  return MissingFilesMessage(
      {{"the result file", ResultPath()}, {"the map file", MapPath()}, {"the data file", DataPath()}});
}

// There are only two formats here, so m_nFormat is own or the value of id 1. Both rows are Save
// choosers.
DlgExportData::DlgExportData() : ProjectFileDialog("Export Source Data") {
  auto* layout = new QVBoxLayout(this);
  AddFormatRadios(layout, {"Export Source Data in Coravel Data Format",
                           "Export Source Data in QTL Cartographer OUT Format"});
  auto* grid = new QGridLayout;
  m_editMap = AddPathRow(
      grid, 0, "Map File...", 10000, [] { return kMapFilter; }, true);
  m_editData = AddPathRow(
      grid, 1, "Data File...", 10000,
      [this] {
        // Any format other than own gets the QTL Cartographer ".cro" filter.
        return m_nFormat == FileDialect::own ? DataFileFilter(FileDialect::own)
                                             : DataFileFilter(FileDialect::qtl_cartographer);
      },
      true);
  layout->addLayout(grid);
  AddButtons(layout);
}

std::string DlgExportData::MapPath() const { return Text(m_editMap); }
std::string DlgExportData::DataPath() const { return Text(m_editData); }
std::string DlgExportData::MissingFiles() const {
  // With both paths empty, the full message is "Please open all the three files!\nThe map file and
  // the data file are missing.\n", and what follows its first "\n" is kept.
  const std::string message =
      MissingFilesMessage({{"the map file", MapPath()}, {"the data file", DataPath()}});
  // Two files here: the line that names them is the message.
  return message.empty() ? message : message.substr(message.find('\n') + 1);
}
