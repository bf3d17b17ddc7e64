/*
 * Computes each selected record's genotypic value for a trait as a sum of per-QTL, per-pair and
 * per-triplet contributions, ranks those values and writes the highest and lowest shares as text.
 * PrepTables sizes the general table and, with two environments or more, one table per
 * environment, filling each record list through the family's select callback. Values fills one
 * table reached through TableOf. Sort reorders values and records but keeps each entry's selection
 * place, because the contributions stay in selection order. Rows and Text read the tables through
 * ListsOf, and Rows needs the display and selection lists that only Sort builds.
 */
#include "record/individual_values.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>
#include <utility>

#include "result_text/table_heads.h"
#include "result_text/text_format.h"

namespace IndGeno {

namespace {

// Width of the individual labels.
constexpr int kEntryWidth = 12;

// Genotypic values closer than this share of the trait's standard deviation tie: far below the
// digits a result file prints, far above the rounding of the sums that give the values.
constexpr double kTieShare = 1e-10;

// Entry i of an effect list; a list shorter than the terms it must cover is a fault of the stage
// that filled it.
double EffectOf(const dvector& effects, std::size_t i, const char* who) {
  // Throws instead of reading past the list, so an effect list shorter than the design's terms
  // stops the step with the family's name.
  if (i >= effects.size()) {
    throw Error(std::string("An effect table does not cover every locus! ") + who);
  }
  return effects[i];
}

}  // namespace

Table TableOf(IndividualValues& v, int env, const char* who) {
  // The table holds references into the values, so callers write the lists in place.
  if (env < 0) return {v.ind_records, v.ind_value, v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part};
  // After DropEnvTables every per-environment list is empty, so any env of 0 or more throws here.
  const auto covers = [env](const auto& list) { return env < static_cast<int>(list.size()); };
  if (!covers(v.ind_records_env) || !covers(v.ind_value_env) || !covers(v.ind_qtl_part_env) ||
      !covers(v.ind_epi_part_env) || !covers(v.ind_tri_part_env)) {
    throw Error(std::string("The individual values do not cover every environment! ") + who);
  }
  return {v.ind_records_env[env], v.ind_value_env[env], v.ind_qtl_part_env[env],
          v.ind_epi_part_env[env], v.ind_tri_part_env[env]};
}

void PrepTables(IndividualValues& values, std::vector<std::string> labels, int env_count,
                const Design& design, const std::function<void(int, ivector&)>& select) {
  // A single environment gets no per-environment tables: env_count 1 gives 0 lists, 3 gives 3.
  const int env_lists = env_count >= 2 ? env_count : 0;
  // Clearing first also drops any old tables and resets by_env.
  values = IndividualValues();
  values.ind_label = std::move(labels);
  values.ind_records_env.assign(env_lists, std::vector<ivector>());
  values.ind_value_env.assign(env_lists, dvector());
  values.ind_qtl_part_env.assign(env_lists, std::vector<dvector>());
  values.ind_epi_part_env.assign(env_lists, std::vector<dvector>());
  values.ind_tri_part_env.assign(env_lists, std::vector<dvector>());
  // Starting at -1 fills the general table through the same path as the environment tables.
  for (int env = -1; env < env_lists; ++env) {
    const Table table = TableOf(values, env, design.who);
    table.records.assign(kRecordLists, ivector());
    // Only the record list is filled; the display and selection lists stay empty until Sort.
    select(env, table.records[kRecords]);
    const std::size_t n = table.records[kRecords].size();
    table.values.assign(n, 0.0);
    table.qtl_part.assign(design.qtl.size(), dvector(n, 0.0));
    table.epi_part.assign(design.pairs.size(), dvector(n, 0.0));
    table.tri_part.assign(design.triplets.size(), dvector(n, 0.0));
  }
  values.by_env = env_lists > 0;
}

void DropEnvTables(IndividualValues& values) {
  values.ind_records_env.clear();
  values.ind_value_env.clear();
  values.ind_qtl_part_env.clear();
  values.ind_epi_part_env.clear();
  values.ind_tri_part_env.clear();
  values.by_env = false;
}

void Values(const Design& design, const Effects& effects, Table table) {
  // A table whose record lists were never prepared gets empty lists, so n is 0 and every list
  // comes out empty.
  if (table.records.empty()) table.records.assign(kRecordLists, ivector());
  const ivector& R = table.records[kRecords];
  const std::size_t n = R.size();
  dvector& values = table.values;
  // Every value and part is rewritten, so running Values again on the same table gives the same
  // result rather than adding to it.
  values.assign(n, 0.0);
  table.qtl_part.assign(design.qtl.size(), dvector(n, 0.0));
  table.epi_part.assign(design.pairs.size(), dvector(n, 0.0));
  table.tri_part.assign(design.triplets.size(), dvector(n, 0.0));
  const char* who = design.who;

  // part += coefficient x effect over the records; the coefficients are one per record of the
  // trait, the records those of the table.
  auto add_term = [&](dvector& part, const dvector& coeff, double effect) {
    for (std::size_t p = 0; p < n; ++p) {
      assert(R[p] >= 0 && R[p] < static_cast<int>(coeff.size()));
      part[p] += coeff[R[p]] * effect;
    }
  };
  auto add_share = [&](const dvector& part) {
    for (std::size_t p = 0; p < n; ++p) values[p] += part[p];
  };

  dvector x, z, x2, z2, product;
  // A model without dominance has an empty D list, so its dominance coefficients are never asked
  // for.
  const bool with_d = !effects.D.empty();
  for (std::size_t j = 0; j < design.qtl.size(); ++j) {
    const Locus& locus = design.qtl[j];
    dvector& part = table.qtl_part[j];
    const double a = EffectOf(effects.A, j, who);
    design.additive(x, locus);
    add_term(part, x, a);
    if (with_d) {
      const double d = EffectOf(effects.D, j, who);
      design.dominance(z, locus);
      add_term(part, z, d);
    }
    add_share(part);
  }

  // If any one of AD, DA and DD is empty, none of the three enters.
  const bool with_dominance_pairs =
      !effects.AD.empty() && !effects.DA.empty() && !effects.DD.empty();
  for (std::size_t k = 0; k < design.pairs.size(); ++k) {
    const LocusPair& pair = design.pairs[k];
    dvector& part = table.epi_part[k];
    design.additive(x, pair[0]);
    design.additive(x2, pair[1]);
    // x and x2 keep their additive coefficients for the AD and DA products below; only product is
    // overwritten.
    MatFunc::comp_product(x, x2, product);
    add_term(part, product, EffectOf(effects.AA, k, who));
    if (with_dominance_pairs) {
      design.dominance(z, pair[0]);
      design.dominance(z2, pair[1]);
      MatFunc::comp_product(x, z2, product);
      add_term(part, product, EffectOf(effects.AD, k, who));
      MatFunc::comp_product(z, x2, product);
      add_term(part, product, EffectOf(effects.DA, k, who));
      MatFunc::comp_product(z, z2, product);
      add_term(part, product, EffectOf(effects.DD, k, who));
    }
    add_share(part);
  }

  for (std::size_t r = 0; r < design.triplets.size(); ++r) {
    const LocusTriplet& triplet = design.triplets[r];
    dvector& part = table.tri_part[r];
    // product starts as the first locus's additive coefficients and is multiplied by those of the
    // second and third loci.
    design.additive(product, triplet[0]);
    for (int l = 1; l < 3; ++l) {
      design.additive(x, triplet[l]);
      MatFunc::comp_product(product, x, product);
    }
    add_term(part, product, EffectOf(effects.AAA, r, who));
    add_share(part);
  }
}

double TieTolerance(const dvector& trait_values) {
  const std::size_t n = trait_values.size();
  // With fewer than two values there is no spread, so only exactly equal values tie.
  if (n < 2) return 0.0;
  double mean = 0.0;
  for (double y : trait_values) mean += y;
  mean /= static_cast<double>(n);
  double squares = 0.0;
  for (double y : trait_values) squares += (y - mean) * (y - mean);
  // Uses the sample deviation with n - 1. For values {1, 3}: mean 2, squares 2, deviation about
  // 1.414, tolerance about 1.414e-10.
  return kTieShare * std::sqrt(squares / static_cast<double>(n - 1));
}

void Sort(dvector& v, std::vector<ivector>& lists, const std::vector<std::string>& labels,
          double tie_tolerance) {
  // Ensures all three record lists exist even if the table came without them.
  lists.resize(kRecordLists);
  ivector& recs = lists[kRecords];
  assert(recs.size() == v.size());

  // Stable ascending sort carrying each value's place in the selection order.
  ivector& selection = lists[kSelection];
  selection.resize(v.size());
  for (std::size_t p = 0; p < v.size(); ++p) selection[p] = static_cast<int>(p);
  MatFunc::MergeSort(v, selection);
  // The copy is needed because recs is overwritten while it is read by selection index. For v {5,
  // 2, 9} and recs {10, 11, 12}: v becomes {2, 5, 9}, selection {1, 0, 2} and recs {11, 10, 12}.
  const ivector selected = recs;
  for (std::size_t p = 0; p < v.size(); ++p) recs[p] = selected[selection[p]];

  auto label_of = [&](int rec) -> const std::string& {
    if (rec < 0 || rec >= static_cast<int>(labels.size())) {
      throw Error("A record has no individual label! IndGeno::Sort");
    }
    return labels[rec];
  };
  // Tie runs from the top: a run holds the values within the tie tolerance of its highest one,
  // in the order of the records in the file (so that rounding in the last digits, which depends
  // on the trait's units, does not order them), and inside a run each individual keeps only its
  // first position.
  ivector run_length;  // entries of every run after the removals, from the top run down
  // Runs are formed from the highest value downwards.
  int last = static_cast<int>(v.size()) - 1;
  ivector order;
  while (last >= 0) {
    int first = last;
    while (first > 0 && v[last] - v[first - 1] <= tie_tolerance) --first;
    // A run already in selection order needs no reordering; a run of one entry always is.
    if (!std::is_sorted(selection.begin() + first, selection.begin() + last + 1)) {
      order.resize(static_cast<std::size_t>(last - first + 1));
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = first + static_cast<int>(k);
      std::sort(order.begin(), order.end(),
                [&selection](int a, int b) { return selection[a] < selection[b]; });
      // The copies are needed because v and recs are rewritten from permuted positions within the
      // run.
      const dvector run_values(v.begin() + first, v.begin() + last + 1);
      const ivector run_records(recs.begin() + first, recs.begin() + last + 1);
      for (std::size_t k = 0; k < order.size(); ++k) {
        v[first + k] = run_values[order[k] - first];
        recs[first + k] = run_records[order[k] - first];
      }
      // order was sorted by selection, so sorting selection alone gives the same permutation as
      // the values and records.
      std::sort(selection.begin() + first, selection.begin() + last + 1);
    }
    int length = last - first + 1;
    // Scanning down from the run's top, each entry is compared with every entry below it in the
    // run. Erasing at p leaves the positions below p unchanged, so the downward loop stays valid,
    // and the first occurrence in selection order is the one kept.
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
    // run_length lists the runs top-down, in the order they were formed.
    run_length.push_back(length);
    last = first - 1;
  }

  // Display order: the runs in ascending order of value, each run's records reversed.
  ivector& display = lists[kDisplay];
  display.clear();
  int first = 0;
  // Walking run_length from its end gives the runs in ascending positions, and each run's
  // positions are pushed in reverse. For run_length {2, 1}: positions 0, then 2, 1, so display is
  // {0, 2, 1}.
  for (std::size_t r = run_length.size(); r-- > 0;) {
    for (int p = first + run_length[r] - 1; p >= first; --p) display.push_back(p);
    first += run_length[r];
  }
  assert(display.size() == v.size());
}

// at() throws std::out_of_range for an environment the values do not hold.
Lists ListsOf(const IndividualValues& v, int env) {
  if (env < 0) {
    return {v.ind_label,    v.ind_records,  v.ind_value,
            v.ind_qtl_part, v.ind_epi_part, v.ind_tri_part};
  }
  return {v.ind_label,
          v.ind_records_env.at(env),
          v.ind_value_env.at(env),
          v.ind_qtl_part_env.at(env),
          v.ind_epi_part_env.at(env),
          v.ind_tri_part_env.at(env)};
}

// pos indexes the display order, sorted is the entry's position in the sorted lists, and place is
// its selection index, where its contributions are stored.
void Rows(const Lists& lists, int first, int stop, std::ostream& os, int width, bool descending,
          bool display_order) {
  assert(static_cast<int>(lists.records.size()) == kRecordLists);
  const ivector& recs = lists.records[kRecords];
  const ivector& display = lists.records[kDisplay];
  const ivector& selection = lists.records[kSelection];
  const int step = descending ? -1 : 1;
  for (int pos = first; pos != stop; pos += step) {
    assert(pos >= 0 && pos < static_cast<int>(display.size()));
    // With display_order false, positions read the sorted lists directly, so tied entries come out
    // in selection order.
    const int sorted = display_order ? display[pos] : pos;
    assert(sorted >= 0 && sorted < static_cast<int>(lists.values.size()));
    const int rec = recs[sorted];
    const std::size_t place = static_cast<std::size_t>(selection[sorted]);
    assert(rec >= 0 && rec < static_cast<int>(lists.labels.size()));
    os << Cell(lists.labels[rec], kEntryWidth) << Cell(lists.values[sorted], width);
    for (const std::vector<dvector>* parts : {&lists.qtl_part, &lists.epi_part, &lists.tri_part}) {
      // at() throws if a contribution list is shorter than the table's selection places.
      for (const dvector& part : *parts) os << Cell(part.at(place), width);
    }
    os << "\n";
  }
}

std::string Text(const Design& design, const Layout& layout, const Lists& general,
                 const std::vector<Lists>& by_env) {
  const int width = layout.width;
  const double scale = layout.display_scale;
  // The share is truncated to a whole percent: a scale of 0.25 gives 25.
  const int percent = static_cast<int>(scale * 100);
  const std::string highest = "_for_" + std::to_string(percent) + "%_highest_value\n";
  const std::string lowest = "_for_" + std::to_string(percent) + "%_lowest_value\n";
  std::ostringstream os;
  // Fixed notation with layout.precision makes every value print with the same number of decimals.
  os.setf(std::ios::fixed, std::ios::floatfield);
  os.setf(std::ios::left, std::ios::adjustfield);
  os.precision(layout.precision);

  // The column heads of the terms, the same in every table.
  std::string heads;
  {
    std::ostringstream cells;
    cells.setf(std::ios::left, std::ios::adjustfield);
    for (const Locus& qtl : design.qtl) cells << Cell(layout.qtl_label(qtl.interval), width);
    for (const LocusPair& pair : design.pairs) {
      cells << Cell(
          layout.locus_label(pair[0].interval) + "^" + layout.locus_label(pair[1].interval), width);
    }
    for (const LocusTriplet& triplet : design.triplets) {
      cells << Cell(layout.locus_label(triplet[0].interval) + "^" +
                        layout.locus_label(triplet[1].interval) + "^" +
                        layout.locus_label(triplet[2].interval),
                    width);
    }
    heads = cells.str();
  }
  // Heading: the entry, the value column (G, or G+GE numbered by the environment) and the heads.
  auto heading = [&](int env) {
    const std::vector<std::string> head = IndividualValueHead(env);
    os << Cell(head[0], kEntryWidth) << Cell(head[1], width) << heads << "\n";
  };
  // The k highest and the k lowest entries of one table; a table with fewer than k entries
  // lists all of them in both.
  const int k = static_cast<int>(static_cast<int>(general.values.size()) * scale);
  auto tables = [&](int env, const Lists& lists) {
    const int n = static_cast<int>(lists.values.size());
    const int shown = std::min(k, n);
    os << highest;
    heading(env);
    // Positions run downward from n - 1 to n - shown. For example, with n = 20 and shown = 2,
    // positions 19 and 18 are printed.
    Rows(lists, n - 1, n - 1 - shown, os, width, true);
    os << "\n" << lowest;
    heading(env);
    // Positions run from 0 up to shown - 1, in display order unless the layout asks for record
    // order.
    Rows(lists, 0, shown, os, width, false, !layout.lowest_in_record_order);
  };

  os << "_individual_genotype_value\n\n_general\n";
  // The general heading uses 0, and environments are numbered from 1.
  tables(0, general);
  for (std::size_t e = 0; e < by_env.size(); ++e) {
    os << "\n\n_environment_" << e + 1 << "\n";
    tables(static_cast<int>(e) + 1, by_env[e]);
  }
  return os.str();
}

std::string TraitText(const Design& design, const Layout& layout, const IndividualValues& values,
                      int env_num) {
  std::vector<Lists> env_lists;
  // With fewer than two environments, or values never computed per environment, only the general
  // tables are written.
  const int envs = env_num >= 2 && values.by_env ? env_num : 0;
  for (int e = 0; e < envs; ++e) env_lists.push_back(ListsOf(values, e));
  return Text(design, layout, ListsOf(values, -1), env_lists);
}

}  // namespace IndGeno
