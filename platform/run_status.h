// Progress and completion messages from an analysis to whoever shows them: the terminal
// progress bar of the command line or the progress window of the desktop shell. A message
// is delivered synchronously to the receiver registered for the run; with none registered a
// send does nothing.
#pragma once

#include <functional>
#include <string>

// Message number of the progress message (WM_USER + 200).
inline constexpr int WM_RUNSTATUS = 1224;

// The codes a WM_RUNSTATUS message carries as its first parameter.
enum RunStatusCode {
  RUNSTATUS_POSITION = 0,       // set the progress position to the value
  RUNSTATUS_RANGE = 1,          // set the progress range to 0..value
  RUNSTATUS_TEXT = 2,           // show the program-wide status text
  RUNSTATUS_MAPPING_DONE = 3,   // mapping has finished
  RUNSTATUS_GROUPING_DONE = 4,  // linkage grouping has finished
  // A note of the run (a warning on its input files) for the progress window's list; the
  // desktop's worker relays it with its text, the command line writes it on standard error.
  RUNSTATUS_NOTE = 5,
};

// Receives one message; for RUNSTATUS_TEXT the text is RunStatusText().
using RunStatusReceiver = std::function<void(int code, long long value)>;

// Registers the receiver of the run (an empty function unregisters). Returns the previous one.
RunStatusReceiver SetRunStatusReceiver(RunStatusReceiver receiver);

// Sends WM_RUNSTATUS synchronously: returns once the receiver has handled it.
void SendRunStatus(int code, long long value);

// Sets the program-wide status text and sends code 2.
void SendStatusText(const std::string& text);

// The program-wide status text of code 2.
std::string RunStatusText();

// Registers a receiver for the lifetime of the object and restores the previous one after.
class ScopedRunStatusReceiver {
 public:
  explicit ScopedRunStatusReceiver(RunStatusReceiver receiver)
      : previous_(SetRunStatusReceiver(std::move(receiver))) {}
  ~ScopedRunStatusReceiver() { SetRunStatusReceiver(std::move(previous_)); }
  ScopedRunStatusReceiver(const ScopedRunStatusReceiver&) = delete;
  ScopedRunStatusReceiver& operator=(const ScopedRunStatusReceiver&) = delete;

 private:
  RunStatusReceiver previous_;
};
