// Tests of the safe output file: the targets it refuses and why, the permission bits a replaced
// file keeps, temporary names within the folder's name limit, and pairs of files that are
// replaced together or not at all.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/scratch_folder.h"

namespace {

using test_support::ReadWhole;
using test_support::ScratchFolder;
using test_support::WriteWhole;

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Writes text to path through an output file; false with the reason when a step fails.
bool WriteThrough(const std::string& path, const std::string& text, std::string& reason) {
  OutputFile file;
  const bool written = file.Open(path) && (file.stream() << text, file.Finish()) && file.Replace();
  reason = file.reason();
  return written;
}

TEST(OutputFile, TargetsThatCannotTakeAnOutput) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("sub"));
  const std::string fifo = folder.File("pipe.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = folder.File("loop.crv");
  std::filesystem::create_symlink(loop, loop);
  WriteWhole(folder.File("plain.txt"), "a file, not a folder");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"", "no file name given"},
      {folder.File("sub"), "it is a folder"},
      {folder.File("sub") + "/", "it is a folder"},
      {folder.File("new/"), "it is a folder"},
      {fifo, "it is no regular file (a device, a pipe or a socket)"},
      {"/dev/null", "it is no regular file (a device, a pipe or a socket)"},
      {loop, "its symbolic links form a loop"},
      {folder.File("missing/out.crv"), "No such file or directory"},
      {folder.File("plain.txt/out.crv"), "Not a directory"},
      // A name longer than the folder takes (255 bytes here) is found out before the work.
      {folder.File(std::string(252, 'r') + ".crv"), "File name too long"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutputTargetProblem(c.path), c.reason) << c.path;
    // Opening refuses with the same reason, and without waiting for a reader of the pipe.
    std::string reason;
    EXPECT_FALSE(WriteThrough(c.path, "text", reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  EXPECT_EQ(OutputTargetProblem(folder.File("new.crv")), "");
  EXPECT_EQ(OutputTargetProblem(folder.File(std::string(251, 'r') + ".crv")), "");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"loop.crv", "pipe.bmp", "plain.txt", "sub"}));
}

TEST(OutputFile, ReplacedFileKeepsItsPermissionBits) {
  ScratchFolder folder;
  const std::string target = folder.File("run.crv");
  std::string reason;
  const mode_t mask = umask(022);
  ASSERT_TRUE(WriteThrough(target, "first\n", reason)) << reason;
  EXPECT_EQ(ModeOf(target), 0644u);  // a new file: the usual bits
  for (const unsigned mode : {0600u, 0640u, 0755u}) {
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(WriteThrough(target, "again\n", reason)) << reason;
    EXPECT_EQ(ModeOf(target), mode);
    EXPECT_EQ(ReadWhole(target), "again\n");
  }
  umask(mask);
}

TEST(OutputFile, UnfinishedFileLeavesTheTargetAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string target = folder.File("run.crv");
  WriteWhole(target, "earlier\n");
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(target));
    file.stream() << "half" << std::flush;
    EXPECT_TRUE(std::filesystem::exists(file.temp_path()));
    RemovePendingOutputFiles();  // as an interrupted command does
    EXPECT_FALSE(std::filesystem::exists(file.temp_path()));
  }
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(target));
    file.stream() << "half";
  }
  EXPECT_EQ(ReadWhole(target), "earlier\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"run.crv"});
}

// A name of 250 characters leaves no room for the temporary suffix: the temporary name is cut
// to the folder's limit, and a cut temporary name of a dead process is still recognised.
TEST(OutputFile, LongNamesGetTemporaryNamesWithinTheLimit) {
  ScratchFolder folder;
  const long limit = pathconf(folder.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 0);
  const std::string name = std::string(246, 'r') + ".crv";
  const std::string target = folder.File(name);
  const std::string temp = TempNameBeside(target, 123456, 7);
  const std::string temp_name = std::filesystem::path(temp).filename().string();
  EXPECT_EQ(temp_name.size(), static_cast<std::size_t>(limit));
  EXPECT_EQ(temp_name, name.substr(0, limit - 17) + ".writing-123456-7");
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), folder.path());
  // A short name keeps its whole name.
  EXPECT_EQ(TempNameBeside(folder.File("r.crv"), 12, 0), folder.File("r.crv.writing-12-0"));
  // A cut never splits a character of several bytes: here the limit falls inside the first "é"
  // (two bytes), which goes whole.
  std::string accented(limit - 15, 'e');
  accented += "\xC3\xA9\xC3\xA9.crv";
  const std::string cut =
      std::filesystem::path(TempNameBeside(folder.File(accented), 123, 0)).filename();
  EXPECT_EQ(cut, std::string(limit - 15, 'e') + ".writing-123-0");

  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string stale = TempNameBeside(target, child, 0);
  const std::string other = TempNameBeside(folder.File(std::string(246, 's') + ".crv"), child, 0);
  WriteWhole(stale, "");
  WriteWhole(other, "");
  std::string reason;
  ASSERT_TRUE(WriteThrough(target, "result\n", reason)) << reason;
  EXPECT_EQ(ReadWhole(target), "result\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{
                                std::filesystem::path(target).filename().string(),
                                std::filesystem::path(other).filename().string()}));
}

TEST(OutputFile, SameTargetFollowsLinksAndFolders) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("sub"));
  const std::string data = folder.File("d.txt");
  WriteWhole(data, "data");
  std::filesystem::create_hard_link(data, folder.File("hard.txt"));
  std::filesystem::create_symlink(data, folder.File("soft.txt"));
  std::filesystem::create_symlink(folder.File("new.map"), folder.File("to_new.map"));
  EXPECT_TRUE(SameTarget(data, folder.File("hard.txt")));
  EXPECT_TRUE(SameTarget(data, folder.File("soft.txt")));
  EXPECT_TRUE(SameTarget(folder.File("sub/../d.txt"), data));
  // New files: the same name in the same folder, however the folder is written.
  EXPECT_TRUE(SameTarget(folder.File("new.map"), folder.File("sub/../new.map")));
  EXPECT_TRUE(SameTarget(folder.File("./new.map"), folder.File("new.map")));
  EXPECT_TRUE(SameTarget(folder.File("to_new.map"), folder.File("new.map")));
  EXPECT_FALSE(SameTarget(folder.File("new.map"), folder.File("new.txt")));
  EXPECT_FALSE(SameTarget(folder.File("new.map"), folder.File("sub/new.map")));
  EXPECT_FALSE(SameTarget(data, folder.File("sub/d.txt")));
}

// Two finished files: both targets change together; when the second cannot be put in place,
// the first gets its earlier file back, or disappears when it had none.
TEST(OutputFile, PairsAreReplacedTogetherOrNotAtAll) {
  ScratchFolder folder;
  const std::string map = folder.File("g.map");
  const std::string data = folder.File("g.txt");
  const auto write_pair = [&](const std::string& first_text, const std::string& second_text,
                              bool block_second, int& failed) {
    OutputFile first, second;
    EXPECT_TRUE(first.Open(data));
    EXPECT_TRUE(second.Open(map));
    first.stream() << first_text;
    second.stream() << second_text;
    EXPECT_TRUE(first.Finish());
    EXPECT_TRUE(second.Finish());
    // A folder that takes the second target's name after the check makes its rename fail.
    if (block_second) {
      std::filesystem::remove(map);
      std::filesystem::create_directories(map + "/inside");
    }
    return ReplaceTogether(first, second, failed);
  };
  int failed = -1;
  ASSERT_TRUE(write_pair("data 1", "map 1", false, failed));
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(ReadWhole(data), "data 1");
  EXPECT_EQ(ReadWhole(map), "map 1");
  ASSERT_EQ(chmod(data.c_str(), 0600), 0);

  EXPECT_FALSE(write_pair("data 2", "map 2", true, failed));
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(ReadWhole(data), "data 1");
  EXPECT_EQ(ModeOf(data), 0600u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"g.map", "g.txt"}));
  std::filesystem::remove_all(map);

  // Without an earlier first file, the new first file is taken away again.
  std::filesystem::remove(data);
  EXPECT_FALSE(write_pair("data 3", "map 3", true, failed));
  EXPECT_EQ(failed, 2);
  EXPECT_FALSE(std::filesystem::exists(data));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"g.map"});
}

}  // namespace
