// The progress window's state under the progress messages of a run.
#include "app/progress_window.h"

#include "platform/run_status.h"

void ProgressWindowState::OnRunStatus(int code, long long value, const std::string& text) {
  switch (code) {
    case RUNSTATUS_POSITION:
      position_ = value;
      visible_ = true;
      break;
    case RUNSTATUS_RANGE:
      range_ = value;
      visible_ = true;
      break;
    case RUNSTATUS_TEXT:
      text_ = text;
      visible_ = true;
      break;
    case RUNSTATUS_NOTE:
      notes_.push_back(text);
      visible_ = true;
      break;
    case RUNSTATUS_MAPPING_DONE:
    case RUNSTATUS_GROUPING_DONE:
      if (done_) done_(code);
      visible_ = false;
      break;
    default:
      break;
  }
}
