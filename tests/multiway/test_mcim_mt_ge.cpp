// Tests of the multiway models with environments on forty four-way lines observed in two
// environments: the environment-major scan columns against the parent-allele columns, the
// refusal of a trait without records in an environment, the effect header, the environment
// shares of the heritabilities against hand sums, the environment form of the pair blocks and
// its header, the result files of the two-table writers, and a run that finds the QTL with
// parent effects of opposite signs in the two environments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "multiway/mcim_mt_d_ge.h"
#include "multiway/mcim_mt_ge.h"
#include "multiway/mcim_mt_i_ge.h"
#include "multiway_model_fixture.h"
#include "numerics/error.h"
#include "selection/intv_slct_mt_ge.h"
#include "selection/intv_slct_mt_i_ge.h"

namespace {

using multiway_test::TwoEnvLines;

// The environment model with its working lists in reach.
struct OpenEnvModel : MCIM_MT_GE {
  OpenEnvModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_GE>(pop, settings), settings) {
    SetUpMultiway();
  }
  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM::_x_env;
  using MCIM_MT::_A_coeff_freq;
  using MCIM_MT::_A_grp;
  using MCIM_MT::_A_sn;
  using MCIM_MT_GE::InsertSplitHead;
  using MCIM_MT_GE::KeepSplitRow;
  using MCIM_MT_GE::SplitTables;
  using MCIM_MT_GE::TraitSplitTables;
};

// The epistasis model with environments and its working lists.
struct OpenEnvEpiModel : MCIM_MT_I_GE {
  OpenEnvEpiModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_I_GE>(pop, settings), settings) {
    SetUpMultiway();
  }
  using MCIM::_records;
  using MCIM::_trait_num;
  using MCIM_MT::_AA_grp;
  using MCIM_MT_I_GE::_epi_effect_text;
  using MCIM_MT_I_GE::_epi_effect_text_GE;
};

std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string token;
  while (in >> token) out.push_back(token);
  return out;
}

}  // namespace

// Column k * g + c of a test position is environment k's indicator times parent column c, at a
// marker (no merging) and between markers alike.
TEST(McimMtGeTest, ScanColumnsRunEnvironmentByEnvironment) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvModel model(&pop, settings);
  model.ImportData(0);
  ASSERT_EQ(model._env_num, 2);
  for (double position : {0.0, 4.0}) {
    SCOPED_TRACE(position);
    matrix parents, out;
    model.MCIM_MT::CalcuPosCoeff(0, 1, position, parents);
    model.CalcuPosCoeff(0, 1, position, out);
    const std::size_t g = parents.size();
    ASSERT_GE(g, 1u);
    ASSERT_EQ(out.size(), 2 * g);
    const std::size_t records = parents[0].size();
    ASSERT_EQ(records, 80u);
    for (std::size_t k = 0; k < 2; ++k) {
      for (std::size_t c = 0; c < g; ++c) {
        for (std::size_t rec = 0; rec < records; ++rec) {
          // Records 0-39 are in E1, 40-79 in E2.
          const double indicator = (rec < 40) == (k == 0) ? 1.0 : 0.0;
          ASSERT_EQ(out[k * g + c][rec], indicator * parents[c][rec]) << k << " " << c;
        }
      }
    }
  }
}

TEST(McimMtGeTest, ATraitWithoutRecordsInAnEnvironmentIsRefusedAtImport) {
  TwoEnvLines pop(true);
  AnalysisSettings settings;
  OpenEnvModel model(&pop, settings);
  try {
    model.Run(0);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "Trait y has no records in environment E2: QTL-by-environment mapping needs "
                 "records of every trait in every environment! MCIM_MT_GE::ImportData");
  }
}

TEST(McimMtGeTest, EffectHeaderRunsEnvironmentMajor) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvModel model(&pop, settings);
  model.ImportData(0);
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.effects.effect_rows = {};
  model.OutputEffectHead(0, 12, 16);
  const std::vector<std::string> cells = Tokens(model.Record(0).effects.effect_rows[0]);
  const std::vector<std::string> expected = {
      "QTL",     "interval", "position", "range",   "A1",      "SE",      "P-Value", "A2",
      "SE",      "P-Value",  "A3",       "SE",      "P-Value", "A4",      "SE",      "P-Value",
      "A1E1",    "SE",       "P-Value",  "A2E1",    "SE",      "P-Value", "A3E1",    "SE",
      "P-Value", "A4E1",     "SE",       "P-Value", "A1E2",    "SE",      "P-Value", "A2E2",
      "SE",      "P-Value",  "A3E2",     "SE",      "P-Value", "A4E2",    "SE",      "P-Value"};
  EXPECT_EQ(cells, expected);
  // Left-aligned cells of the given width.
  EXPECT_EQ(model.Record(0).effects.effect_rows[0].substr(0, 10), "QTL       ");
}

// q^2(ae) of a QTL in environment k: sum over its groups of x[k G + i]^2 c_i over
// (m G - 1) V(P); the general value and Q^2(AE) are the sums.
TEST(McimMtGeTest, EnvironmentSharesOfTheHeritabilityByHand) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvModel model(&pop, settings);
  model.ImportData(0);
  Locus first, second;
  first.interval = 1;
  second.interval = 5;
  for (TraitRecord& record : model._records) record.loci.qtl = {first, second};
  model.SizeHeritLists();
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.herit.var_p = 2.0;
  // QTL 1: four groups; QTL 2: parents 1 and 2 share one group.
  model._A_grp = {{{0}, {1}, {2}, {3}}, {{0, 1}, {2}, {3}}};
  model._A_sn = {{1, 2, 3, 4}, {1, 1, 2, 3}};
  model._A_coeff_freq = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.25, 0.25}};
  model._records.resize(1);
  for (TraitRecord& record : model._records) {
    record.A_eff = {dvector(4, 0.0), dvector(3, 0.0)};
    record.effects.qtl_ae = {{1.0, 0.0, -1.0, 0.0, 0.5, 0.5, 0.0, 0.0},
                             {2.0, 0.0, -2.0, 1.0, 1.0, 1.0}};
  }
  model.CalcuQtlHeritGE(0);
  const double d1 = (2 * 4 - 1) * 2.0;
  const double d2 = (2 * 3 - 1) * 2.0;
  const dvector q1 = {0.0, (1.0 * 0.1 + 1.0 * 0.3) / d1, (0.25 * 0.1 + 0.25 * 0.2) / d1};
  const dvector q2 = {0.0, (4.0 * 0.5 + 4.0 * 0.25) / d2,
                      (1.0 * 0.5 + 1.0 * 0.25 + 1.0 * 0.25) / d2};
  ASSERT_EQ(model.Record(0).herit.qtl_herit_ae.size(), 2u);
  ASSERT_EQ(model.Record(0).herit.qtl_herit_ae[0].size(), 3u);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_DOUBLE_EQ(model.Record(0).herit.qtl_herit_ae[0][k], q1[k]);
    EXPECT_DOUBLE_EQ(model.Record(0).herit.qtl_herit_ae[1][k], q2[k]);
  }
  EXPECT_DOUBLE_EQ(model.Record(0).herit.qtl_herit_ae[0][0], q1[1] + q1[2]);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.qtl_herit_ae[1][0], q2[1] + q2[2]);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ae, q1[1] + q1[2] + q2[1] + q2[2]);
}

// The epistasis-by-environment share of a pair whose second locus is no QTL: every cell group
// weighs (1 / 2n)^2.
TEST(McimMtGeTest, PairShareWithoutAQtlAtTheSecondLocus) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvEpiModel model(&pop, settings);
  model.ImportData(0);
  Locus qtl, i, j;
  qtl.interval = 1;
  i.interval = 1;
  j.interval = 6;
  for (TraitRecord& record : model._records) record.loci.qtl = {};
  model._records.resize(1);
  for (TraitRecord& record : model._records) {
    record.pairs.epi_pair = {LocusPair{i, j}};
    record.pairs.epi_num = 1;
  }
  model.SizeHeritLists();
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.herit.var_p = 1.5;
  model._AA_grp = {{{0, 1, 4, 5}, {10, 11, 14, 15}}};
  model._records.resize(1);
  for (TraitRecord& record : model._records) {
    record.AA_eff = {dvector(2, 0.0)};
    record.pairs.epi_aae = {{1.0, -1.0, 0.5, 2.0}};
  }
  model.CalcuQtlHeritGE(0);
  const double w = (1.0 / 8.0) * (1.0 / 8.0);
  const double d = (2 * 2 - 1) * 1.5;
  ASSERT_EQ(model.Record(0).herit.epi_herit_aae.size(), 1u);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.epi_herit_aae[0][1], 2.0 * w / d);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.epi_herit_aae[0][2], 4.25 * w / d);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.epi_herit_aae[0][0], 6.25 * w / d);
  EXPECT_DOUBLE_EQ(model.Record(0).herit.sum_herit_ie, 6.25 * w / d);
}

// The pair block tested by the epistasis stage: the products of the two loci's columns (first
// locus outer), each times every environment indicator (environment outer); a locus of n
// columns with two identical parents is merged first.
TEST(McimMtGeTest, PairBlocksCarryTheEnvironments) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvEpiModel model(&pop, settings);
  model.ImportData(0);
  const std::size_t records = 80;
  matrix A(4, dvector(records, 0.0)), B(2, dvector(records, 0.0));
  for (std::size_t rec = 0; rec < records; ++rec) {
    A[rec % 4][rec] = 1.0;
    B[rec % 2][rec] = 0.5;
  }
  A[3] = A[2];  // parents 3 and 4 alike: three columns remain
  matrix X;
  model.constr_epi_mat(0, A, B, X);
  ASSERT_EQ(X.size(), 2u * 3u * 2u);
  matrix merged = A;
  model.MergeSameParents(merged);
  ASSERT_EQ(merged.size(), 3u);
  for (std::size_t k = 0; k < 2; ++k) {
    for (std::size_t s = 0; s < 3; ++s) {
      for (std::size_t t = 0; t < 2; ++t) {
        for (std::size_t rec = 0; rec < records; ++rec) {
          const double indicator = (rec < 40) == (k == 0) ? 1.0 : 0.0;
          ASSERT_EQ(X[k * 6 + s * 2 + t][rec], indicator * merged[s][rec] * B[t][rec]);
        }
      }
    }
  }
  try {
    model.constr_epi_mat(0, matrix(), B, X);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Empty matrix! MCIM_MT_I::constr_epi_mat");
  }
}

// The split tables of a trait: every kept row and the head, which comes first even when written
// after the rows, stand in the genetic table with their genetic cells, in the environment table
// with their environment cells, and in the rows of record with both; a row without a significant
// effect leaves only its flag 0. Other traits' entries stay as they were.
TEST(McimMtGeTest, SplitTablesKeepEachRowThreeTimes) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvModel model(&pop, settings);
  model._trait_num = 2;
  std::vector<std::vector<std::string>> genetic{{"old 1"}};
  std::vector<std::vector<std::string>> environment{{"old 1"}, {"old 2"}, {"old 3"}};
  std::vector<std::string> both;
  ivector flags;
  const OpenEnvModel::SplitTables tables = model.TraitSplitTables(1, genetic, environment, both);
  ASSERT_EQ(genetic.size(), 2u);
  ASSERT_EQ(environment.size(), 2u);
  EXPECT_EQ(genetic[0], std::vector<std::string>{"old 1"});
  EXPECT_EQ(environment[0], std::vector<std::string>{"old 1"});
  EXPECT_TRUE(environment[1].empty());
  OpenEnvModel::KeepSplitRow(tables, "2-4 ", "A1 ", "A1E1", true, flags);
  OpenEnvModel::KeepSplitRow(tables, "3-1 ", "A2 ", "A2E1", false, flags);
  OpenEnvModel::KeepSplitRow(tables, "5-2 ", "A3 ", "A3E2", true, flags);
  OpenEnvModel::InsertSplitHead(tables, "QTL ", "A ", "AE");
  EXPECT_EQ(genetic[1], (std::vector<std::string>{"QTL A ", "2-4 A1 ", "5-2 A3 "}));
  EXPECT_EQ(environment[1], (std::vector<std::string>{"QTL AE", "2-4 A1E1", "5-2 A3E2"}));
  EXPECT_EQ(both, (std::vector<std::string>{"QTL A AE", "2-4 A1 A1E1", "5-2 A3 A3E2"}));
  EXPECT_EQ(flags, (ivector{1, 0, 1}));
}

// With four parents and two environments the AAE header has 2 x 16 label triples from AA11E1
// to AA44E2, the second parent running fastest, each with "SE" and "P-value".
TEST(McimMtGeTest, EpistasisHeadersOfBothTables) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  OpenEnvEpiModel model(&pop, settings);
  model.ImportData(0);
  model._epi_effect_text.assign(1, {});
  model._epi_effect_text_GE.assign(1, {});
  model._records.resize(1);
  for (TraitRecord& record : model._records) record.pairs.epi_rows = {};
  model.OutputEpiEffectHead(0, 12, 16);
  const std::vector<std::string> aa = Tokens(model._epi_effect_text[0][0]);
  const std::vector<std::string> aae = Tokens(model._epi_effect_text_GE[0][0]);
  ASSERT_EQ(aa.size(), 8u + 16u * 3u);
  ASSERT_EQ(aae.size(), 8u + 32u * 3u);
  EXPECT_EQ(aa[8], "AA11");
  EXPECT_EQ(aa[10], "P-Value");
  EXPECT_EQ(aa[8 + 3 * 15], "AA44");
  EXPECT_EQ(aae[8], "AA11E1");
  EXPECT_EQ(aae[8 + 3], "AA12E1");
  EXPECT_EQ(aae[10], "P-value");
  EXPECT_EQ(aae[8 + 3 * 16], "AA11E2");
  EXPECT_EQ(aae[8 + 3 * 31], "AA44E2");
  EXPECT_EQ(Tokens(model.Record(0).pairs.epi_rows[0]).size(), 8u + 48u * 3u);
}

// A run of the environment model finds the planted QTL of chromosome 1, and its parents' effects
// change their signs between the environments as the mirrored trait has them.
TEST(McimMtGeTest, RunFindsTheQtlWithEffectsOfOppositeSigns) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  settings.epistasis = false;
  settings.gibbs_size = 500;
  OpenEnvModel model(&pop, settings);
  model.Run(50);
  ASSERT_EQ(model.Records().size(), 1u);
  ASSERT_GE(model.Record(0).loci.qtl.size(), 1u);
  EXPECT_EQ(pop.MkChr(model.Record(0).loci.qtl[0].interval), 0);
  const dvector& ae = model.Record(0).effects.qtl_ae[0];
  const std::size_t g = model.Record(0).A_eff[0].size();
  ASSERT_EQ(ae.size(), 2 * g);
  // Parent 1 (effect 2 in E1) against parent 3 (effect -1): their difference turns round.
  ASSERT_GE(g, 3u);
  EXPECT_GT(ae[0] - ae[2], 0.0);
  EXPECT_LT(ae[g] - ae[g + 2], 0.0);
  std::ostringstream result;
  model.OutputResult(result, 4, 15, false, false);
  EXPECT_NE(result.str().find("A4E2"), std::string::npos);
  EXPECT_NE(result.str().find("q^2(ae2)"), std::string::npos);
  EXPECT_NE(result.str().find("Q^2(AE)"), std::string::npos);
}

namespace {

struct OpenDomEnvModel : MCIM_MT_D_GE {
  OpenDomEnvModel(const data* pop, const AnalysisSettings& settings)
      : MCIM(pop, std::make_unique<intv_slct_MT_GE>(pop, settings), settings) {
    SetUpMultiway();
    InitGenotypeIndex();
  }
  using MCIM::_records;
  using MCIM_MT_D_GE::_effect_text;
  using MCIM_MT_D_GE::_effect_text_GE;
};

// The text between the first line equal to key and the next line starting with "_" or the end.
std::string Section(const std::string& result, const std::string& key) {
  const std::size_t start = result.find("\n" + key + "\n");
  if (start == std::string::npos) return "";
  const std::size_t body = start + key.size() + 2;
  const std::size_t end = result.find("\n_", body);
  return result.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
}

}  // namespace

// Both two-table writers put the genetic table, an empty line and the environment table under
// one heading; a trait whose tables have rows always gets that heading.
TEST(McimMtGeTest, TwoTableWritersKeepBothTablesUnderTheirHeading) {
  TwoEnvLines pop;
  AnalysisSettings settings;
  {
    OpenDomEnvModel model(&pop, settings);
    model.ImportData(0);
    model._effect_text.assign(1, {"head A", "row A"});
    model._effect_text_GE.assign(1, {"head AE", "row AE"});
    model._records.resize(1);
    for (TraitRecord& record : model._records) record.effects.effect_rows = {"head", "row"};
    std::ostringstream result;
    model.OutputResult(result, 4, 15, false, false);
    EXPECT_EQ(Section(result.str(), "_QTL_effect"), "head A;\nrow A;\n\nhead AE;\nrow AE;\n\n\n")
        << result.str();
  }
  {
    OpenEnvEpiModel model(&pop, settings);
    model.ImportData(0);
    model._epi_effect_text.assign(1, {"head AA", "row AA"});
    model._epi_effect_text_GE.assign(1, {"head AAE", "row AAE"});
    std::ostringstream result;
    model.OutputResult(result, 4, 15, false, false);
    EXPECT_EQ(Section(result.str(), "_epistasis_effect"),
              "head AA;\nrow AA;\n\nhead AAE;\nrow AAE;\n\n\n")
        << result.str();
    EXPECT_NE(result.str().find("_Configuration_setting_in_computation"), std::string::npos);
  }
}
