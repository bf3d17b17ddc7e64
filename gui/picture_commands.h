// The picture and printing commands of a project window: "Save Picture" writes the graph shown
// to a chosen BMP file, "Quick SP" to the next numbered file beside the project, "Print" and
// "Print Preview" put the graph on one page.
#pragma once

#include <string>

class CCoravelView;
class QPrinter;
class ProjectDocument;

// The next quick picture path: the project path followed by the picture count and ".bmp",
// the count raised first and again past every file that exists already.
std::string NextQuickPicturePath(ProjectDocument& document);

// Each returns the path written, or empty when cancelled or failed (a failure is shown). The
// chooser of "Save Picture" opens in the project's folder and takes the name as typed (no
// extension is added).
std::string OnSavePicture(ProjectDocument& document, CCoravelView& view);
std::string OnQuickSavePicture(ProjectDocument& document, CCoravelView& view);

// Prints the graph on the printer (as "Print Setup" left it) after the print dialog; false
// when cancelled.
bool OnFilePrint(CCoravelView& view, QPrinter& printer);
void OnFilePrintPreview(CCoravelView& view, QPrinter& printer);
// "Print Setup": the page setup of the printer that printing uses; false when cancelled.
bool OnFilePrintSetup(QPrinter& printer);
