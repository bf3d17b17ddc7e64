// Speed of the pixel check of a dense picture (StruckTexts): the QTL effect plot of the stored
// result of examples/dh_snp_epi with every label set on (each marker's tick, position and name,
// the effects' names, values, positions and ranges), drawn once at the default size of `plot`
// and at twice it, then checked again and again: the two renderings of the picture (with and
// without its texts) and the split of their pixels into each text's ink and what touches it.
// Apart, the split alone on two renderings taken once. Needs an X display (run it under
// xvfb-run).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cli/plot_command.h"
#include "graphs/ink_touch.h"
#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_picture.h"
#include "results/coravel_doc.h"

namespace {

// The document of the stored dh_snp_epi result and its scene, the effect plot drawn at
// width x height with every label; false without a display.
bool DrawDensePicture(CCoravelDoc& document, CPlotScene& scene, int width, int height) {
  if (!DisplayAvailable()) return false;
  const std::string examples = CORAVEL_SOURCE_DIR "/examples/";
  document.SetResultPath(CORAVEL_SOURCE_DIR "/tests/example_results/dh_snp_epi.own.crv");
  document.m_strMapPath = examples + "dh_snp_epi.map";
  document.m_strDataPath = examples + "dh_snp_epi.txt";
  document.LoadPopulation();
  document.LoadResult();
  document.m_nTrait = 0;
  PlotOptions options;
  options.kind = CPlotScene::kQtlEffects;
  options.labels = kLabelMarkers | kLabelNames | kLabelValues | kLabelPositions | kLabelRanges;
  options.width = width;
  options.height = height;
  PreparePlotScene(options, document, scene);
  return DrawGraph(options.kind, scene);
}

void BM_StruckTexts(benchmark::State& state) {
  CCoravelDoc document;
  CPlotScene scene;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  if (!DrawDensePicture(document, scene, width, height)) {
    state.SkipWithError("no X display, or nothing to draw");
    return;
  }
  std::size_t struck = 0;
  for (auto _ : state) {
    const std::vector<std::string> texts = StruckTexts(scene);
    struck = texts.size();
    benchmark::DoNotOptimize(texts.data());
  }
  state.counters["texts_struck"] = static_cast<double>(struck);
  state.counters["pixels"] = static_cast<double>(width) * height;
}
BENCHMARK(BM_StruckTexts)
    ->Args({833, 643})
    ->Args({1666, 1286})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The split of two renderings of the whole picture, every text's box in it, into what is drawn
// and each text's ink, and the touches of the ink.
void BM_InkOfTwoRenderings(benchmark::State& state) {
  CCoravelDoc document;
  CPlotScene scene;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  if (!DrawDensePicture(document, scene, width, height)) {
    state.SkipWithError("no X display, or nothing to draw");
    return;
  }
  const std::vector<PictureText> texts = WorldTextBoxes(scene);
  std::vector<vtkProp*> hidden;
  std::vector<InkBox> boxes;
  for (const PictureText& t : texts) {
    hidden.push_back(t.actor);
    boxes.push_back({static_cast<int>(t.left), static_cast<int>(t.right),
                     height - 1 - static_cast<int>(t.top),
                     height - 1 - static_cast<int>(t.bottom)});
  }
  const SceneLayers layers =
      RenderSceneLayersApart(scene, width, height, hidden, {0, 0, width, height});
  for (auto _ : state) {
    const InkPicture picture =
        SplitInk(layers.whole, layers.without, width, height, scene.m_nBkColor, boxes);
    const InkTouches touches = TouchesOfInk(picture, static_cast<int>(boxes.size()));
    benchmark::DoNotOptimize(touches.struck.data());
  }
  state.counters["texts"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_InkOfTwoRenderings)
    ->Args({833, 643})
    ->Args({1666, 1286})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
