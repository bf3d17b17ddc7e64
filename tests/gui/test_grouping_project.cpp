// A linkage-grouping project through the shell: its set-up dialog, its options dialog with the
// settings of the program, the run on the worker thread with the same output as `coravel
// group`, the tree after the run, and the grouped files set up and run as a new mapping
// project. Also: a project keeps the open mode it was made with while a run ends.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "gui/graph_view.h"
#include "gui/grouping_dialogs.h"
#include "gui/progress_dialog.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

class GroupingProject : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    program_linkage_settings() = LinkageSettings();
    marker_path = std::string(CORAVEL_EXAMPLES "/") + "f2_group_linkage.txt";
    map_out = folder.File("grouped.map");
    data_out = folder.File("grouped.txt");
    ShellHooks& hooks = shell_hooks();
    hooks.linkage_data = [this](DlgLinkageData& dialog) {
      ++data_dialogs;
      if (data_answers.empty()) return false;
      const std::vector<std::string> answer = data_answers.front();
      data_answers.erase(data_answers.begin());
      dialog.m_editMarker->setText(QString::fromStdString(answer[0]));
      dialog.m_editMap->setText(QString::fromStdString(answer[1]));
      dialog.m_editResult->setText(QString::fromStdString(answer[2]));
      return true;
    };
    hooks.linkage_setting = [this](DlgLinkageSetting& dialog) {
      ++setting_dialogs;
      if (setting_check) setting_check(dialog);
      return true;
    };
  }
  void TearDown() override {
    shell_hooks().linkage_data = nullptr;
    shell_hooks().linkage_setting = nullptr;
    program_linkage_settings() = LinkageSettings();
    Shell::TearDown();
  }

  std::string marker_path, map_out, data_out;
  std::vector<std::vector<std::string>> data_answers;
  std::function<void(DlgLinkageSetting&)> setting_check;
  int data_dialogs = 0, setting_dialogs = 0;
};

TEST_F(GroupingProject, GroupsLikeTheCommandLineAndItsOutputMapsAsANewProject) {
  main->m_actGrouping->trigger();
  CChildFrame* frame = main->ActiveProject();
  ASSERT_EQ(frame->m_doc.m_nProjectKind, 1);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Project", "Data", "Run"}));
  data_answers.push_back({marker_path, "", data_out});
  data_answers.push_back({marker_path, map_out, data_out});
  Choose(frame, frame->m_tree->m_hProject);
  EXPECT_EQ(data_dialogs, 2);
  ASSERT_EQ(messages, std::vector<std::string>{
                          "Please open all the three files!\nThe map file is missing.\n"});
  messages.clear();
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Project", "Data", "Marker File", "Run"}));
  // The title is the file's name without its extension, as a mapping project's.
  EXPECT_EQ(frame->windowTitle().toStdString(), "f2_group_linkage");
  EXPECT_EQ(frame->m_view->m_text->toPlainText().toStdString(), ReadWhole(marker_path));

  // The options dialog opens with the program's settings and stores its values back.
  setting_check = [](DlgLinkageSetting& dialog) {
    EXPECT_TRUE(dialog.m_kosambi->isChecked());
    EXPECT_TRUE(dialog.m_pValue->isChecked());
    EXPECT_EQ(dialog.m_dFilterLevel->text().toStdString(), "0.05");
    EXPECT_EQ(dialog.m_dGroupingLevel->text().toStdString(), "0.05");
    EXPECT_EQ(dialog.m_dCriticalDistance->text().toStdString(), "50");
    EXPECT_FALSE(dialog.m_dCriticalDistance->isEnabled());
    EXPECT_EQ(dialog.m_nMinGroupSize->value(), 3);
    dialog.m_distance->click();
    EXPECT_TRUE(dialog.m_dCriticalDistance->isEnabled());
    EXPECT_FALSE(dialog.m_dGroupingLevel->isEnabled());
    dialog.m_pValue->click();
    dialog.m_nMinGroupSize->setValue(4);
  };
  Choose(frame, frame->m_tree->m_hRun);
  EXPECT_EQ(setting_dialogs, 1);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(program_linkage_settings().min_group_size, 4);
  EXPECT_EQ(Captions(frame), (std::vector<std::string>{"Project", "Data", "Marker File", "Run",
                                                       "Report", "Map File", "Data File"}));
  EXPECT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hMapFile);
  EXPECT_EQ(frame->m_view->m_text->toPlainText().toStdString(), ReadWhole(map_out));
  EXPECT_FALSE(main->m_pProgressDlg->isVisible());

  // The same files as `coravel group` with the same options; no result file is written.
  const std::string cli_map = folder.File("cli.map"), cli_data = folder.File("cli.txt");
  const app_test::Outcome cli =
      app_test::RunCoravel({"group", "--data", marker_path, "--map-out", cli_map, "--data-out",
                            cli_data, "--min-group-size", "4"},
                           folder);
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(ReadWhole(map_out), ReadWhole(cli_map));
  EXPECT_EQ(ReadWhole(data_out), ReadWhole(cli_data));

  // The grouped files set up and run as a new mapping project (the answer is queued first: a
  // tree that takes the focus selects "Project" by itself).
  const std::string result = folder.File("grouped.crv");
  source_answers.push_back({map_out, data_out, result});
  app.OnFileNew();
  CChildFrame* mapping = main->ActiveProject();
  Choose(mapping, mapping->m_tree->m_hProject);
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_TRUE(mapping->m_doc.m_bReady);
  ASSERT_NE(mapping->m_doc.m_pData, nullptr);
  Choose(mapping, mapping->m_tree->m_hRun);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(mapping->m_doc.m_bRunDone);
  EXPECT_FALSE(mapping->m_doc.m_arrPlotData.empty());
  EXPECT_NE(mapping->m_tree->m_hMI, nullptr);
}

TEST_F(GroupingProject, FailedGroupingShowsItsErrorAndAProjectKeepsItsOpenMode) {
  // A project made by "New" asks for source files even when a run has ended since.
  CChildFrame* fresh = main->ActiveProject();
  main->m_actGrouping->trigger();
  CChildFrame* frame = main->ActiveProject();
  data_answers.push_back({marker_path, map_out, data_out});
  Choose(frame, frame->m_tree->m_hProject);
  setting_check = [](DlgLinkageSetting& dialog) { dialog.m_dFilterLevel->setText("0.3"); };
  Choose(frame, frame->m_tree->m_hRun);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], LinkageSettings{0.3}.Validate());
  EXPECT_FALSE(std::filesystem::exists(map_out));
  EXPECT_EQ(frame->m_tree->m_hReport, nullptr);
  EXPECT_EQ(g_nOpenMode, 1);

  source_answers.push_back(Files());
  Choose(fresh, fresh->m_tree->m_hProject);
  EXPECT_EQ(source_dialogs, 1);
  EXPECT_EQ(import_dialogs, 0);
  EXPECT_TRUE(fresh->m_doc.m_bReady);
}

}  // namespace
}  // namespace shell_test
