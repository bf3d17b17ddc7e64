// Tests of the command line's progress display: the bar with its times on a terminal, the plain
// status lines otherwise, and the stage messages that go around the bar. A hand-set clock
// stands for the system's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "app/progress_display.h"
#include "platform/run_status.h"

namespace {

// A clock that stands still until the test moves it.
struct HandClock {
  double now = 1000.0;
  SecondsClock Reader() {
    return [this] { return now; };
  }
};

TEST(ProgressDisplayTest, ClockTextIsHoursMinutesSeconds) {
  EXPECT_EQ(ClockText(0.0), "0:00:00");
  EXPECT_EQ(ClockText(7.9), "0:00:07");
  EXPECT_EQ(ClockText(61.0), "0:01:01");
  EXPECT_EQ(ClockText(3600.0 + 23 * 60 + 5), "1:23:05");
  EXPECT_EQ(ClockText(100 * 3600.0), "100:00:00");
  EXPECT_EQ(ClockText(-3.0), "0:00:00");
}

TEST(ProgressDisplayTest, BarShowsShareTimesAndText) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, true, 120, clock.Reader());
  clock.now += 3.0;
  display.Handle(RUNSTATUS_TEXT, 0, "1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_RANGE, 200, "");
  EXPECT_EQ(display.BarLine(),
            "[....................]   0%  0:00:03 elapsed  "
            "1D genome scan for QTL with single-locus effects");
  // 90 steps in 9 s: the 110 left take 11 s more.
  clock.now += 9.0;
  display.Handle(RUNSTATUS_POSITION, 90, "");
  EXPECT_EQ(display.BarLine(),
            "[#########...........]  45%  0:00:12 elapsed, ~0:00:11 left  "
            "1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_POSITION, 200, "");
  EXPECT_EQ(display.BarLine().substr(0, 45), "[####################] 100%  0:00:12 elapsed ");
  // A position beyond the range shows a full bar; a range of 0 an empty one.
  display.Handle(RUNSTATUS_POSITION, 250, "");
  EXPECT_EQ(display.BarLine().substr(0, 28), "[####################] 100% ");
  display.Handle(RUNSTATUS_RANGE, 0, "");
  EXPECT_EQ(display.BarLine().substr(0, 28), "[....................]   0% ");
}

TEST(ProgressDisplayTest, BarIsRedrawnInPlaceOnlyWhenItChanges) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, true, 80, clock.Reader());
  display.Handle(RUNSTATUS_RANGE, 1000, "");
  const std::string after_range = out.str();
  EXPECT_EQ(after_range, "\r[....................]   0%  0:00:00 elapsed  \x1b[K");
  display.Handle(RUNSTATUS_POSITION, 0, "");  // same share, same second: nothing new to draw
  EXPECT_EQ(out.str(), after_range);
  clock.now += 5.0;
  display.Handle(RUNSTATUS_POSITION, 500, "");
  const std::string half = "\r[##########..........]  50%  0:00:05 elapsed, ~0:00:05 left  \x1b[K";
  EXPECT_EQ(out.str(), after_range + half);
  // A second later the same share is drawn again with the new times.
  clock.now += 1.0;
  display.Handle(RUNSTATUS_POSITION, 500, "");
  EXPECT_EQ(out.str(), after_range + half +
                           "\r[##########..........]  50%  0:00:06 elapsed, ~0:00:06 left  \x1b[K");
  display.Handle(RUNSTATUS_MAPPING_DONE, 0, "");
  EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");
}

TEST(ProgressDisplayTest, BarIsCutToTheTerminalWidth) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, true, 57, clock.Reader());
  display.Handle(RUNSTATUS_TEXT, 0, "Estimating QTL effects for trait a_long_trait_name");
  EXPECT_EQ(display.BarLine(), "[....................]   0%  0:00:00 elapsed  Estimating");
  EXPECT_EQ(display.BarLine().size(), 56u);
}

TEST(ProgressDisplayTest, PlainLinesForTextsRangesAndEveryFewPercent) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, false, 80, clock.Reader());
  display.Handle(RUNSTATUS_TEXT, 0, "Preparing for computing ......");
  display.Handle(RUNSTATUS_RANGE, 2, "");
  clock.now += 1.0;
  display.Handle(RUNSTATUS_POSITION, 1, "");
  display.Handle(RUNSTATUS_POSITION, 2, "");
  display.Handle(RUNSTATUS_TEXT, 0, "1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_RANGE, 100, "");
  display.Handle(RUNSTATUS_RANGE, 100, "");  // the same range again: no second line
  clock.now += 2.0;
  for (int step = 1; step <= 12; ++step) display.Handle(RUNSTATUS_POSITION, step, "");
  display.Handle(7, 3, "");
  display.Handle(RUNSTATUS_MAPPING_DONE, 0, "");
  display.Handle(RUNSTATUS_POSITION, 50, "");  // no range after the end: no line
  EXPECT_EQ(out.str(),
            "Preparing for computing ......\n  2 steps\n"
            "[  50%] Preparing for computing ......, 0:00:01 elapsed, ~0:00:01 left\n"
            "[ 100%] Preparing for computing ......, 0:00:01 elapsed\n"
            "1D genome scan for QTL with single-locus effects\n  100 steps\n"
            "[   5%] 1D genome scan for QTL with single-locus effects, 0:00:03 elapsed, "
            "~0:00:38 left\n"
            "[  10%] 1D genome scan for QTL with single-locus effects, 0:00:03 elapsed, "
            "~0:00:18 left\n");
}

TEST(ProgressDisplayTest, PlainLineAtLeastEveryThirtySeconds) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, false, 80, clock.Reader());
  display.Handle(RUNSTATUS_TEXT, 0, "Partial 2D genome scan for epistasis");
  display.Handle(RUNSTATUS_RANGE, 1000, "");
  clock.now += 29.0;
  display.Handle(RUNSTATUS_POSITION, 1, "");  // 0%, 29 s: too early
  clock.now += 1.0;
  display.Handle(RUNSTATUS_POSITION, 2, "");  // 0%, 30 s since the range: a line
  clock.now += 10.0;
  display.Handle(RUNSTATUS_POSITION, 3, "");     // 10 s since that line: none
  display.Handle(RUNSTATUS_POSITION, 960, "");   // 96%: a line
  display.Handle(RUNSTATUS_POSITION, 1000, "");  // 4 percent more, but the end has its line
  EXPECT_EQ(out.str(),
            "Partial 2D genome scan for epistasis\n  1000 steps\n"
            "[   0%] Partial 2D genome scan for epistasis, 0:00:30 elapsed, ~4:09:30 left\n"
            "[  96%] Partial 2D genome scan for epistasis, 0:00:40 elapsed, ~0:00:01 left\n"
            "[ 100%] Partial 2D genome scan for epistasis, 0:00:40 elapsed\n");
}

TEST(ProgressDisplayTest, HeartbeatLinesWhileAStageReportsNothing) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, false, 80, clock.Reader());
  clock.now += 100.0;
  display.Beat();  // no stage under way: no line
  display.Handle(RUNSTATUS_TEXT, 0, "Selecting the candidate pairs");
  clock.now += 29.0;
  display.Beat();  // 29 s since the stage's text: too early
  clock.now += 1.0;
  display.Beat();  // 30 s: a line with the last share done
  clock.now += 20.0;
  display.Handle(RUNSTATUS_RANGE, 10, "");
  clock.now += 5.0;
  display.Handle(RUNSTATUS_POSITION, 3, "");  // 30 percent: a line of its own
  clock.now += 29.0;
  display.Beat();  // 29 s since that line: none
  clock.now += 31.0;
  display.Beat();  // a line that keeps the last share
  display.Handle(RUNSTATUS_MAPPING_DONE, 0, "");
  clock.now += 100.0;
  display.Beat();  // the run is over: no line
  EXPECT_EQ(out.str(),
            "Selecting the candidate pairs\n"
            "[   0%] Selecting the candidate pairs, 0:02:10 elapsed\n"
            "  10 steps\n"
            "[  30%] Selecting the candidate pairs, 0:02:35 elapsed, ~0:00:11 left\n"
            "[  30%] Selecting the candidate pairs, 0:03:35 elapsed, ~0:02:31 left\n");
}

TEST(ProgressDisplayTest, HeartbeatNeverWritesOnATerminal) {
  std::ostringstream out;
  HandClock clock;
  ProgressDisplay display(out, true, 80, clock.Reader());
  display.Handle(RUNSTATUS_RANGE, 10, "");
  const std::string drawn = out.str();
  clock.now += 300.0;
  display.Beat();
  EXPECT_EQ(out.str(), drawn);
}

// Text written from two threads, read under the same lock.
class LockedText : public std::streambuf {
 public:
  std::string Text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }

 protected:
  int overflow(int ch) override {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    std::lock_guard<std::mutex> lock(mutex_);
    text_ += static_cast<char>(ch);
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::lock_guard<std::mutex> lock(mutex_);
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

// The heartbeat thread beats on its own: with a short wake interval and the display's clock moved
// past the line interval, the status line appears without any report; stopping it joins the
// thread.
TEST(ProgressDisplayTest, HeartbeatThreadWritesWithoutReports) {
  LockedText text;
  std::ostream out(&text);
  std::atomic<double> now{1000.0};
  ProgressDisplay display(out, false, 80, [&now] { return now.load(); });
  display.Handle(RUNSTATUS_TEXT, 0, "Permutation test");
  display.Handle(RUNSTATUS_RANGE, 4, "");
  display.Handle(RUNSTATUS_POSITION, 1, "");
  const std::string before =
      "Permutation test\n  4 steps\n"
      "[  25%] Permutation test, 0:00:00 elapsed, ~0:00:00 left\n";
  const std::string beat = "[  25%] Permutation test, 0:00:45 elapsed, ~0:02:15 left\n";
  {
    ProgressHeartbeat heartbeat(display, std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(text.Text(), before);  // the clock stands: no line yet
    now = 1045.0;
    for (int wait = 0; wait < 5000 && text.Text() != before + beat; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_EQ(text.Text(), before + beat);
}

TEST(ProgressDisplayTest, StageMessagesGoAroundTheBar) {
  std::ostringstream terminal;
  HandClock clock;
  ProgressDisplay display(terminal, true, 80, clock.Reader());
  std::ostringstream target;
  BarSafeStreambuf guard(target.rdbuf(), display);
  std::ostream stage_out(&guard);

  display.Handle(RUNSTATUS_RANGE, 10, "");
  clock.now += 4.0;
  display.Handle(RUNSTATUS_POSITION, 5, "");
  const std::string empty = "\r[....................]   0%  0:00:00 elapsed  \x1b[K";
  const std::string bar = "\r[##########..........]  50%  0:00:04 elapsed, ~0:00:04 left  \x1b[K";
  EXPECT_EQ(terminal.str(), empty + bar);
  stage_out << "1D genome scan complete!"
            << "\n\n"
            << std::flush;
  EXPECT_EQ(target.str(), "1D genome scan complete!\n\n");
  // The bar was cleared before the message and drawn again after it.
  EXPECT_EQ(terminal.str(), empty + bar + "\r\x1b[K" + bar);
}

}  // namespace
