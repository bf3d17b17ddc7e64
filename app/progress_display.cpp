// The progress bar and the plain status lines of the command line.
#include "app/progress_display.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/run_status.h"

namespace {

// The number of '#' or '.' cells between the brackets of the bar.
constexpr int kBarWidth = 20;
// Clears from the cursor to the end of the terminal line.
constexpr const char* kClearToEnd = "\x1b[K";

}  // namespace

// The count is only meaningful in differences, since the steady clock's epoch is unspecified.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string ClockText(double seconds) {
  // Negative durations show as 0:00:00, and fractions are dropped. For example, 3725.9 gives
  // "1:02:05".
  const long long whole = seconds > 0.0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

// Columns below 20 are raised to 20. clock_ is declared before start_, so it is already set when
// start_ reads it. range_start_ and line_time_ start from that same reading.
ProgressDisplay::ProgressDisplay(std::ostream& out, bool terminal, int columns, SecondsClock clock)
    : out_(out),
      terminal_(terminal),
      columns_(std::max(columns, 20)),
      clock_(std::move(clock)),
      start_(clock_()),
      range_start_(start_),
      line_time_(start_) {}

int ProgressDisplay::Percent() const {
  // The position is clamped into 0..range, so an overshoot reads 100. A range of 0 or less reads
  // 0. For example, 45 of 200 gives 22.
  const long long shown = std::clamp(position_, 0LL, std::max(range_, 0LL));
  return range_ > 0 ? static_cast<int>(shown * 100 / range_) : 0;
}

std::string ProgressDisplay::TimesText() const {
  const double now = clock_();
  std::string text = ClockText(now - start_) + " elapsed";
  // The steps done so far set the pace of the ones left.
  if (range_ > 0 && position_ > 0 && position_ < range_) {
    // This extrapolates linearly from the stage's own start. For example, 7 s for 45 of 100 steps
    // leaves 7*55/45 ≈ 8.6 s, shown as "~0:00:08 left".
    const double left = (now - range_start_) * static_cast<double>(range_ - position_) /
                        static_cast<double>(position_);
    text += ", ~" + ClockText(left) + " left";
  }
  return text;
}

std::string ProgressDisplay::BarLine() const {
  const long long shown = std::clamp(position_, 0LL, std::max(range_, 0LL));
  // For example, 45 of 100 steps with a width of 20 fills 9 cells.
  const int filled = range_ > 0 ? static_cast<int>(shown * kBarWidth / range_) : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
  const std::string number = std::to_string(Percent());
  // The percent is right-aligned in three columns.
  line += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%  " +
          TimesText() + "  " + text_;
  // One column is kept free so that the terminal never wraps the line.
  if (static_cast<int>(line.size()) > columns_ - 1) line.resize(columns_ - 1);
  return line;
}

std::string ProgressDisplay::StatusLine() const {
  const std::string number = std::to_string(Percent());
  // The percent is padded to four columns, so 45 shows as "[  45%]".
  std::string line =
      "[" + std::string(4 - std::min<std::size_t>(4, number.size()), ' ') + number + "%] ";
  if (!text_.empty()) line += text_ + ", ";
  return line + TimesText();
}

void ProgressDisplay::Draw() {
  const std::string line = BarLine();
  // An unchanged line is not written again, which avoids needless terminal output on every
  // position message.
  if (line == drawn_) return;
  // '\r' returns to column 0, and the clear code removes what is left of a longer earlier line.
  out_ << '\r' << line << kClearToEnd << std::flush;
  drawn_ = line;
}

void ProgressDisplay::Handle(int code, long long value, const std::string& text) {
  // Handle and Beat can run on different threads, so the mutex keeps the display state and the
  // output consistent.
  std::lock_guard<std::mutex> lock(mutex_);
  switch (code) {
    case RUNSTATUS_POSITION:
      position_ = value;
      if (terminal_) {
        Draw();
      } else if (range_ > 0) {
        const double now = clock_();
        const int percent = Percent();
        // The first arrival at 100 always gets a line, even when the step since the last line is
        // below kLinePercentStep.
        const bool finished = percent == 100 && line_percent_ < 100;
        if (percent >= line_percent_ + kLinePercentStep || finished ||
            now - line_time_ >= kLineSeconds) {
          out_ << StatusLine() << std::endl;
          line_percent_ = percent;
          line_time_ = now;
        }
      }
      break;
    case RUNSTATUS_RANGE:
      range_start_ = clock_();
      // Repeating the same range prints no second "steps" line.
      if (!terminal_ && value != range_) {
        out_ << "  " << value << " steps" << std::endl;
        line_time_ = range_start_;
      }
      range_ = value;
      position_ = 0;
      line_percent_ = 0;
      if (terminal_) Draw();
      break;
    case RUNSTATUS_TEXT:
      text_ = text;
      if (terminal_) {
        Draw();
      } else {
        out_ << text << std::endl;
        line_time_ = clock_();
      }
      break;
    case RUNSTATUS_MAPPING_DONE:
    case RUNSTATUS_GROUPING_DONE:
      // Every field of the run is reset, so the next run starts with an empty bar.
      if (terminal_ && !drawn_.empty()) out_ << '\r' << kClearToEnd << std::flush;
      drawn_.clear();
      range_ = 0;
      position_ = 0;
      line_percent_ = 0;
      text_.clear();
      break;
    default:
      break;
  }
}

void ProgressDisplay::Beat() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A terminal bar needs no beat. Without a stage or a text there is nothing to report.
  if (terminal_ || (range_ <= 0 && text_.empty())) return;
  const double now = clock_();
  if (now - line_time_ < kLineSeconds) return;
  out_ << StatusLine() << std::endl;
  line_time_ = now;
}

ProgressHeartbeat::ProgressHeartbeat(ProgressDisplay& display, std::chrono::milliseconds wake)
    : display_(display), wake_(wake) {
  thread_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for returns true once stopping_ is set and false on a timeout, which triggers a beat.
    // The lock is released during Beat so the destructor can set stopping_ without waiting.
    while (!stop_signal_.wait_for(lock, wake_, [this] { return stopping_; })) {
      lock.unlock();
      display_.Beat();
      lock.lock();
    }
  });
}

ProgressHeartbeat::~ProgressHeartbeat() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting the flag under the mutex means the waiting predicate cannot miss the notify.
    stopping_ = true;
  }
  stop_signal_.notify_one();
  // The thread is joined before the members it uses are destroyed. The display must outlive the
  // heartbeat.
  thread_.join();
}

void ProgressDisplay::Erase() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!terminal_ || drawn_.empty()) return;
  out_ << '\r' << kClearToEnd << std::flush;
  drawn_.clear();
}

void ProgressDisplay::Redraw() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (terminal_ && (range_ > 0 || !text_.empty())) Draw();
}

void BarSafeStreambuf::BeforeWrite() {
  // The bar is erased only once per run of writes, until the next sync.
  if (erased_) return;
  display_.Erase();
  erased_ = true;
}

int BarSafeStreambuf::overflow(int ch) {
  // An eof call only asks for a flush, and not_eof reports success without writing anything.
  if (ch == traits_type::eof()) return traits_type::not_eof(ch);
  BeforeWrite();
  return target_->sputc(static_cast<char>(ch));
}

std::streamsize BarSafeStreambuf::xsputn(const char* s, std::streamsize n) {
  BeforeWrite();
  return target_->sputn(s, n);
}

// The output is forwarded first, then the bar is redrawn below it. std::endl reaches this through
// flush.
int BarSafeStreambuf::sync() {
  const int result = target_->pubsync();
  if (erased_) {
    erased_ = false;
    display_.Redraw();
  }
  return result;
}
