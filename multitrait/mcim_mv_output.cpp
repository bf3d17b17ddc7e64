// The result file of trait groups: per group its correlation text, then one block per trait of
// the group with the group's profiles (adjusted for the trait) and the trait's own effect,
// heritability, variance-component and prediction texts; trait numbers run across the groups.
#include <algorithm>
#include <cassert>
#include <ostream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv.h"
#include "numerics/segments.h"
#include "population/data.h"
#include "record/record_block.h"
#include "result_text/plot_sections.h"
#include "result_text/text_format.h"
#include "result_text/trait_block.h"

void MCIM_MV::OutputResult(std::ostream& os, int, int, bool plot_interval, bool plot_qtl) {
  OutputTraitBlocks(os, plot_interval, plot_qtl, false, false);
}

void MCIM_MV::OutputTraitBlocks(std::ostream& os, bool plot_interval, bool plot_qtl,
                                bool with_heterosis, bool with_epi_heterosis) {
  WriteResultHeader(os);
  int number = 0;
  for (int g = 0; g < _trait_num; ++g) {
    const std::string& correlations = GroupOf(g).corr_text;
    if (!correlations.empty()) os << correlations << std::endl;
    const std::vector<std::string> names = GroupTraitNames(g);
    const BlockParts parts{EpiNum(g) > 0, false, with_heterosis, with_epi_heterosis};
    for (int t = 0; t < static_cast<int>(names.size()); ++t) {
      // The group's record holds the all-peaks texts of the group's scans.
      TraitBlock block = RecordTraitBlock(RecordOf(g, t), _records[g], _settings, parts);
      block.number = ++number;
      block.name = names[t];
      block.plots = [this, g, t, plot_interval, plot_qtl](std::ostream& out) {
        OutputTraitPlot(g, t, plot_interval, plot_qtl, out, 2);
      };
      WriteTraitBlock(os, block);
    }
  }
  if (_settings.write_config) OutputConfig(os, 2);
}

// The QTL of the group that other traits of the group report and this trait does not: their
// runs above the critical value are lowered to it in this trait's profiles.
void MCIM_MV::OutputTraitPlot(int group, int trait, bool plot_interval, bool plot_qtl,
                              std::ostream& os, int precision) const {
  ivector others_only;
  ivector intervals;
  const std::vector<Locus>& qtl = QtlLoci(group);
  const ivector& sig = RecordOf(group, trait).effects.qtl_sig;
  const ivector& unreported = GroupOf(group).qtl_unreported;
  for (int q = 0; q < static_cast<int>(qtl.size()); ++q) {
    const bool kept = q < static_cast<int>(sig.size()) && sig[q] != 0;
    if (kept || std::find(unreported.begin(), unreported.end(), q) != unreported.end()) continue;
    others_only.push_back(q);
    intervals.push_back(qtl[q].interval);
  }
  if (plot_interval && _slct != nullptr) _slct->OutputResultMV(group, intervals, os, precision);
  if (plot_qtl) OutputTraitPlotQtl(group, others_only, os, precision);
}

void MCIM_MV::OutputTraitPlotQtl(int group, const ivector& qtl_list, std::ostream& os,
                                 int precision) const {
  static const ivector kNoIntervals;
  static const dvector kNoValues;
  const ivector& intervals = _records[group].scan.tp_interval;
  const dvector& distances = _records[group].scan.tp_distance;
  const dvector& F = _records[group].scan.f_value;
  const double critical = _records[group].scan.crit_f;
  dvector adjusted = F;
  const std::vector<Locus>& qtl = QtlLoci(group);
  const int points = static_cast<int>(F.size());
  auto chromosome_start = [&](int i) {
    return i == 0 || (_data->IsChrFirstMk(intervals[i]) && IsSegBegin(intervals, i));
  };
  auto chromosome_end = [&](int i) {
    return i + 1 >= points || (_data->IsChrLastMk(intervals[i] + 1) && IsSegEnd(intervals, i));
  };
  for (int q : qtl_list) {
    const int i = qtl[q].point;
    if (i < 0 || i >= points || F[i] < critical) continue;
    int left = i;
    while (!chromosome_start(left) && F[left - 1] > critical) --left;
    int right = i;
    while (!chromosome_end(right) && F[right + 1] > critical) ++right;
    for (int j = left; j <= right; ++j) adjusted[j] = critical;
  }
  os.precision(precision);
  WriteQtlPlot(os, critical, intervals, distances, adjusted);
}
