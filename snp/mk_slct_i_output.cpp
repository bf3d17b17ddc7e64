// The texts of the SNP epistasis model: the "_epistasis_effect" and "_epistasis_heritability"
// tables, the variance-components text with the pair shares, the "_all_peaks_2D" text, the
// interaction and epistasis plots and the result file that copies them.
#include <sstream>

#include "population/data.h"
#include "record/peak_rows.h"
#include "result_text/effect_head.h"
#include "result_text/herit_table.h"
#include "result_text/plot_sections.h"
#include "result_text/text_format.h"
#include "result_text/variance_text.h"
#include "snp/mk_slct_i.h"

void mk_slct_I::OutputTexts(int precision, int width) {
  OutputQtlTexts(precision, width);
  OutputEpiTexts(precision, width);
  OutputVarComp(precision, width);
}

void mk_slct_I::OutputEpiTexts(int precision, int width) {
  for (TraitRecord& record : _records) record.epi_text.clear();
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].pairs.epi_num == 0) continue;
    std::ostringstream text;
    SetNumberFormat(text, precision);
    epi_effect_table(text, t, precision, width);
    text << "\n";
    epi_heritability(text, t, precision, width);
    _records[t].epi_text = text.str();
  }
}

void mk_slct_I::epi_effect_table(std::ostream& out, int trait, int precision, int) {
  WriteEpiTable(out, trait, precision, false);
}

void mk_slct_I::epi_effect_head(std::ostream& out, int, int w, int v) {
  WriteEpiHead(out, w, v, false);
}

void mk_slct_I::epi_heritability(std::ostream& out, int trait, int, int width) {
  WriteEpiHeritability(out, trait, width, false);
}

void mk_slct_I::OutputVarComp(int precision, int width) {
  WriteVarComp(precision, width, false, true);
}

// One row per pair: the cells of both loci, the pair effects and, in several environments,
// their environment terms. The dominance classes list a pair only when one of its effects is
// significant at the level of putative QTL.
void mk_slct_I::WriteEpiTable(std::ostream& out, int trait, int precision, bool dominance) {
  if (_records[trait].pairs.epi_num == 0) return;
  const int w = NameWidth();
  const int v = precision + 8;
  const bool high_order = dominance && _settings.high_order_epistasis;
  const TraitRecord& record = _records[trait];
  const int kinds = high_order ? 4 : 1;
  epi_effect_head(out, trait, w, v);
  for (int i = 0; i < _records[trait].pairs.epi_num; ++i) {
    std::ostringstream row;
    SetNumberFormat(row, precision);
    OutputQtlPos(_records[trait].pairs.epi_pair[i][0].interval,
                 _records[trait].pairs.epi_pair[i][0].position, row, w, v, true);
    OutputQtlPos(_records[trait].pairs.epi_pair[i][1].interval,
                 _records[trait].pairs.epi_pair[i][1].position, row, w, v, true);
    bool significant = false;
    for (int kind = 0; kind < kinds; ++kind) {
      significant |= OutputEffect(PairEstimates(record, kind)[i], PairErrors(record, kind)[i],
                                  PairPValues(record, kind)[i], row, precision, v);
    }
    if (_env_num > 1) {
      for (int kind = 0; kind < kinds; ++kind) {
        significant |=
            OutputEffects(PairEnvEstimates(record, kind)[i], PairEnvErrors(record, kind)[i],
                          PairEnvPValues(record, kind)[i], row, precision, v);
      }
    }
    if (dominance && !significant) {
      _records[trait].pairs.epi_sig.push_back(0);
      continue;
    }
    _records[trait].pairs.epi_sig.push_back(1);
    out << row.str() << ";\n";
    ++_records[trait].epi_row_num;
  }
}

void mk_slct_I::WriteEpiHead(std::ostream& out, int w, int v, bool dominance) const {
  const bool high_order = dominance && _settings.high_order_epistasis;
  const char* kinds[] = {"AA", "AD", "DA", "DD"};
  const int kind_num = high_order ? 4 : 1;
  out << "_epistasis_effect\n";
  WriteLocusHeadCells(out, w, "_i");
  WriteLocusHeadCells(out, w, "_j");
  for (int kind = 0; kind < kind_num; ++kind) WriteEffectHeadCells(out, kinds[kind], v);
  if (_env_num > 1) {
    for (int kind = 0; kind < kind_num; ++kind) {
      WriteEnvEffectHeadCells(out, std::string(kinds[kind]) + "E", _env_num, v);
    }
  }
  if (dominance) out << ";";
  out << "\n";
}

void mk_slct_I::WriteEpiHeritability(std::ostream& out, int trait, int width,
                                     bool dominance) const {
  const int w = NameWidth();
  const bool high_order = dominance && _settings.high_order_epistasis;
  const int kind_num = high_order ? 4 : 1;
  const char* kinds[] = {"aa", "ad", "da", "dd"};
  const TraitRecord& record = _records[trait];
  if (_records[trait].epi_row_num > 0) {
    std::vector<std::string> labels;
    for (int kind = 0; kind < kind_num; ++kind)
      labels.push_back("q^2(" + std::string(kinds[kind]) + ")");
    for (int kind = 0; _env_num > 1 && kind < kind_num; ++kind) {
      const std::vector<std::string> env = EnvHeritLabels(std::string(kinds[kind]) + "e", _env_num);
      labels.insert(labels.end(), env.begin(), env.end());
    }
    WriteHeritHead(out, "_epistasis_heritability", {"QTL_i", "QTL_j"}, w, labels, width);
  }
  for (int i = 0; i < _records[trait].pairs.epi_num; ++i) {
    if (i >= static_cast<int>(_records[trait].pairs.epi_sig.size()) ||
        _records[trait].pairs.epi_sig[i] == 0)
      continue;
    OutputInterval(out, w, _records[trait].pairs.epi_pair[i][0].interval);
    OutputInterval(out, w, _records[trait].pairs.epi_pair[i][1].interval);
    for (int kind = 0; kind < kind_num; ++kind) {
      out << Cell(PairHeritabilities(record, kind)[i], width);
    }
    if (_env_num != 1) {
      for (int kind = 0; kind < kind_num; ++kind) {
        for (double share : PairEnvHeritabilities(record, kind)[i]) {
          out << Cell(share, width);
        }
      }
    }
    out << "\n";
  }
}

void mk_slct_I::all_peaks_2D(int precision) {
  for (TraitRecord& record : _records) {
    const PairGrid& grid = record.f_grid_2d;
    record.texts.all_peaks_text_2d = ComposeAllPeaks(
        2, record.pair_scan.epi_crit_f,
        PeakRows(record.pairs.all_epi_pair,
                 [&grid](const LocusPair& peak) { return grid.At(peak[0].point, peak[1].point); }),
        precision);
  }
}

// The interval-pair map of the interval route holds no test in the SNP models; its section is
// kept with the critical value 0 and without the grid of zeros, which would grow with the
// fourth power of the number of scan intervals.
void mk_slct_I::OutputPlotInteraction(int, std::ostream& out) const {
  WriteUntestedPlot(out, "_plot_interval_interaction");
}

// The F grid of the pair scan, one line per point of the first-locus axis (y) with the values
// along the second-locus axis (x); cells that hold no test are written as 0.
void mk_slct_I::OutputPlotEpistasis(int trait, std::ostream& out) const {
  if (trait >= static_cast<int>(_records.size()) ||
      _records[trait].pair_scan.epi_tp_interval.empty() ||
      _records[trait].pair_scan.epi_tp_interval[0].empty()) {
    return;
  }
  const std::vector<ivector>& axis = _records[trait].pair_scan.epi_tp_interval;
  const std::vector<dvector>& dist = _records[trait].pair_scan.epi_tp_distance;
  WriteEpistasisPlotHead(out, _records[trait].pair_scan.epi_crit_f, axis[1], axis[0], dist[1],
                         dist[0]);
  const PairGrid& grid = _records[trait].f_grid_2d;
  for (int r = 0; r < grid.Rows(); ++r) {
    WriteValueLine(out, grid.Columns(), [&grid, r](int c) { return grid.At(r, c); });
  }
  EndGrid(out);
}

void mk_slct_I::OutputResult(std::ostream& out, int, int, bool, bool plots) {
  WriteResult(out, [this, plots](int t, std::ostream& os) {
    if (!plots) return;
    OutputPlotInterval(t, os, 4);
    if (_settings.scan_2d) OutputPlotInteraction(t, os);
    OutputPlotQtl(t, os, 4);
    if (_settings.scan_2d) OutputPlotEpistasis(t, os);
  });
}
