// The project file dialogs: the proposed result path, the path limits and the format radios.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include "gui/file_dialogs.h"

namespace {

// The cases pin the rule that the proposed path ends in "crv" after the last full stop of the
// whole path, even when that stop is in a folder name; with no stop at all the whole string
// becomes "crv", and a trailing stop keeps everything before it.
TEST(ProposedResultPath, ReplacesEverythingAfterTheLastFullStop) {
  const struct {
    const char* data;
    const char* result;
  } cases[] = {
      {"/home/lab/pop.txt", "/home/lab/pop.crv"},
      {"/home/lab/pop.final.txt", "/home/lab/pop.final.crv"},
      // The only full stop in a folder name: the path up to it.
      {"/home/my.dir/pop", "/home/my.crv"},
      {"pop", "crv"},
      {"pop.", "pop.crv"},
  };
  // Streaming the input after the check names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(ProposedResultPath(c.data), c.result) << c.data;
}

// Only the first pattern of the filter follows the format; the "All Files" entry is the same for
// all three.
TEST(DataFileFilter, FollowsTheFormat) {
  EXPECT_EQ(DataFileFilter(FileDialect::own).toStdString(), "Data File(*.txt);;All Files(*.*)");
  EXPECT_EQ(DataFileFilter(FileDialect::qtl_cartographer).toStdString(),
            "Data File(*.cro);;All Files(*.*)");
  EXPECT_EQ(DataFileFilter(FileDialect::mapmaker).toStdString(),
            "Data File(*.raw);;All Files(*.*)");
}

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // qApp is null when no QApplication could be made, so only the widget tests are skipped and
    // the plain function tests above still run.
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
  }
};

// A new dialog starts in the own format with the map, data and result paths all empty.
TEST_F(FileDialogs, DataFileChoiceProposesTheResultAndLaterChoicesReplaceIt) {
  DlgOpenSourceFiles dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Open Source Files for QTL Mapping");
  EXPECT_EQ(dialog.m_nFormat, FileDialect::own);
  EXPECT_TRUE(dialog.MapPath().empty() && dialog.DataPath().empty() && dialog.ResultPath().empty());
  dialog.ChooseDataFile("/lab/pop.txt");
  EXPECT_EQ(dialog.DataPath(), "/lab/pop.txt");
  EXPECT_EQ(dialog.ResultPath(), "/lab/pop.crv");
  // A result path set straight into the edit replaces the proposed one, since ResultPath reads the
  // edit.
  dialog.m_editResult->setText("/lab/typed.crv");
  EXPECT_EQ(dialog.ResultPath(), "/lab/typed.crv");
}

// Typing a data path proposes the result path as choosing one does, until the user gives a
// result path of their own.
TEST_F(FileDialogs, TypedDataPathProposesTheResultUntilOneIsTyped) {
  DlgOpenSourceFiles dialog;
  QTest::keyClicks(dialog.m_editData, "/lab/pop.txt");
  EXPECT_EQ(dialog.ResultPath(), "/lab/pop.crv");
  // The backspace leaves "/lab/pop.tx", which still gives "/lab/pop.crv".
  QTest::keyClick(dialog.m_editData, Qt::Key_Backspace);
  EXPECT_EQ(dialog.ResultPath(), "/lab/pop.crv");  // "pop.tx" still ends in ".tx"
  dialog.m_editData->clear();
  QTest::keyClicks(dialog.m_editData, "/lab/f2.raw");
  EXPECT_EQ(dialog.ResultPath(), "/lab/f2.crv");
  dialog.m_editResult->clear();
  QTest::keyClicks(dialog.m_editResult, "/out/mine.crv");
  // The result edit now holds the user's own path, so this keystroke changes only the data path.
  QTest::keyClicks(dialog.m_editData, "x");
  EXPECT_EQ(dialog.DataPath(), "/lab/f2.rawx");
  EXPECT_EQ(dialog.ResultPath(), "/out/mine.crv");
  // Clearing the result edit lets the next typed data path propose again.
  dialog.m_editResult->clear();
  // The backspace turns "/lab/f2.rawx" back into "/lab/f2.raw", and with the result edit empty the
  // proposal "/lab/f2.crv" returns.
  QTest::keyClick(dialog.m_editData, Qt::Key_Backspace);
  EXPECT_EQ(dialog.ResultPath(), "/lab/f2.crv");
}

// The cases show that an empty path counts as missing, that all the names are present gives an
// empty message, and that names are joined with commas and a final "and", with the first letter
// raised and "is" or "are" chosen by count.
TEST(MissingFilesMessage, NamesEveryMissingFile) {
  const struct {
    std::vector<NamedPath> files;
    const char* message;
  } cases[] = {
      {{{"the map file", "a.map"}, {"the data file", "a.txt"}, {"the result file", "a.crv"}}, ""},
      {{{"the map file", "a.map"}, {"the data file", "a.txt"}, {"the result file", ""}},
       "Please open all the three files!\nThe result file is missing.\n"},
      {{{"the map file", ""}, {"the data file", "a.txt"}, {"the result file", ""}},
       "Please open all the three files!\nThe map file and the result file are missing.\n"},
      {{{"the map file", ""}, {"the data file", ""}, {"the result file", ""}},
       "Please open all the three files!\nThe map file, the data file and the result file are "
       "missing.\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MissingFilesMessage(c.files), c.message);
}

TEST_F(FileDialogs, RadioButtonsSetTheFormatAndKeepThePaths) {
  DlgOpenSourceFiles dialog;
  dialog.ChooseDataFile("/lab/pop.cro");
  const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
  // This stops the test before radios[1] and radios[2] are read if the dialog holds another number
  // of buttons.
  ASSERT_EQ(radios.size(), 3);
  EXPECT_TRUE(radios[0]->isChecked());
  EXPECT_EQ(radios[1]->text().toStdString(), "QTL Cartographer OUT Format");
  radios[1]->click();
  EXPECT_EQ(dialog.m_nFormat, FileDialect::qtl_cartographer);
  radios[2]->click();
  EXPECT_EQ(dialog.m_nFormat, FileDialect::mapmaker);
  EXPECT_EQ(dialog.DataPath(), "/lab/pop.cro");
}

// The limit is 1000 characters for every edit here except the import dialog's data edit and the
// export dialog's map edit, which take 10000.
TEST_F(FileDialogs, PathLimits) {
  DlgOpenSourceFiles source;
  EXPECT_EQ(source.m_editMap->maxLength(), 1000);
  EXPECT_EQ(source.m_editData->maxLength(), 1000);
  EXPECT_EQ(source.m_editResult->maxLength(), 1000);
  DlgImportFiles import;
  EXPECT_EQ(import.windowTitle().toStdString(), "Import Files");
  EXPECT_EQ(import.m_editResult->maxLength(), 1000);
  EXPECT_EQ(import.m_editMap->maxLength(), 1000);
  EXPECT_EQ(import.m_editData->maxLength(), 10000);
  import.m_editData->setText(QString(10001, 'x'));
  EXPECT_EQ(import.DataPath().size(), 10000u);
  DlgExportData export_dialog;
  EXPECT_EQ(export_dialog.windowTitle().toStdString(), "Export Source Data");
  EXPECT_EQ(export_dialog.findChildren<QRadioButton*>().size(), 2);
  EXPECT_EQ(export_dialog.m_editMap->maxLength(), 10000);
}

}  // namespace
