// The graph view on a genome of 17 chromosomes (tests/data/graphs/sim17): in a small window the
// graph keeps the size that `coravel plot` finds the same graph needs for a picture of the
// view's size, every chromosome's texts shown, and the view scrolls over it; a window larger
// than that gives the graph the whole view again.
#include <QVTKOpenGLNativeWidget.h>

#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <map>
#include <regex>

#include "graphs/picture_check.h"
#include "gui/graph_view.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

class ManyChromosomes : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string stored = CORAVEL_EXAMPLES "/../tests/data/graphs/sim17";
    sim_map = folder.File("sim17.map");
    sim_data = folder.File("sim17.txt");
    sim_result = folder.File("sim17.crv");
    std::filesystem::copy_file(stored + ".map", sim_map);
    std::filesystem::copy_file(stored + ".txt", sim_data);
    std::filesystem::copy_file(stored + ".own.crv", sim_result);
    main->resize(640, 480);
    app.OnFileOpen();
    frame = main->ActiveProject();
    import_answers.push_back({sim_result, sim_map, sim_data});
    Choose(frame, frame->m_tree->m_hProject);
    ASSERT_TRUE(messages.empty()) << messages.front();
    view = frame->m_view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->m_graph));
  }
  // The size `coravel plot` draws the graph of the result in when asked for a picture of the
  // given size: that size, or the larger one its refusal names.
  QSize PlotNeeds(const std::string& graph, QSize size) {
    const std::string asked = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const app_test::Outcome drawn =
        app_test::RunCoravel({"plot", sim_result, "--map", sim_map, "--data", sim_data, "--graph",
                              graph, "--size", asked, "--out", folder.File(graph + ".bmp")},
                             folder);
    if (drawn.status == 0) return size;
    const std::regex needs("; it draws at ([0-9]+)x([0-9]+) pixels");
    std::smatch match;
    if (!std::regex_search(drawn.err, match, needs)) {
      ADD_FAILURE() << drawn.err;
      return QSize();
    }
    return QSize(std::stoi(match[1]), std::stoi(match[2]));
  }

  // The graph once the view has fitted it, against what `plot` needs for the view's size: the
  // graph at that size and the view's scroll bars reaching over it, or without scroll bars the
  // graph filling the view; the scene drawn for the graph's size draws (every text whole, none
  // struck), as `plot` checks it.
  void ExpectFitted(const std::string& graph, bool scrolls) {
    SCOPED_TRACE(graph);
    QTest::qWait(300);
    ASSERT_TRUE(WaitForFit(*view));
    QScrollArea* area = view->m_graphArea;
    const QSize needs = PlotNeeds(graph, area->size());
    ASSERT_TRUE(needs.isValid());
    const QSize shown = view->m_graph->size();
    const QSize room = area->viewport()->size();
    if (scrolls) {
      EXPECT_TRUE(needs.width() > area->width() || needs.height() > area->height());
      EXPECT_EQ(shown.width(), std::max(needs.width(), room.width()));
      EXPECT_EQ(shown.height(), std::max(needs.height(), room.height()));
    } else {
      EXPECT_EQ(needs, area->size());
      EXPECT_EQ(shown, room);
    }
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), shown.width() - room.width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), shown.height() - room.height());
    CPlotScene& scene = frame->m_doc.m_scene;
    EXPECT_EQ(scene.m_nWinWidth, shown.width());
    EXPECT_EQ(scene.m_nWinHeight, shown.height());
    if (shown == needs) {
      const std::vector<std::string> faults = PictureFaults(scene);
      EXPECT_TRUE(faults.empty()) << faults.size() << " texts amiss, first " << faults[0];
    }
  }

  std::string sim_map, sim_data, sim_result;
  CChildFrame* frame = nullptr;
  CCoravelView* view = nullptr;
};

TEST_F(ManyChromosomes, ASmallViewScrollsOverTheSizeTheGraphNeeds) {
  // The links on chromosomes of full length ("Show  Omitted" off). The settings sheet would fix
  // the link view's geometry where the first graph left it; drawn before any settings, the view
  // sizes itself for its form as `plot` does.
  ASSERT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hAllQtl);
  CPlotScene& scene = frame->m_doc.m_scene;
  scene.m_bShowOmitted = 0;
  scene.Draw();
  ExpectFitted("linksfull", true);
  Choose(frame, frame->m_tree->m_hMI);
  ExpectFitted("mi", true);
  // A window larger than the profile needs: the profile fills the view again.
  main->resize(2400, 2000);
  ExpectFitted("mi", false);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// Records, when it is answered, how far the search of the view had gone, whether the scene then
// stood drawn at the size of the graph's picture (not at a size the search tried) and the picture
// the render window draws.
class Answer : public QObject {
 public:
  explicit Answer(const CCoravelView& view, const CPlotScene& scene) : view_(view), scene_(scene) {}
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    Note();
    return true;
  }
  void Note() {
    steps = view_.FitSteps();
    fitting = view_.Fitting();
    shown = QSize(scene_.m_nWinWidth, scene_.m_nWinHeight) == view_.m_graph->size();
    picture = view_.m_graph->grabFramebuffer();
    answered = true;
  }
  int steps = -1;
  bool fitting = false, shown = false, answered = false;
  // The graph as the render window draws it then.
  QImage picture;

 private:
  const CCoravelView& view_;
  const CPlotScene& scene_;
};

// The links of 17 chromosomes in a small view take the search several sizes: the view shows the
// new graph at its own size at once and answers a posted event and a timer between the sizes it
// tries, its picture unchanged meanwhile (drawn at the view's size, never at a size tried); at the
// end it takes the size that `coravel plot` finds.
TEST_F(ManyChromosomes, TheViewAnswersBetweenTheSizesItTries) {
  CPlotScene& scene = frame->m_doc.m_scene;
  ASSERT_TRUE(WaitForFit(*view));
  scene.m_bShowOmitted = 0;
  scene.Draw();
  ASSERT_TRUE(view->Fitting());
  EXPECT_EQ(view->FitSteps(), 0);
  EXPECT_EQ(view->m_graph->size(), view->m_graphArea->viewport()->size());
  EXPECT_EQ(QSize(scene.m_nWinWidth, scene.m_nWinHeight), view->m_graph->size());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->FitSteps() >= 1; }));
  const QImage first = view->m_graph->grabFramebuffer();
  Answer posted(*view, scene), timed(*view, scene);
  QCoreApplication::postEvent(&posted, new QEvent(QEvent::User));
  QTimer::singleShot(0, &timed, [&timed] { timed.Note(); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return posted.answered && timed.answered; }));
  ASSERT_TRUE(WaitForFit(*view));
  const int steps = view->FitSteps();
  for (const Answer* answer : {&posted, &timed}) {
    EXPECT_TRUE(answer->fitting);
    EXPECT_TRUE(answer->shown);
    EXPECT_GE(answer->steps, 1);
    EXPECT_LT(answer->steps, steps);
    EXPECT_TRUE(answer->picture == first) << "the picture changed during the search";
  }
  ExpectFitted("linksfull", true);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// Keys pressed while the view looks for the size of its graph go where the keyboard is: Ctrl+O
// makes a project to open, the arrow key in its tree shows "Import Files", the paths typed into
// its fields stay there (the search waits while the dialog is in front) and Return opens the
// result in the new project. The search of the first view then goes on to its end.
TEST_F(ManyChromosomes, KeysTypedIntoADialogOpenedDuringTheSearchAreKept) {
  shell_hooks().import_files = InteractiveShellHooks().import_files;
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main, 5000));
  CPlotScene& scene = frame->m_doc.m_scene;
  ASSERT_TRUE(WaitForFit(*view));
  frame->m_tree->setFocus(Qt::OtherFocusReason);
  scene.m_bShowOmitted = 0;
  scene.Draw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->FitSteps() >= 1; }));
  ASSERT_TRUE(view->Fitting());
  EXPECT_TRUE(PressKey(Qt::Key_O, Qt::ControlModifier));
  CChildFrame* opened = main->ActiveProject();
  ASSERT_NE(opened, frame);
  EXPECT_TRUE(view->Fitting());
  // The path each field is given, typed into the field that has the focus.
  std::map<QLineEdit*, QString> typed;
  bool fitting_in_dialog = false;
  int steps_at_open = -1, steps_at_return = -1;
  const auto type_files = [&](QDialog& dialog, QWidget&) {
    auto& files = static_cast<DlgImportFiles&>(dialog);
    fitting_in_dialog = view->Fitting();
    steps_at_open = view->FitSteps();
    const std::map<QLineEdit*, std::string> paths = {
        {files.m_editResult, sim_result}, {files.m_editMap, sim_map}, {files.m_editData, sim_data}};
    for (int press = 0; press < 12 && typed.size() < paths.size(); ++press) {
      auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (field != nullptr && paths.count(field) != 0 && typed.count(field) == 0) {
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(paths.at(field)));
        QTest::qWait(10);
        typed[field] = field->text();
      }
      // Return is pressed in the last field typed into: on a browse button it would browse.
      if (typed.size() < paths.size()) PressKey(Qt::Key_Tab);
    }
    for (const auto& [field, path] : paths) {
      EXPECT_EQ(field->text().toStdString(), path);
    }
    steps_at_return = view->FitSteps();
    PressKey(Qt::Key_Return);
  };
  {
    AnswerInDialog answer(type_files);
    EXPECT_TRUE(PressKey(Qt::Key_Down));
    EXPECT_TRUE(answer.answered);
  }
  EXPECT_EQ(typed.size(), 3u);
  // The first view's search was under way when the dialog opened (anew for the size the view took
  // when the new project came in front), and took no size while the dialog was in front.
  EXPECT_TRUE(fitting_in_dialog);
  EXPECT_EQ(steps_at_return, steps_at_open);
  // The result opened in the new project, whose view fits its own graph.
  EXPECT_EQ(opened->m_doc.m_strResultPath, sim_result);
  EXPECT_EQ(opened->m_doc.m_scene.m_nKind, CPlotScene::kQtlLinks);
  ASSERT_TRUE(WaitForFit(*opened->m_view));
  ASSERT_TRUE(WaitForFit(*view));
  EXPECT_GT(view->FitSteps(), steps_at_return);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// A graph drawn anew during the search starts a search of its own, whose outcome is the view's;
// a project closed during the search goes with its search, and another one opened during it
// leaves it to its end.
TEST_F(ManyChromosomes, ANewGraphOrAProjectClosedOrOpenedDuringTheSearch) {
  CPlotScene& scene = frame->m_doc.m_scene;
  ASSERT_TRUE(WaitForFit(*view));
  scene.m_bShowOmitted = 0;
  scene.Draw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->FitSteps() >= 2; }));
  ASSERT_TRUE(view->Fitting());
  Choose(frame, frame->m_tree->m_hMI);
  EXPECT_EQ(scene.m_nKind, CPlotScene::kMI);
  EXPECT_TRUE(view->Fitting());
  ExpectFitted("mi", true);

  // The links again; another project opens its result during their search.
  Choose(frame, frame->m_tree->m_hAllQtl);
  ASSERT_TRUE(view->Fitting());
  CChildFrame* opened = OpenStoredResult({sim_result, sim_map, sim_data});
  ASSERT_NE(opened, frame);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(view->Fitting());
  ASSERT_TRUE(WaitForFit(*opened->m_view));
  ASSERT_TRUE(WaitForFit(*view));

  // The links of the new project once more; the project closed during their search.
  CPlotScene& other = opened->m_doc.m_scene;
  other.m_bShowOmitted = 0;
  other.Draw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened->m_view->FitSteps() >= 1; }));
  ASSERT_TRUE(opened->m_view->Fitting());
  QPointer<CChildFrame> closing = opened;
  opened->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 5000));
  QTest::qWait(200);
  // And the program ends during a search of the first project.
  main->m_mdi->setActiveSubWindow(frame);
  scene.Draw();
  EXPECT_TRUE(view->Fitting());
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace shell_test
