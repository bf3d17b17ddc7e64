// The project window.
#include "gui/child_frame.h"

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
  m_tree = new CLeftView(*this, m_doc, main);
  m_view = new CCoravelView(m_doc, m_wndSplitter);
  m_wndSplitter->addWidget(m_tree);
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
  QMdiSubWindow::closeEvent(event);
  if (event->isAccepted() && counted_) {
    counted_ = false;
    --main_.m_nChildFrames;
    main_.OnProjectWindowClosed();
  }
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
