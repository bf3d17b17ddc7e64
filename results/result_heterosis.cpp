// Checking the heterosis of a trait block against its effects and genotypic values, in either of
// the two ways result files compute it.
#include "results/result_heterosis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "numerics/genetic_map.h"
#include "results/result_lines.h"
#include "results/result_loci.h"
#include "results/result_significance.h"
#include "results/result_ties.h"
#include "results/result_written.h"

namespace {

using Kind = HeterosisConvention::Kind;

// The estimate of the effect of the column `label` of a row; null where the row has none.
const Written* EstimateOf(const EffectTableRow& row, const std::string& label) {
  const WrittenEffect* effect = EffectOf(row, std::string_view(label));
  return effect == nullptr || !effect->has_estimate ? nullptr : &effect->estimate;
}

// The values the program's heterosis may have taken from an effect: its estimate, or 0 where the
// effect is not significant.
std::vector<Written> Counted(const Written* effect) {
  if (effect == nullptr) return {Written{}};
  return {*effect, Written{}};
}

// The chromosome of a locus "c-j".
std::string_view ChromosomeOf(std::string_view locus) {
  return locus.substr(0, std::min(locus.find('-'), locus.size()));
}

// The values u = 1 - 2r that the pair's loci may have given the halved heterosis, r their
// recombination fraction: 0 on two chromosomes; on one, r of their distance in whole cM under any
// of the map functions, at most 0.5. The writer cut the distance of the intervals' left markers
// to whole cM, added the distance of the loci from them and cut the sum again. With a walk speed
// of whole cM the loci stand whole cM from their markers, so the cut sum is the distance of the
// loci cut to whole cM: from the positions written, that of any distance they round from. At
// another walk speed the first cut may take up to a further 1 cM off.
std::vector<double> PairUs(const EffectTableRow& pair, double walk_speed) {
  if (pair.loci.size() != 2 || ChromosomeOf(pair.loci[0]) != ChromosomeOf(pair.loci[1])) {
    return {0.0};
  }
  Written first, second;
  if (!ReadWritten(pair.positions[0], first) || !ReadWritten(pair.positions[1], second)) {
    return {0.0};
  }
  const double distance = std::fabs(second.value - first.value);
  if (!(distance <= 1e4)) return {0.0};
  const double rounding = first.rounding + second.rounding + 1e-6;
  const bool whole_steps = walk_speed >= 1.0 && walk_speed == std::floor(walk_speed);
  const double lowest = std::max(0.0, std::floor(distance - rounding - (whole_steps ? 0.0 : 1.0)));
  std::vector<double> us;
  for (double d = lowest; d <= std::floor(distance + rounding); ++d) {
    for (double r :
         {GenetFunc::haldance(d), GenetFunc::haldance_wadington(d), GenetFunc::kosambi(d)}) {
      us.push_back(1.0 - 2.0 * std::min(r, 0.5));
    }
  }
  return us;
}

// What a written value may be under each way: each candidate a value with the rounding of its
// terms. A way that cannot be checked here (a term of it missing from the file) has none and
// counts as agreeing.
struct Candidates {
  std::vector<Written> program;
  std::vector<Written> halved;
  bool halved_checked = true;
};

bool AgreesWithAny(const Written& value, const std::vector<Written>& candidates) {
  return std::any_of(candidates.begin(), candidates.end(), [&value](const Written& candidate) {
    return Agrees(value, candidate.value, candidate.rounding);
  });
}

// The texts of an error about one written value: what it is ("the value "0.2" under "HMP(q)" of
// the QTL "2-3" in "_QTL_heterosis""), what it is computed from (of "that QTL in "_QTL_effect"
// (line 118)"), and the formula of each way, the program's with what it counts.
struct ValueTexts {
  std::string subject;
  std::string source;
  std::string program;
  std::string halved;
  std::string program_counts;
};

// What the program's heterosis of a QTL or a pair counts.
constexpr const char* kCountsSignificant = " (an effect not significant counting as 0)";

class HeterosisChecker {
 public:
  HeterosisChecker(const ResultLines& lines, HeterosisConvention& convention, bool trait_groups,
                   const ResultLevels& levels)
      : lines_(lines),
        convention_(convention),
        trait_groups_(trait_groups),
        effect_level_(levels.effect),
        walk_speed_(levels.walk_speed) {}

  // Settles the way of the file by the first value that only one way gives; throws at a value
  // that the file's way does not give, or that neither gives.
  void Judge(std::size_t line, const Written& value, const Candidates& candidates,
             const ValueTexts& texts) {
    const bool program = AgreesWithAny(value, candidates.program);
    const bool halved = !candidates.halved_checked || AgreesWithAny(value, candidates.halved);
    switch (convention_.kind) {
      case Kind::open:
        // A value that the file cannot check one way by (a sum over QTL without a row) settles
        // nothing and is refused by nothing.
        if ((program && halved) || !candidates.halved_checked) return;
        if (program || halved) {
          convention_.kind = program ? Kind::program : Kind::halved;
          convention_.line = line;
          return;
        }
        throw lines_.At(line, texts.subject + " is neither " + texts.program +
                                  texts.program_counts + " nor " + texts.halved + texts.source +
                                  ": a run computes the heterosis one of these ways.");
      case Kind::program:
        if (program) return;
        throw lines_.At(line, texts.subject + " is not " + texts.program + texts.source +
                                  texts.program_counts +
                                  ", the way the heterosis of this file is computed (" +
                                  LineName(convention_.line) + ").");
      case Kind::halved:
        if (halved) return;
        throw lines_.At(line, texts.subject + " is not " + texts.halved + texts.source +
                                  ", the way the heterosis of this file is computed (" +
                                  LineName(convention_.line) + ").");
    }
  }

  // Every QTL of "_QTL_heterosis" against its effects in "_QTL_effect".
  void CheckQtlRows(const ResultSection& heterosis, const ResultSection& table) {
    if (heterosis.body.empty()) return;
    std::map<std::string, EffectTableRow> effects;
    for (EffectTableRow& row : EffectTableRows(lines_, table, 1)) {
      std::string locus = row.loci[0];
      effects.emplace(std::move(locus), std::move(row));
    }
    const std::vector<std::string_view> header = RowCells(lines_[heterosis.body[0]]);
    const std::string source = " of that QTL in \"_QTL_effect\" (" + LineName(table.key_line) + ")";
    for (std::size_t k = 1; k < heterosis.body.size(); ++k) {
      const std::size_t line = heterosis.body[k];
      const std::vector<std::string_view> cells = RowCells(lines_[line]);
      if (cells.size() != header.size() || cells.empty()) continue;
      const auto row = effects.find(LocusOfLabel(cells[0]));
      if (row == effects.end()) continue;
      const Written* a = EstimateOf(row->second, "A");
      const Written* d = EstimateOf(row->second, "D");
      if (d == nullptr) continue;
      for (std::size_t c = 1; c < header.size(); ++c) {
        const std::string label(header[c]);
        Written value;
        if (!ReadWritten(cells[c], value)) continue;
        // "HMP(q)", "HMP(qe2)": the kind and the environment, if any.
        const bool mid = label.rfind("HMP(q", 0) == 0;
        const std::string env =
            label.size() > 7 && label[5] == 'e' ? label.substr(6, label.size() - 7) : std::string();
        const Written* de = env.empty() ? d : EstimateOf(row->second, "DE" + env);
        const Written* ae = env.empty() ? nullptr : EstimateOf(row->second, "AE" + env);
        if (de == nullptr || (!env.empty() && ae == nullptr) || (!mid && a == nullptr)) continue;
        const std::string dominance = env.empty() ? "D" : "DE" + env;
        ValueTexts texts{"the value " + QuotedExcerpt(cells[c]) + " under " + QuotedExcerpt(label) +
                             " of the QTL " + QuotedExcerpt(cells[0]) + " in \"_QTL_heterosis\"",
                         source, "", "", kCountsSignificant};
        Candidates candidates;
        if (mid) {
          candidates.program = Counted(de);
          candidates.halved = {{0.5 * de->value, 0.5 * de->rounding}};
          texts.program = dominance;
          texts.halved = "0.5 x " + dominance;
        } else {
          candidates.program = BetterParentValues(*a, *de, ae);
          const Written& taken = env.empty() ? *a : *ae;
          candidates.halved = {
              {0.5 * de->value - taken.value, 0.5 * de->rounding + taken.rounding}};
          texts.program = env.empty() ? "D - |A|" : dominance + " - |A + AE" + env + "| + |A|";
          texts.halved = "0.5 x " + dominance + " - " + (env.empty() ? "A" : "AE" + env);
        }
        Judge(line, value, candidates, texts);
      }
    }
  }

  // Every pair of "_epistasis_heterosis" against its effects, row for row (the table lists the
  // pairs of the effect table in its order).
  void CheckPairRows(const ResultSection& heterosis, const ResultSection& table) {
    if (heterosis.body.empty()) return;
    const std::vector<EffectTableRow> pairs = EffectTableRows(lines_, table, 2);
    const std::vector<std::string_view> header = RowCells(lines_[heterosis.body[0]]);
    const std::string source =
        " of that pair in \"_epistasis_effect\" (" + LineName(table.key_line) + ")";
    for (std::size_t k = 1; k < heterosis.body.size() && k - 1 < pairs.size(); ++k) {
      const std::size_t line = heterosis.body[k];
      const std::vector<std::string_view> cells = RowCells(lines_[line]);
      if (cells.size() != header.size()) continue;
      const EffectTableRow& pair = pairs[k - 1];
      for (std::size_t c = 2; c < header.size(); ++c) {
        const std::string label(header[c]);
        // "Hr(qq)", "Hr(qqe2)": the effects AA and DD, or AAE2 and DDE2.
        const std::string env = label.size() > 7 ? "E" + label.substr(6, label.size() - 7) : "";
        const Written* aa = EstimateOf(pair, "AA" + env);
        const Written* dd = EstimateOf(pair, "DD" + env);
        Written value;
        if (aa == nullptr || !ReadWritten(cells[c], value)) continue;
        Candidates candidates;
        for (const Written& counted : Counted(aa)) {
          candidates.program.push_back({-counted.value, counted.rounding});
        }
        const Written none;
        const Written& dominance = dd != nullptr ? *dd : none;
        for (const double u : PairUs(pair, walk_speed_)) {
          const double on_dd = (1.0 + u * u) / 4.0;
          const double on_aa = u / 2.0 - 1.0;
          candidates.halved.push_back(
              {on_dd * dominance.value + on_aa * aa->value,
               std::fabs(on_dd) * dominance.rounding + std::fabs(on_aa) * aa->rounding});
        }
        const ValueTexts texts{
            "the value " + QuotedExcerpt(cells[c]) + " under " + QuotedExcerpt(label) +
                " of the pair " +
                QuotedExcerpt(std::string(cells[0]) + " and " + std::string(cells[1])) +
                " in \"_epistasis_heterosis\"",
            source, "-AA" + env,
            "(1 + u^2)/4 x DD" + env + " + (u/2 - 1) x AA" + env +
                " (u = 1 - 2r, r the recombination fraction between the loci)",
            kCountsSignificant};
        Judge(line, value, candidates, texts);
      }
    }
  }

  // The heterosis of the trait in "_heterosis": the mid-parent heterosis is the sum of the
  // HMP(q) of its QTL and the Hr(qq) of its pairs (in environment e that sum plus those of
  // HMP(qe) and Hr(qqe)) either way. The better-parent heterosis is, in the program's way, that
  // less half the difference of the parents (of P1 and P2 in "_genotype_value", or over the
  // estimates of the effect tables, as the trait groups take it); in the halved way the sum of
  // the HBP(q) and Hr(qq) (in e plus those of HBP(qe) and Hr(qqe)), which differs from the
  // mid-parent heterosis by the sums of HBP - HMP alone. `qtl_all` and `pairs_all`: every QTL,
  // or every pair, of the trait has a row (the halved sums count the others too).
  void CheckTrait(const std::vector<ResultSection>& sections, const ResultSection& heterosis,
                  bool qtl_all, bool pairs_all) {
    const ResultSection* qtl = FindSection(sections, "_QTL_effect");
    const ResultSection* pairs = FindSection(sections, "_epistasis_effect");
    const ResultSection* qtl_h = FindSection(sections, "_QTL_heterosis");
    const ResultSection* pairs_h = FindSection(sections, "_epistasis_heterosis");
    if ((qtl != nullptr) != (qtl_h != nullptr) || (pairs != nullptr) != (pairs_h != nullptr) ||
        heterosis.body.size() != 3) {
      return;
    }
    const std::vector<std::string_view> head = RowCells(lines_[heterosis.body[0]]);
    const std::vector<std::string_view> mid = RowCells(lines_[heterosis.body[1]]);
    const std::vector<std::string_view> better = RowCells(lines_[heterosis.body[2]]);
    const std::size_t columns = head.size() - 1;
    if (columns == 0 || mid.size() != columns + 1 || better.size() != columns + 2) return;
    const bool by_env = head[1] != "general";
    // The sum of a column of a heterosis table; nullopt where a cell is no number (named by the
    // check of the table's cells). A missing table or column adds nothing.
    const auto sum = [this](const ResultSection* table, const std::string& label) {
      Written total;
      if (table == nullptr || table->body.empty()) return std::optional<Written>(total);
      const std::vector<std::string_view> header = RowCells(lines_[table->body[0]]);
      if (std::find(header.begin(), header.end(), label) == header.end()) {
        return std::optional<Written>(total);
      }
      if (!ColumnSum(lines_, *table, label, total)) return std::optional<Written>();
      return std::optional<Written>(total);
    };
    const auto add = [](Written a, const Written& b, double factor = 1.0) {
      a.value += factor * b.value;
      a.rounding += b.rounding;
      return a;
    };
    const std::optional<Written> hmp = sum(qtl_h, "HMP(q)");
    const std::optional<Written> hbp = sum(qtl_h, "HBP(q)");
    const std::optional<Written> hr = sum(pairs_h, "Hr(qq)");
    if (!hmp || !hbp || !hr) return;
    const ResultSection* values = FindSection(sections, "_genotype_value");
    std::vector<std::string_view> p1, p2;
    for (std::size_t k = 1; values != nullptr && k < values->body.size(); ++k) {
      const std::vector<std::string_view> cells = RowCells(lines_[values->body[k]]);
      if (!cells.empty() && cells[0] == "P1") p1 = cells;
      if (!cells.empty() && cells[0] == "P2") p2 = cells;
    }
    for (std::size_t k = 0; k < columns; ++k) {
      const int env = by_env ? static_cast<int>(k) + 1 : 0;
      Written expected = add(*hmp, *hr);
      Written better_less_mid = add(*hbp, *hmp, -1.0);
      if (by_env) {
        const std::string e = std::to_string(env);
        const std::optional<Written> hmp_e = sum(qtl_h, "HMP(qe" + e + ")");
        const std::optional<Written> hbp_e = sum(qtl_h, "HBP(qe" + e + ")");
        const std::optional<Written> hr_e = sum(pairs_h, "Hr(qqe" + e + ")");
        if (!hmp_e || !hbp_e || !hr_e) return;
        expected = add(add(expected, *hmp_e), *hr_e);
        better_less_mid = add(add(better_less_mid, *hbp_e), *hmp_e, -1.0);
      }
      Written written;
      if (!ReadWritten(mid[1 + k], written)) continue;
      const std::string column = " under " + QuotedExcerpt(head[1 + k]) + " of \"_heterosis\"";
      // Either way the sum; the halved way adds QTL and pairs without a row as well.
      if (!Agrees(written, expected.value, expected.rounding) &&
          (convention_.kind == Kind::program || (qtl_all && pairs_all))) {
        throw lines_.At(heterosis.body[1],
                        "the mid-parent heterosis " + QuotedExcerpt(mid[1 + k]) + column +
                            " is not the sum of the heterosis of the trait's QTL and pairs in "
                            "\"_QTL_heterosis\" and \"_epistasis_heterosis\", as a run "
                            "computes it.");
      }
      Written better_value;
      if (!ReadWritten(better[2 + k], better_value)) continue;
      Candidates better_values;
      const Written gap = ParentHalfGap(qtl, pairs, env);
      better_values.program.push_back({written.value - gap.value, written.rounding + gap.rounding});
      Written first, second;
      const std::size_t at = 1 + (by_env ? k + 1 : 0);
      if (at < p1.size() && at < p2.size() && ReadWritten(p1[at], first) &&
          ReadWritten(p2[at], second)) {
        better_values.program.push_back(
            {written.value - 0.5 * std::fabs(first.value - second.value),
             written.rounding + first.rounding + second.rounding});
      }
      better_values.halved = {add(written, better_less_mid)};
      better_values.halved_checked = qtl_all;
      const ValueTexts texts{
          "the better-parent heterosis " + QuotedExcerpt(better[2 + k]) + column, "",
          "the mid-parent heterosis less half the difference of the parents P1 and P2",
          "the mid-parent heterosis " + QuotedExcerpt(mid[1 + k]) + " (" +
              LineName(heterosis.body[1]) +
              ") plus the sum of HBP - HMP of the trait's QTL in \"_QTL_heterosis\"",
          ""};
      Judge(heterosis.body[2], better_value, better_values, texts);
    }
  }

 private:
  // HBP(q) = D - |A| and, in environment e, HBP(qe) = DE - |A + AE| + |A|, each effect its
  // estimate or 0.
  static std::vector<Written> BetterParentValues(const Written& a, const Written& d,
                                                 const Written* ae) {
    std::vector<Written> values;
    for (const Written& av : Counted(&a)) {
      for (const Written& dv : Counted(&d)) {
        for (const Written& aev : Counted(ae)) {
          const double value =
              ae == nullptr ? dv.value - std::fabs(av.value)
                            : dv.value - std::fabs(av.value + aev.value) + std::fabs(av.value);
          const double rounding =
              av.rounding * (ae == nullptr ? 1.0 : 2.0) + dv.rounding + aev.rounding;
          values.push_back({value, rounding});
        }
      }
    }
    return values;
  }

  // Half the difference of the parents over the loci of the effect tables:
  // |sum of A - (AD + DA) / 2|, with the interactions of environment `env` (from 1; 0: none). The
  // two-parent models count an effect not significant at the level of the effects as 0 (every
  // effect that counts then stands in the tables); the trait groups take the estimates of the
  // QTL and pairs with a row.
  Written ParentHalfGap(const ResultSection* qtl, const ResultSection* pairs, int env) const {
    Written gap;
    const auto add = [this, &gap](const std::vector<EffectTableRow>& rows, const std::string& label,
                                  double factor) {
      for (const EffectTableRow& row : rows) {
        const WrittenEffect* effect = EffectOf(row, label);
        if (effect == nullptr || !effect->has_estimate) continue;
        const Written counted = trait_groups_ ? effect->estimate : CountedAt(effect, effect_level_);
        gap.value += factor * counted.value;
        gap.rounding += std::fabs(factor) * counted.rounding;
      }
    };
    const std::string suffix = env == 0 ? "" : "E" + std::to_string(env);
    if (qtl != nullptr) {
      const std::vector<EffectTableRow> rows = EffectTableRows(lines_, *qtl, 1);
      add(rows, "A", 1.0);
      if (env > 0) add(rows, "A" + suffix, 1.0);
    }
    if (pairs != nullptr) {
      const std::vector<EffectTableRow> rows = EffectTableRows(lines_, *pairs, 2);
      for (const char* kind : {"AD", "DA"}) {
        add(rows, kind, -0.5);
        if (env > 0) add(rows, kind + suffix, -0.5);
      }
    }
    gap.value = std::fabs(gap.value);
    return gap;
  }

  const ResultLines& lines_;
  HeterosisConvention& convention_;
  bool trait_groups_;
  double effect_level_;
  double walk_speed_;
};

// Whether the block holds no section of the scan of pairs: the trait has no pair.
bool WithoutPairs(const std::vector<ResultSection>& sections) {
  for (const std::string_view key : {"_plot_interval_interaction", "_plot_marker_interaction",
                                     "_plot_epistasis", "_all_peaks_2D", "_epistasis_effect"}) {
    if (FindSection(sections, key) != nullptr) return false;
  }
  return true;
}

}  // namespace

void CheckHeterosis(const ResultLines& lines, const std::vector<ResultSection>& sections,
                    bool trait_groups, const ResultLevels& levels,
                    HeterosisConvention& convention) {
  HeterosisChecker checker(lines, convention, trait_groups, levels);
  const ResultSection* heterosis = FindSection(sections, "_QTL_heterosis");
  const ResultSection* effects = FindSection(sections, "_QTL_effect");
  if (heterosis != nullptr && effects != nullptr) checker.CheckQtlRows(*heterosis, *effects);
  const ResultSection* pair_heterosis = FindSection(sections, "_epistasis_heterosis");
  const ResultSection* pairs = FindSection(sections, "_epistasis_effect");
  if (pair_heterosis != nullptr && pairs != nullptr) {
    checker.CheckPairRows(*pair_heterosis, *pairs);
  }
  if (const ResultSection* trait = FindSection(sections, "_heterosis")) {
    const bool qtl_all = trait_groups || EveryLocusHasEffectRow(lines, sections);
    const bool pairs_all = trait_groups || WithoutPairs(sections);
    checker.CheckTrait(sections, *trait, qtl_all, pairs_all);
  }
}
