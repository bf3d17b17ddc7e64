// The texts of the SNP triplet model: the triplet effect table and the
// "_three_SNP_interaction_heritability" table, the variance-components text with the triplet
// shares, the "_all_peaks_3D" text, the three-dimensional plots and the result file.
#include <sstream>

#include "population/data.h"
#include "record/peak_rows.h"
#include "result_text/effect_head.h"
#include "result_text/herit_table.h"
#include "result_text/plot_sections.h"
#include "result_text/text_format.h"
#include "result_text/variance_text.h"
#include "snp/mk_slct_t.h"

void mk_slct_T::OutputTexts(int precision, int width) {
  OutputQtlTexts(precision, width);
  OutputEpiTexts(precision, width);
  OutputTriTexts(precision, width);
  OutputVarComp(precision, width);
}

void mk_slct_T::OutputTriTexts(int precision, int width) {
  for (TraitRecord& record : _records) record.tri_text.clear();
  for (int t = 0; t < _trait_num; ++t) {
    if (_records[t].triplets.tri_num == 0) continue;
    std::ostringstream text;
    SetNumberFormat(text, precision);
    tri_effect_table(text, t, precision, width);
    tri_heritability(text, t, precision, width);
    _records[t].tri_text = text.str();
  }
}

void mk_slct_T::tri_effect_table(std::ostream& out, int trait, int precision, int) {
  if (_records[trait].triplets.tri_num == 0) return;
  const int w = NameWidth();
  const int v = precision + 8;
  tri_effect_head(out, trait, w, v);
  std::ostringstream row;
  SetNumberFormat(row, precision);
  for (int i = 0; i < _records[trait].triplets.tri_num; ++i) {
    row.str(std::string());
    for (int side = 0; side < 3; ++side) {
      OutputQtlPos(_records[trait].triplets.triplets[i][side].interval,
                   _records[trait].triplets.triplets[i][side].position, row, w, v, true);
    }
    OutputEffect(_records[trait].triplets.tri_aaa[i], _records[trait].tri_aaa_se[i],
                 _records[trait].triplets.tri_aaa_p[i], row, precision, v);
    if (_env_num > 1) {
      OutputEffects(_records[trait].triplets.tri_aaae[i], _records[trait].tri_aaae_se[i],
                    _records[trait].triplets.tri_aaae_p[i], row, precision, v);
    }
    _records[trait].triplets.tri_sig.push_back(1);
    out << row.str() << ";\n";
    ++_records[trait].tri_row_num;
  }
}

void mk_slct_T::tri_effect_head(std::ostream& out, int, int w, int v) {
  for (const char* locus : {"_i", "_j", "_k"}) WriteLocusHeadCells(out, w, locus);
  WriteEffectHeadCells(out, "AAA", v);
  if (_env_num > 1) WriteEnvEffectHeadCells(out, "AAAE", _env_num, v);
  out << "\n";
}

void mk_slct_T::tri_heritability(std::ostream& out, int trait, int, int width) {
  const int w = NameWidth();
  if (_records[trait].tri_row_num > 0) {
    std::vector<std::string> labels{"q^2(aaa)"};
    if (_env_num > 1) {
      const std::vector<std::string> env = EnvHeritLabels("aaae", _env_num);
      labels.insert(labels.end(), env.begin(), env.end());
    }
    WriteHeritHead(out, "_three_SNP_interaction_heritability", {"SNP_i", "SNP_j", "SNP_k"}, w,
                   labels, width);
  }
  for (int i = 0; i < _records[trait].triplets.tri_num; ++i) {
    if (i >= static_cast<int>(_records[trait].triplets.tri_sig.size()) ||
        _records[trait].triplets.tri_sig[i] == 0)
      continue;
    for (int side = 0; side < 3; ++side)
      OutputInterval(out, w, _records[trait].triplets.triplets[i][side].interval);
    out << Cell(_records[trait].herit.tri_herit_aaa[i], width);
    if (_env_num != 1) {
      for (double share : _records[trait].herit.tri_herit_aaae[i]) out << Cell(share, width);
    }
    out << "\n";
  }
}

void mk_slct_T::OutputVarComp(int precision, int width) {
  WriteVarComp(precision, width, false, true);
}

void mk_slct_T::all_peaks_3D(int precision) {
  for (TraitRecord& record : _records) {
    record.texts.all_peaks_text_3d =
        ComposeAllPeaks(3, record.tri_scan.tri_crit_f, TripletPeakRows(record), precision);
  }
}

// The map of interval triples of the interval route holds no test in the SNP models; its
// section is kept with the critical value 0 and without the block of zeros, which would grow
// with the ninth power of the number of scan intervals.
void mk_slct_T::OutputPlotInteraction3D(int, std::ostream& out) const {
  WriteUntestedPlot(out, "_plot_interval_triplet_interaction");
}

// The F grid of the triple scan, one block per point of the first axis (z), one line per point
// of the second axis (y) with the values along the third axis (x); cells that hold no test are
// written as 0. The values are written as they are read, without a copy of the cube.
void mk_slct_T::OutputPlotEpistasis3D(int trait, std::ostream& out) const {
  if (trait >= static_cast<int>(_records.size()) || _records[trait].grid_interval_3d.empty()) {
    return;
  }
  const std::vector<ivector>& axis = _records[trait].grid_interval_3d;
  const std::vector<dvector>& dist = _records[trait].grid_dist_3d;
  WritePlotKeyword(out, "_plot_epistasis", _records[trait].tri_scan.tri_crit_f);
  const char* const interval_labels[] = {"_interval_x", "_interval_y", "_interval_z"};
  const char* const distance_labels[] = {"_distance_x", "_distance_y", "_distance_z"};
  for (int name = 0; name < 3; ++name) {
    const ivector& intervals = axis[2 - name];
    WriteLabelledLine(out, interval_labels[name], static_cast<int>(intervals.size()),
                      [&intervals](int i) { return intervals[i]; });
  }
  for (int name = 0; name < 3; ++name) {
    const dvector& distances = dist[2 - name];
    WriteLabelledLine(out, distance_labels[name], static_cast<int>(distances.size()),
                      [&distances](int i) { return distances[i]; });
  }
  const TriGrid& grid = _records[trait].tri_scan.tri_grid;
  WriteCube(out, grid.Size(0), grid.Size(1), grid.Size(2),
            [&grid](int x, int y, int z) { return grid.At(x, y, z); });
  EndGrid(out);
}

void mk_slct_T::OutputResult(std::ostream& out, int, int, bool, bool plots) {
  WriteResult(out, [this, plots](int t, std::ostream& os) {
    if (!plots) return;
    OutputPlotInterval(t, os, 4);
    if (_settings.scan_2d) OutputPlotInteraction(t, os);
    if (_settings.scan_3d) OutputPlotInteraction3D(t, os);
    OutputPlotQtl(t, os, 4);
    if (_settings.scan_2d) OutputPlotEpistasis(t, os);
    if (_settings.scan_3d) OutputPlotEpistasis3D(t, os);
  });
}
