// The progress window's state under the progress messages of a run.
#include "app/progress_window.h"

#include "platform/run_status.h"

// Codes 0, 1, 2 and 5 break to the end, which shows the window as a progress window. Codes 3 and 4
// and unknown codes return early.
void ProgressWindowState::OnRunStatus(int code, long long value, const std::string& text) {
  switch (code) {
    case RUNSTATUS_POSITION:
      position_ = value;
      break;
    case RUNSTATUS_RANGE:
      range_ = value;
      break;
    case RUNSTATUS_TEXT:
      text_ = text;
      break;
    case RUNSTATUS_NOTE:
      notes_.push_back(text);
      break;
    case RUNSTATUS_MAPPING_DONE:
    case RUNSTATUS_GROUPING_DONE:
      // done is called before the visibility changes.
      if (done_) done_(code);
      visible_ = !notes_.empty();
      holds_warnings_ = visible_;
      if (holds_warnings_) text_ = kRunEndedText;
      return;
    default:
      return;
  }
  visible_ = true;
  holds_warnings_ = false;
}

void ProgressWindowState::ShowWarnings(const std::string& text,
                                       const std::vector<std::string>& warnings) {
  // An empty list leaves the state as it was.
  if (warnings.empty()) return;
  notes_ = warnings;
  text_ = text;
  visible_ = true;
  holds_warnings_ = true;
}
