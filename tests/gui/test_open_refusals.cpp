// A result file that cannot be opened says why: "Import Files" refuses a missing path, an empty
// file, a binary file and a file without the result header with the reader's own message, the
// one `coravel report` prints, naming the file; the dialog comes back with the paths the user
// typed, and correcting the result path alone opens the result.
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/process_thread.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

const std::string kInvalid = "Invalid result file, please reload it!\n";
const std::string kNoHeader =
    "is no result file of Coravel: it has no line "
    "\"// Result file of Coravel\".";

// The error `coravel report` prints for the result file, without its "coravel: " and line end.
std::string CommandLineError(const std::string& result, const test_support::ScratchFolder& folder) {
  const app_test::Outcome outcome =
      app_test::RunCoravel({"report", result, "--out", folder.File("report.pre")}, folder);
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  std::string error = outcome.err;
  if (error.rfind("coravel: ", 0) == 0) error.erase(0, 9);
  if (!error.empty() && error.back() == '\n') error.pop_back();
  return error;
}

TEST_F(Shell, AResultThatCannotBeOpenedSaysWhyAndTheDialogKeepsThePaths) {
  std::filesystem::copy_file(
      std::string(CORAVEL_EXAMPLES "/../tests/example_results/") + example + ".own.crv",
      result_path);
  std::string binary =
      "\x7f"
      "ELF\x02\x01\x01";
  binary += std::string(40, '\0');
  binary += "\xff\xfe\x10\x80\x03";
  const struct {
    const char* name;
    const char* file;
    bool write;
    std::string text;
    std::string why;  // the reader's message after the file's quoted path
  } cases[] = {
      {"missing", "absent.crv", false, "",
       "\" for reading!\n\"" + folder.File("absent.crv") + "\": No such file or directory"},
      {"empty", "empty.crv", true, "", "\" " + kNoHeader},
      {"binary", "binary.crv", true, binary, "\" " + kNoHeader},
      {"no header", "notes.crv", true, "a note\n_trait 1 a\n", "\" " + kNoHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.file);
    if (c.write) WriteWhole(path, c.text);
    const std::string expected_start =
        std::string(c.write ? "The file \"" : "Can't open the result file \"") + path;
    const std::string error = CommandLineError(path, folder);
    EXPECT_EQ(error, expected_start + c.why);

    messages.clear();
    import_dialogs = 0;
    app.OnFileOpen();
    CChildFrame* frame = main->ActiveProject();
    // The user types the three paths, the result path wrong; after the refusal the dialog holds
    // what was typed, and the user corrects the result path alone.
    std::vector<std::string> seen;
    shell_hooks().import_files = [&](DlgImportFiles& dialog) {
      ++import_dialogs;
      if (import_dialogs == 1) {
        QTest::keyClicks(dialog.m_editResult, QString::fromStdString(path));
        QTest::keyClicks(dialog.m_editMap, QString::fromStdString(map_path));
        QTest::keyClicks(dialog.m_editData, QString::fromStdString(data_path));
        return true;
      }
      if (import_dialogs > 2) return false;
      seen = {dialog.ResultPath(), dialog.MapPath(), dialog.DataPath()};
      dialog.m_editResult->selectAll();
      QTest::keyClicks(dialog.m_editResult, QString::fromStdString(result_path));
      return true;
    };
    Choose(frame, frame->m_tree->m_hProject);
    EXPECT_EQ(import_dialogs, 2);
    EXPECT_EQ(messages, std::vector<std::string>{kInvalid + error});
    EXPECT_EQ(seen, (std::vector<std::string>{path, map_path, data_path}));
    EXPECT_TRUE(frame->m_doc.m_bReady);
    EXPECT_EQ(frame->m_doc.m_strResultPath, result_path);
    EXPECT_EQ(main->m_traitBox->count(), 1);
  }
}

// A run whose result file has lost its header line when it is loaded: the same message, and the
// project keeps the tree it had.
TEST_F(Shell, AResultWithoutItsHeaderAfterARunSaysWhy) {
  CChildFrame* frame = main->ActiveProject();
  SetUpProject(frame);
  ASSERT_TRUE(frame->m_doc.m_bReady);
  WriteWhole(result_path, "_trait 1 a\n");
  RunOutcome outcome;
  outcome.succeeded = true;
  frame->m_tree->OnMappingDone(outcome);
  EXPECT_EQ(messages,
            std::vector<std::string>{kInvalid + "The file \"" + result_path + "\" " + kNoHeader});
  EXPECT_EQ(Captions(frame),
            (std::vector<std::string>{"Project", "Data", "Map File", "Data File", "Run"}));
}

}  // namespace
}  // namespace shell_test
