/*
 * Tests of the run-status channel. Without a receiver, codes go nowhere but the status text is
 * still kept. A scoped receiver gets each code in order and is dropped when its scope ends.
 * FileCanOpen puts the path and the system's reason into its message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/file_access.h"
#include "platform/run_status.h"

TEST(RunStatus, SendWithoutReceiverDoesNothing) {
  SetRunStatusReceiver({});
  SendRunStatus(RUNSTATUS_RANGE, 10);
  SendStatusText("Marker interval selection ......");
  EXPECT_EQ(RunStatusText(), "Marker interval selection ......");
}

TEST(RunStatus, ReceiverGetsCodesInOrderAndIsRestored) {
  std::vector<std::pair<int, long long>> got;
  {
    ScopedRunStatusReceiver scope([&](int code, long long value) { got.emplace_back(code, value); });
    SendRunStatus(RUNSTATUS_RANGE, 11);
    SendRunStatus(RUNSTATUS_POSITION, 3);
    SendStatusText("Estimating QTL effects for trait T1");
    SendRunStatus(RUNSTATUS_MAPPING_DONE, 0);
  }
  SendRunStatus(RUNSTATUS_POSITION, 4);  // after the scope: nobody listens
  ASSERT_EQ(got.size(), 4u);
  // The pairs pin the codes: range 1 and position 0. Status text arrives as code 2, and mapping
  // done as code 3.
  EXPECT_EQ(got[0], std::make_pair(1, 11LL));
  EXPECT_EQ(got[1], std::make_pair(0, 3LL));
  EXPECT_EQ(got[2].first, 2);
  EXPECT_EQ(got[3].first, 3);
  EXPECT_EQ(WM_RUNSTATUS, 1224);
}

TEST(FileCanOpen, MissingFileGivesReasonWithName) {
  std::string reason;
  EXPECT_FALSE(FileCanOpen("/nonexistent/dir/x.map", false, &reason));
  EXPECT_NE(reason.find("/nonexistent/dir/x.map"), std::string::npos);
  EXPECT_NE(reason.find("No such file"), std::string::npos);
  // A readable file passes even when no reason string is given.
  EXPECT_TRUE(FileCanOpen("/proc/self/status", false, nullptr));
}
