// Map distances from the recombination fractions, grouping of linked markers, the order of the
// markers within each group and the removal of small groups.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "linkage/linkage.h"
#include "numerics/error.h"

namespace {

// Distance given to unlinked pairs, in cM.
constexpr double kUnlinkedCm = 120.0;

// Groups larger than this are not ordered by visiting every permutation.
constexpr std::size_t kMaxPermutedGroup = 10;

}  // namespace

double linkage_distance(double r, int map_function) {
  if (r > 0.5 - 1e-3) return kUnlinkedCm;
  if (r > -1e-6 && r < 1e-6) return 0.0;
  const double cm = map_function == 0 ? -50.0 * std::log(1.0 - 2.0 * r)
                                      : 25.0 * std::log((1.0 + 2.0 * r) / (1.0 - 2.0 * r));
  // Close to r = 0.5 the map functions pass the cap of unlinked pairs; a distance must not
  // fall when r grows.
  return std::min(cm, kUnlinkedCm);
}

double linkage::distance(int a, int b) const {
  return linkage_distance(r_matrix(a, b), map_function);
}

void linkage::grouping() {
  const int n = static_cast<int>(genotypes.size());
  const auto is_linked = [&](int a, int b) {
    return grouping_criterion == 0 ? linked(a, b) == 1 : distance(a, b) < critical_distance;
  };
  groups.clear();
  std::vector<int> pool(n);
  std::iota(pool.begin(), pool.end(), 0);
  std::vector<int> rest;
  while (!pool.empty()) {
    std::vector<int> group = {pool[0]};
    rest.clear();
    for (std::size_t k = 1; k < pool.size(); ++k) {
      (is_linked(pool[k], pool[0]) ? group : rest).push_back(pool[k]);
    }
    // A candidate joins when it is linked with at least join_share of the group; a candidate
    // passed over is not looked at again for this group.
    std::size_t i = 0;
    while (i < rest.size()) {
      int links = 0;
      for (const int member : group) links += is_linked(member, rest[i]) ? 1 : 0;
      if (static_cast<double>(links) / static_cast<double>(group.size()) >= join_share) {
        group.push_back(rest[i]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    groups.push_back(std::move(group));
    pool.swap(rest);
  }
}

std::vector<std::vector<int>> linkage::order_markers(
    const std::vector<std::vector<int>>& group_list,
    const DistanceOf& d) const {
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
    result.push_back(std::move(order));
  }
  return result;
}

std::vector<std::vector<int>> linkage::order_permutation(
    const std::vector<std::vector<int>>& group_list,
    const DistanceOf& d) const {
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

void linkage::remove_small_group() {
  const unsigned smallest = static_cast<unsigned>(min_group_size);
  for (std::size_t g = 0; g < ordered_groups.size();) {
    if (ordered_groups[g].size() < smallest) {
      marker_count -= static_cast<int>(ordered_groups[g].size());
      ordered_groups.erase(ordered_groups.begin() + static_cast<std::ptrdiff_t>(g));
    } else {
      ++g;
    }
  }
}
