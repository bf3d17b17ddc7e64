// Genotypic values of the individuals under the SNP models: the value of every record of a
// trait from the significant effects of its QTL, pairs and triplets and the record's
// genotype coefficients at their loci, and the listings of the highest and lowest values, in
// general and, with several environments, in each environment.
#include <cassert>
#include <iomanip>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>

#include "numerics/matrix.h"
#include "result_text/text_format.h"
#include "numerics/tolerance.h"
#include "population/data.h"
#include "snp/mk_slct.h"

namespace {

// Each record's place in a list of records (-1 for a record not in it).
ivector PlacesOf(const ivector& records, int record_num) {
  ivector place(record_num, -1);
  for (std::size_t j = 0; j < records.size(); ++j) {
    assert(records[j] >= 0 && records[j] < record_num);
    place[records[j]] = static_cast<int>(j);
  }
  return place;
}

// The lists of one set of a trait's records: the general ones (env < 0) or those of
// environment env.
struct Lists {
  std::vector<ivector>& order;
  dvector& values;
  std::vector<dvector>& qtl;
  std::vector<dvector>& epi;
  std::vector<dvector>& tri;
};

Lists ListsOf(IndividualValues& v, int env) {
  if (env < 0) return {v.ind_records, v.ind_value, v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part};
  return {v.ind_records_env.at(env), v.ind_value_env.at(env), v.ind_qtl_part_env.at(env),
          v.ind_epi_part_env.at(env), v.ind_tri_part_env.at(env)};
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
  // The order lists and zeroed value and contribution lists of one set of records.
  auto size_lists = [&](int t, int env, Lists lists) {
    lists.order.assign(2, ivector());
    int n = 0;
    RecordsInEnv(t, env, lists.order[0], n);
    lists.values.assign(n, 0.0);
    lists.qtl.assign(QtlNum(t), dvector(n, 0.0));
    lists.epi.assign(EpiNum(t), dvector(n, 0.0));
    lists.tri.assign(TriNum(t), dvector(n, 0.0));
  };
  const int env_lists = _env_num < 2 ? 0 : _env_num;
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    values = IndividualValues();
    values.ind_label = _data->IndLabel(t);
    size_lists(t, -1, ListsOf(values, -1));
    values.ind_records_env.assign(env_lists, std::vector<ivector>());
    values.ind_value_env.assign(env_lists, dvector());
    values.ind_qtl_part_env.assign(env_lists, std::vector<dvector>());
    values.ind_epi_part_env.assign(env_lists, std::vector<dvector>());
    values.ind_tri_part_env.assign(env_lists, std::vector<dvector>());
    for (int e = 0; e < env_lists; ++e) size_lists(t, e, ListsOf(values, e));
    values.by_env = env_lists > 0;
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

// The value of every listed record: the sum over QTL of a x A (+ d x D), over pairs of the
// products of their loci's coefficients times AA (AD, DA, DD) and over triplets of
// a0 a1 a2 x AAA, with the expected coefficients of the record's flanking markers where its
// genotype is missing.
void mk_slct::CalcuIndGenoValue(const EffectSet& effects, int env) {
  dvector a, d, a2, d2, a3, product;
  for (int t = 0; t < _trait_num; ++t) {
    const Lists lists = ListsOf(_records[t].individuals, env);
    const ivector& records = lists.order[0];
    dvector& value = lists.values;
    const std::size_t n = records.size();
    const dvector& A = effects.List(0, t);
    const dvector& D = effects.List(1, t);
    for (int k = 0; k < QtlNum(t); ++k) {
      CalcuPosCoeffA(a, t, _records[t].loci.qtl[k].interval, _records[t].loci.qtl[k].position);
      const bool dominance = !D.empty();
      if (dominance)
        CalcuPosCoeffD(d, t, _records[t].loci.qtl[k].interval, _records[t].loci.qtl[k].position);
      for (std::size_t j = 0; j < n; ++j) {
        const int rec = records[j];
        double part = a[rec] * A[k];
        value[j] += a[rec] * A[k];
        if (dominance) {
          part += d[rec] * D[k];
          value[j] += d[rec] * D[k];
        }
        lists.qtl[k][j] += part;
      }
    }
    const dvector& AA = effects.List(2, t);
    const dvector& AD = effects.List(3, t);
    const dvector& DA = effects.List(4, t);
    const dvector& DD = effects.List(5, t);
    const bool dominance_pairs = !AD.empty() && !DA.empty() && !DD.empty();
    for (int m = 0; m < EpiNum(t); ++m) {
      const int locus1 = _records[t].pairs.epi_pair[m][0].interval,
                locus2 = _records[t].pairs.epi_pair[m][1].interval;
      const double pos1 = _records[t].pairs.epi_pair[m][0].position,
                   pos2 = _records[t].pairs.epi_pair[m][1].position;
      CalcuPosCoeffA(a, t, locus1, pos1);
      CalcuPosCoeffA(a2, t, locus2, pos2);
      if (dominance_pairs) {
        CalcuPosCoeffD(d, t, locus1, pos1);
        CalcuPosCoeffD(d2, t, locus2, pos2);
      }
      for (std::size_t j = 0; j < n; ++j) {
        const int rec = records[j];
        double part = a[rec] * a2[rec] * AA[m];
        if (dominance_pairs) {
          part += a[rec] * d2[rec] * AD[m];
          part += d[rec] * a2[rec] * DA[m];
          part += d[rec] * d2[rec] * DD[m];
        }
        value[j] += part;
        lists.epi[m][j] += part;
      }
    }
    const dvector& AAA = effects.List(6, t);
    for (int m = 0; m < TriNum(t); ++m) {
      CalcuPosCoeffA(a, t, _records[t].triplets.triplets[m][0].interval,
                     _records[t].triplets.triplets[m][0].position);
      CalcuPosCoeffA(a2, t, _records[t].triplets.triplets[m][1].interval,
                     _records[t].triplets.triplets[m][1].position);
      CalcuPosCoeffA(a3, t, _records[t].triplets.triplets[m][2].interval,
                     _records[t].triplets.triplets[m][2].position);
      for (std::size_t j = 0; j < n; ++j) {
        const int rec = records[j];
        const double part = a[rec] * a2[rec] * a3[rec] * AAA[m];
        value[j] += part;
        lists.tri[m][j] += part;
      }
    }
  }
}

// Sorts every trait's values ascending with their records, keeps one record of an individual
// among records of equal value (the first in sorted order), and builds row 1: the same
// records with every run of equal values reversed, so that read from its end it lists the
// values descending with equal values in record order.
void mk_slct::SortGenoValue(int env) {
  for (int t = 0; t < _trait_num; ++t) {
    IndividualValues& values = _records[t].individuals;
    const Lists lists = ListsOf(values, env);
    SortTraitGenoValue(lists.values, lists.order, values.ind_label);
  }
}

void mk_slct::SortTraitGenoValue(dvector& v, std::vector<ivector>& order,
                                 const std::vector<std::string>& labels) {
  ivector& row0 = order[0];
  MatFunc::MergeSort(v, row0);
  // Runs of equal values, found from the end: each is equal to its last value.
  std::vector<std::pair<int, int>> runs;
  for (int last = static_cast<int>(v.size()) - 1; last >= 0;) {
    int first = last;
    while (first > 0 && IsEqual(v[first - 1], v[last])) --first;
    runs.emplace_back(first, last);
    last = first - 1;
  }
  dvector kept_values;
  ivector kept_records, descending;
  kept_values.reserve(v.size());
  kept_records.reserve(v.size());
  std::unordered_set<std::string> seen;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    seen.clear();
    const std::size_t begin = kept_records.size();
    for (int p = run->first; p <= run->second; ++p) {
      if (!seen.insert(labels[row0[p]]).second) continue;
      kept_values.push_back(v[p]);
      kept_records.push_back(row0[p]);
    }
    descending.insert(descending.end(), kept_records.rbegin(),
                      kept_records.rbegin() + (kept_records.size() - begin));
  }
  v.swap(kept_values);
  row0.swap(kept_records);
  order[1].swap(descending);
}

void mk_slct::OutputIndGeno(int precision, int width) {
  for (TraitRecord& record : _records) record.texts.ind_text.clear();
  const double scale = _settings.display_scale;
  const int percent = static_cast<int>(scale * 100);
  for (int t = 0; t < _trait_num; ++t) {
    if (QtlNum(t) == 0 && EpiNum(t) == 0 && TriNum(t) == 0) continue;
    std::ostringstream text;
    SetNumberFormat(text, precision);
    auto header = [&](int env) {
      text << std::setw(12) << "Entry";
      if (env == 0) {
        text << std::setw(width) << "G";
      } else {
        OutputLabelNum("G+GE", env, text, width);
      }
      for (int k = 0; k < QtlNum(t); ++k)
        OutputQtlLabel(_records[t].loci.qtl[k].interval, text, width);
      for (int m = 0; m < EpiNum(t); ++m) {
        OutputQtlPairLabel(_records[t].pairs.epi_pair[m][0].interval,
                           _records[t].pairs.epi_pair[m][1].interval, text, width);
      }
      for (int m = 0; m < TriNum(t); ++m) {
        OutputQtlTripletLabel(_records[t].triplets.triplets[m][0].interval,
                              _records[t].triplets.triplets[m][1].interval,
                              _records[t].triplets.triplets[m][2].interval, text, width);
      }
      text << "\n";
    };
    const IndividualValues& v = _records[t].individuals;
    const int n = static_cast<int>(v.ind_value.size());
    const int shown = static_cast<int>(n * scale);
    // The two listings of one set of values; place maps a record to its contributions.
    auto listings = [&](int env, const dvector& values, const std::vector<ivector>& order,
                        const std::vector<dvector>& qtl, const std::vector<dvector>& epi,
                        const std::vector<dvector>& tri, const ivector& place) {
      const int count = static_cast<int>(values.size());
      text << "\n_for_" << percent << "%_highest_value\n";
      header(env);
      OutputGenoRows(v.ind_label, values, qtl, epi, tri, order[1], place, count - 1,
                     count - 1 - shown, text, width, true);
      text << "\n_for_" << percent << "%_lowest_value\n";
      header(env);
      OutputGenoRows(v.ind_label, values, qtl, epi, tri, order[0], place, 0, shown, text, width,
                     false);
    };
    text << "_individual_genotype_value\n";
    text << "\n_general";
    ivector all;
    int record_num = 0;
    RecordsInEnv(t, -1, all, record_num);
    listings(0, v.ind_value, v.ind_records, v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part, all);
    if (_env_num > 1 && v.by_env) {
      for (int e = 0; e < _env_num; ++e) {
        ivector records;
        int count = 0;
        RecordsInEnv(t, e, records, count);
        text << "\n\n_environment_" << e + 1;
        listings(e + 1, v.ind_value_env[e], v.ind_records_env[e], v.ind_qtl_part_env[e],
                 v.ind_epi_part_env[e], v.ind_tri_part_env[e], PlacesOf(records, record_num));
      }
    }
    _records[t].texts.ind_text = text.str();
  }
}

void mk_slct::OutputGenoRows(const std::vector<std::string>& labels, const dvector& values,
                             const std::vector<dvector>& qtl, const std::vector<dvector>& epi,
                             const std::vector<dvector>& tri, const ivector& index,
                             const ivector& place, int start, int stop, std::ostream& out,
                             int width, bool descending) const {
  const int length = static_cast<int>(index.size());
  auto row = [&](int p) {
    const int rec = index[p];
    assert(rec >= 0 && rec < static_cast<int>(place.size()));
    const int at = place[rec];
    assert(at >= 0);
    out << std::setw(12) << labels[rec] << std::setw(width) << values[p];
    for (const dvector& part : qtl) out << std::setw(width) << part[at];
    for (const dvector& part : epi) out << std::setw(width) << part[at];
    for (const dvector& part : tri) out << std::setw(width) << part[at];
    out << "\n";
  };
  if (descending) {
    for (int p = start; p > stop && p >= 0; --p) row(p);
  } else {
    for (int p = start; p < stop && p < length; ++p) row(p);
  }
}

void mk_slct::OutputQtlLabel(int locus, std::ostream& out, int width) const {
  const int chr = _data->MkChr(locus);
  out << std::setw(width)
      << _data->ChrLabel(chr) + "-" + std::to_string(_data->MkIndexChr(locus) + 1);
}

namespace {

std::string ChrMarker(const data& pop, int locus) {
  return std::to_string(pop.MkChr(locus) + 1) + "-" + std::to_string(pop.MkIndexChr(locus) + 1);
}

}  // namespace

void mk_slct::OutputQtlPairLabel(int locus1, int locus2, std::ostream& out, int width) const {
  out << std::setw(width) << ChrMarker(*_data, locus1) + "^" + ChrMarker(*_data, locus2);
}

void mk_slct::OutputQtlTripletLabel(int locus1, int locus2, int locus3, std::ostream& out,
                                    int width) const {
  out << std::setw(width)
      << ChrMarker(*_data, locus1) + "^" + ChrMarker(*_data, locus2) + "^" +
             ChrMarker(*_data, locus3);
}
