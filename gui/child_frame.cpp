// The project window.
#include "gui/child_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QSplitter>
#include <QTimer>

#include "gui/graph_view.h"
#include "gui/left_view.h"
#include "gui/main_frame.h"

CChildFrame::CChildFrame(CMainFrame& main, int number, int kind) : main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  m_doc.m_nProjectKind = kind;
  m_wndSplitter = new QSplitter(Qt::Horizontal, this);
  // The tree goes into the splitter before the view is made, so that Tab goes from the tree on
  // the left to the graph view on the right.
  m_tree = new CLeftView(*this, m_doc, main);
  m_wndSplitter->addWidget(m_tree);
  m_view = new CCoravelView(m_doc, m_wndSplitter);
  m_wndSplitter->addWidget(m_view);
  m_wndSplitter->setStretchFactor(1, 1);
  m_wndSplitter->setSizes({180, 600});
  setWidget(m_wndSplitter);
  SetTitle("Project" + std::to_string(number));
  ++main_.m_nChildFrames;
  m_tree->OnInitialUpdate();
}

CChildFrame::~CChildFrame() {
  // The views go before the document they show.
  QWidget* panes = widget();
  setWidget(nullptr);
  delete panes;
  if (counted_) {
    counted_ = false;
    --main_.m_nChildFrames;
    main_.OnProjectWindowClosed();
  }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  main_.ActivatePreviousProject(this);
  QMdiSubWindow::closeEvent(event);
  if (event->isAccepted() && counted_) {
    counted_ = false;
    --main_.m_nChildFrames;
    main_.OnProjectWindowClosed();
  }
}

bool TakesTabFocus(const QWidget& widget) {
  return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget.isVisible() &&
         widget.isEnabled();
}

std::vector<QWidget*> CChildFrame::TabStops() const {
  // The focus chain is a ring through every widget of the main window; the panes' widgets are
  // taken in its order from the panes on.
  std::vector<QWidget*> stops;
  QWidget* panes = widget();
  if (panes == nullptr) return stops;
  QWidget* item = panes;
  do {
    if (panes->isAncestorOf(item) && TakesTabFocus(*item)) stops.push_back(item);
    item = item->nextInFocusChain();
  } while (item != panes && item != nullptr);
  return stops;
}

bool CChildFrame::FocusTabStop(bool first) {
  const std::vector<QWidget*> stops = TabStops();
  if (stops.empty()) return false;
  if (first) {
    stops.front()->setFocus(Qt::TabFocusReason);
  } else {
    stops.back()->setFocus(Qt::BacktabFocusReason);
  }
  return true;
}

bool CChildFrame::focusNextPrevChild(bool next) {
  const std::vector<QWidget*> stops = TabStops();
  const QWidget* focus = QApplication::focusWidget();
  if (!stops.empty() && focus == (next ? stops.back() : stops.front()) &&
      main_.FocusSelector(next)) {
    return true;
  }
  return QMdiSubWindow::focusNextPrevChild(next);
}

void CChildFrame::ActivateFrame(int show) {
  switch (show) {
    case 0:
      hide();
      break;
    case 1:
      showMinimized();
      break;
    case 2:
      showMaximized();
      if (mdiArea() != nullptr) mdiArea()->setActiveSubWindow(this);
      break;
    default:
      showNormal();
      break;
  }
}

void CChildFrame::PostClose() {
  QTimer::singleShot(0, this, [this] { close(); });
}

void CChildFrame::SetTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
}
