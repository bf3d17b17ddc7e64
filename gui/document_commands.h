// The report and export commands of a project window: "Save Report" copies the report file to
// a chosen file, "Export Source Data" writes the project's population as a map and a data file
// in the program's own or the QTL Cartographer format.
#pragma once

#include <string>
#include <vector>

class ProjectDocument;

// Asks for the file (the chooser opens in the project's folder) and copies the report there;
// returns the path written, or empty when cancelled, when the report file itself was chosen or when
// the copy failed (a failure is shown).
std::string OnSaveReport(ProjectDocument& document);

// Shows "Export Source Data" and writes both files; a path left empty is named, and an export
// refused (a target that is a file of the project, a folder, a device) is shown, and the dialog
// comes back with both paths as they were typed. Returns the map and the data file written, or
// none when the dialog was cancelled.
std::vector<std::string> OnExportSourceData(ProjectDocument& document);
