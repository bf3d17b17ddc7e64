// The points where the desktop shell asks the user something: message boxes and the modal
// dialogs of a project's set-up and run. Each has a default that shows the dialog; a test
// replaces them to answer in place of the user.
#pragma once

#include <functional>
#include <string>

class DlgOpenSourceFiles;
class DlgImportFiles;
class CPreConfigPropertySheet;

struct ShellHooks {
  // Shows a message box with an OK button.
  std::function<void(const std::string& text)> message;
  // Show the dialog modally; true when the user confirmed it with "OK".
  std::function<bool(DlgOpenSourceFiles& dialog)> open_source_files;
  std::function<bool(DlgImportFiles& dialog)> import_files;
  std::function<bool(CPreConfigPropertySheet& sheet)> run_options;
};

// The program-wide hooks, filled with the interactive defaults.
ShellHooks& shell_hooks();

// Shows text in a message box through the hook.
void ShowMessage(const std::string& text);
