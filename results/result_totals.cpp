// Checking the heritability totals of a trait block against the heritabilities of its tables.
#include "results/result_totals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "results/result_heads.h"
#include "results/result_lines.h"
#include "results/result_ties.h"
#include "results/result_written.h"

namespace {

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A share of an interaction by environment is the sum of its shares in the environments: the
// cells "q^2(ae)", then "q^2(ae1)", "q^2(ae2)" ... of every row of a heritability table.
void CheckRowsByEnvironment(const ResultLines& lines, const ResultSection& table) {
  if (table.body.empty()) return;
  const std::vector<std::string_view> header = RowCells(lines[table.body[0]]);
  for (std::size_t c = 0; c < header.size(); ++c) {
    const std::string_view label = header[c];
    // "q^2(ae)", "q^2(aae)" ...: an effect by environment, whose shares follow it.
    if (label.size() < 7 || label.substr(0, 4) != "q^2(" ||
        label.substr(label.size() - 2) != "e)") {
      continue;
    }
    const std::string stem(label.substr(0, label.size() - 1));
    std::size_t last = c;
    while (last + 1 < header.size() &&
           header[last + 1] == stem + std::to_string(last + 1 - c) + ")") {
      ++last;
    }
    if (last == c) continue;
    for (std::size_t k = 1; k < table.body.size(); ++k) {
      const std::vector<std::string_view> cells = RowCells(lines[table.body[k]]);
      if (cells.size() != header.size()) continue;
      Written total, share;
      double sum = 0.0, rounding = 0.0;
      bool numbers = ReadWritten(cells[c], total);
      for (std::size_t e = c + 1; e <= last && numbers; ++e) {
        numbers = ReadWritten(cells[e], share);
        sum += share.value;
        rounding += share.rounding;
      }
      if (!numbers || Agrees(total, sum, rounding)) continue;
      throw lines.At(table.body[k],
                     "the share " + QuotedExcerpt(cells[c]) + " under " + QuotedExcerpt(label) +
                         " of the table " + QuotedExcerpt(table.key) + " is not the sum " +
                         Number(sum, CellDecimals(cells[c])) + " of its shares " +
                         QuotedExcerpt(header[c + 1]) + " to " + QuotedExcerpt(header[last]) +
                         " in the environments, as a run computes it.");
    }
  }
}

// The sum over the rows of a table of the cells under some of its labels, with their rounding
// and whether a cell was below 0; nullopt where a cell is no number (named by the check of the
// table's cells). A table or a label that is not there adds nothing.
struct ListedSum {
  Written sum;
  bool negative = false;
  std::string what;  // "q^2(a) of "_QTL_heritability" (line 86)"
};

std::optional<ListedSum> SumOf(const ResultLines& lines, const ResultSection* table,
                               const std::vector<std::string_view>& labels) {
  ListedSum listed;
  if (table == nullptr || table->body.empty()) return listed;
  const std::vector<std::string_view> header = RowCells(lines[table->body[0]]);
  std::string names;
  for (const std::string_view label : labels) {
    const auto column = std::find(header.begin(), header.end(), label);
    if (column == header.end()) continue;
    names += (names.empty() ? "" : ", ") + std::string(label);
    const std::size_t c = static_cast<std::size_t>(column - header.begin());
    for (std::size_t k = 1; k < table->body.size(); ++k) {
      const std::vector<std::string_view> cells = RowCells(lines[table->body[k]]);
      Written cell;
      if (cells.size() != header.size() || !ReadWritten(cells[c], cell)) return std::nullopt;
      listed.sum.value += cell.value;
      listed.sum.rounding += cell.rounding;
      listed.negative = listed.negative || cell.value < 0.0;
    }
  }
  if (!names.empty()) {
    listed.what = "the sum of " + names + " in " + QuotedExcerpt(table->key) + " (" +
                  LineName(table->key_line) + ")";
  }
  return listed;
}

// The totals of the variance components by the effects their label names ("A" of "Q^2(A)" and
// of "V(A)/V(P)"), each with its cell.
struct Total {
  std::string_view label;
  std::string_view cell;
  Written value;
};

class TotalsChecker {
 public:
  TotalsChecker(const ResultLines& lines, std::size_t line) : lines_(lines), line_(line) {}

  void Add(std::string_view label, std::string_view cell) {
    std::string_view named = label;
    if (named.rfind("Q^2(", 0) == 0) {
      named.remove_prefix(4);
    } else if (named.rfind("V(", 0) == 0) {
      named.remove_prefix(2);
    } else {
      return;
    }
    named = named.substr(0, named.find(')'));
    Total total{label, cell, {}};
    if (ReadWritten(cell, total.value)) totals_.emplace(std::string(named), total);
  }

  const Total* Of(const std::string& named) const {
    const auto found = totals_.find(named);
    return found == totals_.end() ? nullptr : &found->second;
  }

  // The total equals the sum (every term stands in the file), or is no less (terms that have no
  // row add to it).
  void Compare(const std::string& named, const ListedSum& listed, bool every_term,
               const std::string& where_whole) const {
    const Total* total = Of(named);
    if (total == nullptr || listed.what.empty()) return;
    const double slack = total->value.rounding + listed.sum.rounding;
    if (every_term) {
      if (Agrees(total->value, listed.sum.value, listed.sum.rounding)) return;
      Fail(*total, " is not " + listed.what + ", " +
                       Number(listed.sum.value, CellDecimals(total->cell)) + ", where " +
                       where_whole + ", as a run computes it.");
    }
    if (listed.negative || total->value.value < 0.0) return;
    if (total->value.value >= listed.sum.value - slack - 1e-9) return;
    Fail(*total, " is below " + listed.what + ", " +
                     Number(listed.sum.value, CellDecimals(total->cell)) +
                     ": a run adds the heritabilities of all of them, with a row or without.");
  }

  // The total `named` against `base` plus terms: equal to it, or (where terms without a row may
  // add to it) no less than it and, with `most`, no more than `base` plus `most` less `others`,
  // the shares of the listed terms that `most` holds beside those of the total.
  void CompareWith(const std::string& named, const std::string& base, const ListedSum& listed,
                   bool every_term, const std::string& most,
                   const ListedSum& others = ListedSum()) const {
    const Total* total = Of(named);
    const Total* start = Of(base);
    if (total == nullptr || start == nullptr) return;
    const double sum = start->value.value + listed.sum.value;
    const double rounding = start->value.rounding + listed.sum.rounding;
    const std::string relation = QuotedExcerpt(start->label) + " " + std::string(start->cell) +
                                 (listed.what.empty() ? "" : " plus " + listed.what);
    if (every_term) {
      if (Agrees(total->value, sum, rounding)) return;
      Fail(*total, " is not " + relation + ", " + Number(sum, CellDecimals(total->cell)) +
                       ", as a run computes it.");
    }
    if (listed.negative || start->value.value < 0.0 || total->value.value < 0.0) return;
    if (total->value.value < sum - rounding - total->value.rounding - 1e-9) {
      Fail(*total, " is below " + relation + ", " + Number(sum, CellDecimals(total->cell)) +
                       ": a run adds the shares of every pair and triplet, with a row or "
                       "without.");
    }
    const Total* bound = most.empty() ? nullptr : Of(most);
    if (bound == nullptr) return;
    // The pairs without a row add at most what the total of all their shares leaves beside the
    // shares of the listed pairs (`others` of them not in this total).
    const double highest = start->value.value + bound->value.value - others.sum.value;
    if (total->value.value <= highest + start->value.rounding + bound->value.rounding +
                                  others.sum.rounding + total->value.rounding + 1e-9) {
      return;
    }
    if (others.what.empty()) {
      Fail(*total, " is above " + QuotedExcerpt(start->label) + " plus " +
                       QuotedExcerpt(bound->label) + ", " +
                       Number(highest, CellDecimals(total->cell)) +
                       ", of which its part of the pairs is a share, as a run computes it.");
    }
    Fail(*total, " is above " + QuotedExcerpt(start->label) + " plus " +
                     QuotedExcerpt(bound->label) + " less " + others.what + ", " +
                     Number(highest, CellDecimals(total->cell)) +
                     ": of the shares of the pairs it holds the additive ones alone, as a run "
                     "computes it.");
  }

 private:
  [[noreturn]] void Fail(const Total& total, const std::string& problem) const {
    throw lines_.At(line_, "the total " + QuotedExcerpt(total.label) + " " +
                               std::string(total.cell) + " of the table \"_variance_components\"" +
                               problem);
  }

  const ResultLines& lines_;
  std::size_t line_;
  std::map<std::string, Total, std::less<>> totals_;
};

}  // namespace

void CheckHeritabilityTotals(const ResultLines& lines, const std::vector<ResultSection>& sections) {
  const ResultSection* qtl = FindSection(sections, "_QTL_heritability");
  const ResultSection* pairs = FindSection(sections, "_epistasis_heritability");
  const ResultSection* triplets = FindSection(sections, "_triplet_heritability");
  if (triplets == nullptr) triplets = FindSection(sections, "_three_SNP_interaction_heritability");
  for (const ResultSection* table : {qtl, pairs, triplets}) {
    if (table != nullptr) CheckRowsByEnvironment(lines, *table);
  }
  const ResultSection* variance = FindSection(sections, "_variance_components");
  if (variance == nullptr || variance->body.size() < 4) return;
  const std::size_t line = variance->body[3];
  const std::vector<std::string_view> labels = ShareLabels(lines[variance->body[2]]);
  const std::vector<std::string_view> cells = RowCells(lines[line]);
  if (labels.size() != cells.size()) return;
  TotalsChecker totals(lines, line);
  for (std::size_t k = 0; k < labels.size(); ++k) totals.Add(labels[k], cells[k]);

  const bool every_qtl = EveryLocusHasEffectRow(lines, sections);
  // The additive heritabilities of a multiway dominance model (allele-pair columns "D12" ...)
  // can be below 0: a QTL without a row may lower their total.
  const ResultSection* effects = FindSection(sections, "_QTL_effect");
  bool multiway_dominance = false;
  if (effects != nullptr && !effects->body.empty()) {
    const std::vector<std::string_view> head = RowCells(lines[effects->body[0]]);
    multiway_dominance = std::find(head.begin(), head.end(), "D12") != head.end();
  }
  const std::string whole = "every QTL of the trait has a row";
  struct Sums {
    std::optional<ListedSum> a, d, ae, de, i, ie, aa, aae, t, te, dominance_pairs,
        dominance_pairs_e;
  } s{SumOf(lines, qtl, {"q^2(a)"}),
      SumOf(lines, qtl, {"q^2(d)"}),
      SumOf(lines, qtl, {"q^2(ae)"}),
      SumOf(lines, qtl, {"q^2(de)"}),
      SumOf(lines, pairs, {"q^2(aa)", "q^2(ad)", "q^2(da)", "q^2(dd)"}),
      SumOf(lines, pairs, {"q^2(aae)", "q^2(ade)", "q^2(dae)", "q^2(dde)"}),
      SumOf(lines, pairs, {"q^2(aa)"}),
      SumOf(lines, pairs, {"q^2(aae)"}),
      SumOf(lines, triplets, {"q^2(aaa)"}),
      SumOf(lines, triplets, {"q^2(aaae)"}),
      SumOf(lines, pairs, {"q^2(ad)", "q^2(da)", "q^2(dd)"}),
      SumOf(lines, pairs, {"q^2(ade)", "q^2(dae)", "q^2(dde)"})};
  for (const auto* sum : {&s.a, &s.d, &s.ae, &s.de, &s.i, &s.ie, &s.aa, &s.aae, &s.t, &s.te,
                          &s.dominance_pairs, &s.dominance_pairs_e}) {
    if (!sum->has_value()) return;
  }
  // The QTL: every QTL of the trait counts, with a row or without.
  if (multiway_dominance) s.a->negative = true;
  totals.Compare("A", *s.a, every_qtl, whole);
  totals.Compare("D", *s.d, every_qtl, whole);
  totals.Compare("AE", *s.ae, every_qtl, whole);
  totals.Compare("DE", *s.de, every_qtl, whole);
  // The pairs and triplets: every pair and triplet counts, and the file does not show those
  // without a row.
  totals.Compare("I", *s.i, false, whole);
  totals.Compare("IE", *s.ie, false, whole);
  totals.Compare("T", *s.t, false, whole);
  totals.Compare("TE", *s.te, false, whole);
  // With additive epistasis alone Q^2(I) holds the additive-by-additive shares of every pair.
  const bool additive_pairs =
      pairs != nullptr && !pairs->body.empty() && SumOf(lines, pairs, {"q^2(ad)"})->what.empty();
  if (additive_pairs) {
    const Total* i = totals.Of("I");
    const Total* a = totals.Of("A");
    if (i != nullptr && a != nullptr) {
      ListedSum all_pairs{i->value, false, "\"Q^2(I)\" " + std::string(i->cell)};
      totals.CompareWith("A+AA", "A", all_pairs, true, "");
    }
    const Total* ie = totals.Of("IE");
    if (ie != nullptr) {
      ListedSum all_pairs{ie->value, false, "\"Q^2(IE)\" " + std::string(ie->cell)};
      totals.CompareWith("AE+AAE", "AE", all_pairs, true, "");
    }
  }
  totals.CompareWith("A+AA", "A", *s.aa, false, "I", *s.dominance_pairs);
  totals.CompareWith("AE+AAE", "AE", *s.aae, false, "IE", *s.dominance_pairs_e);
  // The triplets add Q^2(T) to the total of the QTL and pairs.
  if (const Total* t = totals.Of("T")) {
    ListedSum all_triplets{t->value, false, "\"Q^2(T)\" " + std::string(t->cell)};
    totals.CompareWith("A+AA+AAA", "A+AA", all_triplets, true, "");
    if (totals.Of("A+AA") == nullptr) {
      totals.CompareWith("A+AA+AAA", "A", all_triplets, false, "");
    }
  }
  if (const Total* te = totals.Of("TE")) {
    ListedSum all_triplets{te->value, false, "\"Q^2(TE)\" " + std::string(te->cell)};
    totals.CompareWith("AE+AAE+AAAE", "AE+AAE", all_triplets, true, "");
    if (totals.Of("AE+AAE") == nullptr) {
      totals.CompareWith("AE+AAE+AAAE", "AE", all_triplets, false, "");
    }
  }
}
