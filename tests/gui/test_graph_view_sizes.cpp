// The graph view on a genome of 17 chromosomes (tests/data/graphs/sim17): in a small window the
// graph keeps the size that `coravel plot` finds the same graph needs for a picture of the
// view's size, every chromosome's texts shown, and the view scrolls over it; a window larger
// than that gives the graph the whole view again.
#include <QVTKOpenGLNativeWidget.h>

#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>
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
    const app_test::Outcome drawn = app_test::RunCoravel(
        {"plot", sim_result, "--map", sim_map, "--data", sim_data, "--graph", graph, "--size",
         asked, "--out", folder.File(graph + ".bmp")},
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

}  // namespace
}  // namespace shell_test
