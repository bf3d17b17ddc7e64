// Tests of the scene's chromosome tables and effect items: chromosome ends, first intervals
// and counts of an interval list; significance classes of QTL and epistasis rows; items made
// for epistatic loci; sorting; support-range intervals and marker stretches.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

using scene_test::SceneTest;

EffectEntry Effect(const std::string& name, double p) {
  EffectEntry entry;
  entry.name = name;
  entry.p_value = p;
  entry.significant = p <= 0.05;
  return entry;
}

EffectLocus Locus(int chromosome, int interval, double position, double low, double high) {
  EffectLocus locus;
  locus.chromosome = chromosome;
  locus.interval = interval;
  locus.position = position;
  locus.range_low = low;
  locus.range_high = high;
  return locus;
}

class SceneTables : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    doc_.m_pEffectReader = std::make_unique<CEffectReader>();
    doc_.m_pEffectReader->m_traits.resize(1);
  }
  TraitEffects& Trait() { return doc_.m_pEffectReader->m_traits[0]; }
};

TEST_F(SceneTables, ChromosomeTablesOfAnIntervalList) {
  struct Case {
    std::vector<int> list;
    std::vector<double> ends;
    std::vector<int> first;
    std::vector<int> count;
  };
  const Case cases[] = {
      // Chromosome 1 whole, then two intervals of chromosome 2 (intervals 10 cM).
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}, {100, 120}, {1, 12}, {10, 2}},
      // Three intervals of chromosome 1 and one of chromosome 3 (a chromosome left out).
      {{1, 2, 3, 23}, {30, 40}, {1, 23}, {3, 1}},
      // An empty list.
      {{}, {0}, {}, {0}},
  };
  for (const Case& c : cases) {
    Plot().m_pIntervalIndex = c.list;
    Plot().m_nIntervalCount = static_cast<int>(c.list.size());
    scene_.SetMarkerPos();
    EXPECT_EQ(scene_.m_aChrEnd, c.ends);
    EXPECT_EQ(scene_.m_aChrFirstIntv, c.first);
    EXPECT_EQ(scene_.m_aChrIntvCount, c.count);
  }
}

TEST_F(SceneTables, ClassesOfQtlAndEpistasisRows) {
  Plot().m_pIntervalIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14};
  Plot().m_nIntervalCount = 13;
  scene_.SetMarkerPos();
  // A main, D only through its environment interaction.
  Trait().qtl.push_back(
      {Locus(1, 2, 15, 10, 20),
       {Effect("A", 0.01), Effect("D", 0.4), Effect("AE", 0.2), Effect("DE", 0.03)}});
  // Only D, significant.
  Trait().qtl.push_back({Locus(2, 1, 5, 0, 10), {Effect("D", 0.01)}});
  // AA and AAE: class 3; the second locus matches no QTL item.
  Trait().epistasis.push_back({Locus(1, 2, 15, 10, 20),
                               Locus(1, 8, 75, 70, 80),
                               {Effect("AA", 0.01), Effect("AAE", 0.01)}});
  // AD alone.
  Trait().epistasis.push_back(
      {Locus(1, 2, 15, 10, 20), Locus(2, 1, 5, 0, 10), {Effect("AD", 0.01)}});
  scene_.SetEffectTable();
  const std::vector<CEffectItem>& items = scene_.m_aEffectItems;
  ASSERT_EQ(items.size(), 4u);
  // Sorted by chromosome, then interval: A and D of chromosome 1 interval 2, the new A of
  // interval 8 (class 0), then D of chromosome 2.
  EXPECT_EQ(items[0].m_strLabel, "A");
  EXPECT_EQ(items[0].m_nSignif, 1);
  EXPECT_EQ(items[1].m_strLabel, "D");
  EXPECT_EQ(items[1].m_nSignif, 2);
  EXPECT_EQ(items[2].m_strLabel, "A");
  EXPECT_EQ(items[2].m_nInterval, 8);
  EXPECT_EQ(items[2].m_nSignif, 0);
  EXPECT_EQ(items[3].m_nChr, 2);
  EXPECT_EQ(items[3].m_strLabel, "D");
  EXPECT_EQ(items[3].m_nSignif, 1);
  ASSERT_EQ(scene_.m_aEffectPairs.size(), 2u);
  EXPECT_EQ(scene_.m_aEffectPairs[0].m_nSignif, 3);
  EXPECT_EQ(scene_.m_aEffectPairs[0].m_first.m_strLabel, "A");
  EXPECT_EQ(scene_.m_aEffectPairs[0].m_second.m_strLabel, "A");
  EXPECT_EQ(scene_.m_aEffectPairs[0].m_second.m_nInterval, 8);
  EXPECT_EQ(scene_.m_aEffectPairs[1].m_nSignif, 1);
  EXPECT_EQ(scene_.m_aEffectPairs[1].m_first.m_strLabel, "A");
  EXPECT_EQ(scene_.m_aEffectPairs[1].m_second.m_strLabel, "D");
  // The pair's items are found again by equality.
  EXPECT_TRUE(scene_.m_aEffectPairs[1].m_second == items[3]);
}

TEST_F(SceneTables, SupportRangeIntervalsAndMarkerStretches) {
  Plot().m_pIntervalIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Plot().m_nIntervalCount = 10;
  scene_.SetMarkerPos();
  // Ranges in the intervals 2 to 4, and from interval 5 on.
  Trait().qtl.push_back({Locus(1, 3, 25, 15, 35), {Effect("A", 0.01)}});
  Trait().qtl.push_back({Locus(1, 6, 55, 45, 60), {Effect("A", 0.01)}});
  // A QTL on a chromosome the interval list does not hold keeps its own interval.
  Trait().qtl.push_back({Locus(4, 7, 65, 60, 70), {Effect("A", 0.01)}});
  scene_.SetEffectTable();
  const std::vector<CEffectItem>& items = scene_.m_aEffectItems;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].m_nRangeLeftIntv, 2);
  EXPECT_EQ(items[0].m_nRangeRightIntv, 4);
  EXPECT_EQ(items[0].m_nFirstMarker, 2);
  EXPECT_EQ(items[0].m_nLastMarker, 5);
  EXPECT_EQ(items[1].m_nRangeLeftIntv, 5);
  EXPECT_EQ(items[1].m_nRangeRightIntv, 7);
  EXPECT_EQ(items[1].m_nFirstMarker, 6);
  EXPECT_EQ(items[1].m_nLastMarker, 8);
  EXPECT_EQ(items[2].m_nRangeLeftIntv, 7);
  EXPECT_EQ(items[2].m_nRangeRightIntv, 7);
}

}  // namespace
