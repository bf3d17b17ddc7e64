// Tests of reading input files: what is no regular file is refused without blocking on a pipe
// or reading a device, and a line without end is refused by its number.
#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/common/scratch_folder.h"

namespace {

using test_support::ScratchFolder;
using test_support::WriteWhole;

// A pipe without a writer would block an open for reading for ever: the tests of such paths
// run under an alarm, so that a regression ends the test program instead of hanging the suite.
class AlarmGuard {
 public:
  explicit AlarmGuard(unsigned seconds) { alarm(seconds); }
  ~AlarmGuard() { alarm(0); }
  AlarmGuard(const AlarmGuard&) = delete;
  AlarmGuard& operator=(const AlarmGuard&) = delete;
};

TEST(ReadInputFile, WholeTextOfARegularFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("m.map", "line 1\r\nline 2\rline 3\n");
  std::string text;
  std::string reason;
  ASSERT_TRUE(ReadInputFile(path, text, &reason)) << reason;
  EXPECT_EQ(text, "line 1\r\nline 2\rline 3\n");
  ASSERT_TRUE(ReadInputFile(folder.Write("empty.txt", ""), text, &reason));
  EXPECT_EQ(text, "");
}

TEST(ReadInputFile, WhatIsNoRegularFileIsRefused) {
  ScratchFolder folder;
  const std::string fifo = folder.File("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = folder.File("to_pipe.txt");
  std::filesystem::create_symlink(fifo, link);
  const std::string missing = folder.File("absent.txt");
  const std::string no_file = "it is no regular file (a device, a pipe or a socket)";
  const struct {
    std::string path;
    std::string reason;
    std::string can_open_reason;  // FileCanOpen's form
  } cases[] = {
      {fifo, "\"" + fifo + "\": " + no_file, fifo + ": " + no_file},
      {link, "\"" + link + "\": " + no_file, link + ": " + no_file},
      {"/dev/zero", "\"/dev/zero\": " + no_file, "/dev/zero: " + no_file},
      {folder.path().string(), "\"" + folder.path().string() + "\" is a folder, not a file.",
       "\"" + folder.path().string() + "\" is a folder, not a file."},
      {missing, "\"" + missing + "\": No such file or directory",
       missing + ": No such file or directory"},
  };
  const AlarmGuard guard(20);
  for (const auto& c : cases) {
    std::string text = "left over";
    std::string reason;
    EXPECT_FALSE(ReadInputFile(c.path, text, &reason)) << c.path;
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(FileCanOpen(c.path.c_str(), false, &reason)) << c.path;
    EXPECT_EQ(reason, c.can_open_reason);
  }
}

// Lines are ended by LF, CR or CR LF; the first line longer than the bound is named.
TEST(ReadInputFile, LineLongerThanTheBoundIsRefused) {
  ScratchFolder folder;
  const struct {
    std::string text;
    bool accepted;
    std::size_t line;
  } cases[] = {
      {"12345678\n12345678\n", true, 0},
      {"12345678\r\n12345678\r\n", true, 0},
      {"12345678\r123456789\n", false, 2},
      {"1\r\n2\r\n3\n4\r123456789", false, 5},
      {"\n\n123456789", false, 3},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Write("lines.txt", c.text);
    std::string text;
    std::string reason;
    EXPECT_EQ(ReadInputFile(path, text, &reason, 8), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(reason, "\"" + path + "\": line " + std::to_string(c.line) +
                            " is longer than 8 bytes");
    }
  }
}

}  // namespace
