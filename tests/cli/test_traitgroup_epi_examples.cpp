// The F2 trait-group example with planted dominance and epistasis, mapped by `coravel run` with
// the default model settings (the full epistasis model of several traits) and without
// high-order epistasis (the additive-by-additive model): the planted main-effect QTL with the
// signs of its A and D, the pair planted on every trait with the signs of its effects, and the
// texts of the pairs in every trait block.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

const std::string kPrefix = std::string(CORAVEL_EXAMPLES "/") + "f2_traitgroup_epi";

app_test::Outcome RunExample(const std::vector<std::string>& extra,
                             app_test::ScratchFolder& folder) {
  const std::string result = folder.File("groups.crv");
  std::vector<std::string> args = {
      "run",     "--map", kPrefix + ".map", "--data", kPrefix + ".txt", "--permutations", "100",
      "--gibbs", "1000",  "--result",       result};
  args.insert(args.end(), extra.begin(), extra.end());
  return app_test::RunCoravel(args, folder, result);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The trait blocks of a result file, each from its "_trait" line to the next.
std::vector<std::vector<std::string>> TraitBlocks(const std::string& result) {
  std::vector<std::vector<std::string>> blocks;
  for (const std::string& line : app_test::Lines(result)) {
    if (line.rfind("_trait ", 0) == 0) blocks.emplace_back();
    if (!blocks.empty()) blocks.back().push_back(line);
  }
  return blocks;
}

// The rows of the section of a block that starts with the given line (without its header).
std::vector<std::vector<std::string>> SectionRows(const std::vector<std::string>& block,
                                                  const std::string& head) {
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  bool header = false;
  for (const std::string& line : block) {
    if (line == head) {
      inside = true;
      header = true;
    } else if (line.empty()) {
      inside = false;
    } else if (inside && header) {
      header = false;
    } else if (inside) {
      rows.push_back(Words(line));
    }
  }
  return rows;
}

// A locus of a row ("2-3", names, position, "low-high"): on the chromosome with the cM inside
// its support range.
bool LocusHolds(const std::vector<std::string>& row, std::size_t at, int chromosome, double cm) {
  if (row.size() < at + 4 || row[at].rfind(std::to_string(chromosome) + "-", 0) != 0) return false;
  const std::string& range = row[at + 3];
  const std::size_t dash = range.find('-', 1);
  return std::stod(range.substr(0, dash)) <= cm && cm <= std::stod(range.substr(dash + 1));
}

struct Case {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> pair_effects;
};

// Planted on trait 1 (examples/f2_traitgroup_epi.truth.txt): chromosome 1 at 35 cM with A 0.8
// and D 0.6; the pair chromosome 2 at 25 cM x chromosome 3 at 65 cM with AA 0.9, AD 0.8,
// DA -0.8, DD 1.2. The first block is trait 1 in the group of all traits.
TEST(TraitGroupEpistasisExample, FindsThePlantedQtlAndPairWithTheirSigns) {
  const Case cases[] = {{"MCIM_MV_D_IF", {}, {"AA", "AD", "DA", "DD"}},
                        {"MCIM_MV_D_I", {"--no-high-order"}, {"AA"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_test::ScratchFolder folder;
    const app_test::Outcome run = RunExample(c.options, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Note:"), std::string::npos) << run.out;
    const std::vector<std::vector<std::string>> blocks = TraitBlocks(run.result);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0][0], "_trait 1 trait1");
    EXPECT_EQ(blocks[5][0], "_trait 6 trait3");

    bool qtl = false;
    for (const std::vector<std::string>& row : SectionRows(blocks[0], "_QTL_effect")) {
      if (!LocusHolds(row, 0, 1, 35.0)) continue;
      qtl = true;
      ASSERT_EQ(row.size(), 11u);
      EXPECT_GT(std::stod(row[4]), 0.0);  // A
      EXPECT_GT(std::stod(row[7]), 0.0);  // D
    }
    EXPECT_TRUE(qtl) << run.result;

    bool pair = false;
    for (const std::vector<std::string>& row : SectionRows(blocks[0], "_epistasis_effect")) {
      if (!LocusHolds(row, 0, 2, 25.0) || !LocusHolds(row, 4, 3, 65.0)) continue;
      pair = true;
      ASSERT_EQ(row.size(), 8 + 3 * c.pair_effects.size() + 1);  // and the closing ";"
      const double planted_signs[] = {1.0, 1.0, -1.0, 1.0};
      for (std::size_t e = 0; e < c.pair_effects.size(); ++e) {
        EXPECT_GT(planted_signs[e] * std::stod(row[8 + 3 * e]), 0.0) << c.pair_effects[e];
      }
    }
    EXPECT_TRUE(pair) << run.result;

    // Every trait block holds its heterosis texts; the pairs' heterosis comes with the full
    // model only.
    const std::string text = run.result;
    const bool full = c.pair_effects.size() == 4;
    EXPECT_EQ(text.find("_epistasis_heterosis\n") != std::string::npos, full);
    std::string head = "_epistasis_heritability\nQTL_i     QTL_j     q^2(aa)        ";
    if (full) head += "q^2(ad)        q^2(da)        q^2(dd)        ";
    EXPECT_NE(text.find(head + "\n"), std::string::npos);
    EXPECT_NE(text.find("Q^2(A)         Q^2(D)         Q^2(I)         Q^2(A+AA)      \n"),
              std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
  }
}

}  // namespace
