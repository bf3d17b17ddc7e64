// The trait-group example loads as groups of traits, and the multiple-trait selectors find the
// planted QTL on it: the pleiotropic QTL in the group of all traits, the QTL of the first trait
// in the group of the first two. `coravel run` maps every group and writes a block per trait
// with the planted QTL of that trait, numbered across the groups, after its group's
// correlations. The examples with dominance and with two environments get their A, D, AE and DE
// effects, heritabilities by environment and heterosis texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "formats/data_creator.h"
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
  const app_test::Outcome run =
      app_test::RunCoravel({"run", "--map", prefix + ".map", "--data", prefix + ".txt",
                            "--permutations", "100", "--gibbs", "1000", "--result", result},
                           folder, result);
  ASSERT_EQ(run.status, 0) << run.err;
  // The full epistasis model of several traits maps the F2 groups itself.
  EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;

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

// The whitespace-separated words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The lines of the section that starts with the given line, up to its first empty line, in
// every trait block (one entry per trait, empty where the trait has no such section).
std::vector<std::vector<std::string>> Sections(const std::string& result, const std::string& head) {
  std::vector<std::vector<std::string>> sections;
  bool inside = false;
  for (const std::string& line : app_test::Lines(result)) {
    if (line.rfind("_trait ", 0) == 0) {
      sections.emplace_back();
      inside = false;
    } else if (line == head) {
      inside = !sections.empty();
    } else if (line.empty()) {
      inside = false;
    } else if (inside) {
      sections.back().push_back(line);
    }
  }
  return sections;
}

app_test::Outcome RunExample(const std::string& name, app_test::ScratchFolder& folder) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + name;
  const std::string result = folder.File(name + ".crv");
  return app_test::RunCoravel({"run", "--map", prefix + ".map", "--data", prefix + ".txt",
                               "--permutations", "100", "--gibbs", "1000", "--result", result},
                              folder, result);
}

// The dominance example: every trait of the first group has the pleiotropic QTL (chromosome 1,
// 35 cM, planted dominance 1.2) with a significant D near the planted one, q^2(d) in its
// heritabilities and heterosis texts whose better-parent heterosis lies below the mid-parent one.
TEST(TraitGroupExample, DominanceOfTheTraitGroupsAndTheirHeterosis) {
  app_test::ScratchFolder folder;
  const app_test::Outcome run = RunExample("f2_traitgroup_dom", folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
  const auto effects = Sections(run.result, "_QTL_effect");
  ASSERT_EQ(effects.size(), 6u);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    ASSERT_GE(effects[t].size(), 2u);
    EXPECT_EQ(Words(effects[t][0]),
              (std::vector<std::string>{"QTL", "interval", "position", "range", "A", "SE",
                                        "P-Value", "D", "SE", "P-Value", ";"}));
    bool planted = false;
    for (std::size_t row = 1; row < effects[t].size(); ++row) {
      const std::vector<std::string> w = Words(effects[t][row]);
      ASSERT_EQ(w.size(), 11u) << effects[t][row];
      if (w[0].rfind("1-", 0) != 0) continue;
      planted = true;
      // D within three standard errors of the planted 1.2.
      EXPECT_NEAR(std::stod(w[7]), 1.2, 3.0 * std::stod(w[8])) << effects[t][row];
      EXPECT_LT(std::stod(w[9]), 0.05) << effects[t][row];
    }
    EXPECT_TRUE(planted);
  }
  const auto heterosis = Sections(run.result, "_heterosis");
  const auto qtl_heterosis = Sections(run.result, "_QTL_heterosis");
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(heterosis[t].size(), 3u);
    EXPECT_EQ(Words(heterosis[t][0]), (std::vector<std::string>{"Hr", "general"}));
    const std::vector<std::string> mid = Words(heterosis[t][1]);
    const std::vector<std::string> better = Words(heterosis[t][2]);
    ASSERT_EQ(mid.size(), 2u);
    ASSERT_EQ(better.size(), 3u);
    EXPECT_LE(std::stod(better[2]), std::stod(mid[1]));
    ASSERT_FALSE(qtl_heterosis[t].empty());
    EXPECT_EQ(Words(qtl_heterosis[t][0]), (std::vector<std::string>{"QTL", "HMP(q)", "HBP(q)"}));
  }
  EXPECT_EQ(Sections(run.result, "_QTL_heritability")[0].front().find("q^2(d)"), 25u);
  EXPECT_EQ(run.result.find("nan"), std::string::npos);
}

// The heritability rows of every trait block: the values of the columns with the given head.
std::vector<std::vector<double>> HeritColumns(const std::vector<std::string>& section,
                                              const std::vector<std::string>& heads) {
  std::vector<std::vector<double>> columns(heads.size());
  if (section.empty()) return columns;
  const std::vector<std::string> head = Words(section[0]);
  for (std::size_t row = 1; row < section.size(); ++row) {
    const std::vector<std::string> w = Words(section[row]);
    for (std::size_t h = 0; h < heads.size(); ++h) {
      for (std::size_t c = 0; c < head.size() && c < w.size(); ++c) {
        if (head[c] == heads[h]) columns[h].push_back(std::stod(w[c]));
      }
    }
  }
  return columns;
}

// The two-environment examples, mapped with the default settings by the epistasis-by-environment
// models of several traits: the effect tables list AE (and DE) in every environment, each
// QTL's q^2 of an interaction is the sum of its environment shares, and the pleiotropic QTL's
// additive effect rises in E1 and falls in E2 as planted. With dominance the heterosis texts
// have a column per environment.
TEST(TraitGroupExample, EffectsByEnvironmentAndTheirShares) {
  struct Case {
    const char* name;
    std::vector<std::string> head;
    std::vector<std::string> interactions;
    bool dominance;
  } cases[] = {
      {"bc1_traitgroup_env",
       {"QTL", "interval", "position", "range", "A", "SE", "P-Value", "AE1", "SE", "P-Value", "AE2",
        "SE", "P-Value", ";"},
       {"ae"},
       false},
      {"f2_traitgroup_env",
       {"QTL", "interval", "position", "range", "A",       "SE",      "P-Value", "D",
        "SE",  "P-Value",  "AE1",      "SE",    "P-Value", "AE2",     "SE",      "P-Value",
        "DE1", "SE",       "P-Value",  "DE2",   "SE",      "P-Value", ";"},
       {"ae", "de"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_test::ScratchFolder folder;
    const app_test::Outcome run = RunExample(c.name, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // The epistasis-by-environment model of the population maps the groups, without a note.
    EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
    const auto effects = Sections(run.result, "_QTL_effect");
    const auto herit = Sections(run.result, "_QTL_heritability");
    ASSERT_EQ(effects.size(), 6u);
    ASSERT_EQ(herit.size(), 6u);
    const int ae1 = c.dominance ? 10 : 7;
    for (int t = 0; t < 6; ++t) {
      SCOPED_TRACE(t);
      if (effects[t].empty()) continue;
      EXPECT_EQ(Words(effects[t][0]), c.head);
      for (std::size_t row = 1; row < effects[t].size(); ++row) {
        const std::vector<std::string> w = Words(effects[t][row]);
        ASSERT_EQ(w.size(), c.head.size()) << effects[t][row];
        // The pleiotropic QTL in the group of all traits: AE1 above AE2.
        if (t < 3 && w[0].rfind("1-", 0) == 0) {
          EXPECT_GT(std::stod(w[ae1]), std::stod(w[ae1 + 3])) << effects[t][row];
        }
      }
      for (const std::string& kind : c.interactions) {
        const auto columns = HeritColumns(
            herit[t], {"q^2(" + kind + ")", "q^2(" + kind + "1)", "q^2(" + kind + "2)"});
        ASSERT_EQ(columns[0].size(), columns[1].size());
        ASSERT_EQ(columns[0].size(), columns[2].size());
        for (std::size_t q = 0; q < columns[0].size(); ++q) {
          EXPECT_NEAR(columns[1][q] + columns[2][q], columns[0][q], 1.5e-4);
        }
      }
    }
    const auto found = Sections(run.result, "_heterosis");
    for (int t = 0; t < 6; ++t) {
      if (!c.dominance) {
        EXPECT_TRUE(found[t].empty());
        continue;
      }
      ASSERT_EQ(found[t].size(), 3u);
      EXPECT_EQ(Words(found[t][0]), (std::vector<std::string>{"Hr", "e1", "e2"}));
    }
    EXPECT_EQ(run.result.find("nan"), std::string::npos);
  }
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
