// Tests of the safe result file: the target changes only on a complete commit, a path that
// cannot be written is refused at once, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/result_file.h"
#include "app_test_files.h"
#include "numerics/error.h"

namespace {

using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::WriteWhole;

TEST(ResultFileTest, CommitReplacesTheTarget) {
  ScratchFolder folder;
  const std::string target = folder.File("run.crv");
  WriteWhole(target, "earlier result\n");
  {
    ResultFile file(target);
    EXPECT_EQ(std::filesystem::path(file.temp_path()).parent_path().string(),
              std::filesystem::path(target).parent_path().string());
    file.stream() << "new result\n";
    EXPECT_EQ(ReadWhole(target), "earlier result\n");
    file.Commit();
  }
  EXPECT_EQ(ReadWhole(target), "new result\n");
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
  std::filesystem::create_directory(folder.File("sub"));
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {folder.File("missing/run.crv"), "No such file or directory"},
      {folder.File("sub"), "it is a folder"},
      {"", "no file name given"},
  };
  for (const Case& c : cases) {
    try {
      ResultFile file(c.path);
      ADD_FAILURE() << "accepted " << c.path;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()),
                "Can't open the result file for writing!\n\"" + c.path + "\": " + c.reason);
    }
  }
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
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWhole(stored), "new result\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"run.crv", "store"}));
}

TEST(ResultFileTest, PendingFileIsRemovedOnInterrupt) {
  ScratchFolder folder;
  ResultFile file(folder.File("run.crv"));
  file.stream() << "partial" << std::flush;
  EXPECT_TRUE(std::filesystem::exists(file.temp_path()));
  RemovePendingResultFile();
  EXPECT_FALSE(std::filesystem::exists(file.temp_path()));
}

}  // namespace
