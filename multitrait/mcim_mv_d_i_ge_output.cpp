// The result file of the dominance epistasis-by-environment models of trait groups: the blocks of
// the epistasis models of trait groups, with every trait's heterosis after its variance
// components, its QTL heterosis after its QTL heritabilities and, where the pairs have
// heterosis, its pair heterosis after its pair heritabilities.
#include <ostream>
#include <string>
#include <vector>

#include "multitrait/mcim_mv_d_i_ge.h"
#include "numerics/result_text.h"

void MCIM_MV_D_I_GE::OutputResult(std::ostream& os, int precision, int, bool plot_interval,
                                  bool plot_qtl) {
  SetNumberFormat(os, precision);
  os << "// Result file of Coravel" << std::endl << std::endl << std::endl;
  // Only the full-epistasis model gives its pairs heterosis.
  const bool pair_heterosis = !_epi_heterosis_text.empty();
  int number = 0;
  for (int g = 0; g < _trait_num; ++g) {
    const std::string& correlations = TraitEntry(_corr_text, g);
    if (!correlations.empty()) os << correlations << std::endl;
    const std::vector<std::string> names = GroupTraitNames(g);
    for (int t = 0; t < static_cast<int>(names.size()); ++t) {
      os << "_trait " << ++number << " " << names[t] << std::endl << std::endl;
      OutputTraitPlotEpi(g, t, plot_interval, plot_qtl, os, 2);
      const std::vector<std::string>& rows = TraitEntry(TraitEntry(_effect_rows_mv, g), t);
      const std::vector<std::string>& pair_rows = TraitEntry(TraitEntry(_epi_rows_mv, g), t);
      if (!rows.empty() || !pair_rows.empty()) {
        os << TraitEntry(TraitEntry(_varcomp_text, g), t) << std::endl;
        os << TraitEntry(TraitEntry(_heterosis_text, g), t) << std::endl;
      }
      if (_settings.show_all_peaks) os << TraitEntry(_all_peaks_text, g);
      if (rows.size() >= 2) {
        os << "_QTL_effect" << std::endl;
        for (const std::string& row : rows) os << row << ";" << std::endl;
      }
      os << std::endl << TraitEntry(TraitEntry(_herit_text_mv, g), t) << std::endl;
      os << TraitEntry(TraitEntry(_qtl_heterosis_text, g), t) << std::endl;
      if (EpiNum(g) > 0) {
        if (_settings.show_all_peaks && _settings.scan_2d) {
          os << TraitEntry(_all_peaks_text_2d, g);
        }
        if (pair_rows.size() >= 2) {
          os << "_epistasis_effect" << std::endl;
          for (const std::string& row : pair_rows) os << row << ";" << std::endl;
        }
        os << std::endl << TraitEntry(TraitEntry(_epi_herit_text_mv, g), t) << std::endl;
        if (pair_heterosis) {
          os << TraitEntry(TraitEntry(_epi_heterosis_text, g), t) << std::endl;
        }
      }
      if (_settings.superior_prediction) {
        os << TraitEntry(TraitEntry(_superior_text_mv, g), t) << std::endl;
      }
      if (_settings.individual_genotype) os << std::endl;
    }
  }
  if (_settings.write_config) OutputConfig(os, 2);
}
