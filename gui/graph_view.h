// The right pane of a project window: the graph scene's render window in a VTK widget, which
// turns the three-dimensional graphs with the mouse and reports picked points in the status bar,
// and a read-only text pane for the result, map, data and marker files and the report. It also
// takes the pictures of the graph and prints it.
#pragma once

#include <QImage>
#include <QSize>
#include <QStackedWidget>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QTimer;
class QVTKOpenGLNativeWidget;
class ProjectDocument;

// The size of the printed picture for a graph of w x h pixels on a page of page_w x page_h
// printer pixels with dpi_x, dpi_y pixels per inch: as large as the page allows with the
// graph's proportions in physical units.
void PrintedSize(int w, int h, int page_w, int page_h, int dpi_x, int dpi_y, int& width,
                 int& height);

class CCoravelView : public QStackedWidget {
 public:
  explicit CCoravelView(ProjectDocument& document, QWidget* parent = nullptr);
  ~CCoravelView() override;

  // Shows the file as text in the text pane; a file that cannot be read shows why.
  void ShowMapFile();
  void ShowDataFile();
  void ShowMarkerFile();
  void ShowResultFile();
  // Shows the report (the result without its plot sections).
  void ShowReport();
  // Shows the scene's graph and renders it.
  void ShowGraph();
  // Shows a graph the scene has just drawn: the pick of the graph before leaves the status bar.
  void ShowNewGraph();
  // Renders the scene and shows the text pane while the document's display mode is 1, the
  // graph otherwise.
  int Refresh();

  // The camera presets of the "View Angle" menu: each renders the graph at once.
  void OnViewFront();
  void OnViewBack();
  void OnViewLeft();
  void OnViewRight();
  void OnViewTop();
  void OnViewDown();

  // The graph as the render window draws it (not the screen: nothing on top of the view is
  // taken), red, green, blue bytes, top row first; its size in width and height.
  std::vector<unsigned char> CaptureGraph(int& width, int& height);
  // Writes the captured graph as a 24-bit BMP file; false (with a message) when the file
  // cannot be written.
  bool SaveBitmap(const std::string& path);
  // The graph as a page of page_width x page_height printer pixels (dpi_x, dpi_y pixels per
  // inch) shows it: the picture of PrintedSize, rendered off-screen with the texts and legend
  // glyphs enlarged with it, so that it shows what the window shows, and the lines as well, but
  // never thinner than a pixel of a whole-page preview (about 560 pixels wide).
  QImage PrintedPicture(int page_width, int page_height, int dpi_x, int dpi_y);
  // Draws the graph on one page of the printer, at the top left of its printable area.
  void PrintGraph(QPrinter* printer);
  // Fits the graph to the view: the picture takes the size the graph needs for a view of this
  // size (NeededSize), or the whole view where that is larger, and the graph is drawn again,
  // framed for it, when its picture has changed size. The view does this by itself shortly after
  // every resize.
  void Refit();
  // The size of picture the graph shown needs in a view of the given size: the view's size
  // when its picture draws (every text of the graph and its labels shown whole where a reader
  // looks for it, nothing drawn into one), else the size of the view's shape that the search
  // upward from it finds to draw, as the plot command finds it for the same graph and label set
  // (SearchSizeThatDraws); the view's size when the search finds none (it gives up within a few
  // pictures where a text is struck alike as the picture grows). Draws the scene at the sizes it
  // tries.
  QSize NeededSize(const QSize& view);

  // The graph's page: the render window's widget in a scroll area, which shows scroll bars
  // while the view is smaller than the size its graph needs.
  QScrollArea* m_graphArea = nullptr;
  QVTKOpenGLNativeWidget* m_graph = nullptr;
  QPlainTextEdit* m_text = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowText(const std::string& text);
  void ShowFile(const std::string& path);
  void ShowStatus(const std::string& text);

  // Refit without the rendering: true when the graph was drawn again.
  bool Fit();
  // Draws the scene's graph for a picture of the size without telling the views.
  void DrawQuietly(const QSize& size);

  ProjectDocument& document_;
  // The size the graph shown was drawn and framed for.
  QSize drawn_size_;
  // The graph drawn anew by the scene counts up; the size it needs was found for the view's size
  // and count it was found at.
  int graph_count_ = 0;
  int fitted_count_ = -1;
  QSize fitted_view_;
  QSize needed_;
  // Inside Refit: the scene's drawings are the view's own; they are counted.
  bool fitting_ = false;
  int quiet_draws_ = 0;
  // Refits the graph once a burst of resizes is over.
  QTimer* refit_ = nullptr;
};
