// The graphs of a mapped example, drawn and rendered at three picture sizes with the default
// texts and with every text that --labels can add, show their whole content readably: every
// text and every drawn point inside the picture, no two texts over each other (the colour
// bar's title and values included), nothing drawn in the background colour, and the critical
// value's mark at its height on the colour bar.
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
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarBarActorInternal.h>
#include <vtkTextActor.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/plot_command.h"
#include "cli/run_options.h"
#include "graphs/bar_mark.h"
#include "graphs/effect_names.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "picture_checks.h"
#include "results/coravel_doc.h"
#include "results/plot_data.h"
#include "stored_example.h"

namespace {

using picture_checks::TextBox;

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

// Every text whole inside the picture, and no two texts over each other.
void ExpectTextsWholeAndApart(const std::vector<TextBox>& texts, int width, int height,
                              const std::string& where) {
  for (std::size_t a = 0; a < texts.size(); ++a) {
    const TextBox& t = texts[a];
    EXPECT_TRUE(t.left >= 0 && t.right <= width && t.bottom >= 0 && t.top <= height)
        << where << ": \"" << t.text << "\" at " << t.left << ".." << t.right << " x " << t.bottom
        << ".." << t.top;
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      EXPECT_FALSE(Overlap(t, texts[b]))
          << where << ": \"" << t.text << "\" covers \"" << texts[b].text << "\"";
    }
  }
}

// Every drawn point inside the picture.
void ExpectPointsInside(vtkRenderer* renderer, int width, int height, const std::string& where) {
  int outside = 0;
  ForDrawnPoints(renderer, [&](double x, double y) {
    if (x < -0.5 || x > width + 0.5 || y < -0.5 || y > height + 0.5) ++outside;
  });
  EXPECT_EQ(outside, 0) << where;
}

// The colour bar with its texts open to the test: the title's box and the boxes of its values
// as the last drawing placed them.
class ProbedBar : public vtkFValueBar {
 public:
  static ProbedBar* New();
  vtkTypeMacro(ProbedBar, vtkFValueBar);

  std::vector<TextBox> Texts(vtkViewport* viewport) const {
    std::vector<TextBox> boxes;
    // A text actor's box is measured from its anchor.
    const auto add = [&](vtkTextActor* actor) {
      double b[4];
      actor->GetBoundingBox(viewport, b);
      const double* at = actor->GetPositionCoordinate()->GetComputedDoubleDisplayValue(viewport);
      boxes.push_back(
          {actor, actor->GetInput(), at[0] + b[0], at[0] + b[1], at[1] + b[2], at[1] + b[3]});
    };
    if (this->TitleActor != nullptr) add(this->TitleActor);
    for (const vtkSmartPointer<vtkTextActor>& label : this->P->TextActors) add(label);
    return boxes;
  }
};
vtkStandardNewMacro(ProbedBar);

struct Graph {
  const char* name;
  int kind;
  int chromosome;
  bool full_links;
};

// The examples drawn: a two-parent cross, a trait group and an eight-parent cross (whose scan
// tests markers, not intervals).
const char* const kExamples[] = {"f2_epi", "f2_traitgroup_epi", "multiway8_epi"};
constexpr std::size_t kExampleCount = sizeof kExamples / sizeof kExamples[0];

class GraphPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
  // Loads the stored result of example e (or of the named example) with its map and data.
  static void Load(std::size_t e, CCoravelDoc& document) { Load(kExamples[e], document); }
  static void Load(const std::string& example, CCoravelDoc& document) {
    LoadStoredExample(example, document);
  }
  // Draws a graph of the loaded result as `coravel plot --graph graph --size size --labels
  // labels` does, and renders it.
  static PlotOptions DrawAndRender(CCoravelDoc& document, const char* graph, const char* size,
                                   const char* labels, CPlotScene& scene) {
    const auto options_of = [&](const std::string& picture) {
      return ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp",
                               "--graph", graph, "--size", picture, "--labels", labels});
    };
    PlotOptions options = options_of(size);
    try {
      DrawPlotScene(options, document, scene);
    } catch (const UsageError& refusal) {
      // A picture too small for every text of the label set is refused, naming a larger one of
      // its shape ("...; it draws at 880x660 pixels ..."), which is drawn instead.
      const std::string message = refusal.what();
      int width = 0, height = 0;
      const std::size_t at = message.find("it draws at ");
      if (at == std::string::npos ||
          std::sscanf(message.c_str() + at, "it draws at %dx%d", &width, &height) != 2 ||
          width < options.width || height < options.height) {
        throw;
      }
      options = options_of(std::to_string(width) + "x" + std::to_string(height));
      DrawPlotScene(options, document, scene);
    }
    RenderSceneRgb(scene, options.width, options.height);
    return options;
  }
  vtkSmartPointer<ProbedBar> bar_;
};

// The example's graphs at the three sizes, one case per example.
class WholePictures : public GraphPictures, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WholePictures, ReadableAndCriticalMarkAtItsValue) {
  const std::size_t e = GetParam();
  CCoravelDoc document;
  Load(e, document);
  const CPlotData& plot = document.m_arrPlotData[0];
  const data& population = *document.m_pData;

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
      {"epieffects", CPlotScene::kEpiEffects, 0, false},
      {"geneticmap", CPlotScene::kGeneticMap, 0, false},
      {"effects3d", CPlotScene::kEffectRing, 0, false},
      {"links", CPlotScene::kQtlLinks, 0, false},
      {"linksfull", CPlotScene::kQtlLinks, 0, true},
  };
  const std::pair<int, int> sizes[] = {{833, 643}, {1200, 900}, {833, 1200}};
  for (const Graph& graph : graphs) {
    for (const auto& [width, height] : sizes) {
      const std::string where = std::string(kExamples[e]) + " " + graph.name + " at " +
                                std::to_string(width) + "x" + std::to_string(height);
      CPlotScene scene;
      bar_ = vtkSmartPointer<ProbedBar>::New();
      bar_->ShallowCopy(scene.m_pScalarBar);
      // The layout settings that a shallow copy leaves out.
      bar_->SetVerticalTitleSeparation(scene.m_pScalarBar->GetVerticalTitleSeparation());
      bar_->SetTextPad(scene.m_pScalarBar->GetTextPad());
      bar_->SetBarRatio(scene.m_pScalarBar->GetBarRatio());
      bar_->SetTextPosition(scene.m_pScalarBar->GetTextPosition());
      bar_->SetUnconstrainedFontSize(scene.m_pScalarBar->GetUnconstrainedFontSize());
      scene.m_pScalarBar = bar_;
      scene.m_pDoc = &document;
      scene.m_nWinWidth = width;
      scene.m_nWinHeight = height;
      scene.m_nChrChoice = graph.chromosome;
      scene.m_bShowOmitted = graph.full_links ? 0 : 1;
      scene.SetMarkerPos();
      scene.SetEffectTable();
      // Every chromosome of the map is scanned: the chromosome table has one end per
      // chromosome, the last at the map's whole length.
      ASSERT_EQ(scene.m_aChrEnd.size(), static_cast<std::size_t>(population.ChrNum())) << where;
      double length = 0.0;
      for (int c = 0; c < population.ChrNum(); ++c) {
        for (int j = 1; j < population.MkNumChr(c); ++j) length += population.IntvlDst(c, j);
      }
      EXPECT_NEAR(scene.m_aChrEnd.back(), length, 1e-9) << where;
      scene.m_nKind = graph.kind;
      scene.Draw();
      ASSERT_EQ(scene.m_nKind, graph.kind) << where;
      const std::vector<unsigned char> rgb = RenderSceneRgb(scene, width, height);
      vtkRenderer* renderer = scene.m_pRenderer;

      const std::vector<TextBox> texts = picture_checks::WorldTextBoxes(renderer);
      EXPECT_FALSE(texts.empty()) << where;
      ExpectTextsWholeAndApart(texts, width, height, where);
      // The colour bar's title and values stand apart.
      if (graph.kind == CPlotScene::kMII2D || graph.kind == CPlotScene::kMII3D ||
          graph.kind == CPlotScene::kEpi2D || graph.kind == CPlotScene::kEpi3D) {
        const std::vector<TextBox> bar = bar_->Texts(renderer);
        ASSERT_GE(bar.size(), 3u) << where;
        EXPECT_EQ(bar[0].text, "F Value") << where;
        ExpectTextsWholeAndApart(bar, width, height, where + " colour bar");
      }
      // The blocks of the epistasis maps are named by the chromosomes their test points lie
      // on; no block is named after a marker number.
      if (graph.kind == CPlotScene::kEpi2D || graph.kind == CPlotScene::kEpi3D) {
        std::set<std::string> expected, named;
        for (const std::vector<int>* axis : {&plot.m_pEpiIntervalX, &plot.m_pEpiIntervalY}) {
          for (int g : *axis) expected.insert("CH" + std::to_string(population.MkChr(g) + 1));
        }
        for (const TextBox& t : texts) {
          if (t.text.rfind("CH", 0) == 0) named.insert(t.text);
        }
        EXPECT_EQ(named, expected) << where;
      }
      for (const TextBox& t : texts) {
        EXPECT_NE(t.text.rfind("MK", 0), 0u) << where << ": \"" << t.text << "\"";
      }
      ExpectPointsInside(renderer, width, height, where);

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
              << where << ": a solid in the background colour at " << b[0] << ".." << b[1] << ", "
              << b[2] << ".." << b[3] << ", " << b[4] << ".." << b[5];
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

INSTANTIATE_TEST_SUITE_P(GraphPictures, WholePictures,
                         ::testing::Range<std::size_t>(0, kExampleCount),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kExamples[info.param]);
                         });

// The examples and graphs whose texts --labels adds to: one case per pair.
const char* const kLabelExamples[] = {"f2_epi", "f2_traitgroup_epi", "multiway8_epi",
                                      "bc1_triplet"};
const char* const kLabelGraphs[] = {"effects", "epieffects", "effects3d", "links", "linksfull"};

class LabelPictures : public GraphPictures,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {};

// With every text that --labels adds, the graphs that have such texts stay readable at the
// three sizes: texts that would print over each other move apart (or, where there is no room,
// marker and position texts are thinned), and every estimate is shown beside its effect.
TEST_P(LabelPictures, EveryLabelReadable) {
  const char* const example = kLabelExamples[std::get<0>(GetParam())];
  const char* const graph = kLabelGraphs[std::get<1>(GetParam())];
  const char* const sizes[] = {"833x643", "1200x900", "833x1200"};
  CCoravelDoc document;
  Load(example, document);
  const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
  for (const char* size : sizes) {
    const std::string where = std::string(example) + " " + graph + " at " + size;
    CPlotScene scene;
    const PlotOptions options = DrawAndRender(document, graph, size, "all", scene);
    const std::vector<TextBox> texts = picture_checks::WorldTextBoxes(scene.m_pRenderer);
    ExpectTextsWholeAndApart(texts, options.width, options.height, where);
    ExpectPointsInside(scene.m_pRenderer, options.width, options.height, where);
    // The estimates of the effect plots: one text of name and value per significant effect.
    std::multiset<std::string> shown, expected;
    for (const TextBox& t : texts) shown.insert(t.text);
    const auto expect_value = [&](const EffectEntry& effect) {
      char label[128];
      // The name and the value apart: "A1=1.9170", never "A11.9170".
      std::snprintf(label, sizeof label, "%s=%.4f", effect.name.c_str(), effect.estimate);
      expected.insert(label);
    };
    if (options.kind == CPlotScene::kQtlEffects) {
      for (const QtlEffectRow& row : effects.qtl) {
        for (const EffectEntry& effect : row.effects) {
          if (effect.significant) expect_value(effect);
        }
      }
    }
    if (options.kind == CPlotScene::kEpiEffects) {
      for (const EpiEffectRow& row : effects.epistasis) {
        for (const EffectEntry& effect : row.effects) {
          if (effect.significant) expect_value(effect);
        }
      }
    }
    for (const std::string& label : expected) {
      EXPECT_GE(shown.count(label), expected.count(label)) << where << ": \"" << label << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, LabelPictures,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kLabelExamples))),
                       ::testing::Range(0, static_cast<int>(std::size(kLabelGraphs)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
      return std::string(kLabelGraphs[std::get<1>(info.param)]) + "_" +
             kLabelExamples[std::get<0>(info.param)];
    });

// At the default sizes, with the default texts and with all of them, the name of every QTL's
// interval stands visible on its own block's row (in the epistasis plot in both columns):
// the other texts move out of its way, never it off its block.
const char* const kIntervalNameExamples[] = {"f2_epi", "f2_traitgroup_epi", "multiway8_epi",
                                             "bc1_triplet"};

class IntervalNames : public GraphPictures, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntervalNames, StayOnTheirBlocks) {
  const char* const graphs[] = {"effects", "epieffects"};
  const char* const sizes[] = {"833x643", "800x600"};
  const char* const example = GetParam();
  CCoravelDoc document;
  Load(example, document);
  const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
  for (const char* graph : graphs) {
    for (const char* size : sizes) {
      for (const char* labels : {"none", "all"}) {
        const std::string where =
            std::string(example) + " " + graph + " at " + size + " with labels " + labels;
        CPlotScene scene;
        const PlotOptions options = DrawAndRender(document, graph, size, labels, scene);
        const std::vector<TextBox> texts = picture_checks::WorldTextBoxes(scene.m_pRenderer);
        const std::vector<int> intervals = scene.ScannedIntervals();
        // The loci and how many columns name each.
        std::vector<std::pair<const EffectLocus*, int>> loci;
        if (options.kind == CPlotScene::kQtlEffects) {
          for (const QtlEffectRow& row : effects.qtl) {
            const bool drawn = std::any_of(row.effects.begin(), row.effects.end(),
                                           [](const EffectEntry& e) { return e.significant; });
            if (drawn) loci.push_back({&row.locus, 1});
          }
        } else {
          for (const EpiEffectRow& row : effects.epistasis) {
            loci.push_back({&row.locus_i, 2});
            loci.push_back({&row.locus_j, 2});
          }
        }
        for (const auto& [locus, columns] : loci) {
          const int slot = LocusSlot(intervals, *locus);
          const ScenePoint low = scene.WorldToPixel({0, 41.0 * slot - 20, 0});
          const ScenePoint high = scene.WorldToPixel({0, 41.0 * slot + 20, 0});
          const double bottom = std::min(low[1], high[1]), top = std::max(low[1], high[1]);
          int on_row = 0;
          for (const TextBox& t : texts) {
            const double middle = (t.bottom + t.top) / 2;
            if (t.text == locus->markers && middle >= bottom - 1 && middle <= top + 1) ++on_row;
          }
          EXPECT_GE(on_row, columns)
              << where << ": \"" << locus->markers << "\" on rows " << bottom << ".." << top;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GraphPictures, IntervalNames, ::testing::ValuesIn(kIntervalNameExamples),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The epistasis effects of the eight-parent cross: every block named by its interval's markers,
// the pair's two loci among them; one sphere per parent allele of each locus named by its
// allele (A1 ... A8) and one link per significant allele pair.
TEST_F(GraphPictures, MultiwayEpistasisEffectsShowEveryAllelePair) {
  CCoravelDoc document;
  Load(2, document);
  const TraitEffects& effects = document.m_pEffectReader->m_traits[0];
  ASSERT_FALSE(effects.epistasis.empty());
  std::set<std::string> loci, alleles;
  int significant = 0;
  for (const EpiEffectRow& row : effects.epistasis) {
    loci.insert(row.locus_i.markers);
    loci.insert(row.locus_j.markers);
    for (const EffectEntry& effect : row.effects) {
      if (!effect.significant) continue;
      ASSERT_EQ(effect.name.size(), 4u) << effect.name;  // AAkl
      alleles.insert(std::string("A") + effect.name[2]);
      alleles.insert(std::string("A") + effect.name[3]);
      ++significant;
    }
  }
  ASSERT_GT(significant, 0);

  CPlotScene scene;
  scene.m_pDoc = &document;
  scene.SetMarkerPos();
  scene.SetEffectTable();
  ASSERT_TRUE(scene.DrawPlot9());
  RenderSceneRgb(scene, scene.m_nWinWidth, scene.m_nWinHeight);
  std::set<std::string> texts;
  for (const TextBox& t : picture_checks::WorldTextBoxes(scene.m_pRenderer)) texts.insert(t.text);
  for (const std::string& locus : loci) EXPECT_EQ(texts.count(locus), 1u) << locus;
  // The first block of each column: the first interval of the map.
  EXPECT_EQ(texts.count("C1M1-C1M2"), 1u);
  for (const std::string& allele : alleles) EXPECT_EQ(texts.count(allele), 1u) << allele;
  // The links: lines in the colour of additive-by-additive effects.
  int links = 0;
  vtkPropCollection* props = scene.m_pRenderer->GetViewProps();
  props->InitTraversal();
  for (vtkProp* prop = props->GetNextProp(); prop != nullptr; prop = props->GetNextProp()) {
    auto* actor = vtkActor::SafeDownCast(prop);
    if (actor == nullptr) continue;
    const double* c = actor->GetProperty()->GetColor();
    if (c[0] == 0.25 && c[1] == 0.5 && c[2] == 0.75) ++links;
  }
  EXPECT_EQ(links, significant);
}

}  // namespace
