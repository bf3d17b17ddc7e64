// Helpers of the scene tests: a document holding the population of the f2_epi example (five
// chromosomes of eleven markers 10 cM apart) and hand-made plot records, and the texts and
// places of the labels in a renderer.
#pragma once

#include <gtest/gtest.h>
#include <vtkActor2D.h>
#include <vtkActor2DCollection.h>
#include <vtkActorCollection.h>
#include <vtkCoordinate.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>

#include <memory>
#include <string>
#include <vector>

#include "results/coravel_doc.h"
#include "graphs/plot_scene.h"

namespace scene_test {

// A document with the f2_epi population and one plot record, and a scene on it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.m_strMapPath = CORAVEL_EXAMPLES "/f2_epi.map";
    doc_.m_strDataPath = CORAVEL_EXAMPLES "/f2_epi.txt";
    doc_.LoadPopulation();
    doc_.m_arrPlotData.resize(1);
    scene_.m_pDoc = &doc_;
  }

  CPlotData& Plot() { return doc_.m_arrPlotData[0]; }

  // The one-dimensional profile: the listed intervals with their F values.
  void SetProfile(const std::vector<int>& intervals, const std::vector<double>& f, double crit) {
    Plot().m_pIntervalIndex = intervals;
    Plot().m_pIntervalF = f;
    Plot().m_nIntervalCount = static_cast<int>(intervals.size());
    Plot().m_dIntervalCritical = crit;
  }

  // The effect tables of the one trait, made empty on first use.
  TraitEffects& Effects() {
    if (doc_.m_pEffectReader == nullptr) {
      doc_.m_pEffectReader = std::make_unique<CEffectReader>();
      doc_.m_pEffectReader->m_traits.resize(1);
    }
    return doc_.m_pEffectReader->m_traits[0];
  }

  CCoravelDoc doc_;
  CPlotScene scene_;
};

// A locus of the effect tables.
inline EffectLocus Locus(int chromosome, int interval, const std::string& markers, double position,
                         double low, double high) {
  EffectLocus locus;
  locus.chromosome = chromosome;
  locus.interval = interval;
  locus.markers = markers;
  locus.position = position;
  locus.range_low = low;
  locus.range_high = high;
  return locus;
}

// Effects by name, significant where the name ends in "*" (the star is dropped); estimates
// 0.5, 1.5, 2.5, ...
inline std::vector<EffectEntry> Entries(std::initializer_list<const char*> names) {
  std::vector<EffectEntry> effects;
  for (const char* name : names) {
    EffectEntry entry;
    entry.name = name;
    entry.significant = !entry.name.empty() && entry.name.back() == '*';
    if (entry.significant) entry.name.pop_back();
    entry.estimate = 0.5 + static_cast<double>(effects.size());
    effects.push_back(entry);
  }
  return effects;
}

// The intervals of whole chromosomes given as (first, last) runs of interval numbers.
inline std::vector<int> IntervalRuns(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> list;
  for (const auto& [first, last] : runs) {
    for (int g = first; g <= last; ++g) list.push_back(g);
  }
  return list;
}

struct Label {
  std::string text;
  double x, y, z;
};

// The text labels of the renderer with their world places.
inline std::vector<Label> Labels(vtkRenderer* renderer) {
  std::vector<Label> labels;
  vtkActor2DCollection* actors = renderer->GetActors2D();
  actors->InitTraversal();
  while (vtkActor2D* actor = actors->GetNextActor2D()) {
    auto* mapper = vtkTextMapper::SafeDownCast(actor->GetMapper());
    if (mapper == nullptr) continue;
    const double* at = actor->GetPositionCoordinate()->GetValue();
    labels.push_back(
        {mapper->GetInput() != nullptr ? mapper->GetInput() : "", at[0], at[1], at[2]});
  }
  return labels;
}

// The labels with the given text.
inline std::vector<Label> LabelsWith(vtkRenderer* renderer, const std::string& text) {
  std::vector<Label> found;
  for (const Label& label : Labels(renderer)) {
    if (label.text == text) found.push_back(label);
  }
  return found;
}

inline int ActorCount(vtkRenderer* renderer) { return renderer->GetActors()->GetNumberOfItems(); }
inline int Actor2DCount(vtkRenderer* renderer) {
  return renderer->GetActors2D()->GetNumberOfItems();
}

}  // namespace scene_test
