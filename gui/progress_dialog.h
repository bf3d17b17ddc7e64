// The progress window of a run: a modeless window with the status text of the current stage
// and a progress bar, and below them the notes of the run (warnings on its input files) when it
// has any; shown by the first progress message of a run and hidden when the run ends.
#pragma once

#include <QDialog>
#include <string>

#include "app/progress_window.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

class DlgProgress : public QDialog {
 public:
  explicit DlgProgress(QWidget* parent = nullptr);

  // Handles one progress message: 0 the bar's position, 1 its range 0..value, 2 the status
  // text, 5 a note, each showing the window; 3 and 4 hide it; other codes do nothing.
  void OnRunStatus(int code, long long value, const std::string& text);
  // Empties the notes before a new run.
  void ClearNotes();

  const ProgressWindowState& state() const { return state_; }

  QProgressBar* m_progress = nullptr;
  QLineEdit* m_status = nullptr;
  QPlainTextEdit* m_notes = nullptr;

 private:
  // Shows the state in the controls and the window when the state is visible.
  void Refresh();

  ProgressWindowState state_;
};
