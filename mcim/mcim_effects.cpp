// Effect estimation of the single-locus additive model: all QTL of a trait fitted together in
// one mixed linear model, and the rows of the trait's QTL effect table shared by every family.
#include <cassert>
#include <memory>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/mixed_model.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "result_text/effect_head.h"
#include "result_text/effect_row.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

// Resets the additive lists of every trait before any fit, so a second run starts clean, then
// sizes the heritability lists. Each trait then gets its own mixed model, a fit without
// environments, its QTL rows and its heritability. The heritability and variance-component texts
// are written only after the loop, once every trait has its values.
void MCIM::EstimateEffect(int precision) {
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);

  for (TraitRecord& record : _records) {
    record.effects.qtl_num = 0;
    record.effects.pop_mean = 0.0;
    record.effects.qtl_a.clear();
    record.effects.qtl_a_p.clear();
    record.effects.qtl_sig.clear();
    record.effects.effect_rows.clear();
    // Exactly one table slot remains, index 0, which is filled once the trait's rows are written.
    record.effects.effect_tables.assign(1, {});
  }
  SizeHeritLists();

  // One stream serves every row of every trait; KeepEffectRow and KeepRow empty its text after
  // each row, so the fixed, left and precision settings are set only once here.
  std::ostringstream row;
  row.setf(std::ios::fixed, std::ios::floatfield);
  row.setf(std::ios::left, std::ios::adjustfield);
  row.precision(precision);

  // No field of the design is set here, so the fit and the rows follow its defaults; the
  // environment columns and prediction are turned off explicitly by the false arguments below.
  const EffectDesign design;
  for (int t = 0; t < _trait_num; ++t) {
    SendStatusText("Estimating QTL effects for trait " + _data->TraitName(t));
    std::unique_ptr<mixed_model> model = CreateMixedModel(t);
    assert(static_cast<int>(_records[t].loci.qtl.size()) == QtlNum(t));
    FitTraitEffects(design, EffectColumnsOf(t, false), EffectRoad(t, false), *model, _records[t]);
    WriteQtlRows(t, design, row, precision, name_width, value_width);
    // Copied after WriteQtlRows, so table 0 holds the head row (inserted when the trait has a QTL)
    // followed by the kept rows.
    _records[t].effects.effect_tables[0] = _records[t].effects.effect_rows;
    CalcuHeritability(t);
  }
  OutputHeritability(precision, 15);
  OutputVarComp(precision, 15);
}

void MCIM::FitEffectModel(mixed_model& model, bool environment, int trait) const {
  FitMixedModel(model, EffectRoad(trait, environment));
}

void MCIM::OutputEffectHeadA(std::ostream& head, int name_width, int value_width) {
  WriteLocusHeadCells(head, name_width);
  WriteEffectHeadCells(head, "A", value_width);
}

// Only a significant row's text is kept, but every QTL pushes a 0 or 1 mark, so qtl_sig[k] always
// lines up with QTL k even when effect_rows is shorter. The row text is cleared in both cases so
// the next QTL starts empty.
void MCIM::KeepEffectRow(int trait, std::ostringstream& row, bool significant) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  if (significant) _records[trait].effects.effect_rows.push_back(row.str());
  _records[trait].effects.qtl_sig.push_back(significant ? 1 : 0);
  row.str(std::string());
}

// The head is inserted at the front, so it precedes any row already in the list.
void MCIM::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  OutputEffectHeadA(head, name_width, value_width);
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

// interval_on_chromosome is one-based, hence the -1. With several chromosomes the label combines
// chromosome and interval; with one chromosome it is the interval's number, e.g. the third
// interval gives "3". The unnamed int is not used.
void MCIM::OutputQtlPos(int interval, double position, double left, double right, std::ostream& os,
                        int name_width, int, bool with_range) const {
  const MapPlace at = PlaceOnMap(*_data, interval, position);
  const int j = at.interval_on_chromosome - 1;
  const std::string label =
      _data->ChrNum() > 1 ? ChrIntervalLabel(at.chromosome, j) : std::to_string(j + 1);
  if (with_range) {
    WriteLocusCells(os, label, at.markers, name_width, at.position, left, right);
  } else {
    WriteLocusCells(os, label, at.markers, name_width, at.position);
  }
}

// Peaks are listed by position only: zero range bounds and with_range false write no range cells.
std::string MCIM::ComposeAllPeaks(int dimension, double critical_f,
                                  const std::vector<PeakRow>& peaks, int precision) const {
  const int name_width = NameWidth();
  const int value_width = ValueWidth(precision);
  return AllPeaksText(dimension, critical_f, peaks, name_width, value_width,
                      [&](std::ostream& os, const PeakLocus& locus) {
                        OutputQtlPos(locus.interval, locus.position, 0.0, 0.0, os, name_width,
                                     value_width, false);
                      });
}

// The test is strict: with sl_effect 0.05, a P-value of exactly 0.05 is not significant.
bool MCIM::OutputEffect(double estimate, double se, double p, std::ostream& os, int precision,
                        int width) const {
  WriteEffectCells(os, estimate, se, p, precision, width);
  return p < _settings.sl_effect;
}

// A missing standard error is written as 0.0 and a missing P-value as 1.0, so that environment
// cannot pass unless the level exceeds 1. Cells are written for every environment even after one
// has passed, and one passing environment makes the whole group significant.
bool MCIM::OutputEffectEnv(const dvector& estimates, const dvector& se, const dvector& p,
                           std::ostream& os, int precision, int width) const {
  bool significant = false;
  for (std::size_t k = 0; k < estimates.size(); ++k) {
    const double se_k = k < se.size() ? se[k] : 0.0;
    const double p_k = k < p.size() ? p[k] : 1.0;
    WriteEffectCells(os, estimates[k], se_k, p_k, precision, width);
    significant = significant || p_k < _settings.sl_effect;
  }
  return significant;
}

void MCIM::OutputInterval(std::ostream& os, int width, int interval) const {
  os << Cell(ChrIntervalLabel(_data->MkChr(interval), _data->MkIndexChr(interval)), width);
}

int MCIM::NameWidth() const { return EffectNameWidth(_data->MaxMkNameLen()); }

int MCIM::ValueWidth(int precision) { return EffectValueWidth(precision); }

void MCIM::OutputEffectHeadEnv(const std::string& label, std::ostream& head,
                               int value_width) const {
  WriteEnvEffectHeadCells(head, label, _env_num, value_width);
}
