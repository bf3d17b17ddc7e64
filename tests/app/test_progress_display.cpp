// Tests of the command line's progress display: the bar on a terminal, the plain status lines
// otherwise, and the stage messages that go around the bar.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "app/progress_display.h"
#include "platform/run_status.h"

namespace {

TEST(ProgressDisplayTest, BarShowsShareAndText) {
  std::ostringstream out;
  ProgressDisplay display(out, true, 80);
  display.Handle(RUNSTATUS_TEXT, 0, "1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_RANGE, 200, "");
  display.Handle(RUNSTATUS_POSITION, 90, "");
  EXPECT_EQ(display.BarLine(),
            "[#########...........]  45%  1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_POSITION, 200, "");
  EXPECT_EQ(display.BarLine().substr(0, 28), "[####################] 100% ");
  // A position beyond the range shows a full bar; a range of 0 an empty one.
  display.Handle(RUNSTATUS_POSITION, 250, "");
  EXPECT_EQ(display.BarLine().substr(0, 28), "[####################] 100% ");
  display.Handle(RUNSTATUS_RANGE, 0, "");
  EXPECT_EQ(display.BarLine().substr(0, 28), "[....................]   0% ");
}

TEST(ProgressDisplayTest, BarIsRedrawnInPlaceOnlyWhenItChanges) {
  std::ostringstream out;
  ProgressDisplay display(out, true, 80);
  display.Handle(RUNSTATUS_RANGE, 1000, "");
  const std::string after_range = out.str();
  EXPECT_EQ(after_range, "\r[....................]   0%  \x1b[K");
  display.Handle(RUNSTATUS_POSITION, 1, "");  // still 0%: nothing new to draw
  EXPECT_EQ(out.str(), after_range);
  display.Handle(RUNSTATUS_POSITION, 500, "");
  EXPECT_EQ(out.str(), after_range + "\r[##########..........]  50%  \x1b[K");
  display.Handle(RUNSTATUS_MAPPING_DONE, 0, "");
  EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");
}

TEST(ProgressDisplayTest, BarIsCutToTheTerminalWidth) {
  std::ostringstream out;
  ProgressDisplay display(out, true, 40);
  display.Handle(RUNSTATUS_TEXT, 0, "Estimating QTL effects for trait a_long_trait_name");
  EXPECT_EQ(display.BarLine(), "[....................]   0%  Estimating");
  EXPECT_EQ(display.BarLine().size(), 39u);
}

TEST(ProgressDisplayTest, PlainLinesOnlyForTextsAndNewRanges) {
  std::ostringstream out;
  ProgressDisplay display(out, false);
  display.Handle(RUNSTATUS_TEXT, 0, "Preparing for computing ......");
  display.Handle(RUNSTATUS_RANGE, 2, "");
  display.Handle(RUNSTATUS_POSITION, 1, "");
  display.Handle(RUNSTATUS_POSITION, 2, "");
  display.Handle(RUNSTATUS_TEXT, 0, "1D genome scan for QTL with single-locus effects");
  display.Handle(RUNSTATUS_RANGE, 50, "");
  display.Handle(RUNSTATUS_RANGE, 50, "");
  display.Handle(7, 3, "");
  display.Handle(RUNSTATUS_MAPPING_DONE, 0, "");
  EXPECT_EQ(out.str(),
            "Preparing for computing ......\n  2 steps\n"
            "1D genome scan for QTL with single-locus effects\n  50 steps\n");
}

TEST(ProgressDisplayTest, StageMessagesGoAroundTheBar) {
  std::ostringstream terminal;
  ProgressDisplay display(terminal, true, 80);
  std::ostringstream target;
  BarSafeStreambuf guard(target.rdbuf(), display);
  std::ostream stage_out(&guard);

  display.Handle(RUNSTATUS_RANGE, 10, "");
  display.Handle(RUNSTATUS_POSITION, 5, "");
  const std::string bar = "\r[##########..........]  50%  \x1b[K";
  EXPECT_EQ(terminal.str(), "\r[....................]   0%  \x1b[K" + bar);
  stage_out << "1D genome scan complete!"
            << "\n\n"
            << std::flush;
  EXPECT_EQ(target.str(), "1D genome scan complete!\n\n");
  // The bar was cleared before the message and drawn again after it.
  EXPECT_EQ(terminal.str(), "\r[....................]   0%  \x1b[K" + bar + "\r\x1b[K" + bar);
}

}  // namespace
