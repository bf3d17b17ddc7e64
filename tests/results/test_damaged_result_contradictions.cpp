// Result files whose values the file itself contradicts, each by a rule of the writers: a
// negative phenotypic variance, a parent or the F1 that is not the sum of the significant effects
// of the tables (in every environment's column), a superior line below a parent, a pair or a
// triplet listed without a significant effect (a QTL without one that is no locus of a pair), the
// key of the individual genotypic values given twice, and Q^2(A+AA) above what Q^2(I) leaves for
// the additive shares of the pairs. Each damage is made in a stored result of a run and refused
// with its line; values within the rounding of the cells read. The better-parent heterosis of a run
// without prediction reads, and the halved heterosis of earlier results takes the distance of a
// pair's loci as their printed positions allow.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "damaged_result_edits.h"

namespace {

using namespace damaged_result;

const std::string kAt = "The result file \"damaged.crv\", ";
const std::string kRound7 = CORAVEL_TEST_DATA "/results/round7/";

// Lines of the default run of f2 (stored): 70 the variance components with V(P) 0.4097, 98 to
// 104 "_genotype_value" (P1 0.7622, P2 -0.9128, SuperiorLine(+) 0.7622, SuperiorLine(-) -0.9128,
// F1 0.0753; the effects of its tables, rounded as written, give P2 -0.9127 and F1 0.0752).
TEST(DamagedResultContradictions, F2VarianceParentsAndF1AreThoseTheEffectsGive) {
  ExpectRefused(
      kStored + "f2.own.crv",
      {
          {"a negative phenotypic variance",
           [](Lines& l) { Replace(l, 70, "variance: 0.4097", "variance: -0.4097"); },
           "The result file \"damaged.crv\", line 70: the phenotypic variance \"-0.4097\" of the "
           "table \"_variance_components\" is below 0, where a run adds variance components "
           "that are never below 0."},
          {"P2 off the effects", [](Lines& l) { ReplaceCell(l, 99, 1, "-0.9028"); },
           "The result file \"damaged.crv\", line 99: the genotypic value \"-0.9028\" of \"P2\" "
           "under \"G\" of the table \"_genotype_value\" is not -0.9127, the sum of the effects "
           "of the effect tables significant at 0.05 over its genotype, every locus qq, as a run "
           "predicts it."},
          {"the F1 off the effects", [](Lines& l) { ReplaceCell(l, 102, 1, "0.0853"); },
           "The result file \"damaged.crv\", line 102: the genotypic value \"0.0853\" of \"F1\" "
           "under \"G\" of the table \"_genotype_value\" is not 0.0752, the sum of the effects of "
           "the effect tables significant at 0.05 over its genotype, every locus Qq, as a run "
           "predicts it."},
          {"the superior line below P1", [](Lines& l) { ReplaceCell(l, 100, 1, "0.7000"); },
           "The result file \"damaged.crv\", line 100: the genotypic value \"0.7000\" of "
           "\"SuperiorLine(+)\" under \"G\" of the table \"_genotype_value\" is below the value "
           "\"0.7622\" of \"P1\" (line 98), where a run predicts the best of the homozygous "
           "genotypes, that one among them."},
          {"the lower hybrid above the F1", [](Lines& l) { ReplaceCell(l, 104, 1, "0.1000"); },
           "The result file \"damaged.crv\", line 104: the genotypic value \"0.1000\" of "
           "\"SuperiorHybrid(-)\" under \"G\" of the table \"_genotype_value\" is above the value "
           "\"-0.9128\" of \"SuperiorLine(-)\" (line 101), where a run predicts the worst of all "
           "genotypes, that one among them."},
      });
  // Within the rounding of the cells: V(P) written as -0.0000, P1 a last digit off.
  for (const auto& [line, cell, by] : {std::tuple(70, "variance: 0.4097", "variance: -0.0000"),
                                       std::tuple(98, "0.7622", "0.7623")}) {
    Lines lines = LinesOf(kStored + "f2.own.crv");
    Replace(lines, line, cell, by);
    EXPECT_EQ(ReadError(Joined(lines)), "") << by;
  }
}

// The tables of the families, each damaged where the file shows it: f2 (84 its QTL 4-7),
// bc1_epi_env (147 to
// 150 the genotypic values in G, G+GE1 and G+GE2), bc1_triplet (3728 the triplet, 3736 P1),
// f2_epi.indiv (162 the key of the individual genotypic values), bc1_epi.indiv (137 its pair,
// AA 0.5282 with P 0.000000), f2_traitgroup_epi (122 the totals of trait 1: Q^2(A) 0.1627,
// Q^2(I) 0.2812, Q^2(A+AA) 0.3849; its two pairs list q^2(aa) 0.1780 and 0.0441 and the other
// shares 0.0591).
TEST(DamagedResultContradictions, EachDamageIsRefusedWithItsLine) {
  struct Case {
    const char* file;
    Damage damage;
  };
  const Case cases[] = {
      {"bc1_epi_env.own.crv",
       {"the environments' columns of the genotypic values swapped",
        [](Lines& l) {
          for (std::size_t line = 147; line <= 150; ++line) {
            std::istringstream row(l[line - 1]);
            std::vector<std::string> cells;
            for (std::string cell; row >> cell;) cells.push_back(cell);
            ReplaceCell(l, line, 2, cells[3]);
            ReplaceCell(l, line, 3, cells[2]);
          }
        },
        "The result file \"damaged.crv\", line 147: the genotypic value \"0.1088\" of \"P1\" under "
        "\"G+GE1\" of the table \"_genotype_value\" is not 1.4041, the sum of the effects of the "
        "effect tables significant at 0.05 with their interactions with environment 1 over its "
        "genotype, every locus QQ, as a run predicts it."}},
      {"bc1_triplet.own.crv",
       {"P1 raised", [](Lines& l) { ReplaceCell(l, 3736, 1, "2.2899"); },
        "The result file \"damaged.crv\", line 3736: the genotypic value \"2.2899\" of \"P1\" "
        "under \"G\" of the table \"_genotype_value\" is not 2.1899, the sum of the effects of the "
        "effect tables significant at 0.05 over its genotype, every locus QQ, as a run predicts "
        "it."}},
      {"bc1_triplet.own.crv",
       {"a triplet without a significant effect",
        [](Lines& l) {
          ReplaceCell(l, 3728, 14, "0.500000");
          ReplaceCell(l, 3728, 17, "0.600000");
          ReplaceCell(l, 3728, 20, "0.700000");
        },
        "The result file \"damaged.crv\", line 3728: the triplet \"2-5, 3-6 and 4-3\" of the "
        "table \"_triplet_interaction_effect\" has no effect significant at 0.05 (its smallest P "
        "value \"0.500000\"), where a run lists a triplet only when one of its effects is "
        "significant."}},
      {"f2_epi.indiv.own.crv",
       {"the key of the individual genotypic values twice", [](Lines& l) { Twice(l, 162); },
        "The result file \"damaged.crv\", line 163: the line \"_individual_genotype_value\" is "
        "given a second time (first in line 162): a run writes it once, above the parts of the "
        "individual genotypic values."}},
      {"bc1_epi.indiv.own.crv",
       {"a pair without a significant effect",
        [](Lines& l) {
          ReplaceCell(l, 137, 8, "0.000000");
          ReplaceCell(l, 137, 10, "0.5282");
        },
        "The result file \"damaged.crv\", line 137: the pair \"2-6 and 5-5\" of the table "
        "\"_epistasis_effect\" has no effect significant at 0.05 (its smallest P value "
        "\"0.5282\"), where a run lists a pair only when one of its effects is significant."}},
      {"f2.own.crv",
       {"a QTL without a significant effect and without a pair",
        [](Lines& l) {
          ReplaceCell(l, 84, 6, "0.500000");
          ReplaceCell(l, 84, 9, "0.600000");
        },
        "The result file \"damaged.crv\", line 84: the QTL \"4-7\" of the table \"_QTL_effect\" "
        "has no effect significant at 0.05 (its smallest P value \"0.500000\") and is no locus "
        "of a listed pair or triplet, where a run lists a QTL for a significant effect or for the "
        "pairs and triplets it belongs to."}},
      {"f2_traitgroup_epi.own.crv",
       {"Q^2(A+AA) above what Q^2(I) leaves for the additive shares",
        [](Lines& l) { ReplaceCell(l, 122, 3, "0.4000"); },
        "The result file \"damaged.crv\", line 122: the total \"Q^2(A+AA)\" 0.4000 of the table "
        "\"_variance_components\" is above \"Q^2(A)\" plus \"Q^2(I)\" less the sum of q^2(ad), "
        "q^2(da), q^2(dd) in \"_epistasis_heritability\" (line 146), 0.3848: of the shares of "
        "the pairs it holds the additive ones alone, as a run computes it."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectRefused(kStored + c.file, {c.damage});
  }
}

// The default run of f2_env with --no-prediction (no "_genotype_value"): lines 67 to 69 its
// heterosis in e1 and e2, 71 "_QTL_effect" (2-3 with A 0.5136 not significant, AE1 0.3864;
// 4-7 with A 0.4530, AE1 not significant). The better-parent heterosis of e1 is the mid-parent
// one less |0 + 0.3864 + 0.4530| of the significant effects, not less the sum of the estimates.
TEST(DamagedResultContradictions, TheBetterParentHeterosisWithoutPredictionCountsTheSignificant) {
  ExpectRefused(
      kRound7 + "f2_env_no_prediction.crv",
      {
          {"the better parent from the estimates",
           [](Lines& l) { ReplaceCell(l, 69, 2, "-1.4675"); },
           "The result file \"damaged.crv\", line 69: the better-parent heterosis \"-1.4675\" "
           "under \"e1\" of \"_heterosis\" is not the mid-parent heterosis less half the "
           "difference of the parents P1 and P2, the way the heterosis of this file is computed "
           "(line 83)."},
      });
}

// The pair of the halved result of f2_epi (AA 0.4942, DD 0.2054) placed on one chromosome with
// its first locus 1-5 at 45.0: 1-8 at 74.0, 29.0 cM apart as printed, so 28 or 29 whole cM. Under
// Haldane's map function Hr(qq) is -0.2849 at 28 cM and -0.2884 at 29 cM (the trait's heterosis
// with it: mid-parent 0.2045 - 0.1609 + Hr(qq), better parent that - 0.8150); -0.2814 of 27 cM
// is refused.
TEST(DamagedResultContradictions, TheHalvedPairHeterosisTakesTheDistanceThePositionsAllow) {
  const auto place = [](Lines& l, const std::string& hr, const std::string& mid,
                        const std::string& better) {
    Replace(l, 135, "3-6       C3M06-C3M07    55.0        48.0-66.0",
            "1-8       C1M08-C1M09    74.0        70.0-80.0");
    for (const std::size_t line : {139, 143, 160}) Replace(l, line, "3-6", "1-8");
    ReplaceCell(l, 143, 2, hr);
    ReplaceCell(l, 115, 1, mid);
    ReplaceCell(l, 116, 2, better);
  };
  const std::string halved = CORAVEL_TEST_DATA "/results/round6/f2_epi_halved_heterosis.crv";
  for (const auto& [hr, mid, better] :
       {std::tuple("-0.2849", "-0.2413", "-1.0563"), std::tuple("-0.2884", "-0.2448", "-1.0598")}) {
    Lines lines = LinesOf(halved);
    place(lines, hr, mid, better);
    EXPECT_EQ(ReadError(Joined(lines)), "") << hr;
  }
  Lines lines = LinesOf(halved);
  place(lines, "-0.2814", "-0.2378", "-1.0528");
  EXPECT_EQ(ReadError(Joined(lines)),
            kAt +
                "line 143: the value \"-0.2814\" under \"Hr(qq)\" of the pair \"1-5 and 1-8\" "
                "in \"_epistasis_heterosis\" is not (1 + u^2)/4 x DD + (u/2 - 1) x AA (u = 1 - "
                "2r, r the recombination fraction between the loci) of that pair in "
                "\"_epistasis_effect\" (line 133), the way the heterosis of this file is "
                "computed (line 130).");
}

}  // namespace
