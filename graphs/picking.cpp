// Picking in the graphs: the pick reaction of each plot kind, the mapping of a picked world
// point back to map positions and F values, the red pick label, and the epistatic links of a
// picked QTL in the QTL link view.
#include <vtkCoordinate.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "graphs/line_set.h"
#include "graphs/plot_scene.h"
#include "numerics/error.h"

// Styles the hidden red pick label and swaps the picker's end-of-pick observer for one whose
// reaction is chosen from m_nKind (and m_bShowOmitted) at the time of the call, so a graph of
// another kind needs another call before its picks act on it.
void CPlotScene::SetPickCallback() {
  vtkTextProperty* prop = m_pPickMapper->GetTextProperty();
  prop->SetFontFamilyToArial();
  prop->SetFontSize(10);
  prop->BoldOn();
  prop->ShadowOn();
  prop->SetColor(1, 0, 0);
  m_pPickActor->VisibilityOff();
  m_pPickActor->SetMapper(m_pPickMapper);

  // The old observer goes before a new one is added, so each pick runs at most one reaction;
  // m_bObserverSet keeps a picker that never had one from being asked to remove it.
  if (m_bObserverSet && m_pPickCommand) m_pPicker->RemoveObserver(m_pPickCommand);
  m_pPickCommand = nullptr;
  m_bObserverSet = 0;
  // The marker strips and effect plots map no picked point back to data values: a pick on
  // them shows nothing (and no reaction of an earlier graph acts on their scene).
  if (m_nKind >= kMarkerStrip && m_nKind <= kEffectRing) return;
  auto command = vtkSmartPointer<vtkCallbackCommand>::New();
  switch (m_nKind) {
    case kMI:
    case kMII2D:
    case kQTL:
    case kEpi2D:
      command->SetCallback(&CPlotScene::OnPick2D);
      break;
    case kQtlLinks:
      command->SetCallback(m_bShowOmitted ? &CPlotScene::OnPickLinkEffects
                                          : &CPlotScene::OnPickLinkPairs);
      break;
    default:
      command->SetCallback(&CPlotScene::OnPick3D);
      break;
  }
  // The scene travels as client data; RunReaction casts it back inside the static callbacks.
  command->SetClientData(this);
  m_pPicker->AddObserver(vtkCommand::EndPickEvent, command, 0.0f);
  m_pPickCommand = command;
  if (m_pInteractor != nullptr) m_pInteractor->SetPicker(m_pPicker);
  m_pRenderer->AddViewProp(m_pPickActor);
  m_bObserverSet = 1;
}

namespace {

// The last segment j (searching from the end) whose plotted start lies at or before value;
// the first segment for a value before every start.
std::size_t SegmentOf(const std::vector<double>& plotted, double value) {
  // Counting j down with `j-- > 0` stops at 0 without wrapping the unsigned index. With plotted
  // {0, 50, 120}: value 60 gives 1, value 120 gives 2, value -5 gives 0.
  for (std::size_t j = plotted.size(); j-- > 0;) {
    if (value >= plotted[j]) return j;
  }
  return 0;
}

// A position on the concatenated map made a position on its chromosome.
double OnChromosome(double position, const std::vector<double>& chr_end) {
  // chr_end holds the chromosomes' ends in running sums; each span is half-open. With {0, 100,
  // 180}, position 130 gives 30; a position at or past 180, or before 0, comes back unchanged.
  for (std::size_t m = 0; m + 1 < chr_end.size(); ++m) {
    if (chr_end[m] <= position && position < chr_end[m + 1]) return position - chr_end[m];
  }
  return position;
}

}  // namespace

void CPlotScene::PickToData(const ScenePoint& p, ScenePoint& d) const {
  switch (m_nKind) {
    case kMI:
    case kQTL:
      // World height becomes an F value and width becomes a map position by the plot's scales;
      // with m_dPlotH 100 and m_dMaxF 20, p[0] = 50 reads 10. A choice of 0 plots the chromosomes
      // end to end, so the position is taken back onto its own chromosome.
      d[0] = p[0] * m_dMaxF / m_dPlotH;
      d[1] = p[1] * m_dAspect * m_dTotalLen / m_dPlotH;
      d[2] = p[2];
      if (m_nChrChoice == 0) d[1] = OnChromosome(d[1], m_aChrEnd);
      return;
    case kMII2D:
    case kMII3D:
      // The cells of these plots are whole units wide, so truncation gives the cell's index; only
      // the 3D plot scales its height back by m_dZScale / m_dPlotH.
      d[0] = std::trunc(p[0]);
      d[1] = std::trunc(p[1]);
      d[2] = m_nKind == kMII2D ? p[2] : p[2] * m_dZScale / m_dPlotH;
      return;
    case kEpi2D:
    case kEpi3D: {
      // SegmentOf returns 0 on an empty list, so empty work arrays leave d as it came. A segment
      // starting at plotted 40 with map start 75 turns p[1] = 50 into 85 before OnChromosome.
      if (m_aWorkA.empty() || m_aWorkC.empty()) return;
      const std::size_t j = SegmentOf(m_aWorkA, p[1]);
      d[1] = OnChromosome(p[1] + m_aWorkB[j] - m_aWorkA[j], m_aChrEnd);
      const std::size_t i = SegmentOf(m_aWorkC, p[0]);
      d[0] = OnChromosome(p[0] + m_aWorkD[i] - m_aWorkC[i], m_aChrEnd);
      d[2] = m_nKind == kEpi2D ? p[2] : p[2] * m_dZScale / m_dPlotH;
      return;
    }
    // These kinds map nothing back: d keeps what the caller passed in.
    case kMarkerStrip:
    case kQtlEffects:
    case kEpiEffects:
    case kGeneticMap:
    case kEffectRing:
    case kQtlLinks:
      return;
    default:
      // The error reaches RunReaction, which shows it as a message.
      throw Error("A pick on a graph of the unknown kind " + std::to_string(m_nKind) + ".");
  }
}

void CPlotScene::MissedPick() {
  // A key pressed over an empty part of a graph is no error: the label of an earlier pick goes,
  // and the status bar says that nothing was picked.
  m_pPickActor->VisibilityOff();
  if (m_showPick) m_showPick(kNothingPicked);
}

void CPlotScene::ShowPickLabel(vtkIdType cell_id, const ScenePoint& p, bool three_d) {
  // A negative cell id means the pick hit no cell.
  if (cell_id < 0) {
    MissedPick();
    return;
  }
  ScenePoint d = {0, 0, 0};
  PickToData(p, d);
  char text[128];
  if (three_d) {
    // The map position d[1] is printed before the value d[0].
    std::snprintf(text, sizeof text, "%.1f,%.1f,%.1f", d[1], d[0], d[2]);
  } else {
    std::snprintf(text, sizeof text, "%.1f,%.1f", d[1], d[0]);
  }
  m_pPickMapper->SetInput(text);
  if (m_showPick) m_showPick(text);
  // Anchored in world coordinates, the label stays at the picked point when the camera moves.
  m_pPickActor->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  m_pPickActor->GetPositionCoordinate()->SetValue(p[0], p[1], p[2]);
  m_pPickActor->VisibilityOn();
}

namespace {

// Runs a pick reaction of the scene; an error inside it is shown, never thrown through VTK.
template <typename Reaction>
void RunReaction(void* client_data, Reaction reaction) {
  // VTK calls this from its callback machinery, so a std::exception must end here; other exception
  // types are not caught.
  auto* scene = static_cast<CPlotScene*>(client_data);
  try {
    reaction(*scene);
  } catch (const std::exception& error) {
    scene->ShowMessage(error.what());
  }
}

}  // namespace

void CPlotScene::OnPick2D(vtkObject* caller, unsigned long, void* client_data, void*) {
  // A caller that is not a cell picker gives null, and the pick is ignored.
  auto* picker = vtkCellPicker::SafeDownCast(caller);
  if (picker == nullptr) return;
  RunReaction(client_data, [picker](CPlotScene& scene) {
    ScenePoint p;
    picker->GetPickPosition(p.data());
    scene.ShowPickLabel(picker->GetCellId(), p, false);
  });
}

void CPlotScene::OnPick3D(vtkObject* caller, unsigned long, void* client_data, void*) {
  auto* picker = vtkCellPicker::SafeDownCast(caller);
  if (picker == nullptr) return;
  RunReaction(client_data, [picker](CPlotScene& scene) {
    ScenePoint p;
    picker->GetPickPosition(p.data());
    scene.ShowPickLabel(picker->GetCellId(), p, true);
  });
}

void CPlotScene::OnPickLinkPairs(vtkObject* caller, unsigned long, void* client_data, void*) {
  auto* picker = vtkCellPicker::SafeDownCast(caller);
  if (picker == nullptr) return;
  RunReaction(client_data, [picker](CPlotScene& scene) {
    // The link views need the picked actor, not the picked point.
    scene.ShowLinkPairs(picker->GetCellId(), picker->GetActor());
  });
}

void CPlotScene::OnPickLinkEffects(vtkObject* caller, unsigned long, void* client_data, void*) {
  auto* picker = vtkCellPicker::SafeDownCast(caller);
  if (picker == nullptr) return;
  RunReaction(client_data, [picker](CPlotScene& scene) {
    scene.ShowLinkEffects(picker->GetCellId(), picker->GetActor());
  });
}

void CPlotScene::DrawLinkSlot(int k, const std::vector<ScenePoint>& points, int type) {
  // Slot k is made to exist before the mapper and actor at k are indexed.
  MakeLineSlots(k + 1);
  // The stipple of each type laid over every leg twice: solid, dotted, dashed.
  const int pattern = type == 2 ? 0x8888 : type == 3 ? 0xF8F8 : 0xFFFF;
  LineSet set;
  set.AddStippledPath(points, pattern, 2);
  m_pLineMapper[k]->SetInputData(set.PolyData());
  m_pLineActor[k]->SetMapper(m_pLineMapper[k]);
  vtkProperty* property = m_pLineActor[k]->GetProperty();
  // A type other than 1, 2 or 3 keeps the slot's earlier colour and draws solid.
  if (type == 1) property->SetColor(1, 0, 0);
  if (type == 2) property->SetColor(0.2, 0.5, 0.2);
  if (type == 3) property->SetColor(0, 0, 1);
  property->SetLineWidth(m_fEpiLineWidth);
  // Reused slots are already in the renderer; adding again would list the actor twice.
  if (!m_pRenderer->HasViewProp(m_pLineActor[k])) m_pRenderer->AddActor(m_pLineActor[k]);
  m_pLineActor[k]->VisibilityOn();
}

void CPlotScene::ShowLinkPairs(vtkIdType cell_id, vtkProp3D* picked) {
  if (cell_id < 0) {
    MissedPick();
    return;
  }
  // Every link of an earlier pick is hidden first; an arrow slot may be empty.
  for (std::size_t k = 0; k < m_pLineActor.size(); ++k) {
    m_pLineActor[k]->VisibilityOff();
    if (m_pArrowActor[k]) m_pArrowActor[k]->VisibilityOff();
  }
  m_pPicker->SetTolerance(0.001);
  if (picked == nullptr) return;
  // An index outside the collection (a pair array of another drawing) names no actor.
  const auto qtl_actor = [this](int index) -> vtkProp3D* {
    if (index < 0 || index >= m_pQtlActors->GetNumberOfItems()) return nullptr;
    return vtkProp3D::SafeDownCast(m_pQtlActors->GetItemAsObject(index));
  };
  int slot = 0;
  // step grows by 2 with each link drawn, so the detours of close QTLs rise one above another: the
  // first at 2·m_dEffectSize + 2·zoom, the next 2·zoom higher.
  int step = 2;
  const auto draw = [&](vtkProp3D* from, vtkProp3D* to, int type) {
    if (from == nullptr || to == nullptr) return;
    const double* centre = from->GetCenter();
    const ScenePoint c1 = {centre[0], centre[1], centre[2]};
    centre = to->GetCenter();
    const ScenePoint c2 = {centre[0], centre[1], centre[2]};
    std::vector<ScenePoint> points;
    // Centres less than a whole unit apart on both x and y, such as (10, 5) and (10.4, 5.3), would
    // give a line too short to see, so the link is drawn as a raised detour.
    if (std::trunc(std::fabs(c1[0] - c2[0])) >= 1 || std::trunc(std::fabs(c1[1] - c2[1])) >= 1) {
      points = {c1, c2};
    } else {
      const double h = 2 * m_dEffectSize + m_nZoomEffect * step;
      points = {c1,
                {c1[0], c1[1] + h, c1[2]},
                {c2[0], c2[1] + h, c2[2]},
                {c2[0], c2[1] + 2.0 * m_nZoomEffect * step, c2[2]}};
    }
    DrawLinkSlot(slot++, points, type);
    step += 2;
  };
  // Taking the shortest of the three arrays keeps a mismatch from indexing past the end of any one
  // of them.
  const std::size_t pairs =
      std::min({m_aPairFirst.size(), m_aPairSecond.size(), m_aPairType.size()});
  for (std::size_t i = 0; i < pairs; ++i) {
    if (qtl_actor(m_aPairFirst[i]) == picked)
      draw(picked, qtl_actor(m_aPairSecond[i]), m_aPairType[i]);
  }
  // Links where the picked QTL is first come before those where it is second; a pair naming it
  // twice is drawn in both loops.
  for (std::size_t i = 0; i < pairs; ++i) {
    if (qtl_actor(m_aPairSecond[i]) == picked)
      draw(qtl_actor(m_aPairFirst[i]), picked, m_aPairType[i]);
  }
}

void CPlotScene::ShowLinkEffects(vtkIdType cell_id, vtkProp3D* picked) {
  if (cell_id < 0) {
    MissedPick();
    return;
  }
  for (const auto& line : m_pLineActor) line->VisibilityOff();
  m_pPicker->SetTolerance(0.001);
  if (picked == nullptr) return;
  // Each chromosome's detour height starts at 2·zoom + m_dEffectSize and grows by 2·zoom per link
  // from it, so links within one chromosome stack instead of overlapping.
  std::vector<double> offset(m_aChrFirstIntv.size(), 2.0 * m_nZoomEffect + m_dEffectSize);
  int position = -1;
  // The picked actor's place in m_pQtlActors is taken as its index in m_aEffectItems, so both must
  // be in the same order.
  for (int k = 0; k < m_pQtlActors->GetNumberOfItems(); ++k) {
    if (m_pQtlActors->GetItemAsObject(k) == picked) {
      position = k;
      break;
    }
  }
  if (position < 0 || position >= static_cast<int>(m_aEffectItems.size())) return;
  const CEffectItem q = m_aEffectItems[position];
  const auto index_of = [this](const CEffectItem& item) {
    for (std::size_t k = 0; k < m_aEffectItems.size(); ++k) {
      if (m_aEffectItems[k] == item) return static_cast<int>(k);
    }
    return -1;
  };
  const auto point_of = [this](const CEffectItem& item) -> ScenePoint {
    double z = item.m_dZ;
    // Items labelled "A" and "D" are drawn at shifted heights, so the link ends meet the drawn
    // items rather than their base points.
    if (item.m_strLabel == "A") z += m_dEffectSize;
    if (item.m_strLabel == "D") z -= m_dEffectSize2 / 2;
    return {item.m_dX, item.m_dY, z};
  };
  int slot = 0;
  for (const CEffectPair& pair : m_aEffectPairs) {
    if (!(pair.m_first == q) && !(pair.m_second == q)) continue;
    const int a = index_of(pair.m_first);
    const int b = index_of(pair.m_second);
    if (a < 0 || b < 0) continue;
    const CEffectItem& first = m_aEffectItems[a];
    const CEffectItem& second = m_aEffectItems[b];
    const ScenePoint pa = point_of(first);
    const ScenePoint pb = point_of(second);
    // m_nChr counts from 1; a 0 wraps to a huge index and, like any number past the list, gets a
    // straight line.
    const std::size_t chr_a = static_cast<std::size_t>(first.m_nChr - 1);
    if (first.m_nChr != second.m_nChr || chr_a >= offset.size()) {
      DrawLinkSlot(slot++, {pa, pb}, pair.m_nSignif);
    } else {
      const double o = offset[chr_a];
      DrawLinkSlot(slot++, {pa, {pa[0], pa[1] + o, pa[2]}, {pb[0], pb[1] + o, pb[2]}, pb},
                   pair.m_nSignif);
    }
    // The height grows even after a straight link between different chromosomes, on the first
    // item's chromosome.
    if (chr_a < offset.size()) offset[chr_a] += 2.0 * m_nZoomEffect;
  }
}
