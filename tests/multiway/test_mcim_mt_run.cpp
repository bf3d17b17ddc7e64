// Runs of the additive multiway model on forty four-way inbred lines: the planted QTL with its
// parent-allele effects in the planted order on both roads of estimation (Gibbs sampling and the
// jackknife), the run's own settings switched away from superior genotypes, and the refusal of
// individual genotypic values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "multiway_model_fixture.h"
#include "numerics/error.h"
#include "numerics/random.h"

namespace {

using multiway_test::Lines;
using multiway_test::OpenModel;

// The cells of the first effect row after "_QTL_effect" and its header.
std::vector<std::string> FirstEffectRow(const std::string& result) {
  std::istringstream in(result);
  std::string line;
  while (std::getline(in, line) && line != "_QTL_effect") {
  }
  std::getline(in, line);  // header
  std::getline(in, line);
  std::istringstream row(line.substr(0, line.find(';')));
  std::vector<std::string> cells;
  std::string cell;
  while (row >> cell) cells.push_back(cell);
  return cells;
}

}  // namespace

TEST(McimMtRunTest, FindsThePlantedQtlWithItsParentEffectsOnBothRoads) {
  for (int gibbs : {500, 0}) {
    SCOPED_TRACE("Gibbs sample size " + std::to_string(gibbs));
    Lines pop;
    AnalysisSettings settings;
    settings.epistasis = false;
    settings.gibbs_size = gibbs;
    OpenModel model(&pop, settings);
    model.Run(100);
    ASSERT_EQ(model.Records().size(), 1u);
    ASSERT_GE(model.Record(0).loci.qtl.size(), 1u);
    // The planted QTL sits on the third marker of chromosome 1 (20 cM).
    const Locus& qtl = model.Record(0).loci.qtl[0];
    EXPECT_EQ(pop.MkChr(qtl.interval), 0);
    EXPECT_LE(qtl.range[0], 20.0);
    EXPECT_GE(qtl.range[1], 20.0);
    EXPECT_EQ(model.BlockSizes().size(), model.Record(0).loci.qtl.size());

    std::ostringstream result;
    model.OutputResult(result, 4, 15, true, true);
    const std::vector<std::string> cells = FirstEffectRow(result.str());
    ASSERT_EQ(cells.size(), 4u + 4u * 3u) << result.str();
    double effect[4];
    for (int p = 0; p < 4; ++p) effect[p] = std::stod(cells[4 + 3 * p]);
    // Planted 2, 0, -1, -1: parent 1 highest, parent 2 next, parents 3 and 4 lowest.
    EXPECT_GT(effect[0], effect[1]);
    EXPECT_GT(effect[1], effect[2]);
    EXPECT_GT(effect[1], effect[3]);
    EXPECT_NE(result.str().find("_QTL_heritability"), std::string::npos);
  }
}

TEST(McimMtRunTest, TheRunOwnSettingsPredictNoSuperiorGenotypes) {
  Lines pop;
  AnalysisSettings settings;
  settings.superior_prediction = true;
  OpenModel model(&pop, settings);
  EXPECT_FALSE(model._settings.superior_prediction);
  EXPECT_TRUE(settings.superior_prediction) << "the caller's settings stay as they were";
  std::ostringstream config;
  model.OutputConfig(config, 2);
  EXPECT_NE(config.str().find("Superior Genotype Prediction                      no"),
            std::string::npos)
      << config.str();
}

TEST(McimMtRunTest, IndividualGenotypicValuesAreRefused) {
  Lines pop;
  AnalysisSettings settings;
  settings.individual_genotype = true;
  try {
    OpenModel model(&pop, settings);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "Individual genotypic values of multiway crosses are not available: switch their "
                 "estimation off.");
  }
}
