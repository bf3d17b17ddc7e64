// The test whether a file can be opened for reading, and the program-wide open mode.
#pragma once

#include <string>

// True when the file can be opened for reading. On failure, when reason is given, it
// receives the file name and the system's error text, for the caller's error message.
bool FileCanOpen(const char* path, bool show_error, std::string* reason = nullptr);

// 0 after a new project is created, 1 after a project is opened and after every finished run.
extern int g_nOpenMode;
