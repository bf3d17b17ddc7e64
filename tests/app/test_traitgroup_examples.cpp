// The trait-group example loads as groups of traits, and the multiple-trait selectors find the
// planted QTL on it: the pleiotropic QTL in the group of all traits, the QTL of the first trait
// in the group of the first two. `coravel run` maps every group and writes a block per trait
// with the planted QTL of that trait, numbered across the groups, after its group's
// correlations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_files.h"
#include "population/data_creator.h"
#include "population/data_mv.h"
#include "selection/intv_slct_mv_d.h"
#include "settings/analysis_settings.h"

namespace {

TEST(TraitGroupExample, LoadsItsGroupsAndSelectsThePlantedQtl) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";
  AnalysisSettings settings;
  const std::unique_ptr<data> pop =
      data_creator::create(FileDialect::own, prefix + ".map", prefix + ".txt", settings);
  const auto* groups = dynamic_cast<const data_MV*>(pop.get());
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->TraitGroups(), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1}, {2}}));
  EXPECT_EQ(pop->TraitName(0), "trait1, trait2, trait3");

  intv_slct_MV_D selector(pop.get(), settings);
  selector.IntervalSlct(0);
  const std::vector<ivector>& cand = selector.Candidates();
  ASSERT_EQ(cand.size(), 3u);
  auto has = [&](int grp, int interval) {
    return std::find(cand[grp].begin(), cand[grp].end(), interval) != cand[grp].end();
  };
  // Chromosome 1 at 35 cM lies in interval 4 (markers 4 and 5, 30 and 40 cM); chromosome 2 at
  // 55 cM in interval 17 (11 markers a chromosome).
  EXPECT_TRUE(has(0, 4) || has(0, 3) || has(0, 5));
  EXPECT_TRUE(has(1, 17) || has(1, 16) || has(1, 18));
  // Every group's profile runs over every interval.
  for (const dvector& f : selector.IntervalF()) EXPECT_EQ(f.size(), 30u);
}

// The QTL rows of every trait block of a result file: chromosome and support range (cM).
struct TraitQtl {
  int chromosome;
  double low, high;
};
std::vector<std::vector<TraitQtl>> QtlOfEveryTrait(const std::string& result,
                                                   std::vector<std::string>& trait_lines) {
  std::vector<std::vector<TraitQtl>> blocks;
  const std::regex row(R"((\d+)-\d+ +\S+ +\S+ +(\d+\.\d)-(\d+\.\d) .*;)");
  bool in_table = false;
  for (const std::string& line : app_test::Lines(result)) {
    if (line.rfind("_trait ", 0) == 0) {
      trait_lines.push_back(line);
      blocks.emplace_back();
      in_table = false;
    } else if (line == "_QTL_effect") {
      in_table = true;
    } else if (line.empty()) {
      in_table = false;
    } else if (in_table && !blocks.empty()) {
      std::smatch m;
      if (std::regex_match(line, m, row)) {
        blocks.back().push_back({std::stoi(m[1]), std::stod(m[2]), std::stod(m[3])});
      }
    }
  }
  return blocks;
}

TEST(TraitGroupExample, RunMapsEveryGroupAndFindsThePlantedQtlOfEveryTrait) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup";
  app_test::ScratchFolder folder;
  const std::string result = folder.File("groups.crv");
  const app_test::Outcome run = app_test::RunCoravel(
      {"run", "--map", prefix + ".map", "--data", prefix + ".txt", "--permutations", "100",
       "--gibbs", "1000", "--result", result},
      folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Note: the model of several traits MCIM_MV_D_IF is not part of this "
                         "program yet; the trait groups are mapped by MCIM_MV"),
            std::string::npos)
      << run.out;

  std::vector<std::string> trait_lines;
  const std::vector<std::vector<TraitQtl>> found = QtlOfEveryTrait(run.result, trait_lines);
  EXPECT_EQ(trait_lines,
            (std::vector<std::string>{"_trait 1 trait1", "_trait 2 trait2", "_trait 3 trait3",
                                      "_trait 4 trait1", "_trait 5 trait2", "_trait 6 trait3"}));
  ASSERT_EQ(found.size(), 6u);
  // The planted QTL of each trait (chromosome, cM): the pleiotropic one acts on all three.
  const std::vector<std::vector<std::pair<int, double>>> planted = {
      {{1, 35.0}, {2, 55.0}}, {{1, 35.0}}, {{1, 35.0}, {3, 15.0}}};
  for (int block = 0; block < 6; ++block) {
    for (const auto& [chromosome, position] : planted[block % 3]) {
      bool hit = false;
      for (const TraitQtl& q : found[block]) {
        hit = hit || (q.chromosome == chromosome && q.low <= position && position <= q.high);
      }
      EXPECT_TRUE(hit) << trait_lines[block] << ": no QTL on chromosome " << chromosome
                       << " whose range holds " << position << " cM";
    }
  }
  // The two groups of several traits open with their correlation blocks; the third has none.
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = run.result.find(text); at != std::string::npos;
         at = run.result.find(text, at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count("_Phenomenon_correlation_coefficient:\nPhen"), 2u);
  EXPECT_EQ(count("_Genetic_effects_correlation_coefficient:\nGene"), 2u);
  EXPECT_LT(run.result.find("_Phenomenon_correlation_coefficient"),
            run.result.find("_trait 1 trait1"));
  EXPECT_EQ(count("_variance_components"), 6u);
  EXPECT_EQ(count("_QTL_heritability\nQTL       q^2(a)"), 6u);
  EXPECT_EQ(count("_superior_genotype"), 6u);
  EXPECT_EQ(run.result.find("nan"), std::string::npos);
  EXPECT_EQ(run.result.find("inf"), std::string::npos);
}

// The example with planted epistatic pairs is mapped by the additive epistasis model of
// several traits with the default model settings: no note of a stand-in model; every trait of
// the group of all traits reports the pair planted on every trait (chromosome 2 x chromosome 3)
// in its "_epistasis_effect" table and carries the group's "_plot_epistasis" grid.
TEST(TraitGroupExample, EpistasisExampleIsMappedByTheEpistasisModelOfSeveralTraits) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + "bc1_traitgroup_epi";
  app_test::ScratchFolder folder;
  const std::string result = folder.File("groups.crv");
  const app_test::Outcome run =
      app_test::RunCoravel({"run", "--map", prefix + ".map", "--data", prefix + ".txt",
                            "--permutations", "100", "--gibbs", "1000", "--result", result},
                           folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Partial 2D genome scan complete!"), std::string::npos);
  const std::regex pair_row(R"(^2-\d+ +\S+ +\S+ +\S+ +3-\d+ .*;$)");
  std::vector<std::string> blocks;
  for (const std::string& line : app_test::Lines(run.result)) {
    if (line.rfind("_trait ", 0) == 0) blocks.emplace_back();
    if (!blocks.empty()) blocks.back() += line + "\n";
  }
  ASSERT_EQ(blocks.size(), 6u);
  for (int trait = 0; trait < 3; ++trait) {
    SCOPED_TRACE(blocks[trait].substr(0, blocks[trait].find('\n')));
    const std::string& block = blocks[trait];
    const std::size_t table = block.find("_epistasis_effect\n");
    ASSERT_NE(table, std::string::npos);
    bool planted = false;
    std::istringstream rows(block.substr(table));
    for (std::string row; std::getline(rows, row) && !row.empty();) {
      planted = planted || std::regex_match(row, pair_row);
    }
    EXPECT_TRUE(planted);
    EXPECT_NE(block.find("_plot_epistasis\n_critical_value "), std::string::npos);
    EXPECT_NE(block.find("_epistasis_heritability\nQTL_i     QTL_j     q^2(aa)"),
              std::string::npos);
  }
  EXPECT_EQ(run.result.find("nan"), std::string::npos);
}

}  // namespace
