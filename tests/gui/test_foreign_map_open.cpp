// Opening a result with the map and data files of another run: the project shows why, names
// the first marker of the result that the map lacks, and closes without drawing a graph.
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

TEST_F(Shell, AResultWithTheMapOfAnotherRunIsRefusedOnOpening) {
  // A backcross of two chromosomes of five markers C1M1 ... C2M5, opened with the map and data
  // of the example bc1 (five chromosomes of eleven markers C1M01 ... C5M11).
  const std::string result = CORAVEL_EXAMPLES "/../tests/data/results/bc1_small.crv";
  app.OnFileOpen();
  QPointer<CChildFrame> frame(main->ActiveProject());
  import_answers.push_back({result, map_path, data_path});
  Choose(frame, frame->m_tree->m_hProject);
  EXPECT_EQ(import_dialogs, 1);
  ASSERT_EQ(messages, std::vector<std::string>{
                          "The result file \"" + result +
                          "\", line 25: the marker \"C1M2\" of the interval \"C1M2-C1M3\" is not "
                          "on the map \"" +
                          map_path + "\": the result was drawn on the map of another run."});
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 5000));
}

}  // namespace
}  // namespace shell_test
