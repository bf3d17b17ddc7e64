// Progress of a run on the command line: a progress bar with the elapsed and the remaining time
// and the status text on a terminal; plain status lines with the share done and the elapsed
// time when standard error goes to a file or a pipe, so that a long run never looks stalled.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

// Seconds on a clock that never goes back; the display measures the elapsed time with it.
using SecondsClock = std::function<double()>;

// The steady clock of the system, in seconds.
double SteadySeconds();

// A duration of whole seconds as hours:minutes:seconds, "0:00:07".
std::string ClockText(double seconds);

class ProgressDisplay {
 public:
  // Between two plain status lines of one stage the share done grows by this many percent, or
  // this many seconds pass.
  static constexpr int kLinePercentStep = 5;
  static constexpr double kLineSeconds = 30.0;

  // terminal: draw a bar redrawn in place, at most columns characters wide; otherwise write
  // one line per status text and per new progress range, and a status line when the share
  // done has grown by kLinePercentStep, reaches 100 percent, or kLineSeconds have passed since
  // the last line.
  // The elapsed time counts from the display's creation on clock.
  ProgressDisplay(std::ostream& out, bool terminal, int columns = 80,
                  SecondsClock clock = SteadySeconds);
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // Handles one progress message (codes 0 position, 1 range, 2 status text with its text,
  // 3 and 4 the end of a run, which clears the bar).
  void Handle(int code, long long value, const std::string& text);

  // Clears the bar from its line (before other output is written to the terminal) and draws
  // it again afterwards.
  void Erase();
  void Redraw();

  // The bar as drawn: "[#####.....]  45%  0:00:07 elapsed, ~0:00:09 left  text", cut to the
  // column count; the remaining time only when the stage has steps and some are done.
  std::string BarLine() const;

  // The plain status line: "[  45%] text, 0:00:07 elapsed, ~0:00:09 left".
  std::string StatusLine() const;

  // Without a terminal, writes the status line when a stage is under way and kLineSeconds
  // have passed since its last line, so that a stage that reports nothing for minutes still
  // shows the run alive.
  void Beat();

 private:
  void Draw();
  int Percent() const;
  // The elapsed time and, where the stage allows an estimate, the remaining time.
  std::string TimesText() const;

  std::mutex mutex_;
  std::ostream& out_;
  const bool terminal_;
  const int columns_;
  const SecondsClock clock_;
  const double start_;        // clock time of the display's creation
  double range_start_ = 0.0;  // clock time of the last range, the start of the stage's steps
  long long range_ = 0;
  long long position_ = 0;
  std::string text_;
  std::string drawn_;       // the line on the terminal now; empty when none is
  int line_percent_ = 0;    // share done at the last plain line of the stage
  double line_time_ = 0.0;  // clock time of the last plain line
};

// A background thread that lets the display beat every wake interval while the run lasts:
// started on construction, stopped and joined on destruction.
class ProgressHeartbeat {
 public:
  explicit ProgressHeartbeat(ProgressDisplay& display,
                             std::chrono::milliseconds wake = std::chrono::milliseconds(1000));
  ~ProgressHeartbeat();
  ProgressHeartbeat(const ProgressHeartbeat&) = delete;
  ProgressHeartbeat& operator=(const ProgressHeartbeat&) = delete;

 private:
  ProgressDisplay& display_;
  const std::chrono::milliseconds wake_;
  std::mutex mutex_;
  std::condition_variable stop_signal_;
  bool stopping_ = false;
  std::thread thread_;
};

// A stream buffer for standard output on the same terminal as the bar: it clears the bar
// before a line is written and draws it again when the output is flushed, so that stage
// messages and the bar do not run into each other.
class BarSafeStreambuf : public std::streambuf {
 public:
  BarSafeStreambuf(std::streambuf* target, ProgressDisplay& display)
      : target_(target), display_(display) {}

 protected:
  int overflow(int ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void BeforeWrite();

  std::streambuf* target_;
  ProgressDisplay& display_;
  bool erased_ = false;
};
