// The compressed form of the QTL link view: only the chromosomes that carry QTL, and on them
// only the stretches of intervals that hold a support range; every left-out run of intervals
// is a dotted gap symbol of fixed length, so that distant QTL of a long chromosome sit close.
#include <vtkProperty.h>

#include <algorithm>
#include <set>
#include <utility>

#include "results/coravel_doc.h"
#include "graphs/effect_names.h"
#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "graphs/scene_text.h"

void CPlotScene::DrawQtlLinksCompressed() {
  StartGraph();
  // Items on a chromosome the scan does not list have no map to stand on; they are left out,
  // so that the QTL actors stay in step with the items for the picks.
  const int listed = static_cast<int>(std::min(m_aChrFirstIntv.size(), m_aChrIntvCount.size()));
  m_aEffectItems.erase(std::remove_if(m_aEffectItems.begin(), m_aEffectItems.end(),
                                      [listed](const CEffectItem& item) {
                                        return item.m_nChr < 1 || item.m_nChr > listed;
                                      }),
                       m_aEffectItems.end());
  std::vector<CEffectItem>& items = m_aEffectItems;

  // Groups: the chromosomes that carry items, in the order they first occur.
  std::vector<int> group(static_cast<std::size_t>(listed) + 1, -1);
  std::vector<int> group_chr;
  for (const CEffectItem& item : items) {
    if (group[item.m_nChr] < 0) {
      group[item.m_nChr] = static_cast<int>(group_chr.size());
      group_chr.push_back(item.m_nChr);
    }
  }
  const bool sized = SizeQtlLinks(static_cast<int>(group_chr.size()), true);
  const double cl = m_dChrLength, w = m_dChrWidth;
  const double t = 5.0 * m_nZoomEffect;
  // The room between a tick's or a leader's end and the text it points at.
  const double text_gap = 0.3 * t;
  const double u = sized ? 10.0 * m_nZoomEffect : 5.0 * m_nZoomEffect;
  const auto group_y = [this](int g) { return 0.2 * g * m_dChrSpace; };
  // Every caption of a chromosome stays in its row.
  const int rows = static_cast<int>(group_chr.size());
  std::vector<RowCaption> row_captions;
  const auto in_row = [&row_captions](vtkActor2D* caption, double chr_y) {
    row_captions.push_back({caption, chr_y, false});
  };
  const SceneColour text = TextColour();
  const SceneColour axis = {ColourChannel(m_nAxisColor[0]), ColourChannel(m_nAxisColor[1]),
                            ColourChannel(m_nAxisColor[2])};

  // The captions take the text colour whatever an earlier graph left in the text property.
  SetupLabelText();
  for (std::size_t g = 0; g < group_chr.size(); ++g) {
    const std::string caption = "Ch" + std::to_string(group_chr[g]);
    const double y = group_y(static_cast<int>(g));
    row_captions.push_back(
        {AddWorldLabel(caption, {0, y, -(2.0 / 3.0) * caption.size() * u}, text), y, true});
  }

  // Interval j (from 1) of chromosome c and the position of its local marker m in cM.
  const auto d = [this](int c, int j) { return IntervalLength(m_aChrFirstIntv[c - 1] + j - 1); };
  const auto pos = [&d](int c, int m) {
    double sum = 0.0;
    for (int j = 1; j < m; ++j) sum += d(c, j);
    return sum;
  };

  // Stretches along each group: a gap symbol (3 cM of world length) takes the place of every
  // left-out run of intervals.
  LineSet gaps;
  const auto gap = [&gaps, cl](double y, double from) {
    gaps.AddSegment({0, y, from}, {0, y, from + 3 * cl});
  };
  double z_start = 0.0, z_end = 0.0, cm_end = 0.0;
  int stretch_end = 0;  // the last interval of the current stretch
  // The chromosome's stretches keep the texts off them.
  const auto stretch = [&](double y) {
    m_aTextObstacles.push_back(
        AddZCylinder({0, y, (z_start + z_end) / 2}, z_end - z_start, w, {0.4, 0.4, 0.4}));
  };
  const auto close_chromosome = [&](int c) {
    const double y = group_y(group[c]);
    stretch(y);
    if (stretch_end < m_aChrIntvCount[c - 1]) gap(y, z_end);
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    CEffectItem& item = items[k];
    const int c = item.m_nChr;
    const int left = item.m_nRangeLeftIntv, right = item.m_nRangeRightIntv;
    const double y = group_y(group[c]);
    item.m_dX = 0.0;
    item.m_dY = y;
    if (k == 0 || c != items[k - 1].m_nChr) {
      if (k > 0) close_chromosome(items[k - 1].m_nChr);
      const double lc = pos(c, left);
      cm_end = pos(c, right + 1);
      z_start = 3 * cl;
      z_end = (cm_end - lc + 3) * cl;
      item.m_dZ = (item.m_dPosition - lc + 3) * cl;
      if (left > 1) gap(y, 0.0);
      stretch_end = right;
    } else if (left <= stretch_end + 1) {
      for (int j = stretch_end + 1; j <= right; ++j) {
        z_end += d(c, j) * cl;
        cm_end += d(c, j);
      }
      item.m_dZ = (item.m_dPosition - cm_end) * cl + z_end;
      stretch_end = std::max(stretch_end, right);
    } else {
      gap(y, z_end);
      stretch(y);
      double lc = cm_end;
      for (int j = stretch_end + 1; j < left; ++j) lc += d(c, j);
      z_start = z_end = z_end + 3 * cl;
      item.m_dZ = (item.m_dPosition - lc) * cl + z_end;
      for (int j = left; j <= right; ++j) z_end += d(c, j) * cl;
      cm_end = pos(c, right + 1);
      stretch_end = right;
    }
    item.m_dAnchorZ = z_end;
    item.m_dAnchorCM = cm_end;
  }
  if (!items.empty()) close_chromosome(items.back().m_nChr);
  LineSet dotted;
  for (std::size_t p = 0; p + 1 < gaps.Points().size(); p += 2) {
    dotted.AddStippled(gaps.Points()[p], gaps.Points()[p + 1], 0x8888, 2);
  }
  KeepTextsOff(LineActor(dotted, &axis, 1.0, false, true));

  // An item at the same place as the one before it is the dominance item of a QTL that has an
  // additive one: its cube stands around the sphere as edges, which leave the sphere's colour
  // as it is.
  const auto repeated = [&items](std::size_t k) {
    return k > 0 && items[k - 1].m_nChr == items[k].m_nChr &&
           items[k - 1].m_nInterval == items[k].m_nInterval &&
           items[k - 1].m_dPosition == items[k].m_dPosition;
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CEffectItem& item = items[k];
    vtkSmartPointer<vtkActor> glyph =
        AddQtlGlyph(item.m_strLabel, {item.m_dX, item.m_dY, item.m_dZ}, item.m_nSignif);
    if (repeated(k)) OutlineGlyph(glyph);
    m_pQtlActors->AddItem(glyph);
  }

  // A value is written once per chromosome: a marker's position, a QTL's position and a range
  // end at the same place share one caption. Captions hang centred below their ticks, names
  // stand centred above theirs, so that no tick runs into a digit.
  std::set<std::pair<int, std::string>> written;
  const auto first_caption = [&written](int c, const std::string& caption) {
    return written.insert({c, caption}).second;
  };
  SetupLabelText();
  vtkSmartPointer<vtkTextProperty> hung = AlignedText(1, 2);
  vtkSmartPointer<vtkTextProperty> raised = AlignedText(1, 0);

  // Ticks of the markers each item marks, with labels that climb where they would crowd.
  LineSet ticks;
  double next = 0.0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CEffectItem& item = items[k];
    const int c = item.m_nChr;
    if (k > 0 && c != items[k - 1].m_nChr) next = 0.0;
    const double x = item.m_dX, y = item.m_dY;
    for (int m = item.m_nFirstMarker; m <= item.m_nLastMarker; ++m) {
      const double p = pos(c, m);
      const double z = item.m_dAnchorZ + (p - item.m_dAnchorCM) * cl;
      const double zl = next < z ? z : next;
      next = zl + 5.0 * m_nZoomEffect * cl;
      const int p0 = ticks.AddPoint({x, y - w, z});
      const int p1 = ticks.AddPoint({x, y - w - t, z});
      const int p2 = ticks.AddPoint({x, y + w, z});
      const int p3 = ticks.AddPoint({x, y + w + t, z});
      const int p4 = ticks.AddPoint({x, y - w - 2 * t, zl});
      const int p5 = ticks.AddPoint({x, y + w + 2 * t, zl});
      ticks.AddLine(p0, p1);
      ticks.AddLine(p2, p3);
      ticks.AddLine(p1, p4);
      ticks.AddLine(p3, p5);
      if (first_caption(c, FormatOne(p))) {
        in_row(AddWorldLabel(FormatOne(p), {x, y - w - 2 * t - text_gap, zl}, text, hung), y);
      }
      in_row(AddWorldLabel(MarkerName(m_aChrFirstIntv[c - 1] + m - 1),
                           {x, y + w + 2 * t + text_gap, zl}, text, raised),
             y);
    }
  }
  KeepTextsOff(LineActor(ticks, &axis, 1.0, false, true));

  // Positions and support ranges, once per QTL (a dominance item repeats its additive one).
  if (m_bShowQtlPos) {
    LineSet marks;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (repeated(k)) continue;
      const CEffectItem& item = items[k];
      marks.AddSegment({item.m_dX, item.m_dY, item.m_dZ},
                       {item.m_dX, item.m_dY - 1.5 * t, item.m_dZ});
      if (first_caption(item.m_nChr, FormatOne(item.m_dPosition))) {
        in_row(AddWorldLabel(FormatOne(item.m_dPosition),
                             {item.m_dX, item.m_dY - 1.5 * t - text_gap, item.m_dZ}, text, hung),
               item.m_dY);
      }
    }
    KeepTextsOff(LineActor(marks, &axis, 1.0, false, true));
  }
  if (m_bShowQtlPosSI) {
    LineSet marks;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (repeated(k)) continue;
      const CEffectItem& item = items[k];
      const double z_left = item.m_dAnchorZ + (item.m_dRangeLeft - item.m_dAnchorCM) * cl;
      const double z_right = item.m_dAnchorZ + (item.m_dRangeRight - item.m_dAnchorCM) * cl;
      for (const auto& [z, cm] :
           {std::pair{z_left, item.m_dRangeLeft}, std::pair{z_right, item.m_dRangeRight}}) {
        marks.AddSegment({item.m_dX, item.m_dY - w, z}, {item.m_dX, item.m_dY - w - t, z});
        if (first_caption(item.m_nChr, FormatOne(cm))) {
          in_row(AddWorldLabel(FormatOne(cm), {item.m_dX, item.m_dY - w - t - text_gap, z}, text,
                               hung),
                 item.m_dY);
        }
      }
      AddSupportSleeve(item.m_dX, item.m_dY, z_left, z_right);
    }
    KeepTextsOff(LineActor(marks, &axis, 1.0, false, true));
  }

  // Links: brackets on the +y side between QTL of one chromosome, each further out.
  std::vector<double> offset(static_cast<std::size_t>(listed) + 1,
                             2.0 * m_nZoomEffect + m_dEffectSize);
  const auto index_of = [&items](const CEffectItem& wanted) {
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k] == wanted) return static_cast<int>(k);
    }
    return -1;
  };
  // A bracket's caption stands over its top; a caption of a link between chromosomes beside
  // the link's middle, where the spacing of the texts moves it clear of the line.
  vtkSmartPointer<vtkTextProperty> beside = AlignedText(0, 1);
  for (const CEffectPair& pair : m_aEffectPairs) {
    const int i1 = index_of(pair.m_first), i2 = index_of(pair.m_second);
    if (i1 < 0 || i2 < 0) continue;
    const CEffectItem& a = items[i1];
    const CEffectItem& b = items[i2];
    const ScenePoint p1 = QtlGlyphCentre(a.m_strLabel, {a.m_dX, a.m_dY, a.m_dZ});
    const ScenePoint p2 = QtlGlyphCentre(b.m_strLabel, {b.m_dX, b.m_dY, b.m_dZ});
    ScenePoint caption_at;
    const bool bracket = a.m_nChr == b.m_nChr;
    if (bracket) {
      const double o = offset[a.m_nChr];
      AddLinkPath({p1, {p1[0], p1[1] + o, p1[2]}, {p2[0], p2[1] + o, p2[2]}, p2}, pair.m_nSignif);
      caption_at = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2 + o, (p1[2] + p2[2]) / 2};
      offset[a.m_nChr] += 2.0 * m_nZoomEffect;
    } else {
      AddLinkPath({p1, p2}, pair.m_nSignif);
    }
    if (m_bShowEpiName) {
      // A bracket's name belongs to its chromosome's row; a link between chromosomes is named
      // between rows.
      const std::string caption = LinkCaption(a.m_strLabel, b.m_strLabel, pair.m_nSignif);
      if (bracket) {
        in_row(AddWorldLabel(caption, caption_at, text, raised), a.m_dY);
      } else {
        AddCrossLinkCaption(caption, p1, p2, beside);
      }
    }
  }
  BandLinkRows(row_captions, rows);
  DrawQtlLinksLegend();
  FinishQtlLinks();
}
