// The progress window under the progress codes, and the relay that carries the messages of
// a worker thread to it without blocking either thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <thread>

#include "gui/process_thread.h"
#include "gui/progress_dialog.h"
#include "platform/run_status.h"

namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
  }
};

TEST_F(Progress, CodesDriveTheWindow) {
  DlgProgress window;
  EXPECT_EQ(window.windowTitle().toStdString(), "The program is running, please wait ......");
  EXPECT_FALSE(window.isVisible());
  // Codes other than 0 to 5 do nothing, and do not show the window.
  window.OnRunStatus(6, 7, "");
  EXPECT_FALSE(window.isVisible());
  window.OnRunStatus(RUNSTATUS_RANGE, 0, "");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.m_progress->maximum(), 0);
  window.OnRunStatus(RUNSTATUS_RANGE, 40, "");
  window.OnRunStatus(RUNSTATUS_POSITION, 10, "");
  EXPECT_EQ(window.m_progress->maximum(), 40);
  EXPECT_EQ(window.m_progress->value(), 10);
  const std::string long_text(150, 'x');
  window.OnRunStatus(RUNSTATUS_TEXT, 0, long_text);
  EXPECT_EQ(window.m_status->text().toStdString(), long_text);
  EXPECT_FALSE(window.m_status->isEnabled());
  // The notes of the run (warnings on its input files) are listed below the bar, in order.
  EXPECT_FALSE(window.m_notes->isVisible());
  window.OnRunStatus(RUNSTATUS_NOTE, 0, "Warning: marker \"DXMit16\": 3 genotype(s) ...");
  window.OnRunStatus(RUNSTATUS_NOTE, 0, "Warning: 3 genotype(s) on 1 marker(s) ...");
  EXPECT_TRUE(window.m_notes->isVisible());
  EXPECT_EQ(window.m_notes->toPlainText().toStdString(),
            "Warning: marker \"DXMit16\": 3 genotype(s) ...\n"
            "Warning: 3 genotype(s) on 1 marker(s) ...");
  EXPECT_EQ(window.m_status->text().toStdString(), long_text);
  EXPECT_FALSE(window.m_close->isVisible());
  // A window that holds notes stays open at the end of the run, with them, until it is closed.
  window.OnRunStatus(RUNSTATUS_MAPPING_DONE, 0, "");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle().toStdString(), "Coravel: warnings on the input files");
  EXPECT_EQ(window.m_status->text().toStdString(), "The run has ended. Notes on its input files:");
  EXPECT_TRUE(window.m_notes->isVisible());
  EXPECT_FALSE(window.m_progress->isVisible());
  EXPECT_TRUE(window.m_close->isVisible());
  window.reject();
  EXPECT_FALSE(window.isVisible());
  // A new run starts without them, and ends with the window hidden.
  window.ClearNotes();
  window.OnRunStatus(RUNSTATUS_RANGE, 10, "");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle().toStdString(), "The program is running, please wait ......");
  EXPECT_TRUE(window.m_progress->isVisible());
  EXPECT_FALSE(window.m_notes->isVisible());
  EXPECT_TRUE(window.m_notes->toPlainText().isEmpty());
  window.OnRunStatus(RUNSTATUS_GROUPING_DONE, 0, "");
  EXPECT_FALSE(window.isVisible());
  // Warnings on files read outside a run; none leave the window as it is.
  window.ShowWarnings("Read with warnings:", {});
  EXPECT_FALSE(window.isVisible());
  window.ShowWarnings("Read with warnings:", {"Warning: one", "Warning: two"});
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.m_status->text().toStdString(), "Read with warnings:");
  EXPECT_EQ(window.m_notes->toPlainText().toStdString(), "Warning: one\nWarning: two");
  EXPECT_TRUE(window.m_close->isVisible());
  QTest::mouseClick(window.m_close, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(Progress, RelayDeliversTheLatestStateOnTheUserInterfaceThread) {
  QObject context;
  std::vector<std::tuple<int, long long, std::string>> received;
  const std::thread::id ui_thread = std::this_thread::get_id();
  bool on_ui_thread = true;
  auto relay = std::make_shared<RunStatusRelay>(
      &context, [&](int code, long long value, const std::string& text) {
        on_ui_thread = on_ui_thread && std::this_thread::get_id() == ui_thread;
        received.emplace_back(code, value, text);
      });
  std::thread worker([&] {
    // Notes are kept every one, in order, unlike the latest state.
    relay->Post(RUNSTATUS_NOTE, 0, "first note");
    relay->Post(RUNSTATUS_NOTE, 0, "second note");
    relay->Post(RUNSTATUS_TEXT, 0, "Scanning the genome");
    relay->Post(RUNSTATUS_RANGE, 1000, "");
    for (int step = 1; step <= 1000; ++step) relay->Post(RUNSTATUS_POSITION, step, "");
    // The end of the run is reported by the worker itself, not relayed.
    relay->Post(RUNSTATUS_MAPPING_DONE, 0, "");
  });
  worker.join();
  // Nothing arrives before the user-interface thread handles its events.
  EXPECT_TRUE(received.empty());
  QCoreApplication::processEvents();
  EXPECT_TRUE(on_ui_thread);
  ASSERT_EQ(received.size(), 5u);
  EXPECT_EQ(received[0], std::make_tuple(int(RUNSTATUS_NOTE), 0LL, std::string("first note")));
  EXPECT_EQ(received[1], std::make_tuple(int(RUNSTATUS_NOTE), 0LL, std::string("second note")));
  EXPECT_EQ(received[2],
            std::make_tuple(int(RUNSTATUS_TEXT), 0LL, std::string("Scanning the genome")));
  EXPECT_EQ(received[3], std::make_tuple(int(RUNSTATUS_RANGE), 1000LL, std::string()));
  EXPECT_EQ(received[4], std::make_tuple(int(RUNSTATUS_POSITION), 1000LL, std::string()));
  // Later messages are delivered again.
  relay->Post(RUNSTATUS_POSITION, 3, "");
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 6u);
  EXPECT_EQ(received[5], std::make_tuple(int(RUNSTATUS_POSITION), 3LL, std::string()));
}

}  // namespace
