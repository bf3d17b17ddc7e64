// A desktop shell for the tests: the application with its main window under the test program's
// X display, the dialogs answered by the test (map, data and result files of a copied example,
// run options with few permutations and no Gibbs sampling) and the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/child_frame.h"
#include "gui/coravel_app.h"
#include "gui/file_dialogs.h"
#include "gui/graph_view.h"
#include "gui/left_view.h"
#include "gui/main_frame.h"
#include "gui/run_options_sheet.h"
#include "gui/shell_hooks.h"
#include "settings/analysis_settings.h"
#include "tests/common/scratch_folder.h"

namespace shell_test {

using test_support::ReadWhole;
using test_support::WriteWhole;

// The permutations of the test runs: the fewest that resolve the level 0.05 with a margin.
inline constexpr int kPermutations = 100;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
    example = "bc1";
    map_path = folder.File(example + ".map");
    data_path = folder.File(example + ".txt");
    result_path = folder.File(example + ".crv");
    std::filesystem::copy_file(std::string(CORAVEL_EXAMPLES "/") + example + ".map", map_path);
    std::filesystem::copy_file(std::string(CORAVEL_EXAMPLES "/") + example + ".txt", data_path);
    program_settings() = AnalysisSettings();
    g_nOpenMode = 0;
    ShellHooks& hooks = shell_hooks();
    hooks.message = [this](const std::string& text) { messages.push_back(text); };
    hooks.open_source_files = [this](DlgOpenSourceFiles& dialog) {
      ++source_dialogs;
      if (source_answers.empty()) return false;
      const std::vector<std::string> answer = source_answers.front();
      source_answers.erase(source_answers.begin());
      dialog.m_editMap->setText(QString::fromStdString(answer[0]));
      dialog.ChooseDataFile(QString::fromStdString(answer[1]));
      dialog.m_editResult->setText(QString::fromStdString(answer[2]));
      return true;
    };
    hooks.import_files = [this](DlgImportFiles& dialog) {
      ++import_dialogs;
      if (import_answers.empty()) return false;
      const std::vector<std::string> answer = import_answers.front();
      import_answers.erase(import_answers.begin());
      dialog.m_editResult->setText(QString::fromStdString(answer[0]));
      dialog.m_editMap->setText(QString::fromStdString(answer[1]));
      dialog.m_editData->setText(QString::fromStdString(answer[2]));
      return true;
    };
    hooks.run_options = [this](CPreConfigPropertySheet& sheet) {
      ++option_sheets;
      sheet.m_general->m_nPermutationTimes->setValue(kPermutations);
      sheet.m_general->m_bMCMC->setChecked(false);
      return sheet.TryAccept();
    };
    ASSERT_TRUE(app.InitInstance());
    main = app.m_pMainWnd.get();
    main->showNormal();
    main->resize(1100, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  }

  void TearDown() override {
    if (app.m_pMainWnd) {
      app.m_pMainWnd.reset();
    }
    shell_hooks().message = nullptr;
  }

  // The files of the example as the set-up dialog's answer.
  std::vector<std::string> Files() const { return {map_path, data_path, result_path}; }

  // The command line's options of the same run.
  std::vector<std::string> CommandLineOptions() const {
    return {"--permutations", std::to_string(kPermutations), "--gibbs", "0"};
  }

  // Selects the item of the project's tree as the user does.
  static void Choose(CChildFrame* frame, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    frame->m_tree->setCurrentItem(item);
    QCoreApplication::processEvents();
  }

  // Sets the project up with the answers queued, then runs it; waits for the end of the run.
  void SetUpProject(CChildFrame* frame) {
    source_answers.push_back(Files());
    Choose(frame, frame->m_tree->m_hProject);
  }
  bool WaitForRun(int seconds = 600) {
    return QTest::qWaitFor([this] { return !main->RunActive(); }, seconds * 1000);
  }

  // Opens a stored result with its map and data (the answer of "Import Files") in a new project
  // window, which becomes the active one.
  CChildFrame* OpenStoredResult(const std::vector<std::string>& files) {
    app.OnFileOpen();
    CChildFrame* frame = main->ActiveProject();
    import_answers.push_back(files);
    frame->m_tree->setCurrentItem(frame->m_tree->m_hProject);
    QCoreApplication::processEvents();
    return frame;
  }

  static std::vector<std::string> Captions(const CChildFrame* frame) {
    std::vector<std::string> captions;
    for (const QString& caption : frame->m_tree->Captions())
      captions.push_back(caption.toStdString());
    return captions;
  }

  test_support::ScratchFolder folder;
  std::string example, map_path, data_path, result_path;
  CCoravelApp app;
  CMainFrame* main = nullptr;
  std::vector<std::string> messages;
  std::vector<std::vector<std::string>> source_answers, import_answers;
  int source_dialogs = 0, import_dialogs = 0, option_sheets = 0;
};

// Presses a key for the widget that has the keyboard focus, as the keyboard does; false when no
// widget of the program has it.
inline bool PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return false;
  QTest::keyClick(focus, key, modifiers);
  QTest::qWait(10);
  return true;
}

// Answers the modal dialog by keys once it has the keyboard (within 5 seconds): answer gets the
// dialog and the widget with the focus. When the dialog never has the keyboard it is rejected
// without a key and answered stays false.
class AnswerInDialog : public QObject {
 public:
  explicit AnswerInDialog(std::function<void(QDialog&, QWidget&)> answer) {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this, answer] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QWidget* focus = QApplication::focusWidget();
      if (dialog != nullptr && focus != nullptr && focus->window() == dialog) {
        timer_.stop();
        answered = true;
        answer(*dialog, *focus);
      } else if (++ticks_ > 100 && dialog != nullptr) {
        timer_.stop();
        dialog->reject();
      }
    });
    timer_.start();
  }
  bool answered = false;

 private:
  QTimer timer_;
  int ticks_ = 0;
};

// Lets the view end its search for the size its graph needs (the view looks for it a size at a
// time, between the events it answers); false when it has not ended within ten minutes.
inline bool WaitForFit(const CCoravelView& view) {
  return QTest::qWaitFor([&view] { return !view.Fitting(); }, 600000);
}

// The text of a result file without its "Time used: " line, which counts wall-clock seconds.
inline std::string WithoutTimeUsed(const std::string& text) {
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (line.rfind("Time used: ", 0) != 0) kept += line;
    start = end;
  }
  return kept;
}

}  // namespace shell_test
