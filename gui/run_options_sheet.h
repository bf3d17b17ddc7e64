// The "Config" sheet shown before every run: four pages that edit the analysis options
// (general switches, genome scan windows, significance levels, output). The caller loads the
// pages from the settings before the sheet opens and stores them back after "OK"; "OK" is
// refused while a field holds no number or a value a run cannot use, with the field named.
#pragma once

#include <QDialog>
#include <string>

#include "settings/analysis_settings.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class PreDlgConGeneral : public QWidget {
 public:
  PreDlgConGeneral();
  // The edits follow their check boxes: enabled while checked.
  void OnInitDialog();

  QSpinBox* m_nGibbsSize = nullptr;
  QCheckBox* m_bMCMC = nullptr;
  QCheckBox* m_bPermutation = nullptr;
  QCheckBox* m_bShowFValues = nullptr;
  QSpinBox* m_nPermutationTimes = nullptr;
  QCheckBox* m_bMapEpistasis = nullptr;
  QCheckBox* m_bScan2D = nullptr;
  QCheckBox* m_bHighOrder = nullptr;
  QCheckBox* m_bSuperior = nullptr;
};

class CPreConfigWondowPage : public QWidget {
 public:
  CPreConfigWondowPage();
  QLineEdit* m_dFiltrationWindow = nullptr;
  QLineEdit* m_dTestingWindow = nullptr;
  QLineEdit* m_dWalkSpeed = nullptr;
};

class CPreConfigSLPage : public QWidget {
 public:
  CPreConfigSLPage();
  QLineEdit* m_dSLEffect = nullptr;
  QLineEdit* m_dSLCandidate = nullptr;
  QLineEdit* m_dSLPutative = nullptr;
};

class CPreConfigPrecisionPage : public QWidget {
 public:
  CPreConfigPrecisionPage();
  QSpinBox* m_nPrecision = nullptr;
  QCheckBox* m_bShowAllPeaks = nullptr;
};

class CPreConfigPropertySheet : public QDialog {
 public:
  // Tab order: General, Genome Scan Configuration, Significance Level Configuration, Output
  // Configuration; first_page is shown first.
  explicit CPreConfigPropertySheet(const QString& caption = "Config", int first_page = 0);

  // Loads every field from the settings (the MCMC and permutation switches on when their
  // counts are above 0).
  void Load(const AnalysisSettings& settings);
  // The settings with the fields' values stored into a copy of base: 0 permutations without
  // "Permutation", a Gibbs sample size of 0 without "MCMC". Empty problem when every field holds
  // a usable value; else the message naming the first bad field, and page is set to its page.
  AnalysisSettings Values(const AnalysisSettings& base, std::string& problem, int& page) const;
  // "OK": checks the fields against the loaded settings; a bad field shows its message, turns
  // to its page and keeps the sheet open. Returns whether the sheet was accepted.
  bool TryAccept();
  // The accepted values (valid after TryAccept returned true).
  const AnalysisSettings& Accepted() const { return accepted_; }

  void accept() override { TryAccept(); }

  QTabWidget* m_tabs = nullptr;
  PreDlgConGeneral* m_general = nullptr;
  CPreConfigWondowPage* m_window = nullptr;
  CPreConfigSLPage* m_levels = nullptr;
  CPreConfigPrecisionPage* m_precision = nullptr;

 private:
  AnalysisSettings loaded_;
  AnalysisSettings accepted_;
};

// The page of the sheet that edits the field a settings message names (0 to 3).
int PageOfProblem(const std::string& problem);
