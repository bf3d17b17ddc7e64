// The graphs of a mapped example, drawn and rendered at three picture sizes, show their whole
// content readably: every text and every drawn point inside the picture, no two texts over
// each other, nothing drawn in the background colour, and the critical value's mark at its
// height on the colour bar.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAlgorithm.h>
#include <vtkCellData.h>
#include <vtkCoordinate.h>
#include <vtkDataSet.h>
#include <vtkLookupTable.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <functional>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "results/coravel_doc.h"
#include "results/plot_data.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"

namespace {

using app_test::Outcome;
using app_test::RunCoravel;
using app_test::ScratchFolder;

struct TextBox {
  std::string text;
  double left, right, bottom, top;
};

// The boxes in pixels of the texts anchored to world points, as the renderer places them.
std::vector<TextBox> WorldTexts(vtkRenderer* renderer) {
  std::vector<TextBox> boxes;
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor2D::SafeDownCast(prop);
    if (actor == nullptr || !actor->GetVisibility()) continue;
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    if (mapper == nullptr || actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_WORLD) {
      continue;
    }
    int box[4];
    if (!TextPixelBox(mapper, renderer, box)) continue;
    const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(renderer);
    boxes.push_back({mapper->GetInput(), at[0] + box[0], at[0] + box[1], at[1] + box[2],
                     at[1] + box[3]});
  }
  return boxes;
}

// Calls visit with every drawn point of the visible solids and lines, in display pixels.
void ForDrawnPoints(vtkRenderer* renderer, const std::function<void(double, double)>& visit) {
  vtkPropCollection* props = renderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor::SafeDownCast(prop);
    if (actor == nullptr || !actor->GetVisibility() || actor->GetMapper() == nullptr) continue;
    vtkDataSet* data = actor->GetMapper()->GetInputAsDataSet();
    if (data == nullptr) continue;
    vtkMatrix4x4* matrix = actor->GetMatrix();
    for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k) {
      const double* p = data->GetPoint(k);
      double in[4] = {p[0], p[1], p[2], 1.0}, out[4];
      matrix->MultiplyPoint(in, out);
      renderer->SetWorldPoint(out[0], out[1], out[2], 1.0);
      renderer->WorldToDisplay();
      double display[3];
      renderer->GetDisplayPoint(display);
      visit(display[0], display[1]);
    }
  }
}

bool Overlap(const TextBox& a, const TextBox& b) {
  // Boxes that share no more than a pixel's edge do not cover each other.
  return a.left < b.right - 1 && b.left < a.right - 1 && a.bottom < b.top - 1 &&
         b.bottom < a.top - 1;
}

bool Background(const double* colour) {
  return colour[0] > 0.99 && colour[1] > 0.99 && colour[2] > 0.99;
}

struct Graph {
  const char* name;
  int kind;
  int chromosome;
  bool full_links;
};

class GraphPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!DisplayAvailable()) return;
    folder_ = new ScratchFolder();
    const std::string examples = CORAVEL_EXAMPLES "/";
    result_ = folder_->File("f2_epi.crv");
    const Outcome mapped = RunCoravel(
        {"run", "--permutations", "20", "--gibbs", "0", "--threads", "2", "--result", result_,
         "--map", examples + "f2_epi.map", "--data", examples + "f2_epi.txt"},
        *folder_);
    mapped_ = mapped.status == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
    ASSERT_TRUE(mapped_);
  }
  static ScratchFolder* folder_;
  static std::string result_;
  static bool mapped_;
};

ScratchFolder* GraphPictures::folder_ = nullptr;
std::string GraphPictures::result_;
bool GraphPictures::mapped_ = false;

TEST_F(GraphPictures, WholeReadableAndCriticalMarkAtItsValue) {
  const std::string examples = CORAVEL_EXAMPLES "/";
  CCoravelDoc document;
  document.SetResultPath(result_);
  document.m_strMapPath = examples + "f2_epi.map";
  document.m_strDataPath = examples + "f2_epi.txt";
  document.LoadPopulation();
  document.LoadResult();
  document.m_nTrait = 0;
  const CPlotData& plot = document.m_arrPlotData[0];

  const Graph graphs[] = {
      {"mi", CPlotScene::kMI, 0, false},
      {"mi chromosome 2", CPlotScene::kMI, 2, false},
      {"mii2d", CPlotScene::kMII2D, 0, false},
      {"mii3d", CPlotScene::kMII3D, 0, false},
      {"qtl", CPlotScene::kQTL, 0, false},
      {"qtl chromosome 2", CPlotScene::kQTL, 2, false},
      {"epi2d", CPlotScene::kEpi2D, 0, false},
      {"epi3d", CPlotScene::kEpi3D, 0, false},
      {"strip", CPlotScene::kMarkerStrip, 0, false},
      {"effects", CPlotScene::kQtlEffects, 0, false},
      {"geneticmap", CPlotScene::kGeneticMap, 0, false},
      {"effects3d", CPlotScene::kEffectRing, 0, false},
      {"links", CPlotScene::kQtlLinks, 0, false},
      {"linksfull", CPlotScene::kQtlLinks, 0, true},
  };
  const std::pair<int, int> sizes[] = {{833, 643}, {1200, 900}, {833, 1200}};
  for (const Graph& graph : graphs) {
    for (const auto& [width, height] : sizes) {
      const std::string where =
          std::string(graph.name) + " at " + std::to_string(width) + "x" + std::to_string(height);
      CPlotScene scene;
      scene.m_pDoc = &document;
      scene.m_nWinWidth = width;
      scene.m_nWinHeight = height;
      scene.m_nChrChoice = graph.chromosome;
      scene.m_bShowOmitted = graph.full_links ? 0 : 1;
      scene.SetMarkerPos();
      scene.SetEffectTable();
      scene.m_nKind = graph.kind;
      scene.Draw();
      ASSERT_EQ(scene.m_nKind, graph.kind) << where;
      const std::vector<unsigned char> rgb = RenderSceneRgb(scene, width, height);
      vtkRenderer* renderer = scene.m_pRenderer;

      // Every text whole inside the picture, and no two texts over each other.
      const std::vector<TextBox> texts = WorldTexts(renderer);
      EXPECT_FALSE(texts.empty()) << where;
      for (std::size_t a = 0; a < texts.size(); ++a) {
        const TextBox& t = texts[a];
        EXPECT_TRUE(t.left >= 0 && t.right <= width && t.bottom >= 0 && t.top <= height)
            << where << ": \"" << t.text << "\" at " << t.left << ".." << t.right << " x "
            << t.bottom << ".." << t.top;
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
          EXPECT_FALSE(Overlap(t, texts[b]))
              << where << ": \"" << t.text << "\" covers \"" << texts[b].text << "\"";
        }
      }
      // Every drawn point inside the picture.
      int outside = 0;
      ForDrawnPoints(renderer, [&](double x, double y) {
        if (x < -0.5 || x > width + 0.5 || y < -0.5 || y > height + 0.5) ++outside;
      });
      EXPECT_EQ(outside, 0) << where;

      // Nothing drawn in the background colour: texts, plain solids and the colours of the
      // tables that colour the rest.
      vtkPropCollection* props = renderer->GetViewProps();
      props->InitTraversal();
      for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
        if (!prop->GetVisibility()) continue;
        if (auto* actor = vtkActor2D::SafeDownCast(prop)) {
          if (auto* text = vtkTextMapper::SafeDownCast(actor->GetMapper())) {
            EXPECT_FALSE(Background(text->GetTextProperty()->GetColor()))
                << where << ": text \"" << text->GetInput() << "\" in the background colour";
          }
          continue;
        }
        auto* actor = vtkActor::SafeDownCast(prop);
        if (actor == nullptr || actor->GetMapper() == nullptr) continue;
        vtkMapper* mapper = actor->GetMapper();
        vtkDataSet* data = mapper->GetInputAsDataSet();
        const bool by_table = mapper->GetScalarVisibility() && data != nullptr &&
                              (data->GetPointData()->GetScalars() != nullptr ||
                               data->GetCellData()->GetScalars() != nullptr);
        if (!by_table) {
          const double* b = actor->GetBounds();
          EXPECT_FALSE(Background(actor->GetProperty()->GetColor()))
              << where << ": a solid in the background colour at " << b[0] << ".." << b[1]
              << ", " << b[2] << ".." << b[3] << ", " << b[4] << ".." << b[5];
          continue;
        }
        auto* table = vtkLookupTable::SafeDownCast(mapper->GetLookupTable());
        if (table == nullptr) continue;
        const double* range = mapper->GetScalarRange();
        for (const double v : {range[0], (range[0] + range[1]) / 2, range[1]}) {
          double colour[3];
          table->GetColor(v, colour);
          EXPECT_FALSE(Background(colour)) << where << ": cells of value " << v << " in white";
        }
      }

      // The critical value's mark crosses the colour bar where the bar shows the critical
      // value: the dark pixels just left of the bar's strip stand at that height.
      if (graph.kind == CPlotScene::kMII2D || graph.kind == CPlotScene::kMII3D ||
          graph.kind == CPlotScene::kEpi2D || graph.kind == CPlotScene::kEpi3D) {
        int rect[4];
        scene.m_pScalarBar->GetScalarBarRect(rect, renderer);
        const double* range = scene.m_pScalarBar->GetLookupTable()->GetRange();
        const bool epi = graph.kind == CPlotScene::kEpi2D || graph.kind == CPlotScene::kEpi3D;
        const double crit = epi ? plot.m_dEpiCritical : plot.m_dInteractionCritical;
        const double expected = rect[1] + (crit - range[0]) / (range[1] - range[0]) * rect[3];
        const int x = rect[0] - 2;
        double found = -1.0;
        for (int row = 0; row < height; ++row) {
          const std::size_t at = (static_cast<std::size_t>(height - 1 - row) * width + x) * 3;
          if (rgb[at] + rgb[at + 1] + rgb[at + 2] < 200) {
            found = row;
            break;
          }
        }
        EXPECT_NEAR(found, expected, 2.0) << where << ": the mark of " << crit;
      }
    }
  }
}

}  // namespace
