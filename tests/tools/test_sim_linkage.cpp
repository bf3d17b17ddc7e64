// The linkage marker data file of the simulator: every marker of the map once with its
// genotypes, in a shuffled order, the distorted markers added, and the trait section of the
// own data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim_cross.h"
#include "tools/sim_format_own.h"
#include "tools/sim_linkage.h"

namespace sim {
namespace {

// Splits a data line into tokens at tabs and at semicolons and drops empty tokens, so "a\t\tb;c"
// gives {"a", "b", "c"} and a run of separators never yields an empty entry.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> tokens;
  std::string token;
  // The appended tab ends the last token, so it is pushed inside the loop and needs no extra step
  // after it.
  for (const char ch : line + "\t") {
    if (ch == '\t' || ch == ';') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += ch;
    }
  }
  return tokens;
}

// An F2 of 120 individuals on 3 chromosomes of 6 markers each, with 2 distorted markers and one
// planted QTL.
TEST(SimLinkage, MarkersShuffledWithDistortedOnesAndTheTraitSection) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.individuals = 120;
  config.chromosomes = 3;
  config.markers = {6};
  config.distorted_markers = 2;
  config.qtl.push_back(PlantedQtl{0, 0, 25.0, 0.5, 0.2, {}});
  const SimulatedCross cross = SimulateCross(config);
  std::ostringstream out;
  WriteLinkageData(cross, out);
  const std::string text = out.str();

  // 14 is the length of "*MarkerBegin*\n" with its newline, so the stream starts at the header
  // line of the marker block.
  std::istringstream in(text.substr(text.find("*MarkerBegin*\n") + 14));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line);
  // 2 leading columns (ind# and Sex), then 3 chromosomes times 6 markers gives 18, then D1 and D2:
  // 22 in all.
  ASSERT_EQ(header.size(), 2u + 18 + 2);
  EXPECT_EQ(header[0], "ind#");
  EXPECT_EQ(header[1], "Sex");
  std::vector<std::string> names(header.begin() + 2, header.end());
  std::vector<std::string> map_order;
  for (const auto& chromosome : cross.map.marker_names) {
    map_order.insert(map_order.end(), chromosome.begin(), chromosome.end());
  }
  std::vector<std::string> expected = map_order;
  expected.push_back("D1");
  expected.push_back("D2");
  // The names must differ in order from the map order followed by D1 and D2, which shows the
  // shuffle; the sorted comparison below shows that each marker still appears exactly once.
  EXPECT_NE(names, expected);
  std::vector<std::string> sorted_names = names, sorted_expected = expected;
  std::sort(sorted_names.begin(), sorted_names.end());
  std::sort(sorted_expected.begin(), sorted_expected.end());
  EXPECT_EQ(sorted_names, sorted_expected);
  // 20 is the 18 map markers plus the 2 distorted ones.
  EXPECT_NE(text.find("_TotalMarker\t20\n"), std::string::npos);

  std::map<std::string, int> column;
  // Maps each marker name to its column in a row. The offset of 2 skips ind# and Sex, so the
  // checks below do not depend on the shuffled order.
  for (std::size_t k = 0; k < names.size(); ++k) column[names[k]] = static_cast<int>(k) + 2;
  std::map<char, int> distorted_counts;
  for (int ind = 0; ind < config.individuals; ++ind) {
    std::getline(in, line);
    const std::vector<std::string> row = Split(line);
    ASSERT_EQ(row.size(), header.size());
    EXPECT_EQ(row[0], cross.individual_names[ind]);
    // The Sex column holds 0 for every individual.
    EXPECT_EQ(row[1], "0");
    for (std::size_t c = 0; c < cross.map.marker_names.size(); ++c) {
      for (std::size_t m = 0; m < cross.map.marker_names[c].size(); ++m) {
        // Each map marker's cell must be the own-format code of its simulated genotype.
        const char code = OwnGenotypeChar(cross.genotypes[c][ind][m]);
        EXPECT_EQ(row[column[cross.map.marker_names[c][m]]], std::string(1, code));
      }
    }
    // Tallies the first character of D1 over all individuals for the distortion check below.
    ++distorted_counts[row[column["D1"]][0]];
  }
  std::getline(in, line);
  EXPECT_EQ(line, "*MarkerEnd*");
  // The F2 expects 30 P1 homozygotes of 120; the distorted marker has about 72.
  EXPECT_GT(distorted_counts['A'], 55);

  std::ostringstream own;
  WriteOwnData(cross, own);
  const std::string own_text = own.str();
  // From "*TraitBegin*" to the end, the text must match the own data file character for character.
  EXPECT_EQ(text.substr(text.find("*TraitBegin*")), own_text.substr(own_text.find("*TraitBegin*")));
  // The observation count equals the 120 individuals.
  EXPECT_NE(text.find("_Observations\t120\n"), std::string::npos);
}

// Dominant markers: a share of the map's markers, each written as C (P1 or F1: P2 excluded) or
// D (F1 or P2: P1 excluded) from the same genotypes, and the marker code line names both.
TEST(SimLinkage, DominantMarkersHideTheHeterozygote) {
  SimConfig config;
  config.cross = CrossType::kF2;
  config.individuals = 80;
  config.chromosomes = 2;
  config.markers = {10};
  config.distorted_markers = 0;
  config.dominant_share = 0.5;
  const SimulatedCross cross = SimulateCross(config);
  // One entry per map marker: 'C', 'D', or 0 for a marker written codominantly.
  const std::vector<char> kinds = DominantKinds(cross);
  // 2 chromosomes of 10 markers each gives 20 entries.
  ASSERT_EQ(kinds.size(), 20u);
  const auto count = [&](char kind) { return std::count(kinds.begin(), kinds.end(), kind); };
  EXPECT_GT(count('C'), 0);
  EXPECT_GT(count('D'), 0);
  // Every entry is one of the three kinds, so the counts add up to 20.
  EXPECT_EQ(count('C') + count('D') + count(0), 20);
  for (const std::int8_t genotype : {kP1, kHet, kP2, kMissing}) {
    // Kind 0 writes every genotype, missing included, just as the own format does.
    EXPECT_EQ(LinkageGenotypeChar(genotype, 0), OwnGenotypeChar(genotype));
  }
  // A 'C' marker merges P1 and the heterozygote into C and keeps P2 as B. A 'D' marker merges the
  // heterozygote and P2 into D and keeps P1 as A.
  EXPECT_EQ(LinkageGenotypeChar(kP1, 'C'), 'C');
  EXPECT_EQ(LinkageGenotypeChar(kHet, 'C'), 'C');
  EXPECT_EQ(LinkageGenotypeChar(kP2, 'C'), 'B');
  EXPECT_EQ(LinkageGenotypeChar(kP1, 'D'), 'A');
  EXPECT_EQ(LinkageGenotypeChar(kHet, 'D'), 'D');
  EXPECT_EQ(LinkageGenotypeChar(kP2, 'D'), 'D');
  EXPECT_EQ(LinkageGenotypeChar(kMissing, 'D'), '.');
  std::ostringstream out;
  WriteLinkageData(cross, out);
  EXPECT_NE(out.str().find("_MarkerCode\tP1=A\tP2=B\tF1=H\tF1P1=C\tF1P2=D\n"), std::string::npos);
  // A share of zero makes every marker codominant.
  config.dominant_share = 0.0;
  EXPECT_EQ(DominantKinds(SimulateCross(config)), std::vector<char>(20, 0));
}

}  // namespace
}  // namespace sim
