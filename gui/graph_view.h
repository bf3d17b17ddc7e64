// The right pane of a project window: the graph scene's render window in a VTK widget, which
// turns the three-dimensional graphs with the mouse and reports picked points in the status bar,
// and a read-only text pane for the result, map, data and marker files and the report. It also
// takes the pictures of the graph and prints it.
#pragma once

#include <QImage>
#include <QSize>
#include <QStackedWidget>
#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QTimer;
class QVTKOpenGLNativeWidget;
class ProjectDocument;
class SizeSearchSteps;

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
  // Fits the graph to the view at once: the picture takes the size the graph needs for a view
  // of this size, or the whole view where that is larger, and the graph is drawn again, framed
  // for it, when its picture has changed size. A search for that size under way is finished
  // first, so that a picture taken or printed shows the graph as the finished search gives it.
  void Refit();
  // A search for the size the graph shown needs is under way. The view looks for that size by
  // itself, a size at a time, whenever it shows a new graph and shortly after a resize, and
  // answers the keys and the mouse between the sizes: the graph is shown at the view's size
  // meanwhile (its size before, on a resize), and takes the size found at the end. The size is the
  // view's size when its picture draws (every text of the graph and its labels shown whole where
  // a reader looks for it, nothing drawn into one), else the size of the view's shape that the
  // search upward from it finds to draw, as the plot command finds it for the same graph and label
  // set (SearchSizeThatDraws); the view's size when the search finds none.
  bool Fitting() const { return search_ != nullptr; }
  // The sizes tried by the search under way, or by the last one.
  int FitSteps() const { return fit_steps_; }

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

  // Starts the search for the size the graph needs where the view's size or its graph has
  // changed since the last one, without waiting for it; draws the graph for the size of its
  // picture. True when the graph was drawn again.
  bool Fit();
  // Tries the next size of the search under way, then draws the graph shown again at its own
  // size; at the end of the search the picture takes the size found. True when the picture shown
  // was drawn anew.
  bool StepFit();
  // Ends the search under way without its outcome.
  void EndSearch();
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
  // Inside Fit and StepFit: the scene's drawings are the view's own; they are counted.
  bool fitting_ = false;
  int quiet_draws_ = 0;
  // Fits the graph once a burst of resizes is over.
  QTimer* refit_ = nullptr;
  // The search under way, for the view's size and graph count it started at and the kind of that
  // graph; the timer that takes its next step.
  std::unique_ptr<SizeSearchSteps> search_;
  QSize search_view_;
  int search_count_ = -1;
  int search_kind_ = 0;
  int fit_steps_ = 0;
  QTimer* step_ = nullptr;
};
