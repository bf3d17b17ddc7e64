// The examples of trait groups with epistasis by environment: `coravel run` with the default
// model settings maps the backcross by the epistasis-by-environment model of several traits and
// the F2 by the full epistasis-by-environment model (without high-order epistasis by the
// dominance, epistasis and environment model). Every trait finds the planted main-effect QTL
// with its additive effect above in E1 and below in E2, and the planted pair with its interaction
// positive in E1 and negative in E2; the result file reads back with its effect names, the
// shares of the environments add up to each interaction heritability, and the variance
// components list the totals of the model.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "results/effect_reader.h"
#include "results/result_lines.h"
#include "../app/app_test_files.h"

namespace {

app_test::Outcome RunExample(const std::string& name, const std::vector<std::string>& options,
                             app_test::ScratchFolder& folder) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + name;
  const std::string result = folder.File(name + ".crv");
  std::vector<std::string> args = {"run",           "--map",          prefix + ".map", "--data",
                                   prefix + ".txt", "--permutations", "100",           "--gibbs",
                                   "1000",          "--result",       result};
  args.insert(args.end(), options.begin(), options.end());
  return app_test::RunCoravel(args, folder, result);
}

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

const EffectEntry* Effect(const std::vector<EffectEntry>& effects, const std::string& name) {
  for (const EffectEntry& effect : effects) {
    if (effect.name == name) return &effect;
  }
  return nullptr;
}

bool Covers(const EffectLocus& locus, int chromosome, double position) {
  return locus.chromosome == chromosome && locus.range_low <= position &&
         position <= locus.range_high;
}

struct Case {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> pair_effects;  // the effect names of an epistasis row
  std::string totals;                     // the heading of the heritability totals
  bool pair_heterosis;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TraitGroupEpiEnvRuns : public ::testing::TestWithParam<Case> {};

TEST_P(TraitGroupEpiEnvRuns, FindsThePlantedQtlAndPairWithTheirSignsByEnvironment) {
  const Case& c = GetParam();
  app_test::ScratchFolder folder;
  const app_test::Outcome run = RunExample(c.name, c.options, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Partial 2D genome scan complete!"), std::string::npos);
  CEffectReader reader;
  reader.Read(ResultLines::FromText("result.crv", run.result), 0.05);
  // Groups "1,2" and "2": trait1 and trait2 of the first group, trait2 alone.
  ASSERT_EQ(reader.m_traits.size(), 3u);
  for (std::size_t t = 0; t < reader.m_traits.size(); ++t) {
    SCOPED_TRACE("trait block " + std::to_string(t + 1));
    const TraitEffects& trait = reader.m_traits[t];
    bool qtl_found = false;
    for (const QtlEffectRow& row : trait.qtl) {
      if (!Covers(row.locus, 1, 35.0)) continue;
      qtl_found = true;
      const EffectEntry* ae1 = Effect(row.effects, "AE1");
      const EffectEntry* ae2 = Effect(row.effects, "AE2");
      ASSERT_NE(ae1, nullptr);
      ASSERT_NE(ae2, nullptr);
      EXPECT_GT(ae1->estimate, 0.0);
      EXPECT_LT(ae2->estimate, 0.0);
    }
    EXPECT_TRUE(qtl_found);
    bool pair_found = false;
    for (const EpiEffectRow& row : trait.epistasis) {
      std::vector<std::string> names;
      for (const EffectEntry& effect : row.effects) names.push_back(effect.name);
      EXPECT_EQ(names, c.pair_effects);
      if (!Covers(row.locus_i, 2, 25.0) || !Covers(row.locus_j, 3, 65.0)) continue;
      pair_found = true;
      EXPECT_GT(Effect(row.effects, "AAE1")->estimate, 0.0);
      EXPECT_LT(Effect(row.effects, "AAE2")->estimate, 0.0);
      EXPECT_TRUE(Effect(row.effects, "AAE1")->significant);
    }
    EXPECT_TRUE(pair_found);
  }
  // Every interaction heritability of a pair is the sum of its environment shares.
  for (const std::vector<std::string>& section : Sections(run.result, "_epistasis_heritability")) {
    ASSERT_FALSE(section.empty());
    const std::vector<std::string> head = Words(section[0]);
    for (std::size_t row = 1; row < section.size(); ++row) {
      const std::vector<std::string> cells = Words(section[row]);
      ASSERT_EQ(cells.size(), head.size()) << section[row];
      for (std::size_t col = 0; col + 2 < head.size(); ++col) {
        if (head[col].size() != 8 || head[col].back() != ')' || head[col].rfind("q^2(", 0) != 0 ||
            head[col + 1] != head[col].substr(0, 7) + "1)") {
          continue;
        }
        EXPECT_NEAR(std::stod(cells[col + 1]) + std::stod(cells[col + 2]), std::stod(cells[col]),
                    1.5e-4)
            << head[col];
      }
    }
  }
  const std::vector<std::string> lines = app_test::Lines(run.result);
  int totals = 0;
  for (const std::string& line : lines) totals += line == c.totals ? 1 : 0;
  EXPECT_EQ(totals, 3);
  const auto heterosis = Sections(run.result, "_epistasis_heterosis");
  for (const auto& section : heterosis) {
    if (!c.pair_heterosis) {
      EXPECT_TRUE(section.empty());
      continue;
    }
    ASSERT_FALSE(section.empty());
    EXPECT_EQ(section[0], "QTL_i     QTL_j     Hr(qq)         Hr(qqe1)       Hr(qqe2)       ");
  }
  EXPECT_EQ(run.result.find("nan"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TraitGroupEpiEnvRuns,
    ::testing::Values(
        Case{"bc1_traitgroup_epi_env",
             {},
             {"AA", "AAE1", "AAE2"},
             "Q^2(A)         Q^2(I)         Q^2(A+AA)      Q^2(AE)        Q^2(IE)        "
             "Q^2(AE+AAE)    ",
             false},
        Case{"f2_traitgroup_epi_env",
             {},
             {"AA", "AD", "DA", "DD", "AAE1", "AAE2", "ADE1", "ADE2", "DAE1", "DAE2", "DDE1",
              "DDE2"},
             "Q^2(A)         Q^2(D)         Q^2(I)         Q^2(A+AA)      Q^2(AE)        "
             "Q^2(DE)        Q^2(IE)        Q^2(AE+AAE)    ",
             true},
        Case{"f2_traitgroup_epi_env",
             {"--no-high-order"},
             {"AA", "AAE1", "AAE2"},
             "Q^2(A)         Q^2(D)         Q^2(I)         Q^2(A+AA)      Q^2(AE)        "
             "Q^2(DE)        Q^2(IE)        Q^2(AE+AAE)    ",
             false}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(info.param.name) + (info.param.options.empty() ? "" : "_no_high_order");
    });

}  // namespace
