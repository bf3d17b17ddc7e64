// The report and export commands.
#include "gui/document_commands.h"

#include "gui/file_dialogs.h"
#include "gui/project_document.h"
#include "gui/shell_hooks.h"
#include "numerics/error.h"

std::string OnSaveReport(ProjectDocument& document) {
  if (document.m_strReportPath.empty() || document.m_arrPlotData.empty()) {
    ShowMessage("The project has no report yet: its result is not loaded.");
    return std::string();
  }
  // A refused copy brings the dialog back, on the refused name, as Export does.
  std::string start = document.GetProjectDir();
  while (true) {
    if (!shell_hooks().report_path) return std::string();
    const std::string path = shell_hooks().report_path(start);
    if (path.empty()) return path;
    try {
      return document.OnSaveReport(path) ? path : std::string();
    } catch (const Error& error) {
      ShowMessage(error.what());
      start = path;
    }
  }
}

std::vector<std::string> OnExportSourceData(ProjectDocument& document) {
  if (document.m_pData == nullptr) {
    ShowMessage("The project has no population data to export: choose its map and data files "
                "first (\"Project\" in the tree).");
    return {};
  }
  // One dialog for every round: what the user typed stays when it is shown again.
  DlgExportData dialog;
  while (true) {
    if (!shell_hooks().export_data || !shell_hooks().export_data(dialog)) return {};
    if (const std::string missing = dialog.MissingFiles(); !missing.empty()) {
      ShowMessage(missing);
      continue;
    }
    try {
      document.ExportSourceData(dialog.m_nFormat, dialog.MapPath(), dialog.DataPath());
      return {dialog.MapPath(), dialog.DataPath()};
    } catch (const Error& error) {
      ShowMessage(error.what());
    }
  }
}
