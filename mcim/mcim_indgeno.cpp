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
#include "numerics/result_text.h"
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

// The selected records of every trait (list 0 of each trait's record lists).
std::vector<ivector> SelectedRecords(const std::vector<std::vector<ivector>>& lists) {
  std::vector<ivector> out(lists.size());
  for (std::size_t t = 0; t < lists.size(); ++t) {
    if (!lists[t].empty()) out[t] = lists[t][kRecords];
  }
  return out;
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
  _ind_records_env.clear();
  _ind_value_env.clear();
  _ind_qtl_part_env.clear();
  _ind_epi_part_env.clear();
  _ind_tri_part_env.clear();
  PrepEffectTables();
  FilterEffects();
  const TraitColumn<dvector> aaa =
      ColumnOf<&TraitRecord::triplets, &TripletEffects::tri_aaa>(_records);
  const GeneralColumns g = GeneralEffectColumns();
  CalcuIndGenoValue(g.A, g.D, g.AA, g.AD, g.DA, g.DD, SelectedRecords(_ind_records), _ind_value,
                    _ind_qtl_part, _ind_epi_part, &aaa, &_ind_tri_part);
  SortGenoValue(_ind_value, _ind_records);
  OutputIndGeno(_settings.precision, 15);
}

void MCIM::PrepIndGeno() {
  _ind_label.assign(_trait_num, std::vector<std::string>());
  _ind_records.assign(_trait_num, std::vector<ivector>(kRecordLists));
  _ind_value.assign(_trait_num, dvector());
  _ind_qtl_part.assign(_trait_num, std::vector<dvector>());
  _ind_epi_part.assign(_trait_num, std::vector<dvector>());
  _ind_tri_part.assign(_trait_num, std::vector<dvector>());
  const int env_lists = _env_num >= 2 ? _env_num : 0;
  _ind_records_env.assign(
      env_lists, std::vector<std::vector<ivector>>(_trait_num, std::vector<ivector>(kRecordLists)));
  _ind_value_env.assign(env_lists, std::vector<dvector>(_trait_num));
  _ind_qtl_part_env.assign(env_lists, std::vector<std::vector<dvector>>(_trait_num));
  _ind_epi_part_env.assign(env_lists, std::vector<std::vector<dvector>>(_trait_num));
  _ind_tri_part_env.assign(env_lists, std::vector<std::vector<dvector>>(_trait_num));

  int count = 0;
  for (int t = 0; t < _trait_num; ++t) {
    _ind_label[t] = _data->IndLabel(t);
    SelectRecords(t, -std::max(_env_num, 1), _ind_records[t][kRecords], count);
    _ind_value[t].assign(count, 0.0);
    _ind_qtl_part[t].assign(QtlNum(t), dvector(count, 0.0));
    _ind_epi_part[t].assign(EpiNum(t), dvector(count, 0.0));
    _ind_tri_part[t].assign(TriNum(t), dvector(count, 0.0));
    for (int e = 0; e < env_lists; ++e) {
      SelectRecords(t, e, _ind_records_env[e][t][kRecords], count);
      _ind_value_env[e][t].assign(count, 0.0);
      _ind_qtl_part_env[e][t].assign(QtlNum(t), dvector(count, 0.0));
      _ind_epi_part_env[e][t].assign(EpiNum(t), dvector(count, 0.0));
      _ind_tri_part_env[e][t].assign(TriNum(t), dvector(count, 0.0));
    }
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
void MCIM::CalcuIndGenoValue(const TraitColumn<dvector>& A, const TraitColumn<dvector>& D,
                             const TraitColumn<dvector>& AA, const TraitColumn<dvector>& AD,
                             const TraitColumn<dvector>& DA, const TraitColumn<dvector>& DD,
                             const std::vector<ivector>& records, std::vector<dvector>& values,
                             std::vector<std::vector<dvector>>& qtl_part,
                             std::vector<std::vector<dvector>>& epi_part,
                             const TraitColumn<dvector>* AAA,
                             std::vector<std::vector<dvector>>* tri_part) const {
  const int trait_num = std::min(_trait_num, static_cast<int>(records.size()));
  values.resize(_trait_num);
  qtl_part.resize(_trait_num);
  epi_part.resize(_trait_num);
  if (tri_part != nullptr) tri_part->resize(_trait_num);
  dvector x, product;
  for (int t = 0; t < trait_num; ++t) {
    const ivector& R = records[t];
    const std::size_t n = R.size();
    CalcuTraitIndGeno(t, TraitEntry(A, t), TraitEntry(D, t), TraitEntry(AA, t), TraitEntry(AD, t),
                      TraitEntry(DA, t), TraitEntry(DD, t), R, values[t], qtl_part[t], epi_part[t]);

    if (AAA == nullptr || tri_part == nullptr) continue;
    const int tri_num = TriNum(t);
    (*tri_part)[t].assign(tri_num, dvector(n, 0.0));
    for (int r = 0; r < tri_num; ++r) {
      const LocusTriplet& triplet = _records[t].triplets.triplets[r];
      CalcuPosCoeffA(product, t, triplet[0].interval, triplet[0].position);
      for (int l = 1; l < 3; ++l) {
        CalcuPosCoeffA(x, t, triplet[l].interval, triplet[l].position);
        MatFunc::comp_product(product, x, product);
      }
      const double aaa = EffectOf(*AAA, t, r);
      dvector& part = (*tri_part)[t][r];
      for (std::size_t p = 0; p < n; ++p) {
        assert(R[p] >= 0 && R[p] < static_cast<int>(product.size()));
        part[p] += product[R[p]] * aaa;
        values[t][p] += part[p];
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

void MCIM::SortGenoValue(std::vector<dvector>& values,
                         std::vector<std::vector<ivector>>& records) const {
  assert(values.size() <= records.size());
  for (std::size_t t = 0; t < values.size(); ++t) {
    SortTraitGenoValue(values[t], records[t], TraitEntry(_ind_label, static_cast<int>(t)));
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

void MCIM::OutputGenoRows(int trait, const std::vector<ivector>& records, const dvector& values,
                          const std::vector<dvector>& qtl_part,
                          const std::vector<dvector>& epi_part,
                          const std::vector<dvector>& tri_part, int first, int stop,
                          std::ostream& os, int width, bool descending, bool display_order) const {
  assert(static_cast<int>(records.size()) == kRecordLists);
  const ivector& recs = records[kRecords];
  const ivector& display = records[kDisplay];
  const ivector& selection = records[kSelection];
  const std::vector<std::string>& labels = _ind_label[trait];
  const int step = descending ? -1 : 1;
  for (int pos = first; pos != stop; pos += step) {
    assert(pos >= 0 && pos < static_cast<int>(display.size()));
    const int sorted = display_order ? display[pos] : pos;
    assert(sorted >= 0 && sorted < static_cast<int>(values.size()));
    const int rec = recs[sorted];
    const int place = selection[sorted];
    assert(rec >= 0 && rec < static_cast<int>(labels.size()));
    os << std::setw(kEntryWidth) << labels[rec] << std::setw(width) << values[pos];
    for (const dvector& part : qtl_part) os << std::setw(width) << part[place];
    for (const dvector& part : epi_part) os << std::setw(width) << part[place];
    for (const dvector& part : tri_part) os << std::setw(width) << part[place];
    os << "\n";
  }
}

void MCIM::OutputIndGeno(int precision, int width) {
  _ind_text.assign(_trait_num, std::string());
  const bool by_env = _env_num >= 2 && static_cast<int>(_ind_value_env.size()) >= _env_num &&
                      static_cast<int>(_ind_records_env.size()) >= _env_num;
  static const std::vector<dvector> kNoTriplets;
  std::vector<IndGenoLists> env_lists;
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    const IndGenoLists general{_ind_records[t], _ind_value[t], _ind_qtl_part[t], _ind_epi_part[t],
                               TraitEntry(_ind_tri_part, t)};
    env_lists.clear();
    for (int e = 0; by_env && e < _env_num; ++e) {
      const std::vector<dvector>& tri_part =
          e < static_cast<int>(_ind_tri_part_env.size()) ? _ind_tri_part_env[e][t] : kNoTriplets;
      env_lists.push_back({_ind_records_env[e][t], _ind_value_env[e][t], _ind_qtl_part_env[e][t],
                           _ind_epi_part_env[e][t], tri_part});
    }
    _ind_text[t] = IndGenoText(t, precision, width, general, env_lists, LowestTiesInRecordOrder());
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
    OutputGenoRows(t, lists.records, lists.values, lists.qtl_part, lists.epi_part, lists.tri_part,
                   n - 1, n - 1 - shown, os, width, true);
    os << "\n" << lowest;
    heading(env);
    OutputGenoRows(t, lists.records, lists.values, lists.qtl_part, lists.epi_part, lists.tri_part,
                   0, shown, os, width, false, !lowest_in_record_order);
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
          ColumnOf<&TraitRecord::pairs, &PairEffects::epi_dd>(_records)};
}
