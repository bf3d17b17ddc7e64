// The progress bar and the plain status lines of the command line.
#include "app/progress_display.h"

#include <algorithm>

#include "platform/run_status.h"

namespace {

constexpr int kBarWidth = 20;
// Clears from the cursor to the end of the terminal line.
constexpr const char* kClearToEnd = "\x1b[K";

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream& out, bool terminal, int columns)
    : out_(out), terminal_(terminal), columns_(std::max(columns, 20)) {}

std::string ProgressDisplay::BarLine() const {
  const long long shown = std::clamp(position_, 0LL, std::max(range_, 0LL));
  const int percent = range_ > 0 ? static_cast<int>(shown * 100 / range_) : 0;
  const int filled = range_ > 0 ? static_cast<int>(shown * kBarWidth / range_) : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
  const std::string number = std::to_string(percent);
  line += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%  " + text_;
  // One column is kept free so that the terminal never wraps the line.
  if (static_cast<int>(line.size()) > columns_ - 1) line.resize(columns_ - 1);
  return line;
}

void ProgressDisplay::Draw() {
  const std::string line = BarLine();
  if (line == drawn_) return;
  out_ << '\r' << line << kClearToEnd << std::flush;
  drawn_ = line;
}

void ProgressDisplay::Handle(int code, long long value, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (code) {
    case RUNSTATUS_POSITION:
      position_ = value;
      if (terminal_) Draw();
      break;
    case RUNSTATUS_RANGE:
      if (!terminal_ && value != range_) out_ << "  " << value << " steps" << std::endl;
      range_ = value;
      position_ = 0;
      if (terminal_) Draw();
      break;
    case RUNSTATUS_TEXT:
      text_ = text;
      if (terminal_) {
        Draw();
      } else {
        out_ << text << std::endl;
      }
      break;
    case RUNSTATUS_MAPPING_DONE:
    case RUNSTATUS_GROUPING_DONE:
      if (terminal_ && !drawn_.empty()) out_ << '\r' << kClearToEnd << std::flush;
      drawn_.clear();
      range_ = 0;
      position_ = 0;
      text_.clear();
      break;
    default:
      break;
  }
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
  if (erased_) return;
  display_.Erase();
  erased_ = true;
}

int BarSafeStreambuf::overflow(int ch) {
  if (ch == traits_type::eof()) return traits_type::not_eof(ch);
  BeforeWrite();
  return target_->sputc(static_cast<char>(ch));
}

std::streamsize BarSafeStreambuf::xsputn(const char* s, std::streamsize n) {
  BeforeWrite();
  return target_->sputn(s, n);
}

int BarSafeStreambuf::sync() {
  const int result = target_->pubsync();
  if (erased_) {
    erased_ = false;
    display_.Redraw();
  }
  return result;
}
