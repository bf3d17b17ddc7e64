// Records a data file lacks or repeats: a genotype row or trait record deleted, given twice,
// out of order or under a misspelt name, in every reader of data files. A count that does not
// match names the individual (or marker) concerned and the line where its record stands or
// would stand. Each case is a small fixture with one or two lines edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "settings/analysis_settings.h"
#include "tests/population/format_test_util.h"

namespace {

// An edit of the lines of a fixture: the `nth` line (from 0) that begins with `prefix`, and the
// `count` lines from it, are deleted, given twice, swapped with the `count` lines after them, or
// have their prefix replaced by `to`.
enum class Kind { Delete, Twice, Swap, Rename };
struct Edit {
  std::string prefix;
  int nth;
  Kind kind;
  std::string to = std::string();
  int count = 1;
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

std::string Edited(const std::string& text, const std::vector<Edit>& edits) {
  std::vector<std::string> lines = LinesOf(text);
  for (const Edit& edit : edits) {
    std::size_t at = 0;
    int seen = 0;
    while (at < lines.size() && (lines[at].rfind(edit.prefix, 0) != 0 || seen++ < edit.nth)) ++at;
    EXPECT_LT(at, lines.size()) << "fixture lacks \"" << edit.prefix << "\"";
    const int span = edit.kind == Kind::Swap ? 2 * edit.count : edit.count;
    if (at + span > lines.size()) return text;
    const auto first = lines.begin() + at;
    const std::vector<std::string> block(first, first + edit.count);
    switch (edit.kind) {
      case Kind::Delete:
        lines.erase(first, first + edit.count);
        break;
      case Kind::Twice:
        lines.insert(first + edit.count, block.begin(), block.end());
        break;
      case Kind::Swap:
        std::rotate(first, first + edit.count, first + 2 * edit.count);
        break;
      case Kind::Rename:
        lines[at] = edit.to + lines[at].substr(edit.prefix.size());
        break;
    }
  }
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

struct Case {
  const char* name;
  FileDialect format;
  const char* map;
  const char* data;
  std::vector<Edit> edits;
  // The message without its place, and the line its place names (0: the message names no line
  // of the file in a place of its own).
  std::string message;
  int place_line;
};

const FileDialect kOwn = FileDialect::own;
const FileDialect kCart = FileDialect::qtl_cartographer;
const FileDialect kMapMaker = FileDialect::mapmaker;
const char* const kBc1Map = "meaning/own_bc1.map";
const char* const kBc1 = "meaning/own_bc1.txt";
const char* const kBc1Env = "records/own_bc1_env.txt";
const char* const kRil4Map = "records/ril4.map";
const char* const kRil4 = "records/ril4.txt";

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The own format, one genotype row per individual: rows 14 to 53 (I01 to I40), trait
      // records 58 to 97.
      {"RowDeleted",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 0, Kind::Delete}},
       "1 line(s) of marker data absent in data file!\nInd. I20 of the trait record in line 76 has "
       "no marker genotype row; it would stand before the row of ind. I21 in line 33.",
       33},
      {"LastRowDeleted",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I40\t", 0, Kind::Delete}},
       "1 line(s) of marker data absent in data file!\nInd. I40 of the trait record in line 96 has "
       "no marker genotype row; it would stand after the row of ind. I39 in line 52.",
       52},
      // Two individuals of the trait records without a row, one row short: no single row lost,
      // and the message is one of the section as a whole.
      {"RowDeletedAndRecordRenamed",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 0, Kind::Delete}, {"I21\t", 1, Kind::Rename, "X99\t"}},
       "1 line(s) of marker data absent in data file!",
       0},
      {"RecordDeleted",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 1, Kind::Delete}},
       "1 trait data line(s) absent in data file!\nInd. I20 has no trait record; it would stand "
       "before the record of ind. I21 in line 77.",
       77},
      {"LastRecordDeleted",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I40\t", 1, Kind::Delete}},
       "1 trait data line(s) absent in data file!\nInd. I40 has no trait record; it would stand "
       "after the record of ind. I39 in line 96.",
       96},
      {"RowTwice",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 0, Kind::Twice}},
       "Too many marker genotype data lines specified in data file!\nThe marker genotype rows in "
       "lines 33 and 34 both hold ind. I20: is one of them repeated?",
       34},
      {"RecordTwice",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 1, Kind::Twice}},
       "Too many trait data lines specified in data file!\nThe trait records in lines 77 and 78 "
       "both hold ind. I20: is one of them repeated?",
       78},
      // Records are linked to rows by name.
      {"RowsSwapped", kOwn, kBc1Map, kBc1, {{"I20\t", 0, Kind::Swap}}, "(no error)", 0},
      {"RecordsSwapped", kOwn, kBc1Map, kBc1, {{"I20\t", 1, Kind::Swap}}, "(no error)", 0},
      {"RowNameMisspelt",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 0, Kind::Rename, "I2O\t"}},
       "No predefined ind. I20 in data file!\nNo trait record names ind. I2O of the marker "
       "genotype row in line 33: is one of the two names misspelt?",
       77},
      {"RecordNameMisspelt",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 1, Kind::Rename, "I2O\t"}},
       "No predefined ind. I2O in data file!\nNo trait record names ind. I20 of the marker "
       "genotype row in line 33: is one of the two names misspelt?",
       77},
      // A name near no genotyped individual without record is no misspelling of one.
      {"RecordNameUnrelated",
       kOwn,
       kBc1Map,
       kBc1,
       {{"I20\t", 1, Kind::Rename, "Z7\t"}},
       "No predefined ind. Z7 in data file!",
       77},
      // Two environments: rows 14 to 23 (I01 to I10), records of E1 28 to 37, of E2 38 to 47.
      {"EnvironmentRecordDeleted",
       kOwn,
       kBc1Map,
       kBc1Env,
       {{"E2\tI05\t", 0, Kind::Delete}},
       "1 trait data line(s) absent in data file!\nInd. I05 has no trait record in environment "
       "E2; it would stand before the record of ind. I06 in line 42.",
       42},
      {"EnvironmentRecordTwice",
       kOwn,
       kBc1Map,
       kBc1Env,
       {{"E2\tI05\t", 0, Kind::Twice}},
       "Too many trait data lines specified in data file!\nThe trait records in lines 42 and 43 "
       "both hold ind. I05 in environment E2: is one of them repeated?",
       43},
      {"EnvironmentRecordNameMisspelt",
       kOwn,
       kBc1Map,
       kBc1Env,
       {{"E2\tI05\t", 0, Kind::Rename, "E2\tI0S\t"}},
       "No predefined ind. I0S in data file!\nNo trait record in environment E2 names ind. I05 of "
       "the marker genotype row in line 18: is one of the two names misspelt?",
       42},
      {"EnvironmentRowDeleted",
       kOwn,
       kBc1Map,
       kBc1Env,
       {{"I05\t", 0, Kind::Delete}},
       "1 line(s) of marker data absent in data file!\nInd. I05 of the trait record in line 31 has "
       "no marker genotype row; it would stand before the row of ind. I06 in line 18.",
       18},
      // A four-way cross: rows 15 to 22 (L1 to L8), trait records 27 to 34.
      {"MultiwayRowDeleted",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 0, Kind::Delete}},
       "1 line(s) of marker data absent in data file!\nInd. L4 of the trait record in line 29 has "
       "no marker genotype row; it would stand before the row of ind. L5 in line 18.",
       18},
      {"MultiwayRecordDeleted",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 1, Kind::Delete}},
       "1 trait data line(s) absent in data file!\nInd. L4 has no trait record; it would stand "
       "before the record of ind. L5 in line 30.",
       30},
      {"MultiwayRowTwice",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 0, Kind::Twice}},
       "Too many marker genotype data lines specified in data file!\nThe marker genotype rows in "
       "lines 18 and 19 both hold ind. L4: is one of them repeated?",
       19},
      {"MultiwayRecordTwice",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 1, Kind::Twice}},
       "Too many trait data lines specified in data file!\nThe trait records in lines 30 and 31 "
       "both hold ind. L4: is one of them repeated?",
       31},
      {"MultiwayRowsSwapped", kOwn, kRil4Map, kRil4, {{"L4\t", 0, Kind::Swap}}, "(no error)", 0},
      {"MultiwayRecordNameMisspelt",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 1, Kind::Rename, "L4x\t"}},
       "No predefined ind. L4x in data file!\nNo trait record names ind. L4 of the marker genotype "
       "row in line 18: is one of the two names misspelt?",
       30},
      // A name of two characters is one letter off too many others to tell a misspelling.
      {"MultiwayRowNameMisspelt",
       kOwn,
       kRil4Map,
       kRil4,
       {{"L4\t", 0, Kind::Rename, "L4x\t"}},
       "No predefined ind. L4 in data file!",
       30},
      // One row per marker: the rows of m1 and m2 stand in line 11.
      {"MarkerRowTwice",
       kOwn,
       "one_chromosome.map",
       "per_marker_layout.txt",
       {{"m1 ", 0, Kind::Twice}},
       "Too many marker data lines specified in data file!\nThe marker data rows in lines 11 and "
       "12 "
       "both hold marker \"m1\": is one of them repeated?",
       12},
      // A marker row too few is a fault of the section as a whole (the file names no marker of
      // the map to compare with).
      {"MarkerRowDeleted",
       kOwn,
       "one_chromosome.map",
       "per_marker_layout.txt",
       {{"m1 A H . ; ", 0, Kind::Rename, ""}},
       "1 line(s) marker data absent in data file!",
       0},
      // QTL Cartographer: four lines per individual, ind. 20 from line 90.
      {"CartRecordDeleted",
       kCart,
       "meaning/cart_sbc1.map",
       "meaning/cart_sbc1.cro",
       {{"  20  1", 0, Kind::Delete, "", 4}},
       "The data file \"PATH\" holds 49 record(s) of individuals where \"-n\" declares 50!\nInd. "
       "20 has no record; it would stand before the record of ind. 21 in line 90.",
       0},
      {"CartRecordTwice",
       kCart,
       "meaning/cart_sbc1.map",
       "meaning/cart_sbc1.cro",
       {{"  20  1", 0, Kind::Twice, "", 4}},
       "The data file \"PATH\" holds 51 record(s) of individuals where \"-n\" declares 50!\nThe "
       "records in lines 90 and 94 both hold ind. 20: is one of them repeated?",
       0},
      {"CartLastRecordDeleted",
       kCart,
       "meaning/cart_sbc1.map",
       "meaning/cart_sbc1.cro",
       {{"  50  1", 0, Kind::Delete, "", 4}},
       "The data file \"PATH\" holds 49 record(s) of individuals where \"-n\" declares 50!\nInd. "
       "50 has no record; it would stand after the record of ind. 49 in line 206.",
       0},
      // Every record there and more declared: the count is at fault, not a record.
      {"CartCountTooHigh",
       kCart,
       "meaning/cart_sbc1.map",
       "meaning/cart_sbc1.cro",
       {{"-n         50", 0, Kind::Rename, "-n         60"}},
       "The data file \"PATH\" holds 50 record(s) of individuals where \"-n\" declares 60!",
       0},
      {"CartRecordsSwapped",
       kCart,
       "meaning/cart_sbc1.map",
       "meaning/cart_sbc1.cro",
       {{"  20  1", 0, Kind::Swap, "", 4}},
       "(no error)",
       0},
      // MapMaker/QTL: one row per marker, C1M3 in line 5.
      {"MapMakerRowDeleted",
       kMapMaker,
       "meaning/mm_sbc1.map",
       "meaning/mm_sbc1.raw",
       {{"*C1M3 ", 0, Kind::Delete}},
       "~marker(s) of the map have no record before it (the first \"C1M3\"), so a marker record "
       "may be missing (that of \"C1M3\" would stand before the record of \"C1M4\" in line 5).",
       0},
      {"MapMakerRowTwice",
       kMapMaker,
       "meaning/mm_sbc1.map",
       "meaning/mm_sbc1.raw",
       {{"*C1M3 ", 0, Kind::Twice}},
       "Marker \"C1M3\" has a second list of genotypes in line 6 of the data file \"PATH\"!\nIts "
       "first list of genotypes stands in line 5.",
       0},
      {"MapMakerRowNameMisspelt",
       kMapMaker,
       "meaning/mm_sbc1.map",
       "meaning/mm_sbc1.raw",
       {{"*C1M3 ", 0, Kind::Rename, "*C1N3 "}},
       "The NO. 3 marker name cannot be found in map file!\nThe marker \"C1N3\" in line 5 of the "
       "data file \"PATH\" is not in the map file; it most likely misspells the marker \"C1M3\" "
       "of the map, which no record gives.\nThe map file is \"MAP\".",
       0},
      {"MapMakerRowsSwapped",
       kMapMaker,
       "meaning/mm_sbc1.map",
       "meaning/mm_sbc1.raw",
       {{"*C1M3 ", 0, Kind::Swap}},
       "(no error)",
       0},
  };
  return cases;
}

std::string Substituted(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

TEST(RecordNotes, DamagedRecordsAreNamedWithTheirLines) {
  const ScratchDir dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string map = Fixture(c.map);
    const std::string path =
        dir.Write(std::string(c.name) + ".txt", Edited(ReadText(Fixture(c.data)), c.edits));
    const std::string message = ErrorOf([&] {
      AnalysisSettings settings;
      data_creator::create(c.format, map, path, settings);
    });
    const std::string expected = Substituted(Substituted(c.message, "\"PATH\"", "\"" + path + "\""),
                                             "\"MAP\"", "\"" + map + "\"");
    EXPECT_TRUE(MessageMatches(WithoutPlace(message), expected));
    if (c.place_line > 0) {
      EXPECT_TRUE(Contains(message, "\nIn line " + std::to_string(c.place_line) +
                                        " of the data file \"" + path + "\""));
    }
  }
}

}  // namespace
