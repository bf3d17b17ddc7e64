// The application object.
#include "gui/coravel_app.h"

#include <QVTKOpenGLNativeWidget.h>

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSurfaceFormat>

#include "gui/child_frame.h"
#include "gui/left_view.h"
#include "gui/main_frame.h"

void PrepareApplication() {
  QCoreApplication::setOrganizationName("Local AppWizard-Generated Applications");
  QCoreApplication::setApplicationName("Coravel");
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
}

CCoravelApp::CCoravelApp() = default;
CCoravelApp::~CCoravelApp() = default;

bool CCoravelApp::InitInstance() {
  m_pMainWnd = std::make_unique<CMainFrame>();
  QObject::connect(m_pMainWnd->m_actNew, &QAction::triggered, [this] { OnFileNew(); });
  QObject::connect(m_pMainWnd->m_actOpen, &QAction::triggered, [this] { OnFileOpen(); });
  QObject::connect(m_pMainWnd->m_actGrouping, &QAction::triggered, [this] { OnFileNewGrouping(); });
  QObject::connect(m_pMainWnd->m_actAbout, &QAction::triggered, [this] { OnAppAbout(); });
  // The program starts with an empty new project.
  g_nOpenMode = 0;
  m_pMainWnd->NewProject();
  m_pMainWnd->showMaximized();
  // The keyboard works at once (the project commands' keys, the tree), also where no window
  // manager gives a newly shown window the focus.
  m_pMainWnd->activateWindow();
  return true;
}

void CCoravelApp::OnFileNew() {
  g_nOpenMode = 0;
  m_pMainWnd->NewProject();
}

void CCoravelApp::OnFileOpen() {
  g_nOpenMode = 1;
  m_pMainWnd->NewProject();
}

void CCoravelApp::OnFileNewGrouping() {
  g_nOpenMode = 0;
  m_pMainWnd->NewProject(1);
}

void CCoravelApp::OnAppAbout() {
  QMessageBox::about(
      m_pMainWnd.get(), "About Coravel",
      QString("Coravel Version ") + CORAVEL_VERSION + "\nQTL mapping with mixed linear models");
}
