// Tests of the environment-interaction model: the environment designs at import and the
// refusal of a trait without records in an environment, the scan block, the effect header,
// the interaction heritabilities, the filter and the combined tables of the environments,
// the heritability text and the prediction in every environment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects_fixture.h"
#include "mcim/mcim_ge.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::ErrorText;

// The additive estimates and their predictions per environment of every trait.
TraitColumn<dvector> QtlA(const MCIM& model) {
  return ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(model.Records());
}
TraitColumn<std::vector<dvector>> QtlAE(const MCIM& model) {
  return ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_ae>(model.Records());
}
using effects_fixture::FakePopulation;

// A population with named environments.
class EnvPopulation : public FakePopulation {
 public:
  std::vector<std::string> env_names;
  std::vector<std::string> EnvNames() const override { return env_names; }
};

// The environment model with its lists opened to the tests; it has no selector.
class ModelGE : public MCIM_GE {
 public:
  explicit ModelGE(data* pop, const AnalysisSettings& settings = AnalysisSettings())
      : MCIM(pop, nullptr, settings) {}
  using MCIM::_coeff_var_a;
  using MCIM::_env_num;
  using MCIM::_records;
  using MCIM::_settings;
  using MCIM::_trait_num;
  using MCIM::_x_env;
  using MCIM::SetQtlLoci;
};

class EnvironmentModel : public effects_fixture::RunSettings {
 protected:
  void SetUp() override {
    pop_.SetMap({{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3"}}, {{0, 10, 20, 30}, {0, 5, 10}});
    pop_.env_names = {"E1", "E2"};
    pop_.envs = 2;
  }

  // One trait of four records; the environment labels of the records as given.
  void OneTrait(const std::vector<std::string>& env) {
    effects_fixture::TraitRecords trait;
    trait.name = "yield";
    trait.values = {1.0, 2.0, 3.0, 5.0};
    trait.env = env;
    trait.ind = {"I1", "I1", "I2", "I2"};
    trait.coeff[{0, 1}] = {1.0, -1.0, 0.5, 0.0};
    pop_.traits = {trait};
  }

  EnvPopulation pop_;
  ModelGE model_{&pop_};
};

TEST_F(EnvironmentModel, EnvironmentDesignFollowsTheDataFileOrder) {
  // The first record of the trait is in the second environment of the file.
  OneTrait({"E2", "E1", "E2", "E1"});
  model_.ImportData(0);
  ASSERT_EQ(model_._x_env.size(), 1u);
  EXPECT_EQ(model_._x_env[0], (matrix{{0, 1, 0, 1}, {1, 0, 1, 0}}));

  // The scan block: the additive column of the putative QTL in each environment.
  matrix block;
  model_.CalcuPosCoeff(0, 2, 3.0, block);
  EXPECT_EQ(block, (matrix{{0, -1, 0, 0}, {1, 0, 0.5, 0}}));
}

TEST_F(EnvironmentModel, TraitWithoutRecordsInAnEnvironmentIsRefused) {
  OneTrait({"E1", "E1", "E1", "E1"});
  EXPECT_EQ(ErrorText([&] { model_.ImportData(0); }),
            "Trait yield has no records in environment E2: QTL-by-environment mapping needs "
            "records of every trait in every environment! MCIM_GE::ImportData");
}

TEST_F(EnvironmentModel, EffectHeaderHasOneGroupPerEnvironment) {
  model_._trait_num = 1;
  model_._records.resize(1);
  model_._env_num = 2;
  model_._records[0].effects.effect_rows = {};
  model_.OutputEffectHead(0, 12, 12);
  ASSERT_EQ(model_.Record(0).effects.effect_rows.size(), 1u);
  EXPECT_EQ(model_.Record(0).effects.effect_rows[0],
            Cell("QTL", 10) + Cell("interval", 12) + Cell("position", 12) + Cell("range", 15) +
                Cell("A", 12) + Cell("SE", 12) + Cell("P-Value", 12) + Cell("AE1", 12) +
                Cell("SE", 12) + Cell("P-Value", 12) + Cell("AE2", 12) + Cell("SE", 12) +
                Cell("P-Value", 12));
}

TEST_F(EnvironmentModel, InteractionHeritabilitiesOfThreeEnvironments) {
  model_._trait_num = 1;
  model_._records.resize(1);
  model_._env_num = 3;
  model_.SizeHeritLists();
  model_._records[0].herit.var_p = 2.0;
  model_._coeff_var_a = 0.5;
  model_.SetQtlLoci(0, {{.interval = 2}});
  model_._records[0].effects.qtl_ae = {{0.2, -0.1, -0.1}};
  model_.CalcuVarCompGE(0);
  ASSERT_EQ(model_.Record(0).herit.qtl_herit_ae.size(), 1u);
  const dvector& h = model_.Record(0).herit.qtl_herit_ae[0];
  ASSERT_EQ(h.size(), 4u);
  EXPECT_DOUBLE_EQ(h[0], 0.0075);
  EXPECT_DOUBLE_EQ(h[1], 0.005);
  EXPECT_DOUBLE_EQ(h[2], 0.00125);
  EXPECT_DOUBLE_EQ(h[3], 0.00125);
  EXPECT_DOUBLE_EQ(model_.Record(0).herit.sum_herit_ae, 0.0075);
}

TEST_F(EnvironmentModel, HeritabilityTextListsTheEnvironmentColumns) {
  model_._trait_num = 1;
  model_._records.resize(1);
  model_._env_num = 2;
  model_._records[0].effects.qtl_num = 2;
  model_.SetQtlLoci(0, {{.interval = 2}, {.interval = 5}});
  model_._records[0].effects.qtl_sig = {0, 1};
  model_._records[0].effects.effect_rows = {"header", "row"};
  model_._records[0].herit.qtl_herit_a = {0.1, 0.25};
  model_._records[0].herit.qtl_herit_ae = {{0.0, 0.0, 0.0}, {0.03, 0.01, 0.02}};
  model_.OutputHeritability(4, 15);
  EXPECT_EQ(model_.Record(0).texts.herit_text,
            "_QTL_heritability\n" + Cell("QTL", 10) + Cell("q^2(a)", 15) + Cell("q^2(ae)", 15) +
                Cell("q^2(ae1)", 15) + Cell("q^2(ae2)", 15) + "\n" + Cell("2-1", 10) +
                Cell("0.2500", 15) + Cell("0.0300", 15) + Cell("0.0100", 15) + Cell("0.0200", 15) +
                "\n");
}

TEST_F(EnvironmentModel, FilterKeepsPredictionsAtTheLevelAndCombinesPerEnvironment) {
  model_._settings.sl_effect = 0.05;
  model_._trait_num = 1;
  model_._records.resize(1);
  model_._env_num = 2;
  model_._records[0].effects.qtl_a = {1.0, 2.0};
  model_._records[0].effects.qtl_ae = {{0.3, -0.2}, {0.5, 0.4}};
  model_._records[0].effects.qtl_ae_p = {{0.05, 0.0500001}, {0.01, 0.2}};
  model_.PrepEffectTablesGE();
  model_.FilterEffectsGE();
  EXPECT_EQ(model_.Record(0).effects.qtl_ae, (std::vector<dvector>{{0.3, 0.0}, {0.5, 0.0}}));
  // The interaction tables the model lacks get one empty entry per trait.
  ASSERT_EQ(model_.Records().size(), 1u);
  EXPECT_TRUE(model_.Record(0).effects.qtl_de.empty());

  std::vector<dvector> env1, env2;
  model_.EnvEffectTable(0, QtlA(model_), QtlAE(model_), env1);
  model_.EnvEffectTable(1, QtlA(model_), QtlAE(model_), env2);
  EXPECT_EQ(env1, (std::vector<dvector>{{1.3, 2.5}}));
  // The filtered predictions leave the general estimates alone.
  EXPECT_EQ(env2, (std::vector<dvector>{{1.0, 2.0}}));

  // An interaction table without the environment is a fault, not a read past its end.
  model_._records[0].effects.qtl_ae = {{0.3}, {0.5}};
  EXPECT_EQ(ErrorText([&] { model_.EnvEffectTable(1, QtlA(model_), QtlAE(model_), env2); }),
            "An interaction effect has no prediction for the environment! "
            "MCIM_GE::EnvEffectTable");
}

TEST_F(EnvironmentModel, SuperiorLinesInEveryEnvironment) {
  model_._trait_num = 1;
  model_._records.resize(1);
  model_._env_num = 2;
  model_.SetQtlLoci(0, {{.interval = 2, .position = 0.0}, {.interval = 5, .position = 0.0}});
  model_._records[0].effects.qtl_a = {0.5, -0.2};
  model_._records[0].effects.qtl_a_p = {0.001, 0.001};
  // In environment 2 the first QTL reverses its effect; the second is not significant there.
  model_._records[0].effects.qtl_ae = {{0.1, -0.8}, {0.3, 0.6}};
  model_._records[0].effects.qtl_ae_p = {{0.01, 0.01}, {0.01, 0.3}};
  model_.PredictSuperior();
  EXPECT_DOUBLE_EQ(model_.Record(0).superior.p1_value, 0.3);
  ASSERT_EQ(model_.Record(0).superior.p1_value_env.size(), 2u);
  EXPECT_TRUE(model_.Record(0).superior.by_env);
  EXPECT_DOUBLE_EQ(model_.Record(0).superior.p1_value_env[0], 0.6 + 0.1);
  EXPECT_DOUBLE_EQ(model_.Record(0).superior.p1_value_env[1], -0.3 - 0.2);
  EXPECT_DOUBLE_EQ(model_.Record(0).superior.sl_plus_value_env[0], 0.6 + 0.1);
  EXPECT_DOUBLE_EQ(model_.Record(0).superior.sl_plus_value_env[1], 0.3 + 0.2);
  EXPECT_EQ(model_.Record(0).superior.sl_plus_code_env[0], (ivector{0, 0}));
  EXPECT_EQ(model_.Record(0).superior.sl_plus_code_env[1], (ivector{1, 1}));
  EXPECT_EQ(model_.Record(0).superior.sl_minus_code_env[1], (ivector{0, 0}));
}

TEST_F(EnvironmentModel, IndividualValuesInEveryEnvironment) {
  model_._settings.display_scale = 0.5;
  OneTrait({"E1", "E2", "E1", "E2"});
  model_.ImportData(0);
  model_.SetQtlLoci(0, {{.interval = 2, .position = 3.0, .range = {10.0, 14.0}}});
  model_._records[0].effects.qtl_a = {1.0};
  model_._records[0].effects.qtl_a_p = {0.01};
  model_._records[0].effects.qtl_ae = {{0.5, -0.5}};
  model_._records[0].effects.qtl_ae_p = {{0.01, 0.01}};
  model_.EstimateIndGeno();
  // General values 1, -1, 0.5, 0; environment 1 holds records 0 and 2 with A + AE1 = 1.5,
  // environment 2 records 1 and 3 with A + AE2 = 0.5.
  auto heading = [](const std::string& value) {
    return Cell("Entry", 12) + Cell(value, 15) + Cell("1-2", 15) + "\n";
  };
  auto row = [](const std::string& entry, const std::string& value) {
    return Cell(entry, 12) + Cell(value, 15) + Cell(value, 15) + "\n";
  };
  const std::string expected =
      "_individual_genotype_value\n\n_general\n_for_50%_highest_value\n" + heading("G") +
      row("I1", "1.0000") + row("I2", "0.5000") + "\n_for_50%_lowest_value\n" + heading("G") +
      row("I1", "-1.0000") + row("I2", "0.0000") + "\n\n_environment_1\n_for_50%_highest_value\n" +
      heading("G+GE1") + row("I1", "1.5000") + row("I2", "0.7500") + "\n_for_50%_lowest_value\n" +
      heading("G+GE1") + row("I2", "0.7500") + row("I1", "1.5000") +
      "\n\n_environment_2\n_for_50%_highest_value\n" + heading("G+GE2") + row("I2", "0.0000") +
      row("I1", "-0.5000") + "\n_for_50%_lowest_value\n" + heading("G+GE2") + row("I1", "-0.5000") +
      row("I2", "0.0000");
  ASSERT_EQ(model_.Records().size(), 1u);
  EXPECT_TRUE(model_.Record(0).individuals.by_env);
  EXPECT_EQ(model_.Record(0).texts.ind_text, expected);
}

}  // namespace
