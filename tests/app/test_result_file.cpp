// Tests of the safe result file: the target changes only on a complete commit, a path that
// cannot be written is refused at once, no file is made beside the target before the commit,
// and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/result_file.h"
#include "app_test_files.h"
#include "numerics/error.h"
#include "platform/output_file.h"

namespace {

using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::WriteWhole;

// A path that cannot take a result, the reason the refusal gives.
struct Case {
  std::string path;
  // The reason is the text expected after the quoted path in the refusal message.
  const char* reason;
};

// Opening a result at the path fails at once with the reason.
void ExpectRefused(const std::string& path, const std::string& reason) {
  // The constructor should throw; if it returns, ADD_FAILURE records the failure and the loop goes
  // on with the next case, the uncommitted file being dropped at the end of the try block.
  try {
    ResultFile file(path);
    ADD_FAILURE() << "accepted " << path;
  } catch (const Error& error) {
    // The message has a fixed first line, then the quoted path and the reason; for the empty path
    // it ends in "\"\": no file name given".
    EXPECT_EQ(std::string(error.what()),
              "Can't open the result file for writing!\n\"" + path + "\": " + reason);
  }
}

TEST(ResultFileTest, CommitReplacesTheTarget) {
  ScratchFolder folder;
  const std::string target = folder.File("run.crv");
  WriteWhole(target, "earlier result\n");
  {
    ResultFile file(target);
    file.stream() << "new result\n";
    // The stream already holds the new text, yet the target still reads the earlier text: nothing
    // reaches the target before Commit.
    EXPECT_EQ(ReadWhole(target), "earlier result\n");
    file.Commit();
    // The temporary's folder is compared with the target's, so the temporary is made beside the
    // target, not in a system temporary folder.
    EXPECT_EQ(std::filesystem::path(file.temp_path()).parent_path().string(),
              std::filesystem::path(target).parent_path().string());
  }
  EXPECT_EQ(ReadWhole(target), "new result\n");
  // Only the target is left after the commit, so the temporary does not outlive the committed
  // file.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"run.crv"});
}

TEST(ResultFileTest, WithoutCommitTheTargetStaysAndNothingIsLeft) {
  ScratchFolder folder;
  const std::string target = folder.File("run.crv");
  WriteWhole(target, "earlier result\n");
  {
    ResultFile file(target);
    file.stream() << "half a result";
  }
  EXPECT_EQ(ReadWhole(target), "earlier result\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"run.crv"});

  const std::string fresh = folder.File("fresh.crv");
  { ResultFile file(fresh); }
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(ResultFileTest, PathsThatCannotBeWrittenAreRefusedAtOnce) {
  ScratchFolder folder;
  // The folder gives the case that names a folder instead of a file.
  std::filesystem::create_directory(folder.File("sub"));
  const Case cases[] = {
      {folder.File("missing/run.crv"), "No such file or directory"},
      {folder.File("sub"), "it is a folder"},
      {"", "no file name given"},
  };
  for (const Case& c : cases) ExpectRefused(c.path, c.reason);
  // Only sub remains after all three refusals: a refused open creates nothing, not even the
  // missing folder.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
}

TEST(ResultFileTest, LinkedResultKeepsItsLink) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("store"));
  const std::string stored = folder.File("store/run.crv");
  WriteWhole(stored, "earlier result\n");
  const std::string link = folder.File("run.crv");
  std::filesystem::create_symlink(stored, link);
  {
    ResultFile file(link);
    file.stream() << "new result\n";
    file.Commit();
  }
  // The link is still a link and the file it points to holds the new text, so Commit writes
  // through the link instead of replacing it with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWhole(stored), "new result\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"run.crv", "store"}));
}

// While the run composes its result nothing exists beside the target, so that a run killed
// then (SIGKILL, which no handler sees) leaves no file behind.
TEST(ResultFileTest, NothingIsMadeBesideTheTargetBeforeCommit) {
  ScratchFolder folder;
  WriteWhole(folder.File("run.crv"), "earlier result\n");
  ResultFile file(folder.File("run.crv"));
  // The flush pushes the text out of the stream's buffer, yet no temporary name is set and no file
  // appears: the text is held until Commit.
  file.stream() << "partial" << std::flush;
  EXPECT_TRUE(file.temp_path().empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"run.crv"});
  EXPECT_EQ(ReadWhole(folder.File("run.crv")), "earlier result\n");
}

}  // namespace

namespace {

TEST(ResultFileTest, OnlyRegularFilesOrNewPathsAreResults) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.crv");
  // A named pipe with mode 0600; ASSERT ends the test if it cannot be made.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = folder.File("loop.crv");
  // A link that points at itself, so following it never ends.
  std::filesystem::create_symlink(loop, loop);
  const Case cases[] = {
      {fifo, "it is no regular file (a device, a pipe or a socket)"},
      {"/dev/null", "it is no regular file (a device, a pipe or a socket)"},
      {loop, "its symbolic links form a loop"},
  };
  for (const Case& c : cases) ExpectRefused(c.path, c.reason);
  // The pipe and the loop both stay: a refusal neither deletes nor replaces what is at the path.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"loop.crv", "pipe.crv"}));
}

TEST(ResultFileTest, DanglingLinkGetsItsTargetWritten) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("store"));
  const std::string link = folder.File("run.crv");
  // The relative link target is read against the link's folder, so it names store/new.crv, which
  // does not exist yet.
  std::filesystem::create_symlink("store/new.crv", link);
  {
    ResultFile file(link);
    file.stream() << "new result\n";
    file.Commit();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWhole(folder.File("store/new.crv")), "new result\n");
}

TEST(ResultFileTest, TemporaryFilesOfDeadProcessesAreRemoved) {
  ScratchFolder folder;
  // The child exits at once; after waitpid its pid belongs to no running process.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string target = folder.File("run.crv");
  // Temporary names follow the pattern target + ".writing-" + pid + "-" + number.
  const std::string stale = target + ".writing-" + std::to_string(child) + "-0";
  const std::string live = target + ".writing-1-0";  // pid 1 runs as long as the system
  // A temporary of another target with the dead pid, which this target's cleanup must leave alone.
  const std::string other = folder.File("other.crv.writing-" + std::to_string(child) + "-0");
  for (const std::string& path : {stale, live, other}) WriteWhole(path, "");
  {
    ResultFile file(target);
    file.stream() << "result\n";
    file.Commit();
  }
  // Only the dead process's temporary of run.crv is gone; the one of pid 1 and the other target's
  // stay.
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"other.crv.writing-" + std::to_string(child) + "-0",
                                      "run.crv", "run.crv.writing-1-0"}));
}

TEST(ResultFileTest, ResultThatIsAnInputFileIsRefused) {
  ScratchFolder folder;
  const std::string map = folder.File("a.map");
  const std::string data = folder.File("a.txt");
  WriteWhole(map, "map");
  WriteWhole(data, "data");
  const std::string link = folder.File("link.crv");
  std::filesystem::create_symlink(data, link);
  // A result path equal to the map file is refused.
  EXPECT_THROW(CheckResultIsNoInput(map, map, data), Error);
  try {
    // The link resolves to the data file, so it is refused and the message names both the link and
    // the data file.
    CheckResultIsNoInput(link, map, data);
    ADD_FAILURE() << "accepted a link to the data file";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "The result file \"" + link + "\" is the data file \"" +
                                             data + "\": give the result a name of its own!");
  }
  // A path that does not exist yet is no input and is accepted.
  EXPECT_NO_THROW(CheckResultIsNoInput(folder.File("new.crv"), map, data));
}

// A result replaced by a new run keeps its permission bits (a private result stays private),
// and a result name of 250 characters is written although its temporary name is cut to fit.
TEST(ResultFileTest, ReplacedResultKeepsItsModeAndLongNamesAreWritten) {
  ScratchFolder folder;
  // 246 characters plus ".crv" give a name of 250, so the suffix ".writing-" plus pid and number
  // would pass 255 unless the temporary name is shortened.
  const std::string target = folder.File(std::string(246, 'r') + ".crv");
  const auto write = [&](const char* text) {
    ResultFile file(target);
    file.stream() << text;
    file.Commit();
    EXPECT_LE(std::filesystem::path(file.temp_path()).filename().string().size(), 255u);
    EXPECT_EQ(ReadWhole(target), text);
  };
  write("first result\n");
  // The 0600 set here must survive the second commit, which replaces the file.
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  write("second result\n");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // Only the permission bits are compared, not the file type bits of st_mode.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string(246, 'r') + ".crv"});
}

}  // namespace
