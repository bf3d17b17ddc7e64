// Every graph kind drawn as `coravel plot` draws it, over examples, a result of 17 chromosomes
// and one of a single chromosome, at the smallest size that the plot command accepts for the
// result, at the default size and at a large one, with the default texts and with all of them: the
// picture draws (no line, bar or surface runs through a text, no text prints over another or out
// of the picture, none is left out), the genetic map writes every marker's position once, and the
// flat interaction map gives every interval pair a pixel. A size that does not draw is refused,
// naming one that does.
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCell.h>
#include <vtkCellData.h>
#include <vtkCoordinate.h>
#include <vtkDataArray.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkTextMapper.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/option_reader.h"
#include "cli/plot_command.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "graphs/scene_text.h"
#include "numerics/error.h"
#include "picture_checks.h"
#include "population/data.h"
#include "results/coravel_doc.h"
#include "results/plot_data.h"
#include "stored_example.h"

namespace {

using picture_checks::TextBox;
using picture_checks::WorldTextBoxes;

const char* const kGraphs[] = {"mi",        "qtl",   "mii2d",      "mii3d",   "epi2d",
                               "epi3d",     "strip", "geneticmap", "effects", "epieffects",
                               "effects3d", "links", "linksfull"};

// The results drawn: examples with epistasis, triplets and four parents, an F2 of 17
// chromosomes simulated by coravel-simulate (tests/data/graphs/sim17.truth.txt), and an F2 of
// one chromosome with a QTL and an epistatic pair on it, whose effect tables name the loci by
// their intervals alone (tests/data/results/f2_one_chromosome.truth.txt).
const char* const kExamples[] = {"bc1",       "bc1_epi", "bc1_triplet",
                                 "multiway4", "sim17",   "f2_one_chromosome"};

// Known failures: graphs of examples whose pictures still show a fault that the mending of that
// graph will take away (graph, example or "" for every example, the fault). Each case is
// skipped with its reason; an entry goes as soon as its graph passes.
struct KnownFailure {
  const char* graph;
  const char* example;
  const char* reason;
};
const std::vector<KnownFailure> kKnownFailures = {};

void Load(const std::string& example, CCoravelDoc& document) {
  const std::string tests = CORAVEL_EXAMPLES "/../tests/";
  if (example == "sim17") {
    const std::string data = tests + "data/graphs/sim17";
    LoadResultWithFiles(data + ".own.crv", data + ".map", data + ".txt", document);
  } else if (example == "f2_one_chromosome") {
    const std::string data = tests + "data/results/" + example;
    LoadResultWithFiles(data + ".crv", data + ".map", data + ".txt", document);
  } else {
    LoadStoredExample(example, document);
  }
}

PlotOptions Options(const std::string& graph, const std::string& size, const std::string& labels) {
  return ParsePlotOptions({"r.crv", "--map", "m.map", "--data", "d.txt", "--out", "p.bmp",
                           "--graph", graph, "--size", size, "--labels", labels});
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// The smallest picture of the graph of the document's result that the plot command accepts
// from the floor that the result sets on: the first of its shape from there that draws.
PictureSize Smallest(CCoravelDoc& document, const std::string& graph, const std::string& labels) {
  const PlotOptions options = Options(graph, "833x643", labels);
  CPlotScene scene;
  PreparePlotScene(options, document, scene);
  if (!DrawGraph(options.kind, scene)) throw Error("no " + graph + " to draw");
  return FirstSizeThatDraws(scene, options.kind, scene.SmallestPictureOf(options.kind));
}

// The size that a refusal of the plot command names ("...; it draws at WxH pixels ...").
PictureSize NamedSize(const std::string& refusal) {
  PictureSize size = {0, 0};
  const std::size_t at = refusal.find("it draws at ");
  if (at != std::string::npos) {
    std::sscanf(refusal.c_str() + at, "it draws at %dx%d", &size.width, &size.height);
  }
  return size;
}

// The positions of the markers of the scanned chromosomes, "%.1f", as the genetic map writes
// them: every marker once.
std::multiset<std::string> MarkerPositions(const CPlotScene& scene) {
  std::multiset<std::string> positions;
  const std::vector<int> intervals = scene.ScannedIntervals();
  double at = 0.0;
  int chromosome = 0;
  for (std::size_t e = 0; e < intervals.size(); ++e) {
    if (e == 0 || intervals[e] - intervals[e - 1] > 1) {
      if (e > 0) ++chromosome;
      at = 0.0;
      positions.insert(FormatOne(at));
    }
    at += scene.IntervalLength(static_cast<int>(e) + chromosome + 1);
    positions.insert(FormatOne(at));
  }
  return positions;
}

// The pixel box {left, right, bottom, top} of the strip of every chromosome of the genetic map:
// the cells of its intervals, each with its list entry (from 1) as its scalar.
std::vector<std::array<double, 4>> ChromosomeStrips(const CPlotScene& scene) {
  const std::vector<int> intervals = scene.ScannedIntervals();
  std::vector<int> chromosome_of(intervals.size(), 0);
  for (std::size_t e = 1; e < intervals.size(); ++e) {
    chromosome_of[e] = chromosome_of[e - 1] + (intervals[e] - intervals[e - 1] > 1 ? 1 : 0);
  }
  std::vector<std::array<double, 4>> strips;
  vtkActorCollection* actors = scene.m_pRenderer->GetActors();
  actors->InitTraversal();
  while (vtkActor* actor = actors->GetNextActor()) {
    auto* poly = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInput());
    if (poly == nullptr || poly->GetNumberOfPolys() == 0) continue;
    vtkDataArray* scalars = poly->GetCellData()->GetScalars();
    for (vtkIdType cell = 0; cell < poly->GetNumberOfCells(); ++cell) {
      const std::size_t entry = static_cast<std::size_t>(scalars->GetTuple1(cell)) - 1;
      const std::size_t c = static_cast<std::size_t>(chromosome_of.at(entry));
      if (strips.size() <= c) strips.resize(c + 1, {1e300, -1e300, 1e300, -1e300});
      double bounds[6];
      poly->GetCell(cell)->GetBounds(bounds);
      for (const double x : {bounds[0], bounds[1]}) {
        for (const double y : {bounds[2], bounds[3]}) {
          const ScenePoint at = scene.WorldToPixel({x, y, 0});
          strips[c] = {std::min(strips[c][0], at[0]), std::max(strips[c][1], at[0]),
                       std::min(strips[c][2], at[1]), std::max(strips[c][3], at[1])};
        }
      }
    }
  }
  return strips;
}

class GraphPictures : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
 protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (the suite runs them under xvfb-run)";
  }
};

TEST_P(GraphPictures, EveryTextClearAtTheSmallestTheDefaultAndALargeSize) {
  const auto [g, x] = GetParam();
  const std::string graph = kGraphs[g], example = kExamples[x];
  for (const KnownFailure& known : kKnownFailures) {
    if (graph == known.graph && (*known.example == '\0' || example == known.example)) {
      GTEST_SKIP() << known.reason;
    }
  }
  CCoravelDoc document;
  Load(example, document);
  // Each size with one of the two label sets, alternating over the graphs and examples, so
  // that every graph meets both at every size over the examples.
  for (std::size_t s = 0; s < 3; ++s) {
    const std::string labels = (g + x + s) % 2 == 0 ? "none" : "all";
    PictureSize size = {833, 643};
    if (s == 0) {
      try {
        size = Smallest(document, graph, labels);
      } catch (const Error&) {
        return;
      }
    }
    if (s == 2) size = {1280, 960};
    const std::string where = example + " " + graph + " at " + SizeText(size.width, size.height) +
                              " with labels " + labels;
    // A scene holds the renderer of one drawing: a redrawing at another size takes a new one.
    auto owned = std::make_unique<CPlotScene>();
    PlotOptions options;
    try {
      options = Options(graph, SizeText(size.width, size.height), labels);
      try {
        DrawPlotScene(options, document, *owned);
      } catch (const UsageError& error) {
        // A fixed size too small for every text of this result is refused, naming a larger
        // one, which must then show them all.
        const PictureSize named = NamedSize(error.what());
        if (s == 0 || named.width <= size.width || named.height < size.height) throw;
        size = named;
        options = Options(graph, SizeText(size.width, size.height), labels);
        owned = std::make_unique<CPlotScene>();
        DrawPlotScene(options, document, *owned);
      }
    } catch (const UsageError& error) {
      ADD_FAILURE() << where << ": refused: " << error.what();
      continue;
    } catch (const Error& error) {
      // A result without the graph (no epistasis scan, no map of interval pairs).
      const std::string what = error.what();
      EXPECT_NE(what.find(" to draw."), std::string::npos) << where << ": " << what;
      return;
    }
    CPlotScene& scene = *owned;
    RenderSceneRgb(scene, options.width, options.height);
    for (const std::string& fault : PictureFaults(scene)) ADD_FAILURE() << where << ": " << fault;
    for (const std::string& touch :
         picture_checks::TouchedTexts(scene, options.width, options.height)) {
      ADD_FAILURE() << where << ": " << touch;
    }
    // The boxes as the picture just rendered places them.
    const std::vector<TextBox> texts = WorldTextBoxes(scene.m_pRenderer);
    if (options.kind == CPlotScene::kQtlLinks) {
      // A value is written once on its chromosome: the link views stack the chromosomes along
      // y, 0.2 x the chromosome space apart.
      std::map<std::pair<long, std::string>, int> written;
      for (const TextBox& t : texts) {
        if (t.text.empty() || !std::isdigit(static_cast<unsigned char>(t.text[0]))) continue;
        const double y = t.actor->GetPositionCoordinate()->GetValue()[1];
        const long chromosome = std::lround(y / (0.2 * scene.m_dChrSpace));
        if (++written[{chromosome, t.text}] == 2) {
          ADD_FAILURE() << where << ": \"" << t.text << "\" written twice on a chromosome";
        }
      }
    }
    if (options.kind == CPlotScene::kGeneticMap) {
      // Every marker's position once, none left out.
      std::multiset<std::string> written;
      for (const TextBox& t : texts) {
        if (!t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0]))) {
          written.insert(t.text);
        }
      }
      EXPECT_TRUE(written == MarkerPositions(scene)) << where;
      // Every marker's texts beside its own chromosome's strip: the name just right of it, the
      // position just left of it (the leader reaches 11 pixels).
      const std::vector<std::array<double, 4>> strips = ChromosomeStrips(scene);
      for (const TextBox& t : texts) {
        int chromosome = 0, marker = 0;
        if (std::sscanf(t.text.c_str(), "C%dM%d", &chromosome, &marker) != 2) continue;
        if (chromosome < 1 || chromosome > static_cast<int>(strips.size())) continue;
        const std::array<double, 4>& strip = strips[chromosome - 1];
        EXPECT_TRUE(t.left >= strip[1] && t.left <= strip[1] + 20)
            << where << ": \"" << t.text << "\" at " << t.left << ", its strip ends at "
            << strip[1];
      }
    }
    if (options.kind == CPlotScene::kMII2D) {
      // Every interval pair a pixel at least, along both axes.
      const CPlotData& plot = document.m_arrPlotData[0];
      const ScenePoint origin = scene.WorldToPixel({0, 0, 0});
      const ScenePoint rows = scene.WorldToPixel({1.0 * plot.m_nInteractionRows, 0, 0});
      const ScenePoint cols = scene.WorldToPixel({0, 1.0 * plot.m_nInteractionCols, 0});
      EXPECT_GE((rows[1] - origin[1]) / plot.m_nInteractionRows, 1.0) << where;
      EXPECT_GE((cols[0] - origin[0]) / plot.m_nInteractionCols, 1.0) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, GraphPictures,
    ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kGraphs)),
                       ::testing::Range<std::size_t>(0, std::size(kExamples))),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
      return std::string(kGraphs[std::get<0>(info.param)]) + "_" +
             kExamples[std::get<1>(info.param)];
    });

}  // namespace
