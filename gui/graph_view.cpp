// The graph view of a project window.
#include "gui/graph_view.h"

#include <QVTKOpenGLNativeWidget.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "graphs/bmp_file.h"
#include "graphs/picture_check.h"
#include "graphs/scene_picture.h"
#include "graphs/size_search_steps.h"
#include "gui/project_document.h"
#include "gui/shell_hooks.h"
#include "numerics/error.h"

namespace {

// The status bar's text of a picked point begins with this.
const QString kPicked = "Picked: ";

// About the width in pixels at which a print preview shows a whole page: the printed lines are
// at least one such pixel wide, so that none falls between the pixels of that view.
constexpr double kWholePageView = 560.0;

// How long the view waits after a resize before it draws the graph again: a window dragged to
// a new size is drawn once it stops.
constexpr int kRefitDelayMs = 60;

// How often a search for the size a graph needs looks whether the modal dialog in front of it has
// closed.
constexpr int kModalWaitMs = 100;

}  // namespace

void PrintedSize(int w, int h, int page_w, int page_h, int dpi_x, int dpi_y, int& width,
                 int& height) {
  // Compared in physical units: the page's height against the graph's height at the page's
  // width.
  const double page = static_cast<double>(page_h) * w / dpi_y;
  const double graph = static_cast<double>(page_w) * h / dpi_x;
  if (page >= graph) {
    width = page_w;
    height = static_cast<int>(static_cast<double>(dpi_y) * page_w * h /
                              (static_cast<double>(dpi_x) * w));
  } else {
    height = page_h;
    width = static_cast<int>(static_cast<double>(page_h) * dpi_x * w /
                             (static_cast<double>(dpi_y) * h));
  }
}

CCoravelView::CCoravelView(ProjectDocument& document, QWidget* parent)
    : QStackedWidget(parent), document_(document) {
  // The graph fills the view, but never shrinks below the picture its graph needs: a smaller
  // view shows it with scroll bars.
  m_graphArea = new QScrollArea(this);
  m_graphArea->setWidgetResizable(true);
  m_graphArea->setFrameShape(QFrame::NoFrame);
  m_graph = new QVTKOpenGLNativeWidget(m_graphArea);
  // The scene draws into the widget's render window from now on.
  CPlotScene& scene = document_.m_scene;
  auto window = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
  scene.m_pRenWin->RemoveRenderer(scene.m_pRenderer);
  scene.m_pRenWin = window;
  window->AddRenderer(scene.m_pRenderer);
  m_graph->setRenderWindow(window);
  scene.m_pInteractor = m_graph->interactor();
  scene.m_updateViews = [this] { ShowNewGraph(); };
  scene.m_showMessage = [](const std::string& text) { ShowMessage(text); };
  scene.m_showPick = [this](const std::string& text) { ShowStatus(kPicked.toStdString() + text); };
  m_graph->installEventFilter(this);
  m_graphArea->installEventFilter(this);
  m_text = new QPlainTextEdit(this);
  m_text->setReadOnly(true);
  m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_graphArea->setWidget(m_graph);
  addWidget(m_graphArea);
  addWidget(m_text);
  setCurrentWidget(m_graphArea);
  refit_ = new QTimer(this);
  refit_->setSingleShot(true);
  refit_->setInterval(kRefitDelayMs);
  connect(refit_, &QTimer::timeout, this, [this] {
    if (Fit()) Refresh();
  });
  // The search takes a size at each turn of the event loop, and waits while a modal dialog is
  // in front: a dialog shown halfway through a change of the document sees it unchanged.
  step_ = new QTimer(this);
  step_->setSingleShot(true);
  connect(step_, &QTimer::timeout, this, [this] {
    if (QApplication::activeModalWidget() != nullptr) {
      step_->start(kModalWaitMs);
      return;
    }
    if (StepFit()) Refresh();
  });
}

CCoravelView::~CCoravelView() {
  CPlotScene& scene = document_.m_scene;
  scene.m_updateViews = nullptr;
  scene.m_showMessage = nullptr;
  scene.m_showPick = nullptr;
  scene.m_pInteractor = nullptr;
}

bool CCoravelView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_graphArea) {
    // A view of another size may need a picture of another size.
    if (event->type() == QEvent::Resize) refit_->start();
    return false;
  }
  if (watched != m_graph) return QStackedWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Resize:
      // The scene frames its graph for the graph's own size, which a small view keeps at the
      // size the graph needs.
      document_.m_scene.m_nWinWidth = std::max(m_graph->width(), 1);
      document_.m_scene.m_nWinHeight = std::max(m_graph->height(), 1);
      refit_->start();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // The left button turns only the three-dimensional graphs.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && g_nDisplayMode != 0) {
        return true;
      }
      return false;
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

void CCoravelView::DrawQuietly(const QSize& size) {
  CPlotScene& scene = document_.m_scene;
  scene.m_nWinWidth = std::max(size.width(), 1);
  scene.m_nWinHeight = std::max(size.height(), 1);
  drawn_size_ = QSize();
  ++quiet_draws_;
  scene.Draw();
  drawn_size_ = QSize(scene.m_nWinWidth, scene.m_nWinHeight);
}

void CCoravelView::Refit() {
  bool drawn = Fit();
  while (search_ != nullptr) drawn = StepFit() || drawn;
  if (drawn) Refresh();
}

bool CCoravelView::Fit() {
  CPlotScene& scene = document_.m_scene;
  if (fitting_ || document_.m_nDisplayMode == 1 || scene.m_nKind == CPlotScene::kNone) {
    return false;
  }
  // The scene's drawings from here on are the view's own: they tell no view.
  fitting_ = true;
  const int draws_before = quiet_draws_;
  try {
    const QSize view = m_graphArea->size();
    const bool searched = view == fitted_view_ && graph_count_ == fitted_count_;
    const bool searching =
        search_ != nullptr && view == search_view_ && graph_count_ == search_count_;
    // Back at the size and graph of the last search: its outcome stands.
    if (searched && search_ != nullptr) EndSearch();
    if (!searched && !searching) {
      // A graph new to the view is shown at the view's size while the search runs; on a resize
      // the graph keeps the size it had.
      if (graph_count_ != fitted_count_) {
        const PictureSize smallest = scene.SmallestPictureOf(scene.m_nKind);
        m_graph->setMinimumSize(smallest.width, smallest.height);
        // The scroll area gives the graph its new size at once.
        QCoreApplication::sendPostedEvents(m_graphArea->viewport(), QEvent::LayoutRequest);
      }
      search_ = std::make_unique<SizeSearchSteps>(
          scene, scene.m_nKind, PictureSize{std::max(view.width(), 1), std::max(view.height(), 1)});
      search_view_ = view;
      search_count_ = graph_count_;
      search_kind_ = scene.m_nKind;
      fit_steps_ = 0;
      m_graph->setCursor(Qt::BusyCursor);
      step_->start(0);
    }
    const QSize size(std::max(m_graph->width(), 1), std::max(m_graph->height(), 1));
    if (size != drawn_size_) DrawQuietly(size);
  } catch (const Error& error) {
    // A graph that cannot be drawn keeps the picture it had.
    EndSearch();
    fitted_count_ = graph_count_;
    drawn_size_ = m_graph->size();
    ShowMessage(error.what());
  }
  fitting_ = false;
  return quiet_draws_ != draws_before;
}

bool CCoravelView::StepFit() {
  if (search_ == nullptr) return false;
  CPlotScene& scene = document_.m_scene;
  // A graph of another kind drawn since the search began (none shown): its own search follows
  // when it is shown.
  if (scene.m_nKind != search_kind_) {
    EndSearch();
    return false;
  }
  fitting_ = true;
  const int draws_before = quiet_draws_;
  bool ended = false;
  // The camera of the picture shown, which the user may have turned or moved since it was drawn.
  const QSize shown = drawn_size_;
  auto camera = vtkSmartPointer<vtkCamera>::New();
  camera->DeepCopy(scene.m_pRenderer->GetActiveCamera());
  try {
    search_->Step();
    fit_steps_ = search_->Tried();
    if (search_->Done()) {
      const PictureSize found = search_->Result().found;
      needed_ = found.width > 0 ? QSize(found.width, found.height) : search_view_;
      fitted_view_ = search_view_;
      fitted_count_ = search_count_;
      EndSearch();
      ended = true;
      // A view smaller than the graph needs keeps the graph at that size and scrolls; a larger
      // one gives the graph all of its room, down to its smallest picture when it shrinks.
      const PictureSize smallest = scene.SmallestPictureOf(scene.m_nKind);
      const QSize view = m_graphArea->size();
      const bool scrolls = needed_.width() > view.width() || needed_.height() > view.height();
      m_graph->setMinimumSize(scrolls ? needed_ : QSize(smallest.width, smallest.height));
      QCoreApplication::sendPostedEvents(m_graphArea->viewport(), QEvent::LayoutRequest);
    }
    // The step drew the graph at the size it tried: the picture shown is drawn again as it was,
    // seen as it was, or at the size found.
    const QSize size(std::max(m_graph->width(), 1), std::max(m_graph->height(), 1));
    if (size != drawn_size_ || QSize(scene.m_nWinWidth, scene.m_nWinHeight) != size) {
      DrawQuietly(size);
      if (size == shown) scene.m_pRenderer->GetActiveCamera()->DeepCopy(camera);
    }
  } catch (const Error& error) {
    // A graph that cannot be drawn at a size tried keeps the picture it had.
    EndSearch();
    ended = true;
    fitted_view_ = search_view_;
    fitted_count_ = search_count_;
    try {
      DrawQuietly(m_graph->size());
    } catch (const Error&) {
      drawn_size_ = m_graph->size();
    }
    ShowMessage(error.what());
  }
  fitting_ = false;
  if (search_ != nullptr) step_->start(0);
  return ended && quiet_draws_ != draws_before;
}

void CCoravelView::EndSearch() {
  search_.reset();
  step_->stop();
  m_graph->setCursor(m_graph->defaultCursor());
}

void CCoravelView::ShowStatus(const std::string& text) {
  if (auto* frame = qobject_cast<QMainWindow*>(window())) {
    frame->statusBar()->showMessage(QString::fromStdString(text));
  }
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
void CCoravelView::ShowMarkerFile() { ShowFile(document_.m_strMarkerPath); }
void CCoravelView::ShowResultFile() { ShowFile(document_.m_strResultPath); }
void CCoravelView::ShowReport() { ShowText(document_.m_strReportText); }

void CCoravelView::ShowGraph() {
  // A graph drawn by the scene replaces the text pane.
  if (document_.m_nDisplayMode == 1) document_.m_nDisplayMode = g_nDisplayMode;
  Refresh();
}

void CCoravelView::ShowNewGraph() {
  if (fitting_) return;
  drawn_size_ = QSize(document_.m_scene.m_nWinWidth, document_.m_scene.m_nWinHeight);
  ++graph_count_;
  if (auto* frame = qobject_cast<QMainWindow*>(window())) {
    // A pick and the picture saved of the graph before belong to that graph.
    const QString message = frame->statusBar()->currentMessage();
    if (message.startsWith(kPicked) || message.startsWith("Picture file: ")) {
      frame->statusBar()->clearMessage();
    }
  }
  // A graph drawn by the scene replaces the text pane, at the size it needs.
  if (document_.m_nDisplayMode == 1) document_.m_nDisplayMode = g_nDisplayMode;
  Fit();
  Refresh();
}

int CCoravelView::Refresh() {
  if (document_.m_nDisplayMode == 1) {
    setCurrentWidget(m_text);
    return 1;
  }
  setCurrentWidget(m_graphArea);
  m_graph->renderWindow()->Render();
  m_graph->update();
  return 1;
}

void CCoravelView::OnViewFront() {
  document_.m_scene.ViewFront();
  ShowGraph();
}
void CCoravelView::OnViewBack() {
  document_.m_scene.ViewBack();
  ShowGraph();
}
void CCoravelView::OnViewLeft() {
  document_.m_scene.ViewLeft();
  ShowGraph();
}
void CCoravelView::OnViewRight() {
  document_.m_scene.ViewRight();
  ShowGraph();
}
void CCoravelView::OnViewTop() {
  document_.m_scene.ViewTop();
  ShowGraph();
}
void CCoravelView::OnViewDown() {
  document_.m_scene.ViewDown();
  ShowGraph();
}

std::vector<unsigned char> CCoravelView::CaptureGraph(int& width, int& height) {
  // A resize not yet followed by its refit: the picture shows the graph framed for the view.
  Refit();
  // The framebuffer the render window draws into, rendered afresh.
  const QImage image = m_graph->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
  width = image.width();
  height = image.height();
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> rgb(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * row, image.constScanLine(y), row);
  }
  return rgb;
}

bool CCoravelView::SaveBitmap(const std::string& path) {
  int width = 0, height = 0;
  std::vector<unsigned char> buffer = CaptureGraph(width, height);
  if (width <= 0 || height <= 0) {
    ShowMessage("The graph has no picture to save: it is not shown.");
    return false;
  }
  SwapRedBlue(buffer.data(), width, height);
  FlipRows(buffer.data(), width * 3, height);
  std::string reason;
  if (!WriteBmp(path, buffer.data(), width, height, &reason)) {
    ShowMessage("The picture file \"" + path + "\" cannot be written: " + reason + ".");
    return false;
  }
  return true;
}

QImage CCoravelView::PrintedPicture(int page_width, int page_height, int dpi_x, int dpi_y) {
  Refit();
  const int w = std::max(m_graph->width(), 1), h = std::max(m_graph->height(), 1);
  int width = 0, height = 0;
  PrintedSize(w, h, page_width, page_height, dpi_x, dpi_y, width, height);
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The page's pixels per pixel of the window.
  const double scale = std::min(static_cast<double>(width) / w, static_cast<double>(height) / h);
  const double line_scale = std::max(scale, std::max(page_width, page_height) / kWholePageView);
  std::vector<unsigned char> rgb =
      RenderSceneRgbApart(document_.m_scene, width, height, scale, line_scale);
  // The graph's own window draws again.
  m_graph->renderWindow()->Render();
  m_graph->update();
  return QImage(rgb.data(), width, height, width * 3, QImage::Format_RGB888).copy();
}

void CCoravelView::PrintGraph(QPrinter* printer) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
  try {
    const QImage picture =
        PrintedPicture(page.width(), page.height(), printer->logicalDpiX(), printer->logicalDpiY());
    QPainter painter(printer);
    // A preview shows the page smaller than the printer's pixels: filtered, not picked.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(0, 0), picture);
  } catch (const Error& error) {
    ShowMessage(error.what());
  }
  QApplication::restoreOverrideCursor();
}
