// The epistatic pairs of the 3D effect plot and its legend: each interaction type of a pair
// with a significant effect puts a glyph of its own shape beside the columns of both loci
// (sphere AA, cube AD, cone DA, cylinder DD), coloured by significance and stacked where the
// same code stands at the same place already, and may join them with a dashed link.
#include <vtkAlgorithmOutput.h>
#include <vtkConeSource.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTextMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <utility>

#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"
#include "results/coravel_doc.h"

namespace {

constexpr const char* kTypes[4] = {"AA", "AD", "DA", "DD"};
constexpr int kLinkPattern = 0x0f0f;

int TypeIndex(const std::string& type) {
  for (int t = 0; t < 4; ++t) {
    if (type == kTypes[t]) return t;
  }
  return -1;
}

// The label of a type and class: "AA", "AAE", "AA+AAE" for classes 1 to 3.
std::string TypeLabel(int type, int signif) {
  const std::string name = kTypes[type];
  if (signif == 1) return name;
  if (signif == 2) return name + "E";
  return name + "+" + name + "E";
}

vtkSmartPointer<vtkSphereSource> Sphere(double radius, const ScenePoint& centre) {
  auto sphere = vtkSmartPointer<vtkSphereSource>::New();
  sphere->SetRadius(radius);
  sphere->SetCenter(centre.data());
  return sphere;
}

vtkSmartPointer<vtkCubeSource> Cube(double side, const ScenePoint& centre) {
  auto cube = vtkSmartPointer<vtkCubeSource>::New();
  cube->SetXLength(side);
  cube->SetYLength(side);
  cube->SetZLength(side);
  cube->SetCenter(centre.data());
  return cube;
}

vtkSmartPointer<vtkConeSource> Cone(double height, double radius, const ScenePoint& centre,
                                    const ScenePoint& direction) {
  auto cone = vtkSmartPointer<vtkConeSource>::New();
  cone->SetHeight(height);
  cone->SetRadius(radius);
  cone->SetResolution(10);
  cone->SetCenter(centre.data());
  cone->SetDirection(direction.data());
  return cone;
}

vtkSmartPointer<vtkCylinderSource> Cylinder(double height, double radius,
                                            const ScenePoint& centre) {
  auto cylinder = vtkSmartPointer<vtkCylinderSource>::New();
  cylinder->SetHeight(height);
  cylinder->SetRadius(radius);
  cylinder->SetResolution(10);
  cylinder->SetCenter(centre.data());
  return cylinder;
}

}  // namespace

void CPlotScene::DrawRingEpistasis(const TraitEffects& effects,
                                   const std::vector<ScenePoint>& base) {
  const double u = m_dSizeA, s = m_dEffectSize, s2 = m_dEffectSize2;
  const double stack_step = 2.0 * m_nZoomEffect;
  const SceneColour text = TextColour();
  const int rows = static_cast<int>(base.size());
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  // Every run of every row registers its label with the markers and position of both loci;
  // a glyph stacks over the glyphs of the same key at exactly the same position.
  std::vector<std::pair<std::string, double>> keys;
  const auto stack = [&keys](const std::string& key, double position) {
    int count = 0;
    for (const auto& [known, at] : keys) count += known == key && at == position ? 1 : 0;
    return count;
  };
  const auto on_ring = [rows](const EffectLocus& locus) {
    return locus.chromosome >= 1 && locus.chromosome <= rows;
  };
  for (const EpiEffectRow& row : effects.epistasis) {
    std::array<int, 4> classes = {0, 0, 0, 0};
    for (const EffectRun& run : EffectRuns(MergedAlleleEffects(row.effects), 2)) {
      const int type = TypeIndex(run.type);
      std::string label;
      if (type >= 0 && run.signif != 0) {
        classes[type] = run.signif;
        label = TypeLabel(type, run.signif);
      }
      keys.emplace_back(label + row.locus_i.markers, row.locus_i.position);
      keys.emplace_back(label + row.locus_j.markers, row.locus_j.position);
    }
    // A locus on a chromosome the scan does not list has no column: its pair is left out.
    if (!on_ring(row.locus_i) || !on_ring(row.locus_j)) continue;
    for (int type = 0; type < 4; ++type) {
      if (classes[type] == 0) continue;
      const std::string label = TypeLabel(type, classes[type]);
      const SceneColour colour = ClassColour(classes[type]);
      std::array<ScenePoint, 2> centres;
      for (int side = 0; side < 2; ++side) {
        const EffectLocus& locus = side == 0 ? row.locus_i : row.locus_j;
        const double x = base[locus.chromosome - 1][0], y = base[locus.chromosome - 1][1];
        const double p = locus.position;
        const double lift = (stack(label + locus.markers, p) - 1) * stack_step;
        vtkSmartPointer<vtkPolyDataAlgorithm> source;
        ScenePoint& c = centres[side];
        ScenePoint label_at;
        switch (type) {
          case 0:
            c = {x - u - s, y + u / 2 + lift, p};
            source = Sphere(s, c);
            label_at = {c[0] - s - 2, c[1], p};
            break;
          case 1:
            c = {x - u / 2 - lift, y + u + s2 / 2, p};
            source = Cube(s2, c);
            label_at = {c[0], c[1] + s2 / 2, p};
            break;
          case 2:
            // The second locus's cone stands s2/2 from the column edge, the first's u/2.
            c = {x + m_dSizeB, (side == 0 ? y + u / 2 : y + s2 / 2) + lift, p};
            source = Cone(m_dSizeC, m_dSizeB, c, {0, 0, 1});
            label_at = {c[0] + m_dSizeB, c[1], p};
            break;
          default:
            c = {x - u / 2 - lift, y - m_dSizeD, p};
            source = Cylinder(m_dSizeE, m_dSizeD, c);
            label_at = {c[0], c[1] - m_dSizeD, p};
            break;
        }
        vtkSmartPointer<vtkActor> glyph = AddSolid(source->GetOutputPort(), &colour);
        glyph->GetProperty()->SetOpacity(m_dOpacity);
        m_aTextObstacles.push_back(glyph);
        // A sphere's name stands left of it, the others' beside their glyphs away from the
        // column.
        if (m_bShowEffectName2) AddWorldLabel(label, label_at, text, type == 0 ? left_of : nullptr);
      }
      LineSet link;
      link.AddStippled(centres[0], centres[1], kLinkPattern, 8);
      KeepTextsOff(LineActor(link, &colour, m_fEpiLineWidth, false, m_bShowEpistasis != 0));
      if (m_bShowEpistasis) KeepTextsOffSpan(centres[0], centres[1]);
    }
  }
}

double CPlotScene::DrawRingLegend() {
  const SceneColour text = TextColour();
  // The QTL rows name the classes as the QTL glyphs' texts do.
  static const char* const kQtlA[] = {"A", "AE", "A+AE"};
  static const char* const kQtlD[] = {"D", "DE", "D+DE"};
  // Three rows of six entries along the bottom, lines 20 pixels apart; every entry as wide as
  // the widest label needs, so that no label reaches the next entry's glyph. A picture too
  // narrow for six entries side by side wraps each row onto as many lines as it takes.
  const double width = std::max(1, m_nWinWidth), height = std::max(1, m_nWinHeight);
  auto probe = vtkSmartPointer<vtkTextMapper>::New();
  probe->SetInput("AA+AAE");
  probe->SetTextProperty(m_pTextProp);
  int box[4] = {0, 50, 0, 12};
  TextPixelBox(probe, m_pRenderer, box);
  constexpr int kEntries = 6, kRows = 3;
  const double entry = 60.0 + (box[1] - box[0]) + 12.0;
  const int per_line = std::clamp(static_cast<int>((width - 12.0) / entry), 1, kEntries);
  const int lines_per_row = (kEntries + per_line - 1) / per_line;
  const int lines = kRows * lines_per_row;
  // The place of entry slot of a row: its line from the top and its column.
  const auto x_of = [&](int slot) { return (12.0 + (slot % per_line) * entry) / width; };
  const auto y_of = [&](int row, int slot) {
    const int line = row * lines_per_row + slot / per_line;
    return (14.0 + 20.0 * (lines - 1 - line)) / height;
  };
  const double label_drop = 5.0 / height;
  for (int i = 1; i <= 3; ++i) {
    const SceneColour colour = ClassColour(i);
    AddLegendGlyph(Sphere(5, {0, 0, 0})->GetOutputPort(), x_of(i - 1), y_of(0, i - 1), &colour);
    AddDisplayLabel(kQtlA[i - 1], x_of(i - 1) + 12.0 / width, y_of(0, i - 1) - label_drop, text);
  }
  for (int i = 4; i <= 6; ++i) {
    const SceneColour colour = ClassColour(i - 3);
    AddLegendGlyph(Cube(10, {0, 0, 0})->GetOutputPort(), x_of(i - 1), y_of(0, i - 1), &colour);
    AddDisplayLabel(kQtlD[i - 4], x_of(i - 1) + 12.0 / width, y_of(0, i - 1) - label_drop, text);
  }
  // The four epistasis rows: two glyphs joined by a dashed line, then the label.
  struct Row {
    int type, first, row;
  };
  for (const Row row : {Row{0, 0, 1}, Row{1, 3, 1}, Row{2, 0, 2}, Row{3, 3, 2}}) {
    for (int i = row.first; i < row.first + 3; ++i) {
      const int signif = i - row.first + 1;
      const SceneColour colour = ClassColour(signif);
      const double x = x_of(i), y = y_of(row.row, i);
      for (const double at : {x, x + 40.0 / width}) {
        vtkSmartPointer<vtkPolyDataAlgorithm> source;
        if (row.type == 0) source = Sphere(5, {0, 0, 0});
        if (row.type == 1) source = Cube(10, {0, 0, 0});
        if (row.type == 2) source = Cone(10, 5, {0, 0, 0}, {0, 1, 0});
        if (row.type == 3) {
          auto turn = vtkSmartPointer<vtkTransform>::New();
          turn->RotateX(30);
          auto turned = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
          turned->SetInputConnection(Cylinder(10, 5, {0, 0, 0})->GetOutputPort());
          turned->SetTransform(turn);
          source = turned;
        }
        AddLegendGlyph(source->GetOutputPort(), at, y, &colour);
      }
      AddLegendLine(x + 6.0 / width, y, &colour, kLinkPattern, 1.0);
      AddDisplayLabel(TypeLabel(row.type, signif), x + 52.0 / width, y - label_drop, text);
    }
  }
  // The height the legend takes: its lines and the room above the top one.
  return 14.0 + 20.0 * (lines - 1) + 16.0;
}
