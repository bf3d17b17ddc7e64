// Tests of the marker numbering, map queries and defaults of the population data object.
#include <gtest/gtest.h>

#include "population/data.h"
#include "population_test_util.h"

namespace {

// Format 1 and population code 3 are passed as plain numbers; the single cross list {2, 2} comes
// back wrapped as one row, and SetPopRIX switches the code to 9.
TEST(DataObject, ConstructorSetsCrossDescription) {
  TestPopulation pop(1, 3, {2, 2});
  EXPECT_EQ(pop.PopType(), 3);
  EXPECT_EQ(pop.ParentNum(), 2);
  EXPECT_EQ(pop.CrossInfo(), std::vector<std::vector<int>>({{2, 2}}));
  EXPECT_EQ(pop.TotalMkNum(), 0);
  EXPECT_EQ(pop.TraitNum(), 0);
  EXPECT_FALSE(pop.IsHeterosisQTL());
  EXPECT_FALSE(pop.HasLongIntvl());
  EXPECT_EQ(pop._mk_code, std::vector<char>({'1', '2', '3', '4', '5'}));
  EXPECT_TRUE(pop.SetPopRIX());
  EXPECT_EQ(pop.PopType(), 9);
}

// Marker numbers count from 1 over the whole map: 4 is index 0 of chromosome 1, and 0 gives
// chromosome 0 with index -1. Numbers past the 7 markers, such as 8 and 9, land on chromosome 2
// and are neither first nor last.
TEST(DataObject, MarkerNumbering) {
  const TestPopulation pop = SevenMarkers();
  struct Case {
    int n, chr, index;
    bool first, last;
  };
  const Case cases[] = {{0, 0, -1, false, false}, {1, 0, 0, true, false}, {3, 0, 2, false, true},
                        {4, 1, 0, true, false},   {7, 1, 3, false, true}, {8, 2, 0, false, false},
                        {9, 2, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(pop.MkChr(c.n), c.chr);
    EXPECT_EQ(pop.MkIndexChr(c.n), c.index);
    EXPECT_EQ(pop.IsChrFirstMk(c.n), c.first);
    EXPECT_EQ(pop.IsChrLastMk(c.n), c.last);
  }
}

// Chromosome 1 sits at 0, 5, 12.5 and 15, so markers 1 and 3 are 15 - 5 = 10 apart in either
// order.
TEST(DataObject, PositionsAndDistances) {
  const TestPopulation pop = SevenMarkers();
  EXPECT_DOUBLE_EQ(pop.MkPosChr(1, -1), 0.0);
  EXPECT_DOUBLE_EQ(pop.MkPosChr(0, 2), 30.0);
  EXPECT_DOUBLE_EQ(pop.MkPos(3), 30.0);
  EXPECT_DOUBLE_EQ(pop.MkMkDstChr(1, 2, 2), 0.0);
  EXPECT_DOUBLE_EQ(pop.MkMkDstChr(1, 3, 1), 10.0);
  EXPECT_DOUBLE_EQ(pop.MkMkDstChr(1, 1, 3), 10.0);
  EXPECT_DOUBLE_EQ(pop.IntvlDst(1, 2), 7.5);
  // The padding entry -10 is not part of the map length.
  EXPECT_DOUBLE_EQ(pop.MapLength(), 45.0);
  // The map has 5 intervals, 2 plus 3.
  EXPECT_DOUBLE_EQ(pop.MeanIntvl(), 45.0 / 5);
  // First marker of chromosome 1: length of chromosome 0 plus its own position 0.
  EXPECT_DOUBLE_EQ(pop.MkGenomePos(4), 30.0);
  // Marker 6 is index 2 of chromosome 1: 30 + 12.5.
  EXPECT_DOUBLE_EQ(pop.MkGenomePos(6), 42.5);
  EXPECT_DOUBLE_EQ(pop.M_M_dst(5, 7), 10.0);
  EXPECT_EQ(ErrorText([&] { pop.M_M_dst(3, 4); }),
            "Two markers are not in the same linkage group! double data::M_M_dst");
}

// The negative entry -4 adds nothing, so the length is 0 + 6.
TEST(DataObject, MapLengthSkipsZeroAndNegativeEntries) {
  TestPopulation pop;
  pop._chr_num = 1;
  pop._mk_num = {3};
  pop._mk_dst = {{0, -4, 6}};
  pop.CalcuMapLength();
  EXPECT_DOUBLE_EQ(pop.MapLength(), 6.0);
}

// Lookup keeps case and looks only on the given chromosome. The longest name is "b4long", with 6
// characters.
TEST(DataObject, MarkerNames) {
  const TestPopulation pop = SevenMarkers();
  EXPECT_EQ(pop.MkIndex(1, "dup"), 2);
  EXPECT_EQ(pop.MkIndex(1, "DUP"), -1);
  EXPECT_EQ(pop.MkIndex(0, "b1"), -1);
  EXPECT_EQ(pop.MkName(4), "b1");
  EXPECT_EQ(pop.MaxMkNameLen(), 6);
  std::string left, right;
  // Interval 1 of chromosome 0 lies between its second and third markers.
  pop.IntvlMkNames(0, 1, left, right);
  EXPECT_EQ(left, "a2");
  EXPECT_EQ(right, "a3");
}

// CrossPortion gives 1 for any index on a bare object.
TEST(DataObject, DefaultsOfTheBaseClass) {
  TestPopulation pop;
  EXPECT_DOUBLE_EQ(pop.CrossPortion(0), 1.0);
  EXPECT_DOUBLE_EQ(pop.CrossPortion(7), 1.0);
  EXPECT_FALSE(pop.HasGrpLabel());
  EXPECT_FALSE(pop.IsMultiTrait());
  EXPECT_DOUBLE_EQ(pop.CoeffSqA(), 1.0);
  EXPECT_DOUBLE_EQ(pop.CoeffSqD(), 0.25);
  EXPECT_DOUBLE_EQ(pop.MeanIntvl(), 0.0);
  EXPECT_EQ(pop.MaxMkNameLen(), 0);
}

TEST(DataObject, ChromosomeLabelFallsBackToTheName) {
  TestPopulation pop;
  pop._chr_names = {"LinkageA", "LinkageB"};
  pop._chr_labels = {"A"};
  EXPECT_EQ(pop.ChrLabel(0), "A");
  EXPECT_EQ(pop.ChrLabel(1), "LinkageB");
  // Past the 2 names, the label is the index plus one.
  EXPECT_EQ(pop.ChrLabel(2), "3");
}

}  // namespace
