// The desktop shell end to end: the project tree in each state of a project, a whole
// New-Run-complete cycle on an example with its result compared to the command line's, a
// picture of the main window, opening an existing result, the status bar at each step and the
// project window kept in the window area behind the file dialogs, and the run control (one run
// at a time, completion in the project that started the run, failed runs keep the old result).
#include <QVTKOpenGLNativeWidget.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>
#include <filesystem>
#include <future>
#include <utility>

#include "gui/graph_view.h"
#include "gui/progress_dialog.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

using ItemList = std::vector<std::string>;

const ItemList kNewTree = {"Project", "Data", "Run"};
const ItemList kOpenedTree = {"Project", "Data", "Config", "Graph", "Report"};

// The project window behind a file dialog of its set-up: shown, in the window area, active.
void ExpectInWindowArea(CMainFrame* main, CChildFrame* frame) {
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(main->m_mdi->subWindowList().contains(frame));
  EXPECT_EQ(main->m_mdi->activeSubWindow(), frame);
  EXPECT_TRUE(main->m_mdi->viewport()->rect().intersects(frame->geometry()));
}

std::string StatusOf(CMainFrame* main) { return main->statusBar()->currentMessage().toStdString(); }

TEST_F(Shell, StartsWithOneNewProjectAndOpenOrNewChooseTheTree) {
  ASSERT_EQ(main->m_nChildFrames, 1);
  EXPECT_EQ(Captions(main->ActiveProject()), kNewTree);
  EXPECT_FALSE(main->m_traitBox->isEnabled());
  EXPECT_FALSE(main->m_chromosomeBox->isEnabled());
  app.OnFileOpen();
  EXPECT_EQ(main->m_nChildFrames, 2);
  EXPECT_EQ(Captions(main->ActiveProject()), kOpenedTree);
  app.OnFileNew();
  EXPECT_EQ(Captions(main->ActiveProject()), kNewTree);
  EXPECT_EQ(main->ActiveProject()->windowTitle().toStdString(), "Project3");
}

TEST_F(Shell, SetUpAsksAgainForMissingFilesAndACancelClosesTheProject) {
  CChildFrame* frame = main->ActiveProject();
  // The user types the map and data paths (the data path proposes the result path), clears
  // the result path and confirms; the dialog comes back with what was typed and the missing
  // file named.
  shell_hooks().open_source_files = [this](DlgOpenSourceFiles& dialog) {
    ++source_dialogs;
    if (source_dialogs > 2) return false;  // a later project's set-up is cancelled
    if (source_dialogs == 1) {
      QTest::keyClicks(dialog.m_editMap, QString::fromStdString(map_path));
      QTest::keyClicks(dialog.m_editData, QString::fromStdString(data_path));
      EXPECT_EQ(dialog.ResultPath(), result_path);
      dialog.m_editResult->clear();
      return true;
    }
    EXPECT_EQ(dialog.MapPath(), map_path);
    EXPECT_EQ(dialog.DataPath(), data_path);
    EXPECT_EQ(dialog.ResultPath(), "");
    QTest::keyClicks(dialog.m_editResult, QString::fromStdString(result_path));
    return true;
  };
  Choose(frame, frame->m_tree->m_hProject);
  EXPECT_EQ(source_dialogs, 2);
  ASSERT_EQ(messages, std::vector<std::string>{
                          "Please open all the three files!\nThe result file is missing.\n"});
  EXPECT_EQ(frame->m_doc.m_strResultPath, result_path);
  EXPECT_EQ(Captions(frame), (ItemList{"Project", "Data", "Map File", "Data File", "Run"}));
  EXPECT_TRUE(frame->m_doc.m_bReady);
  EXPECT_EQ(frame->windowTitle().toStdString(), "bc1");
  // The set-up selects "Map File", which shows the map file as text.
  EXPECT_EQ(frame->m_view->m_text->toPlainText().toStdString(), ReadWhole(map_path));
  // A project that is set up ignores "Project".
  Choose(frame, frame->m_tree->m_hData);
  Choose(frame, frame->m_tree->m_hProject);
  EXPECT_EQ(source_dialogs, 2);

  app.OnFileNew();
  CChildFrame* cancelled = main->ActiveProject();
  QPointer<CChildFrame> watch(cancelled);
  Choose(cancelled, cancelled->m_tree->m_hProject);  // no answer queued: the dialog is cancelled
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 5000));
  EXPECT_EQ(main->m_nChildFrames, 1);
}

TEST_F(Shell, NewRunCompleteCycleMatchesTheCommandLineAndDrawsTheProfile) {
  CChildFrame* frame = main->ActiveProject();
  // The files dialog is up over the project window.
  const auto answer = shell_hooks().open_source_files;
  shell_hooks().open_source_files = [&](DlgOpenSourceFiles& dialog) {
    ExpectInWindowArea(main, frame);
    return answer(dialog);
  };
  SetUpProject(frame);
  shell_hooks().open_source_files = answer;
  EXPECT_EQ(StatusOf(main), "Choose \"Run\" in the tree to set the options and run the analysis.");
  Choose(frame, frame->m_tree->m_hRun);
  EXPECT_EQ(option_sheets, 1);
  EXPECT_TRUE(main->RunActive());
  EXPECT_EQ(StatusOf(main), "Running the analysis; its result goes to \"" + result_path + "\" ...");
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages.empty()) << messages.front();
  // The first run ends with the result named in the status bar, and a menu item without a
  // status tip leaves it there.
  const std::string loaded = "Result \"" + result_path +
                             "\": choose a graph under \"Graph\", the report under \"Report\".";
  EXPECT_EQ(StatusOf(main), loaded);
  QStatusTipEvent no_tip{QString()};
  QApplication::sendEvent(main, &no_tip);
  EXPECT_EQ(StatusOf(main), loaded);
  EXPECT_FALSE(main->m_pProgressDlg->isVisible());
  EXPECT_EQ(g_nOpenMode, 1);
  EXPECT_EQ(program_settings().permutation_times, kPermutations);
  EXPECT_EQ(program_settings().gibbs_size, 0);

  // The tree of a finished run: the graph items of the first trait, its profile drawn.
  const ItemList tree = Captions(frame);
  const ItemList head = {"Project", "Data", "Map File", "Data File", "Run", "Config", "Graph"};
  ASSERT_GE(tree.size(), head.size() + 2);
  EXPECT_EQ(ItemList(tree.begin(), tree.begin() + head.size()), head);
  EXPECT_EQ(tree[head.size()], "MI");
  EXPECT_EQ(tree.back(), "Report");
  // The view of all QTL with their links comes first for a trait with effects.
  ASSERT_NE(frame->m_tree->m_hAllQtl, nullptr);
  EXPECT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hAllQtl);
  EXPECT_EQ(frame->m_doc.m_scene.m_nKind, CPlotScene::kQtlLinks);
  Choose(frame, frame->m_tree->m_hMI);
  EXPECT_EQ(frame->m_doc.m_scene.m_nKind, CPlotScene::kMI);
  EXPECT_TRUE(frame->m_doc.m_bRunDone);
  EXPECT_TRUE(main->m_traitBox->isEnabled());
  EXPECT_EQ(main->m_traitBox->itemText(0).toStdString(), "trait1");
  EXPECT_EQ(main->m_chromosomeBox->itemText(0).toStdString(), "ALL");
  EXPECT_EQ(main->m_chromosomeBox->itemText(1).toStdString(), "Chr1");

  // The same result as `coravel run` with the same options.
  const std::string gui_result = ReadWhole(result_path);
  const std::string cli_result_path = folder.File("cli.crv");
  std::vector<std::string> args = {"run",     "--map",    map_path,       "--data",
                                   data_path, "--result", cli_result_path};
  for (const std::string& option : CommandLineOptions()) args.push_back(option);
  const app_test::Outcome cli = app_test::RunCoravel(args, folder, cli_result_path);
  ASSERT_EQ(cli.status, 0) << cli.err;
  EXPECT_EQ(WithoutTimeUsed(gui_result), WithoutTimeUsed(cli.result));
  EXPECT_NE(gui_result.find("\nTime used: "), std::string::npos);
  // The report file beside the result.
  EXPECT_FALSE(ReadWhole(folder.File("bc1.pre")).empty());

  // A picture of the main window: its size, the white background of the graph and the dark
  // axes and profile drawn on it.
  QTest::qWait(200);
  const QImage shot = main->grab().toImage();
  EXPECT_EQ(shot.size(), main->size() * main->devicePixelRatio());
  QWidget* graph = frame->m_view->m_graph;
  ASSERT_TRUE(graph->isVisible());
  const QRect area(graph->mapTo(main, QPoint(0, 0)), graph->size());
  ASSERT_TRUE(shot.rect().contains(area));
  EXPECT_EQ(shot.pixelColor(area.topLeft() + QPoint(4, 4)), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(area.bottomRight() - QPoint(4, 4)), QColor(255, 255, 255));
  int dark = 0, coloured = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2) {
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
      if (c.saturation() > 120) ++coloured;
    }
  }
  EXPECT_GT(dark, 100) << "no axes in the graph";
  EXPECT_GT(coloured, 20) << "no profile curve in the graph";

  // Closing one of two project windows keeps the selectors; closing the last disables them.
  app.OnFileNew();
  main->ActiveProject()->close();
  EXPECT_TRUE(main->m_traitBox->isEnabled());
  frame->close();
  EXPECT_EQ(main->m_nChildFrames, 0);
  EXPECT_FALSE(main->m_traitBox->isEnabled());
  EXPECT_FALSE(main->m_chromosomeBox->isEnabled());
}

TEST_F(Shell, SecondRunIsRefusedAndCompletionLoadsTheProjectThatStartedIt) {
  // The first run is held at its start until the second project has tried to run.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  main->m_beforeRun = [released] { released.wait(); };
  CChildFrame* first = main->ActiveProject();
  SetUpProject(first);
  Choose(first, first->m_tree->m_hRun);
  ASSERT_TRUE(main->RunActive());

  // Another project becomes the active window while the first one runs.
  app.OnFileNew();
  CChildFrame* second = main->ActiveProject();
  ASSERT_NE(second, first);
  source_answers.push_back({map_path, data_path, folder.File("second.crv")});
  Choose(second, second->m_tree->m_hProject);
  Choose(second, second->m_tree->m_hRun);
  EXPECT_EQ(option_sheets, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "A run is under way: wait until it has finished before you start another one.");

  EXPECT_TRUE(main->RunActive());
  main->m_beforeRun = nullptr;
  release.set_value();
  ASSERT_TRUE(WaitForRun());
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(first->m_doc.m_bRunDone);
  EXPECT_FALSE(first->m_doc.m_arrPlotData.empty());
  EXPECT_NE(first->m_tree->m_hGraph, nullptr);
  EXPECT_FALSE(second->m_doc.m_bRunDone);
  EXPECT_TRUE(second->m_doc.m_arrPlotData.empty());
  EXPECT_EQ(second->m_tree->m_hGraph, nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.File("second.crv")));

  // Once the run is over the second project may run: "Run" can be chosen again.
  QCoreApplication::processEvents();
  Choose(second, second->m_tree->m_hRun);
  EXPECT_EQ(option_sheets, 2);
  ASSERT_TRUE(WaitForRun());
  EXPECT_TRUE(second->m_doc.m_bRunDone);
  EXPECT_TRUE(std::filesystem::exists(folder.File("second.crv")));
}

// The data file with every trait value the same: it reads, but nothing can be mapped.
std::string WithoutVariation(const std::string& text) {
  std::string out;
  bool traits = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    start = end;
    if (line.rfind("*TraitBegin*", 0) == 0) traits = true;
    if (line.rfind("*TraitEnd*", 0) == 0) traits = false;
    const std::size_t tab = line.find('\t');
    if (traits && line.rfind("I", 0) == 0 && line.rfind("Ind#", 0) != 0 &&
        tab != std::string::npos) {
      line = line.substr(0, tab) + "\t10.0\t;\n";
    }
    out += line;
  }
  return out;
}

TEST_F(Shell, FailedRunShowsItsErrorAndKeepsTheOldResult) {
  CChildFrame* frame = main->ActiveProject();
  SetUpProject(frame);
  Choose(frame, frame->m_tree->m_hRun);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string old_result = ReadWhole(result_path);
  const ItemList old_tree = Captions(frame);
  const std::size_t old_records = frame->m_doc.m_arrPlotData.size();

  WriteWhole(data_path, WithoutVariation(ReadWhole(data_path)));
  Choose(frame, frame->m_tree->m_hRun);
  EXPECT_EQ(option_sheets, 2);
  ASSERT_TRUE(WaitForRun());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "No trait of the data file varies: nothing to map!\nIn the data file \"" +
                             data_path + "\".");
  EXPECT_EQ(ReadWhole(result_path), old_result);
  EXPECT_EQ(Captions(frame), old_tree);
  EXPECT_EQ(frame->m_doc.m_arrPlotData.size(), old_records);
  EXPECT_EQ(main->m_nChildFrames, 1);
  // The note of the skipped trait stays in the progress window to be read.
  EXPECT_TRUE(main->m_pProgressDlg->isVisible());
  EXPECT_EQ(main->m_pProgressDlg->m_notes->toPlainText().toStdString(),
            "trait trait1 has no variation; skipped");
}

// Warnings on the input files (here a genotype of the other parent's homozygote in the
// backcross, read as missing) stay in the progress window after the run until it is closed, and
// reopening the result shows them again.
TEST_F(Shell, WarningsOnTheInputFilesStayReadableAfterTheRunAndOnReopening) {
  const std::string data = ReadWhole(data_path);
  const std::size_t at = data.find("I002\tH\t");
  ASSERT_NE(at, std::string::npos);
  WriteWhole(data_path, data.substr(0, at) + "I002\tB\t" + data.substr(at + 7));
  const std::string notes =
      "Warning: marker \"C1M01\": 1 genotype(s) of the other parent's homozygote P2 (\"B\") read "
      "as missing.\nWarning: 1 genotype(s) on 1 marker(s) of the data file \"" +
      data_path +
      "\" read as missing: a BC1 population carries no homozygote of the other parent P2.";
  CChildFrame* frame = main->ActiveProject();
  SetUpProject(frame);
  Choose(frame, frame->m_tree->m_hRun);
  ASSERT_TRUE(WaitForRun());
  ASSERT_TRUE(messages.empty()) << messages.front();
  DlgProgress* window = main->m_pProgressDlg;
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), "Coravel: warnings on the input files");
  EXPECT_EQ(window->m_status->text().toStdString(), ProgressWindowState::kRunEndedText);
  EXPECT_EQ(window->m_notes->toPlainText().toStdString(), notes);
  EXPECT_FALSE(window->m_progress->isVisible());
  ASSERT_TRUE(window->m_close->isVisible());
  QTest::mouseClick(window->m_close, Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());

  app.OnFileOpen();
  CChildFrame* opened = main->ActiveProject();
  import_answers.push_back({result_path, map_path, data_path});
  Choose(opened, opened->m_tree->m_hProject);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->m_status->text().toStdString(),
            "The map and data files of the project were read with these warnings:");
  EXPECT_EQ(window->m_notes->toPlainText().toStdString(), notes);
  // A run without warnings ends with the window hidden.
  WriteWhole(data_path, data);
  Choose(frame, frame->m_tree->m_hRun);
  ASSERT_TRUE(WaitForRun());
  EXPECT_FALSE(window->isVisible());
}

// A result opened with warnings on its files: the warnings window shows its heading and every
// warning whole (the warnings wrapped at the window's width), and once it is closed the project
// shows its graph of trait 1 with the selectors filled for it, and its step in the status bar.
TEST_F(Shell, OpeningAResultWithWarningsLeavesTheWindowAndTheSelectorsWhole) {
  const std::string data = ReadWhole(data_path);
  const std::size_t at = data.find("I002\tH\t");
  ASSERT_NE(at, std::string::npos);
  WriteWhole(data_path, data.substr(0, at) + "I002\tB\t" + data.substr(at + 7));
  std::vector<std::string> args = {"run",     "--map",    map_path,   "--data",
                                   data_path, "--result", result_path};
  for (const std::string& option : CommandLineOptions()) args.push_back(option);
  ASSERT_EQ(app_test::RunCoravel(args, folder, result_path).status, 0);

  app.OnFileOpen();
  CChildFrame* frame = main->ActiveProject();
  import_answers.push_back({result_path, map_path, data_path});
  Choose(frame, frame->m_tree->m_hProject);
  ASSERT_TRUE(messages.empty()) << messages.front();
  DlgProgress* window = main->m_pProgressDlg;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::qWait(100);
  // The heading fits its line from its first letter to its last.
  const QString heading = window->m_status->text();
  EXPECT_EQ(heading.toStdString(),
            "The map and data files of the project were read with these warnings:");
  QStyleOptionFrame option;
  option.initFrom(window->m_status);
  option.lineWidth = window->m_status->hasFrame()
                         ? window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option,
                                                        window->m_status)
                         : 0;
  const QRect contents =
      window->style()->subElementRect(QStyle::SE_LineEditContents, &option, window->m_status);
  EXPECT_LE(window->m_status->fontMetrics().horizontalAdvance(heading) + 4, contents.width());
  // The warnings, among them one longer than the window, are wrapped: no line runs off the right.
  EXPECT_NE(window->m_notes->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(window->m_notes->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(window->m_notes->verticalScrollBar()->maximum(), 0);
  ASSERT_NE(window->m_notes->toPlainText().indexOf("read as missing: a BC1 population"), -1);

  // The user turns to the window (the main window loses the focus) and closes it.
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::mouseClick(window->m_close, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(main->ActiveProject(), frame);
  EXPECT_EQ(frame->m_doc.m_scene.m_nKind, CPlotScene::kQtlLinks);
  EXPECT_EQ(frame->m_doc.m_nTrait, 0);
  EXPECT_TRUE(main->m_traitBox->isEnabled());
  EXPECT_EQ(main->m_traitBox->count(), 1);
  EXPECT_EQ(main->m_traitBox->currentText().toStdString(), "trait1");
  EXPECT_TRUE(main->m_chromosomeBox->isEnabled());
  EXPECT_EQ(main->m_chromosomeBox->count(), 1 + frame->m_doc.m_pData->ChrNum());
  EXPECT_EQ(main->m_chromosomeBox->currentText().toStdString(), "ALL");
  EXPECT_EQ(StatusOf(main).rfind("Result \"", 0), 0u) << StatusOf(main);
}

TEST_F(Shell, OpensAnExistingResult) {
  std::vector<std::string> args = {"run",     "--map",    map_path,   "--data",
                                   data_path, "--result", result_path};
  for (const std::string& option : CommandLineOptions()) args.push_back(option);
  ASSERT_EQ(app_test::RunCoravel(args, folder, result_path).status, 0);
  const std::string not_a_result = folder.File("notes.crv");
  WriteWhole(not_a_result, "a note\n");

  app.OnFileOpen();
  CChildFrame* frame = main->ActiveProject();
  import_answers.push_back({not_a_result, map_path, data_path});
  import_answers.push_back({result_path, map_path, data_path});
  // Both rounds of the dialog are up over the project window.
  const auto answer = shell_hooks().import_files;
  shell_hooks().import_files = [&](DlgImportFiles& dialog) {
    ExpectInWindowArea(main, frame);
    return answer(dialog);
  };
  Choose(frame, frame->m_tree->m_hProject);
  shell_hooks().import_files = answer;
  EXPECT_EQ(import_dialogs, 2);
  ASSERT_EQ(messages, std::vector<std::string>{
                          "Invalid result file, please reload it!\nThe file \"" + not_a_result +
                          "\" is no result file of Coravel: it has no line \"// Result file of "
                          "Coravel\"."});
  EXPECT_EQ(StatusOf(main), "Result \"" + result_path +
                                "\": choose a graph under \"Graph\", the report under \"Report\".");
  // Another project window shows its own step; back in the opened one, the result again.
  app.OnFileNew();
  EXPECT_EQ(StatusOf(main),
            "Choose \"Project\" in the tree to pick the map, data and result "
            "files of the analysis.");
  main->m_mdi->setActiveSubWindow(frame);
  EXPECT_EQ(StatusOf(main).rfind("Result \"", 0), 0u);
  const ItemList tree = Captions(frame);
  const ItemList head = {"Project", "Data", "Map File", "Data File", "Config", "Graph", "MI"};
  ASSERT_GE(tree.size(), head.size());
  EXPECT_EQ(ItemList(tree.begin(), tree.begin() + head.size()), head);
  EXPECT_EQ(tree.back(), "Report");
  EXPECT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hAllQtl);
  EXPECT_EQ(main->m_traitBox->count(), 1);
  // The report item shows the result without its plot sections.
  Choose(frame, frame->m_tree->m_hReport);
  EXPECT_EQ(frame->m_view->currentWidget(), static_cast<QWidget*>(frame->m_view->m_text));
  EXPECT_EQ(frame->m_view->m_text->toPlainText().toStdString(), frame->m_doc.m_strReportText);
  // The opened result is remembered for the "Recent Files" menu.
  ASSERT_FALSE(main->RecentFiles().empty());
  EXPECT_EQ(main->RecentFiles().front(), result_path);
}

// Projects opened on the stored results of the dh_snp_epi example.
class SnpShell : public Shell {
 protected:
  // Opens the stored result of the given kind ("own", "noepi") with its map and data in a new
  // project window; null when the project reports a message.
  CChildFrame* OpenSnpResult(const std::string& kind) {
    const std::string snp_map = folder.File("dh_snp_epi.map");
    const std::string snp_data = folder.File("dh_snp_epi.txt");
    const std::string snp_result = folder.File("dh_snp_epi.crv");
    const std::string stored =
        std::string(CORAVEL_EXAMPLES "/../tests/example_results/dh_snp_epi.") + kind + ".crv";
    for (const auto& [from, to] :
         {std::pair{std::string(CORAVEL_EXAMPLES "/dh_snp_epi.map"), snp_map},
          std::pair{std::string(CORAVEL_EXAMPLES "/dh_snp_epi.txt"), snp_data},
          std::pair{stored, snp_result}}) {
      std::filesystem::copy_file(from, to);
    }
    app.OnFileOpen();
    CChildFrame* frame = main->ActiveProject();
    import_answers.push_back({snp_result, snp_map, snp_data});
    Choose(frame, frame->m_tree->m_hProject);
    return messages.empty() ? frame : nullptr;
  }
};

// A SNP result scans markers one by one and writes no interval profile: the tree offers no MI
// graph, and the profile first chosen is the QTL profile.
TEST_F(SnpShell, ASnpResultOffersNoIntervalProfile) {
  CChildFrame* frame = OpenSnpResult("noepi");
  ASSERT_NE(frame, nullptr) << messages.front();
  const ItemList tree = Captions(frame);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "MI"), 0);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "QTL"), 1);
  EXPECT_EQ(frame->m_tree->m_hMI, nullptr);
}

// The pair scans of SNP mapping write no interval-interaction map: the tree offers neither
// MII graph, as the command line draws neither.
TEST_F(SnpShell, ASnpEpistasisResultOffersNoInteractionMap) {
  CChildFrame* frame = OpenSnpResult("own");
  ASSERT_NE(frame, nullptr) << messages.front();
  const ItemList tree = Captions(frame);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "MII 2D"), 0);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "MII 3D"), 0);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "Epi 2D"), 1);
  EXPECT_EQ(frame->m_tree->m_hMII2D, nullptr);
  EXPECT_EQ(frame->m_tree->m_hMII3D, nullptr);
}

// A result named X.pre would be its own report: New refuses it and asks again, before any run.
TEST_F(Shell, NewRefusesAResultThatIsItsOwnReport) {
  CChildFrame* frame = main->ActiveProject();
  const std::string own_report = folder.File("Y.pre");
  source_answers.push_back({map_path, data_path, own_report});
  source_answers.push_back(Files());
  Choose(frame, frame->m_tree->m_hProject);
  EXPECT_EQ(source_dialogs, 2);
  ASSERT_EQ(messages, std::vector<std::string>{"The report file \"" + own_report +
                                               "\" is the result file of the project: give it a "
                                               "name of its own!"});
  EXPECT_EQ(frame->m_doc.m_strResultPath, result_path);
  EXPECT_TRUE(frame->m_doc.m_bReady);
  EXPECT_FALSE(std::filesystem::exists(own_report));
}

}  // namespace
}  // namespace shell_test
