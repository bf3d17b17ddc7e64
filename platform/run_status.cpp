// Delivery of progress messages to the registered receiver.
#include "platform/run_status.h"

#include <mutex>

namespace {
// The mutex is recursive because receivers run while it is held, and a receiver of RUNSTATUS_TEXT
// reads RunStatusText on the same thread.
std::recursive_mutex g_run_status_mutex;
RunStatusReceiver g_receiver;
std::string g_status_text;
}  // namespace

RunStatusReceiver SetRunStatusReceiver(RunStatusReceiver receiver) {
  std::lock_guard<std::recursive_mutex> lock(g_run_status_mutex);
  // The old receiver is handed back so the caller can restore it later, as ScopedRunStatusReceiver
  // does.
  RunStatusReceiver previous = std::move(g_receiver);
  g_receiver = std::move(receiver);
  return previous;
}

void SendRunStatus(int code, long long value) {
  std::lock_guard<std::recursive_mutex> lock(g_run_status_mutex);
  if (g_receiver) g_receiver(code, value);
}

void SendStatusText(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(g_run_status_mutex);
  // The text is stored before the receiver runs, so its RunStatusText call reads the new text.
  g_status_text = text;
  if (g_receiver) g_receiver(RUNSTATUS_TEXT, 0);
}

std::string RunStatusText() {
  std::lock_guard<std::recursive_mutex> lock(g_run_status_mutex);
  return g_status_text;
}
