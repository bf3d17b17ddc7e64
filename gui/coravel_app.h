// The application object of the desktop program: the main window, and the two project commands
// that both make an empty project window and differ only in what its set-up asks for (the files
// of a new analysis, or an existing result).
#pragma once

#include <memory>

class CMainFrame;

class CCoravelApp {
 public:
  CCoravelApp();
  ~CCoravelApp();
  CCoravelApp(const CCoravelApp&) = delete;
  CCoravelApp& operator=(const CCoravelApp&) = delete;

  // Creates the main window with one new project window and shows it maximised. Needs a
  // QApplication.
  bool InitInstance();
  // "New": the next project set up is a new analysis.
  void OnFileNew();
  // "Open": the next project set up opens an existing result.
  void OnFileOpen();
  // "Linkage Grouping": a new project that groups the markers of a marker data file.
  void OnFileNewGrouping();
  void OnAppAbout();

  std::unique_ptr<CMainFrame> m_pMainWnd;
};

// Names the application for its settings (the recent-file list) and sets the OpenGL surface
// format that the graph widgets need; call before the QApplication is made.
void PrepareApplication();
