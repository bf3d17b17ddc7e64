// The sexed grouping without crossing-over in one sex: the split of the sex-linked markers,
// their recombination fractions from counts kept apart by sex, and the order of the run.
#include "linkage/nocross_linkage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "linkage/pair_classes.h"
#include "numerics/error.h"

void Nocrosslinkage::run() {
  set_marker_type();
  init_sex_tables();
  split_sex_linked();
  filter_markers();
  if (genotypes.empty() && sex_linked_genotypes.empty()) refuse_empty_filter();
  pair_kept_and_set_aside();
  std::vector<std::vector<char>> sex_linked_rows = sex_linked_genotypes;
  sex_linked_rows.insert(sex_linked_rows.end(), sex_linked_set_aside.begin(),
                         sex_linked_set_aside.end());
  calcu_sex_linked_r(sex_linked_rows);
  grouping();
  const DistanceOf d = [this](int a, int b) { return distance(a, b); };
  ordered_groups = order_groups(d);
  remove_small_group();
  group_sex_linked();
}

double Nocrosslinkage::sex_linked_distance(int a, int b) const {
  return linkage_distance(sex_linked_r_matrix[a][b], map_function);
}

void Nocrosslinkage::init_sex_tables() {
  sex1_tables = TwoPointTables{};
  sex2_tables = TwoPointTables{};
}

bool Nocrosslinkage::test(double c1, double c2, double level) const {
  const double d = (c1 + c2) * 0.5;
  if (d > -tolerance && d < tolerance) return false;
  const double statistic = (c1 - d) * (c1 - d) / d + (c2 - d) * (c2 - d) / d;
  const auto equals = [&](double known) {
    return level > known - tolerance && level < known + tolerance;
  };
  const double critical = equals(0.05)    ? 3.841
                          : equals(0.025) ? 5.024
                          : equals(0.01)  ? 6.635
                                          : 7.879;
  return statistic <= critical;
}

bool Nocrosslinkage::sex_linked_pattern(double forbidden, double able) {
  // P(X <= forbidden) for X binomial with `able` trials and the autosomal share 1/4.
  constexpr double kAutosomalShare = 0.25;
  constexpr double kChance = 1e-4;
  const long trials = std::lround(able);
  const long seen = std::lround(forbidden);
  if (trials <= 0) return false;
  // The markers of an autosome share the chromosome that the parent without crossing-over
  // gave each individual, so a chance excess of one sex among its carriers moves all of them
  // towards the pattern together: the forbidden classes must also stay below a quarter of
  // their autosomal share (genotyping errors put far fewer individuals there).
  if (forbidden > able * kAutosomalShare / 4.0) return false;
  double tail = 0.0;
  for (long x = 0; x <= seen; ++x) {
    tail += std::exp(std::lgamma(trials + 1.0) - std::lgamma(x + 1.0) -
                     std::lgamma(static_cast<double>(trials - x) + 1.0) +
                     static_cast<double>(x) * std::log(kAutosomalShare) +
                     static_cast<double>(trials - x) * std::log(1.0 - kAutosomalShare));
  }
  return tail < kChance;
}

void Nocrosslinkage::split_sex_linked() {
  const auto is = [&](char g, int position) {
    return marker_codes[position] != '\0' && g == marker_codes[position];
  };
  std::vector<std::size_t> sex_linked_rows;
  std::vector<std::size_t> distorted_rows;
  for (std::size_t a = 0; a < genotypes.size(); ++a) {
    const int type = marker_types[a];
    // c1 and c2: the two classes a sex-linked marker shows in each sex (1 : 1); forbidden:
    // the classes it cannot show, among the `able` individuals that could show them.
    double c1 = 0.0, c2 = 0.0, forbidden = 0.0, able = 0.0;
    for (std::size_t i = 0; i < genotypes[a].size() && i < sex_codes.size(); ++i) {
      const char sex = sex_codes[i];
      const char g = genotypes[a][i];
      if (sex != '1' && sex != '2') {
        throw Error("Wrong sex type of " + std::to_string(i + 1) + "th individual!\n");
      }
      // Sex '1' shows P1 and F1 at a sex-linked codominant marker, sex '2' F1 and P2.
      if (type == 1) {
        const bool own = is(g, sex == '1' ? kCodeP1 : kCodeP2);
        const bool other = is(g, sex == '1' ? kCodeP2 : kCodeP1);
        if (own) c1 += 1.0;
        if (is(g, kCodeF1)) c2 += 1.0;
        if (other) forbidden += 1.0;
        if (own || other || is(g, kCodeF1)) able += 1.0;
      } else if (type == 2 || type == 3) {
        // A dominant marker shows both its classes in one sex (a P1-dominant marker F1P1 and
        // P2 in sex '2', a P2-dominant one F1P2 and P1 in sex '1'); in the other sex its
        // recessive class (P2, P1) cannot occur.
        const char both_classes = type == 2 ? '2' : '1';
        const bool dominant = is(g, type == 2 ? kCodeF1P1 : kCodeF1P2);
        const bool recessive = is(g, type == 2 ? kCodeP2 : kCodeP1);
        if (sex == both_classes) {
          if (dominant) c1 += 1.0;
          if (recessive) c2 += 1.0;
        } else {
          if (recessive) forbidden += 1.0;
          if (dominant || recessive) able += 1.0;
        }
      }
    }
    if (type == 0 || !sex_linked_pattern(forbidden, able)) continue;
    // A sex-linked marker whose two classes depart from 1 : 1 is distorted: the segregation
    // filter sets it aside, as it sets aside distorted autosomal markers.
    if (!test(c1, c2, filter_level)) {
      distorted_rows.push_back(a);
      sex_linked_set_aside.push_back(genotypes[a]);
      sex_linked_set_aside_types.push_back(type);
      continue;
    }
    sex_linked_genotypes.push_back(genotypes[a]);
    sex_linked_names.push_back(marker_names[a]);
    sex_linked_types.push_back(type);
    sex_linked_rows.push_back(a);
  }
  std::vector<std::size_t> leaving = sex_linked_rows;
  leaving.insert(leaving.end(), distorted_rows.begin(), distorted_rows.end());
  std::sort(leaving.begin(), leaving.end());
  for (std::size_t k = leaving.size(); k-- > 0;) {
    const auto row = static_cast<std::ptrdiff_t>(leaving[k]);
    genotypes.erase(genotypes.begin() + row);
    marker_types.erase(marker_types.begin() + row);
    marker_names.erase(marker_names.begin() + row);
  }
  filtered_distorted += static_cast<int>(distorted_rows.size());
  marker_count -= static_cast<int>(distorted_rows.size());
}

int Nocrosslinkage::sex_linked_type(int row) const {
  const int kept = static_cast<int>(sex_linked_types.size());
  return row < kept ? sex_linked_types[row] : sex_linked_set_aside_types[row - kept];
}

void Nocrosslinkage::calcu_sex_linked_r(std::vector<std::vector<char>> rows) {
  const int k = static_cast<int>(rows.size());
  sex_linked_r_matrix.assign(k, std::vector<double>(k, 0.0));
  sex_linked_lods.assign(k, std::vector<double>(k, 0.0));
  for (int m = 0; m < k; ++m) {
    for (int j = m + 1; j < k; ++j) {
      const CaseOfPair pair = PairCase(sex_linked_type(m), sex_linked_type(j));
      const int lead = pair.swapped ? j : m;
      const int follow = pair.swapped ? m : j;
      const int width = ClassesOfType(sex_linked_type(follow));
      PairCounts counts1{}, counts2{};
      const std::size_t individuals = std::min({rows[m].size(), rows[j].size(), sex_codes.size()});
      for (std::size_t i = 0; i < individuals; ++i) {
        const signed char first = ClassOfCode(rows[lead][i], sex_linked_type(lead), marker_codes);
        const signed char second =
            ClassOfCode(rows[follow][i], sex_linked_type(follow), marker_codes);
        if (first < 0 || second < 0) continue;
        if (sex_codes[i] == '1') counts1[first * width + second] += 1.0;
        if (sex_codes[i] == '2') counts2[first * width + second] += 1.0;
      }
      double r = 0.0;
      if (estimation_method == 0) r = search_r2(0.0, 0.5, pair.pair_case, counts1, counts2);
      if (estimation_method == 1) r = estimate_r_em2(counts1, counts2, pair.pair_case);
      if (r > 0.5 - tolerance) r = 0.5 - tolerance;
      sex_linked_r_matrix[m][j] = sex_linked_r_matrix[j][m] = r;
      sex_linked_lods[m][j] = sex_linked_lods[j][m] =
          sex_linked_lod(r, pair.pair_case, counts1, counts2);
    }
  }
}

namespace {

double SumOfCounts(const PairCounts& counts, int pair_case) {
  double total = 0.0;
  for (int k = 0; k < kPairClassCount[pair_case]; ++k) total += counts[k];
  return total;
}

}  // namespace

double Nocrosslinkage::log_likelihood2(double r, int pair_case, PairCounts counts1,
                                       PairCounts counts2) {
  set_prob_table2(r);
  const double n1 = SumOfCounts(counts1, pair_case);
  const double n2 = SumOfCounts(counts2, pair_case);
  // A pair without counted individuals carries no information about r.
  if (!(n1 + n2 > 0.0)) return 0.0;
  const auto sum = [&](const PairCounts& counts, const TwoPointTables& t) {
    double total = 0.0;
    for (int k = 0; k < kPairClassCount[pair_case]; ++k) {
      const double p = t.prob[pair_case][k];
      if (std::fabs(p) >= tolerance) total += counts[k] * std::log(p);
    }
    return total;
  };
  return (n1 * sum(counts1, sex1_tables) + n2 * sum(counts2, sex2_tables)) / (n1 + n2);
}

double Nocrosslinkage::sex_linked_lod(double r, int pair_case, const PairCounts& counts1,
                                      const PairCounts& counts2) {
  // The classes of 0.5 whatever r (a dominant marker in the sex that shows one class of it)
  // add nothing; a class a sex cannot show adds nothing either.
  const auto log10_sum = [&](const PairCounts& counts, const TwoPointTables& t) {
    double total = 0.0;
    for (int k = 0; k < kPairClassCount[pair_case]; ++k) {
      const double p = t.prob[pair_case][k];
      if (counts[k] != 0.0 && std::fabs(p) >= tolerance) total += counts[k] * std::log10(p);
    }
    return total;
  };
  set_prob_table2(r);
  const double at_r = log10_sum(counts1, sex1_tables) + log10_sum(counts2, sex2_tables);
  set_prob_table2(0.5);
  return at_r - log10_sum(counts1, sex1_tables) - log10_sum(counts2, sex2_tables);
}

namespace {

// The sex-linked markers as the marker rows of the common grouping: their links and LOD
// scores are those of the counts kept apart by sex.
class SexLinkedRows : public linkage {
 public:
  void init_prob_table(MarkerShares&) const override {}
  void set_prob_table(double, TwoPointTables&) const override {}
  double pair_lod(int a, int b) override { return (*lods)[a][b]; }
  // Set-aside sex-linked markers join by their LOD score, as a set-aside and a kept one: a
  // test of independence would see the sexes (P1 only in sex 1, P2 only in sex 2) in every
  // pair, and a distortion of all sex-linked markers joins no two chromosomes.
  bool set_aside_pair_joined(int f, int g) override { return pair_lod(f, g) >= strong_link_lod; }
  const std::vector<std::vector<double>>* lods = nullptr;
};

}  // namespace

void Nocrosslinkage::group_sex_linked() {
  // The kept sex-linked markers, then the set-aside ones, which join groups by their strong
  // links and help to order them.
  const int k = static_cast<int>(sex_linked_genotypes.size());
  const int rows_paired = k + static_cast<int>(sex_linked_set_aside.size());
  SexLinkedRows rows;
  rows.genotypes = sex_linked_genotypes;
  rows.set_aside_genotypes = sex_linked_set_aside;
  rows.marker_types = sex_linked_types;
  rows.marker_types.insert(rows.marker_types.end(), sex_linked_set_aside_types.begin(),
                           sex_linked_set_aside_types.end());
  rows.marker_codes = marker_codes;
  rows.lods = &sex_linked_lods;
  rows.map_function = map_function;
  rows.grouping_criterion = grouping_criterion;
  rows.grouping_level = grouping_level;
  rows.critical_distance = critical_distance;
  rows.join_share = join_share;
  rows.strong_link_lod = strong_link_threshold(rows_paired);
  rows.r_matrix.assign(rows_paired);
  rows.linked.assign(rows_paired);
  // As in the common pairwise step: under the distance criterion a pair passes the test at
  // the loosest level too.
  const double critical =
      grouping_criterion == 0 ? linkage_critical_value() : lod_threshold(kDistanceCriterionLevel);
  for (int a = 0; a < rows_paired; ++a) {
    for (int b = a + 1; b < rows_paired; ++b) {
      rows.r_matrix.set(a, b, static_cast<float>(sex_linked_r_matrix[a][b]));
      rows.linked.set(a, b, sex_linked_lods[a][b] > critical ? 1 : 0);
    }
  }
  rows.ordering_method = ordering_method;
  rows.grouping();
  sex_linked_groups = rows.groups;
  const DistanceOf sexed = [this](int a, int b) { return sex_linked_distance(a, b); };
  std::vector<std::vector<int>> ordered = rows.order_groups(sexed);
  // The largest group, the first of equal ones, is the sex chromosome.
  std::size_t largest = 0;
  for (std::size_t g = 1; g < ordered.size(); ++g) {
    if (ordered[g].size() > ordered[largest].size()) largest = g;
  }
  const std::size_t largest_size = ordered.empty() ? 0 : ordered[largest].size();
  sex_linked_ordered_groups.clear();
  int dropped = 0;
  for (std::size_t g = 0; g < ordered.size(); ++g) {
    const bool kept = ordered[g].size() >= smallest_written_group() ||
                      (g == largest && ordered[g].size() >= kSmallestChromosome);
    if (kept) {
      sex_linked_ordered_groups.push_back(std::move(ordered[g]));
    } else {
      dropped += static_cast<int>(ordered[g].size());
    }
  }
  marker_count -= dropped;
  if (!ordered.empty() && largest_size < kSmallestChromosome) {
    notes.push_back("The sex-linked group has " + std::to_string(largest_size) +
                    " marker(s) and is not written: a chromosome of the map needs at least " +
                    std::to_string(kSmallestChromosome) + " markers.");
  }
}

std::size_t Nocrosslinkage::largest_group() const {
  std::size_t largest = linkage::largest_group();
  for (const std::vector<int>& group : sex_linked_groups) largest = std::max(largest, group.size());
  return largest;
}

double Nocrosslinkage::search_r2(double lo, double hi, int pair_case, PairCounts counts1,
                                 PairCounts counts2) {
  const double mid = (lo + hi) * 0.5;
  if (hi - lo <= search_tolerance) return mid;
  const double left = search_r2(lo, mid, pair_case, counts1, counts2);
  const double right = search_r2(mid, hi, pair_case, counts1, counts2);
  const double left_value = log_likelihood2(left, pair_case, counts1, counts2);
  const double right_value = log_likelihood2(right, pair_case, counts1, counts2);
  return right_value + tolerance < left_value ? left : right;
}

double Nocrosslinkage::estimate_r_em2(PairCounts counts1, PairCounts counts2, int pair_case) {
  const double total = SumOfCounts(counts1, pair_case) + SumOfCounts(counts2, pair_case);
  if (!(total > 0.0)) {
    throw Error(
        "No individual is typed at both markers of a pair: their recombination fraction cannot "
        "be estimated!");
  }
  set_prob_table2(0.25);
  double r = 0.25;
  for (int iteration = 0; iteration < 100000; ++iteration) {
    const double previous = r;
    double recombinant = 0.0;
    for (int k = 0; k < kPairClassCount[pair_case]; ++k) {
      recombinant += sex1_tables.recomb_share[pair_case][k] * counts1[k] +
                     sex2_tables.recomb_share[pair_case][k] * counts2[k];
    }
    r = recombinant / total;
    set_prob_table2(r);
    if (std::fabs(r - previous) <= tolerance) break;
  }
  return r;
}

std::vector<linkage::WrittenGroup> Nocrosslinkage::written_groups() const {
  std::vector<WrittenGroup> written = linkage::written_groups();
  for (const std::vector<int>& group : sex_linked_ordered_groups) {
    // A sex-linked group too small to be a chromosome of the map is left out (the run says
    // so).
    if (group.size() < kSmallestChromosome) continue;
    WrittenGroup& sexed = written.emplace_back();
    for (std::size_t l = 0; l < group.size(); ++l) {
      sexed.markers.push_back({&sex_linked_names[group[l]], &sex_linked_genotypes[group[l]]});
      sexed.gaps.push_back(l == 0 ? 0.0 : sex_linked_distance(group[l], group[l - 1]));
    }
  }
  return written;
}
