// The kinds of markers and the test of a declared population's ratios chromosome by chromosome:
// a dominant marker is one typed mostly in the codes of a single phase, the floor of individuals
// a chromosome needs to tell a class, and which chromosomes depart toward another population
// by the pooled genotypes of their markers.
#include <gtest/gtest.h>

#include <cmath>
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

// One phase of dominant codes makes a dominant marker, missing aside, as long as its dominant
// code outnumbers all its other calls but the homozygote it leaves: a few full calls (3 % in an
// F2 typed dominantly) keep it dominant. A marker of the codominant classes with a stray
// dominant code, or one whose codes mix both phases, is codominant.
TEST(SegregationRatios, AMarkerIsDominantWhenMostOfItsCallsAreThoseOfOnePhase) {
  EXPECT_EQ(KindOfCodes(Marker("DB-", {150, 50, 10})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("CA", {150, 50})), MarkerKind::dominant_not_p1);
  EXPECT_EQ(KindOfCodes(Marker("DBH", {146, 50, 4})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("DBH", {145, 50, 5})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("DBAH", {144, 50, 2, 4})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("CAHB", {141, 50, 5, 4})), MarkerKind::dominant_not_p1);
  // The dominant code against all other calls but its recessive homozygote: 51 to 50, 50 to 50.
  EXPECT_EQ(KindOfCodes(Marker("DBAH", {51, 49, 25, 25})), MarkerKind::dominant_not_p2);
  EXPECT_EQ(KindOfCodes(Marker("DBAH", {50, 50, 25, 25})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("AHD", {100, 99, 1})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("ABD", {100, 99, 1})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("DCAB", {80, 70, 25, 25})), MarkerKind::codominant);
  EXPECT_EQ(KindOfCodes(Marker("ABH", {50, 50, 100})), MarkerKind::codominant);
}

// A codominant marker tells every class by its P1, F1 and P2 codes (its partial codes left
// out); a dominant marker tells the homozygote it leaves, its full calls counting with the class
// they name (at a "not P2" marker a P1 or F1 call is "not P2", a "not P1" code tells nothing).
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
  const MarkerCounts full_calls =
      CountMarker(Individuals({Marker("DBAHC-", {110, 38, 2, 4, 1, 5})}), 0, kCodes);
  ASSERT_EQ(KindOf(full_calls), MarkerKind::dominant_not_p2);
  ASSERT_TRUE(ClassShare(full_calls, MarkerKind::dominant_not_p2, 2, seen, told));
  EXPECT_EQ(seen, 38);
  EXPECT_EQ(told, 154);
  const MarkerCounts not_p1 =
      CountMarker(Individuals({Marker("CAHBD", {100, 30, 3, 2, 1})}), 0, kCodes);
  ASSERT_EQ(KindOf(not_p1), MarkerKind::dominant_not_p1);
  EXPECT_FALSE(ClassShare(not_p1, MarkerKind::dominant_not_p1, 2, seen, told));
  ASSERT_TRUE(ClassShare(not_p1, MarkerKind::dominant_not_p1, 0, seen, told));
  EXPECT_EQ(seen, 30);
  EXPECT_EQ(told, 135);
}

// The floor: a share at the declared value two binomial standard deviations, taken at the cut
// halfway, from the cut, and at least 20 individuals: n >= 4 c (1 - c) / (e - c)^2.
TEST(SegregationRatios, TheIndividualsAChromosomeNeedsToTell) {
  EXPECT_EQ(LeastTold(0.25, 0.0), 28);  // 4 * 0.125 * 0.875 / 0.015625 = 28
  EXPECT_EQ(LeastTold(0.5, 0.0), 20);   // 12, raised to the least
  EXPECT_EQ(LeastTold(0.0, 0.5), 20);
  EXPECT_EQ(LeastTold(0.5, 0.25), 60);  // 4 * 0.375 * 0.625 / 0.015625 = 60
  EXPECT_EQ(LeastTold(0.25, 0.5), 60);
}

// Chromosomes of dominant markers ("not P1" beside P1: an F2 at 1:3, a backcross at 1:1), one
// list of P1 counts per chromosome, each marker typed in `individuals` individuals (the others
// missing) from the `first`-th on, so that markers may cover the same individuals or others.
struct NotP1Chromosome {
  std::vector<int> p1_counts;
  int individuals = 60;
  int total = 60;  // individuals in the file
  int shift = 0;   // the individuals of marker j begin at j * shift
};

std::vector<ChromosomeMarkers> NotP1Markers(const std::vector<NotP1Chromosome>& chromosomes) {
  std::vector<ChromosomeMarkers> markers;
  for (const NotP1Chromosome& chromosome : chromosomes) {
    std::vector<std::string> codes;
    for (std::size_t j = 0; j < chromosome.p1_counts.size(); ++j) {
      const int p1 = chromosome.p1_counts[j];
      std::string marker(static_cast<std::size_t>(chromosome.total), '-');
      const std::string typed = Marker("AC", {p1, chromosome.individuals - p1});
      const std::size_t first = j * static_cast<std::size_t>(chromosome.shift);
      marker.replace(first, typed.size(), typed);
      codes.push_back(marker);
    }
    std::vector<std::string> names(codes.size(), "m");
    markers.push_back(ReadMarkers({Individuals(codes)}, {names}, kCodes)[0]);
  }
  return markers;
}

// A backcross declared, its dominant markers tested against an F2 (cut 37.5 %, floor 60
// individuals): a chromosome stands on the side of its pooled share, whatever one marker shows
// (15, 16 and 23 of 60: one marker at 38.3 % on the backcross's side, the chromosome at 30 %
// on the F2's); the cut itself is the declared side; the results name every departing
// chromosome, the pooled counts of the file and the share of the chromosome nearest the
// declared one. Three chromosomes that all depart are too few to refuse the file; a chromosome
// that holds is named with the class that keeps it and its share, and the others' departure is
// still told.
TEST(SegregationRatios, AChromosomeDepartsByTheGenotypesOfAllItsMarkersPooled) {
  const std::vector<const PopulationRatios*> others = {&kF2, &kLines, &kB2};
  const ChromosomeTest all =
      TestChromosomes(NotP1Markers({{{15, 16, 23}}, {{14, 20, 18}}, {{20, 22, 20}}}), kB1, others);
  ASSERT_EQ(all.other, &kF2);
  EXPECT_EQ(all.genotype_class, 0);
  EXPECT_EQ(all.chromosomes, 3);
  EXPECT_EQ(all.departing, 3);
  EXPECT_FALSE(all.refuses);
  EXPECT_EQ(all.chromosomes_of_class, 3);
  EXPECT_EQ(all.class_departing, 3);
  EXPECT_EQ(all.departed, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(all.holding.empty());
  EXPECT_EQ(all.under_floor, 0);
  EXPECT_DOUBLE_EQ(all.cut, 0.375);
  EXPECT_EQ(all.seen, 168);
  EXPECT_EQ(all.told, 540);
  EXPECT_EQ(all.seen_departed, 168);
  EXPECT_EQ(all.told_departed, 540);
  EXPECT_DOUBLE_EQ(all.nearest, 62.0 / 180.0);
  // 90 of 240 is the cut: the chromosome holds, the other departs; 89 departs as well.
  const ChromosomeTest at_cut =
      TestChromosomes(NotP1Markers({{{22, 22, 23, 23}}, {{14, 20, 18}}}), kB1, others);
  ASSERT_EQ(at_cut.other, &kF2);
  EXPECT_EQ(at_cut.departed, std::vector<std::size_t>{1});
  EXPECT_EQ(at_cut.holding, std::vector<std::size_t>{0});
  EXPECT_EQ(at_cut.holding_classes, std::vector<int>{0});
  EXPECT_EQ(at_cut.holding_shares, std::vector<double>{0.375});
  EXPECT_EQ(at_cut.seen_departed, 52);
  EXPECT_EQ(at_cut.told_departed, 180);
  EXPECT_FALSE(at_cut.refuses);
  EXPECT_EQ(TestChromosomes(NotP1Markers({{{22, 22, 23, 22}}, {{14, 20, 18}}}), kB1, others)
                .departed.size(),
            2u);
  // A chromosome at 1:1 holds the declared ratios; the other still departs.
  const ChromosomeTest one_holds =
      TestChromosomes(NotP1Markers({{{30, 31, 29}}, {{14, 20, 18}}}), kB1, others);
  EXPECT_EQ(one_holds.departed, std::vector<std::size_t>{1});
  EXPECT_EQ(one_holds.holding, std::vector<std::size_t>{0});
  EXPECT_FALSE(one_holds.refuses);
  // Chromosomes at 1:1 alone: no departure.
  EXPECT_EQ(TestChromosomes(NotP1Markers({{{30, 31, 29}}, {{31, 30, 30}}}), kB1, others).other,
            nullptr);
  // The same genotypes declared an F2 fit it.
  EXPECT_EQ(
      TestChromosomes(NotP1Markers({{{15, 16, 22}}, {{14, 20, 18}}}), kF2, {&kB1, &kB2, &kLines})
          .other,
      nullptr);
}

// Most telling chromosomes decide, not all: the file is taken for the other population where at
// least 4 chromosomes depart and they are at least three quarters of those that tell (60
// individuals each, 15 of 60 P1 on a departing chromosome, 23 of 60, 38.3 %, on one that
// holds, the last ones). 9 of 10, 6 of 8, 4 of 5 and 4 of 4 refuse; 3 of 4 (distortion on three
// chromosomes) and 4 of 6 do not, and name the departing chromosomes.
TEST(SegregationRatios, MostChromosomesDecideNotAll) {
  const std::vector<const PopulationRatios*> others = {&kF2, &kLines, &kB2};
  auto chromosomes = [&](int departing, int holding) {
    std::vector<NotP1Chromosome> list;
    for (int c = 0; c < departing + holding; ++c) {
      list.push_back({c >= departing ? std::vector<int>{23, 23} : std::vector<int>{15, 15}});
    }
    return TestChromosomes(NotP1Markers(list), kB1, others);
  };
  const struct {
    int departing, holding;
    bool refuses;
  } cases[] = {{9, 1, true},  {6, 2, true},  {4, 1, true},  {4, 0, true},
               {3, 1, false}, {3, 0, false}, {4, 2, false}, {1, 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.departing) + " of " + std::to_string(c.departing + c.holding));
    const ChromosomeTest test = chromosomes(c.departing, c.holding);
    ASSERT_EQ(test.other, &kF2);
    EXPECT_EQ(test.chromosomes, c.departing + c.holding);
    EXPECT_EQ(test.departing, c.departing);
    EXPECT_EQ(test.refuses, c.refuses);
    EXPECT_EQ(test.departed.size(), static_cast<std::size_t>(c.departing));
    if (c.holding == 0) continue;
    EXPECT_EQ(test.holding.size(), static_cast<std::size_t>(c.holding));
    EXPECT_EQ(test.holding.front(), static_cast<std::size_t>(c.departing));
    EXPECT_DOUBLE_EQ(test.holding_shares.front(), 46.0 / 120.0);
  }
}

// The log-likelihood ratio of a class share, counted by individuals: 43 individuals at 25 %,
// a backcross's 50 % against an F2's 25 %: 43 (0.25 ln 0.5 + 0.75 ln 1.5) = 5.6249; a share the
// other population lacks is taken at the 1 % of genotyping errors: 20 individuals of no P2
// homozygote, an F2's 25 % against a backcross's none, 20 ln(0.99 / 0.75) = 5.5526.
TEST(SegregationRatios, TheLogLikelihoodRatioCountsIndividuals) {
  EXPECT_NEAR(LogRatio(25, 100, 43, 0.5, 0.25), 5.62492, 1e-5);
  EXPECT_NEAR(LogRatio(0, 100, 20, 0.25, 0.0), 5.55263, 1e-5);
  EXPECT_NEAR(LogRatio(50, 100, 43, 0.5, 0.25),
              -43 * (0.5 * std::log(2.0) + 0.5 * std::log(2.0 / 3.0)), 1e-9);
  // Genotypes of other markers count for nothing more: the same share of more genotypes.
  EXPECT_DOUBLE_EQ(LogRatio(25, 100, 43, 0.5, 0.25), LogRatio(250, 1000, 43, 0.5, 0.25));
  EXPECT_EQ(LogRatio(0, 0, 43, 0.5, 0.25), 0.0);
}

// Unlinked chromosomes are independent witnesses: chromosomes of 43 individuals, under the floor
// of 60 that one needs alone, each with 34 of 129 P1 genotypes (26.4 %, 4.984 nats toward an
// F2): ten together favour an F2 by a LOD score of 21.65 and refuse the file; three (LOD 6.49)
// depart together, too few to refuse; one chromosome is told by its floor alone and tells
// nothing; two of 20 individuals at 30 % (LOD 1.32) tell nothing either, nor do ten at 1:1.
TEST(SegregationRatios, ChromosomesUnderTheFloorTellTogether) {
  const std::vector<const PopulationRatios*> others = {&kF2, &kLines, &kB2};
  auto leaning = [](int count, const NotP1Chromosome& chromosome) {
    return NotP1Markers(std::vector<NotP1Chromosome>(static_cast<std::size_t>(count), chromosome));
  };
  const NotP1Chromosome of_43 = {{11, 12, 11}, 43, 43, 0};
  const ChromosomeTest ten = TestChromosomes(leaning(10, of_43), kB1, others);
  ASSERT_EQ(ten.other, &kF2);
  EXPECT_TRUE(ten.refuses);
  EXPECT_EQ(ten.chromosomes, 10);
  EXPECT_EQ(ten.departing, 10);
  EXPECT_EQ(ten.under_floor, 10);
  EXPECT_EQ(ten.floor, 60);
  EXPECT_EQ(ten.fewest, 43);
  EXPECT_EQ(ten.most, 43);
  EXPECT_NEAR(ten.lod, 21.6455, 1e-4);
  const ChromosomeTest three = TestChromosomes(leaning(3, of_43), kB1, others);
  ASSERT_EQ(three.other, &kF2);
  EXPECT_FALSE(three.refuses);
  EXPECT_EQ(three.departing, 3);
  EXPECT_NEAR(three.lod, 6.4936, 1e-4);
  EXPECT_EQ(TestChromosomes(leaning(1, of_43), kB1, others).other, nullptr);
  EXPECT_EQ(TestChromosomes(leaning(2, {{6, 6}, 20, 20, 0}), kB1, others).other, nullptr);
  EXPECT_EQ(TestChromosomes(leaning(10, {{21, 22, 21}, 43, 43, 0}), kB1, others).other, nullptr);
}

// The floor counts individuals, not genotypes: three markers typed in the same 59 individuals
// (177 genotypes) tell nothing, while three markers of 30 genotypes each, typed in 90 different
// individuals, tell the chromosome.
TEST(SegregationRatios, TheFloorCountsIndividualsNotGenotypes) {
  const std::vector<const PopulationRatios*> others = {&kF2, &kLines, &kB2};
  const std::vector<ChromosomeMarkers> same = NotP1Markers({{{15, 15, 15}, 59, 59, 0}});
  EXPECT_EQ(same[0].individuals[0], 59);
  EXPECT_EQ(TestChromosomes(same, kB1, others).other, nullptr);
  const std::vector<ChromosomeMarkers> apart = NotP1Markers({{{8, 7, 8}, 30, 90, 30}});
  EXPECT_EQ(apart[0].individuals[0], 90);
  const ChromosomeTest test = TestChromosomes(apart, kB1, others);
  ASSERT_EQ(test.other, &kF2);
  EXPECT_EQ(test.chromosomes, 1);
  EXPECT_EQ(test.seen, 23);
  EXPECT_EQ(test.told, 90);
}

// Of the classes a chromosome tells, those by which the populations differ most decide: inbred
// lines with 14 % residual heterozygotes and a distorted P2 homozygote (34 %) declared an F2
// depart toward the lines by their heterozygote (50 % against none, cut 25 %), although their
// P2 homozygote stands on the F2's side of its cut (25 % against 50 %, cut 37.5 %); against a
// backcross to P1, where both homozygotes differ by a quarter, the P2 homozygote keeps them.
TEST(SegregationRatios, TheClassesThatDifferMostDecide) {
  std::vector<ChromosomeMarkers> markers;
  for (int c = 0; c < 3; ++c) {
    const std::string marker = Marker("AHB", {52, 14, 34});
    markers.push_back(
        ReadMarkers({Individuals({marker, marker, marker})}, {{"m1", "m2", "m3"}}, kCodes)[0]);
  }
  const ChromosomeTest lines = TestChromosomes(markers, kF2, {&kB1, &kB2, &kLines});
  ASSERT_EQ(lines.other, &kLines);
  EXPECT_EQ(lines.genotype_class, 1);
  EXPECT_EQ(lines.departing, 3);
  EXPECT_DOUBLE_EQ(lines.cut, 0.25);
  EXPECT_EQ(TestChromosomes(markers, kF2, {&kB1}).other, nullptr);
}

// The population nearest a set of class shares, by the sum of absolute differences.
TEST(SegregationRatios, TheNearestPopulation) {
  const std::vector<const PopulationRatios*> carriers = {&kF2, &kB1, &kB2};
  EXPECT_EQ(NearestPopulation({0.26, 0.49, 0.25}, carriers), &kF2);
  EXPECT_EQ(NearestPopulation({0.45, 0.55, 0.0}, carriers), &kB1);
  EXPECT_EQ(NearestPopulation({0.02, 0.5, 0.48}, carriers), &kB2);
  EXPECT_EQ(NearestPopulation({0.4, 0.2, 0.4}, carriers), &kF2);
}

}  // namespace
