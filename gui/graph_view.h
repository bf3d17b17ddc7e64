// The right pane of a project window: the graph scene's render window in a VTK widget, and a
// read-only text pane for the map, data and report files.
#pragma once

#include <QStackedWidget>
#include <string>

class QPlainTextEdit;
class QVTKOpenGLNativeWidget;
class ProjectDocument;

class CCoravelView : public QStackedWidget {
 public:
  explicit CCoravelView(ProjectDocument& document, QWidget* parent = nullptr);
  ~CCoravelView() override;

  // Shows the file as text in the text pane; a file that cannot be read shows why.
  void ShowMapFile();
  void ShowDataFile();
  void ShowMarkerFile();
  // Shows the report (the result without its plot sections).
  void ShowReport();
  // Shows the scene's graph and renders it.
  void ShowGraph();

  QVTKOpenGLNativeWidget* m_graph = nullptr;
  QPlainTextEdit* m_text = nullptr;

 private:
  void ShowText(const std::string& text);
  void ShowFile(const std::string& path);

  ProjectDocument& document_;
};
