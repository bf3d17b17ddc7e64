// The graph view on the result of the f2_epi example opened in the shell: every graph kind
// shown, its picture saved and read back (size, sampled pixels, nothing on top of the view
// taken), the quick pictures never overwriting a file, the left button turning only the 3D
// graphs, a pick in the status bar, the camera presets, the text pane, the graph framed again
// after "Tile Horizon" and every resize as a picture of that size is, printing and its preview
// with texts and lines in the page's proportions, the graph settings through the tree's
// "Config", and the help.
#include <QVTKOpenGLNativeWidget.h>
#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRendererCollection.h>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <set>

#include "graphs/bar_mark.h"
#include "graphs/bmp_file.h"
#include "graphs/picture_check.h"
#include "graphs/scene_picture.h"
#include "gui/graph_settings_sheet.h"
#include "gui/graph_view.h"
#include "gui/picture_commands.h"
#include "tests/app/app_test_files.h"
#include "tests/gui/shell_fixture.h"

namespace shell_test {
namespace {

std::uint32_t U32(const std::string& bytes, std::size_t at) {
  const auto b = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// A BMP file read back: its size fields and its pixels as red, green, blue, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
  }
};

Picture ReadBmp(const std::string& path) {
  const std::string bytes = ReadWhole(path);
  Picture picture;
  if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return picture;
  picture.width = static_cast<int>(U32(bytes, 18));
  picture.height = static_cast<int>(U32(bytes, 22));
  const std::size_t row = BmpRowSize(picture.width);
  EXPECT_EQ(U32(bytes, 2), bytes.size());
  EXPECT_EQ(bytes.size(), 54 + row * picture.height);
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t from = 54 + (picture.height - 1 - y) * row;
    for (int x = 0; x < picture.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + c] =
            static_cast<unsigned char>(bytes[from + x * 3 + 2 - c]);
      }
    }
  }
  return picture;
}

// The share of sampled pixels that differ from the background, and their colours.
double DrawnShare(const Picture& picture, const std::array<int, 3>& background,
                  std::set<int>& colours) {
  int drawn = 0, sampled = 0;
  for (int y = 0; y < picture.height; y += 3) {
    for (int x = 0; x < picture.width; x += 3) {
      const std::array<int, 3> c = picture.At(x, y);
      ++sampled;
      colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
      if (c != background) ++drawn;
    }
  }
  return sampled == 0 ? 0.0 : static_cast<double>(drawn) / sampled;
}

class GraphView : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string examples = CORAVEL_EXAMPLES "/";
    epi_map = examples + "f2_epi.map";
    epi_data = examples + "f2_epi.txt";
    epi_result = folder.File("f2_epi.crv");
    const app_test::Outcome mapped =
        app_test::RunCoravel({"run", "--map", epi_map, "--data", epi_data, "--result", epi_result,
                              "--permutations", "20", "--gibbs", "0", "--threads", "2"},
                             folder, epi_result);
    ASSERT_EQ(mapped.status, 0) << mapped.err;
    app.OnFileOpen();
    frame = main->ActiveProject();
    import_answers.push_back({epi_result, epi_map, epi_data});
    Choose(frame, frame->m_tree->m_hProject);
    ASSERT_TRUE(messages.empty()) << messages.front();
    view = frame->m_view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->m_graph));
  }
  void TearDown() override {
    ShellHooks& hooks = shell_hooks();
    hooks.graph_settings = nullptr;
    hooks.picture_path = nullptr;
    hooks.print_dialog = nullptr;
    hooks.print_preview = nullptr;
    hooks.print_setup = nullptr;
    hooks.open_url = nullptr;
    Shell::TearDown();
  }

  std::string epi_map, epi_data, epi_result;
  CChildFrame* frame = nullptr;
  CCoravelView* view = nullptr;
};

TEST_F(GraphView, EveryGraphKindIsShownAndItsPictureSaved) {
  // The all-QTL item "Coravel" comes first for a trait with effects.
  ASSERT_NE(frame->m_tree->m_hAllQtl, nullptr);
  EXPECT_EQ(frame->m_tree->m_hAllQtl->text(0).toStdString(), "Coravel");
  EXPECT_EQ(frame->m_tree->currentItem(), frame->m_tree->m_hAllQtl);
  EXPECT_EQ(frame->m_doc.m_scene.m_nKind, CPlotScene::kQtlLinks);
  ASSERT_NE(frame->m_tree->m_hEpi3D, nullptr) << "the example has no epistasis sections";

  const std::array<int, 3> white = {255, 255, 255};
  CPlotScene& scene = frame->m_doc.m_scene;
  for (int kind = CPlotScene::kMI; kind <= CPlotScene::kQtlLinks; ++kind) {
    SCOPED_TRACE("plot kind " + std::to_string(kind));
    scene.m_nKind = kind;
    scene.Draw();
    EXPECT_EQ(scene.m_nKind, kind);
    EXPECT_EQ(view->currentWidget(), static_cast<QWidget*>(view->m_graphArea));
    const std::string path = folder.File("kind" + std::to_string(kind) + ".bmp");
    ASSERT_TRUE(view->SaveBitmap(path));
    const Picture picture = ReadBmp(path);
    EXPECT_EQ(picture.width, view->m_graph->width());
    EXPECT_EQ(picture.height, view->m_graph->height());
    std::set<int> colours;
    const double share = DrawnShare(picture, white, colours);
    EXPECT_GT(share, 0.002) << "blank picture";
    EXPECT_LT(share, 0.98) << "no background";
    EXPECT_GE(colours.size(), 3u);
  }
  // The writer's rows and byte order: the file holds what the render window shows.
  scene.m_nKind = CPlotScene::kMII2D;
  scene.Draw();
  int width = 0, height = 0;
  const std::vector<unsigned char> shown = view->CaptureGraph(width, height);
  const std::string path = folder.File("mii2d.bmp");
  ASSERT_TRUE(view->SaveBitmap(path));
  const Picture picture = ReadBmp(path);
  ASSERT_EQ(picture.rgb.size(), shown.size());
  for (int y = 0; y < height; y += 37) {
    for (int x = 0; x < width; x += 41) {
      const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 3;
      ASSERT_EQ(picture.At(x, y), (std::array<int, 3>{shown[k], shown[k + 1], shown[k + 2]}))
          << x << "," << y;
    }
  }
}

TEST_F(GraphView, PictureTakesTheRenderNotWhatLiesOnTopAndQuickPicturesNeverOverwrite) {
  Choose(frame, frame->m_tree->m_hMI);
  // A red window over the graph is not part of the picture.
  QWidget cover(view);
  cover.setAutoFillBackground(true);
  QPalette palette = cover.palette();
  palette.setColor(QPalette::Window, Qt::red);
  cover.setPalette(palette);
  cover.setGeometry(0, 0, view->width(), view->height() / 2);
  cover.show();
  cover.raise();
  QCoreApplication::processEvents();
  const std::string covered = folder.File("covered.bmp");
  ASSERT_TRUE(view->SaveBitmap(covered));
  const Picture picture = ReadBmp(covered);
  ASSERT_GT(picture.height, 4);
  EXPECT_EQ(picture.At(4, 4), (std::array<int, 3>{255, 255, 255}));

  // "Save Picture" asks in the project's folder and writes the chosen path unchanged.
  const std::string chosen = folder.File("chosen");
  std::vector<std::string> asked_in;
  shell_hooks().picture_path = [&](const std::string& start) {
    asked_in.push_back(start);
    return chosen;
  };
  main->m_actSavePicture->trigger();
  EXPECT_EQ(ReadBmp(chosen).width, picture.width);
  EXPECT_FALSE(std::filesystem::exists(chosen + ".bmp"));
  ASSERT_EQ(asked_in.size(), 1u);
  EXPECT_EQ(std::filesystem::path(asked_in[0]), std::filesystem::path(folder.File("")));
  // "Quick SP": the project path with the picture count; a file already there is kept.
  const std::string project = frame->m_doc.m_strProjectPath;
  WriteWhole(project + "1.bmp", "kept");
  EXPECT_EQ(OnQuickSavePicture(frame->m_doc, *view), project + "2.bmp");
  EXPECT_EQ(ReadWhole(project + "1.bmp"), "kept");
  main->m_actQuickPicture->trigger();
  EXPECT_EQ(ReadBmp(project + "3.bmp").width, picture.width);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(),
            "Picture file: " + project + "3.bmp");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The picture was of the graph before: another graph drawn, its name leaves the status bar.
  Choose(frame, frame->m_tree->m_hQTL);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString().rfind("Picture file: ", 0),
            std::string::npos);
}

TEST_F(GraphView, LeftButtonTurnsOnly3DGraphsAndPresetsPlaceTheCamera) {
  const auto drag = [this] {
    const QPoint centre(view->m_graph->width() / 2, view->m_graph->height() / 2);
    QTest::mousePress(view->m_graph, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 5; ++step) {
      QMouseEvent move(QEvent::MouseMove, centre + QPoint(12 * step, 7 * step), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->m_graph, &move);
    }
    QTest::mouseRelease(view->m_graph, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 35));
  };
  const auto camera = [this] {
    std::array<double, 3> position{};
    frame->m_doc.m_scene.m_pRenderer->GetActiveCamera()->GetPosition(position.data());
    return position;
  };
  Choose(frame, frame->m_tree->m_hMI);
  EXPECT_EQ(g_nDisplayMode, 2);
  std::array<double, 3> before = camera();
  drag();
  EXPECT_EQ(camera(), before) << "a flat graph turned";

  Choose(frame, frame->m_tree->m_hMII3D);
  EXPECT_EQ(g_nDisplayMode, 0);
  before = camera();
  drag();
  EXPECT_NE(camera(), before) << "a 3D graph did not turn";

  // A pick ("p" over the surface of the map) shows the picked values in the status bar.
  main->statusBar()->clearMessage();
  const QPoint centre(view->m_graph->width() / 2, view->m_graph->height() / 2);
  QMouseEvent hover(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->m_graph, &hover);
  QTest::keyClick(view->m_graph, Qt::Key_P);
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string picked = main->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(picked.substr(0, 8), "Picked: ");
  EXPECT_EQ(std::count(picked.begin(), picked.end(), ','), 2) << picked;
  // Another graph drawn: the pick of the graph before leaves the status bar.
  Choose(frame, frame->m_tree->m_hMII2D);
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString().rfind("Picked: ", 0),
            std::string::npos);
  Choose(frame, frame->m_tree->m_hMII3D);

  // "View Top": the camera looks down the y axis onto the focal point.
  main->m_actViewAngles[4]->trigger();
  vtkCamera* top = frame->m_doc.m_scene.m_pRenderer->GetActiveCamera();
  double direction[3];
  top->GetDirectionOfProjection(direction);
  EXPECT_NEAR(direction[1], -1.0, 1e-9);
  main->m_actViewAngles[2]->trigger();  // "View Left"
  frame->m_doc.m_scene.m_pRenderer->GetActiveCamera()->GetDirectionOfProjection(direction);
  EXPECT_NEAR(direction[0], 1.0, 1e-9);
}

TEST_F(GraphView, TextPaneTogglesWithTheGraph) {
  Choose(frame, frame->m_tree->m_hMapFile);
  EXPECT_EQ(view->currentWidget(), static_cast<QWidget*>(view->m_text));
  EXPECT_TRUE(view->m_text->isReadOnly());
  EXPECT_EQ(view->m_text->toPlainText().toStdString(), ReadWhole(epi_map));
  EXPECT_EQ(frame->m_doc.m_nDisplayMode, 1);
  Choose(frame, frame->m_tree->m_hQTL);
  EXPECT_EQ(view->currentWidget(), static_cast<QWidget*>(view->m_graphArea));
  Choose(frame, frame->m_tree->m_hReport);
  EXPECT_EQ(view->m_text->toPlainText().toStdString(), frame->m_doc.m_strReportText);
  view->ShowResultFile();
  EXPECT_EQ(view->m_text->toPlainText().toStdString(), ReadWhole(epi_result));
  Choose(frame, frame->m_tree->m_hDataFile);
  EXPECT_EQ(view->m_text->toPlainText().toStdString(), ReadWhole(epi_data));
}

TEST_F(GraphView, PrintsAndPreviewsThePageAndConfigRedraws) {
  Choose(frame, frame->m_tree->m_hMII2D);
  const std::string pdf = folder.File("page.pdf");
  shell_hooks().print_dialog = [&pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(72);
    return true;
  };
  main->m_actPrint->trigger();
  const std::string printed = ReadWhole(pdf);
  EXPECT_EQ(printed.substr(0, 4), "%PDF");
  EXPECT_GT(printed.size(), 2000u);
  // The graph's own window renders as before.
  EXPECT_EQ(view->m_graph->renderWindow()->GetRenderers()->GetFirstRenderer(),
            frame->m_doc.m_scene.m_pRenderer.GetPointer());
  int pages = 0;
  shell_hooks().print_preview = [&](QPrinter& printer,
                                    const std::function<void(QPrinter*)>& paint) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("preview.pdf")));
    printer.setResolution(72);
    paint(&printer);
    ++pages;
  };
  main->m_actPrintPreview->trigger();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(ReadWhole(folder.File("preview.pdf")).substr(0, 4), "%PDF");
  EXPECT_TRUE(messages.empty()) << messages.front();

  // "Config" in the tree: a new background colour reaches the redrawn graph.
  shell_hooks().graph_settings = [](CGraphSettingSheet& sheet) {
    sheet.m_colour->SetRowColour(0, PackRgb(0, 0, 160));
    return true;
  };
  Choose(frame, frame->m_tree->m_hConfig);
  EXPECT_EQ(frame->m_doc.m_bGraphConfigured, 1);
  EXPECT_EQ(frame->m_doc.m_scene.m_nKind, CPlotScene::kMII2D);
  const std::string path = folder.File("blue.bmp");
  ASSERT_TRUE(view->SaveBitmap(path));
  EXPECT_EQ(ReadBmp(path).At(2, 2), (std::array<int, 3>{0, 0, 160}));
}

// Ink (pixels other than white) of an RGB888 image, by column and row.
struct Ink {
  explicit Ink(const QImage& image)
      : columns(static_cast<std::size_t>(image.width())),
        rows(static_cast<std::size_t>(image.height())) {
    for (int y = 0; y < image.height(); ++y) {
      const uchar* line = image.constScanLine(y);
      for (int x = 0; x < image.width(); ++x) {
        if (line[3 * x] != 255 || line[3 * x + 1] != 255 || line[3 * x + 2] != 255) {
          columns[x] = true;
          rows[y] = true;
          ++pixels;
        }
      }
    }
    share = static_cast<double>(pixels) / (static_cast<double>(image.width()) * image.height());
  }
  // The inked columns (rows) of this picture that the other has no ink in.
  static int Lost(const std::vector<bool>& shown, const std::vector<bool>& kept) {
    int lost = 0;
    for (std::size_t k = 0; k < shown.size() && k < kept.size(); ++k) lost += shown[k] && !kept[k];
    return lost;
  }
  std::vector<bool> columns, rows;
  long long pixels = 0;
  double share = 0.0;
};

// The camera of a graph framed for its picture: where it stands, where it looks, its zoom.
std::vector<double> CameraOf(CPlotScene& scene) {
  vtkCamera* camera = scene.m_pRenderer->GetActiveCamera();
  std::vector<double> values(9);
  camera->GetPosition(values.data());
  camera->GetFocalPoint(values.data() + 3);
  values[6] = camera->GetParallelScale();
  values[7] = camera->GetViewAngle();
  values[8] = camera->GetDistance();
  return values;
}

// The same graph drawn afresh for a picture of width x height, as `coravel plot` draws it.
struct FreshGraph {
  FreshGraph(ProjectDocument& document, int kind, int width, int height) {
    scene.m_pDoc = &document;
    scene.m_nWinWidth = width;
    scene.m_nWinHeight = height;
    scene.m_nChrChoice = document.m_scene.m_nChrChoice;
    scene.SetMarkerPos();
    scene.SetEffectTable();
    DrawGraph(kind, scene);
  }
  CPlotScene scene;
};

TEST_F(GraphView, TileAndResizeFrameTheGraphAsAPictureOfThatSize) {
  CPlotScene& scene = frame->m_doc.m_scene;
  app.OnFileNew();
  QAction* tile = nullptr;
  for (QAction* action : main->findChildren<QAction*>()) {
    if (action->text() == "Tile Horizon(&T)") tile = action;
  }
  ASSERT_NE(tile, nullptr);
  // After each change of size: the view's size, the graph framed for it (the camera of a
  // picture of that size), and the quick picture the same as that picture.
  int round = 0;
  const auto expect_fitted = [&](int kind) {
    SCOPED_TRACE("plot kind " + std::to_string(kind) + ", round " + std::to_string(++round));
    QTest::qWait(300);
    ASSERT_TRUE(WaitForFit(*view));
    const int width = view->m_graph->width(), height = view->m_graph->height();
    ASSERT_EQ(scene.m_nWinWidth, width);
    ASSERT_EQ(scene.m_nWinHeight, height);
    FreshGraph fresh(frame->m_doc, kind, width, height);
    const std::vector<double> shown = CameraOf(scene), expected = CameraOf(fresh.scene);
    for (std::size_t k = 0; k < shown.size(); ++k) {
      EXPECT_NEAR(shown[k], expected[k], 1e-6 * (1.0 + std::abs(expected[k]))) << k;
    }
    // Drawn off-screen, the window's graph is that picture; the quick picture shows it too, but
    // for the window's antialiasing, which inks a few more columns and rows.
    const std::vector<unsigned char> drawn = RenderSceneRgb(fresh.scene, width, height);
    EXPECT_TRUE(RenderSceneRgbApart(scene, width, height) == drawn);
    const std::string quick = OnQuickSavePicture(frame->m_doc, *view);
    const Picture saved = ReadBmp(quick);
    ASSERT_EQ(saved.width, width);
    ASSERT_EQ(saved.height, height);
    const Ink saved_ink(QImage(saved.rgb.data(), width, height, width * 3, QImage::Format_RGB888));
    const Ink drawn_ink(QImage(drawn.data(), width, height, width * 3, QImage::Format_RGB888));
    EXPECT_LE(Ink::Lost(drawn_ink.columns, saved_ink.columns), width / 40);
    EXPECT_LE(Ink::Lost(saved_ink.columns, drawn_ink.columns), width / 40);
    EXPECT_LE(Ink::Lost(drawn_ink.rows, saved_ink.rows), height / 40);
    EXPECT_LE(Ink::Lost(saved_ink.rows, drawn_ink.rows), height / 40);
  };
  for (QTreeWidgetItem* item : {frame->m_tree->m_hMI, frame->m_tree->m_hAllQtl}) {
    main->m_mdi->setActiveSubWindow(frame);
    frame->showMaximized();
    Choose(frame, item);
    const int kind = scene.m_nKind;
    expect_fitted(kind);
    tile->trigger();
    expect_fitted(kind);
    frame->showNormal();
    frame->setGeometry(20, 10, 760, 560);
    expect_fitted(kind);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// Three tiled projects in a main window shrunk to 800 x 600 leave each graph view narrower than
// the interaction map needs: the map keeps its smallest picture (the view scrolls), framed as a
// picture of that size. Enlarged again, the colour bar has its five labels, as it had before
// (a profile drawn before gives the bar three). A pick over an empty part of the graph opens no
// message box.
TEST_F(GraphView, ASmallViewKeepsTheMapsSmallestPictureAndTheBarItsLabels) {
  CPlotScene& scene = frame->m_doc.m_scene;
  QAction* tile = nullptr;
  for (QAction* action : main->findChildren<QAction*>()) {
    if (action->text() == "Tile Horizon(&T)") tile = action;
  }
  ASSERT_NE(tile, nullptr);
  // The labels the colour bar drew in its last rendering.
  const auto bar_labels = [&] {
    view->Refresh();
    auto* bar = vtkFValueBar::SafeDownCast(scene.m_pScalarBar);
    return bar != nullptr ? bar->LabelBoxes(scene.m_pRenderer).size() : 0u;
  };
  Choose(frame, frame->m_tree->m_hMI);
  Choose(frame, frame->m_tree->m_hMII2D);
  QTest::qWait(300);
  ASSERT_TRUE(WaitForFit(*view));
  EXPECT_EQ(bar_labels(), 5u);
  const PictureSize smallest = SmallestPicture(CPlotScene::kMII2D);
  app.OnFileNew();
  app.OnFileNew();
  tile->trigger();
  main->resize(800, 600);
  tile->trigger();
  QTest::qWait(400);
  main->m_mdi->setActiveSubWindow(frame);
  QTest::qWait(300);
  ASSERT_TRUE(WaitForFit(*view));
  EXPECT_LT(view->width(), smallest.width) << "the view is not narrower than the map needs";
  const int width = view->m_graph->width(), height = view->m_graph->height();
  EXPECT_GE(width, smallest.width);
  EXPECT_GE(height, smallest.height);
  EXPECT_EQ(scene.m_nWinWidth, width);
  EXPECT_EQ(scene.m_nWinHeight, height);
  EXPECT_EQ(scene.m_nKind, CPlotScene::kMII2D);
  FreshGraph fresh(frame->m_doc, CPlotScene::kMII2D, width, height);
  const std::vector<double> shown = CameraOf(scene), expected = CameraOf(fresh.scene);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    EXPECT_NEAR(shown[k], expected[k], 1e-6 * (1.0 + std::abs(expected[k]))) << k;
  }
  EXPECT_EQ(bar_labels(), 5u);

  main->resize(1100, 800);
  tile->trigger();
  QTest::qWait(400);
  ASSERT_TRUE(WaitForFit(*view));
  EXPECT_GT(view->m_graph->width(), smallest.width);
  EXPECT_EQ(scene.m_nWinWidth, view->m_graph->width());
  scene.Draw();
  EXPECT_EQ(bar_labels(), 5u);

  // A pick (the key "p" hands the pixel under the mouse to the scene's picker) at the top
  // right corner of the graph, where nothing is drawn.
  main->statusBar()->clearMessage();
  scene.m_pPicker->Pick(view->m_graph->width() - 3, view->m_graph->height() - 3, 0.0,
                        scene.m_pRenderer);
  EXPECT_LT(scene.m_pPicker->GetCellId(), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(main->statusBar()->currentMessage().toStdString(), "Picked: nothing");
}

TEST_F(GraphView, PrintPreviewAfterPrintSetupKeepsTheGraphsProportionsOnThePage) {
  Choose(frame, frame->m_tree->m_hMI);
  // "Print Setup": landscape letter paper at 300 dots per inch.
  shell_hooks().print_setup = [](QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  main->m_actPrintSetup->trigger();
  shell_hooks().print_setup = nullptr;
  QPrinter& printer = *main->m_printer;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  ASSERT_GT(page.width(), 2500);

  // The page's picture against the window's (drawn off-screen at the window's size, without the
  // window's antialiasing): texts and lines grew with the picture (the lines somewhat more), so
  // the share of ink is about the window's; texts and lines of the window's size would leave
  // under half of it. Every inked column and row of the window is inked in its part of the page
  // (but for a pixel at the edge of a text), and the page shown whole at preview size, one of
  // its pixels picked for each pixel of the preview, keeps the columns and rows that the page
  // inks there: no line falls between the picked pixels (a thin stroke of a text may; lines of
  // the window's width would lose most of them).
  const int width = view->m_graph->width(), height = view->m_graph->height();
  std::vector<unsigned char> shown_rgb = RenderSceneRgbApart(frame->m_doc.m_scene, width, height);
  const QImage shown(shown_rgb.data(), width, height, width * 3, QImage::Format_RGB888);
  const QImage printed = view->PrintedPicture(page.width(), page.height(), printer.logicalDpiX(),
                                              printer.logicalDpiY());
  EXPECT_GT(printed.width(), 3 * width);
  const Ink window_ink(shown), page_ink(printed);
  EXPECT_GT(page_ink.share, 0.75 * window_ink.share);
  EXPECT_LT(page_ink.share, 1.6 * window_ink.share);
  // The page's ink in the pixels of a picture of width x height that it covers.
  const auto page_parts = [&printed](int w, int h) {
    QImage parts(w, h, QImage::Format_RGB888);
    parts.fill(Qt::white);
    for (int y = 0; y < printed.height(); ++y) {
      for (int x = 0; x < printed.width(); ++x) {
        if (printed.pixel(x, y) != qRgb(255, 255, 255)) {
          parts.setPixel(std::min(w - 1, x * w / printed.width()),
                         std::min(h - 1, y * h / printed.height()), qRgb(0, 0, 0));
        }
      }
    }
    return Ink(parts);
  };
  const Ink window_parts = page_parts(width, height);
  EXPECT_LE(Ink::Lost(window_ink.columns, window_parts.columns), width / 100);
  EXPECT_LE(Ink::Lost(window_ink.rows, window_parts.rows), height / 100);
  const int preview_width = 560 * printed.width() / std::max(page.width(), page.height());
  const int preview_height = preview_width * printed.height() / printed.width();
  const Ink preview_parts = page_parts(preview_width, preview_height);
  const Ink preview(
      printed.scaled(preview_width, preview_height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .convertToFormat(QImage::Format_RGB888));
  EXPECT_LE(Ink::Lost(preview_parts.columns, preview.columns), preview_width / 40);
  EXPECT_LE(Ink::Lost(preview_parts.rows, preview.rows), preview_height / 40);

  // The preview paints that page.
  int pages = 0;
  shell_hooks().print_preview = [&](QPrinter& target, const std::function<void(QPrinter*)>& paint) {
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(QString::fromStdString(folder.File("letter.pdf")));
    paint(&target);
    ++pages;
  };
  main->m_actPrintPreview->trigger();
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(ReadWhole(folder.File("letter.pdf")).substr(0, 4), "%PDF");
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(PrintedSize, PageAndGraphProportions) {
  struct Case {
    int w, h, page_w, page_h, dpi_x, dpi_y, width, height;
  };
  const Case cases[] = {
      {800, 600, 4800, 6600, 600, 600, 4800, 3600},  // the width limits
      {800, 600, 6600, 4800, 600, 600, 6400, 4800},  // landscape: the height limits
      {400, 400, 1000, 2000, 100, 200, 1000, 2000},  // square pixels of unequal density
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    PrintedSize(c.w, c.h, c.page_w, c.page_h, c.dpi_x, c.dpi_y, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(Shell, HelpOpensTheProjectsOwnHelpFile) {
  std::vector<std::string> opened;
  shell_hooks().open_url = [&opened](const QUrl& url) {
    opened.push_back(url.toLocalFile().toStdString());
    return true;
  };
  const std::string path = main->OnHelpContents();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], path);
  EXPECT_NE(path.find("coravel-help.html"), std::string::npos);
  EXPECT_NE(ReadWhole(path).find("<title>Coravel help</title>"), std::string::npos);
  shell_hooks().open_url = [](const QUrl&) { return false; };
  EXPECT_EQ(main->OnHelpContents(), "");
  EXPECT_EQ(messages, std::vector<std::string>{"Can not open the help file!"});
  shell_hooks().open_url = nullptr;
}

}  // namespace
}  // namespace shell_test
