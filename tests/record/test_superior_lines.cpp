// The prediction call sequence every model family runs: which genotype each value is taken of,
// from which genotype each search starts and where values and genotypes go, in general and in
// one environment, with a model whose steps leave a trace of their arguments.
#include <gtest/gtest.h>

#include <numeric>

#include "record/superior_lines.h"

namespace {

// One trait. The value of a genotype is the sum of its codes plus the effects; a search appends
// 7 (highest) or 8 (lowest) to its start genotype and gives the effects +- 100.
struct TraceModel {
  SuperiorGenotypes s;
  void Value(const PredictionField<ivector>& genotype, const double& effects,
             const PredictionField<double>& value, int env) {
    const ivector& codes = EnvSlot(s, genotype, env);
    EnvSlot(s, value, env) = std::accumulate(codes.begin(), codes.end(), 0.0) + effects;
  }
  void Search(const PredictionField<ivector>& start, const double& effects,
              const PredictionField<double>& value, const PredictionField<ivector>& genotype,
              int env, bool highest) {
    ivector codes = EnvSlot(s, start, env);
    codes.push_back(highest ? 7 : 8);
    EnvSlot(s, genotype, env) = codes;
    EnvSlot(s, value, env) = effects + (highest ? 100.0 : -100.0);
  }
};

TraceModel TwoLociTwoEnvironments() {
  TraceModel m;
  m.s.pred_code_p1 = {0, 0};
  m.s.pred_code_p2 = {1, 1};
  m.s.pred_code_f1 = {2, 2};
  for (dvector* v :
       {&m.s.p1_value_env, &m.s.p2_value_env, &m.s.sl_plus_value_env, &m.s.sl_minus_value_env,
        &m.s.f1_value_env, &m.s.sh_plus_value_env, &m.s.sh_minus_value_env}) {
    v->assign(2, -1.0);
  }
  for (std::vector<ivector>* g : {&m.s.sl_plus_code_env, &m.s.sl_minus_code_env,
                                  &m.s.sh_plus_code_env, &m.s.sh_minus_code_env}) {
    g->assign(2, ivector());
  }
  return m;
}

TEST(SuperiorLines, ParentsAndLinesInGeneral) {
  TraceModel m = TwoLociTwoEnvironments();
  PredictSuperiorLines(m, &TraceModel::Value, &TraceModel::Search, 0.5, -1);
  EXPECT_EQ(m.s.p1_value, 0.5);
  EXPECT_EQ(m.s.p2_value, 2.5);
  EXPECT_EQ(m.s.sl_plus_code, (ivector{0, 0, 7}));
  EXPECT_EQ(m.s.sl_minus_code, (ivector{0, 0, 8}));
  EXPECT_EQ(m.s.sl_plus_value, 100.5);
  EXPECT_EQ(m.s.sl_minus_value, -99.5);
  // Nothing of the environments is written.
  EXPECT_EQ(m.s.p1_value_env, (dvector{-1.0, -1.0}));
  EXPECT_EQ(m.s.sl_plus_code_env, (std::vector<ivector>{{}, {}}));
}

TEST(SuperiorLines, HybridsStartFromTheLinesOfTheirEnvironment) {
  TraceModel m = TwoLociTwoEnvironments();
  PredictSuperiorLines(m, &TraceModel::Value, &TraceModel::Search, 0.25, 1);
  PredictSuperiorHybrids(m, &TraceModel::Value, &TraceModel::Search, 0.25, 1);
  EXPECT_EQ(m.s.p1_value_env, (dvector{-1.0, 0.25}));
  EXPECT_EQ(m.s.p2_value_env, (dvector{-1.0, 2.25}));
  EXPECT_EQ(m.s.sl_plus_code_env, (std::vector<ivector>{{}, {0, 0, 7}}));
  EXPECT_EQ(m.s.sl_minus_code_env, (std::vector<ivector>{{}, {0, 0, 8}}));
  EXPECT_EQ(m.s.f1_value_env, (dvector{-1.0, 4.25}));
  EXPECT_EQ(m.s.sh_plus_code_env, (std::vector<ivector>{{}, {0, 0, 7, 7}}));
  EXPECT_EQ(m.s.sh_minus_code_env, (std::vector<ivector>{{}, {0, 0, 8, 8}}));
  EXPECT_EQ(m.s.sh_plus_value_env, (dvector{-1.0, 100.25}));
  EXPECT_EQ(m.s.sh_minus_value_env, (dvector{-1.0, -99.75}));
  // The general entries stay as they were.
  EXPECT_EQ(m.s.p1_value, 0.0);
  EXPECT_TRUE(m.s.sl_plus_code.empty());
  EXPECT_TRUE(m.s.sh_plus_code.empty());
  EXPECT_EQ(m.s.f1_value, 0.0);
}

}  // namespace
