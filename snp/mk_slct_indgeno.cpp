// Genotypic values of the individuals under the SNP models: the value of every record of a
// trait from the significant effects of its QTL, pairs and triplets and the record's
// genotype coefficients at their loci, and the listings of the highest and lowest values, in
// general and, with several environments, in each environment.
#include <cassert>
#include <sstream>
#include <string>

#include "population/data.h"
#include "result_text/effect_row.h"
#include "result_text/text_format.h"
#include "snp/mk_slct.h"

namespace {

constexpr const char* kWho = "mk_slct::CalcuIndGenoValue";

// The label of a locus at the marker interval that starts at genome-wide marker `locus`.
std::string ChrMarker(const data& pop, int locus) {
  return ChrIntervalLabel(pop.MkChr(locus), pop.MkIndexChr(locus));
}

}  // namespace

void mk_slct::EstimateIndGeno() {
  PrepIndGeno();
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue({&_records, nullptr}, -1);
  SortGenoValue(-1);
  if (_env_num > 1) {
    PrepEffectTablesGE();
    FilterEffectsGE();
    EnvEffects effects;
    const EffectSet in_env = effects.Set();
    for (int e = 0; e < _env_num; ++e) {
      AllEffectsInEnv(e, effects);
      CalcuIndGenoValue(in_env, e);
      SortGenoValue(e);
    }
  }
  OutputIndGeno(_settings.precision, 15);
}

void mk_slct::PrepIndGeno() {
  int count = 0;
  for (int t = 0; t < _trait_num; ++t) {
    IndGeno::PrepTables(_records[t].individuals, _data->IndLabel(t), _env_num, IndGenoDesign(t),
                        [&](int env, ivector& records) { RecordsInEnv(t, env, records, count); });
  }
}

void mk_slct::RecordsInEnv(int trait, int env, ivector& records, int& count) const {
  records.clear();
  const int n = _obs_num[trait];
  if (env < 0) {
    for (int rec = 0; rec < n; ++rec) records.push_back(rec);
  } else {
    const std::vector<std::string> names = _data->EnvNames();
    const std::vector<std::string> labels = _data->EnvLabel(trait);
    assert(env < static_cast<int>(names.size()));
    for (int rec = 0; rec < n && rec < static_cast<int>(labels.size()); ++rec) {
      if (labels[rec] == names[env]) records.push_back(rec);
    }
  }
  count = static_cast<int>(records.size());
}

IndGeno::Design mk_slct::IndGenoDesign(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  return IndGeno::DesignOf(*this, &mk_slct::CalcuPosCoeffA, &mk_slct::CalcuPosCoeffD, trait,
                           _records[trait], QtlNum(trait), EpiNum(trait), TriNum(trait), kWho);
}

// The value of every listed record: the sum over QTL of a x A (+ d x D), over pairs of the
// products of their loci's coefficients times AA (AD, DA, DD) and over triplets of
// a0 a1 a2 x AAA, with the expected coefficients of the record's flanking markers where its
// genotype is missing.
void mk_slct::CalcuIndGenoValue(const EffectSet& effects, int env) {
  for (int t = 0; t < _trait_num; ++t) {
    const IndGeno::Effects trait_effects{effects.List(0, t), effects.List(1, t), effects.List(2, t),
                                         effects.List(3, t), effects.List(4, t), effects.List(5, t),
                                         effects.List(6, t)};
    IndGeno::Values(IndGenoDesign(t), trait_effects,
                    IndGeno::TableOf(_records[t].individuals, env, kWho));
  }
}

// Sorts every trait's values ascending with their records and keeps one record of an individual
// among tied values (the first in record order).
void mk_slct::SortGenoValue(int env) {
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    const IndGeno::Table table = IndGeno::TableOf(values, env, kWho);
    IndGeno::Sort(table.values, table.records, values.ind_label, IndGeno::TieTolerance(_y[t]));
  }
}

// Ties are listed in record order among the highest and among the lowest values.
void mk_slct::OutputIndGeno(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.ind_text.clear();
  IndGeno::Layout layout;
  layout.precision = precision;
  layout.width = width;
  layout.display_scale = _settings.display_scale;
  layout.lowest_in_record_order = true;
  layout.qtl_label = [this](int locus) { return ChrMarker(*_data, locus); };
  layout.locus_label = layout.qtl_label;
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    _records[t].texts.ind_text =
        IndGeno::TraitText(IndGenoDesign(t), layout, _records[t].individuals, _env_num);
  }
}

void mk_slct::OutputGenoRows(const IndGeno::Lists& lists, int start, int stop, std::ostream& out,
                             int width, bool descending) const {
  // Both listings read ties in record order: the descending one through the display order.
  IndGeno::Rows(lists, start, stop, out, width, descending, descending);
}

void mk_slct::OutputQtlLabel(int locus, std::ostream& out, int width) const {
  out << Cell(ChrMarker(*_data, locus), width);
}

void mk_slct::OutputQtlPairLabel(int locus1, int locus2, std::ostream& out, int width) const {
  out << Cell(ChrMarker(*_data, locus1) + "^" + ChrMarker(*_data, locus2), width);
}

void mk_slct::OutputQtlTripletLabel(int locus1, int locus2, int locus3, std::ostream& out,
                                    int width) const {
  out << Cell(
      ChrMarker(*_data, locus1) + "^" + ChrMarker(*_data, locus2) + "^" + ChrMarker(*_data, locus3),
      width);
}
