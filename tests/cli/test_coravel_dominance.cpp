// End-to-end run of the `coravel` program on the simulated F2 example with the dominance model:
// the result file's effect table with additive and dominance columns, the heterosis sections
// that agree with it, and the F1 and superior-hybrid rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Cell;
using app_test::Lines;
using app_test::ReadWhole;
using app_test::ScratchFolder;
using app_test::Section;

double Number(const std::string& row, std::size_t first, std::size_t width) {
  return std::stod(row.substr(first, width));
}

TEST(CoravelDominance, F2ExampleWithoutEpistasis) {
  ScratchFolder folder;
  const std::string examples = CORAVEL_EXAMPLES "/";
  const std::string result = folder.File("f2.crv");
  const std::string command = std::string(CORAVEL_EXE) + " run --map " + examples + "f2.map" +
                              " --data " + examples + "f2.txt --result " + result +
                              " --no-epistasis --permutations 100 --gibbs 1000 > " +
                              folder.File("out.txt") + " 2> " + folder.File("err.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadWhole(folder.File("err.txt"));
  const std::string text = ReadWhole(result);
  const std::vector<std::string> lines = Lines(text);

  // Effect table: QTL, interval, position, range, then A, SE, P and D, SE, P, 12 wide each.
  const std::vector<std::string> effects = Section(lines, "_QTL_effect");
  ASSERT_EQ(effects.size(), 3u) << text;
  EXPECT_EQ(effects[0], Cell("QTL", 10) + Cell("interval", 15) + Cell("position", 12) +
                            Cell("range", 15) + Cell("A", 12) + Cell("SE", 12) +
                            Cell("P-Value", 12) + Cell("D", 12) + Cell("SE", 12) +
                            Cell("P-Value", 12) + ";");
  std::map<std::string, std::pair<double, double>> a_and_d;  // by QTL label
  for (std::size_t r = 1; r < effects.size(); ++r) {
    const std::string& row = effects[r];
    ASSERT_EQ(row.size(), 125u) << row;
    const std::string label = row.substr(0, row.find(' '));
    a_and_d[label] = {Number(row, 52, 12), Number(row, 88, 12)};
  }
  // The planted QTL: chromosome 2 with d = 0.3, chromosome 4 with d = -0.25.
  ASSERT_EQ(a_and_d.count("2-3"), 1u) << text;
  ASSERT_EQ(a_and_d.count("4-7"), 1u) << text;
  EXPECT_GT(a_and_d["2-3"].second, 0.0);
  EXPECT_LT(a_and_d["4-7"].second, 0.0);

  // The QTL heterosis rows follow from the table: with the genotypic values P1 = A - D/2,
  // P2 = -A - D/2 and F1 = D/2 of a QTL, HMP = F1 - (P1 + P2)/2 = D and HBP = F1 - max(P1, P2) =
  // D - |A| (printed with 4 decimals, so they agree to the last digit's rounding).
  const std::vector<std::string> heterosis = Section(lines, "_QTL_heterosis");
  ASSERT_EQ(heterosis.size(), 3u) << text;
  EXPECT_EQ(heterosis[0], Cell("QTL", 10) + Cell("HMP(q)", 15) + Cell("HBP(q)", 15));
  for (std::size_t r = 1; r < heterosis.size(); ++r) {
    const std::string& row = heterosis[r];
    const std::string label = row.substr(0, row.find(' '));
    ASSERT_EQ(a_and_d.count(label), 1u) << row;
    const auto [a, d] = a_and_d[label];
    const double p1 = a - d / 2, p2 = -a - d / 2, f1 = d / 2;
    EXPECT_NEAR(Number(row, 10, 15), f1 - (p1 + p2) / 2, 1.5e-4) << row;
    EXPECT_NEAR(Number(row, 25, 15), f1 - std::max(p1, p2), 2e-4) << row;
    EXPECT_LE(Number(row, 25, 15), Number(row, 10, 15)) << row;
  }

  // Heritabilities with q^2(d), the totals with Q^2(D), the F1 value and the hybrids.
  EXPECT_EQ(Section(lines, "_QTL_heritability").at(0),
            Cell("QTL", 10) + Cell("q^2(a)", 15) + Cell("q^2(d)", 15));
  EXPECT_NE(text.find(Cell("Q^2(A)", 15) + Cell("Q^2(D)", 15) + "\n"), std::string::npos);
  const std::vector<std::string> values = Section(lines, "_genotype_value");
  ASSERT_EQ(values.size(), 8u) << text;
  EXPECT_EQ(values[1].substr(0, 20), Cell("P1", 20));
  EXPECT_EQ(values[2].substr(0, 20), Cell("P2", 20));
  EXPECT_EQ(values[5].substr(0, 20), Cell("F1", 20));
  // Both QTL are significant, so the genotypic values printed hold every effect: the trait's
  // heterosis is F1 - (P1 + P2)/2 and F1 - max(P1, P2) of those printed values.
  const double p1 = Number(values[1], 20, 15), p2 = Number(values[2], 20, 15);
  const double f1 = Number(values[5], 20, 15);
  const std::vector<std::string> trait = Section(lines, "_heterosis");
  ASSERT_EQ(trait.size(), 3u) << text;
  EXPECT_EQ(trait[0], Cell("Hr", 15) + Cell("general", 15));
  EXPECT_EQ(trait[1].substr(0, 15), Cell("mid-parent", 15));
  EXPECT_NEAR(Number(trait[1], 15, 15), f1 - (p1 + p2) / 2, 2e-4);
  EXPECT_EQ(trait[2].substr(0, 15), Cell("better parent", 15));
  EXPECT_NEAR(Number(trait[2], 15, 15), f1 - std::max(p1, p2), 2e-4);
  EXPECT_EQ(values[6].substr(0, 20), Cell("SuperiorHybrid(+)", 20));
  EXPECT_EQ(values[7].substr(0, 20), Cell("SuperiorHybrid(-)", 20));
  EXPECT_EQ(Section(lines, "_superior_genotype").at(0),
            Cell("QTL", 10) + Cell("GSL(+)", 10) + Cell("GSL(-)", 10) + Cell("GSH(+)", 10) +
                Cell("GSH(-)", 10));
}

// The F2 example with a planted epistatic pair under the full two-locus model. The trait's
// heterosis is F1 - (P1 + P2)/2 and F1 - max(P1, P2) of the genotypic values that the effect
// tables give with the effects significant at the level of the effects (additive coefficients
// +1, 0, -1 and dominance coefficients -0.5, +0.5, -0.5 of QQ, Qq, qq; a pair AA x x + AD x z +
// DA z x + DD z z), which are also the printed P1, P2 and F1; the mid-parent total equals the
// sum of the HMP(q) and Hr(qq) rows. The example's pair has AD and DA that are not significant
// and widen the gap between the parents: counting them would move the better-parent heterosis
// away from the printed genotypic values. Every printed heritability lies in [0, 1] and the
// totals equal the sums of the shares.
TEST(CoravelDominance, F2EpistasisExampleHeterosisAgreesWithTheGenotypicValues) {
  ScratchFolder folder;
  const std::string examples = CORAVEL_EXAMPLES "/";
  const std::string result = folder.File("f2_epi.crv");
  const std::string command = std::string(CORAVEL_EXE) + " run --map " + examples +
                              "f2_epi.map --data " + examples + "f2_epi.txt --result " + result +
                              " --permutations 100 --gibbs 0 > " + folder.File("out.txt") + " 2> " +
                              folder.File("err.txt");
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadWhole(folder.File("err.txt"));
  const std::string text = ReadWhole(result);
  const std::vector<std::string> lines = Lines(text);

  // Genotypic values of the parents and the F1 from the significant effects of the tables: an
  // effect counts when the P-value two cells after it is at most the level 0.05 of the run.
  const auto significant = [](const std::string& row, std::size_t at) {
    return Number(row, at + 24, 12) <= 0.05 ? Number(row, at, 12) : 0.0;
  };
  double p1 = 0.0, p2 = 0.0, f1 = 0.0;
  const auto add = [&](double x1, double z1, double x2, double z2, double xf, double zf) {
    p1 += x1 * z1;
    p2 += x2 * z2;
    f1 += xf * zf;
  };
  const std::vector<std::string> effects = Section(lines, "_QTL_effect");
  for (std::size_t r = 1; r < effects.size(); ++r) {
    const double a = significant(effects[r], 52), d = significant(effects[r], 88);
    add(a, 1.0, a, -1.0, a, 0.0);
    add(d, -0.5, d, -0.5, d, 0.5);
  }
  const std::vector<std::string> pair_effects = Section(lines, "_epistasis_effect");
  ASSERT_GE(pair_effects.size(), 2u) << text;
  for (std::size_t r = 1; r < pair_effects.size(); ++r) {
    const double aa = significant(pair_effects[r], 104), ad = significant(pair_effects[r], 140);
    const double da = significant(pair_effects[r], 176), dd = significant(pair_effects[r], 212);
    add(aa, 1.0, aa, 1.0, aa, 0.0);
    add(ad, -0.5, ad, 0.5, ad, 0.0);
    add(da, -0.5, da, 0.5, da, 0.0);
    add(dd, 0.25, dd, 0.25, dd, 0.25);
  }
  const std::vector<std::string> trait = Section(lines, "_heterosis");
  ASSERT_EQ(trait.size(), 3u) << text;
  EXPECT_NEAR(Number(trait[1], 15, 15), f1 - (p1 + p2) / 2, 5e-4) << text;
  EXPECT_NEAR(Number(trait[2], 15, 15), f1 - std::max(p1, p2), 5e-4) << text;
  // The same from the printed genotypic values.
  const std::vector<std::string> values = Section(lines, "_genotype_value");
  ASSERT_EQ(values.size(), 8u) << text;
  ASSERT_EQ(values[1].substr(0, 20), Cell("P1", 20));
  ASSERT_EQ(values[2].substr(0, 20), Cell("P2", 20));
  ASSERT_EQ(values[5].substr(0, 20), Cell("F1", 20));
  const double printed_p1 = Number(values[1], 20, 15), printed_p2 = Number(values[2], 20, 15);
  const double printed_f1 = Number(values[5], 20, 15);
  EXPECT_NEAR(printed_p1, p1, 5e-4);
  EXPECT_NEAR(printed_p2, p2, 5e-4);
  EXPECT_NEAR(printed_f1, f1, 5e-4);
  EXPECT_NEAR(Number(trait[1], 15, 15), printed_f1 - (printed_p1 + printed_p2) / 2, 2e-4);
  EXPECT_NEAR(Number(trait[2], 15, 15), printed_f1 - std::max(printed_p1, printed_p2), 2e-4);

  const std::vector<std::string> qtl = Section(lines, "_QTL_heterosis");
  const std::vector<std::string> pairs = Section(lines, "_epistasis_heterosis");
  ASSERT_GE(qtl.size(), 2u) << text;
  ASSERT_GE(pairs.size(), 2u) << text;
  ASSERT_EQ(pairs[0], Cell("QTL_i", 10) + Cell("QTL_j", 10) + Cell("Hr(qq)", 15));
  double rows = 0.0;
  for (std::size_t r = 1; r < qtl.size(); ++r) rows += Number(qtl[r], 10, 15);
  for (std::size_t r = 1; r < pairs.size(); ++r) rows += Number(pairs[r], 20, 15);
  EXPECT_NEAR(Number(trait[1], 15, 15), rows, 5e-4) << text;

  // Heritabilities of single effects and of pairs, and the totals that claim their sums.
  const auto shares = [&](const std::string& key, std::size_t first) {
    std::vector<double> sums;
    const std::vector<std::string> section = Section(lines, key);
    for (std::size_t r = 1; r < section.size(); ++r) {
      for (std::size_t at = first, c = 0; at < section[r].size(); at += 15, ++c) {
        const double h = Number(section[r], at, 15);
        EXPECT_GE(h, 0.0) << section[r];
        EXPECT_LE(h, 1.0) << section[r];
        if (sums.size() <= c) sums.push_back(0.0);
        sums[c] += h;
      }
    }
    return sums;
  };
  const std::vector<double> single = shares("_QTL_heritability", 10);
  const std::vector<double> pair = shares("_epistasis_heritability", 20);
  ASSERT_EQ(single.size(), 2u);
  ASSERT_EQ(pair.size(), 4u);
  std::size_t at = 0;
  while (at < lines.size() && lines[at].rfind("Q^2(A)", 0) != 0) ++at;
  ASSERT_LT(at + 1, lines.size()) << text;
  const struct {
    const char* label;
    double sum;
  } totals[] = {{"Q^2(A)", single[0]},
                {"Q^2(D)", single[1]},
                {"Q^2(I)", pair[0] + pair[1] + pair[2] + pair[3]},
                {"Q^2(A+AA)", single[0] + pair[0]}};
  for (std::size_t c = 0; c < std::size(totals); ++c) {
    ASSERT_EQ(lines[at].substr(15 * c, 15), Cell(totals[c].label, 15));
    const double total = Number(lines[at + 1], 15 * c, 15);
    EXPECT_LE(total, 1.0);
    EXPECT_NEAR(total, totals[c].sum, 3e-4) << totals[c].label;
  }
}

}  // namespace
