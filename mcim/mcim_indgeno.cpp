// Individual genotypic values: the genotypic value of every record predicted from the
// significant QTL effects and the record's expected genotype coefficients at the QTL, with
// the highest and the lowest share of the individuals listed with every QTL's contribution.
#include <algorithm>
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>

#include "mcim/mcim.h"
#include "numerics/error.h"
#include "result_text/text_format.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "settings/analysis_settings.h"

namespace {

// The record lists of a trait's individual values: the selected records (sorted with the
// values), the display order (positions in the sorted lists) and, for every sorted entry, its
// place in the selection order, where its QTL and pair contributions are kept.
constexpr int kRecords = 0;
constexpr int kDisplay = 1;
constexpr int kSelection = 2;
constexpr int kRecordLists = 3;

// Width of the individual labels.
constexpr int kEntryWidth = 12;

// One table of a trait's individual values: the general one (env < 0) or that of environment env.
struct Table {
  std::vector<ivector>& records;
  dvector& values;
  std::vector<dvector>& qtl_part;
  std::vector<dvector>& epi_part;
  std::vector<dvector>& tri_part;
};

Table TableOf(IndividualValues& v, int env) {
  if (env < 0) return {v.ind_records, v.ind_value, v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part};
  if (env >= static_cast<int>(v.ind_records_env.size()) ||
      env >= static_cast<int>(v.ind_value_env.size()) ||
      env >= static_cast<int>(v.ind_qtl_part_env.size()) ||
      env >= static_cast<int>(v.ind_epi_part_env.size()) ||
      env >= static_cast<int>(v.ind_tri_part_env.size())) {
    throw Error("The individual values do not cover every environment! MCIM::CalcuIndGenoValue");
  }
  return {v.ind_records_env[env], v.ind_value_env[env], v.ind_qtl_part_env[env],
          v.ind_epi_part_env[env], v.ind_tri_part_env[env]};
}

std::string LocusLabel(const data& pop, int interval) {
  return std::to_string(pop.MkChr(interval) + 1) + "-" +
         std::to_string(pop.MkIndexChr(interval) + 1);
}

// Entry i of a trait's effect table; a table shorter than the loci it must cover is a fault
// of the stage that filled it.
double EffectOf(const TraitColumn<dvector>& table, int trait, int i) {
  if (trait >= static_cast<int>(table.size()) || i >= static_cast<int>(table[trait].size())) {
    throw Error("An effect table does not cover every locus! MCIM::CalcuIndGenoValue");
  }
  return table[trait][i];
}

}  // namespace

void MCIM::EstimateIndGeno() {
  PrepIndGeno();
  // This model has no environment effects: it lists no tables per environment.
  for (TraitRecord& record : _records) {
    IndividualValues& values = record.individuals;
    values.ind_records_env.clear();
    values.ind_value_env.clear();
    values.ind_qtl_part_env.clear();
    values.ind_epi_part_env.clear();
    values.ind_tri_part_env.clear();
    values.by_env = false;
  }
  PrepEffectTables();
  FilterEffects();
  CalcuIndGenoValue(GeneralEffectColumns(), -1);
  SortGenoValue(-1);
  OutputIndGeno(_settings.precision, 15);
}

void MCIM::PrepIndGeno() {
  const int env_lists = _env_num >= 2 ? _env_num : 0;
  int count = 0;
  // One table: the selected records, values and contributions 0.
  auto prepare = [&](int t, int env, Table table) {
    table.records.assign(kRecordLists, ivector());
    SelectRecords(t, env, table.records[kRecords], count);
    table.values.assign(count, 0.0);
    table.qtl_part.assign(QtlNum(t), dvector(count, 0.0));
    table.epi_part.assign(EpiNum(t), dvector(count, 0.0));
    table.tri_part.assign(TriNum(t), dvector(count, 0.0));
  };
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    values = IndividualValues();
    values.ind_label = _data->IndLabel(t);
    prepare(t, -std::max(_env_num, 1), TableOf(values, -1));
    values.ind_records_env.assign(env_lists, std::vector<ivector>());
    values.ind_value_env.assign(env_lists, dvector());
    values.ind_qtl_part_env.assign(env_lists, std::vector<dvector>());
    values.ind_epi_part_env.assign(env_lists, std::vector<dvector>());
    values.ind_tri_part_env.assign(env_lists, std::vector<dvector>());
    for (int e = 0; e < env_lists; ++e) prepare(t, e, TableOf(values, e));
    values.by_env = env_lists > 0;
  }
}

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

// value = sum over QTL of A x + D z, plus over epistatic pairs of AA x1 x2 + AD x1 z2 +
// DA z1 x2 + DD z1 z2, plus over triplets of AAA x1 x2 x3, with x and z the record's expected
// additive and dominance coefficients at each locus; each term is also kept as its locus's,
// pair's or triplet's contribution.
void MCIM::CalcuIndGenoValue(const GeneralColumns& effects, int env) {
  dvector x, product;
  for (int t = 0; t < _trait_num; ++t) {
    const Table table = TableOf(_records[t].individuals, env);
    const ivector R = TraitEntry(table.records, kRecords);
    const std::size_t n = R.size();
    CalcuTraitIndGeno(t, TraitEntry(effects.A, t), TraitEntry(effects.D, t),
                      TraitEntry(effects.AA, t), TraitEntry(effects.AD, t),
                      TraitEntry(effects.DA, t), TraitEntry(effects.DD, t), R, table.values,
                      table.qtl_part, table.epi_part);

    const int tri_num = TriNum(t);
    table.tri_part.assign(tri_num, dvector(n, 0.0));
    for (int r = 0; r < tri_num; ++r) {
      const LocusTriplet& triplet = _records[t].triplets.triplets[r];
      CalcuPosCoeffA(product, t, triplet[0].interval, triplet[0].position);
      for (int l = 1; l < 3; ++l) {
        CalcuPosCoeffA(x, t, triplet[l].interval, triplet[l].position);
        MatFunc::comp_product(product, x, product);
      }
      const double aaa = EffectOf(effects.AAA, t, r);
      dvector& part = table.tri_part[r];
      for (std::size_t p = 0; p < n; ++p) {
        assert(R[p] >= 0 && R[p] < static_cast<int>(product.size()));
        part[p] += product[R[p]] * aaa;
        table.values[p] += part[p];
      }
    }
  }
}

void MCIM::CalcuTraitIndGeno(int trait, const dvector& A, const dvector& D, const dvector& AA,
                             const dvector& AD, const dvector& DA, const dvector& DD,
                             const ivector& records, dvector& values,
                             std::vector<dvector>& qtl_part, std::vector<dvector>& epi_part) const {
  const int t = trait;
  const ivector& R = records;
  const std::size_t n = R.size();
  const int qtl_num = QtlNum(t);
  const int epi_num = EpiNum(t);
  values.assign(n, 0.0);
  qtl_part.assign(qtl_num, dvector(n, 0.0));
  epi_part.assign(epi_num, dvector(n, 0.0));
  auto effect_of = [](const dvector& effects, int i) {
    if (i >= static_cast<int>(effects.size())) {
      throw Error("An effect table does not cover every locus! MCIM::CalcuIndGenoValue");
    }
    return effects[i];
  };

  dvector x, z, x2, z2, product;
  const bool with_d = !D.empty();
  for (int j = 0; j < qtl_num; ++j) {
    const int interval = _records[t].loci.qtl[j].interval;
    const double position = _records[t].loci.qtl[j].position;
    const double a = effect_of(A, j);
    CalcuPosCoeffA(x, t, interval, position);
    dvector& part = qtl_part[j];
    for (std::size_t p = 0; p < n; ++p) {
      assert(R[p] >= 0 && R[p] < static_cast<int>(x.size()));
      part[p] += x[R[p]] * a;
    }
    if (with_d) {
      const double d = effect_of(D, j);
      CalcuPosCoeffD(z, t, interval, position);
      for (std::size_t p = 0; p < n; ++p) {
        assert(R[p] >= 0 && R[p] < static_cast<int>(z.size()));
        part[p] += z[R[p]] * d;
      }
    }
    for (std::size_t p = 0; p < n; ++p) values[p] += part[p];
  }

  const bool with_dominance_pairs = !AD.empty() && !DA.empty() && !DD.empty();
  for (int k = 0; k < epi_num; ++k) {
    const int interval_1 = _records[t].pairs.epi_pair[k][0].interval;
    const int interval_2 = _records[t].pairs.epi_pair[k][1].interval;
    const double position_1 = _records[t].pairs.epi_pair[k][0].position;
    const double position_2 = _records[t].pairs.epi_pair[k][1].position;
    CalcuPosCoeffA(x, t, interval_1, position_1);
    CalcuPosCoeffA(x2, t, interval_2, position_2);
    dvector& part = epi_part[k];
    // The pair's terms, one coefficient product per effect.
    auto add_term = [&](const dvector& first, const dvector& second, double effect) {
      MatFunc::comp_product(first, second, product);
      for (std::size_t p = 0; p < n; ++p) {
        assert(R[p] >= 0 && R[p] < static_cast<int>(product.size()));
        part[p] += product[R[p]] * effect;
      }
    };
    add_term(x, x2, effect_of(AA, k));
    if (with_dominance_pairs) {
      CalcuPosCoeffD(z, t, interval_1, position_1);
      CalcuPosCoeffD(z2, t, interval_2, position_2);
      add_term(x, z2, effect_of(AD, k));
      add_term(z, x2, effect_of(DA, k));
      add_term(z, z2, effect_of(DD, k));
    }
    for (std::size_t p = 0; p < n; ++p) values[p] += part[p];
  }
}

void MCIM::SortGenoValue(int env) {
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    const Table table = TableOf(values, env);
    SortTraitGenoValue(table.values, table.records, values.ind_label);
  }
}

void MCIM::SortTraitGenoValue(dvector& v, std::vector<ivector>& lists,
                              const std::vector<std::string>& labels) {
  lists.resize(kRecordLists);
  ivector& recs = lists[kRecords];
  assert(recs.size() == v.size());

  // Stable ascending sort carrying each value's place in the selection order.
  ivector& selection = lists[kSelection];
  selection.resize(v.size());
  for (std::size_t p = 0; p < v.size(); ++p) selection[p] = static_cast<int>(p);
  MatFunc::MergeSort(v, selection);
  const ivector selected = recs;
  for (std::size_t p = 0; p < v.size(); ++p) recs[p] = selected[selection[p]];

  auto label_of = [&](int rec) -> const std::string& {
    assert(rec >= 0 && rec < static_cast<int>(labels.size()));
    return labels[rec];
  };
  // Tie runs from the top: inside a run each individual keeps only its first position.
  ivector run_length;  // entries of every run after the removals, from the top run down
  int last = static_cast<int>(v.size()) - 1;
  while (last >= 0) {
    int first = last;
    while (first > 0 && IsEqual(v[first - 1], v[last])) --first;
    int length = last - first + 1;
    for (int p = last; p > first; --p) {
      bool repeated = false;
      for (int q = first; q < p && !repeated; ++q) {
        repeated = label_of(recs[q]) == label_of(recs[p]);
      }
      if (repeated) {
        v.erase(v.begin() + p);
        recs.erase(recs.begin() + p);
        selection.erase(selection.begin() + p);
        --length;
      }
    }
    run_length.push_back(length);
    last = first - 1;
  }

  // Display order: the runs in ascending order of value, each run's records reversed.
  ivector& display = lists[kDisplay];
  display.clear();
  int first = 0;
  for (std::size_t r = run_length.size(); r-- > 0;) {
    for (int p = first + run_length[r] - 1; p >= first; --p) display.push_back(p);
    first += run_length[r];
  }
  assert(display.size() == v.size());
}

void MCIM::OutputQtlLabel(int interval, std::ostream& os, int width) const {
  os << std::setw(width) << LocusLabel(*_data, interval);
}

void MCIM::OutputQtlPairLabel(int interval_i, int interval_j, std::ostream& os, int width) const {
  os << std::setw(width) << LocusLabel(*_data, interval_i) + "^" + LocusLabel(*_data, interval_j);
}

void MCIM::OutputTripletLabel(int interval_1, int interval_2, int interval_3, std::ostream& os,
                              int width) const {
  os << std::setw(width)
     << LocusLabel(*_data, interval_1) + "^" + LocusLabel(*_data, interval_2) + "^" +
            LocusLabel(*_data, interval_3);
}

void MCIM::OutputGenoRows(const IndGenoLists& lists, int first, int stop, std::ostream& os,
                          int width, bool descending, bool display_order) const {
  assert(static_cast<int>(lists.records.size()) == kRecordLists);
  const ivector& recs = lists.records[kRecords];
  const ivector& display = lists.records[kDisplay];
  const ivector& selection = lists.records[kSelection];
  const std::vector<std::string>& labels = lists.labels;
  const int step = descending ? -1 : 1;
  for (int pos = first; pos != stop; pos += step) {
    assert(pos >= 0 && pos < static_cast<int>(display.size()));
    const int sorted = display_order ? display[pos] : pos;
    assert(sorted >= 0 && sorted < static_cast<int>(lists.values.size()));
    const int rec = recs[sorted];
    const int place = selection[sorted];
    assert(rec >= 0 && rec < static_cast<int>(labels.size()));
    os << std::setw(kEntryWidth) << labels[rec] << std::setw(width) << lists.values[pos];
    for (const dvector& part : lists.qtl_part) os << std::setw(width) << part[place];
    for (const dvector& part : lists.epi_part) os << std::setw(width) << part[place];
    for (const dvector& part : lists.tri_part) os << std::setw(width) << part[place];
    os << "\n";
  }
}

void MCIM::OutputIndGeno(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.ind_text.clear();
  static const std::vector<dvector> kNoTriplets;
  std::vector<IndGenoLists> env_lists;
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    const IndividualValues& v = _records[t].individuals;
    const bool by_env = _env_num >= 2 && v.by_env;
    const IndGenoLists general{v.ind_label,    v.ind_records,  v.ind_value,
                               v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part};
    env_lists.clear();
    for (int e = 0; by_env && e < _env_num; ++e) {
      const std::vector<dvector>& tri_part =
          e < static_cast<int>(v.ind_tri_part_env.size()) ? v.ind_tri_part_env[e] : kNoTriplets;
      env_lists.push_back({v.ind_label, v.ind_records_env.at(e), v.ind_value_env.at(e),
                           v.ind_qtl_part_env.at(e), v.ind_epi_part_env.at(e), tri_part});
    }
    _records[t].texts.ind_text =
        IndGenoText(t, precision, width, general, env_lists, LowestTiesInRecordOrder());
  }
}

std::string MCIM::IndGenoText(int trait, int precision, int width, const IndGenoLists& general,
                              const std::vector<IndGenoLists>& by_env,
                              bool lowest_in_record_order) const {
  const int t = trait;
  const double scale = _settings.display_scale;
  const int percent = static_cast<int>(scale * 100);
  const std::string highest = "_for_" + std::to_string(percent) + "%_highest_value\n";
  const std::string lowest = "_for_" + std::to_string(percent) + "%_lowest_value\n";
  const int qtl_num = QtlNum(t);
  const int epi_num = EpiNum(t);
  const int tri_num = TriNum(t);
  std::ostringstream os;
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(precision);

  // Heading: the entry, the value column and the label of every QTL and pair.
  auto heading = [&](int env) {
    os << std::setw(kEntryWidth) << "Entry";
    if (env == 0) {
      os << std::setw(width) << "G";
    } else {
      OutputLabelNum("G+GE", os, width, env);
    }
    for (int j = 0; j < qtl_num; ++j) OutputQtlLabel(_records[t].loci.qtl[j].interval, os, width);
    for (int k = 0; k < epi_num; ++k) {
      OutputQtlPairLabel(_records[t].pairs.epi_pair[k][0].interval,
                         _records[t].pairs.epi_pair[k][1].interval, os, width);
    }
    for (int r = 0; r < tri_num; ++r) {
      const LocusTriplet& triplet = _records[t].triplets.triplets[r];
      OutputTripletLabel(triplet[0].interval, triplet[1].interval, triplet[2].interval, os, width);
    }
    os << "\n";
  };
  // The k highest and the k lowest entries of one table; a table with fewer than k
  // entries lists all of them in both.
  const int n_general = static_cast<int>(general.values.size());
  const int k = static_cast<int>(n_general * scale);
  auto tables = [&](int env, const IndGenoLists& lists) {
    const int n = static_cast<int>(lists.values.size());
    const int shown = std::min(k, n);
    os << highest;
    heading(env);
    OutputGenoRows(lists, n - 1, n - 1 - shown, os, width, true);
    os << "\n" << lowest;
    heading(env);
    OutputGenoRows(lists, 0, shown, os, width, false, !lowest_in_record_order);
  };

  os << "_individual_genotype_value\n\n_general\n";
  tables(0, general);
  for (std::size_t e = 0; e < by_env.size(); ++e) {
    os << "\n\n_environment_" << e + 1 << "\n";
    tables(static_cast<int>(e) + 1, by_env[e]);
  }
  return os.str();
}

MCIM::GeneralColumns MCIM::GeneralEffectColumns() const {
  return {ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(_records),
          ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_d>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_aa>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_ad>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_da>(_records),
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dd>(_records),
          ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaa>(_records)};
}
