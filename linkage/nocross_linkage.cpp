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
  calcu_sex_linked_r(sex_linked_genotypes);
  grouping();
  const DistanceOf d = [this](int a, int b) { return distance(a, b); };
  const DistanceOf sexed = [this](int a, int b) { return sex_linked_distance(a, b); };
  ordered_groups = order_groups(d);
  sex_linked_ordered_groups = ordering_method == 0 ? order_markers(sex_linked_groups, sexed)
                                                   : order_permutation(sex_linked_groups, sexed);
  if (sex_linked_ordered_groups.empty()) sex_linked_ordered_groups.emplace_back();
  remove_small_group();
  const std::size_t sex_linked = sex_linked_ordered_groups[0].size();
  if (sex_linked < kWrittenGroupMarkers) {
    notes.push_back("The sex-linked group has " + std::to_string(sex_linked) +
                    " marker(s) and is not written: a chromosome of the map needs at least " +
                    std::to_string(kWrittenGroupMarkers) + " markers.");
  }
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

void Nocrosslinkage::split_sex_linked() {
  const auto is = [&](char g, int position) {
    return marker_codes[position] != '\0' && g == marker_codes[position];
  };
  std::vector<int> running;
  std::vector<std::size_t> sex_linked_rows;
  for (std::size_t a = 0; a < genotypes.size(); ++a) {
    const int type = marker_types[a];
    double c1 = 0.0, c2 = 0.0;
    for (std::size_t i = 0; i < genotypes[a].size() && i < sex_codes.size(); ++i) {
      const char sex = sex_codes[i];
      const char g = genotypes[a][i];
      if (sex != '1' && sex != '2') {
        throw Error("Wrong sex type of " + std::to_string(i + 1) + "th individual!\n");
      }
      // Sex '1' shows P1 and F1 at a sex-linked codominant marker, sex '2' F1 and P2.
      if (type == 1) {
        if (is(g, sex == '1' ? kCodeP1 : kCodeP2)) c1 += 1.0;
        if (is(g, kCodeF1)) c2 += 1.0;
      } else if (type == 2 && sex == '2') {
        if (is(g, kCodeF1P1)) c1 += 1.0;
        if (is(g, kCodeP2)) c2 += 1.0;
      } else if (type == 3 && sex == '1') {
        if (is(g, kCodeF1P2)) c1 += 1.0;
        if (is(g, kCodeP1)) c2 += 1.0;
      }
    }
    if (type != 0 && test(c1, c2, filter_level)) {
      running.push_back(static_cast<int>(sex_linked_genotypes.size()));
      sex_linked_genotypes.push_back(genotypes[a]);
      sex_linked_names.push_back(marker_names[a]);
      sex_linked_types.push_back(type);
      sex_linked_rows.push_back(a);
    }
  }
  sex_linked_groups.assign(1, running);
  for (std::size_t k = sex_linked_rows.size(); k-- > 0;) {
    const auto row = static_cast<std::ptrdiff_t>(sex_linked_rows[k]);
    genotypes.erase(genotypes.begin() + row);
    marker_types.erase(marker_types.begin() + row);
    marker_names.erase(marker_names.begin() + row);
  }
}

void Nocrosslinkage::calcu_sex_linked_r(std::vector<std::vector<char>> rows) {
  const int k = static_cast<int>(rows.size());
  sex_linked_r_matrix.assign(k, std::vector<double>(k, 0.0));
  for (int m = 0; m < k; ++m) {
    for (int j = m + 1; j < k; ++j) {
      const CaseOfPair pair = PairCase(sex_linked_types[m], sex_linked_types[j]);
      const int lead = pair.swapped ? j : m;
      const int follow = pair.swapped ? m : j;
      const int width = ClassesOfType(sex_linked_types[follow]);
      PairCounts counts1{}, counts2{};
      const std::size_t individuals = std::min({rows[m].size(), rows[j].size(), sex_codes.size()});
      for (std::size_t i = 0; i < individuals; ++i) {
        const signed char first = ClassOfCode(rows[lead][i], sex_linked_types[lead], marker_codes);
        const signed char second =
            ClassOfCode(rows[follow][i], sex_linked_types[follow], marker_codes);
        if (first < 0 || second < 0) continue;
        if (sex_codes[i] == '1') counts1[first * width + second] += 1.0;
        if (sex_codes[i] == '2') counts2[first * width + second] += 1.0;
      }
      double r = 0.0;
      if (estimation_method == 0) r = search_r2(0.0, 0.5, pair.pair_case, counts1, counts2);
      if (estimation_method == 1) r = estimate_r_em2(counts1, counts2, pair.pair_case);
      if (r > 0.5 - tolerance) r = 0.5 - tolerance;
      sex_linked_r_matrix[m][j] = sex_linked_r_matrix[j][m] = r;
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
  // A sex-linked group too small to be a chromosome of the map is left out (run() says so).
  if (sex_linked_ordered_groups.empty() ||
      sex_linked_ordered_groups[0].size() < kWrittenGroupMarkers) {
    return written;
  }
  WrittenGroup& sexed = written.emplace_back();
  const std::vector<int>& group = sex_linked_ordered_groups[0];
  for (std::size_t l = 0; l < group.size(); ++l) {
    sexed.markers.push_back({&sex_linked_names[group[l]], &sex_linked_genotypes[group[l]]});
    sexed.gaps.push_back(l == 0 ? 0.0 : sex_linked_distance(group[l], group[l - 1]));
  }
  return written;
}
