// Progress of a run on the command line: a progress bar with the status text on a terminal,
// plain status lines when standard error goes to a file or a pipe.
#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

class ProgressDisplay {
 public:
  // terminal: draw a bar redrawn in place, at most columns characters wide; otherwise write
  // one line per status text and per new progress range.
  ProgressDisplay(std::ostream& out, bool terminal, int columns = 80);
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // Handles one progress message (codes 0 position, 1 range, 2 status text with its text,
  // 3 and 4 the end of a run, which clears the bar).
  void Handle(int code, long long value, const std::string& text);

  // Clears the bar from its line (before other output is written to the terminal) and draws
  // it again afterwards.
  void Erase();
  void Redraw();

  // The bar as drawn: "[#####.....]  45%  text", cut to the column count.
  std::string BarLine() const;

 private:
  void Draw();

  std::mutex mutex_;
  std::ostream& out_;
  const bool terminal_;
  const int columns_;
  long long range_ = 0;
  long long position_ = 0;
  std::string text_;
  std::string drawn_;  // the line on the terminal now; empty when none is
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
