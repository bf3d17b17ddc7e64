// End-to-end runs of `coravel` on F2 data that the check of the declared population must let
// through: an F2 typed with dominant markers only, as R/qtl writes it in the MapMaker/QTL and
// the QTL Cartographer dialect, gives one QTL in both; a fine-mapping F2 around a locus lethal to
// the P2 homozygote runs with its warning on standard error.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../app/app_test_files.h"

namespace {

using app_test::Lines;
using app_test::Outcome;
using app_test::RunCoravel;
using app_test::ScratchFolder;

const std::string kPeer = CORAVEL_TEST_DATA "/population/peer/";

const std::vector<std::string> kRunOptions = {
    "--permutations", "0", "--gibbs", "0", "--no-2d", "--threads", "1", "--no-epistasis"};

Outcome RunFiles(ScratchFolder& folder, const std::string& format, const std::string& map,
                 const std::string& data) {
  std::vector<std::string> args = {
      "run", "--format", format, "--map", map, "--data", data, "--result", folder.File("r.crv")};
  args.insert(args.end(), kRunOptions.begin(), kRunOptions.end());
  return RunCoravel(args, folder, folder.File("r.crv"));
}

// Each QTL of the effect table: its name, interval, position and effects with their standard
// errors, as printed.
std::vector<std::string> QtlRowsOf(const std::string& result) {
  std::vector<std::string> rows;
  const std::vector<std::string> lines = Lines(result);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] != "_QTL_effect") continue;
    for (std::size_t row = k + 2; row < lines.size() && !lines[row].empty(); ++row) {
      std::istringstream fields(lines[row]);
      std::string name, interval, position, range, a, se_a, p_a, d, se_d;
      fields >> name >> interval >> position >> range >> a >> se_a >> p_a >> d >> se_d;
      rows.push_back(name + " " + interval + " " + position + " " + a + " " + se_a + " " + d + " " +
                     se_d);
    }
  }
  return rows;
}

// The row with the sign of its additive effect changed.
std::string MirroredRow(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  if (fields.size() < 4) return row;
  fields[3] = fields[3].front() == '-' ? fields[3].substr(1) : "-" + fields[3];
  std::string mirrored;
  for (const std::string& field : fields) mirrored += (mirrored.empty() ? "" : " ") + field;
  return mirrored;
}

// R/qtl's MapMaker/QTL file of the cross and its QTL Cartographer cross file: the same QTL at
// the same positions with the same dominance effects. R/qtl writes its first parent's
// homozygote as MapMaker's A (P1) and as QTL Cartographer's 0, which QTL Cartographer reads as
// the homozygote of its second parent (2 is the first), with the dominant codes to match
// (R/qtl's "not BB" as 10, "a-"): the cross file names the parents the other way round, and its
// additive effects have the other sign.
TEST(DeclaredPopulationRuns, AnF2OfDominantMarkersGivesOneQtlInBothDialects) {
  ScratchFolder folder;
  const Outcome raw =
      RunFiles(folder, "mapmaker", kPeer + "dominant_f2_maps.txt", kPeer + "dominant_f2.raw");
  ASSERT_EQ(raw.status, 0) << raw.err;
  const Outcome cross =
      RunFiles(folder, "qtlcart", kPeer + "dominant_f2.map", kPeer + "dominant_f2.cro");
  ASSERT_EQ(cross.status, 0) << cross.err;
  const std::vector<std::string> rows = QtlRowsOf(raw.result);
  ASSERT_EQ(rows.size(), 2u) << raw.result;
  EXPECT_EQ(rows[0], "2-9 D2M9-D2M10 55.4 -0.7259 0.0985 0.0645 0.1623");
  std::vector<std::string> mirrored;
  for (const std::string& row : QtlRowsOf(cross.result)) mirrored.push_back(MirroredRow(row));
  EXPECT_EQ(mirrored, rows);
}

TEST(DeclaredPopulationRuns, AShortRegionAroundALethalLocusRunsWithItsWarning) {
  ScratchFolder folder;
  const std::string data = kPeer + "lethal_region.raw";
  const Outcome outcome = RunFiles(folder, "mapmaker", kPeer + "lethal_region_maps.txt", data);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err.rfind("Warning: the homozygote P2 (\"B\") stands in only 51 of the 2121 "
                              "codominant genotypes (2.4 %) of the data file \"" +
                                  data +
                                  "\", where population type F2 expects 25 %: the data are read "
                                  "as an F2 population with distorted segregation (if they are "
                                  "of another population, correct the population type in line "
                                  "1).\n",
                              0),
            0u)
      << outcome.err;
}

}  // namespace
