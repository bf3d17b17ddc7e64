// The report and export commands of a project window: "Save Report" copies the report file to
// a chosen file, "Export Source Data" writes the project's population as a map and a data file
// in the program's own or the QTL Cartographer format.
#pragma once

#include <string>

class ProjectDocument;

// Asks for the file and copies the report there; returns the path written, or empty when
// cancelled, when the report file itself was chosen or when the copy failed (a failure is
// shown).
std::string OnSaveReport(ProjectDocument& document);

// Shows "Export Source Data" and writes both files; a path left empty is named and the dialog
// shown again with what was typed. Returns true when both files were written; an export error
// is shown and leaves the document as it was.
bool OnExportSourceData(ProjectDocument& document);
