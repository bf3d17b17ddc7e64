// The file-system side of writing an output file safely: what a path names, the file a
// chain of symbolic links leads to, temporary files beside a target that a later run can
// recognise as left by a dead process, and writing files and folder entries to disk.
#pragma once

#include <string>

// What a path names, links followed.
enum class PathKind { missing, regular, folder, other };
PathKind KindOfPath(const std::string& path);

// The path that a chain of symbolic links starting at path leads to, whether or not that
// path exists; path itself when it is no link. Empty when the chain does not end (a loop).
std::string FollowLinks(const std::string& path);

// True when the two paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Creates a new empty file beside target, named target + ".writing-<pid>-<n>", and returns
// its name; on failure returns "" and sets error to the system's error number.
std::string CreateTempBeside(const std::string& target, int& error);

// Removes the temporary files beside target that processes no longer running left behind
// (after being killed without a chance to clean up).
void RemoveStaleTemps(const std::string& target);

// Writes the file's data to disk; false on failure (errno tells why).
bool SyncFile(const std::string& path);

// Writes the folder entry of a renamed file to disk; failures are not fatal (some file
// systems refuse to sync a folder).
void SyncFolderOf(const std::string& path);
