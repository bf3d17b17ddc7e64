// The worker thread of a mapping run and the relay of its progress.
#include "gui/process_thread.h"

#include <QMetaObject>
#include <chrono>
#include <exception>
#include <iostream>
#include <new>
#include <ostream>
#include <streambuf>

#include "app/grouping_run.h"
#include "numerics/error.h"
#include "platform/run_status.h"

// The context is held in a QPointer, so if the context is destroyed, Post and the end of the run
// queue nothing onto it.
RunStatusRelay::RunStatusRelay(QObject* context, Receiver receiver)
    : context_(context), receiver_(std::move(receiver)) {}

void RunStatusRelay::Post(int code, long long value, const std::string& text) {
  {
    // The state and pending_ change under the lock, but the queued call is made only after the
    // lock is released.
    std::lock_guard<std::mutex> lock(mutex_);
    switch (code) {
      case RUNSTATUS_POSITION:
        position_ = value;
        has_position_ = true;
        break;
      case RUNSTATUS_RANGE:
        range_ = value;
        has_range_ = true;
        // A new range starts its steps from 0.
        position_ = 0;
        has_position_ = false;
        break;
      case RUNSTATUS_TEXT:
        text_ = text;
        has_text_ = true;
        break;
      case RUNSTATUS_NOTE:
        notes_.push_back(text);
        break;
      default:
        // Unknown codes return before pending_ is touched, so they schedule no delivery.
        return;
    }
    // While one delivery is pending, further posts only update the kept state. For example, 1000
    // positions posted before the user-interface thread runs reach the receiver as one call with
    // the last position.
    if (pending_) return;
    pending_ = true;
  }
  QObject* context = context_.data();
  if (context == nullptr) return;
  // shared_from_this keeps the relay alive until the queued call runs, which requires the relay to
  // be owned by a shared_ptr.
  QMetaObject::invokeMethod(
      context, [relay = shared_from_this()] { relay->Deliver(); }, Qt::QueuedConnection);
}

void RunStatusRelay::Deliver() {
  bool has_text = false, has_range = false, has_position = false;
  std::string text;
  std::vector<std::string> notes;
  long long range = 0, position = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping reads and clears each flag in one step, while text, range and position are copied
    // and stay, gated by the flags.
    std::swap(has_text, has_text_);
    std::swap(has_range, has_range_);
    std::swap(has_position, has_position_);
    text = text_;
    notes.swap(notes_);
    range = range_;
    position = position_;
    // pending_ is cleared under the lock, so a Post that comes while the receiver runs below
    // queues a fresh delivery.
    pending_ = false;
  }
  if (!receiver_) return;
  for (const std::string& note : notes) receiver_(RUNSTATUS_NOTE, 0, note);
  if (has_text) receiver_(RUNSTATUS_TEXT, 0, text);
  // Range is handed over before position, so the position is measured against the new range.
  if (has_range) receiver_(RUNSTATUS_RANGE, range, std::string());
  if (has_position) receiver_(RUNSTATUS_POSITION, position, std::string());
}

CProcessThread::CProcessThread(QObject* context, std::shared_ptr<RunStatusRelay> relay,
                               std::function<void(const RunOutcome&)> done)
    : context_(context), relay_(std::move(relay)), done_(std::move(done)) {}

// Destroying the object blocks until the run has ended.
CProcessThread::~CProcessThread() { Join(); }

void CProcessThread::Join() {
  // The joinable check makes Join harmless before any start and on a second call.
  if (thread_.joinable()) thread_.join();
}

namespace {

// The notes a run writes before its analysis (warnings on its input files): each line goes to
// standard error, as on the command line, and to the progress window's list.
class NoteRelayBuffer : public std::streambuf {
 public:
  explicit NoteRelayBuffer(std::shared_ptr<RunStatusRelay> relay) : relay_(std::move(relay)) {}
  ~NoteRelayBuffer() override {
    // A last line without a newline is still sent on destruction.
    if (!line_.empty()) EndLine();
  }

 protected:
  int overflow(int c) override {
    // No put area is set, so every character comes through overflow; for eof, not_eof reports
    // success.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      EndLine();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return c;
  }

 private:
  void EndLine() {
    std::cerr << line_ << std::endl;
    relay_->Post(RUNSTATUS_NOTE, 0, line_);
    line_.clear();
  }

  std::shared_ptr<RunStatusRelay> relay_;
  std::string line_;
};

}  // namespace

void CProcessThread::Start(const ProjectFiles& files, const AnalysisSettings& settings,
                           std::function<void()> before_run) {
  Launch(
      [files, settings, relay = relay_] {
        // The buffer is declared before the stream, so the stream is destroyed first and never
        // writes to a dead buffer.
        NoteRelayBuffer notes(relay);
        std::ostream report(&notes);
        RunProject(files, settings, report);
      },
      std::move(before_run));
}

void CProcessThread::StartGrouping(const GroupingFiles& files, const LinkageSettings& settings,
                                   std::function<void()> before_run) {
  // A grouping run has no note stream: only status codes reach the relay.
  Launch([files,
          settings] { RunGrouping(files.marker_path, files.map_out, files.data_out, settings); },
         std::move(before_run));
}

void CProcessThread::Launch(std::function<void()> work, std::function<void()> before_run) {
  // The thread uses this object's members; the destructor's join keeps the object alive until the
  // thread ends.
  thread_ = std::thread([this, work, before_run] {
    // before_run runs before the timer starts, so time held there is not counted in seconds.
    if (before_run) before_run();
    RunOutcome outcome;
    {
      const ScopedRunStatusReceiver receiver([relay = relay_](int code, long long value) {
        // Status callbacks carry only a code and value, so the current text is fetched with
        // RunStatusText.
        relay->Post(code, value, code == RUNSTATUS_TEXT ? RunStatusText() : std::string());
      });
      const auto start = std::chrono::steady_clock::now();
      try {
        work();
        outcome.succeeded = true;
      } catch (const std::bad_alloc&) {
        outcome.error = "Out of memory: the run stopped.";
      } catch (const std::exception& error) {
        outcome.error = error.what();
      } catch (...) {
        outcome.error = "The run stopped on an unknown error.";
      }
      // The duration is truncated, so a 1.9-second run reports 1.
      outcome.seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
              .count();
    }
    // The end of the run, on the user-interface thread after the progress posted before it.
    QObject* context = context_.data();
    if (context == nullptr) return;
    // done_ and outcome are copied into the queued call, so it does not touch this object.
    QMetaObject::invokeMethod(
        context, [done = done_, outcome] { done(outcome); }, Qt::QueuedConnection);
  });
}
