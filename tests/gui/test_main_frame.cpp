// The main window's commands and state: the menus of the project windows (with "Print Setup",
// "Export Source Data", "Save Report" and "Windows > Arrange"), the toolbar's own print icon,
// the page set up reaching the print, minimised windows arranged along the bottom, the same
// start of a new project by the menu and by Ctrl+N with the tree focused, selectors that show
// the active project's entries only, the project the user chose kept active and in front when a
// selector with the focus goes out of sight or is left with Tab, the project used last brought
// forward after a close, the tab chain through the selectors, and the main window's keyboard
// focus at its start and after a dialog.
#include <QVTKOpenGLNativeWidget.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMenuBar>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "gui/graph_view.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

// The captions of a menu of the menu bar, by the menu's caption.
std::vector<std::string> MenuItems(QMainWindow* window, const std::string& menu) {
  std::vector<std::string> items;
  for (QAction* top : window->menuBar()->actions()) {
    if (top->text().toStdString() != menu || top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      if (!item->isSeparator()) items.push_back(item->text().toStdString());
    }
  }
  return items;
}

bool Holds(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_F(Shell, MenusHoldEveryCommandAndPrintHasItsOwnIcon) {
  const std::vector<std::string> project = MenuItems(main, "Project(&P)");
  for (const char* item : {"New(&N)", "Open(&O)...", "Close(&C)", "Export Source Data(&E)",
                           "Print(&P)...", "Print Preview(&V)", "Print Setup(&R)...",
                           "Recent Files", "Exit(&X)"}) {
    EXPECT_TRUE(Holds(project, item)) << item;
  }
  const std::vector<std::string> edit = MenuItems(main, "Edit(&E)");
  EXPECT_EQ(edit, (std::vector<std::string>{"Save Picture(&S)", "Quick SP(&Q)", "Save Report(&R)"}));
  EXPECT_EQ(MenuItems(main, "Windows(&W)"),
            (std::vector<std::string>{"Cascade(&C)", "Tile Horizon(&T)", "Arrange(&A)"}));
  EXPECT_EQ(main->m_actSaveReport->shortcut(), QKeySequence("Ctrl+R"));

  // The toolbar's print button shows a picture of its own, not the save button's.
  ASSERT_TRUE(main->m_wndToolBar->actions().contains(main->m_actPrint));
  const QImage print = main->m_actPrint->icon().pixmap(16, 16).toImage();
  const QImage save =
      main->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage();
  EXPECT_FALSE(print.isNull());
  EXPECT_NE(print.convertToFormat(QImage::Format_ARGB32),
            save.convertToFormat(QImage::Format_ARGB32));
}

// The page set up with "Print Setup" is the page "Print" uses, also for a later print.
TEST_F(Shell, PrintSetupReachesThePrint) {
  shell_hooks().print_setup = [](QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  std::vector<QPageLayout::Orientation> printed;
  shell_hooks().print_dialog = [&](QPrinter& printer) {
    printed.push_back(printer.pageLayout().orientation());
    return false;  // cancelled: nothing printed
  };
  main->m_actPrint->trigger();
  main->m_actPrintSetup->trigger();
  main->m_actPrint->trigger();
  main->m_actPrint->trigger();
  shell_hooks().print_setup = nullptr;
  shell_hooks().print_dialog = nullptr;
  EXPECT_EQ(printed, (std::vector<QPageLayout::Orientation>{
                         QPageLayout::Portrait, QPageLayout::Landscape, QPageLayout::Landscape}));
}

TEST_F(Shell, ArrangePutsMinimisedWindowsInARowAlongTheBottom) {
  app.OnFileNew();
  app.OnFileNew();
  const QList<QMdiSubWindow*> windows = main->m_mdi->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 3);
  // From the normal state (an active maximised window would hand its maximised state on).
  for (QMdiSubWindow* window : windows) window->showNormal();
  QCoreApplication::processEvents();
  for (int k : {0, 2}) {
    windows[k]->showMinimized();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(windows[0]->isMinimized());
  ASSERT_TRUE(windows[2]->isMinimized());
  windows[0]->move(300, 40);
  windows[2]->move(10, 10);
  main->m_actArrange->trigger();
  const int bottom = main->m_mdi->viewport()->height();
  EXPECT_EQ(windows[0]->geometry().left(), 0);
  EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
  EXPECT_EQ(windows[2]->geometry().left(), windows[0]->width());
  EXPECT_EQ(windows[2]->geometry().bottom() + 1, bottom);
  EXPECT_FALSE(windows[1]->isMinimized());
}

// New by the menu and New by Ctrl+N while the tree has the focus start alike: no dialog until
// "Project" is chosen, and the status bar says to choose it.
TEST_F(Shell, NewProjectsWaitForProjectToBeChosenWhateverHasTheFocus) {
  const std::string hint =
      "Choose \"Project\" in the tree to pick the map, data and result files of the analysis.";
  main->m_actNew->trigger();
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), hint);
  CChildFrame* frame = main->ActiveProject();
  QApplication::setActiveWindow(main);
  frame->m_tree->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QTest::keyClick(frame->m_tree, Qt::Key_N, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(main->m_nChildFrames, 3);
  CChildFrame* by_keys = main->ActiveProject();
  ASSERT_NE(by_keys, frame);
  QApplication::setActiveWindow(main);
  by_keys->m_tree->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(source_dialogs, 0);
  EXPECT_EQ(by_keys->m_tree->currentItem(), nullptr);
  EXPECT_EQ(frame->m_tree->currentItem(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), hint);
  // Choosing "Project" asks for the files.
  SetUpProject(by_keys);
  EXPECT_EQ(source_dialogs, 1);
  EXPECT_TRUE(by_keys->m_doc.m_bReady);

  app.OnFileOpen();
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(),
            "Choose \"Project\" in the tree to pick the result, map and data files to open.");
}

// The selectors follow the active project: a project without a result shows none, and the
// entries of a closed project do not stay.
TEST_F(Shell, SelectorsShowTheActiveProjectOnly) {
  std::vector<std::string> args = {"run",     "--map",    map_path,   "--data",
                                   data_path, "--result", result_path};
  for (const std::string& option : CommandLineOptions()) args.push_back(option);
  ASSERT_EQ(app_test::RunCoravel(args, folder, result_path).status, 0);
  CChildFrame* empty = main->ActiveProject();
  app.OnFileOpen();
  CChildFrame* opened = main->ActiveProject();
  import_answers.push_back({result_path, map_path, data_path});
  Choose(opened, opened->m_tree->m_hProject);
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(main->m_traitBox->count(), 1);
  EXPECT_EQ(main->m_chromosomeBox->count(), 1 + opened->m_doc.m_pData->ChrNum());
  main->m_mdi->setActiveSubWindow(empty);
  EXPECT_EQ(main->m_traitBox->count(), 0);
  EXPECT_EQ(main->m_chromosomeBox->count(), 0);
  main->m_mdi->setActiveSubWindow(opened);
  EXPECT_EQ(main->m_traitBox->count(), 1);
  EXPECT_EQ(main->m_traitBox->currentText().toStdString(), "trait1");
  opened->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(main->m_nChildFrames, 1);
  EXPECT_EQ(main->m_traitBox->count(), 0);
  EXPECT_EQ(main->m_chromosomeBox->count(), 0);
  empty->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(main->m_traitBox->isEnabled());
  EXPECT_FALSE(main->m_chromosomeBox->isEnabled());
}

// The project window whose result the user looks at stays active and in front: the selectors
// show its entries, it is what the window area shows and the focus is in it.
void ExpectInFront(CMainFrame* main, CChildFrame* frame) {
  EXPECT_EQ(main->ActiveProject(), frame);
  EXPECT_EQ(main->m_mdi->activeSubWindow(), frame);
  EXPECT_EQ(main->m_mdi->subWindowList(QMdiArea::StackingOrder).back(), frame);
  EXPECT_TRUE(frame->isMaximized());
  const QWidget* shown = main->m_mdi->viewport()->childAt(main->m_mdi->viewport()->rect().center());
  EXPECT_TRUE(shown != nullptr && frame->isAncestorOf(shown));
  EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(main->m_traitBox->count(), 1);
  EXPECT_EQ(main->m_traitBox->currentText().toStdString(), "trait1");
  EXPECT_EQ(main->m_chromosomeBox->count(), 1 + frame->m_doc.m_pData->ChrNum());
}

// Counts the times a window hands the focus to a window of another program. (A window of the
// program's own, such as a selector's list, takes it for a while without a window manager.)
class FocusLosses : public QObject {
 public:
  explicit FocusLosses(QWidget* window) { window->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::WindowDeactivate && QApplication::activeWindow() == nullptr) {
      ++count;
    }
    return false;
  }
};

// Takes the user's steps with the main window active. The test programs may share one X display,
// where without a window manager every window shown takes the focus: steps during which another
// program's window took it are taken again.
void WithMainWindowActive(CMainFrame* main, const std::function<void()>& steps) {
  FocusLosses losses(main);
  for (int attempt = 0; attempt < 10; ++attempt) {
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main, 2000)) continue;
    losses.count = 0;
    steps();
    if (losses.count == 0 &&
        QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }, 1000)) {
      return;
    }
  }
  ADD_FAILURE() << "other programs took the focus from the main window ten times";
}

// With the empty project of the start behind a project that shows a result, a selector opened
// and closed keeps the focus; the main window then narrows until the selector bar has no room
// for it. The focus leaves the hidden selector for the project in front, not for the empty one,
// which would become the active project and hide the result. Leaving a selector with Tab goes
// the same way.
TEST_F(Shell, ASelectorLeftOutOfSightKeepsTheChosenProjectInFront) {
  std::filesystem::copy_file(
      std::string(CORAVEL_EXAMPLES "/../tests/example_results/") + example + ".own.crv",
      result_path);
  CChildFrame* empty = main->ActiveProject();
  app.OnFileOpen();
  CChildFrame* opened = main->ActiveProject();
  ASSERT_NE(opened, empty);
  import_answers.push_back({result_path, map_path, data_path});
  Choose(opened, opened->m_tree->m_hProject);
  ASSERT_TRUE(messages.empty()) << messages.front();

  for (QComboBox* selector : {main->m_traitBox, main->m_chromosomeBox}) {
    SCOPED_TRACE(selector == main->m_traitBox ? "trait" : "chromosome");
    bool listed = false, kept_focus = false;
    WithMainWindowActive(main, [&] {
      main->resize(1100, 800);
      main->m_mdi->setActiveSubWindow(opened);
      if (!QTest::qWaitFor([&] { return selector->isVisible(); })) return;
      QTest::mouseClick(selector, Qt::LeftButton);
      listed = QTest::qWaitFor([&] { return selector->view()->isVisible(); });
      QTest::keyClick(selector->view(), Qt::Key_Escape);
      if (!QTest::qWaitFor([&] { return !selector->view()->isVisible(); })) return;
      kept_focus = selector->hasFocus();
      // Narrower step by step, as a window's edge is dragged, until the selector is out of sight.
      for (int width = 1000; selector->isVisible() && width >= 300; width -= 100) {
        main->resize(width, width * 3 / 4);
        QTest::qWait(20);
      }
      QTest::qWait(100);
    });
    EXPECT_TRUE(listed);
    EXPECT_TRUE(kept_focus);
    EXPECT_FALSE(selector->isVisible());
    ExpectInFront(main, opened);
  }

  // Tab from the trait selector goes into the project in front, also into the project that the
  // user chose last.
  for (CChildFrame* before : {opened, empty}) {
    SCOPED_TRACE(before == opened ? "Tab" : "Tab after a change of project");
    bool had_focus = false;
    WithMainWindowActive(main, [&] {
      main->resize(1100, 800);
      if (!QTest::qWaitFor([&] { return main->m_traitBox->isVisible(); })) return;
      main->m_mdi->setActiveSubWindow(before);
      main->m_mdi->setActiveSubWindow(opened);
      main->m_traitBox->setFocus(Qt::MouseFocusReason);
      had_focus = main->m_traitBox->hasFocus();
      QTest::keyClick(main->m_traitBox, Qt::Key_Tab);
      QTest::qWait(50);
    });
    EXPECT_TRUE(had_focus);
    ExpectInFront(main, opened);
  }
}

// The command "Close(&C)" of the Project menu.
QAction* CloseCommand(CMainFrame* main) {
  for (QAction* top : main->menuBar()->actions()) {
    if (top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      if (item->text() == "Close(&C)") return item;
    }
  }
  return nullptr;
}

// Closing a project, or cancelling the set-up of a new one, brings forward the project the user
// worked in last before it, not the oldest (the empty project of the start). Each attempt opens
// the projects it needs, so that an attempt taken again starts afresh.
TEST_F(Shell, ClosingAProjectBringsTheProjectUsedLastBeforeItForward) {
  std::filesystem::copy_file(
      std::string(CORAVEL_EXAMPLES "/../tests/example_results/") + example + ".own.crv",
      result_path);
  const std::vector<std::string> files = {result_path, map_path, data_path};
  CChildFrame* empty = main->ActiveProject();
  QAction* close = CloseCommand(main);
  ASSERT_NE(close, nullptr);
  const auto open = [&] { return OpenStoredResult(files); };

  // Used in the order empty, third, first, second: closing the second brings the first, then
  // closing the first brings the third.
  QPointer<CChildFrame> first, second, third;
  QPointer<CChildFrame> front_after_second, front_after_first;
  WithMainWindowActive(main, [&] {
    first = open();
    second = open();
    third = open();
    for (CChildFrame* frame : {empty, third.data(), first.data(), second.data()}) {
      main->m_mdi->setActiveSubWindow(frame);
    }
    close->trigger();
    QTest::qWait(50);
    front_after_second = main->ActiveProject();
    close->trigger();
    QTest::qWait(50);
    front_after_first = main->ActiveProject();
  });
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(front_after_second, first);
  EXPECT_EQ(front_after_first, third);
  ASSERT_FALSE(third.isNull());
  ExpectInFront(main, third);

  // A new project whose set-up is cancelled, and an opened one whose "Import Files" dialog is
  // cancelled: the third again, not the empty one.
  for (const bool opening : {false, true}) {
    SCOPED_TRACE(opening ? "Import Files cancelled" : "Open Source Files cancelled");
    QPointer<CChildFrame> cancelled;
    WithMainWindowActive(main, [&] {
      main->m_mdi->setActiveSubWindow(empty);
      main->m_mdi->setActiveSubWindow(third);
      if (opening) {
        app.OnFileOpen();
      } else {
        app.OnFileNew();
      }
      cancelled = main->ActiveProject();
      cancelled->m_tree->setCurrentItem(cancelled->m_tree->m_hProject);
      QTest::qWait(50);
    });
    EXPECT_TRUE(cancelled.isNull());
    ExpectInFront(main, third);
  }
}

// The widgets that take the focus as Tab (or Shift+Tab) is pressed, in order, until the focus
// is back where it started (at most 16 presses).
std::vector<QWidget*> TabWalk(Qt::Key key) {
  std::vector<QWidget*> reached;
  const QWidget* start = QApplication::focusWidget();
  for (int press = 0; press < 16; ++press) {
    if (!PressKey(key)) break;
    reached.push_back(QApplication::focusWidget());
    if (reached.back() == start) break;
  }
  return reached;
}

// The chromosome and trait selectors are in the tab chain of the main window: Tab and Shift+Tab
// reach both from the project tree and from the graph, and the focus that leaves them goes back
// into the project in front. A selector with the focus answers the arrow keys.
TEST_F(Shell, TabAndShiftTabReachTheSelectorsFromTheTreeAndTheGraph) {
  std::filesystem::copy_file(
      std::string(CORAVEL_EXAMPLES "/../tests/example_results/") + example + ".own.crv",
      result_path);
  CChildFrame* empty = main->ActiveProject();
  CChildFrame* opened = OpenStoredResult({result_path, map_path, data_path});
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_NE(opened, empty);
  QWidget* const tree = opened->m_tree;
  QWidget* const area = opened->m_view->m_graphArea;
  QWidget* const graph = opened->m_view->m_graph;
  QWidget* const chromosomes = main->m_chromosomeBox;
  QWidget* const traits = main->m_traitBox;
  // The tab chain: the tree, the graph's scroll area and the graph, the chromosome and the trait
  // selector, and the tree again.
  const struct {
    const char* name;
    QWidget* start;
    Qt::Key key;
    std::vector<QWidget*> reached;
  } walks[] = {
      {"tree, Tab", tree, Qt::Key_Tab, {area, graph, chromosomes, traits, tree}},
      {"tree, Shift+Tab", tree, Qt::Key_Backtab, {traits, chromosomes, graph, area, tree}},
      {"graph, Tab", graph, Qt::Key_Tab, {chromosomes, traits, tree, area, graph}},
      {"graph, Shift+Tab", graph, Qt::Key_Backtab, {area, tree, traits, chromosomes, graph}},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.name);
    std::vector<QWidget*> reached;
    WithMainWindowActive(main, [&] {
      main->m_mdi->setActiveSubWindow(empty);
      main->m_mdi->setActiveSubWindow(opened);
      walk.start->setFocus(Qt::MouseFocusReason);
      reached = TabWalk(walk.key);
    });
    EXPECT_EQ(reached, walk.reached);
    ExpectInFront(main, opened);
  }

  // From the tree to the chromosome selector by Tab alone, then the next chromosome by the arrow
  // key: its profile is drawn; Tab on to the trait selector and out into the project in front.
  bool on_selector = false, on_trait = false;
  WithMainWindowActive(main, [&] {
    main->m_chromosomeBox->setCurrentIndex(0);
    opened->m_doc.m_scene.m_nChrChoice = 0;
    opened->m_tree->setFocus(Qt::MouseFocusReason);
    for (int press = 0; press < 16 && !main->m_chromosomeBox->hasFocus(); ++press) {
      PressKey(Qt::Key_Tab);
    }
    on_selector = main->m_chromosomeBox->hasFocus();
    PressKey(Qt::Key_Down);
    for (int press = 0; press < 16 && !main->m_traitBox->hasFocus(); ++press) {
      PressKey(Qt::Key_Tab);
    }
    on_trait = main->m_traitBox->hasFocus();
    PressKey(Qt::Key_Tab);
  });
  EXPECT_TRUE(on_selector);
  EXPECT_TRUE(on_trait);
  EXPECT_EQ(main->m_chromosomeBox->currentIndex(), 1);
  EXPECT_EQ(opened->m_doc.m_scene.m_nChrChoice, 1);
  ExpectInFront(main, opened);
}

// The main window takes the keyboard focus when it first shows, with no window manager to give
// it, and takes it back when a dialog closes. By keys alone: Ctrl+O makes a project to open, the
// arrow key in its tree shows "Import Files", Return there opens the result typed into it, and
// Ctrl+N then makes a new project; Escape in its dialog cancels it, and Ctrl+N works again.
TEST_F(Shell, TheMainWindowTakesTheFocusWhenItFirstShowsAndAfterADialog) {
  std::filesystem::copy_file(
      std::string(CORAVEL_EXAMPLES "/../tests/example_results/") + example + ".own.crv",
      result_path);
  shell_hooks().import_files = InteractiveShellHooks().import_files;
  shell_hooks().open_source_files = InteractiveShellHooks().open_source_files;
  const auto type_files = [this](QDialog& dialog, QWidget& focus) {
    auto& files = static_cast<DlgImportFiles&>(dialog);
    files.m_editResult->setText(QString::fromStdString(result_path));
    files.m_editMap->setText(QString::fromStdString(map_path));
    files.m_editData->setText(QString::fromStdString(data_path));
    QTest::keyClick(&focus, Qt::Key_Return);
  };
  const auto escape = [](QDialog&, QWidget& focus) { QTest::keyClick(&focus, Qt::Key_Escape); };
  bool clean = false, active = false, keys = false, tree_focus = false, opened = false;
  bool cancelled = false;
  std::vector<int> projects;
  std::vector<bool> back;
  std::vector<std::string> titles;
  // The test programs may share one X display, where another program's window may take the
  // focus at any moment: a start during which one did is taken again.
  for (int attempt = 0; attempt < 5 && !clean; ++attempt) {
    projects.clear();
    back.clear();
    titles.clear();
    CCoravelApp started;
    ASSERT_TRUE(started.InitInstance());
    CMainFrame* frame = started.m_pMainWnd.get();
    const auto note = [&] {
      back.push_back(QTest::qWaitForWindowActive(frame, 3000));
      projects.push_back(frame->m_nChildFrames);
      CChildFrame* project = frame->ActiveProject();
      titles.push_back(project != nullptr ? project->windowTitle().toStdString() : "");
    };
    FocusLosses losses(frame);
    active = QTest::qWaitForWindowActive(frame, 3000);
    if (!active) continue;
    keys = PressKey(Qt::Key_O, Qt::ControlModifier);
    note();
    tree_focus = frame->ActiveProject() != nullptr && frame->ActiveProject()->m_tree->hasFocus();
    {
      AnswerInDialog answer(type_files);
      keys = PressKey(Qt::Key_Down) && keys;
      opened = answer.answered;
    }
    note();
    keys = PressKey(Qt::Key_N, Qt::ControlModifier) && keys;
    note();
    {
      AnswerInDialog answer(escape);
      keys = PressKey(Qt::Key_Down) && keys;
      cancelled = answer.answered;
    }
    QTest::qWait(50);
    note();
    keys = PressKey(Qt::Key_N, Qt::ControlModifier) && keys;
    note();
    // A loss of the focus to another program counts, not the dialogs' own.
    clean = losses.count == 0;
  }
  EXPECT_TRUE(active);
  EXPECT_TRUE(keys);
  EXPECT_TRUE(tree_focus);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(back, std::vector<bool>(5, true));
  EXPECT_EQ(projects, (std::vector<int>{2, 2, 3, 2, 3}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Project2", "bc1", "Project3", "bc1", "Project4"}));
}

}  // namespace
}  // namespace shell_test
