// Result files changed in one place so that every line still reads while the file means
// something else, each refused with the line of the change and what is wrong: every key of the
// format misspelt by a letter or in another case, a configuration label misspelt or a line of
// another section in the configuration, a trait or test point number that is not whole, a
// trait without its name, a variance share outside 0 to 1, a heritability below 0 outside the
// additive shares of a multiway dominance model, a heterosis row renamed, an
// individual genotypic value that is not the sum of its contributions, a peak list with inf or
// a negative position, a QTL label that names a chromosome the map lacks, and a peak off its
// chromosome. The sources are the results of example runs (tests/data/results_meaning/,
// tests/data/results/ and the stored results).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "numerics/error.h"
#include "numerics/word_suggestion.h"
#include "population/input_checks.h"
#include "results/coravel_doc.h"
#include "results/result_keys.h"

namespace {

const std::string kBc1 = CORAVEL_TEST_DATA "/results_meaning/bc1.crv";
const std::string kF2Epi = CORAVEL_TEST_DATA "/results/f2_epi_whole.crv";
// A multiway dominance model with environments, as `run` writes it with --permutations 0 and
// --gibbs 0: its QTL 3-8 has the additive heritability -0.0165.
const std::string kMultiwayDominance = CORAVEL_TEST_DATA "/results/multiway4_dom_env_p0_g0.crv";
const std::string kStored = CORAVEL_TEST_DATA "/../example_results/";

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReportError(const std::string& text) {
  try {
    ReadResult(ResultLines::FromText("damaged.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// The line (from 1) where the text holds what first.
std::size_t LineOf(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  return at == std::string::npos
             ? 0
             : static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Change {
  const char* source;
  const char* from;     // the text changed (its first occurrence)
  const char* to;       // a leading line end marks a text at the start of a line
  const char* problem;  // a part of the message after the line
  std::size_t line;     // the line named, when it is not the line of the change
};

TEST(ResultDomains, EveryChangeIsRefusedWithItsLine) {
  const std::string bc1_triplet = kStored + "bc1_triplet.allpeaks.crv";
  const std::string bc1_epi_env = kStored + "bc1_epi_env.own.crv";
  const std::string f2_indiv = kStored + "f2_epi.indiv.own.crv";
  const Change cases[] = {
      {kBc1.c_str(), "Walk Speed     ", "Wilk Speed     ",
       "the line \"Wilk Speed                      ... (60 characters)\" is no line of the "
       "configuration section: no run writes a setting of that name there.",
       0},
      {kBc1.c_str(), "Testing Window", "1-4       0.3257\nTesting Window",
       "the line \"1-4       0.3257\" is no line of the configuration section", 0},
      {kBc1.c_str(), "_trait 1 trait1", "_trait 1.01 trait1",
       "the trait number \"1.01\" of the line \"_trait 1.01 trait1\" is no whole number as a run "
       "writes it (digits alone).",
       0},
      {kBc1.c_str(), "_trait 1 trait1", "_trait 1",
       "the line \"_trait 1\" names no trait after its number: the name of trait 1 is lost.", 0},
      {kBc1.c_str(), "_interval 1 2 3 4 5", "_interval 1 2 3 4.01 5",
       "\"4.01\" is no test point number.", 0},
      {bc1_epi_env.c_str(), "\n0.4628         0.5372", "\n1.4628         0.5372",
       "the cell \"1.4628\" under \"V(G)/V(P)\" of the table \"_variance_components\" is no share "
       "of the phenotypic variance (0 to 1).",
       0},
      {bc1_epi_env.c_str(), "0.4628         0.5372", "0.4628         -0.0372",
       "the cell \"-0.0372\" under \"V(GE+e)/V(P)\" of the table \"_variance_components\" is no "
       "share of the phenotypic variance (0 to 1).",
       0},
      {kBc1.c_str(), "3-8       0.1802", "3-8       -0.1802",
       "the cell \"-0.1802\" under \"q^2(a)\" of the table \"_QTL_heritability\" is no share "
       "of the phenotypic variance (from 0; only the additive heritabilities of a multiway "
       "dominance model fall below 0).",
       0},
      {kBc1.c_str(), "\n0.5059", "\n-0.5059",
       "the cell \"-0.5059\" under \"Q^2(A)\" of the table \"_variance_components\" is no share "
       "of the phenotypic variance (from 0;",
       0},
      // In a multiway dominance model only the additive shares fall below 0.
      {kMultiwayDominance.c_str(), "-0.0165        0.0193", "-0.0165        -0.0193",
       "the cell \"-0.0193\" under \"q^2(d)\" of the table \"_QTL_heritability\" is no share "
       "of the phenotypic variance (from 0;",
       0},
      {kMultiwayDominance.c_str(), "0.0251         0.0283", "0.0251         -0.0283",
       "the cell \"-0.0283\" under \"Q^2(D)\" of the table \"_variance_components\" is no share",
       0},
      {kF2Epi.c_str(), "better parent  -1.2220", "mid-parent     -1.2220",
       "the row \"mid-parent     -1.2220        \" of the table \"_heterosis\" stands where its "
       "row \"better parent\" stands.",
       0},
      {f2_indiv.c_str(), "I071        1.2567", "I071        1.2667",
       "the genotypic value \"1.2667\" under \"G\" of the table \"_for_100%_highest_value\" is "
       "not the sum 1.2567 of the contributions of its loci.",
       0},
      {bc1_triplet.c_str(), "1-4       C1M04-C1M05    30.0        45.12",
       "1-4       C1M04-C1M05    30.0        inf",
       "the F cell \"inf\" is no F value (a number from 0 to 1e+100).", 0},
      {bc1_triplet.c_str(), "1-4       C1M04-C1M05    30.0        45.12",
       "1-4       C1M04-C1M05    -3.0        45.12",
       "the position cell \"-3.0\" is no position on a chromosome (a finite number of cM from "
       "0).",
       0},
      {bc1_triplet.c_str(), "1-4       C1M04-C1M05    30.0        45.12",
       "2-4       C1M04-C1M05    30.0        45.12",
       "the QTL \"1-4\" names the interval \"C1M04-C1M05\", which line 3703 labels \"2-4\": a "
       "label "
       "and its flanking markers disagree.",
       3715},
  };
  for (const Change& change : cases) {
    std::string text = TextOf(change.source);
    const std::size_t at = text.find(change.from);
    ASSERT_NE(at, std::string::npos) << change.from;
    text.replace(at, std::string(change.from).size(), change.to);
    const std::size_t line = change.line != 0       ? change.line
                             : change.to[0] == '\n' ? LineOf(text, change.to) + 1
                                                    : LineOf(text, change.to);
    const std::string error = ReportError(text);
    EXPECT_NE(error.find("\"damaged.crv\", line " + std::to_string(line) + ": " + change.problem),
              std::string::npos)
        << change.to << "\n"
        << error;
  }
}

// Every key line of results that together hold every key a run writes, with its key misspelt
// by one letter (changed, lost, added or swapped) or in another case, is refused with its
// line and the key it was meant to be.
TEST(ResultDomains, EveryMisspeltKeyIsRefusedWithTheNearestKey) {
  const std::vector<std::string> sources = {
      kBc1,
      kF2Epi,
      kStored + "bc1_triplet.allpeaks.crv",
      kStored + "dh_snp_triplet.indiv.own.crv",
      kStored + "multiway4_dom_env.own.crv",
      kStored + "f2_traitgroup_epi_env.indiv.own.crv",
      kStored + "bc1_traitgroup_epi.allpeaks.crv",
      kStored + "multiway8_epi.own.crv",
  };
  std::set<std::string> keys_tried;
  for (const std::string& source : sources) {
    const std::string original = TextOf(source);
    std::istringstream in(original);
    std::size_t line = 0;
    std::size_t offset = 0;
    for (std::string text; std::getline(in, text); offset += text.size() + 1) {
      ++line;
      if (text.empty() || text[0] != '_') continue;
      const std::string key = text.substr(0, text.find_first_of(" \t;"));
      if (!IsResultKey(key) || !keys_tried.insert(key).second) continue;
      std::string swapped = key;
      std::swap(swapped[1], swapped[2]);
      std::string upper = key;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::string typos[] = {key.substr(0, key.size() - 1) + "q",
                                   key.substr(0, 1) + key.substr(2), key + "s", swapped, upper};
      for (const std::string& typo : typos) {
        if (typo == key || IsResultKey(typo)) continue;
        std::string damaged = original;
        damaged.replace(offset, key.size(), typo);
        // The key meant, or one as near (a letter off "_interval_y" may mean "_interval_x").
        const std::string meant = NearestResultKey(typo);
        EXPECT_LE(EditDistance(Lower(typo), Lower(meant)), EditDistance(Lower(typo), Lower(key)))
            << typo;
        EXPECT_EQ(ReportError(damaged), "The result file \"damaged.crv\", line " +
                                            std::to_string(line) + ": the word \"" +
                                            input_checks::Excerpt(typo) +
                                            "\" is no key of a result file (did you mean \"" +
                                            meant + "\"?): its section would be passed over.")
            << source;
      }
    }
  }
  EXPECT_GE(keys_tried.size(), 40u);
}

// What the writers can write reads: a heritability is a squared effect times a variance over
// V(P), so an estimate that explains more than V(P) writes a share above 1 (and a total above 1
// with it), and a multiway dominance model writes a negative additive share where the dominance
// effects outweigh the additive one (q^2(a), and Q^2(A) and Q^2(A+AA) over it, Q^2(A+AA) being
// Q^2(A) plus Q^2(I) with additive epistasis).
TEST(ResultDomains, EveryShareTheWritersWriteReads) {
  struct Edit {
    const char* from;
    const char* to;
  };
  struct Share {
    const std::string& source;
    std::vector<Edit> edits;
  };
  const Share cases[] = {
      {kBc1, {{"\n0.5059", "\n1.5059"}, {"3-8       0.1802", "3-8       1.1802"}}},
      {kMultiwayDominance,
       {{"0.0251         0.0283         0.0207         0.0458",
         "-0.0251        0.0283         0.0207         -0.0044"}}},
      {kMultiwayDominance, {{"2-4       0.0417", "2-4       -2.0417"}}},
      {kMultiwayDominance, {}},
  };
  for (const Share& share : cases) {
    std::string text = TextOf(share.source);
    for (const Edit& edit : share.edits) {
      const std::size_t at = text.find(edit.from);
      ASSERT_NE(at, std::string::npos) << edit.from;
      text.replace(at, std::string(edit.from).size(), edit.to);
    }
    EXPECT_EQ(ReportError(text), "") << (share.edits.empty() ? "" : share.edits[0].to);
  }
}

TEST(ResultDomains, TheNumberedKeysAreKeys) {
  EXPECT_TRUE(IsResultKey("_environment_12"));
  EXPECT_TRUE(IsResultKey("_for_50%_lowest_value"));
  EXPECT_FALSE(IsResultKey("_for_50%_lowst_value"));
  EXPECT_EQ(NearestResultKey("_for_50%_lowst_value"), "_for_50%_lowest_value");
  EXPECT_EQ(NearestResultKey("_Plot_QTL"), "_plot_QTL");
  EXPECT_EQ(NearestResultKey("_nothing_of_the_kind"), "");
}

// A peak of the one-dimensional scan beyond the end of its chromosome, or a QTL label that
// names a chromosome the map lacks, is refused by `plot` with its line.
TEST(ResultDomains, APeakOffItsChromosomeAndALabelOffTheMapAreRefusedOnTheMap) {
  const std::string source = kStored + "bc1_triplet.allpeaks.crv";
  struct PlotChange {
    const char* from;
    const char* to;
    const char* problem;
  };
  const PlotChange cases[] = {
      {"1-4       C1M04-C1M05    30.0        45.12", "1-4       C1M04-C1M05    330.0       45.12",
       "the QTL \"1-4\" lies at 330.0 cM (range 330.0-330.0), off its chromosome 1 of"},
      // A chromosome the scan of the file does not have: refused from the file alone.
      {"\n1-4       ", "\n9-4       ",
       "the QTL cell \"9-4\" of a row of the table \"_all_peaks_1D\" names chromosome 9, where "
       "the scan of the trait covers 4 chromosomes: it is no locus of the file."},
  };
  const app_test::ScratchFolder folder;
  for (const PlotChange& change : cases) {
    std::string text = TextOf(source);
    std::size_t at = text.find(change.from);
    ASSERT_NE(at, std::string::npos) << change.from;
    // Every row of the file that names the locus changes with it.
    while (at != std::string::npos) {
      text.replace(at, std::string(change.from).size(), change.to);
      at = text.find(change.from, at + 1);
    }
    const std::string path = folder.Write("changed.crv", text);
    CCoravelDoc document;
    document.SetResultPath(path);
    document.m_strMapPath = CORAVEL_EXAMPLES "/bc1_triplet.map";
    document.m_strDataPath = CORAVEL_EXAMPLES "/bc1_triplet.txt";
    document.LoadPopulation();
    std::string error;
    try {
      document.LoadResult();
      document.CheckResultOnMap();
    } catch (const Error& caught) {
      error = caught.what();
    }
    const std::string to = change.to[0] == '\n' ? std::string(change.to).substr(1) : change.to;
    const std::string expected =
        "line " + std::to_string(LineOf(text, "\n" + to) + 1) + ": " + change.problem;
    EXPECT_NE(error.find(expected), std::string::npos) << expected << "\n" << error;
  }
}

}  // namespace
