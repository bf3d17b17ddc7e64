// The run options sheet: loading and storing the settings, the switches of the General page,
// and the values it refuses with the field named (the values the command line refuses).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabBar>
#include <QtTest/QTest>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "gui/run_options_sheet.h"
#include "gui/shell_hooks.h"

namespace {

// Fixture for the sheet tests: each case builds its own sheet, and whatever the sheet reports
// through the shell's message hook is collected here instead of being shown.
class RunOptionsSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a QApplication no widget can be built, so every test of the fixture is skipped
    // rather than failed.
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
    // Routing messages into the vector lets a test check both the exact text and how many were
    // raised; the lambda captures this, and the fixture outlives every sheet a test creates.
    shell_hooks().message = [this](const std::string& text) { messages.push_back(text); };
  }
  // Each message in the order it was raised; a test that checks several cases clears it between
  // them.
  std::vector<std::string> messages;
};

// Every tab shows its whole caption (no scroll arrows, no "..."), and the genome-scan page
// lists its fields in the order of its numbered comments: testing window, walk speed,
// filtration window.
TEST_F(RunOptionsSheet, WholeTabCaptionsAndFieldsInTheOrderOfTheComments) {
  CPreConfigPropertySheet sheet;
  sheet.Load(AnalysisSettings());
  // The sheet is shown and exposed before measuring, because tab rectangles and the bar width only
  // hold their final sizes once the window is laid out.
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  const QTabBar* bar = sheet.m_tabs->tabBar();
  const QFontMetrics metrics(bar->font());
  // A caption cut to "..." makes its tab narrower than its text, and one pushed behind scroll
  // arrows ends past the bar's right edge, so each tab must pass both checks.
  for (int tab = 0; tab < bar->count(); ++tab) {
    SCOPED_TRACE(bar->tabText(tab).toStdString());
    EXPECT_GE(bar->tabRect(tab).width(), metrics.horizontalAdvance(bar->tabText(tab)));
    EXPECT_LE(bar->tabRect(tab).right(), bar->width());
  }
  const auto* form = sheet.m_window->findChild<QFormLayout*>();
  ASSERT_NE(form, nullptr);
  const std::vector<std::string> order = {"Testing Window Size (cM)", "Walk Speed (cM)",
                                          "Filtration Window Size (cM)"};
  const std::vector<const QLineEdit*> fields = {
      sheet.m_window->m_dTestingWindow, sheet.m_window->m_dWalkSpeed,
      sheet.m_window->m_dFiltrationWindow};
  // Rows are matched by index against the label texts and field widgets above, so a reordered or
  // extra row fails here.
  ASSERT_EQ(form->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const auto* label =
        qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), order[row]);
    EXPECT_EQ(form->itemAt(row, QFormLayout::FieldRole)->widget(), fields[row]);
  }
  std::vector<std::string> comments;
  for (const QLabel* label : sheet.m_window->findChildren<QLabel*>()) {
    // The numbered comments are told apart as labels whose second character is a dot, as in "1.
    // Define ..."; the size check keeps a one-letter label from being indexed past its end.
    if (label->text().size() > 1 && label->text()[1] == '.') {
      comments.push_back(label->text().toStdString());
    }
  }
  ASSERT_EQ(comments.size(), 3u);
  // rfind(prefix, 0) == 0 is a starts-with test, so only the opening words of each comment are
  // fixed.
  EXPECT_EQ(comments[0].rfind("1. Define a window adjacent to the testing interval", 0), 0u);
  EXPECT_EQ(comments[1].rfind("2. The space between two adjacent test point", 0), 0u);
  EXPECT_EQ(comments[2].rfind("3. Define a window to distinguish two adjacent", 0), 0u);
}

TEST_F(RunOptionsSheet, PagesAndLoadedDefaults) {
  CPreConfigPropertySheet sheet;
  EXPECT_EQ(sheet.windowTitle().toStdString(), "Config");
  ASSERT_EQ(sheet.m_tabs->count(), 4);
  EXPECT_EQ(sheet.m_tabs->tabText(0).toStdString(), "General");
  EXPECT_EQ(sheet.m_tabs->tabText(1).toStdString(), "Genome Scan Configuration");
  EXPECT_EQ(sheet.m_tabs->tabText(2).toStdString(), "Significance Level Configuration");
  EXPECT_EQ(sheet.m_tabs->tabText(3).toStdString(), "Output Configuration");
  // Loading a default-constructed AnalysisSettings puts its defaults into the fields, which the
  // checks below read back.
  sheet.Load(AnalysisSettings());
  EXPECT_EQ(sheet.m_general->m_nGibbsSize->value(), 20000);
  EXPECT_TRUE(sheet.m_general->m_bMCMC->isChecked());
  EXPECT_EQ(sheet.m_general->m_nPermutationTimes->value(), 1000);
  EXPECT_EQ(sheet.m_window->m_dWalkSpeed->text().toStdString(), "1");
  EXPECT_EQ(sheet.m_levels->m_dSLPutative->text().toStdString(), "0.05");
  EXPECT_EQ(sheet.m_precision->m_nPrecision->value(), 4);
  // Unchanged fields store the settings they were loaded from.
  std::string problem;
  int page = -1;
  const AnalysisSettings base;
  // Values reads the fields over the given base, and an empty problem means every field was
  // accepted; page starts at -1 and is handed to Values, but only problem and the values are
  // checked here.
  const AnalysisSettings values = sheet.Values(base, problem, page);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(values.gibbs_size, base.gibbs_size);
  EXPECT_EQ(values.permutation_times, base.permutation_times);
  EXPECT_EQ(values.walk_speed, base.walk_speed);
  EXPECT_EQ(values.sl_effect, base.sl_effect);
  EXPECT_EQ(values.precision, base.precision);
}

TEST_F(RunOptionsSheet, RangesOfTheWholeNumberFields) {
  CPreConfigPropertySheet sheet;
  // Each spin box with its bounds; setting one past its maximum shows the box clamps it, e.g.
  // permutations set to 10001 read back as 10000.
  const struct {
    QSpinBox* box;
    int low, high;
  } fields[] = {{sheet.m_general->m_nGibbsSize, -100000, 100000},
                {sheet.m_general->m_nPermutationTimes, 0, 10000},
                {sheet.m_precision->m_nPrecision, 0, 10000}};
  for (const auto& field : fields) {
    EXPECT_EQ(field.box->minimum(), field.low);
    EXPECT_EQ(field.box->maximum(), field.high);
    field.box->setValue(field.high + 1);
    EXPECT_EQ(field.box->value(), field.high);
  }
}

TEST_F(RunOptionsSheet, SwitchesOffStoreZeroAndDisableTheirFields) {
  CPreConfigPropertySheet sheet;
  sheet.Load(AnalysisSettings());
  // Load checked both switches, so each click turns one off, and its count field must then be
  // disabled.
  sheet.m_general->m_bPermutation->click();
  sheet.m_general->m_bMCMC->click();
  EXPECT_FALSE(sheet.m_general->m_nPermutationTimes->isEnabled());
  EXPECT_FALSE(sheet.m_general->m_nGibbsSize->isEnabled());
  // A disabled edit keeps its value; a negative size typed before switching MCMC off is no
  // size of a run.
  sheet.m_general->m_nGibbsSize->setValue(-5);
  ASSERT_TRUE(sheet.TryAccept()) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(sheet.Accepted().permutation_times, 0);
  EXPECT_EQ(sheet.Accepted().gibbs_size, 0);

  // Loading the accepted settings into a new sheet shows that a stored 0 comes back as the switch
  // off with its field disabled.
  CPreConfigPropertySheet next;
  next.Load(sheet.Accepted());
  EXPECT_FALSE(next.m_general->m_bPermutation->isChecked());
  EXPECT_FALSE(next.m_general->m_nPermutationTimes->isEnabled());
  EXPECT_FALSE(next.m_general->m_bMCMC->isChecked());

  // Switching epistasis off disables its two sub-options, yet Accepted keeps their stored values
  // true; only epistasis itself turns false.
  next.m_general->m_bMapEpistasis->click();
  EXPECT_FALSE(next.m_general->m_bScan2D->isEnabled());
  EXPECT_FALSE(next.m_general->m_bHighOrder->isEnabled());
  ASSERT_TRUE(next.TryAccept());
  EXPECT_FALSE(next.Accepted().epistasis);
  EXPECT_TRUE(next.Accepted().scan_2d);
  EXPECT_TRUE(next.Accepted().high_order_epistasis);
}

TEST_F(RunOptionsSheet, RefusesWhatTheCommandLineRefusesAndNamesTheField) {
  // Each case: a description for failure output, one change to a loaded sheet, the tab index that
  // must be selected after the refusal, and the exact message.
  const struct {
    const char* what;
    std::function<void(CPreConfigPropertySheet&)> change;
    int page;
    const char* message;
  } cases[] = {
      {"negative Gibbs size", [](auto& s) { s.m_general->m_nGibbsSize->setValue(-1); }, 0,
       "The Gibbs sample size must be 0 or more (it is -1)."},
      {"candidate level of 2", [](auto& s) { s.m_levels->m_dSLCandidate->setText("2"); }, 2,
       "The significance level of candidate interval selection must lie between 0 and 1 (it is "
       "2)."},
      {"putative level of 0", [](auto& s) { s.m_levels->m_dSLPutative->setText("0"); }, 2,
       "The significance level of putative QTL detection must lie between 0 and 1 (it is 0)."},
      {"effect level of 1", [](auto& s) { s.m_levels->m_dSLEffect->setText("1"); }, 2,
       "The significance level of QTL effects must lie between 0 and 1 (it is 1)."},
      {"negative testing window", [](auto& s) { s.m_window->m_dTestingWindow->setText("-1"); }, 1,
       "The testing window must lie between 0 and 100000 cM (it is -1)."},
      {"negative filtration window",
       [](auto& s) { s.m_window->m_dFiltrationWindow->setText("-0.5"); }, 1,
       "The filtration window must lie between 0 and 100000 cM (it is -0.5)."},
      {"walk speed of no number", [](auto& s) { s.m_window->m_dWalkSpeed->setText("fast"); }, 1,
       "The field \"Walk Speed\" needs a number, not \"fast\"."},
      {"precision of 16", [](auto& s) { s.m_precision->m_nPrecision->setValue(16); }, 3,
       "The output precision must lie between 0 and 15 (it is 16)."},
      {"too few permutations", [](auto& s) { s.m_general->m_nPermutationTimes->setValue(5); }, 0,
       "With 5 permutations the significance level 0.05 has no critical value: use at least 20 "
       "permutations."},
  };
  for (const auto& c : cases) {
    messages.clear();
    // A fresh sheet for each case, so only one field differs from the defaults and exactly one
    // message is expected.
    CPreConfigPropertySheet sheet;
    sheet.Load(AnalysisSettings());
    c.change(sheet);
    EXPECT_FALSE(sheet.TryAccept()) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0], c.message) << c.what;
    // A refusal selects the page of the field it names, e.g. the walk speed "fast" leaves tab 1,
    // "Genome Scan Configuration", current.
    EXPECT_EQ(sheet.m_tabs->currentIndex(), c.page) << c.what;
    // A failed TryAccept must not set the dialog's result to Accepted, so the dialog stays open
    // for the user to correct the field.
    EXPECT_NE(sheet.result(), QDialog::Accepted) << c.what;
  }
}

}  // namespace
