// The progress window of a run: a modeless window with the status text of the current stage
// and a progress bar, and below them the notes of the run (warnings on its input files) when it
// has any; shown by the first progress message of a run and hidden when the run ends, unless it
// holds notes: it then stays, with a "Close" button, until the user closes it. It also shows the
// warnings on the files of a reopened project.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/progress_window.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class DlgProgress : public QDialog {
 public:
  explicit DlgProgress(QWidget* parent = nullptr);

  // Handles one progress message: 0 the bar's position, 1 its range 0..value, 2 the status
  // text, 5 a note, each showing the window; 3 and 4 hide it unless it holds notes; other codes
  // do nothing.
  void OnRunStatus(int code, long long value, const std::string& text);
  // Empties the notes before a new run.
  void ClearNotes();
  // Shows warnings on files read outside a run, with the text that says what was read.
  void ShowWarnings(const std::string& text, const std::vector<std::string>& warnings);
  // Closing the window (its button, the title bar or Escape) hides it until the next run.
  void reject() override;

  const ProgressWindowState& state() const { return state_; }

  QProgressBar* m_progress = nullptr;
  QLineEdit* m_status = nullptr;
  QPlainTextEdit* m_notes = nullptr;
  QPushButton* m_close = nullptr;

 private:
  // Shows the state in the controls and the window when the state is visible.
  void Refresh();

  ProgressWindowState state_;
};
