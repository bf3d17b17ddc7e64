// The individual-value step that every model family runs: the genotypic value of every record
// of a trait from the trait's significant effects and the record's expected coefficients at the
// loci, with each QTL's, pair's and triplet's contribution; the ranking of the values with each
// individual once among tied values; and the "_individual_genotype_value" text. A family passes
// its design: the loci of the trait, how it gives the coefficients at a locus, how it labels a
// locus in the column heads and how it lists tied values among the lowest.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "numerics/matrix.h"
#include "record/locus.h"
#include "record/trait_record.h"

namespace IndGeno {

// The record lists of a table (IndividualValues::ind_records and its environment forms): the
// selected records (sorted with the values), the display order (positions in the sorted lists,
// ties at the top in record order when read from the end) and, for every sorted entry, its place
// in the selection order, where its contributions are kept.
inline constexpr int kRecords = 0;
inline constexpr int kDisplay = 1;
inline constexpr int kSelection = 2;
inline constexpr int kRecordLists = 3;

// The terms of one trait (or trait group) and how its family gives the coefficients of every
// record of the trait at a locus: additive always, dominance where the trait has D (or AD, DA
// and DD) estimates. who names the family's step in the message of a short effect table.
struct Design {
  std::span<const Locus> qtl;
  std::span<const LocusPair> pairs;
  std::span<const LocusTriplet> triplets;
  std::function<void(dvector& out, const Locus& locus)> additive;
  std::function<void(dvector& out, const Locus& locus)> dominance;
  const char* who = "";
};

// The first count entries of a family's locus list; a list shorter than its count is a fault of
// the stage that filled it (refused with a message naming who).
template <typename T>
std::span<const T> FirstLoci(const std::vector<T>& list, int count, const char* who) {
  if (count < 0 || count > static_cast<int>(list.size())) {
    throw Error(std::string("The loci do not cover every term! ") + who);
  }
  return std::span<const T>(list).first(static_cast<std::size_t>(count));
}

// The design of trait (or group) `trait` of a model: the first qtl_num QTL, epi_num pairs and
// tri_num triplets of its record, with the coefficients of the model's members additive and
// dominance (out, trait, interval, position), called on the model.
template <typename Model, typename Additive, typename Dominance>
Design DesignOf(const Model& model, Additive additive, Dominance dominance, int trait,
                const TraitRecord& record, int qtl_num, int epi_num, int tri_num, const char* who) {
  Design design;
  design.qtl = FirstLoci(record.loci.qtl, qtl_num, who);
  design.pairs = FirstLoci(record.pairs.epi_pair, epi_num, who);
  design.triplets = FirstLoci(record.triplets.triplets, tri_num, who);
  design.additive = [&model, additive, trait](dvector& out, const Locus& locus) {
    (model.*additive)(out, trait, locus.interval, locus.position);
  };
  design.dominance = [&model, dominance, trait](dvector& out, const Locus& locus) {
    (model.*dominance)(out, trait, locus.interval, locus.position);
  };
  design.who = who;
  return design;
}

// One trait's effects under a prediction (general, or those of one environment); a kind the
// model does not estimate is an empty list.
struct Effects {
  const dvector& A;
  const dvector& D;
  const dvector& AA;
  const dvector& AD;
  const dvector& DA;
  const dvector& DD;
  const dvector& AAA;
};

// The lists of one table of a trait: the general one or that of one environment.
struct Table {
  std::vector<ivector>& records;
  dvector& values;
  std::vector<dvector>& qtl_part;
  std::vector<dvector>& epi_part;
  std::vector<dvector>& tri_part;
};
// The general table (env < 0) or that of environment env, which the values must hold.
Table TableOf(IndividualValues& values, int env, const char* who);

// Resets the trait's values: the labels of its records, the general table and env_count tables
// per environment (none below two environments), each with the records select(env, records)
// lists (env < 0: the general table), values and contributions 0.
void PrepTables(IndividualValues& values, std::vector<std::string> labels, int env_count,
                const Design& design, const std::function<void(int, ivector&)>& select);
// Drops the tables per environment: a model without environment effects lists none.
void DropEnvTables(IndividualValues& values);

// The values of the records listed first in the table's record lists, with every term's
// contribution: value = sum over QTL of (A x + D z), then over pairs of (AA x1 x2 + AD x1 z2 +
// DA z1 x2 + DD z1 z2), then over triplets of AAA x1 x2 x3; each QTL's, pair's or triplet's
// share is summed first and then added to the value. D enters where the trait has D estimates,
// AD, DA and DD where it has all three.
void Values(const Design& design, const Effects& effects, Table table);

// The tolerance within which two genotypic values of a trait tie: a small share of the standard
// deviation of the trait's values, so that the ties follow the trait's units.
double TieTolerance(const dvector& trait_values);

// Ranks one table: the values ascending (stable) with their records; values within tie_tolerance
// of the highest value of their run tie, and a run lists its records in record order (the
// individuals' order in the file); inside a run each individual (labels of the records) keeps
// only its first position; builds the display order and the selection places.
void Sort(dvector& values, std::vector<ivector>& records, const std::vector<std::string>& labels,
          double tie_tolerance);

// How a family writes its text: the number format, the share of individuals shown, how tied
// values are listed among the lowest (record order, or reverse record order as the display order
// gives them) and the column head of a QTL and of one locus of a pair or triplet (the loci of a
// pair or triplet joined by "^").
struct Layout {
  int precision = 4;
  int width = 15;
  double display_scale = 0.1;
  bool lowest_in_record_order = false;
  std::function<std::string(int interval)> qtl_label;
  std::function<std::string(int interval)> locus_label;
};

// The lists of one table as the text reads them.
struct Lists {
  const std::vector<std::string>& labels;
  const std::vector<ivector>& records;
  const dvector& values;
  const std::vector<dvector>& qtl_part;
  const std::vector<dvector>& epi_part;
  const std::vector<dvector>& tri_part;
};
// The general lists (env < 0) or those of environment env.
Lists ListsOf(const IndividualValues& values, int env);

// The rows of the positions first, first +- 1, ... up to stop (excluded): the individual's label,
// the value and every contribution; descending rows read the display order, ascending ones the
// display order too unless display_order is false (then the sorted lists, ties in record order).
void Rows(const Lists& lists, int first, int stop, std::ostream& os, int width, bool descending,
          bool display_order = true);

// The "_individual_genotype_value" text of one trait: the general tables, then those of every
// environment in by_env; the share shown is that of the general table.
std::string Text(const Design& design, const Layout& layout, const Lists& general,
                 const std::vector<Lists>& by_env);

// The text of a trait whose values were computed in general and, with two environments or more
// (env_num) where the family ran that stage, in every environment.
std::string TraitText(const Design& design, const Layout& layout, const IndividualValues& values,
                      int env_num);

}  // namespace IndGeno
