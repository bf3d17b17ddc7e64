// The kinds of markers and the test of a declared population's ratios chromosome by chromosome:
// a dominant marker is one of a single phase (a few stray codes aside), the floor of genotypes a
// marker needs to tell a class, and which chromosomes depart toward another population.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "population/segregation_ratios.h"

namespace {

using namespace segregation;

const std::vector<char> kCodes = {'A', 'B', 'H', 'D', 'C'};  // P1, P2, F1, not P2, not P1

// One chromosome's genotypes (per individual) from one string per marker.
std::vector<std::vector<char>> Individuals(const std::vector<std::string>& markers) {
  std::vector<std::vector<char>> individuals(markers.empty() ? 0 : markers[0].size());
  for (const std::string& marker : markers) {
    for (std::size_t i = 0; i < marker.size(); ++i) individuals[i].push_back(marker[i]);
  }
  return individuals;
}

// n codes made of `counts` copies of each character of `codes`, in turn.
std::string Marker(const std::string& codes, const std::vector<int>& counts) {
  std::string marker;
  for (std::size_t k = 0; k < codes.size(); ++k) marker += std::string(counts[k], codes[k]);
  return marker;
}

MarkerKind KindOfCodes(const std::string& marker) {
  return KindOf(CountMarker(Individuals({marker}), 0, kCodes));
}

// One phase of dominant codes makes a dominant marker, missing aside, and so it stays with up to
// 2 % of other codes; a marker of the codominant classes with a stray dominant code, or one
// whose codes mix both phases, is codominant.
TEST(SegregationRatios, AMarkerIsDominantWhenItsCodesAreThoseOfOnePhase) {
  EXPECT_EQ(KindOfCodes(Marker("DB-", {150, 50, 10})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("CA", {150, 50})), MarkerKind::dominant_not_p1);
  EXPECT_EQ(KindOfCodes(Marker("DBH", {146, 50, 4})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("DBH", {145, 50, 5})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("AHD", {100, 99, 1})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("DCAB", {80, 70, 25, 25})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("ABH", {50, 50, 100})), MarkerKind::codominant);
}

// A codominant marker tells every class by its P1, F1 and P2 codes (its partial codes left
// out); a dominant marker tells the homozygote it leaves.
TEST(SegregationRatios, TheGenotypesThatTellAClass) {
  const MarkerCounts codominant =
      CountMarker(Individuals({Marker("AHBD-", {40, 90, 30, 3, 7})}), 0, kCodes);
  long long seen = 0;
  long long told = 0;
  ASSERT_TRUE(ClassShare(codominant, MarkerKind::codominant, 2, seen, told));
  EXPECT_EQ(seen, 30);
  EXPECT_EQ(told, 160);
  const MarkerCounts not_p2 = CountMarker(Individuals({Marker("DB", {120, 40})}), 0, kCodes);
  EXPECT_FALSE(ClassShare(not_p2, MarkerKind::dominant_not_p2, 0, seen, told));
  EXPECT_FALSE(ClassShare(not_p2, MarkerKind::dominant_not_p2, 1, seen, told));
  ASSERT_TRUE(ClassShare(not_p2, MarkerKind::dominant_not_p2, 2, seen, told));
  EXPECT_EQ(seen, 40);
  EXPECT_EQ(told, 160);
}

// The floor: a share at the declared value two binomial standard deviations, taken at the cut
// halfway, from the cut, and at least 20 genotypes: n >= 4 c (1 - c) / (e - c)^2.
TEST(SegregationRatios, TheGenotypesAMarkerNeedsToTell) {
  EXPECT_EQ(LeastTold(0.25, 0.0), 28);  // 4 * 0.125 * 0.875 / 0.015625 = 28
  EXPECT_EQ(LeastTold(0.5, 0.0), 20);   // 12, raised to the least
  EXPECT_EQ(LeastTold(0.0, 0.5), 20);
  EXPECT_EQ(LeastTold(0.5, 0.25), 60);  // 4 * 0.375 * 0.625 / 0.015625 = 60
  EXPECT_EQ(LeastTold(0.25, 0.5), 60);
}

// Chromosomes of 60 individuals and three markers each; per chromosome the markers' P1
// homozygotes among P1 and "not P1" codes (dominant markers of an F2 at 1:3, of a backcross at
// 1:1).
std::vector<ChromosomeMarkers> NotP1Markers(const std::vector<std::vector<int>>& p1_counts) {
  std::vector<ChromosomeMarkers> markers;
  for (const std::vector<int>& chromosome : p1_counts) {
    std::vector<std::string> codes;
    for (const int p1 : chromosome) codes.push_back(Marker("AC", {p1, 60 - p1}));
    std::vector<std::string> names(codes.size(), "m");
    markers.push_back(ReadMarkers({Individuals(codes)}, {names}, kCodes)[0]);
  }
  return markers;
}

// A backcross declared, its dominant markers tested against an F2 (cut 37.5 %, 23 of 60 on the
// backcross's side): every telling chromosome departs, or one holds with a single marker; a
// marker of fewer than 60 genotypes tells nothing.
TEST(SegregationRatios, ChromosomesDepartTowardAnotherPopulationOnlyAllTogether) {
  const std::vector<const PopulationRatios*> others = {&kF2, &kLines, &kB2};
  const ChromosomeTest all =
      TestChromosomes(NotP1Markers({{15, 16, 22}, {14, 20, 18}}), kB1, others);
  ASSERT_EQ(all.other, &kF2);
  EXPECT_EQ(all.genotype_class, 0);
  EXPECT_EQ(all.chromosomes, 2);
  EXPECT_EQ(all.chromosomes_of_class, 2);
  EXPECT_DOUBLE_EQ(all.cut, 0.375);
  EXPECT_EQ(all.seen, 105);
  EXPECT_EQ(all.told, 360);
  EXPECT_DOUBLE_EQ(all.nearest, 22.0 / 60.0);
  EXPECT_EQ(TestChromosomes(NotP1Markers({{15, 16, 23}, {14, 20, 18}}), kB1, others).other,
            nullptr);
  EXPECT_EQ(TestChromosomes(NotP1Markers({{30, 31, 29}, {14, 20, 18}}), kB1, others).other,
            nullptr);
  const ChromosomeTest one = TestChromosomes(NotP1Markers({{15, 16, 22}}), kB1, others);
  EXPECT_EQ(one.other, &kF2);
  EXPECT_EQ(one.chromosomes, 1);
  // The same genotypes declared an F2 fit it.
  EXPECT_EQ(
      TestChromosomes(NotP1Markers({{15, 16, 22}, {14, 20, 18}}), kF2, {&kB1, &kB2, &kLines}).other,
      nullptr);
}

}  // namespace
