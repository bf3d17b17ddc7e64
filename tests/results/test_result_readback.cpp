// End-to-end tests of reading results back: every example of examples/ is mapped with small
// settings, and its result file is read as the desktop shell reads it. The plot records and the
// effect tables must hold what the file's text holds (statuses, test point counts, every effect
// row with its cells), a copy with Windows line ends must read the same, `coravel report` must
// write the result without its plot sections, and damaged copies must give an error that names
// the line, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "results/coravel_doc.h"
#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::ReadWhole;
using app_test::RunCoravel;
using app_test::WriteWhole;

// The examples: every "<name>.truth.txt" of examples/.
std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(CORAVEL_EXAMPLES)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".truth.txt";
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Small settings: enough permutations for the 0.05 level and a short Gibbs chain. The second set
// also lists every peak, widens the cells and shows effects only at a level of three decimals.
const std::vector<std::string> kFast = {"--permutations", "100", "--gibbs", "1000"};
const std::vector<std::string> kFastVariant = {
    "--permutations", "100", "--gibbs",     "1000", "--show-all-peaks",
    "--precision",    "6",   "--sl-effect", "0.005"};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find(';')));
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// What the text of one trait block holds, read plainly from its lines.
struct WrittenTrait {
  std::vector<std::string> sections;  // first words of the lines that open sections
  std::size_t profile_points = 0;     // "_interval" ("_marker") entries of the first profile
  std::size_t qtl_points = 0;         // "_interval" entries of "_plot_QTL"
  std::size_t epi_x = 0, epi_y = 0;
  std::size_t triplet_grids = 0;        // "_plot_triplet" sections
  std::size_t triplet_grid_values = 0;  // F values of those sections
  std::vector<std::vector<std::string>> qtl_rows, epi_rows, tri_rows;
  std::vector<std::string> qtl_header, epi_header, tri_header;
  bool Has(const std::string& key) const {
    return std::find(sections.begin(), sections.end(), key) != sections.end();
  }
};

std::vector<WrittenTrait> WrittenTraits(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<WrittenTrait> traits;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (words.empty()) continue;
    if (words[0] == "_trait") traits.emplace_back();
    if (traits.empty() || words[0] == "_Configuration_setting_in_computation") continue;
    WrittenTrait& trait = traits.back();
    const std::string& key = words[0];
    if (key.rfind("_plot", 0) == 0 || key == "_QTL_effect" || key == "_epistasis_effect" ||
        key == "_triplet_interaction_effect") {
      trait.sections.push_back(key);
    }
    // The three-locus form of "_plot_epistasis" (its fifth line "_interval_z") is a grid as
    // "_plot_triplet" is.
    const bool grid_3d =
        key == "_plot_triplet" ||
        (key == "_plot_epistasis" && i + 4 < lines.size() && lines[i + 4].rfind("_interval_z", 0) == 0);
    if (grid_3d) {
      ++trait.triplet_grids;
      // Eight lines of critical value, axes and distances, then blocks of value lines.
      for (std::size_t r = i + 8; r < lines.size() && !(lines[r].empty() && lines[r - 1].empty());
           ++r) {
        trait.triplet_grid_values += Words(lines[r]).size();
      }
    }
    if (key == "_plot_interval" || key == "_plot_marker")
      trait.profile_points = Words(lines[i + 2]).size() - 1;
    if (key == "_plot_QTL") trait.qtl_points = Words(lines[i + 2]).size() - 1;
    if (key == "_plot_epistasis" && !grid_3d) {
      trait.epi_x = Words(lines[i + 2]).size() - 1;
      trait.epi_y = Words(lines[i + 3]).size() - 1;
    }
    if (key == "_QTL_effect" || key == "_epistasis_effect" ||
        key == "_triplet_interaction_effect") {
      auto& rows = key == "_QTL_effect"         ? trait.qtl_rows
                   : key == "_epistasis_effect" ? trait.epi_rows
                                                : trait.tri_rows;
      (key == "_QTL_effect"         ? trait.qtl_header
       : key == "_epistasis_effect" ? trait.epi_header
                                    : trait.tri_header) = Words(lines[i + 1]);
      std::vector<std::string>& header = key == "_QTL_effect"         ? trait.qtl_header
                                         : key == "_epistasis_effect" ? trait.epi_header
                                                                      : trait.tri_header;
      const std::size_t first = rows.size();
      std::size_t r = i + 2;
      for (; r < lines.size() && !lines[r].empty() && lines[r][0] != '_'; ++r) {
        rows.push_back(Words(lines[r]));
      }
      // A further table after one empty line whose header starts like the first continues the
      // rows: its effect columns follow theirs.
      const std::size_t loci_cells = key == "_QTL_effect" ? 4 : key == "_epistasis_effect" ? 8 : 12;
      while (r + 1 < lines.size() && lines[r].empty() && !Words(lines[r + 1]).empty() &&
             Words(lines[r + 1])[0] == header[0]) {
        const std::vector<std::string> more = Words(lines[r + 1]);
        header.insert(header.end(), more.begin() + static_cast<long>(loci_cells), more.end());
        std::size_t row = first;
        for (r += 2; r < lines.size() && !lines[r].empty() && lines[r][0] != '_'; ++r, ++row) {
          const std::vector<std::string> cells = Words(lines[r]);
          if (row < rows.size()) {
            rows[row].insert(rows[row].end(), cells.begin() + static_cast<long>(loci_cells),
                             cells.end());
          }
        }
      }
    }
  }
  return traits;
}

// The report as the result file's blocks describe it: the lines that begin with the plot keys
// "_plot_interval", "_plot_QTL" or "_plot_epistasis" and the lines after them up to an empty
// line (for the three-locus "_plot_epistasis", whose grid blocks are parted by empty lines, up to
// two empty lines) are left out; every other block, "_plot_marker" and "_plot_triplet" sections
// too, is preceded by an empty line.
std::string ExpectedReport(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::string report;
  std::size_t i = 0;
  while (i < lines.size()) {
    const bool plot = lines[i].rfind("_plot_interval", 0) == 0 ||
                      lines[i].rfind("_plot_QTL", 0) == 0 ||
                      lines[i].rfind("_plot_epistasis", 0) == 0;
    if ((lines[i] == "_plot_epistasis" && i + 4 < lines.size() &&
         lines[i + 4].rfind("_interval_z", 0) == 0)) {
      while (i < lines.size() && !(lines[i].empty() && lines[i - 1].empty())) ++i;
      ++i;
      continue;
    }
    if (!plot) report += '\n';
    while (i < lines.size() && !lines[i].empty()) {
      if (!plot) report += lines[i] + '\n';
      ++i;
    }
    ++i;
  }
  return report;
}

void ExpectEffectsWritten(const std::vector<std::string>& header,
                          const std::vector<std::string>& cells, int loci,
                          const std::vector<EffectEntry>& effects) {
  const std::size_t first = 4 * static_cast<std::size_t>(loci);
  ASSERT_EQ(effects.size() * 3, cells.size() - first);
  for (std::size_t e = 0; e < effects.size(); ++e) {
    EXPECT_EQ(effects[e].name, header[first + 3 * e]);
    EXPECT_DOUBLE_EQ(effects[e].estimate, std::stod(cells[first + 3 * e]));
    EXPECT_DOUBLE_EQ(effects[e].se, std::stod(cells[first + 3 * e + 1]));
    EXPECT_DOUBLE_EQ(effects[e].p_value, std::stod(cells[first + 3 * e + 2]));
  }
}

void ExpectLocusWritten(const std::vector<std::string>& cells, int at, const EffectLocus& locus) {
  EXPECT_EQ(std::to_string(locus.chromosome) + "-" + std::to_string(locus.interval), cells[at]);
  EXPECT_EQ(locus.markers, cells[at + 1]);
}

class ResultReadback : public app_test::SuiteRunsTest,
                       public ::testing::WithParamInterface<std::string> {
 protected:
  const Outcome& Mapped(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"run"};
    for (const std::string& arg : app_test::ExampleFiles(GetParam(), "own")) args.push_back(arg);
    args.insert(args.end(), options.begin(), options.end());
    // The SNP triplet example with environments: a walk of 1 cM puts two test points in each
    // of its 2 cM intervals, and its triplet grid of 44 points a side (2,000 lines whose reading
    // costs seconds, read some 150 times by the damaged copies) set the length of the whole
    // suite; one point per interval writes every section of its file in a grid of 22 a side.
    if (GetParam() == "dh_snp_triplet_env") args.insert(args.end(), {"--walk-speed", "2"});
    return Run(args);
  }
};

bool ModelStillToCome(const Outcome& outcome) {
  return outcome.status != 0 &&
         outcome.err.find("is not part of this program yet") != std::string::npos;
}

// The triplet models take additive populations only: the F2 triplet example is refused.
bool RefusedByDesign(const Outcome& outcome) {
  return outcome.status != 0 &&
         outcome.err.find("Invalid triplet interaction model selection!") != std::string::npos;
}

#define REQUIRE_MAPPED(outcome)                                                              \
  do {                                                                                       \
    if (ModelStillToCome(outcome)) GTEST_SKIP() << "model still to come: " << (outcome).err; \
    if (RefusedByDesign(outcome)) GTEST_SKIP() << "refused by design: " << (outcome).err;    \
    ASSERT_EQ((outcome).status, 0) << (outcome).err;                                         \
  } while (false)

// The plot records and effect tables of the result hold what its text holds, and the report is
// the text without the plot sections.
void ExpectReadAsWritten(const std::string& text, double level) {
  const std::vector<WrittenTrait> written = WrittenTraits(text);
  const ParsedResult parsed = ReadResult(ResultLines::FromText("result.crv", text));
  ASSERT_FALSE(written.empty());
  ASSERT_EQ(parsed.plots.size(), written.size());
  ASSERT_EQ(parsed.effects->m_traits.size(), written.size());
  EXPECT_DOUBLE_EQ(parsed.effect_level, level);
  for (std::size_t t = 0; t < written.size(); ++t) {
    SCOPED_TRACE("trait " + std::to_string(t + 1));
    const CPlotData& plot = parsed.plots[t];
    const WrittenTrait& w = written[t];
    // Multiway crosses write the marker-pair scan in place of the interval-pair scan.
    const bool interaction =
        w.Has("_plot_interval_interaction") || w.Has("_plot_marker_interaction");
    const int status = w.Has("_plot_epistasis") ? CPlotData::kWithEpistasis
                       : interaction            ? CPlotData::kWithInteraction
                                                : CPlotData::kProfilesOnly;
    EXPECT_EQ(plot.m_nStatus, status);
    EXPECT_EQ(static_cast<std::size_t>(plot.m_nIntervalCount), w.profile_points);
    EXPECT_EQ(plot.m_pIntervalIndex.size(), w.profile_points);
    EXPECT_EQ(static_cast<std::size_t>(plot.m_nQTLCount), w.qtl_points);
    EXPECT_EQ(static_cast<std::size_t>(plot.m_nEpiRows), w.epi_x);
    EXPECT_EQ(static_cast<std::size_t>(plot.m_nEpiCols), w.epi_y);
    if (plot.m_bHasInteraction) {
      EXPECT_EQ(plot.m_nInteractionRows, plot.m_nIntervalCount);
    }

    // Every row written has an effect significant at the level of the file: all are kept.
    const TraitEffects& effects = parsed.effects->m_traits[t];
    ASSERT_EQ(effects.qtl.size(), w.qtl_rows.size());
    ASSERT_EQ(effects.epistasis.size(), w.epi_rows.size());
    ASSERT_EQ(effects.triplets.size(), w.tri_rows.size());
    EXPECT_EQ(effects.has_effects,
              !w.qtl_rows.empty() || !w.epi_rows.empty() || !w.tri_rows.empty());
    // The grids of the three-dimensional scan: one per section, each as large as its axes.
    ASSERT_EQ(plot.m_tripletGrids.size(), w.triplet_grids);
    EXPECT_EQ(plot.m_bHasTripletGrid, w.triplet_grids > 0);
    std::size_t grid_values = 0;
    for (const TripletGrid& grid : plot.m_tripletGrids) {
      EXPECT_EQ(grid.f.size(), grid.interval[2].size());
      for (const auto& block : grid.f) {
        EXPECT_EQ(block.size(), grid.interval[1].size());
        for (const auto& line : block) {
          EXPECT_EQ(line.size(), grid.interval[0].size());
          grid_values += line.size();
        }
      }
    }
    EXPECT_EQ(grid_values, w.triplet_grid_values);
    for (std::size_t r = 0; r < w.qtl_rows.size(); ++r) {
      ExpectLocusWritten(w.qtl_rows[r], 0, effects.qtl[r].locus);
      ExpectEffectsWritten(w.qtl_header, w.qtl_rows[r], 1, effects.qtl[r].effects);
    }
    for (std::size_t r = 0; r < w.epi_rows.size(); ++r) {
      ExpectLocusWritten(w.epi_rows[r], 0, effects.epistasis[r].locus_i);
      ExpectLocusWritten(w.epi_rows[r], 4, effects.epistasis[r].locus_j);
      ExpectEffectsWritten(w.epi_header, w.epi_rows[r], 2, effects.epistasis[r].effects);
    }
    for (std::size_t r = 0; r < w.tri_rows.size(); ++r) {
      for (int l = 0; l < 3; ++l) {
        ExpectLocusWritten(w.tri_rows[r], 4 * l, effects.triplets[r].locus[l]);
      }
      ExpectEffectsWritten(w.tri_header, w.tri_rows[r], 3, effects.triplets[r].effects);
    }
  }
  EXPECT_EQ(parsed.report_text, ExpectedReport(text));
}

// A copy with Windows line ends reads the same.
void ExpectWindowsLineEndsReadTheSame(const std::string& text) {
  std::string windows;
  for (char c : text) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  const ParsedResult unix_result = ReadResult(ResultLines::FromText("a.crv", text));
  const ParsedResult windows_result = ReadResult(ResultLines::FromText("b.crv", windows));
  EXPECT_EQ(windows_result.report_text, unix_result.report_text);
  ASSERT_EQ(windows_result.plots.size(), unix_result.plots.size());
  for (std::size_t t = 0; t < unix_result.plots.size(); ++t) {
    EXPECT_EQ(windows_result.plots[t].m_pQTLF, unix_result.plots[t].m_pQTLF);
    EXPECT_EQ(windows_result.plots[t].m_ppEpiF, unix_result.plots[t].m_ppEpiF);
    EXPECT_EQ(windows_result.plots[t].m_nStatus, unix_result.plots[t].m_nStatus);
    EXPECT_EQ(windows_result.effects->m_traits[t].qtl.size(),
              unix_result.effects->m_traits[t].qtl.size());
  }
}

// `coravel report` writes the result without its profile and map sections beside it or to --out
// (the marker and triplet plot sections stay).
void ExpectReportCommandWorks(const std::string& text, const std::string& name,
                              const app_test::ScratchFolder& folder) {
  const std::string result = folder.File(name + ".run.crv");
  WriteWhole(result, text);
  const Outcome beside = RunCoravel({"report", result}, folder);
  ASSERT_EQ(beside.status, 0) << beside.err;
  const std::string report = ReadWhole(folder.File(name + ".pre"));
  EXPECT_EQ(report, ExpectedReport(text));
  for (const char* dropped : {"\n_plot_interval", "\n_plot_QTL", "\n_plot_epistasis"}) {
    EXPECT_EQ(report.find(dropped), std::string::npos) << dropped;
  }
  EXPECT_NE(beside.out.find("Report file: " + folder.File(name + ".pre")), std::string::npos);

  const Outcome named = RunCoravel({"report", result, "--out", folder.File("r.pre")}, folder);
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(ReadWhole(folder.File("r.pre")), report);
}

// Damaged copies of the example's result: cut short, lines lost, repeated or moved, words
// replaced, bytes changed. Each must read or give an error that names the file and the line.
void ExpectDamagedCopiesNameTheLine(const std::string& text, const std::string& name) {
  const std::vector<std::string> lines = Lines(text);
  const std::vector<std::string> words = {"x",        "1e999",     "-",           "",
                                          "nan",      ";",         "-1-2",        "99999999999",
                                          "_trait 9", "_plot_QTL", "_QTL_effect", "_plot_epistasis",
                                          "\t",       "1-"};
  std::mt19937 random(5251949u + static_cast<unsigned>(name.size()));
  constexpr int kCopies = 150;
  int errors = 0;
  for (int copy = 0; copy < kCopies; ++copy) {
    std::vector<std::string> damaged = lines;
    const std::size_t at = random() % damaged.size();
    std::string joined;
    switch (random() % 6) {
      case 0:
        damaged.erase(damaged.begin() + at);
        break;
      case 1:
        damaged.insert(damaged.begin() + at, damaged[random() % damaged.size()]);
        break;
      case 2: {
        std::vector<std::string> cells = Words(damaged[at]);
        if (!cells.empty()) cells[random() % cells.size()] = words[random() % words.size()];
        std::string line;
        for (const std::string& cell : cells) line += cell + " ";
        damaged[at] = line + ";";
        break;
      }
      case 3:
        damaged[at] = words[random() % words.size()];
        break;
      case 4:
        if (!damaged[at].empty()) {
          damaged[at][random() % damaged[at].size()] = static_cast<char>(random() % 256);
        }
        break;
      default:
        break;
    }
    for (const std::string& line : damaged) joined += line + "\n";
    if (random() % 6 == 5) joined.resize(random() % joined.size());
    try {
      ReadResult(ResultLines::FromText("damaged.crv", joined));
    } catch (const Error& error) {
      ++errors;
      const std::string message = error.what();
      EXPECT_NE(message.find("damaged.crv"), std::string::npos) << message;
      const bool names_place = message.find(", line ") != std::string::npos ||
                               message.find("ends early (after line ") != std::string::npos ||
                               message.find("is no result file") != std::string::npos;
      EXPECT_TRUE(names_place) << message;
    }
  }
  EXPECT_GT(errors, 0);
}

// Each test maps its example once (ctest runs every test in a process of its own). Where the
// epistasis model of a family is still to come, the single-locus model's result is read back
// if the example runs without epistasis.
TEST_P(ResultReadback, ReadsBackWhatWasWritten) {
  const Outcome* mapped = &Mapped(kFast);
  if (ModelStillToCome(*mapped)) {
    std::vector<std::string> single_locus = kFast;
    single_locus.push_back("--no-epistasis");
    const Outcome& single = Mapped(single_locus);
    if (single.status == 0) mapped = &single;
  }
  const Outcome& outcome = *mapped;
  REQUIRE_MAPPED(outcome);
  ExpectReadAsWritten(outcome.result, 0.05);
  ExpectWindowsLineEndsReadTheSame(outcome.result);
  ExpectReportCommandWorks(outcome.result, GetParam(), folder_);
  ExpectDamagedCopiesNameTheLine(outcome.result, GetParam());
}

// Every peak listed, wider cells and effects shown at a level of three decimals, on the examples
// with environments and the triplet examples, which stand for the rest.
class ResultReadbackOtherSettings : public ResultReadback {};

TEST_P(ResultReadbackOtherSettings, ReadsBackWhatWasWritten) {
  const Outcome& outcome = Mapped(kFastVariant);
  REQUIRE_MAPPED(outcome);
  ExpectReadAsWritten(outcome.result, 0.005);
}

// The trait-group examples with the individual values asked for by a copy of the data file
// (the share 0.1 on its "_Genotypes" line): every trait block with QTL holds its superior
// genotypes, with the F1 and the hybrids in the dominance models and a column per environment in
// the environment models, and its individual values, per environment where there are several;
// no value is undefined, and the file reads back as written.
class TraitGroupReadbackWithIndividualValues : public ResultReadback {};

TEST_P(TraitGroupReadbackWithIndividualValues, ReadsBackWhatWasWritten) {
  const std::string prefix = std::string(CORAVEL_EXAMPLES "/") + GetParam();
  std::string data = ReadWhole(prefix + ".txt");
  const std::size_t line = data.find("_Genotypes\t");
  ASSERT_NE(line, std::string::npos);
  data.insert(data.find('\n', line), "\t0.1");
  const std::string data_path = folder_.File(GetParam() + ".txt");
  WriteWhole(data_path, data);
  std::vector<std::string> args = {"run", "--map", prefix + ".map", "--data", data_path};
  args.insert(args.end(), kFast.begin(), kFast.end());
  const Outcome& outcome = Run(args);
  REQUIRE_MAPPED(outcome);
  ExpectReadAsWritten(outcome.result, 0.05);

  const bool dominance = GetParam().rfind("f2_", 0) == 0;
  const bool environments = GetParam().ends_with("_env");
  const std::vector<std::string> lines = Lines(outcome.result);
  int traits = 0, predictions = 0, listings = 0, env_listings = 0, f1_rows = 0, env_heads = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (words.empty()) continue;
    traits += words[0] == "_trait";
    predictions += words[0] == "_genotype_value";
    listings += words[0] == "_individual_genotype_value";
    env_listings += words[0] == "_environment_1";
    f1_rows += words[0] == "F1";
    env_heads += words[0] == "Entry" && words.size() > 2 && words[2] == "G+GE1";
    EXPECT_EQ(lines[i].find("nan"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find("inf"), std::string::npos) << lines[i];
  }
  EXPECT_GT(predictions, 0);
  EXPECT_LE(predictions, traits);
  EXPECT_EQ(listings, predictions);
  EXPECT_EQ(f1_rows, dominance ? predictions : 0);
  EXPECT_EQ(env_listings, environments ? listings : 0);
  EXPECT_EQ(env_heads, environments ? predictions : 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, TraitGroupReadbackWithIndividualValues,
                         ::testing::Values("f2_traitgroup_dom", "f2_traitgroup_env",
                                           "bc1_traitgroup_env", "bc1_traitgroup_epi",
                                           "f2_traitgroup_epi"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

std::vector<std::string> ExamplesWithEnvironments() {
  std::vector<std::string> names = ExampleNames();
  std::erase_if(names, [](const std::string& name) {
    return !name.ends_with("_env") && !name.ends_with("_triplet");
  });
  return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, ResultReadback, ::testing::ValuesIn(ExampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

INSTANTIATE_TEST_SUITE_P(Examples, ResultReadbackOtherSettings,
                         ::testing::ValuesIn(ExamplesWithEnvironments()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
