// Individual genotypic values: the genotypic value of every record predicted from the
// significant QTL effects and the record's expected genotype coefficients at the QTL, with
// the highest and the lowest share of the individuals listed with every QTL's contribution.
// The computation, ranking and text are the shared step of record/individual_values.h; this
// file gives it the model's loci, coefficients and labels.
#include <algorithm>
#include <cassert>
#include <string>

#include "mcim/mcim.h"
#include "population/data.h"
#include "result_text/text_format.h"
#include "settings/analysis_settings.h"

namespace {

// The caller name handed to every IndGeno design and table lookup of this file.
constexpr const char* kWho = "MCIM::CalcuIndGenoValue";

// Uses 1-based chromosome and in-chromosome marker numbers: an interval at chromosome index 0 and
// marker index 4 reads "1-5".
std::string LocusLabel(const data& pop, int interval) {
  return std::to_string(pop.MkChr(interval) + 1) + "-" +
         std::to_string(pop.MkIndexChr(interval) + 1);
}

}  // namespace

// The tables must exist before the values, and the effects are filtered before they are used. An
// env of -1 selects the general table throughout, and sorting precedes the text because the output
// lists the ranked extremes.
void MCIM::EstimateIndGeno() {
  PrepIndGeno();
  // This model has no environment effects: it lists no tables per environment.
  for (TraitRecord& record : _records) IndGeno::DropEnvTables(record.individuals);
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(GeneralEffectColumns(), -1);
  SortGenoValue(-1);
  OutputIndGeno(_settings.precision, 15);
}

// For the general table env is negative, and SelectRecords gets -max(E, 1). For example, E = 0
// gives -1 and E = 3 gives -3; either negative value selects every record.
void MCIM::PrepIndGeno() {
  int count = 0;
  for (int t = 0; t < _trait_num; ++t) {
    IndGeno::PrepTables(_records[t].individuals, _data->IndLabel(t), _env_num, IndGenoDesign(t),
                        [&](int env, ivector& records) {
                          SelectRecords(t, env < 0 ? -std::max(_env_num, 1) : env, records, count);
                        });
  }
}

// A negative environment takes records 0 to n - 1. Otherwise a record is kept when its environment
// label equals the name at that environment index. count ends as the number selected.
void MCIM::SelectRecords(int trait, int environment, ivector& records, int& count) const {
  assert(trait >= 0 && trait < _trait_num);
  records.clear();
  if (environment < 0) {
    const int n = _obs_num[trait];
    for (int rec = 0; rec < n; ++rec) records.push_back(rec);
  } else {
    const std::vector<std::string> names = _data->EnvNames();
    assert(environment < static_cast<int>(names.size()));
    const std::vector<std::string> labels = _data->EnvLabel(trait);
    for (std::size_t rec = 0; rec < labels.size(); ++rec) {
      if (labels[rec] == names[environment]) records.push_back(static_cast<int>(rec));
    }
  }
  count = static_cast<int>(records.size());
}

// The design pairs the model's additive and dominance coefficient functions with the trait's QTL,
// pair and triplet counts, so the values and the text see the same loci.
IndGeno::Design MCIM::IndGenoDesign(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  return IndGeno::DesignOf(*this, &MCIM::CalcuPosCoeffA, &MCIM::CalcuPosCoeffD, trait,
                           _records[trait], QtlNum(trait), EpiNum(trait), TriNum(trait), kWho);
}

IndGeno::Layout MCIM::IndGenoLayout(int precision, int width) const {
  IndGeno::Layout layout;
  layout.precision = precision;
  layout.width = width;
  layout.display_scale = _settings.display_scale;
  layout.lowest_in_record_order = LowestTiesInRecordOrder();
  // Single QTL and loci share one labeller, so both columns print the same "chromosome-marker"
  // form.
  layout.qtl_label = [this](int interval) { return LocusLabel(*_data, interval); };
  layout.locus_label = layout.qtl_label;
  return layout;
}

// Each trait's entry is taken from every effect column in the fixed order A, D, AA, AD, DA, DD,
// AAA. The values go into the table that env selects.
void MCIM::CalcuIndGenoValue(const GeneralColumns& effects, int env) {
  for (int t = 0; t < _trait_num; ++t) {
    const IndGeno::Effects trait_effects{TraitEntry(effects.A, t),  TraitEntry(effects.D, t),
                                         TraitEntry(effects.AA, t), TraitEntry(effects.AD, t),
                                         TraitEntry(effects.DA, t), TraitEntry(effects.DD, t),
                                         TraitEntry(effects.AAA, t)};
    IndGeno::Values(IndGenoDesign(t), trait_effects,
                    IndGeno::TableOf(_records[t].individuals, env, kWho));
  }
}

void MCIM::SortGenoValue(int env) {
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    const IndGeno::Table table = IndGeno::TableOf(values, env, kWho);
    // Ties are judged with a tolerance derived from the trait's responses.
    IndGeno::Sort(table.values, table.records, values.ind_label, IndGeno::TieTolerance(_y[t]));
  }
}

void MCIM::OutputQtlLabel(int interval, std::ostream& os, int width) const {
  os << Cell(LocusLabel(*_data, interval), width);
}

void MCIM::OutputQtlPairLabel(int interval_i, int interval_j, std::ostream& os, int width) const {
  // Joins the locus labels with "^", so a pair reads, for example, "1-5^2-3".
  os << Cell(LocusLabel(*_data, interval_i) + "^" + LocusLabel(*_data, interval_j), width);
}

void MCIM::OutputTripletLabel(int interval_1, int interval_2, int interval_3, std::ostream& os,
                              int width) const {
  os << Cell(LocusLabel(*_data, interval_1) + "^" + LocusLabel(*_data, interval_2) + "^" +
                 LocusLabel(*_data, interval_3),
             width);
}

void MCIM::OutputGenoRows(const IndGeno::Lists& lists, int first, int stop, std::ostream& os,
                          int width, bool descending, bool display_order) const {
  IndGeno::Rows(lists, first, stop, os, width, descending, display_order);
}

void MCIM::OutputIndGeno(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.ind_text.clear();
  const IndGeno::Layout layout = IndGenoLayout(precision, width);
  for (int t = 0; t < _trait_num; ++t) {
    // A trait without QTL, pairs or triplets keeps the empty text set above.
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    _records[t].texts.ind_text =
        IndGeno::TraitText(IndGenoDesign(t), layout, _records[t].individuals, _env_num);
  }
}

// The columns follow the order that CalcuIndGenoValue unpacks: A, D, AA, AD, DA, DD, AAA.
MCIM::GeneralColumns MCIM::GeneralEffectColumns() const {
  return {ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(_records),
          ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_d>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_aa>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_ad>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_da>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dd>(_records),
          ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaa>(_records)};
}
