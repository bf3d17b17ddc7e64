// What the progress window of a run shows, driven by the WM_RUNSTATUS messages of the analyses
// and the worker: the bar's range and position, the status text, the notes of the run (warnings
// on its input files), whether the window is shown, and the end of a run that hands over to the
// project. A window that holds notes stays open after the run until the user closes it, so that
// the warnings can still be read; it also shows the warnings of the files a project reopens. The
// desktop shell draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ProgressWindowState {
 public:
  // done: called with code 3 (mapping finished) or 4 (linkage grouping finished).
  explicit ProgressWindowState(std::function<void(int code)> done = nullptr)
      : done_(std::move(done)) {}

  // Handles one message: 0 sets the position, 1 the range 0..value, 2 the status text (copied at
  // once), 5 adds the text to the notes, each showing the window; 3 and 4 call done and hide the
  // window unless it holds notes, which then stay to be read (kRunEndedText); other codes do
  // nothing.
  void OnRunStatus(int code, long long value, const std::string& text);
  // A new run starts without the notes of the last one.
  void ClearNotes() { notes_.clear(); }
  // Shows the warnings of files read outside a run (a project reopened) with the text that says
  // so; nothing when there are none.
  void ShowWarnings(const std::string& text, const std::vector<std::string>& warnings);
  // The user closes the window.
  void Close() { visible_ = false; }

  long long range() const { return range_; }
  long long position() const { return position_; }
  const std::string& text() const { return text_; }
  const std::vector<std::string>& notes() const { return notes_; }
  bool visible() const { return visible_; }
  // Whether the window shows warnings after a run (or outside one) rather than a run's progress.
  bool holds_warnings() const { return holds_warnings_; }

  // The status text of a window kept open after the run for its notes.
  static constexpr const char* kRunEndedText = "The run has ended. Notes on its input files:";

 private:
  std::function<void(int code)> done_;
  long long range_ = 100;
  long long position_ = 0;
  std::string text_;
  std::vector<std::string> notes_;
  bool visible_ = false;
  bool holds_warnings_ = false;
};
