// A project window: one project's document, with the project tree on the left (180 pixels
// wide when the window opens) and the graph view on the right of a splitter.
#pragma once

#include <QMdiSubWindow>
#include <string>
#include <vector>

#include "gui/project_document.h"

class CCoravelView;
class CLeftView;
class CMainFrame;
class QSplitter;

// Whether Tab can give the widget the focus: it takes the focus by Tab, and it is shown and
// enabled.
bool TakesTabFocus(const QWidget& widget);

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

  // The widgets of the project window that Tab stops at, in tab order.
  std::vector<QWidget*> TabStops() const;
  // Gives the focus to the first of the tab stops (the last one when first is false); false when
  // there is none.
  bool FocusTabStop(bool first);

  ProjectDocument m_doc;
  QSplitter* m_wndSplitter = nullptr;
  CLeftView* m_tree = nullptr;
  CCoravelView* m_view = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Tab past the last tab stop of the project (Shift+Tab before its first) goes on to the
  // selectors of the main window rather than round the project window again.
  bool focusNextPrevChild(bool next) override;

 private:
  CMainFrame& main_;
  bool counted_ = true;
};
