// The worker thread of a run: a mapping run is the same whole run as `coravel run` (the
// population read from the project's files, the analysis, the result file replaced only when
// complete), a grouping run the same as `coravel group`; the thread hands its progress and its end
// to the user-interface thread through queued calls, so that neither thread ever waits for the
// other while the run lasts.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/project_run.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"

// The files of a grouping run: the marker data file to group and the two grouped files.
struct GroupingFiles {
  std::string marker_path;
  std::string map_out;
  std::string data_out;
};

// How a run ended.
struct RunOutcome {
  bool succeeded = false;
  std::string error;  // the error text of a failed run
  long long seconds = 0;
};

// Carries the progress messages of the worker to a receiver on the user-interface thread. The
// latest range, position and text are kept, and every note; a queued call delivers them, and
// messages that come while one delivery is pending join it, so a run with many steps never
// floods the event queue.
class RunStatusRelay : public std::enable_shared_from_this<RunStatusRelay> {
 public:
  using Receiver = std::function<void(int code, long long value, const std::string& text)>;

  // context: the object on the user-interface thread whose event loop delivers the messages.
  RunStatusRelay(QObject* context, Receiver receiver);

  // Called on the worker thread: keeps the message and posts a delivery unless one is pending.
  // Codes other than 0, 1, 2 and 5 are not relayed (the worker reports the end itself).
  void Post(int code, long long value, const std::string& text);

 private:
  // Called on the user-interface thread: hands the kept messages to the receiver.
  void Deliver();

  QPointer<QObject> context_;
  Receiver receiver_;
  std::mutex mutex_;
  bool pending_ = false;
  bool has_text_ = false, has_range_ = false, has_position_ = false;
  std::string text_;
  std::vector<std::string> notes_;
  long long range_ = 0, position_ = 0;
};

class CProcessThread {
 public:
  // context: the main frame; progress goes to relay, and done is called on the main frame's
  // thread once the run has ended, also after an error.
  CProcessThread(QObject* context, std::shared_ptr<RunStatusRelay> relay,
                 std::function<void(const RunOutcome&)> done);
  // Joins the thread (the run ends first).
  ~CProcessThread();
  CProcessThread(const CProcessThread&) = delete;
  CProcessThread& operator=(const CProcessThread&) = delete;

  // Starts the run of the files with a copy of the settings; before_run, when given, is called
  // first on the worker thread.
  void Start(const ProjectFiles& files, const AnalysisSettings& settings,
             std::function<void()> before_run = nullptr);
  // Starts the grouping of the files with a copy of the settings.
  void StartGrouping(const GroupingFiles& files, const LinkageSettings& settings,
                     std::function<void()> before_run = nullptr);
  // Waits until the thread has ended (after done was posted it ends at once).
  void Join();

 private:
  // Runs work on a new thread with the progress relayed; its end (an exception is the run's
  // error) is handed to done.
  void Launch(std::function<void()> work, std::function<void()> before_run);

  QPointer<QObject> context_;
  std::shared_ptr<RunStatusRelay> relay_;
  std::function<void(const RunOutcome&)> done_;
  std::thread thread_;
};
