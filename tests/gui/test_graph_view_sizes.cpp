// The graph view on a genome of 17 chromosomes (tests/data/graphs/sim17) in a small window: a
// graph that needs more than the view keeps the size that `coravel plot` finds the same graph
// needs for a picture of the view's size, every chromosome's texts shown, and the view scrolls
// over it; a graph that draws in the view fills it.
#include <QVTKOpenGLNativeWidget.h>

#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "cli/plot_command.h"
#include "graphs/picture_check.h"
#include "gui/graph_view.h"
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
  // given size: that size, or the larger one it names in its refusal (its scene prepared from
  // the same options and searched as the command does).
  QSize PlotNeeds(const std::string& graph, QSize size) {
    const std::string asked = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const PlotOptions options =
        ParsePlotOptions({sim_result, "--map", sim_map, "--data", sim_data, "--graph", graph,
                          "--size", asked, "--out", folder.File(graph + ".bmp")});
    CPlotScene scene;
    PreparePlotScene(options, frame->m_doc, scene);
    if (!DrawGraph(options.kind, scene)) return QSize();
    const PictureSize found = FirstSizeThatDraws(scene, options.kind, {size.width(), size.height()});
    return found.width > 0 ? QSize(found.width, found.height) : size;
  }

  // The graph once the view has fitted it, against the size `plot` needs for the view's size:
  // the graph at that size and the view's scroll bars reaching over it, or the graph filling the
  // view without scroll bars where the view's size draws; the scene drawn for the graph's size
  // with none of its texts left out.
  void ExpectFitted(const QSize& needs) {
    ASSERT_TRUE(needs.isValid());
    QScrollArea* area = view->m_graphArea;
    const QSize shown = view->m_graph->size();
    const QSize room = area->viewport()->size();
    if (needs == area->size()) {
      EXPECT_EQ(shown, room);
    } else {
      EXPECT_EQ(shown.width(), std::max(needs.width(), room.width()));
      EXPECT_EQ(shown.height(), std::max(needs.height(), room.height()));
    }
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), shown.width() - room.width());
    EXPECT_EQ(area->verticalScrollBar()->maximum(), shown.height() - room.height());
    CPlotScene& scene = frame->m_doc.m_scene;
    EXPECT_EQ(scene.m_nWinWidth, shown.width());
    EXPECT_EQ(scene.m_nWinHeight, shown.height());
    const std::vector<std::string> left_out = scene.LeftOutTexts();
    EXPECT_TRUE(left_out.empty()) << left_out.size() << " texts left out, first " << left_out[0];
  }

  std::string sim_map, sim_data, sim_result;
  CChildFrame* frame = nullptr;
  CCoravelView* view = nullptr;
};

TEST_F(ManyChromosomes, ASmallViewScrollsOverTheSizeTheGraphNeeds) {
  QScrollArea* area = view->m_graphArea;
  CPlotScene& scene = frame->m_doc.m_scene;
  // The links around the QTL, shown first, draw in the view of the small window: they fill it.
  ASSERT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hAllQtl);
  QTest::qWait(300);
  const QSize links = PlotNeeds("links", area->size());
  EXPECT_EQ(links, area->size());
  {
    SCOPED_TRACE("links");
    ExpectFitted(links);
  }
  // The links on chromosomes of full length ("Show  Omitted" off) need more: the view scrolls.
  // (The settings sheet would fix the link view's geometry where the first graph left it; drawn
  // before any settings, the view sizes itself for its form as `plot` does.)
  scene.m_bShowOmitted = 0;
  scene.Draw();
  QTest::qWait(300);
  const QSize full = PlotNeeds("linksfull", area->size());
  EXPECT_GT(full.width(), area->width());
  EXPECT_GT(full.height(), area->height());
  {
    SCOPED_TRACE("linksfull");
    ExpectFitted(full);
  }
  // Back to the links around the QTL: the graph fills the view again.
  scene.m_bShowOmitted = 1;
  scene.Draw();
  QTest::qWait(300);
  {
    SCOPED_TRACE("links again");
    ExpectFitted(links);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace shell_test
