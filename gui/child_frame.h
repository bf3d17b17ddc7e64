// A project window: one project's document, with the project tree on the left (180 pixels
// wide when the window opens) and the graph view on the right of a splitter.
#pragma once

#include <QMdiSubWindow>
#include <string>

#include "gui/project_document.h"

class CCoravelView;
class CLeftView;
class CMainFrame;
class QSplitter;

class CChildFrame : public QMdiSubWindow {
 public:
  // number: the running number of the title "Project<number>"; kind: 0 QTL mapping, 1 linkage
  // grouping.
  CChildFrame(CMainFrame& main, int number, int kind = 0);
  ~CChildFrame() override;

  // 0 hides the window, 1 minimises it, 2 maximises it, any other value shows it normally.
  void ActivateFrame(int show);
  // Asks the window to close once the event at hand is handled.
  void PostClose();
  void SetTitle(const std::string& title);

  ProjectDocument m_doc;
  QSplitter* m_wndSplitter = nullptr;
  CLeftView* m_tree = nullptr;
  CCoravelView* m_view = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CMainFrame& main_;
  bool counted_ = true;
};
