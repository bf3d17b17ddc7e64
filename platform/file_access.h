// Opening input files safely: the test whether a file can be opened for reading, the reading
// of a whole input file that refuses what is no regular file (a folder, a device, a pipe), and
// the program-wide open mode.
#pragma once

#include <cstddef>
#include <string>

// True when the file is a regular file that can be opened for reading; a pipe without a writer
// is refused, not waited for. On failure, when reason is given, it receives the file name and
// the problem (a folder, no regular file, or the system's error text), for the caller's error
// message.
bool FileCanOpen(const char* path, bool show_error, std::string* reason = nullptr);

// The longest line an input file may hold, in bytes: far beyond the lines of any map, data or
// result file (a line of a million SNP genotypes is 2 MB), short enough that a file that is no
// text at all is refused before it fills the memory.
inline constexpr std::size_t kMaxInputLineBytes = std::size_t{64} << 20;

// Reads the whole file at path into text. Refuses, without blocking on a pipe and without
// reading a device, a path that names no regular file, and a file with a line (ended by LF or
// CR) longer than max_line bytes; false then, and reason (when given) receives the quoted path
// and the problem: "\"<path>\" is a folder, not a file.", "\"<path>\": it is no regular file
// (a device, a pipe or a socket)", "\"<path>\": line <n> is longer than <max_line> bytes", or
// the system's error text after "\"<path>\": ". Throws std::bad_alloc when the file does not
// fit in memory.
bool ReadInputFile(const std::string& path, std::string& text, std::string* reason = nullptr,
                   std::size_t max_line = kMaxInputLineBytes);

// 0 after a new project is created, 1 after a project is opened and after every finished run.
extern int g_nOpenMode;
