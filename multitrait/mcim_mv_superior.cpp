// Superior genotypes of every trait of a trait group: the genotypic values of the parents and
// of the best and worst homozygous lines over the group's QTL under the trait's significant
// effects.
#include <cassert>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "multitrait/mcim_mv.h"
#include "numerics/tolerance.h"

namespace {

// The effects of (g, t) of a per-group table, or none.
const dvector& Effects(const std::vector<std::vector<dvector>>& table, int g, int t) {
  static const dvector kNone;
  if (g >= static_cast<int>(table.size()) || t >= static_cast<int>(table[g].size())) return kNone;
  return table[g][t];
}

// Every group sized to its trait count, each (g, t) an empty list, when the table is still empty.
template <typename T>
void CoverGroups(std::vector<std::vector<T>>& table, const ivector& trait_num) {
  if (!table.empty()) return;
  table.resize(trait_num.size());
  for (std::size_t g = 0; g < trait_num.size(); ++g) table[g].resize(trait_num[g]);
}

// Sets every effect whose P-value lies above the level to 0; one at the level keeps its value.
void FilterGroupTable(std::vector<std::vector<dvector>>& effects,
                      const std::vector<std::vector<dvector>>& p_values, double level) {
  for (std::size_t g = 0; g < effects.size() && g < p_values.size(); ++g) {
    for (std::size_t t = 0; t < effects[g].size() && t < p_values[g].size(); ++t) {
      for (std::size_t q = 0; q < effects[g][t].size() && q < p_values[g][t].size(); ++q) {
        if (p_values[g][t][q] > level) effects[g][t][q] = 0.0;
      }
    }
  }
}

constexpr int kSweeps = 10;

}  // namespace

void MCIM_MV::PredictSuperior() {
  PrepPredictQtl();
  PrepEffectTables();
  FilterEffects();
  CalcuParentValue(_p1_geno, _p1_value_mv);
  CalcuParentValue(_p2_geno, _p2_value_mv);
  SearchSuperiorLine(_p1_geno, _sl_high_value, _sl_high_geno, true);
  SearchSuperiorLine(_p1_geno, _sl_low_value, _sl_low_geno, false);
  OutputSuperior(_settings.precision, 15);
}

void MCIM_MV::PrepPredictQtl() {
  _pred_qtl.assign(_trait_num, std::vector<ivector>());
  _p1_geno.assign(_trait_num, std::vector<ivector>());
  _p2_geno.assign(_trait_num, std::vector<ivector>());
  _f1_geno.assign(_trait_num, std::vector<ivector>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    const int Q = QtlNum(g);
    ivector loci;
    for (const Locus& qtl : QtlLoci(g)) loci.push_back(qtl.interval);
    _pred_qtl[g].assign(k, loci);
    _p1_geno[g].assign(k, ivector(Q, 0));
    _p2_geno[g].assign(k, ivector(Q, 1));
    _f1_geno[g].assign(k, ivector(Q, 2));
  }
}

void MCIM_MV::PrepEffectTables() {
  CoverGroups(_d, _trait_num_mv);
  CoverGroups(_aa, _trait_num_mv);
  CoverGroups(_ad, _trait_num_mv);
  CoverGroups(_da, _trait_num_mv);
  CoverGroups(_dd, _trait_num_mv);
  CoverGroups(_pair_loci, _trait_num_mv);
}

void MCIM_MV::FilterEffects() {
  const double level = _settings.sl_effect;
  FilterGroupTable(_a, _a_p, level);
  FilterGroupTable(_d, _d_p, level);
  FilterGroupTable(_aa, _aa_p, level);
  FilterGroupTable(_ad, _ad_p, level);
  FilterGroupTable(_da, _da_p, level);
  FilterGroupTable(_dd, _dd_p, level);
}

void MCIM_MV::CalcuParentValue(const std::vector<std::vector<ivector>>& genotypes,
                               std::vector<dvector>& values) const {
  static const std::vector<ivector> kNoPairs;
  values.assign(_trait_num, dvector());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    values[g].assign(k, 0.0);
    for (int t = 0; t < k; ++t) {
      const std::vector<ivector>& pairs =
          g < static_cast<int>(_pair_loci.size()) && t < static_cast<int>(_pair_loci[g].size())
              ? _pair_loci[g][t]
              : kNoPairs;
      values[g][t] =
          CalcuGenoValue(genotypes[g][t], Effects(_a, g, t), Effects(_d, g, t), Effects(_aa, g, t),
                         Effects(_ad, g, t), Effects(_da, g, t), Effects(_dd, g, t), pairs);
    }
  }
}

// Ten sweeps over the loci, each trying the other homozygote at every locus in turn and keeping
// it when the value improves; a change that leaves the value equal marks a tie ("QQ/qq").
void MCIM_MV::SearchSuperiorLine(const std::vector<std::vector<ivector>>& start,
                                 std::vector<dvector>& values,
                                 std::vector<std::vector<ivector>>& genotypes, bool highest) const {
  static const std::vector<ivector> kNoPairs;
  genotypes = start;
  values.assign(_trait_num, dvector());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    values[g].assign(k, 0.0);
    for (int t = 0; t < k; ++t) {
      const std::vector<ivector>& pairs =
          g < static_cast<int>(_pair_loci.size()) && t < static_cast<int>(_pair_loci[g].size())
              ? _pair_loci[g][t]
              : kNoPairs;
      ivector& codes = genotypes[g][t];
      auto value_of = [&] {
        return CalcuGenoValue(codes, Effects(_a, g, t), Effects(_d, g, t), Effects(_aa, g, t),
                              Effects(_ad, g, t), Effects(_da, g, t), Effects(_dd, g, t), pairs);
      };
      double value = value_of();
      for (int sweep = 0; sweep < kSweeps; ++sweep) {
        for (int& code : codes) {
          const int old_code = code;
          const double old_value = value_of();
          code = (code + 1) % 2;
          value = value_of();
          code = CmpGenoValue(old_code, old_value, value, highest);
        }
      }
      values[g][t] = value;
    }
  }
}

void MCIM_MV::OutputSuperior(int precision, int width) {
  _superior_text_mv.assign(_trait_num, std::vector<std::string>());
  for (int g = 0; g < _trait_num; ++g) {
    const int k = _trait_num_mv[g];
    _superior_text_mv[g].assign(k, std::string());
    if (QtlNum(g) == 0 && EpiNum(g) == 0) continue;
    for (int t = 0; t < k; ++t) {
      std::ostringstream os;
      os.setf(std::ios::fixed, std::ios::floatfield);
      os.setf(std::ios::left, std::ios::adjustfield);
      os.precision(precision);
      os << "_genotype_value\n";
      os << std::setw(20) << "Entry" << std::setw(width) << "G"
         << "\n";
      const struct {
        const char* label;
        double value;
      } rows[] = {{"P1", _p1_value_mv[g][t]},
                  {"P2", _p2_value_mv[g][t]},
                  {"SuperiorLine(+)", _sl_high_value[g][t]},
                  {"SuperiorLine(-)", _sl_low_value[g][t]}};
      for (const auto& row : rows) {
        os << std::setw(20) << row.label << std::setw(width) << row.value << "\n";
      }
      os << "\n_superior_genotype\n";
      os << std::setw(10) << "QTL" << std::setw(10) << "GSL(+)" << std::setw(10) << "GSL(-)"
         << "\n";
      const ivector& loci = _pred_qtl[g][t];
      for (std::size_t q = 0; q < _p1_geno[g][t].size(); ++q) {
        OutputInterval(os, 10, loci[q]);
        GenoClassLabel(_sl_high_geno[g][t][q], os, 10);
        GenoClassLabel(_sl_low_geno[g][t][q], os, 10);
        os << "\n";
      }
      _superior_text_mv[g][t] = os.str();
    }
  }
}

void MCIM_MV::EstimateIndGeno() {
  std::cout << "Note: individual genotypic values of trait groups are not part of this program "
               "yet.\n\n"
            << std::flush;
}
