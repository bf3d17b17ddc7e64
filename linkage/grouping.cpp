// Map distances from the recombination fractions, grouping of linked markers, the order of the
// markers within each group and the removal of small groups.
//
// Grouping joins groups by two rules. The share rule: a marker, or a group of markers, joins a
// group when it is linked with at least join_share of the group's markers (of the pairs between
// the two groups). Every marker starts as a group of its own, and the two groups with the
// largest share of linked pairs between them join first, until no two groups reach join_share.
// So the markers of a chromosome, linked in dozens of pairs, come together before anything
// else, and a chance link between two chromosomes, one pair among dozens, joins nothing;
// growing one group at a time from a seed would let a single chance link with a small group
// pull a whole chromosome in, and would leave in pieces a chromosome whose markers were passed
// over before their neighbours joined. The groups are then settled: each marker goes to the
// group with which it has the largest share of links, when that share reaches join_share.
//
// The strong-link rule: two groups join when a linked pair of markers between them has a LOD
// score of at least strong_link_lod, linked far beyond chance. The share rule alone keeps apart
// the two ends of a long chromosome, or of one typed in few individuals, whose markers are
// linked only across a short stretch: a tenth of the pairs between two ends of ten markers are
// rarely linked, while their nearest markers are linked beyond doubt. The threshold
// (strong_link_threshold) is one that all unlinked pairs of the run together pass by chance
// less than once in 10,000 runs, and never below the strictest level's (LOD 7.879), so the
// rule joins no two chromosomes however many markers there are.
//
// The bridge rule: the markers the segregation filter set aside still join groups. Markers
// around a locus of distorted segregation fail the filter in a run, and so do, by chance, runs
// of neighbouring markers (they share their individuals' genotypes); the two ends of the
// chromosome are then too far apart to be linked, while each is linked beyond doubt with the
// set-aside markers between them. Two groups join when a chain of set-aside markers links them,
// each link as strong as the strong-link rule asks. A set-aside marker and a kept one are
// linked by their LOD score: under the population's ratios at the kept marker, the distortion
// of the other adds nothing to it. Two set-aside markers are linked by a test of independence
// that leaves each one's ratio free (independence_p): markers distorted towards one parent on
// two chromosomes agree in most individuals, and their LOD score would join the chromosomes.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <queue>
#include <set>

#include "linkage/linkage.h"
#include "linkage/pair_classes.h"
#include "numerics/error.h"
#include "numerics/genetic_map.h"

namespace {

// Distance given to unlinked pairs, in cM.
constexpr double kUnlinkedCm = 120.0;

// Groups larger than this are not ordered by visiting every permutation.
constexpr std::size_t kMaxPermutedGroup = 10;

}  // namespace

double linkage_distance(double r, int map_function) {
  if (r > 0.5 - 1e-3) return kUnlinkedCm;
  if (r > -1e-6 && r < 1e-6) return 0.0;
  const double cm =
      map_function == 0 ? GenetFunc::haldane_distance(r) : GenetFunc::kosambi_distance(r);
  // Close to r = 0.5 the map functions pass the cap of unlinked pairs; a distance must not
  // fall when r grows.
  return std::min(cm, kUnlinkedCm);
}

double strong_link_threshold(int markers) {
  constexpr double kChanceLinksPerRun = 1e-4;
  const double pairs = 0.5 * static_cast<double>(markers) * (static_cast<double>(markers) - 1.0);
  const auto chance_links = [&](double lod) {
    return pairs * 0.5 * std::erfc(std::sqrt(lod * std::log(10.0)));
  };
  double low = lod_threshold(0.005);
  if (chance_links(low) <= kChanceLinksPerRun) return low;
  double high = 100.0;
  for (int step = 0; step < 60; ++step) {
    const double middle = 0.5 * (low + high);
    (chance_links(middle) > kChanceLinksPerRun ? low : high) = middle;
  }
  return high;
}

double linkage::distance(int a, int b) const {
  return linkage_distance(r_matrix(a, b), map_function);
}

bool linkage::is_linked(int a, int b) const {
  if (grouping_criterion == 0) return linked(a, b) == 1;
  if (close_pairs.size() > std::max(a, b)) return close_pairs(a, b) == 1;
  return linked(a, b) == 1 && distance(a, b) < critical_distance;
}

PairCounts linkage::pair_counts(int a, int b) const {
  const CaseOfPair pair = PairCase(marker_types[a], marker_types[b]);
  const std::vector<char>& first = row_genotypes(pair.swapped ? b : a);
  const std::vector<char>& second = row_genotypes(pair.swapped ? a : b);
  const int first_type = marker_types[pair.swapped ? b : a];
  const int second_type = marker_types[pair.swapped ? a : b];
  const int width = ClassesOfType(second_type);
  PairCounts counts{};
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    const signed char at_first = ClassOfCode(first[i], first_type, marker_codes);
    const signed char at_second = ClassOfCode(second[i], second_type, marker_codes);
    if (at_first >= 0 && at_second >= 0) counts[at_first * width + at_second] += 1.0;
  }
  return counts;
}

double linkage::pair_lod(int a, int b) {
  const CaseOfPair pair = PairCase(marker_types[a], marker_types[b]);
  return lod_score(pair_counts(a, b), pair.pair_case, r_matrix(a, b));
}

double independence_p(const PairCounts& counts, int rows, int columns) {
  std::array<double, 3> row_total{}, column_total{};
  double total = 0.0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      row_total[i] += counts[i * columns + j];
      column_total[j] += counts[i * columns + j];
      total += counts[i * columns + j];
    }
  }
  // Twice the log-likelihood ratio of the table against the product of its margins, with
  // (rows - 1)(columns - 1) degrees of freedom over the classes that occur.
  double g = 0.0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const double n = counts[i * columns + j];
      if (n > 0.0) g += 2.0 * n * std::log(n * total / (row_total[i] * column_total[j]));
    }
  }
  const auto occurring = [](const std::array<double, 3>& totals, int k) {
    return static_cast<int>(
        std::count_if(totals.begin(), totals.begin() + k, [](double t) { return t > 0.0; }));
  };
  const int df = (occurring(row_total, rows) - 1) * (occurring(column_total, columns) - 1);
  if (df <= 0) return 1.0;
  if (df == 1) return std::erfc(std::sqrt(0.5 * g));
  // Tables of two classes by three, or three by three: an even number of degrees of
  // freedom, whose upper tail is exp(-g/2) times the first df/2 terms of exp(g/2).
  double term = 1.0, sum = 0.0;
  for (int k = 0; k < df / 2; ++k) {
    sum += term;
    term *= 0.5 * g / static_cast<double>(k + 1);
  }
  return std::exp(-0.5 * g) * sum;
}

namespace {

// Linked pairs between one group and each group it has links with, by ascending group.
using GroupLinks = std::vector<std::pair<int, int>>;

int& LinksWith(GroupLinks& links, int group) {
  const auto at = std::lower_bound(links.begin(), links.end(), std::make_pair(group, 0));
  if (at != links.end() && at->first == group) return at->second;
  return links.insert(at, {group, 0})->second;
}

void DropLinksWith(GroupLinks& links, int group) {
  const auto at = std::lower_bound(links.begin(), links.end(), std::make_pair(group, 0));
  if (at != links.end() && at->first == group) links.erase(at);
}

}  // namespace

void linkage::grouping() {
  const int n = static_cast<int>(genotypes.size());
  // The grouping looks at every pair several times: under the distance criterion the pairs
  // closer than the critical distance (and passing the test at its level) are found once.
  close_pairs.assign(0);
  if (grouping_criterion == 1) {
    PairMatrix<std::uint8_t> close(n);
    for (int a = 0; a < n; ++a) {
      for (int b = a + 1; b < n; ++b) {
        close.set(a, b, linked(a, b) == 1 && distance(a, b) < critical_distance ? 1 : 0);
      }
    }
    close_pairs = std::move(close);
  }
  // Every marker starts as a group of its own, with its linked pairs as links to other groups.
  std::vector<std::vector<int>> members(n);
  std::vector<GroupLinks> between(n);
  std::vector<int> version(n, 0);
  struct Candidate {
    double share;
    int g, h, version_g, version_h;
  };
  // Largest share first; of equal shares the pair of the lowest groups.
  const auto later = [](const Candidate& a, const Candidate& b) {
    if (a.share != b.share) return a.share < b.share;
    if (a.g != b.g) return a.g > b.g;
    return a.h > b.h;
  };
  std::priority_queue<Candidate, std::vector<Candidate>, decltype(later)> queue(later);
  for (int a = 0; a < n; ++a) {
    members[a] = {a};
    for (int b = 0; b < n; ++b) {
      if (b == a || !is_linked(a, b)) continue;
      between[a].emplace_back(b, 1);
      if (a < b) queue.push({1.0, a, b, 0, 0});
    }
  }
  while (!queue.empty()) {
    const Candidate top = queue.top();
    queue.pop();
    if (version[top.g] != top.version_g || version[top.h] != top.version_h) continue;
    if (top.share < join_share) break;
    // Group h joins group g (the lower one).
    const int g = top.g, h = top.h;
    members[g].insert(members[g].end(), members[h].begin(), members[h].end());
    std::vector<int>().swap(members[h]);
    ++version[g];
    ++version[h];
    for (const auto& [k, count] : between[h]) {
      if (k == g) continue;
      LinksWith(between[g], k) += count;
      DropLinksWith(between[k], h);
      LinksWith(between[k], g) += count;
    }
    DropLinksWith(between[g], h);
    GroupLinks().swap(between[h]);
    const double size_g = static_cast<double>(members[g].size());
    for (const auto& [k, count] : between[g]) {
      const double share = count / (size_g * static_cast<double>(members[k].size()));
      queue.push({share, std::min(g, k), std::max(g, k), version[std::min(g, k)],
                  version[std::max(g, k)]});
    }
  }
  groups.clear();
  for (std::vector<int>& group : members) {
    if (group.empty()) continue;
    std::sort(group.begin(), group.end());
    groups.push_back(std::move(group));
  }
  bridge_lead = bridge_leads();
  settle_groups();
}

std::vector<int> linkage::bridge_leads() {
  const int kept = static_cast<int>(genotypes.size());
  const int rows = kept + static_cast<int>(set_aside_genotypes.size());
  std::vector<int> lead(rows);
  std::iota(lead.begin(), lead.end(), 0);
  const auto lead_of = [&](int m) {
    while (lead[m] != m) m = lead[m] = lead[lead[m]];
    return m;
  };
  const auto join = [&](int a, int b) {
    const int la = lead_of(a), lb = lead_of(b);
    lead[std::max(la, lb)] = std::min(la, lb);
  };
  for (int f = kept; f < rows; ++f) {
    for (int a = 0; a < kept; ++a) {
      if (is_linked(a, f) && pair_lod(a, f) >= strong_link_lod) join(a, f);
    }
    for (int g = f + 1; g < rows; ++g) {
      if (is_linked(f, g) && set_aside_pair_joined(f, g)) join(f, g);
    }
  }
  for (int m = 0; m < rows; ++m) lead[m] = lead_of(m);
  return lead;
}

bool linkage::set_aside_pair_joined(int f, int g) {
  // The chance with which an unlinked pair reaches strong_link_lod.
  const double chance = 0.5 * std::erfc(std::sqrt(strong_link_lod * std::log(10.0)));
  const CaseOfPair pair = PairCase(marker_types[f], marker_types[g]);
  const int first_type = marker_types[pair.swapped ? g : f];
  const int second_type = marker_types[pair.swapped ? f : g];
  const double p =
      independence_p(pair_counts(f, g), ClassesOfType(first_type), ClassesOfType(second_type));
  return p <= chance;
}

bool linkage::move_markers() {
  const int n = static_cast<int>(genotypes.size());
  std::vector<int> group_of(n);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const int m : groups[g]) group_of[m] = static_cast<int>(g);
  }
  std::vector<int> links(groups.size(), 0);
  bool moved = false;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t k = 0; k < groups[g].size();) {
      const int m = groups[g][k];
      std::fill(links.begin(), links.end(), 0);
      for (int other = 0; other < n; ++other) {
        if (other != m && is_linked(m, other)) ++links[group_of[other]];
      }
      // Shares of the other members of each group that m is linked with.
      const auto share = [&](std::size_t h) {
        const std::size_t others = groups[h].size() - (h == g ? 1 : 0);
        return others == 0 ? 0.0 : static_cast<double>(links[h]) / static_cast<double>(others);
      };
      std::size_t best = g;
      for (std::size_t h = 0; h < groups.size(); ++h) {
        if (share(h) > share(best)) best = h;
      }
      if (best != g && share(best) >= join_share) {
        groups[best].push_back(m);
        group_of[m] = static_cast<int>(best);
        groups[g].erase(groups[g].begin() + static_cast<std::ptrdiff_t>(k));
        moved = true;
      } else {
        ++k;
      }
    }
  }
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [](const std::vector<int>& group) { return group.empty(); }),
               groups.end());
  return moved;
}

bool linkage::join_groups() {
  const int n = static_cast<int>(genotypes.size());
  std::vector<int> group_of(n);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const int m : groups[g]) group_of[m] = static_cast<int>(g);
  }
  // Linked pairs between every two groups that have one, and the two groups that have a
  // strong link between them (its LOD score is looked up once per two groups), or are
  // joined through markers set aside by the filter.
  std::map<std::pair<int, int>, int> between;
  std::set<std::pair<int, int>> strong;
  for (int a = 0; a < std::min(n, static_cast<int>(bridge_lead.size())); ++a) {
    const int b = bridge_lead[a];
    if (group_of[a] != group_of[b]) strong.insert(std::minmax(group_of[a], group_of[b]));
  }
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      if (group_of[a] == group_of[b] || !is_linked(a, b)) continue;
      const std::pair<int, int> two = std::minmax(group_of[a], group_of[b]);
      ++between[two];
      if (!strong.count(two) && pair_lod(a, b) >= strong_link_lod) strong.insert(two);
    }
  }
  if (!strong.empty()) {
    // Every two groups with a strong link join, in one step: each group into the lowest group
    // it is joined with through strong links.
    std::vector<int> lead(groups.size());
    std::iota(lead.begin(), lead.end(), 0);
    const auto lead_of = [&](int g) {
      while (lead[g] != g) g = lead[g] = lead[lead[g]];
      return g;
    };
    for (const auto& [g, h] : strong) {
      const int lg = lead_of(g), lh = lead_of(h);
      lead[std::max(lg, lh)] = std::min(lg, lh);
    }
    std::vector<std::vector<int>> joined;
    std::vector<int> place(groups.size(), -1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const int l = lead_of(static_cast<int>(g));
      if (place[l] < 0) place[l] = static_cast<int>(joined.size()), joined.emplace_back();
      std::vector<int>& into = joined[place[l]];
      into.insert(into.end(), groups[g].begin(), groups[g].end());
    }
    groups = std::move(joined);
    return true;
  }
  double best_share = 0.0;
  std::pair<int, int> best{0, 0};
  for (const auto& [pair, count] : between) {
    const double pairs = static_cast<double>(groups[pair.first].size()) *
                         static_cast<double>(groups[pair.second].size());
    const double share = static_cast<double>(count) / pairs;
    if (share > best_share) best_share = share, best = pair;
  }
  if (best_share < join_share) return false;
  std::vector<int>& into = groups[best.first];
  into.insert(into.end(), groups[best.second].begin(), groups[best.second].end());
  groups.erase(groups.begin() + best.second);
  return true;
}

void linkage::settle_groups() {
  // Each change moves a marker to a group with a larger share of links or joins groups; the
  // bound only guards against a cycle of moves.
  const int rounds = 4 * static_cast<int>(genotypes.size()) + 4;
  for (int round = 0; round < rounds; ++round) {
    const bool moved = move_markers();
    if (!join_groups() && !moved) break;
  }
}

namespace {

// The insertion builds a group's order from its nearest pair outwards; a group that joined
// through a strong link between the ends of two stretches can come out with one stretch the
// wrong way round (its far end next to the other stretch). Every stretch of the order whose
// reversal shortens the map (the sum of the distances between neighbours, by more than a
// rounding error) is reversed, until none does.
void ShortenByReversals(std::vector<int>& order, const linkage::DistanceOf& d) {
  constexpr double kGain = 1e-9;
  const std::size_t k = order.size();
  for (bool shortened = true; shortened;) {
    shortened = false;
    for (std::size_t i = 0; i + 1 < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        double change = 0.0;
        if (i > 0) change += d(order[i - 1], order[j]) - d(order[i - 1], order[i]);
        if (j + 1 < k) change += d(order[i], order[j + 1]) - d(order[j], order[j + 1]);
        if (change < -kGain) {
          std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                       order.begin() + static_cast<std::ptrdiff_t>(j) + 1);
          shortened = true;
        }
      }
    }
  }
}

}  // namespace

std::vector<std::vector<int>> linkage::order_markers(
    const std::vector<std::vector<int>>& group_list, const DistanceOf& d) const {
  std::vector<std::vector<int>> result;
  for (const std::vector<int>& group : group_list) {
    if (group.size() < 2) {
      result.push_back(group);
      continue;
    }
    std::vector<int> w = group;
    std::size_t best_a = 0, best_b = 1;
    double best = 1300.0;
    for (std::size_t a = 0; a < w.size(); ++a) {
      for (std::size_t b = a + 1; b < w.size(); ++b) {
        if (d(w[a], w[b]) < best) best = d(w[a], w[b]), best_a = a, best_b = b;
      }
    }
    std::vector<int> order = {w[best_a], w[best_b]};
    int left = w[best_a], right = w[best_b];
    w.erase(w.begin() + static_cast<std::ptrdiff_t>(best_b));
    w.erase(w.begin() + static_cast<std::ptrdiff_t>(best_a));
    // The first marker of w nearest to the given end.
    const auto nearest_to = [&](int end) {
      std::size_t pick = 0;
      double nearest = 1300.0;
      for (std::size_t k = 0; k < w.size(); ++k) {
        if (d(end, w[k]) < nearest) nearest = d(end, w[k]), pick = k;
      }
      return pick;
    };
    while (!w.empty()) {
      std::size_t k = nearest_to(left);
      int x = w[k];
      if (d(left, x) < d(right, x)) {
        order.insert(order.begin(), x);
        left = x;
      } else {
        order.push_back(x);
        right = x;
      }
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(k));
      if (w.empty()) break;
      k = nearest_to(right);
      x = w[k];
      if (d(right, x) <= d(left, x)) {
        order.push_back(x);
        right = x;
      } else {
        order.insert(order.begin(), x);
        left = x;
      }
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(k));
    }
    ShortenByReversals(order, d);
    result.push_back(std::move(order));
  }
  return result;
}

std::vector<std::vector<int>> linkage::order_groups(const DistanceOf& d) const {
  if (ordering_method != 0) return order_permutation(groups, d);
  // Each group is ordered with the set-aside markers joined to it, which then leave the order:
  // across the stretch whose markers the filter removed, they show which way round each end
  // goes.
  const int kept = static_cast<int>(genotypes.size());
  std::vector<int> group_of(kept);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const int m : groups[g]) group_of[m] = static_cast<int>(g);
  }
  std::vector<std::vector<int>> widened = groups;
  for (int f = kept; f < static_cast<int>(bridge_lead.size()); ++f) {
    if (bridge_lead[f] < kept) widened[group_of[bridge_lead[f]]].push_back(f);
  }
  std::vector<std::vector<int>> ordered = order_markers(widened, d);
  for (std::vector<int>& order : ordered) {
    order.erase(std::remove_if(order.begin(), order.end(), [&](int m) { return m >= kept; }),
                order.end());
  }
  return ordered;
}

std::vector<std::vector<int>> linkage::order_permutation(
    const std::vector<std::vector<int>>& group_list, const DistanceOf& d) const {
  const auto length = [&](const std::vector<int>& order) {
    double sum = 0.0;
    for (std::size_t k = 1; k < order.size(); ++k) sum += d(order[k - 1], order[k]);
    return sum;
  };
  std::vector<std::vector<int>> result;
  for (const std::vector<int>& group : group_list) {
    if (group.size() > kMaxPermutedGroup) {
      throw Error("A linkage group of " + std::to_string(group.size()) +
                  " markers is too large to be ordered by trying every order (at most " +
                  std::to_string(kMaxPermutedGroup) + " markers)!");
    }
    // Every order of the group, from the ascending one on; the first shortest one is kept.
    std::vector<int> order = group;
    std::sort(order.begin(), order.end());
    std::vector<int> best = order;
    double best_length = length(order);
    while (std::next_permutation(order.begin(), order.end())) {
      const double l = length(order);
      if (l < best_length) best_length = l, best = order;
    }
    result.push_back(std::move(best));
  }
  return result;
}

std::size_t linkage::smallest_written_group() const {
  return std::max<std::size_t>(static_cast<unsigned>(min_group_size), kSmallestChromosome);
}

std::size_t linkage::largest_group() const {
  std::size_t largest = 0;
  for (const std::vector<int>& group : groups) largest = std::max(largest, group.size());
  return largest;
}

void linkage::remove_small_group() {
  const std::size_t smallest = smallest_written_group();
  int single = 0;
  for (std::size_t g = 0; g < ordered_groups.size();) {
    if (ordered_groups[g].size() < smallest) {
      // Groups of one marker are dropped even below a smallest group size of 2: a mapping run
      // reads no chromosome of one marker.
      if (ordered_groups[g].size() >= static_cast<unsigned>(min_group_size)) ++single;
      marker_count -= static_cast<int>(ordered_groups[g].size());
      ordered_groups.erase(ordered_groups.begin() + static_cast<std::ptrdiff_t>(g));
    } else {
      ++g;
    }
  }
  if (single > 0) {
    notes.push_back(std::to_string(single) +
                    " linkage group(s) of one marker left out: a chromosome of the map needs at "
                    "least " +
                    std::to_string(kSmallestChromosome) + " markers.");
  }
}
