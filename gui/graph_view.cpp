// The graph view of a project window.
#include "gui/graph_view.h"

#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <QPlainTextEdit>
#include <fstream>
#include <sstream>

#include "gui/project_document.h"
#include "gui/shell_hooks.h"

CCoravelView::CCoravelView(ProjectDocument& document, QWidget* parent)
    : QStackedWidget(parent), document_(document) {
  m_graph = new QVTKOpenGLNativeWidget(this);
  // The scene draws into the widget's render window from now on.
  CPlotScene& scene = document_.m_scene;
  auto window = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
  scene.m_pRenWin->RemoveRenderer(scene.m_pRenderer);
  scene.m_pRenWin = window;
  window->AddRenderer(scene.m_pRenderer);
  m_graph->setRenderWindow(window);
  scene.m_pInteractor = m_graph->interactor();
  scene.m_updateViews = [this] { ShowGraph(); };
  scene.m_showMessage = [](const std::string& text) { ShowMessage(text); };
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  addWidget(m_graph);
  addWidget(m_text);
  setCurrentWidget(m_graph);
}

CCoravelView::~CCoravelView() {
  CPlotScene& scene = document_.m_scene;
  scene.m_updateViews = nullptr;
  scene.m_showMessage = nullptr;
  scene.m_pInteractor = nullptr;
}

void CCoravelView::ShowText(const std::string& text) {
  document_.m_nDisplayMode = 1;
  m_text->setPlainText(QString::fromStdString(text));
  setCurrentWidget(m_text);
}

void CCoravelView::ShowFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ShowText("The file \"" + path + "\" cannot be read.");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ShowText(text.str());
}

void CCoravelView::ShowMapFile() { ShowFile(document_.m_strMapPath); }
void CCoravelView::ShowDataFile() { ShowFile(document_.m_strDataPath); }
void CCoravelView::ShowMarkerFile() { ShowFile(document_.m_strResultPath); }
void CCoravelView::ShowReport() { ShowText(document_.m_strReportText); }

void CCoravelView::ShowGraph() {
  setCurrentWidget(m_graph);
  m_graph->renderWindow()->Render();
  m_graph->update();
}
