// Tests of the individual genotypic values: the values and contributions of the records, the
// tie runs of the sort (an individual once per run, ties at the top in record order and at the
// bottom in reverse), the share of individuals shown and the text with its labels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "settings/analysis_settings.h"

namespace {

using effects_fixture::Cell;
using effects_fixture::FakePopulation;

class IndModel : public effects_fixture::TestModel {
 public:
  using TestModel::TestModel;
};

// Chromosome 1 with markers a1..a4 and chromosome 2 with b1..b3; one QTL in interval 2 ("1-2")
// with additive effect 1.0, so every record's value is its additive coefficient.
class IndividualValues : public effects_fixture::RunSettings {
 protected:
  void SetUp() override {
    pop_.SetMap({{"a1", "a2", "a3", "a4"}, {"b1", "b2", "b3"}}, {{0, 10, 20, 30}, {0, 5, 10}});
  }

  void Records(const std::vector<std::string>& individuals, const dvector& coeff) {
    effects_fixture::TraitRecords trait;
    trait.name = "yield";
    trait.values.assign(individuals.size(), 1.0);
    trait.ind = individuals;
    trait.coeff[{0, 1}] = coeff;
    pop_.traits = {trait};
    model_.Import();
    model_.AddQtl(0, 2, 3.0, 10.0, 14.0);
    model_._records[0].effects.qtl_a = {1.0};
    model_._records[0].effects.qtl_a_p = {0.01};
  }

  static std::string Heading() {
    return Cell("Entry", 12) + Cell("G", 15) + Cell("1-2", 15) + "\n";
  }
  static std::string Row(const std::string& entry, const std::string& value) {
    return Cell(entry, 12) + Cell(value, 15) + Cell(value, 15) + "\n";
  }

  FakePopulation pop_;
  IndModel model_{&pop_};
};

TEST_F(IndividualValues, ShareIsCutNotRounded) {
  model_._settings.display_scale = 0.29;  // 28.999... per cent: "_for_28%"
  Records({"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"},
          {0.1, 0.9, -0.3, 0.5, 0.0, -0.8, 0.7, 0.2, -0.1, 0.4});
  model_.EstimateIndGeno();
  ASSERT_EQ(model_.Records().size(), 1u);
  EXPECT_EQ(model_.Record(0).texts.ind_text,
            "_individual_genotype_value\n\n_general\n"
            "_for_28%_highest_value\n" +
                Heading() + Row("L2", "0.9000") + Row("L7", "0.7000") +
                "\n_for_28%_lowest_value\n" + Heading() + Row("L6", "-0.8000") +
                Row("L3", "-0.3000"));
}

TEST_F(IndividualValues, TiesListEachIndividualOnceInRecordOrderAtTheTop) {
  model_._settings.display_scale = 0.5;
  // I1 has two records of equal value; I2 ties with it; I3 and I4 tie at the bottom.
  Records({"I1", "I1", "I2", "I3", "I4", "I5"}, {1.0, 1.0, 1.0, -1.0, -1.0, 0.0});
  model_.EstimateIndGeno();
  ASSERT_EQ(model_.Record(0).individuals.ind_value.size(), 5u);
  EXPECT_EQ(model_.Record(0).texts.ind_text,
            "_individual_genotype_value\n\n_general\n"
            "_for_50%_highest_value\n" +
                Heading() + Row("I1", "1.0000") + Row("I2", "1.0000") +
                "\n_for_50%_lowest_value\n" + Heading() + Row("I4", "-1.0000") +
                Row("I3", "-1.0000"));
}

TEST_F(IndividualValues, TooFewIndividualsGiveHeadingsOnly) {
  Records({"A", "B", "C", "D", "E", "F", "G", "H", "I"},
          {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
  model_.EstimateIndGeno();
  EXPECT_EQ(model_.Record(0).texts.ind_text,
            "_individual_genotype_value\n\n_general\n"
            "_for_10%_highest_value\n" +
                Heading() + "\n_for_10%_lowest_value\n" + Heading());
}

TEST_F(IndividualValues, FilteredEffectsGiveOneTieRun) {
  model_._settings.display_scale = 1.0;
  Records({"I1", "I2", "I1"}, {0.5, -0.5, 0.2});
  model_._records[0].effects.qtl_a_p = {0.2};  // not significant: the effect becomes 0.0
  model_.EstimateIndGeno();
  EXPECT_EQ(model_.Record(0).individuals.ind_value, (dvector{0.0, 0.0}));
  EXPECT_EQ(model_.Record(0).individuals.ind_qtl_part, (std::vector<dvector>{{0.0, 0.0, 0.0}}));
}

TEST_F(IndividualValues, TraitWithoutQtlHasNoText) {
  Records({"I1", "I2"}, {0.5, -0.5});
  model_.SetQtlLoci(0, {});
  model_._records[0].effects.qtl_a = {};
  model_._records[0].effects.qtl_a_p = {};
  model_.EstimateIndGeno();
  ASSERT_EQ(model_.Records().size(), 1u);
  EXPECT_EQ(model_.Record(0).texts.ind_text, "");
}

TEST_F(IndividualValues, PairLabelsJoinBothLoci) {
  Records({"I1"}, {0.5});
  std::ostringstream os;
  os.setf(std::ios::left, std::ios::adjustfield);
  model_.OutputQtlPairLabel(3, 6, os, 12);
  EXPECT_EQ(os.str(), Cell("1-3^2-2", 12));
}

}  // namespace
