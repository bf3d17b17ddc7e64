// End-to-end runs of `coravel` on an F2 with dominant markers and on the same individuals with
// the parents swapped (P1 <-> P2, F1P1 <-> F1P2): the result does not depend on which parent is
// called P1. The same QTL and epistatic pairs at the same positions with the same support
// ranges, the same F profiles and critical values, the same dominance effects, and the additive
// effects (A, AD, DA) with their sign changed, in the QTL Cartographer and the own dialect.
// The pair scans as well: every cell of the interval-pair scan and of the partial two-locus scan
// is the same as printed, in F2 data with and without dominant markers, a backcross (to P1, and
// to P2 once swapped) and doubled haploids, with permutations and with the FDR rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"
#include "formats/data_creator.h"
#include "results/effect_reader.h"
#include "results/result_lines.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::RunCoravel;
using app_test::ScratchFolder;
using app_test::Section;

const std::string kPeer = CORAVEL_TEST_DATA "/population/peer/";

// Small settings on one thread: a few permutations and the jackknife (a Gibbs chain draws its
// own noise around the estimates, which the swap does not mirror).
const std::vector<std::string> kRunOptions = {"--permutations", "20", "--gibbs", "0",
                                              "--threads",      "1"};

Outcome RunMapping(ScratchFolder& folder, const std::string& format, const std::string& map,
                   const std::string& data) {
  std::vector<std::string> args = {"run",   "--format", format,
                                   "--map", map,        "--data",
                                   data,    "--result", folder.File("result.crv")};
  args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
  return RunCoravel(args, folder, folder.File("result.crv"));
}

// A cross file pair rewritten in the own dialect.
void SaveOwn(const std::string& map, const std::string& cross, const std::string& own_map,
             const std::string& own_data) {
  AnalysisSettings settings;
  const std::unique_ptr<data> population =
      data_creator::create(FileDialect::qtl_cartographer, map, cross, settings);
  population->SaveFiles(FileDialect::own, own_map, own_data, settings.precision);
}

// An effect changes its sign with the parents' names when it holds an odd number of additive
// terms: A, AD and DA do, D, AA and DD do not.
double Mirrored(const EffectEntry& effect) {
  const std::string letters = SplitEffectName(effect.name).letters;
  const auto additive = std::count(letters.begin(), letters.end(), 'A');
  return additive % 2 == 1 ? -effect.estimate : effect.estimate;
}

void ExpectSameLocus(const EffectLocus& a, const EffectLocus& b) {
  EXPECT_EQ(a.chromosome, b.chromosome);
  EXPECT_EQ(a.interval, b.interval);
  EXPECT_EQ(a.markers, b.markers);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.range_low, b.range_low);
  EXPECT_EQ(a.range_high, b.range_high);
}

void ExpectMirroredEffects(const std::vector<EffectEntry>& effects,
                           const std::vector<EffectEntry>& swapped) {
  ASSERT_EQ(effects.size(), swapped.size());
  for (std::size_t e = 0; e < effects.size(); ++e) {
    SCOPED_TRACE(effects[e].name);
    ASSERT_EQ(effects[e].name, swapped[e].name);
    // Printed to 4 decimals: the mirrored estimates agree to the last digit's rounding.
    EXPECT_NEAR(swapped[e].estimate, Mirrored(effects[e]), 1.5e-4);
    EXPECT_NEAR(swapped[e].se, effects[e].se, 1.5e-4);
    EXPECT_NEAR(swapped[e].p_value, effects[e].p_value, 1.5e-6);
  }
}

// The scans with their critical values, as written: the one-dimensional ones, the interval-pair
// scan and (where candidate pairs were found) the partial two-locus scan. The pair grids are
// compared value by value, so that a failure names the line after the section key (the
// critical value is line 1) and the value within it.
void ExpectSameScans(const std::vector<std::string>& lines,
                     const std::vector<std::string>& swapped_lines) {
  for (const char* section : {"_plot_interval", "_plot_QTL"}) {
    SCOPED_TRACE(section);
    const std::vector<std::string> profile = Section(lines, section);
    EXPECT_FALSE(profile.empty());
    EXPECT_EQ(profile, Section(swapped_lines, section));
  }
  for (const char* section : {"_plot_interval_interaction", "_plot_epistasis"}) {
    SCOPED_TRACE(section);
    const std::vector<std::string> grid = Section(lines, section);
    const std::vector<std::string> swapped_grid = Section(swapped_lines, section);
    ASSERT_EQ(grid.size(), swapped_grid.size());
    for (std::size_t row = 0; row < grid.size(); ++row) {
      std::istringstream cells(grid[row]);
      std::istringstream swapped_cells(swapped_grid[row]);
      std::string cell;
      std::string swapped_cell;
      for (int column = 1; cells >> cell; ++column) {
        ASSERT_TRUE(static_cast<bool>(swapped_cells >> swapped_cell)) << "line " << row + 1;
        EXPECT_EQ(cell, swapped_cell) << "line " << row + 1 << ", value " << column;
      }
      EXPECT_FALSE(static_cast<bool>(swapped_cells >> swapped_cell)) << "line " << row + 1;
    }
  }
}

void ExpectMirrored(const std::string& result, const std::string& swapped) {
  const std::vector<std::string> lines = Lines(result);
  const std::vector<std::string> swapped_lines = Lines(swapped);
  ExpectSameScans(lines, swapped_lines);
  CEffectReader reader;
  CEffectReader swapped_reader;
  reader.Read(ResultLines::FromText("a.crv", result), 1.0);
  swapped_reader.Read(ResultLines::FromText("b.crv", swapped), 1.0);
  ASSERT_EQ(reader.m_traits.size(), 1u);
  ASSERT_EQ(swapped_reader.m_traits.size(), 1u);
  const TraitEffects& trait = reader.m_traits[0];
  const TraitEffects& swapped_trait = swapped_reader.m_traits[0];
  ASSERT_FALSE(trait.qtl.empty()) << result;
  ASSERT_EQ(trait.qtl.size(), swapped_trait.qtl.size()) << result << swapped;
  for (std::size_t q = 0; q < trait.qtl.size(); ++q) {
    SCOPED_TRACE("QTL " + std::to_string(q + 1));
    ExpectSameLocus(trait.qtl[q].locus, swapped_trait.qtl[q].locus);
    ExpectMirroredEffects(trait.qtl[q].effects, swapped_trait.qtl[q].effects);
  }
  ASSERT_EQ(trait.epistasis.size(), swapped_trait.epistasis.size()) << result << swapped;
  for (std::size_t p = 0; p < trait.epistasis.size(); ++p) {
    SCOPED_TRACE("pair " + std::to_string(p + 1));
    ExpectSameLocus(trait.epistasis[p].locus_i, swapped_trait.epistasis[p].locus_i);
    ExpectSameLocus(trait.epistasis[p].locus_j, swapped_trait.epistasis[p].locus_j);
    ExpectMirroredEffects(trait.epistasis[p].effects, swapped_trait.epistasis[p].effects);
  }
}

TEST(ParentSwapRuns, SwappedParentsGiveTheMirroredResult) {
  ScratchFolder folder;
  const std::string map = kPeer + "f2dom.map";
  const std::string cross = kPeer + "f2dom.cro";
  const std::string swapped = kPeer + "f2dom_swapped.cro";
  {
    SCOPED_TRACE("QTL Cartographer dialect");
    const Outcome a = RunMapping(folder, "qtlcart", map, cross);
    ASSERT_EQ(a.status, 0) << a.err;
    const Outcome b = RunMapping(folder, "qtlcart", map, swapped);
    ASSERT_EQ(b.status, 0) << b.err;
    ExpectMirrored(a.result, b.result);
  }
  {
    SCOPED_TRACE("own dialect");
    SaveOwn(map, cross, folder.File("a.map"), folder.File("a.txt"));
    SaveOwn(map, swapped, folder.File("b.map"), folder.File("b.txt"));
    const Outcome a = RunMapping(folder, "own", folder.File("a.map"), folder.File("a.txt"));
    ASSERT_EQ(a.status, 0) << a.err;
    const Outcome b = RunMapping(folder, "own", folder.File("b.map"), folder.File("b.txt"));
    ASSERT_EQ(b.status, 0) << b.err;
    ExpectMirrored(a.result, b.result);
  }
}

// A MapMaker raw file with the parents swapped: A <-> B and C <-> D in the marker records (their
// names kept), and a backcross to P1 named one to P2.
std::string SwappedRaw(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  std::string line;
  std::getline(in, line);
  const std::string bc1 = "bc1 ";
  if (line.find(bc1) != std::string::npos) line.replace(line.find(bc1), bc1.size(), "bc2 ");
  out << line << '\n';
  std::getline(in, line);
  out << line << '\n';
  int individuals = 0;
  int markers = 0;
  std::istringstream(line) >> individuals >> markers;
  int record = 0;
  while (std::getline(in, line)) {
    std::size_t from = 0;
    if (!line.empty() && line[0] == '*') {
      ++record;
      from = std::min(line.find_first_of(" \t"), line.size());
    }
    if (record >= 1 && record <= markers) {
      for (std::size_t c = from; c < line.size(); ++c) {
        char& code = line[c];
        code = code == 'A' ? 'B' : code == 'B' ? 'A' : code == 'C' ? 'D' : code == 'D' ? 'C' : code;
      }
    }
    out << line << '\n';
  }
  return out.str();
}

TEST(ParentSwapRuns, PairScansOfSwappedParentsAreTheSame) {
  const std::string examples = CORAVEL_EXAMPLES "/";
  const struct {
    const char* name;
    std::string map;
    std::string data;
    bool partial_scan;  // candidate pairs are found, so the partial two-locus scan runs
  } cases[] = {
      // Dominant markers beside codominant ones: wherever a dominant marker is typed its
      // dominance coefficient is 0.5 minus its additive one, so that the blocks of the intervals
      // beside it are near singular (only the records it misses tell the two apart).
      {"F2 with dominant markers", kPeer + "swap2d_dominant_maps.txt",
       kPeer + "swap2d_dominant.raw", false},
      {"F2", kPeer + "swap2d_plain_maps.txt", kPeer + "swap2d_plain.raw", false},
      {"backcross", examples + "bc1_epi_mapmaker.map", examples + "bc1_epi.raw", true},
      {"doubled haploids", examples + "dh_triplet_mapmaker.map", examples + "dh_triplet.raw", true},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string swapped =
        folder.Write("swapped.raw", SwappedRaw(app_test::ReadWhole(c.data)));
    for (const char* permutations : {"20", "0"}) {
      SCOPED_TRACE(std::string("permutations ") + permutations);
      std::vector<Outcome> runs;
      for (const std::string& data : {c.data, swapped}) {
        runs.push_back(RunCoravel({"run", "--format", "mapmaker", "--map", c.map, "--data", data,
                                   "--result", folder.File("result.crv"), "--permutations",
                                   permutations, "--gibbs", "0", "--threads", "1"},
                                  folder, folder.File("result.crv")));
        ASSERT_EQ(runs.back().status, 0) << runs.back().err;
      }
      const std::vector<std::string> lines = Lines(runs[0].result);
      EXPECT_FALSE(Section(lines, "_plot_interval_interaction").empty());
      EXPECT_EQ(Section(lines, "_plot_epistasis").empty(), !c.partial_scan);
      ExpectSameScans(lines, Lines(runs[1].result));
    }
  }
}

}  // namespace
