// The picture and printing commands.
#include "gui/picture_commands.h"

#include <QApplication>
#include <QPrinter>
#include <filesystem>

#include "gui/graph_view.h"
#include "gui/project_document.h"
#include "gui/shell_hooks.h"

std::string NextQuickPicturePath(ProjectDocument& document) {
  int& count = document.m_scene.m_nPictureCount;
  std::string path;
  std::error_code error;
  do {
    ++count;
    path = document.m_strProjectPath + std::to_string(count) + ".bmp";
  } while (std::filesystem::exists(path, error));
  return path;
}

std::string OnSavePicture(ProjectDocument& document, CCoravelView& view) {
  // Without a picture_path hook there is no chooser, and nothing is written.
  if (!shell_hooks().picture_path) return std::string();
  const std::string path = shell_hooks().picture_path(document.GetProjectDir());
  if (path.empty()) return path;
  return view.SaveBitmap(path) ? path : std::string();
}

std::string OnQuickSavePicture(ProjectDocument& document, CCoravelView& view) {
  // The wait cursor covers both the search for a free name and the write, and is restored whatever
  // SaveBitmap returns.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string path = NextQuickPicturePath(document);
  const bool saved = view.SaveBitmap(path);
  QApplication::restoreOverrideCursor();
  return saved ? path : std::string();
}

bool OnFilePrint(CCoravelView& view, QPrinter& printer) {
  // A missing print_dialog hook counts as a cancel, and the graph is printed only once the dialog
  // accepts.
  if (!shell_hooks().print_dialog || !shell_hooks().print_dialog(printer)) return false;
  view.PrintGraph(&printer);
  return true;
}

void OnFilePrintPreview(CCoravelView& view, QPrinter& printer) {
  if (!shell_hooks().print_preview) return;
  // The view is captured by reference, so the callback is valid only while the view lives.
  shell_hooks().print_preview(printer, [&view](QPrinter* target) { view.PrintGraph(target); });
}

bool OnFilePrintSetup(QPrinter& printer) {
  // Returns false both without a hook and when the setup is cancelled.
  return shell_hooks().print_setup && shell_hooks().print_setup(printer);
}
