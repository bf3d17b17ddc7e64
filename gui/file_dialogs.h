// The dialogs that collect the files of a project: the map, data and result files of a new
// analysis ("Open Source Files for QTL Mapping"), the result, map and data files of an existing
// result ("Import Files"), and where the population data is exported ("Export Source Data").
// Each only collects paths and a format; its caller checks and uses them.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "population/population_codes.h"

class QGridLayout;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// The result path proposed for a data file: every character after the path's last "." removed
// and "crv" appended ("pop.txt" gives "pop.crv"; a path without "." gives "crv").
std::string ProposedResultPath(const std::string& data_path);

// The file-type filter of the data file of a format: own ".txt", QTL Cartographer ".cro",
// MapMaker/QTL ".raw".
QString DataFileFilter(FileDialect format);

// A file of a dialog by its name ("the map file") and the path the dialog holds.
struct NamedPath {
  const char* name;
  std::string path;
};
// The message of a dialog confirmed with paths missing: "Please open all the three files!" and
// a line naming each missing file; empty when every path is given.
std::string MissingFilesMessage(const std::vector<NamedPath>& files);

// A path row of a dialog: its edit, and the file chooser its button opens.
class ProjectFileDialog : public QDialog {
 public:
  // The format of the checked radio button.
  FileDialect m_nFormat = FileDialect::own;

 protected:
  explicit ProjectFileDialog(const QString& caption);
  // An edit limited to max_length characters with a button beside it that opens a file chooser
  // (save: a Save As chooser) with filter() and puts the chosen path into the edit and then
  // calls chosen with it.
  QLineEdit* AddPathRow(QGridLayout* grid, int row, const QString& button_text, int max_length,
                        std::function<QString()> filter, bool save,
                        std::function<void(const QString&)> chosen = nullptr);
  // Radio buttons for the formats, the first checked; a click sets m_nFormat.
  void AddFormatRadios(QVBoxLayout* box, const std::vector<QString>& captions);
  // "OK" and "Cancel".
  void AddButtons(QVBoxLayout* layout);
};

class DlgOpenSourceFiles : public ProjectFileDialog {
 public:
  DlgOpenSourceFiles();
  // The paths as the edits hold them.
  std::string MapPath() const;
  std::string DataPath() const;
  std::string ResultPath() const;
  // What "Data File..." does with the chosen file: the data path and the proposed result path.
  void ChooseDataFile(const QString& path);
  // What typing in the data edit does: the result path follows the typed data path while the
  // result edit is empty or still holds the path proposed.
  void TypeDataPath(const QString& path);
  // The message when a path is missing (MissingFilesMessage).
  std::string MissingFiles() const;

  QLineEdit* m_editMap = nullptr;
  QLineEdit* m_editResult = nullptr;
  QLineEdit* m_editData = nullptr;

 private:
  // The result path last proposed from a data path.
  QString proposed_;
};

class DlgImportFiles : public ProjectFileDialog {
 public:
  DlgImportFiles();
  std::string ResultPath() const;
  std::string MapPath() const;
  std::string DataPath() const;
  std::string MissingFiles() const;

  QLineEdit* m_editResult = nullptr;
  QLineEdit* m_editMap = nullptr;
  QLineEdit* m_editData = nullptr;
};

class DlgExportData : public ProjectFileDialog {
 public:
  DlgExportData();
  std::string MapPath() const;
  std::string DataPath() const;
  std::string MissingFiles() const;

  QLineEdit* m_editMap = nullptr;
  QLineEdit* m_editData = nullptr;
};
