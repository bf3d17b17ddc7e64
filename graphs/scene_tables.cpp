// The chromosome tables (chromosome ends on the concatenated map, first listed interval and
// interval count of each chromosome) and the effect items and epistatic pairs of the current
// trait, with their significance classes, support-range intervals and marker stretches.
#include <array>

#include "results/coravel_doc.h"
#include "graphs/effect_names.h"
#include "graphs/plot_scene.h"

// Rebuilds the chromosome tables from ScannedIntervals, where a jump of more than one between
// neighbouring numbers starts a new chromosome. For {1, 2, 3, 5, 6}, the ends are {L1+L2+L3,
// L1+L2+L3+L5+L6}, the first intervals are {1, 5} and the counts are {3, 2} (Lk standing for
// IntervalLength(k)). An empty list leaves ends {0}, no first interval and counts {0}.
void CPlotScene::SetMarkerPos() {
  m_aChrEnd.clear();
  m_aChrFirstIntv.clear();
  m_aChrIntvCount.clear();
  const std::vector<int> v = ScannedIntervals();
  const int n = static_cast<int>(v.size());
  double acc = 0.0, base = 0.0;
  int breaks = 0;
  for (int i = 0; i < n; ++i) {
    if (i >= 1 && v[i] - v[i - 1] > 1) {
      base += acc;
      m_aChrEnd.push_back(base);
      ++breaks;
      // The length index is the list position plus the breaks so far plus one, which for the
      // example above reads 1, 2, 3, 5, 6.
      acc = IntervalLength(i + breaks + 1);
    } else {
      acc += IntervalLength(i + breaks + 1);
    }
  }
  // Closes the last chromosome, which no break follows.
  m_aChrEnd.push_back(base + acc);
  if (n > 0) m_aChrFirstIntv.push_back(v[0]);
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    if (i >= 1 && v[i] - v[i - 1] > 1) {
      m_aChrFirstIntv.push_back(v[i]);
      m_aChrIntvCount.push_back(counter);
      counter = 1;
    } else {
      ++counter;
    }
  }
  m_aChrIntvCount.push_back(counter);
}

namespace {

// The class of an effect kind: 1 main effect significant, 2 only its environment
// interactions, 3 both.
int ClassOf(bool main, bool env) {
  if (main && env) return 3;
  if (main) return 1;
  if (env) return 2;
  return 0;
}

// The classes of the effect names of one row of width letters (1 for QTL: A, D; 2 for
// pairs: AA, AD, DA, DD), indexed by the names in order.
template <std::size_t N>
std::array<int, N> Classes(const std::vector<EffectEntry>& effects, std::size_t width,
                           const std::array<const char*, N>& names) {
  std::array<int, N> classes{};
  const auto index_of = [&](const std::string& prefix) {
    for (std::size_t k = 0; k < N; ++k) {
      if (prefix == names[k]) return static_cast<int>(k);
    }
    return -1;
  };
  // A lone significant entry counts as a main effect of the kind its first `width` letters name,
  // even when its name is longer.
  if (effects.size() == 1 && effects[0].significant) {
    const int k = index_of(effects[0].name.substr(0, width));
    if (k >= 0) classes[k] = 1;
    return classes;
  }
  // Only the entries before the first name longer than `width` are taken as kinds. Each is marked
  // for environment interactions when any later significant entry begins with its name. For
  // example, A not significant followed later by a significant name beginning with A gives A class
  // 2.
  for (std::size_t e = 0; e < effects.size() && effects[e].name.size() <= width; ++e) {
    const int k = index_of(effects[e].name);
    if (k < 0) continue;
    bool env = false;
    for (std::size_t later = e + 1; later < effects.size(); ++later) {
      if (effects[later].significant &&
          effects[later].name.compare(0, width, effects[e].name) == 0) {
        env = true;
      }
    }
    const int cls = ClassOf(effects[e].significant, env);
    // A class of 0 leaves the class that an earlier entry of the same name set.
    if (cls != 0) classes[k] = cls;
  }
  return classes;
}

// The interval fields of the support range and the marker stretch are left for SetEffectTable to
// fill.
CEffectItem ItemOf(const std::string& label, int signif, const EffectLocus& locus) {
  CEffectItem item;
  item.m_strLabel = label;
  item.m_nSignif = signif;
  item.m_nChr = locus.chromosome;
  item.m_nInterval = locus.interval;
  item.m_dPosition = locus.position;
  item.m_dRangeLeft = locus.range_low;
  item.m_dRangeRight = locus.range_high;
  return item;
}

}  // namespace

std::array<int, 2> QtlItemClasses(const std::vector<EffectEntry>& effects) {
  return Classes<2>(MergedAlleleEffects(effects), 1, {"A", "D"});
}

std::array<int, 4> PairItemClasses(const std::vector<EffectEntry>& effects) {
  return Classes<4>(MergedAlleleEffects(effects), 2, {"AA", "AD", "DA", "DD"});
}

// Needs the chromosome tables of SetMarkerPos, which it reads when it finds the range intervals.
// With no document, no effect reader or a trait number out of range, it leaves both tables empty.
void CPlotScene::SetEffectTable() {
  m_aEffectItems.clear();
  m_aEffectPairs.clear();
  if (m_pDoc == nullptr || m_pDoc->m_pEffectReader == nullptr) return;
  const std::vector<TraitEffects>& traits = m_pDoc->m_pEffectReader->m_traits;
  if (m_pDoc->m_nTrait < 0 || m_pDoc->m_nTrait >= static_cast<int>(traits.size())) return;
  const TraitEffects& trait = traits[m_pDoc->m_nTrait];

  for (const QtlEffectRow& row : trait.qtl) {
    const std::array<int, 2> cls = QtlItemClasses(row.effects);
    if (cls[0] != 0) m_aEffectItems.push_back(ItemOf("A", cls[0], row.locus));
    if (cls[1] != 0) m_aEffectItems.push_back(ItemOf("D", cls[1], row.locus));
  }
  // Matches on label, chromosome and exact position. The lambda returns a copy, so each pair holds
  // its items as they stand now, before the sort and before the range intervals and marker
  // stretches below are filled in.
  const auto find_or_add = [this](const std::string& label, const EffectLocus& locus) {
    for (const CEffectItem& item : m_aEffectItems) {
      if (item.m_strLabel == label && item.m_nChr == locus.chromosome &&
          item.m_dPosition == locus.position) {
        return item;
      }
    }
    m_aEffectItems.push_back(ItemOf(label, 0, locus));
    return m_aEffectItems.back();
  };
  static const std::array<const char*, 4> kPairs = {"AA", "AD", "DA", "DD"};
  for (const EpiEffectRow& row : trait.epistasis) {
    const std::array<int, 4> cls = PairItemClasses(row.effects);
    for (std::size_t k = 0; k < kPairs.size(); ++k) {
      if (cls[k] == 0) continue;
      CEffectPair pair;
      // The first letter of the pair's kind belongs to locus i and the second to locus j: AD pairs
      // an A item at locus_i with a D item at locus_j.
      pair.m_first = find_or_add(std::string(1, kPairs[k][0]), row.locus_i);
      pair.m_second = find_or_add(std::string(1, kPairs[k][1]), row.locus_j);
      pair.m_nSignif = cls[k];
      m_aEffectPairs.push_back(pair);
    }
  }

  // Sort by chromosome, then by interval within a chromosome, keeping equal keys in order.
  const std::size_t count = m_aEffectItems.size();
  // Neighbours swap only on a strict greater-than, so equal keys never pass each other. The second
  // pass swaps only neighbours on one chromosome, which the first pass has already made adjacent.
  for (std::size_t l = 0; l + 1 < count; ++l) {
    for (std::size_t k = count - 1; k > l; --k) {
      if (m_aEffectItems[k - 1].m_nChr > m_aEffectItems[k].m_nChr) {
        std::swap(m_aEffectItems[k - 1], m_aEffectItems[k]);
      }
    }
  }
  for (std::size_t l = 0; l + 1 < count; ++l) {
    for (std::size_t k = count - 1; k > l; --k) {
      if (m_aEffectItems[k - 1].m_nChr == m_aEffectItems[k].m_nChr &&
          m_aEffectItems[k - 1].m_nInterval > m_aEffectItems[k].m_nInterval) {
        std::swap(m_aEffectItems[k - 1], m_aEffectItems[k]);
      }
    }
  }

  // The listed intervals that hold the ends of each support range.
  for (CEffectItem& item : m_aEffectItems) {
    item.m_nRangeLeftIntv = item.m_nRangeRightIntv = item.m_nInterval;
    const std::size_t chr = static_cast<std::size_t>(item.m_nChr - 1);
    // A chromosome the interval list does not hold keeps the QTL's own interval.
    if (item.m_nChr < 1 || chr >= m_aChrFirstIntv.size() || chr >= m_aChrIntvCount.size()) continue;
    const int s = m_aChrFirstIntv[chr];
    const int c = m_aChrIntvCount[chr];
    // Sums the lengths of the chromosome's listed intervals until one holds the position, then
    // gives its number counted from 1 within the chromosome. With lengths 10, 15 and 5, position
    // 12 falls in the second interval. A position at or past the chromosome's end (30 here)
    // matches none and leaves the QTL's own interval.
    const auto interval_holding = [&](double cm, int& out) {
      double previous = 0.0, end = 0.0;
      for (int g = s; g < s + c; ++g) {
        end += IntervalLength(g);
        if (previous <= cm && cm < end) {
          out = g - s + 1;
          return;
        }
        previous = end;
      }
    };
    interval_holding(item.m_dRangeLeft, item.m_nRangeLeftIntv);
    interval_holding(item.m_dRangeRight, item.m_nRangeRightIntv);
  }
  // A stretch runs from the marker that opens the range's left interval to the marker that closes
  // its right one. When the previous item on the same chromosome reaches this far, the stretch
  // starts just past that item's last marker: a previous right interval of 3 ends at marker 4, so
  // a left interval of 4 starts at marker 5.
  for (std::size_t k = 0; k < count; ++k) {
    CEffectItem& item = m_aEffectItems[k];
    item.m_nLastMarker = item.m_nRangeRightIntv + 1;
    item.m_nFirstMarker = item.m_nRangeLeftIntv;
    if (k > 0 && m_aEffectItems[k - 1].m_nChr == item.m_nChr &&
        m_aEffectItems[k - 1].m_nRangeRightIntv + 1 >= item.m_nRangeLeftIntv) {
      item.m_nFirstMarker = m_aEffectItems[k - 1].m_nRangeRightIntv + 2;
    }
  }
}
