// The class probabilities of one and of two markers that the grouping analysis compares the
// observed genotype counts with: the expected shares of the classes of one marker, and for a
// recombination fraction r the probabilities of the joint classes of the seven pair cases.
#pragma once

#include <array>

// Pair cases by the types of the two markers (1 codominant, 2 P1-dominant, 3 P2-dominant):
// 0 (1,1), 1 codominant with P1-dominant, 2 codominant with P2-dominant, 3 (2,2), 4 (3,3),
// 5 (2,3), 6 (3,2). The classes of a case are listed with the first marker's class varying
// slowest.
inline constexpr int kPairCases = 7;
inline constexpr int kMaxPairClasses = 9;
inline constexpr std::array<int, kPairCases> kPairClassCount = {9, 6, 6, 4, 4, 4, 4};

// One row per pair case; entries beyond a case's class count are 0.
using PairTable = std::array<std::array<double, kMaxPairClasses>, kPairCases>;
// Genotype counts of one pair, in the class order of its case.
using PairCounts = std::array<double, kMaxPairClasses>;

struct TwoPointTables {
  PairTable prob{};          // probability of each joint class at the current r
  PairTable recomb_share{};  // expected share of recombinant gametes in each class
};

// Expected class shares of one marker of each type.
struct MarkerShares {
  std::array<double, 3> codominant{};   // P1, F1, P2
  std::array<double, 2> p1_dominant{};  // F1P1, P2
  std::array<double, 2> p2_dominant{};  // F1P2, P1
};
