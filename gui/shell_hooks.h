// The points where the desktop shell asks the user something: message boxes and the modal
// dialogs of a project's set-up and run. Each has a default that shows the dialog; a test
// replaces them to answer in place of the user.
#pragma once

#include <functional>
#include <string>

class DlgOpenSourceFiles;
class DlgImportFiles;
class DlgExportData;
class CPreConfigPropertySheet;
class CGraphSettingSheet;
class CBkColorSetting;
class DlgLinkageData;
class DlgLinkageSetting;
class QPrinter;
class QUrl;

struct ShellHooks {
  // Shows a message box with an OK button.
  std::function<void(const std::string& text)> message;
  // Show the dialog modally; true when the user confirmed it with "OK".
  std::function<bool(DlgOpenSourceFiles& dialog)> open_source_files;
  std::function<bool(DlgImportFiles& dialog)> import_files;
  std::function<bool(CPreConfigPropertySheet& sheet)> run_options;
  std::function<bool(CGraphSettingSheet& sheet)> graph_settings;
  // The colour dialog of a colour button of the graph settings.
  std::function<bool(CBkColorSetting& page)> pick_colour;
  std::function<bool(DlgLinkageData& dialog)> linkage_data;
  std::function<bool(DlgLinkageSetting& dialog)> linkage_setting;
  // The save-file dialog of "Save Picture", opened in the folder given (the project's): the
  // chosen path, or empty when cancelled.
  std::function<std::string(const std::string& folder)> picture_path;
  // The save-file dialog of "Save Report", opened in the folder given: the chosen path, or
  // empty when cancelled.
  std::function<std::string(const std::string& folder)> report_path;
  // "Export Source Data"; true when the user confirmed it with "OK".
  std::function<bool(DlgExportData& dialog)> export_data;
  // The page setup of "Print Setup", on the printer that printing uses; true on "OK".
  std::function<bool(QPrinter& printer)> print_setup;
  // The print dialog (true when the user chose to print) and the print preview, which calls
  // paint for the printer as often as it needs the page.
  std::function<bool(QPrinter& printer)> print_dialog;
  std::function<void(QPrinter& printer, const std::function<void(QPrinter*)>& paint)> print_preview;
  // Opens a file with the desktop's opener; false when it cannot.
  std::function<bool(const QUrl& url)> open_url;
};

// The interactive defaults: each shows its dialog modally and, once it closes, gives the keyboard
// back to the window that had it.
ShellHooks InteractiveShellHooks();
// The program-wide hooks, filled with the interactive defaults.
ShellHooks& shell_hooks();

// Shows text in a message box through the hook.
void ShowMessage(const std::string& text);
