// The dialogs of a linkage-grouping project: "Open Data for Linkage Grouping" chooses the
// marker data file to group and the two files that receive the grouped map and marker data;
// "Configuration for Linkage Grouping" edits the grouping options before each run.
#pragma once

#include <QDialog>
#include <string>

#include "gui/file_dialogs.h"
#include "settings/linkage_settings.h"

class QButtonGroup;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class DlgLinkageData : public ProjectFileDialog {
 public:
  DlgLinkageData();
  std::string MarkerPath() const;
  std::string MapPath() const;
  std::string ResultPath() const;
  // The message when a path is missing (MissingFilesMessage).
  std::string MissingFiles() const;

  QLineEdit* m_editMarker = nullptr;
  QLineEdit* m_editMap = nullptr;
  QLineEdit* m_editResult = nullptr;
};

class DlgLinkageSetting : public QDialog {
 public:
  DlgLinkageSetting();
  // Loads the six fields; the edit of the criterion not chosen is disabled.
  void Load(const LinkageSettings& settings);
  // The fields stored into a copy of base.
  LinkageSettings Values(const LinkageSettings& base) const;
  // "P Value" (0) or "Genetic Distance" (1): enables the edit of the criterion chosen.
  void SetCriterion(int criterion);

  QLineEdit* m_dFilterLevel = nullptr;
  QLineEdit* m_dGroupingLevel = nullptr;
  QLineEdit* m_dCriticalDistance = nullptr;
  QSpinBox* m_nMinGroupSize = nullptr;
  QRadioButton* m_haldane = nullptr;
  QRadioButton* m_kosambi = nullptr;
  QRadioButton* m_pValue = nullptr;
  QRadioButton* m_distance = nullptr;

  void accept() override;
};
