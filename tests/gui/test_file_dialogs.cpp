// The project file dialogs: the proposed result path, the path limits and the format radios.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include "gui/file_dialogs.h"

namespace {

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
  for (const auto& c : cases) EXPECT_EQ(ProposedResultPath(c.data), c.result) << c.data;
}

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
    if (qApp == nullptr) GTEST_SKIP() << "no X display";
  }
};

TEST_F(FileDialogs, DataFileChoiceProposesTheResultAndLaterChoicesReplaceIt) {
  DlgOpenSourceFiles dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Open Source Files for QTL Mapping");
  EXPECT_EQ(dialog.m_nFormat, FileDialect::own);
  EXPECT_TRUE(dialog.MapPath().empty() && dialog.DataPath().empty() && dialog.ResultPath().empty());
  dialog.ChooseDataFile("/lab/pop.txt");
  EXPECT_EQ(dialog.DataPath(), "/lab/pop.txt");
  EXPECT_EQ(dialog.ResultPath(), "/lab/pop.crv");
  dialog.m_editResult->setText("/lab/typed.crv");
  EXPECT_EQ(dialog.ResultPath(), "/lab/typed.crv");
}

TEST_F(FileDialogs, RadioButtonsSetTheFormatAndKeepThePaths) {
  DlgOpenSourceFiles dialog;
  dialog.ChooseDataFile("/lab/pop.cro");
  const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 3);
  EXPECT_TRUE(radios[0]->isChecked());
  EXPECT_EQ(radios[1]->text().toStdString(), "QTL Cartographer OUT Format");
  radios[1]->click();
  EXPECT_EQ(dialog.m_nFormat, FileDialect::qtl_cartographer);
  radios[2]->click();
  EXPECT_EQ(dialog.m_nFormat, FileDialect::mapmaker);
  EXPECT_EQ(dialog.DataPath(), "/lab/pop.cro");
}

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
