// The per-trait texts of the SNP root model (variance components, QTL effect and heritability
// tables, all peaks) composed in memory, and the result file that copies them with the scan
// profiles and the configuration of the run.
#include <cassert>
#include <sstream>

#include "population/data.h"
#include "record/peak_rows.h"
#include "record/record_block.h"
#include "result_text/config_section.h"
#include "result_text/effect_head.h"
#include "result_text/effect_row.h"
#include "result_text/herit_table.h"
#include "result_text/plot_sections.h"
#include "result_text/text_format.h"
#include "result_text/trait_block.h"
#include "result_text/variance_text.h"
#include "snp/mk_slct.h"

// Builds each trait's SNP result texts in memory (QTL effect and heritability tables,
// variance-component lines, all-peaks listings), then writes the result file from them with plots
// and configuration. WriteEffectTable counts effect_row_num and pushes a qtl_sig mark per QTL;
// WriteHeritability, WriteVarComp and VarCompTotals read those, so the effect table must be
// written first. The Write* methods take a dominance flag, and the Output* entry points here pass
// false, so only A and AE columns appear. NameWidth sizes the label column from the longest marker
// name.
int mk_slct::NameWidth() const { return EffectNameWidth(_data->MaxMkNameLen()); }

// QTL texts come first because they set effect_row_num, which decides whether the variance text
// gets its heritability totals.
void mk_slct::OutputTexts(int precision, int width) {
  OutputQtlTexts(precision, width);
  OutputVarComp(precision, width);
}

// A trait without QTL keeps an empty qtl_text and adds no effect rows.
void mk_slct::OutputQtlTexts(int precision, int width) {
  for (TraitRecord& record : _records) record.qtl_text.clear();
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].effects.qtl_num == 0) continue;
    std::ostringstream text;
    SetNumberFormat(text, precision);
    OutputEffectTable(text, t, precision, width);
    text << "\n";
    OutputHeritability(text, t, precision, width);
    _records[t].qtl_text = text.str();
  }
}

// Writes the additive-only table, with dominance false.
void mk_slct::OutputEffectTable(std::ostream& out, int trait, int precision, int) {
  WriteEffectTable(out, trait, precision, false);
}

void mk_slct::OutputEffectHead(std::ostream& out, int, int w, int v) {
  WriteEffectHead(out, w, v, false);
}

void mk_slct::OutputHeritability(std::ostream& out, int trait, int, int width) {
  WriteHeritability(out, trait, width, false);
}

void mk_slct::OutputVarComp(int precision, int width) { WriteVarComp(precision, width, false); }

// One row per QTL: its position cells, the A triple, with dominance the D triple, then with
// several environments the AE triples and with dominance the DE triples. Every QTL gets its
// row and its mark in the heritability table.
void mk_slct::WriteEffectTable(std::ostream& out, int trait, int precision, bool dominance) {
  if (_records[trait].effects.qtl_num == 0) return;
  const int w = NameWidth();
  // The value column is eight characters wider than the precision, so precision 4 gives cells of
  // width 12.
  const int v = precision + 8;
  OutputEffectHead(out, trait, w, v);
  std::ostringstream row;
  SetNumberFormat(row, precision);
  // Each row is built in its own stream so it can be written with its terminating semicolon and
  // then reset.
  for (int k = 0; k < _records[trait].effects.qtl_num; ++k) {
    // With range true the position is repeated as both ends of the support range.
    OutputQtlPos(_records[trait].loci.qtl[k].interval, _records[trait].loci.qtl[k].position, row, w,
                 v, true);
    OutputEffect(_records[trait].effects.qtl_a[k], _records[trait].qtl_a_se[k],
                 _records[trait].effects.qtl_a_p[k], row, precision, v);
    if (dominance) {
      OutputEffect(_records[trait].effects.qtl_d[k], _records[trait].qtl_d_se[k],
                   _records[trait].effects.qtl_d_p[k], row, precision, v);
    }
    if (_env_num > 1) {
      // With several environments each QTL adds one estimate, SE and p triple per environment.
      OutputEffects(_records[trait].effects.qtl_ae[k], _records[trait].qtl_ae_se[k],
                    _records[trait].effects.qtl_ae_p[k], row, precision, v);
      if (dominance) {
        OutputEffects(_records[trait].effects.qtl_de[k], _records[trait].qtl_de_se[k],
                      _records[trait].effects.qtl_de_p[k], row, precision, v);
      }
    }
    // Every QTL is marked regardless of its p value, so every QTL row written here also appears in
    // the heritability table.
    _records[trait].effects.qtl_sig.push_back(1);
    out << row.str() << ";\n";
    // Clears the row buffer; without it the next row would carry this row's cells again.
    row.str("");
    // This count gates both the heritability table and the variance totals.
    ++_records[trait].effect_row_num;
  }
}

void mk_slct::WriteEffectHead(std::ostream& out, int w, int v, bool dominance) const {
  out << "_QTL_effect\n";
  WriteLocusHeadCells(out, w);
  WriteEffectHeadCells(out, "A", v);
  if (dominance) WriteEffectHeadCells(out, "D", v);
  if (_env_num > 1) {
    WriteEnvEffectHeadCells(out, "AE", _env_num, v);
    if (dominance) WriteEnvEffectHeadCells(out, "DE", _env_num, v);
  }
  out << ";\n";
}

void mk_slct::WriteHeritability(std::ostream& out, int trait, int width, bool dominance) const {
  // Nothing is written while no effect rows have been counted for the trait.
  if (_records[trait].effect_row_num <= 0) return;
  const int w = NameWidth();
  const bool envs = _env_num > 1;
  // Label order matches the cell order below: a, then d, then per-environment ae and de.
  std::vector<std::string> labels{"q^2(a)"};
  if (dominance) labels.push_back("q^2(d)");
  auto add_env_labels = [&](const char* kind) {
    const std::vector<std::string> env = EnvHeritLabels(kind, _env_num);
    labels.insert(labels.end(), env.begin(), env.end());
  };
  if (envs) add_env_labels("ae");
  if (envs && dominance) add_env_labels("de");
  WriteHeritHead(out, "_QTL_heritability", {"QTL"}, w, labels, width);
  for (int k = 0; k < _records[trait].effects.qtl_num; ++k) {
    // QTL without a mark, or beyond the marks recorded, get no heritability row.
    if (k >= static_cast<int>(_records[trait].effects.qtl_sig.size()) ||
        _records[trait].effects.qtl_sig[k] == 0)
      continue;
    OutputInterval(out, w, _records[trait].loci.qtl[k].interval);
    out << Cell(_records[trait].herit.qtl_herit_a[k], width);
    if (dominance) out << Cell(_records[trait].herit.qtl_herit_d[k], width);
    if (envs) {
      for (double share : _records[trait].herit.qtl_herit_ae[k]) out << Cell(share, width);
      if (dominance) {
        for (double share : _records[trait].herit.qtl_herit_de[k]) out << Cell(share, width);
      }
    }
    out << "\n";
  }
}

// Rebuilds every trait's variance text; totals_always writes the totals even for a trait with no
// effect rows.
void mk_slct::WriteVarComp(int precision, int width, bool dominance, bool totals_always) {
  for (int t = 0; t < _trait_num; ++t) {
    std::ostringstream text;
    SetNumberFormat(text, precision);
    VarCompLines(text, t, width);
    if (totals_always || _records[t].effect_row_num > 0) {
      WriteHeritTotals(text, VarCompTotals(_records[t], dominance), width);
    }
    _records[t].texts.var_comp_text = text.str();
  }
}

// Each total appears only when its row count is positive; e.g. one environment, QTL and pairs, no
// dominance yields V(A)/V(P), V(I)/V(P) and V(A+AA)/V(P).
HeritTotals mk_slct::VarCompTotals(const TraitRecord& record, bool dominance) const {
  const bool qtl = record.effect_row_num > 0;
  const bool pairs = record.epi_row_num > 0;
  const bool triplets = record.tri_row_num > 0;
  // The environment totals (AE, DE, IE, TE and sums) are added only with more than one
  // environment.
  const bool envs = _env_num > 1;
  const Heritabilities& herit = record.herit;
  HeritTotals totals;
  if (qtl) totals.emplace_back("V(A)/V(P)", herit.sum_herit_a);
  if (qtl && dominance) totals.emplace_back("V(D)/V(P)", herit.sum_herit_d);
  if (pairs) {
    totals.emplace_back("V(I)/V(P)", herit.sum_herit_i);
    totals.emplace_back("V(A+AA)/V(P)", herit.sum_herit_a_aa);
  }
  if (triplets) {
    totals.emplace_back("V(T)/V(P)", herit.sum_herit_t);
    totals.emplace_back("V(A+AA+AAA)/V(P)", herit.sum_herit_a_aa_aaa);
  }
  if (envs && qtl) totals.emplace_back("V(AE)/V(P)", herit.sum_herit_ae);
  if (envs && qtl && dominance) totals.emplace_back("V(DE)/V(P)", herit.sum_herit_de);
  if (envs && pairs) {
    totals.emplace_back("V(IE)/V(P)", herit.sum_herit_ie);
    totals.emplace_back("V(AE+AAE)/V(P)", herit.sum_herit_ae_aae);
  }
  if (envs && triplets) {
    totals.emplace_back("V(TE)/V(P)", herit.sum_herit_te);
    totals.emplace_back("V(AE+AAE+AAAE)/V(P)", herit.sum_herit_ae_aae_aaae);
  }
  return totals;
}

void mk_slct::VarCompLines(std::ostream& text, int t, int width) const {
  const TraitRecord& record = _records[t];
  const VarianceComponents shares{record.effects.pop_mean, record.herit.var_p,
                                  record.herit.var_g_ratio, record.herit.var_ge_ratio,
                                  record.herit.var_e_ratio};
  // The layout depends on the numbers of replications and environments.
  WriteVarianceShares(text, shares, VarianceLayoutFor(_rep_num, _env_num), width);
}

void mk_slct::OutputQtlPos(int interval, double pos, std::ostream& out, int w, int,
                           bool range) const {
  const MapPlace at = PlaceOnMap(*_data, interval, pos);
  // The label is built from an interval index one lower than interval_on_chromosome.
  const std::string label = ChrIntervalLabel(at.chromosome, at.interval_on_chromosome - 1);
  // A SNP has no support interval: its range is its own position.
  if (range) {
    WriteLocusCells(out, label, at.markers, w, at.position, at.position, at.position);
  } else {
    WriteLocusCells(out, label, at.markers, w, at.position);
  }
}

bool mk_slct::OutputEffect(double estimate, double se, double p, std::ostream& out, int precision,
                           int v) const {
  WriteEffectCells(out, estimate, se, p, precision, v);
  // Writes the cells and reports whether p lies below sl_putative; the effect table ignores this
  // result.
  return p < _settings.sl_putative;
}

bool mk_slct::OutputEffects(const dvector& estimates, const dvector& ses, const dvector& ps,
                            std::ostream& out, int precision, int v) const {
  // True when at least one element's p is below sl_putative; the SE and p vectors must be at least
  // as long as the estimates.
  bool significant = false;
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    assert(i < ses.size() && i < ps.size());
    if (OutputEffect(estimates[i], ses[i], ps[i], out, precision, v)) significant = true;
  }
  return significant;
}

void mk_slct::OutputInterval(std::ostream& out, int w, int interval) const {
  out << Cell(ChrIntervalLabel(_data->MkChr(interval), _data->MkIndexChr(interval)), w);
}

void mk_slct::OutputAllPeaks1D(int precision) {
  for (TraitRecord& record : _records) {
    // One-dimensional listing against the trait's 1D critical F.
    record.texts.all_peaks_text =
        ComposeAllPeaks(1, record.scan.crit_f, ProfilePeakRows(record), precision);
  }
}

std::string mk_slct::ComposeAllPeaks(int dimension, double critical_f,
                                     const std::vector<PeakRow>& peaks, int precision) const {
  const int w = NameWidth();
  const int v = precision + 8;
  return AllPeaksText(dimension, critical_f, peaks, w, v,
                      [&](std::ostream& out, const PeakLocus& locus) {
                        // Peak rows use the single-position locus cells, without the support
                        // range.
                        OutputQtlPos(locus.interval, locus.position, out, w, v, false);
                      });
}

void mk_slct::OutputResult(std::ostream& out, int, int, bool, bool plots) {
  // Without plots every trait block gets an empty plot section; with plots it gets the interval
  // and QTL profiles at precision 4.
  WriteResult(out, [this, plots](int t, std::ostream& os) {
    if (!plots) return;
    OutputPlotInterval(t, os, 4);
    OutputPlotQtl(t, os, 4);
  });
}

void mk_slct::WriteResult(std::ostream& out, const std::function<void(int, std::ostream&)>& plots) {
  WriteResultHeader(out);
  for (int t = 0; t < _trait_num; ++t) {
    TraitBlock block = SnpTraitBlock(_records[t], _settings);
    // Trait numbers in the file start at 1.
    block.number = t + 1;
    block.name = _data->TraitName(t);
    // The block's plot callback forwards its trait index to the shared plots function.
    block.plots = [&plots, t](std::ostream& os) { plots(t, os); };
    WriteTraitBlock(out, block);
  }
  // The configuration follows all trait blocks, written with precision 2.
  if (_settings.write_config) OutputConfig(out, 2);
}

void mk_slct::OutputPlotInterval(int, std::ostream& out, int precision) const {
  // Resetting floatfield makes the precision count significant digits in default notation.
  out.unsetf(std::ios::floatfield);
  out.precision(precision);
  // The SNP models test no interval: the section is kept with zeros.
  WriteIntervalPlot(out, 0.0, _intervals, dvector(_interval_num, 0.0));
}

void mk_slct::OutputPlotQtl(int trait, std::ostream& out, int precision) const {
  out.unsetf(std::ios::floatfield);
  out.precision(precision);
  const ScanProfile& scan = _records[trait].scan;
  // Writes the 1D scan profile: test points by interval and distance with their F values against
  // the critical F.
  WriteQtlPlot(out, scan.crit_f, scan.tp_interval, scan.tp_distance, scan.f_value);
}

void mk_slct::OutputConfig(std::ostream& out, int precision) const {
  // The trailing false is passed through to WriteConfigSection.
  WriteConfigSection(out, _settings, precision, false);
}
