// The profiles of one chromosome in the graph view: choosing a chromosome in the MI or QTL view,
// and resizing the window afterwards, shows the chromosome's profile at the view's own size, its
// picture drawing (every text whole, none struck), without a message.
#include <QVTKOpenGLNativeWidget.h>

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "graphs/picture_check.h"
#include "gui/graph_view.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

class OneChromosome : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string examples = CORAVEL_EXAMPLES "/";
    map_path = folder.File("bc1_epi.map");
    data_path = folder.File("bc1_epi.txt");
    result_path = folder.File("bc1_epi.crv");
    std::filesystem::copy_file(examples + "bc1_epi.map", map_path);
    std::filesystem::copy_file(examples + "bc1_epi.txt", data_path);
    std::filesystem::copy_file(examples + "../tests/example_results/bc1_epi.own.crv", result_path);
    main->resize(1000, 800);
    app.OnFileOpen();
    frame = main->ActiveProject();
    import_answers.push_back({result_path, map_path, data_path});
    Choose(frame, frame->m_tree->m_hProject);
    ASSERT_TRUE(messages.empty()) << messages.front();
    view = frame->m_view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->m_graph));
  }

  // The chromosome's profile fills the view: no scroll bars, the scene drawn for the view's size
  // and for the chromosome, its picture drawing.
  void ExpectShownWhole(int chromosome) {
    QTest::qWait(300);
    ASSERT_TRUE(WaitForFit(*view));
    QScrollArea* area = view->m_graphArea;
    CPlotScene& scene = frame->m_doc.m_scene;
    EXPECT_EQ(scene.m_nChrChoice, chromosome);
    EXPECT_EQ(view->m_graph->size(), area->viewport()->size());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scene.m_nWinWidth, view->m_graph->width());
    EXPECT_EQ(scene.m_nWinHeight, view->m_graph->height());
    const std::vector<std::string> faults = PictureFaults(scene);
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts amiss, first " << faults.front();
    EXPECT_TRUE(messages.empty()) << messages.front();
  }

  CChildFrame* frame = nullptr;
  CCoravelView* view = nullptr;
};

TEST_F(OneChromosome, ChoosingAChromosomeAndResizingShowItsProfileAtTheViewsSize) {
  for (QTreeWidgetItem* item : {frame->m_tree->m_hMI, frame->m_tree->m_hQTL}) {
    SCOPED_TRACE(item->text(0).toStdString());
    Choose(frame, item);
    const int chromosomes = main->m_chromosomeBox->count() - 1;
    ASSERT_GE(chromosomes, 2);
    for (int k = 1; k <= chromosomes; ++k) {
      SCOPED_TRACE("chromosome " + std::to_string(k));
      main->m_chromosomeBox->setCurrentIndex(k);
      main->OnSelchangeChromosome(k);
      ExpectShownWhole(k);
    }
    main->resize(900, 700);
    ExpectShownWhole(chromosomes);
    main->resize(1000, 800);
    ExpectShownWhole(chromosomes);
    main->m_chromosomeBox->setCurrentIndex(0);
    main->OnSelchangeChromosome(0);
  }
}

}  // namespace
}  // namespace shell_test
