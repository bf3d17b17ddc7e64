// The full form of the QTL link view: every chromosome of the scan at full length, the QTL read
// from the effect tables, a translucent black glyph for an epistatic locus without a main
// effect, links that may end in arrows, and ticks for every marker or for the markers that
// flank the drawn loci.
#include <vtkAppendPolyData.h>
#include <vtkConeSource.h>
#include <vtkCylinderSource.h>
#include <vtkFloatArray.h>
#include <vtkGlyph3D.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkStructuredGrid.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "results/coravel_doc.h"
#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

namespace {

// A chromosome of the full form: the global numbers of its markers, their positions in cM
// from its first marker, and its place.
struct LinkChromosome {
  std::vector<int> markers;
  std::vector<double> positions;
  double y = 0.0;
  double Length() const { return positions.empty() ? 0.0 : positions.back(); }
};

// A drawn locus: its label ("A2", "D3"), position, chromosome and interval.
struct DrawnLocus {
  std::string label;
  double position = 0.0;
  int chr = 0;
  int interval = 0;
};

// The glyph of an arrow head of length 4 e along +x (shaft from -3e to -e, head from -e to
// +e) placed at base and pointing along direction.
vtkSmartPointer<vtkGlyph3D> Arrow(double e, const ScenePoint& base, const ScenePoint& direction) {
  auto shaft = vtkSmartPointer<vtkCylinderSource>::New();
  shaft->SetResolution(10);
  shaft->SetRadius(e / 2);
  shaft->SetHeight(2 * e);
  auto turn = vtkSmartPointer<vtkTransform>::New();
  turn->Identity();
  turn->RotateWXYZ(90, 0, 0, 1);
  turn->Translate(0, 2 * e, 0);
  auto turned = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  turned->SetInputConnection(shaft->GetOutputPort());
  turned->SetTransform(turn);
  auto head = vtkSmartPointer<vtkConeSource>::New();
  head->SetResolution(10);
  head->SetRadius(e);
  head->SetHeight(2 * e);
  auto arrow = vtkSmartPointer<vtkAppendPolyData>::New();
  arrow->AddInputConnection(turned->GetOutputPort());
  arrow->AddInputConnection(head->GetOutputPort());
  arrow->Update();
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->InsertNextPoint(base.data());
  auto vectors = vtkSmartPointer<vtkFloatArray>::New();
  vectors->SetNumberOfComponents(3);
  vectors->InsertNextTuple(direction.data());
  auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
  grid->SetDimensions(1, 1, 1);
  grid->SetPoints(points);
  grid->GetPointData()->SetVectors(vectors);
  auto glyph = vtkSmartPointer<vtkGlyph3D>::New();
  glyph->SetInputData(grid);
  glyph->SetSourceConnection(0, arrow->GetOutputPort());
  glyph->OrientOn();
  glyph->SetScaleFactor(1.0);
  return glyph;
}

}  // namespace

void CPlotScene::DrawQtlLinksFull() {
  StartGraph();
  const TraitEffects* effects = CurrentEffects();
  const std::vector<int> intervals = ScannedIntervals();
  // Links cross the rows of the chromosomes between their ends, and ticks stand beside the
  // values of their neighbours: a line that passes a text keeps three pixels from its box, so
  // that its stroke, as drawn, keeps a clear pixel from the letters wherever the text's place
  // and the line round to whole pixels.
  m_dTextLineClearance = 3.0;

  // The chromosomes: runs of consecutive interval numbers.
  std::vector<LinkChromosome> chromosomes;
  for (std::size_t e = 0; e < intervals.size(); ++e) {
    if (e == 0 || intervals[e] - intervals[e - 1] > 1) chromosomes.emplace_back();
    chromosomes.back().markers.push_back(intervals[e]);
  }
  SizeQtlLinks(static_cast<int>(chromosomes.size()), false);
  for (std::size_t k = 0; k < chromosomes.size(); ++k) {
    LinkChromosome& chr = chromosomes[k];
    chr.markers.push_back(chr.markers.back() + 1);
    chr.positions.push_back(0.0);
    for (std::size_t j = 0; j + 1 < chr.markers.size(); ++j) {
      chr.positions.push_back(chr.positions.back() + IntervalLength(chr.markers[j]));
    }
    chr.y = 0.2 * static_cast<double>(k) * m_dChrSpace;
  }
  const int n = static_cast<int>(chromosomes.size());
  const double cl = m_dChrLength, w = m_dChrWidth, e = m_dEffectSize;
  const double t = 5.0 * m_nZoomEffect;
  // The room between a tick's or a leader's end and the text it points at.
  const double text_gap = 0.3 * t;
  const SceneColour text = TextColour(), line = LineColour();
  const auto on_map = [n](int chr) { return chr >= 1 && chr <= n; };
  // Every caption of a chromosome stays in its row.
  std::vector<RowCaption> row_captions;
  const auto in_row = [&row_captions](vtkActor2D* caption, double chr_y) {
    row_captions.push_back({caption, chr_y, false});
  };

  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> left_of = AlignedText(2, 1);
  for (std::size_t k = 0; k < chromosomes.size(); ++k) {
    const LinkChromosome& chr = chromosomes[k];
    // The chromosomes keep the texts off them.
    m_aTextObstacles.push_back(
        AddZCylinder({0, chr.y, chr.Length() * cl / 2}, chr.Length() * cl, w, {0.4, 0.4, 0.4}));
    // The chromosome's name before its foot, as the compressed form names its groups, clear of
    // it by the chromosome's thickness.
    row_captions.push_back(
        {AddWorldLabel("Ch" + std::to_string(k + 1), {0, chr.y, -2 * w}, text, left_of), chr.y,
         true});
  }

  // Ticks of one marker at position p of a chromosome, its label raised to `next` where it
  // would crowd the one below; appends the position and name captions to draw.
  struct Caption {
    std::string text;
    ScenePoint at;
    double chr_y = 0.0;  // the chromosome's place
  };
  std::vector<Caption> position_captions, name_captions;
  const auto marker_ticks = [&](LineSet& set, const LinkChromosome& chr, std::size_t j,
                                double& next, double step) {
    const double p = chr.positions[j];
    const double q = next < p ? p : next;
    next = q + step;
    const double zp = p * cl, zl = q * cl;
    const int p0 = set.AddPoint({0, chr.y - w, zp});
    const int p1 = set.AddPoint({0, chr.y - w - t, zp});
    const int p2 = set.AddPoint({0, chr.y + w, zp});
    const int p3 = set.AddPoint({0, chr.y + w + t, zp});
    const int p4 = set.AddPoint({0, chr.y - w - 2 * t, zl});
    const int p5 = set.AddPoint({0, chr.y + w + 2 * t, zl});
    set.AddLine(p0, p1);
    set.AddLine(p2, p3);
    // The texts of every marker stand over the chromosome: below it the tick alone, which
    // leaves the room to the texts of the chromosome below.
    if (!m_bShowMDText) set.AddLine(p1, p4);
    set.AddLine(p3, p5);
    position_captions.push_back({FormatOne(p), {0, chr.y - w - 2 * t - text_gap, zl}, chr.y});
    name_captions.push_back({MarkerName(chr.markers[j]), {0, chr.y + w + 2 * t + text_gap, zl}});
  };
  LineSet all_ticks;
  for (const LinkChromosome& chr : chromosomes) {
    double next = 0.0;
    for (std::size_t j = 0; j < chr.markers.size(); ++j) marker_ticks(all_ticks, chr, j, next, 5.0);
  }
  KeepTextsOff(LineActor(all_ticks, &line, 1.0, true, m_bShowAllMarkers != 0));
  // Positions hang centred below the ends of their leaders and names stand centred above
  // theirs, so that no leader runs into a digit or a letter.
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> hung = AlignedText(1, 2);
  vtkSmartPointer<vtkTextProperty> raised = AlignedText(1, 0);
  // A position is written once per chromosome: a marker, a QTL's position and a range end at
  // the same place share one caption.
  std::set<std::pair<double, std::string>> written;
  // Every marker's name and position stand together over the chromosome, the name above the
  // position: with many chromosomes, positions below one chromosome and names above the next
  // would share the room between them and read as each other's.
  if (m_bShowMDText) {
    for (std::size_t k = 0; k < name_captions.size(); ++k) {
      const Caption& position = position_captions[k];
      written.insert({position.chr_y, position.text});
      const ScenePoint& b = name_captions[k].at;
      in_row(AddWorldLabel(name_captions[k].text + "\n" + position.text,
                           {b[0], b[1], position.at[2]}, {1, 1, 1}, raised),
             position.chr_y);
    }
  }

  const auto first_caption = [&written](const LinkChromosome& chr, const std::string& caption) {
    return written.insert({chr.y, caption}).second;
  };
  // A tick of length `length` out from `from` below a chromosome at z, with its caption.
  const auto tick = [&](const LinkChromosome& chr, double from, double length, double z,
                        double value, bool smooth) {
    const std::string caption = FormatOne(value);
    if (!first_caption(chr, caption)) return;
    LineSet set;
    set.AddSegment({0, chr.y - from, z}, {0, chr.y - from - length, z});
    KeepTextsOff(LineActor(set, &line, 1.0, smooth, true));
    in_row(AddWorldLabel(caption, {0, chr.y - from - length - text_gap, z}, text, hung), chr.y);
  };
  std::vector<DrawnLocus> loci;
  std::vector<vtkSmartPointer<vtkActor>> glyphs;  // the glyph of each drawn locus
  if (!m_bNotShowEffect && effects != nullptr) {
    static const char* const kA[] = {"", "A", "AE", "AAE"};
    static const char* const kD[] = {"", "D", "DE", "DDE"};
    for (const QtlEffectRow& row : effects->qtl) {
      const EffectLocus& locus = row.locus;
      if (!on_map(locus.chromosome)) continue;
      const LinkChromosome& chr = chromosomes[locus.chromosome - 1];
      const double zq = locus.position * cl;
      const std::array<int, 2> cls = QtlItemClasses(row.effects);
      const std::string number = std::to_string(locus.chromosome);
      for (int kind = 0; kind < 2; ++kind) {
        if (cls[kind] == 0) continue;
        const std::string label = kind == 0 ? "A" : "D";
        glyphs.push_back(AddQtlGlyph(label, {0, chr.y, zq}, cls[kind]));
        // A cube around the sphere of the same QTL is drawn as its edges.
        if (kind == 1 && cls[0] != 0) OutlineGlyph(glyphs.back());
        loci.push_back({label + number, locus.position, locus.chromosome, locus.interval});
      }
      // The names stand over the glyph, the dominance name over the additive one.
      if (m_bShowEffectName) {
        const double top = chr.y + (cls[1] != 0 ? 0.5 * m_dEffectSize2 : e);
        if (cls[0] != 0) {
          in_row(AddWorldLabel(kA[cls[0]], {0, top, zq}, ClassColour(cls[0]), raised), chr.y);
        }
        if (cls[1] != 0) {
          const double d_top = cls[0] != 0 ? top + 3 * t : top;
          in_row(AddWorldLabel(kD[cls[1]], {0, d_top, zq}, ClassColour(cls[1]), raised), chr.y);
        }
      }
      if (m_bShowQtlPos) tick(chr, e, t, zq, locus.position, true);
      if (m_bShowQtlPosSI) {
        tick(chr, e, t, locus.range_low * cl, locus.range_low, true);
        tick(chr, e, t, locus.range_high * cl, locus.range_high, true);
        AddSupportSleeve(0, chr.y, locus.range_low * cl, locus.range_high * cl);
      }
    }
  }

  // Links, in the order AA, AD, DA, DD of each epistasis row; their glyph actors go to the
  // QTL actors for the picks, the pair arrays name them.
  std::vector<double> offset(static_cast<std::size_t>(n) + 1, 4.0 * m_nZoomEffect);
  int counter = 0;
  const auto find = [&loci](const std::string& label, double position) {
    for (std::size_t k = 0; k < loci.size(); ++k) {
      if (loci[k].label == label && loci[k].position == position) return static_cast<int>(k);
    }
    return -1;
  };
  static const char* const kPairs[4] = {"AA", "AD", "DA", "DD"};
  // A bracket's caption stands over its top; a caption of a link between chromosomes beside
  // the link's middle, where the spacing of the texts moves it clear of the line.
  vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
  const std::vector<EpiEffectRow> no_rows;
  // The names of links between chromosomes, written after the captions of the rows, which
  // have the first claim on the room.
  std::vector<std::pair<std::string, std::array<ScenePoint, 2>>> cross_names;
  for (const EpiEffectRow& row : effects != nullptr ? effects->epistasis : no_rows) {
    const EffectLocus& li = row.locus_i;
    const EffectLocus& lj = row.locus_j;
    if (!on_map(li.chromosome) || !on_map(lj.chromosome)) continue;
    const std::array<int, 4> cls = PairItemClasses(row.effects);
    bool marked_i = false, marked_j = false;
    for (int type = 0; type < 4; ++type) {
      const int s = cls[type];
      if (s == 0) continue;
      const std::string x(1, kPairs[type][0]), y(1, kPairs[type][1]);
      const std::string caption = LinkCaption(x, y, s);
      // Each end is the glyph of a drawn locus with the same label at the same position, or
      // a new translucent black glyph.
      const EffectLocus* ends[2] = {&li, &lj};
      const std::string labels[2] = {x + std::to_string(li.chromosome),
                                     y + std::to_string(lj.chromosome)};
      std::vector<int>* pair_arrays[2] = {&m_aPairFirst, &m_aPairSecond};
      int found[2];
      bool settled[2];
      for (int side = 0; side < 2; ++side) {
        found[side] = find(labels[side], ends[side]->position);
        settled[side] = found[side] >= 0 && static_cast<std::size_t>(found[side]) < glyphs.size();
        if (settled[side]) {
          m_pQtlActors->AddItem(glyphs[found[side]]);
          pair_arrays[side]->push_back(counter++);
        } else if (found[side] < 0) {
          loci.push_back(
              {labels[side], ends[side]->position, ends[side]->chromosome, ends[side]->interval});
          (side == 0 ? marked_i : marked_j) = true;
        }
      }
      ScenePoint centres[2];
      for (int side = 0; side < 2; ++side) {
        const LinkChromosome& chr = chromosomes[ends[side]->chromosome - 1];
        centres[side] = QtlGlyphCentre(labels[side], {0, chr.y, ends[side]->position * cl});
      }
      for (int side = 0; side < 2; ++side) {
        // A new end, or the second end of a pair whose first end is the same new locus.
        if (settled[side]) continue;
        std::size_t glyph_index = found[side] >= 0 ? static_cast<std::size_t>(found[side]) : 0;
        if (found[side] < 0) {
          const LinkChromosome& chr = chromosomes[ends[side]->chromosome - 1];
          vtkSmartPointer<vtkActor> glyph =
              AddQtlGlyph(labels[side], {0, chr.y, ends[side]->position * cl}, 0);
          glyph->GetProperty()->SetColor(0, 0, 0);
          glyph->GetProperty()->SetOpacity(m_dOpacity);
          glyphs.push_back(glyph);
          glyph_index = glyphs.size() - 1;
        }
        m_pQtlActors->AddItem(glyphs[glyph_index]);
        pair_arrays[side]->push_back(counter++);
      }
      const ScenePoint& p1 = centres[0];
      const ScenePoint& p2 = centres[1];
      std::vector<ScenePoint> path;
      ScenePoint caption_at, base, direction;
      if (li.chromosome == lj.chromosome) {
        const double o = offset[li.chromosome];
        path = {p1, {p1[0], p1[1] + o, p1[2]}, {p2[0], p2[1] + o, p2[2]}, p2};
        offset[li.chromosome] += 2.0;
        // The head lies along the bracket's top, pointing at the corner over the second
        // locus: pointing down, it stood where that locus' marker names itself. The name
        // stands over the middle of the top that the arrow leaves free, where there is one.
        const double toward = p2[2] >= p1[2] ? 1.0 : -1.0;
        base = {p2[0], p2[1] + o, p2[2] - toward * e};
        direction = {0, 0, toward * e};
        const double tail = p2[2] - toward * 4 * e;
        const double free_z = (tail - p1[2]) * toward > 0 ? (p1[2] + tail) / 2
                                                          : (p1[2] + p2[2]) / 2;
        caption_at = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2 + o, free_z};
      } else {
        path = {p1, p2};
        const double length =
            std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                      (p2[2] - p1[2]) * (p2[2] - p1[2]));
        const ScenePoint unit = {(p2[0] - p1[0]) / length, (p2[1] - p1[1]) / length,
                                 (p2[2] - p1[2]) / length};
        base = {p2[0] - 2 * e * unit[0], p2[1] - 2 * e * unit[1], p2[2] - 2 * e * unit[2]};
        direction = {e * unit[0], e * unit[1], e * unit[2]};
      }
      auto arrow_mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
      arrow_mapper->SetInputConnection(Arrow(e, base, direction)->GetOutputPort());
      arrow_mapper->ScalarVisibilityOff();
      auto arrow = vtkSmartPointer<vtkActor>::New();
      arrow->SetMapper(arrow_mapper);
      arrow->GetProperty()->SetColor(ClassColour(s).data());
      AddLinkPath(path, s);
      m_aPairType.push_back(s);
      if (m_bShowArrow) {
        m_pRenderer->AddActor(arrow);
        m_aTextObstacles.push_back(arrow);
      }
      if (m_bShowEpiName) {
        // A bracket's name belongs to its chromosome's row; a link between chromosomes is named
        // between rows.
        if (li.chromosome == lj.chromosome) {
          in_row(AddWorldLabel(caption, caption_at, text, raised),
                 chromosomes[li.chromosome - 1].y);
        } else {
          cross_names.push_back({caption, {p1, p2}});
        }
      }
    }
    // The marks of loci this row drew first: from the chromosome's surface, 8 long.
    const EffectLocus* marked[2] = {marked_i ? &li : nullptr, marked_j ? &lj : nullptr};
    if (m_bShowQtlPos) {
      for (const EffectLocus* locus : marked) {
        if (locus != nullptr) {
          tick(chromosomes[locus->chromosome - 1], w, 8, locus->position * cl, locus->position,
               false);
        }
      }
    }
    if (m_bShowQtlPosSI) {
      for (const EffectLocus* locus : marked) {
        if (locus == nullptr) continue;
        const LinkChromosome& chr = chromosomes[locus->chromosome - 1];
        tick(chr, w, 8, locus->range_low * cl, locus->range_low, false);
        tick(chr, w, 8, locus->range_high * cl, locus->range_high, false);
        AddSupportSleeve(0, chr.y, locus->range_low * cl, locus->range_high * cl);
      }
    }
  }

  // By default, ticks and captions only for the two markers that flank each drawn locus.
  if (!m_bShowAllMarkers && !m_bShowMDText) {
    std::vector<DrawnLocus> flanked;
    for (const DrawnLocus& locus : loci) {
      const bool seen = std::any_of(flanked.begin(), flanked.end(), [&](const DrawnLocus& f) {
        return f.chr == locus.chr && f.interval == locus.interval;
      });
      if (!seen) flanked.push_back(locus);
    }
    std::stable_sort(flanked.begin(), flanked.end(), [](const DrawnLocus& a, const DrawnLocus& b) {
      return a.chr != b.chr ? a.chr < b.chr : a.interval < b.interval;
    });
    LineSet flanks;
    position_captions.clear();
    name_captions.clear();
    double next = 0.0;
    for (std::size_t k = 0; k < flanked.size(); ++k) {
      const DrawnLocus& locus = flanked[k];
      const LinkChromosome& chr = chromosomes[locus.chr - 1];
      // An interval the chromosome does not list has no flanking markers to mark.
      if (locus.interval < 1 || locus.interval + 1 > static_cast<int>(chr.markers.size())) continue;
      if (k == 0 || locus.chr != flanked[k - 1].chr) next = 0.0;
      const bool left_drawn =
          k > 0 && flanked[k - 1].chr == locus.chr && flanked[k - 1].interval == locus.interval - 1;
      const double step = 5.0 * m_nZoomEffect;
      if (!left_drawn) marker_ticks(flanks, chr, locus.interval - 1, next, step);
      marker_ticks(flanks, chr, locus.interval, next, step);
    }
    for (std::size_t k = 0; k < position_captions.size(); ++k) {
      const ScenePoint& a = position_captions[k].at;
      const ScenePoint& b = name_captions[k].at;
      SetupLabelText();
      const bool own =
          written.insert({position_captions[k].chr_y, position_captions[k].text}).second;
      const double chr_y = position_captions[k].chr_y;
      if (own) in_row(AddWorldLabel(position_captions[k].text, a, text, hung), chr_y);
      in_row(AddWorldLabel(name_captions[k].text, {b[0], b[1], a[2]}, text, raised), chr_y);
    }
    KeepTextsOff(LineActor(flanks, &line, 1.0, true, true));
  }
  BandLinkRows(row_captions, n);
  for (const auto& [caption, ends] : cross_names) {
    AddCrossLinkCaption(caption, ends[0], ends[1], beside);
  }
  DrawQtlLinksLegend();
  FinishQtlLinks();
}
