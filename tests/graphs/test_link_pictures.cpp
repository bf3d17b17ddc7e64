// Pictures of the QTL link views and the effect plots measured for what a reader takes from
// them: every QTL glyph centred on its position (its middle in the picture where the marker
// ticks put the position), no line through a text (a tick through a digit makes "55.0" read
// "65.0"), and a value written once per chromosome.
#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkCoordinate.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "graphs/effect_names.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "population/data.h"
#include "render_probe.h"
#include "results/coravel_doc.h"

namespace {

using render_probe::Rgb;

using picture_checks::At;
using picture_checks::StruckTexts;
using picture_checks::TextBox;
using picture_checks::WorldTextBoxes;

class LinkPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
  // The stored result of an example (tests/example_results) with its map and data.
  static void Load(const std::string& example, CCoravelDoc& document) {
    const std::string examples = CORAVEL_EXAMPLES "/";
    document.SetResultPath(examples + "../tests/example_results/" + example + ".own.crv");
    document.m_strMapPath = examples + example + ".map";
    document.m_strDataPath = examples + example + ".txt";
    document.LoadPopulation();
    document.LoadResult();
    document.m_nTrait = 0;
  }
  // Draws a graph as `coravel plot --graph graph --size size --labels labels` does and renders
  // it; returns the pixels, top row first.
  static std::vector<unsigned char> Draw(CCoravelDoc& document, const std::string& graph,
                                         const std::string& size, const std::string& labels,
                                         CPlotScene& scene, PlotOptions& options) {
    options = ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp",
                                "--graph", graph, "--size", size, "--labels", labels});
    DrawPlotScene(options, document, scene);
    return RenderSceneRgb(scene, options.width, options.height);
  }
};

// A line's pixel: dark and without colour.
bool LinePixel(const Rgb& c) {
  const int low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
  return high - low < 40 && c[0] + c[1] + c[2] < 300;
}

// The columns of the line pixels in row y between x0 and x1, runs of neighbours taken as one
// line at their middle.
std::vector<double> LineColumns(const std::vector<unsigned char>& rgb, int width, int height, int y,
                                int x0, int x1) {
  std::vector<double> columns;
  int run = -1;
  for (int x = std::max(0, x0); x <= std::min(width - 1, x1) + 1; ++x) {
    const bool on = x <= std::min(width - 1, x1) && LinePixel(At(rgb, width, height, x, y));
    if (on && run < 0) run = x;
    if (!on && run >= 0) {
      columns.push_back((run + x - 1) / 2.0);
      run = -1;
    }
  }
  return columns;
}

// The middle of the red glyph in row y around x: from its leftmost to its rightmost red pixel.
double RedMiddle(const std::vector<unsigned char>& rgb, int width, int height, int y, int x) {
  const auto red = render_probe::Dominant(0);
  int left = x, right = x;
  while (left > 0 && red(At(rgb, width, height, left - 1, y))) --left;
  while (right + 1 < width && red(At(rgb, width, height, right + 1, y))) ++right;
  return (left + right) / 2.0;
}

// The position of marker m (from 1) of chromosome c (from 1) in cM.
double MarkerPosition(const data& population, int c, int m) {
  double p = 0.0;
  for (int j = 1; j < m; ++j) p += population.IntvlDst(c - 1, j);
  return p;
}

// The QTL of the link views stand on their positions: the middle of each red glyph, in the
// picture, lies where the ticks of the two markers around it put its position (a linear
// scale along the chromosome), within two pixels. Before, bc1's sphere of 70.0 cM stood 21
// pixels right of it, "31.0" was drawn at 32.6 and multiway4's "33.0" at 35.5.
TEST_F(LinkPictures, GlyphsStandOnTheirPositions) {
  struct Case {
    const char* example;
    const char* graph;
    const char* size;
  };
  const Case cases[] = {{"bc1", "links", "833x643"},
                        {"bc1", "linksfull", "833x643"},
                        {"multiway4", "linksfull", "800x600"},
                        {"bc1", "links", "1600x1200"}};
  for (const Case& c : cases) {
    CCoravelDoc document;
    Load(c.example, document);
    const data& population = *document.m_pData;
    CPlotScene scene;
    PlotOptions options;
    const std::vector<unsigned char> rgb = Draw(document, c.graph, c.size, "none", scene, options);
    const int width = options.width, height = options.height;
    const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
    int measured = 0;
    for (const QtlEffectRow& row : effects.qtl) {
      const std::string where = std::string(c.example) + " " + c.graph + " at " + c.size + ": " +
                                "the QTL at " + std::to_string(row.locus.position);
      // The red glyphs: a main effect alone significant.
      const std::array<int, 2> classes = QtlItemClasses(row.effects);
      if (classes[0] != 1 && classes[1] != 1) continue;
      // The chromosome's line in the picture, from the scene's layout: the QTL's world point
      // is on the chromosome's axis. The glyph is measured where the marker ticks stand clear
      // of it, above it.
      double y_world = 0.0, z_world = 0.0;
      if (options.full_links) {
        y_world = 0.2 * (row.locus.chromosome - 1) * scene.m_dChrSpace;
        z_world = row.locus.position * scene.m_dChrLength;
      } else {
        for (const CEffectItem& item : scene.m_aEffectItems) {
          if (item.m_nChr == row.locus.chromosome && item.m_dPosition == row.locus.position) {
            y_world = item.m_dY;
            z_world = item.m_dZ;
          }
        }
      }
      const ScenePoint centre = scene.WorldToPixel({0, y_world, z_world});
      const double reach = scene.m_dChrWidth + 0.8 * 5.0 * scene.m_nZoomEffect;
      const ScenePoint tick_row = scene.WorldToPixel({0, y_world + reach, z_world});
      const int y_glyph = static_cast<int>(std::lround(centre[1]));
      const int y_ticks = static_cast<int>(std::lround(tick_row[1]));
      if (!render_probe::Dominant(0)(
              At(rgb, width, height, static_cast<int>(std::lround(centre[0])), y_glyph))) {
        ADD_FAILURE() << where << ": no red glyph over the position's point";
        continue;
      }
      // The two flanking markers of the QTL's interval and their ticks, the nearest line
      // columns left and right of the glyph's middle at the markers' distance.
      const double middle =
          RedMiddle(rgb, width, height, y_glyph, static_cast<int>(std::lround(centre[0])));
      const int interval = row.locus.interval;
      const double left_cm = MarkerPosition(population, row.locus.chromosome, interval);
      const double right_cm = MarkerPosition(population, row.locus.chromosome, interval + 1);
      const std::vector<double> ticks = LineColumns(rgb, width, height, y_ticks, 0, width - 1);
      // The ticks around the glyph: the last one at or left of it and the first right of it
      // (a QTL on a marker stands on that marker's tick).
      double left_x = -1, right_x = -1;
      for (const double x : ticks) {
        if (x <= middle + 2.5) left_x = x;
        if (x > middle + 2.5 && right_x < 0) right_x = x;
      }
      ASSERT_GE(left_x, 0) << where;
      ASSERT_GE(right_x, 0) << where;
      double expected = 0.0;
      if (std::abs(row.locus.position - left_cm) < 1e-9) {
        expected = left_x;
      } else {
        // Left tick at left_cm, right tick at right_cm.
        expected =
            left_x + (row.locus.position - left_cm) / (right_cm - left_cm) * (right_x - left_x);
      }
      EXPECT_NEAR(middle, expected, 2.0) << where << " (ticks at " << left_x << " and " << right_x
                                         << " for " << left_cm << " and " << right_cm << " cM)";
      ++measured;
    }
    EXPECT_GT(measured, 0) << c.example;
  }
}

// No line, glyph, bar or surface under a text: the link views, the epistasis effect plot, the
// 3D effect plot and the 3D epistasis map of examples with QTL on neighbouring markers, support
// ranges ending at markers, environments and triplets, at three sizes, with the default texts and
// with all.
// One case an example, so that the pictures of the examples are drawn side by side.
class LinkPicturesOfExample : public LinkPictures,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkPicturesOfExample, NothingDrawnThroughATextAndAValueWrittenOnce) {
  const char* const graphs[] = {"links", "linksfull", "epieffects", "effects3d", "epi3d"};
  const char* const sizes[] = {"800x600", "833x643", "1600x1200"};
  const char* const example = GetParam();
  {
    CCoravelDoc document;
    Load(example, document);
    for (const char* graph : graphs) {
      for (const char* size : sizes) {
        for (const char* labels : {"none", "all"}) {
          const std::string where =
              std::string(example) + " " + graph + " at " + size + " with labels " + labels;
          CPlotScene scene;
          PlotOptions options;
          // A result without an epistasis scan has no epistasis map.
          try {
            Draw(document, graph, size, labels, scene, options);
          } catch (const Error& error) {
            if (std::string(graph) == "epi3d") continue;
            throw;
          }
          for (const std::string& text : StruckTexts(scene, options.width, options.height)) {
            ADD_FAILURE() << where << ": " << text << " drawn over";
          }
          if (options.kind != CPlotScene::kQtlLinks) continue;
          // A value is written once on its chromosome: the link views stack the chromosomes
          // along y, 0.2 x the chromosome space apart.
          std::map<std::pair<long, std::string>, int> written;
          for (const TextBox& t : WorldTextBoxes(scene.m_pRenderer)) {
            if (t.text.empty() || !std::isdigit(static_cast<unsigned char>(t.text[0]))) continue;
            const double y = t.actor->GetPositionCoordinate()->GetValue()[1];
            const long chromosome = std::lround(y / (0.2 * scene.m_dChrSpace));
            if (++written[{chromosome, t.text}] == 2) {
              ADD_FAILURE() << where << ": \"" << t.text << "\" written twice on a chromosome";
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, LinkPicturesOfExample,
                         ::testing::Values("f2_traitgroup_env", "dh_triplet", "bc1_snp", "f2_epi",
                                           "bc1_epi", "bc1_triplet", "multiway4"));

// The legend of the 3D effect plot shows all its eighteen entries whole in a small picture
// too: at 400x300 its rows wrap instead of running out of the picture.
TEST_F(LinkPictures, RingLegendWholeInSmallPictures) {
  CCoravelDoc document;
  Load("f2_epi", document);
  for (const char* size : {"400x300", "600x450", "833x643"}) {
    CPlotScene scene;
    PlotOptions options;
    Draw(document, "effects3d", size, "none", scene, options);
    vtkRenderer* renderer = scene.m_pRenderer;
    int entries = 0;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
      auto* actor = vtkActor2D::SafeDownCast(prop);
      if (actor == nullptr || !actor->GetVisibility()) continue;
      auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
      if (mapper == nullptr ||
          actor->GetPositionCoordinate()->GetCoordinateSystem() != VTK_NORMALIZED_DISPLAY) {
        continue;
      }
      int box[4];
      ASSERT_TRUE(TextPixelBox(mapper, renderer, box));
      const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(renderer);
      EXPECT_TRUE(at[0] + box[0] >= 0 && at[0] + box[1] <= options.width && at[1] + box[2] >= 0 &&
                  at[1] + box[3] <= options.height)
          << size << ": \"" << mapper->GetInput() << "\" at " << at[0] + box[0] << ".."
          << at[0] + box[1];
      ++entries;
    }
    EXPECT_EQ(entries, 18) << size;
  }
}

}  // namespace
