// Tests of the prediction stages of the SNP models: genotypic values of genotypes by hand,
// the comparison step of the line search with its ties, the superior lines and parental
// values of a small F2, the sorting and merging of individual values, and the listings of
// individual values by environment.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "numerics/tolerance.h"
#include "snp/mk_slct_d.h"
#include "snp/mk_slct_ge.h"
#include "snp/mk_slct_i.h"
#include "snp_fixture.h"

namespace {

using snp_test::LoadSnpCross;
using snp_test::ScratchFiles;
using snp_test::SnpCross;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Cells(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> cells;
  for (std::string cell; in >> cell;) cells.push_back(cell);
  return cells;
}

// Values of genotypes (0 QQ, 1 qq, 2 Qq, 3 QQ/qq) with x = +1, -1, 0, 0 and
// d = -0.5, -0.5, 0.5, -0.5, computed by hand.
TEST(SnpGenotypeValue, HandComputedValues) {
  const std::vector<ivector> pair = {{0}, {1}};
  const std::vector<ivector> triplet = {{0}, {1}, {0}};
  struct Case {
    ivector genotype;
    dvector A, D, AA, AD, DA, DD, AAA;
    double value;
  };
  const Case cases[] = {
      // 0.5 + 0.3 - 0.1 - 0.2
      {{0, 1}, {0.5, -0.3}, {0.2, 0.4}, {}, {}, {}, {}, {}, 0.5},
      // the heterozygote and the tie: 0.2 (-0.5) + 0.4 (0.5)
      {{3, 2}, {0.5, -0.3}, {0.2, 0.4}, {}, {}, {}, {}, {}, 0.1},
      // the tie is the mean of QQ (0.5 - 0.15) and qq (-0.5 - 0.15)
      {{3}, {0.5}, {0.3}, {}, {}, {}, {}, {}, -0.15},
      // AA x0 x1 = -0.6, AD x0 z1 = -0.1, DA z0 x1 = 0.2, DD z0 z1 = 0.2
      {{0, 1}, {}, {}, {0.6}, {0.2}, {0.4}, {0.8}, {}, -0.3},
      // AAA x0 x1 x0 = -1
      {{0, 1}, {}, {}, {}, {}, {}, {}, {1.0}, -1.0},
      // empty lists add nothing
      {{0, 1}, {}, {}, {}, {}, {}, {}, {}, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(
        mk_slct::CalcuGenoValue(c.genotype, c.A, c.D, c.AA, c.AD, c.DA, c.DD, pair, c.AAA, triplet),
        c.value, 1e-12);
  }
}

// The comparison step: equal values give the tie code 3 with the new value; a better value
// gives the other homozygote (a tie turns to QQ); a worse one restores the old code and value.
TEST(SnpGenotypeValue, ComparisonStepAndTies) {
  struct Case {
    int code;
    double old_value, new_value;
    bool highest;
    int result;
    double value_after;
  };
  const Case cases[] = {
      {0, 1.0, 1.0, true, 3, 1.0},  {1, 1.0, 1.0, false, 3, 1.0}, {0, 1.0, 2.0, true, 1, 2.0},
      {1, 1.0, 2.0, true, 0, 2.0},  {3, 1.0, 2.0, true, 0, 2.0},  {0, 1.0, 0.5, true, 0, 1.0},
      {0, 1.0, 0.5, false, 1, 0.5}, {1, 1.0, 1.5, false, 1, 1.0},
  };
  for (const Case& c : cases) {
    double value = c.new_value;
    EXPECT_EQ(mk_slct::CmpGenoValue(c.code, c.old_value, value, c.highest), c.result);
    EXPECT_EQ(value, c.value_after);
  }
  std::ostringstream labels;
  for (int code = 0; code <= 6; ++code) mk_slct::GenoClassLabel(code, labels, 0);
  EXPECT_EQ(labels.str(), "QQqqQqQQ/qqQq/qqQQ/QqALL");
}

// A dominance model whose QTL and effects are set by hand, with its members open.
class OpenD : public mk_slct_D {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  // The most derived class builds the shared root itself.
  OpenD(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_D(pop, settings) {}
  using mk_slct::_settings;
  using mk_slct::_trait_num;
};

class OpenGE : public mk_slct_GE {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  OpenGE(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_GE(pop, settings) {}
  using mk_slct::_settings;
};

SnpCross SmallCross(const std::string& population, bool envs) {
  SnpCross cross;
  cross.population = population;
  cross.positions = {{0, 10, 20, 30}};
  cross.genotypes = {"AAHB", "BHAA", "HBBH", "AABB", "BBAH", "HAHA"};
  for (int e = 0; e < (envs ? 2 : 1); ++e) {
    for (int i = 0; i < 6; ++i) {
      cross.trait.push_back(10.0 + i);
      if (envs) {
        cross.record_ind.push_back(i);
        cross.record_env.push_back(e == 0 ? "E1" : "E2");
      }
    }
  }
  return cross;
}

class OpenI : public mk_slct_I {
 public:
  // The record of one trait, to plant a stage's inputs.
  TraitRecord& Plant(int trait) { return _records[trait]; }
  OpenI(const data* pop, const AnalysisSettings& settings)
      : mk_slct(pop, settings), mk_slct_I(pop, settings) {}
};

class SnpPredictTest : public ::testing::Test {
 protected:
  ScratchFiles files;
  AnalysisSettings settings;
};

// Two QTL with A = 0.5, -0.4 and D = 0.3, 0.2: P1 = 0.1 - 0.25, P2 = -0.1 - 0.25, the line of
// highest value QQ qq (0.9 - 0.25), of lowest qq QQ (-0.9 - 0.25). With the second A not
// significant its locus ties: "QQ/qq" in both lines; a P-value equal to the level keeps D.
TEST_F(SnpPredictTest, SuperiorLinesAndParentsOfAnF2) {
  std::unique_ptr<data> pop = LoadSnpCross(SmallCross("F2", false), files, settings);
  OpenD model(pop.get(), settings);
  model.ImportData(0);
  model.Plant(0).effects.qtl_num = 2;
  model.Plant(0).loci.qtl = {Locus{0, 1, 0.0}, Locus{0, 3, 0.0}};
  model.Plant(0).effects.qtl_a = {0.5, -0.4};
  model.Plant(0).effects.qtl_a_p = {0.01, 0.01};
  model.Plant(0).effects.qtl_d = {0.3, 0.2};
  model.Plant(0).effects.qtl_d_p = {0.01, 0.05};
  model.PredictSuperior();
  EXPECT_NEAR(model.Record(0).superior.sl_plus_value, 0.65, 1e-12);
  EXPECT_NEAR(model.Record(0).superior.sl_minus_value, -1.15, 1e-12);
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, (ivector{0, 1}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, (ivector{1, 0}));
  const std::vector<std::string> text = LinesOf(model.Record(0).texts.superior_text);
  const std::vector<std::string> expected = {
      "_genotype_value",
      "Entry               G              ",
      "P1                  -0.1500        ",
      "P2                  -0.3500        ",
      "SuperiorLine(+)     0.6500         ",
      "SuperiorLine(-)     -1.1500        ",
      "",
      "_superior_genotype",
      "QTL       GSL(+)    GSL(-)    ",
      "1-1       QQ        qq        ",
      "1-3       qq        QQ        ",
  };
  EXPECT_EQ(text, expected);

  model.Plant(0).effects.qtl_a = {0.5, -0.4};
  model.Plant(0).effects.qtl_a_p = {0.01, 0.2};
  model.Plant(0).effects.qtl_d = {0.3, 0.2};
  model.PredictSuperior();
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, (ivector{0, 3}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, (ivector{1, 3}));
  EXPECT_NEAR(model.Record(0).superior.sl_plus_value, 0.5 - 0.15 - 0.1, 1e-12);
  EXPECT_EQ(Cells(LinesOf(model.Record(0).texts.superior_text)[10]),
            (std::vector<std::string>{"1-3", "QQ/qq", "QQ/qq"}));
}

// Additive effects at four QTL and an additive-by-additive pair between the second QTL and a
// fifth locus (same marker, another position): from all QQ no change of one locus raises the
// value above 2.2579, while QQ qq QQ qq qq gives 2.7161. The printed lines are the extremes
// over all 32 lines, counted out here.
TEST_F(SnpPredictTest, SuperiorLinesAreTheBestOverEveryLine) {
  std::unique_ptr<data> pop = LoadSnpCross(SmallCross("F2", false), files, settings);
  OpenI model(pop.get(), settings);
  model.ImportData(0);
  const dvector a = {0.7862, -0.2291, 0.9298, -0.4167};
  const double aa = 0.3543;
  model.Plant(0).effects.qtl_num = 4;
  model.Plant(0).loci.qtl = {Locus{0, 1, 0.0}, Locus{0, 2, 0.0}, Locus{0, 3, 0.0},
                             Locus{0, 4, 0.0}};
  model.Plant(0).effects.qtl_a = a;
  model.Plant(0).effects.qtl_a_p = dvector(4, 0.01);
  model.Plant(0).pairs.epi_num = 1;
  model.Plant(0).pairs.epi_pair = {LocusPair{Locus{0, 2, 0.0}, Locus{0, 2, 5.0}}};
  model.Plant(0).pairs.epi_aa = {aa};
  model.Plant(0).pairs.epi_aa_p = {0.01};
  model.PredictSuperior();
  double high = -INFINITY, low = INFINITY;
  for (int m = 0; m < 32; ++m) {
    auto x = [m](int k) { return (m >> k) & 1 ? -1.0 : 1.0; };
    double v = 0.0;
    for (int k = 0; k < 4; ++k) v += a[k] * x(k);
    v += aa * x(1) * x(4);
    high = std::max(high, v);
    low = std::min(low, v);
  }
  EXPECT_NEAR(model.Record(0).superior.sl_plus_value, high, 1e-12);
  EXPECT_NEAR(model.Record(0).superior.sl_minus_value, low, 1e-12);
  EXPECT_EQ(model.Record(0).superior.sl_plus_code, (ivector{0, 1, 0, 1, 1}));
  EXPECT_EQ(model.Record(0).superior.sl_minus_code, (ivector{1, 0, 1, 0, 1}));
  const std::vector<std::string> text = LinesOf(model.Record(0).texts.superior_text);
  auto fixed = [](double v) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(4) << v;
    return os.str();
  };
  EXPECT_EQ(Cells(text[4]), (std::vector<std::string>{"SuperiorLine(+)", fixed(high)}));
  EXPECT_EQ(Cells(text[5]), (std::vector<std::string>{"SuperiorLine(-)", fixed(low)}));
  EXPECT_EQ(fixed(high), "2.7161");
}

// Sorting merges records of one individual with equal values (the first stays) and keeps
// different individuals with equal values in record order; the display order reverses each run.
TEST_F(SnpPredictTest, SortingMergesEqualValuesOfOneIndividual) {
  std::unique_ptr<data> pop = LoadSnpCross(SmallCross("F2", false), files, settings);
  OpenD model(pop.get(), settings);
  model.ImportData(0);
  dvector values = {2.0, 1.0, 2.0, 1.0, 3.0};
  std::vector<ivector> order = {{0, 1, 2, 3, 4}};
  IndGeno::Sort(values, order, {"I1", "I2", "I1", "I3", "I2"}, 0.0);
  EXPECT_EQ(values, (dvector{1.0, 1.0, 2.0, 3.0}));
  EXPECT_EQ(order[IndGeno::kRecords], (ivector{1, 3, 0, 4}));
  // The records in display order: each run of equal values reversed.
  ivector display;
  for (int p : order[IndGeno::kDisplay]) display.push_back(order[IndGeno::kRecords][p]);
  EXPECT_EQ(display, (ivector{3, 1, 0, 4}));
}

// Individual values in two environments with A = 1 and AE = +0.5 / -0.5 at the second marker:
// G of every record is its coefficient, G+GE1 and G+GE2 are 1.5 and 0.5 times it. The listing
// of each environment reads the contributions of its own records, and the general listing
// shows an individual measured in both environments once.
TEST_F(SnpPredictTest, IndividualValuesByEnvironment) {
  const SnpCross cross = SmallCross("BC1", true);
  // Backcross genotypes: B is not a class of the cross, so the markers use A and H only.
  SnpCross bc = cross;
  for (std::string& row : bc.genotypes) {
    for (char& g : row) g = g == 'B' ? 'H' : g;
  }
  std::unique_ptr<data> pop = LoadSnpCross(bc, files, settings);
  settings.individual_genotype = true;
  settings.display_scale = 1.0;
  OpenGE model(pop.get(), settings);
  model.ImportData(0);
  model.Plant(0).effects.qtl_num = 1;
  model.Plant(0).loci.qtl = {Locus{0, 2, 0.0}};
  model.Plant(0).effects.qtl_a = {1.0};
  model.Plant(0).effects.qtl_a_p = {0.0};
  model.Plant(0).effects.qtl_ae = {{0.5, -0.5}};
  model.Plant(0).effects.qtl_ae_p = {{0.0, 0.0}};
  model.EstimateIndGeno();
  const std::vector<std::string> text = LinesOf(model.Record(0).texts.ind_text);
  ASSERT_GE(text.size(), 5u);
  EXPECT_EQ(text[0], "_individual_genotype_value");
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[2], "_general");
  EXPECT_EQ(text[3], "_for_100%_highest_value");
  EXPECT_EQ(Cells(text[4]), (std::vector<std::string>{"Entry", "G", "1-2"}));
  // The general listing: one row per individual (both records of one have equal G).
  std::size_t line = 5;
  int rows = 0;
  for (; line < text.size() && !text[line].empty(); ++line) ++rows;
  EXPECT_EQ(rows, 6);
  // Each environment's listings: value = contribution = (1 +- 0.5) x the coefficient.
  for (int env = 1; env <= 2; ++env) {
    const double factor = env == 1 ? 1.5 : 0.5;
    std::size_t at = 0;
    while (at < text.size() && text[at] != "_environment_" + std::to_string(env)) ++at;
    ASSERT_LT(at + 2, text.size()) << env;
    EXPECT_EQ(text[at + 1], "_for_100%_highest_value");
    EXPECT_EQ(Cells(text[at + 2]),
              (std::vector<std::string>{"Entry", "G+GE" + std::to_string(env), "1-2"}));
    double previous = 1e9;
    int listed = 0;
    for (std::size_t k = at + 3; k < text.size() && !text[k].empty(); ++k, ++listed) {
      const std::vector<std::string> cells = Cells(text[k]);
      ASSERT_EQ(cells.size(), 3u) << text[k];
      const int ind = std::stoi(cells[0].substr(1)) - 1;
      const double x = bc.genotypes[ind][1] == 'A' ? 1.0 : 0.0;
      EXPECT_NEAR(std::stod(cells[1]), factor * x, 1e-4) << text[k];
      EXPECT_EQ(cells[2], cells[1]);
      EXPECT_LE(std::stod(cells[1]), previous);
      previous = std::stod(cells[1]);
    }
    EXPECT_EQ(listed, 6) << env;
  }
}

}  // namespace
