// The project window's report and export commands through the main window's menus: "Save
// Report" asks in the project's folder and copies the report file (and refuses the project's
// own files), "Export Source Data" shows its dialog, names a missing file keeping what was
// typed, writes map and data files that read back as the same population in both formats and
// says so in the status bar, and refuses targets that are files of the project, links to them,
// pipes, folders or devices, coming back with both paths as they were typed.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

#include "gui/file_dialogs.h"
#include "results/coravel_doc.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

class DocumentCommands : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<std::string> args = {"run",     "--map",    map_path,   "--data",
                                     data_path, "--result", result_path};
    for (const std::string& option : CommandLineOptions()) args.push_back(option);
    ASSERT_EQ(app_test::RunCoravel(args, folder, result_path).status, 0);
    app.OnFileOpen();
    frame = main->ActiveProject();
    import_answers.push_back({result_path, map_path, data_path});
    Choose(frame, frame->m_tree->m_hProject);
    ASSERT_TRUE(messages.empty()) << messages.front();
  }
  void TearDown() override {
    shell_hooks().report_path = nullptr;
    shell_hooks().export_data = nullptr;
    Shell::TearDown();
  }

  CChildFrame* frame = nullptr;
};

TEST_F(DocumentCommands, SaveReportCopiesTheReportFile) {
  EXPECT_EQ(main->m_actSaveReport->text().toStdString(), "Save Report(&R)");
  EXPECT_EQ(main->m_actSaveReport->shortcut(), QKeySequence("Ctrl+R"));
  const std::string report = ReadWhole(frame->m_doc.m_strReportPath);
  ASSERT_EQ(report, frame->m_doc.m_strReportText);
  // The chooser opens in the project's folder; a name typed without an extension is kept.
  std::string chosen = folder.File("copy");
  std::vector<std::string> asked_in;
  shell_hooks().report_path = [&](const std::string& start) {
    asked_in.push_back(start);
    return chosen;
  };
  main->m_actSaveReport->trigger();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(ReadWhole(chosen), report);
  EXPECT_FALSE(std::filesystem::exists(chosen + ".pre"));
  ASSERT_EQ(asked_in.size(), 1u);
  EXPECT_EQ(std::filesystem::path(asked_in[0]), std::filesystem::path(folder.File("")));

  // The report file itself: nothing is written.
  chosen = frame->m_doc.m_strReportPath;
  main->m_actSaveReport->trigger();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(ReadWhole(chosen), report);

  // An input of the project is refused and stays as it was; the chooser comes back on the
  // refused name, and the name chosen then gets the copy.
  const std::string data_before = ReadWhole(data_path);
  const std::string second = folder.File("second.pre");
  asked_in.clear();
  shell_hooks().report_path = [&](const std::string& start) {
    asked_in.push_back(start);
    return asked_in.size() == 1 ? data_path : second;
  };
  main->m_actSaveReport->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The report copy \"" + data_path +
                             "\" is the data file of the project: give it a name of its own!");
  EXPECT_EQ(ReadWhole(data_path), data_before);
  ASSERT_EQ(asked_in.size(), 2u);
  EXPECT_EQ(asked_in[1], data_path);
  EXPECT_EQ(ReadWhole(second), report);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), "Report file: " + second);
  // Cancelled after a refusal: nothing more is written.
  messages.clear();
  asked_in.clear();
  shell_hooks().report_path = [&](const std::string& start) {
    asked_in.push_back(start);
    return asked_in.size() == 1 ? data_path : std::string();
  };
  main->m_actSaveReport->trigger();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(asked_in.size(), 2u);
  EXPECT_EQ(ReadWhole(data_path), data_before);
}

TEST_F(DocumentCommands, ExportSourceDataReadsBackInBothFormats) {
  EXPECT_EQ(main->m_actExportData->text().toStdString(), "Export Source Data(&E)");
  const std::string own_map = folder.File("export.map"), own_data = folder.File("export.txt");
  int dialogs = 0;
  // First "OK" with the data path missing: the dialog names it and comes back with the map
  // path as it was typed.
  shell_hooks().export_data = [&](DlgExportData& dialog) {
    ++dialogs;
    if (dialogs == 1) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), "Export Source Data");
      dialog.m_editMap->setText(QString::fromStdString(own_map));
      return true;
    }
    EXPECT_EQ(dialog.MapPath(), own_map);
    dialog.m_editData->setText(QString::fromStdString(own_data));
    return true;
  };
  main->m_actExportData->trigger();
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(messages, std::vector<std::string>{"The data file is missing.\n"});

  // Read back: the same population, and written again it gives the same files.
  CCoravelDoc own;
  own.m_strMapPath = own_map;
  own.m_strDataPath = own_data;
  own.LoadPopulation();
  const data& original = *frame->m_doc.m_pData;
  EXPECT_EQ(own.m_pData->ChrNum(), original.ChrNum());
  EXPECT_EQ(own.m_pData->TotalMkNum(), original.TotalMkNum());
  EXPECT_EQ(own.m_pData->TraitNum(), original.TraitNum());
  EXPECT_EQ(own.m_pData->PopType(), original.PopType());
  own.ExportSourceData(FileDialect::own, folder.File("again.map"), folder.File("again.txt"));
  EXPECT_EQ(ReadWhole(folder.File("again.map")), ReadWhole(own_map));
  EXPECT_EQ(ReadWhole(folder.File("again.txt")), ReadWhole(own_data));

  // The QTL Cartographer format, chosen with its radio button.
  const std::string cart_map = folder.File("cart.map"), cart_data = folder.File("cart.cro");
  shell_hooks().export_data = [&](DlgExportData& dialog) {
    const QList<QRadioButton*> radios = dialog.findChildren<QRadioButton*>();
    EXPECT_EQ(radios.size(), 2);
    if (radios.size() == 2) radios[1]->click();
    dialog.m_editMap->setText(QString::fromStdString(cart_map));
    dialog.m_editData->setText(QString::fromStdString(cart_data));
    return true;
  };
  messages.clear();
  main->m_actExportData->trigger();
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(),
            "Source data exported: map file \"" + cart_map + "\", data file \"" + cart_data + "\"");
  EXPECT_NE(ReadWhole(cart_data).find("File format for QTL Cartographer"), std::string::npos);
  CCoravelDoc cart;
  cart.m_strMapPath = cart_map;
  cart.m_strDataPath = cart_data;
  cart.m_nFormat = FileDialect::qtl_cartographer;
  cart.LoadPopulation();
  EXPECT_EQ(cart.m_pData->ChrNum(), original.ChrNum());
  EXPECT_EQ(cart.m_pData->TotalMkNum(), original.TotalMkNum());
  EXPECT_EQ(cart.m_pData->PopType(), original.PopType());
}

// An export onto a file of the project is refused and leaves it as it was; the dialog comes
// back with both paths as they were typed.
TEST_F(DocumentCommands, ExportRefusesTheProjectsOwnFiles) {
  const std::string map_before = ReadWhole(map_path);
  int dialogs = 0;
  shell_hooks().export_data = [&](DlgExportData& dialog) {
    if (++dialogs > 1) {
      EXPECT_EQ(dialog.MapPath(), map_path);
      EXPECT_EQ(dialog.DataPath(), folder.File("new.txt"));
      return false;
    }
    QTest::keyClicks(dialog.m_editMap, QString::fromStdString(map_path));
    QTest::keyClicks(dialog.m_editData, QString::fromStdString(folder.File("new.txt")));
    return true;
  };
  main->m_actExportData->trigger();
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The exported map file \"" + map_path +
                             "\" is the map file of the project: give it a name of its own!");
  EXPECT_EQ(ReadWhole(map_path), map_before);
  EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
}

// Targets that are no new files are refused before anything is written: a link to a file of
// the project, a pipe (which must not block the window), a folder and a device.
TEST_F(DocumentCommands, ExportRefusesLinksPipesFoldersAndDevices) {
  const std::string link_to_result = folder.File("link.crv");
  ASSERT_EQ(symlink(result_path.c_str(), link_to_result.c_str()), 0);
  const std::string pipe = folder.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string sub = folder.File("sub");
  std::filesystem::create_directory(sub);
  const std::string new_map = folder.File("new.map"), new_data = folder.File("new.txt");
  const std::string no_regular = "\": it is no regular file (a device, a pipe or a socket).";
  const struct {
    std::string map, data, expected;
  } cases[] = {
      {new_map, link_to_result,
       "The exported data file \"" + link_to_result +
           "\" is the result file of the project: give it a name of its own!"},
      {pipe, new_data,
       "Can not open the file to save map information!\n\"" + pipe + no_regular},
      {new_map, sub, "Can not open a file to save data!\n\"" + sub + "\": it is a folder."},
      {"/dev/null", new_data,
       "Can not open the file to save map information!\n\"/dev/null" + no_regular},
  };
  std::vector<std::string> before;
  for (const std::string& file : Files()) before.push_back(ReadWhole(file));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    int dialogs = 0;
    shell_hooks().export_data = [&](DlgExportData& dialog) {
      if (++dialogs > 1) {
        EXPECT_EQ(dialog.MapPath(), c.map);
        EXPECT_EQ(dialog.DataPath(), c.data);
        return false;
      }
      dialog.m_editMap->setText(QString::fromStdString(c.map));
      dialog.m_editData->setText(QString::fromStdString(c.data));
      return true;
    };
    messages.clear();
    main->m_actExportData->trigger();
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.expected);
    EXPECT_FALSE(std::filesystem::exists(new_map));
    EXPECT_FALSE(std::filesystem::exists(new_data));
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(ReadWhole(Files()[k]), before[k]);
  }
}

}  // namespace
}  // namespace shell_test
