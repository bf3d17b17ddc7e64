// Damage of a result file that its section readers cannot see from inside a section: effect
// cells beyond the bound of the plot sections, an effect table that lost its key line, a trait
// block that lost its "_trait" line, and a file cut short before its end. Each damaged copy is
// made from one whole result of examples/f2 (tests/data/results/f2_whole.crv) and refused with
// the line it is damaged at; the copy without its time line (as the stored results keep it)
// still reads.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "results/coravel_doc.h"
#include "results/result_frame.h"

namespace {

const std::string kWhole = CORAVEL_TEST_DATA "/results/f2_whole.crv";

using Lines = std::vector<std::string>;

Lines WholeLines() {
  const ResultLines read = ResultLines::FromFile(kWhole);
  Lines lines;
  for (std::size_t k = 0; k < read.size(); ++k) lines.push_back(read[k]);
  return lines;
}

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The error of reading the text as a result file named "damaged.crv"; "" when it reads.
std::string ReadError(const std::string& text) {
  try {
    ReadResult(ResultLines::FromText("damaged.crv", text));
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// The A cell of the first QTL row (line 83) replaced by cell.
void ReplaceACell(Lines& lines, const std::string& cell) {
  std::string& row = lines[83 - 1];
  const std::size_t at = row.find("0.4449");
  ASSERT_NE(at, std::string::npos);
  row.replace(at, 6, cell);
}

void DeleteLine(Lines& lines, std::size_t number) { lines.erase(lines.begin() + number - 1); }

struct Damage {
  const char* what;
  std::function<void(Lines&)> damage;
  const char* error;
};

TEST(DamagedResult, EveryDamageIsRefusedWithItsLine) {
  const Damage cases[] = {
      {"A cell abc", [](Lines& l) { ReplaceACell(l, "abc"); },
       "The result file \"damaged.crv\", line 83: the A cell \"abc\" is no number."},
      {"A cell nan", [](Lines& l) { ReplaceACell(l, "nan"); },
       "The result file \"damaged.crv\", line 83: the A cell \"nan\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"A cell inf", [](Lines& l) { ReplaceACell(l, "inf"); },
       "The result file \"damaged.crv\", line 83: the A cell \"inf\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"A cell 1e300", [](Lines& l) { ReplaceACell(l, "1e300"); },
       "The result file \"damaged.crv\", line 83: the A cell \"1e300\" is no finite number of an "
       "effect table (-1e+100 to 1e+100)."},
      {"P value -inf",
       [](Lines& l) {
         std::string& row = l[84 - 1];
         row.replace(row.find("0.000000"), 8, "-inf");
       },
       "The result file \"damaged.crv\", line 84: the P-Value cell \"-inf\" is no finite number "
       "of an effect table (-1e+100 to 1e+100)."},
      {"_QTL_effect deleted", [](Lines& l) { DeleteLine(l, 81); },
       "The result file \"damaged.crv\", line 81: an effect table without its key line: the line "
       "\"_QTL_effect\" before its header is missing."},
      {"_trait deleted", [](Lines& l) { DeleteLine(l, 4); },
       "The result file \"damaged.crv\", line 5: the section \"_plot_interval\" stands before the "
       "first \"_trait\" line: the \"_trait\" line of trait 1 is lost."},
      {"cut after line 122", [](Lines& l) { l.resize(122); },
       "The result file \"damaged.crv\" ends early (after line 122): the configuration section "
       "stops before its line \"_Genome_Scan_Configuration\", and the closing \"Time used:\" line "
       "is missing: the file is cut short."},
      {"cut after the last trait block", [](Lines& l) { l.resize(110); },
       "The result file \"damaged.crv\" ends early (after line 110): it has no "
       "\"_Configuration_setting_in_computation\" section and no closing \"Time used:\" line: "
       "the file is cut short."},
      {"a line after the configuration", [](Lines& l) { l.back() = "Time: 0:0:0"; },
       "The result file \"damaged.crv\", line 130: \"Time: 0:0:0\" after the configuration "
       "section, where only the line \"Time used: ...\" may follow."},
  };
  for (const Damage& c : cases) {
    Lines lines = WholeLines();
    c.damage(lines);
    EXPECT_EQ(ReadError(Joined(lines)), c.error) << c.what;
  }
}

TEST(DamagedResult, TheWholeFileAndItsCopyWithoutTimeLineRead) {
  Lines lines = WholeLines();
  EXPECT_EQ(ReadError(Joined(lines)), "");
  ASSERT_EQ(lines[130 - 1].rfind("Time used: ", 0), 0u);
  DeleteLine(lines, 130);
  EXPECT_EQ(ReadError(Joined(lines)), "");
}

// A result of two traits, the block of trait 1 written twice: losing the "_trait" line of the
// second joins its sections to the first, and a wrong number says which trait line is lost.
TEST(DamagedResult, TheLostTraitLineOfALaterTraitIsFound) {
  const Lines whole = WholeLines();
  // Lines 4 to 110 hold the "_trait" line and the block of trait 1.
  ASSERT_EQ(whole[4 - 1], "_trait 1 trait1");
  ASSERT_EQ(whole[111 - 1], "_Configuration_setting_in_computation");
  Lines two(whole.begin(), whole.begin() + 110);
  two.push_back("_trait 2 trait2");
  two.insert(two.end(), whole.begin() + 4, whole.begin() + 110);
  two.insert(two.end(), whole.begin() + 110, whole.end());
  EXPECT_EQ(ReadError(Joined(two)), "");

  Lines lost = two;
  DeleteLine(lost, 111);
  EXPECT_EQ(ReadError(Joined(lost)),
            "The result file \"damaged.crv\", line 112: a second \"_plot_interval\" section in "
            "the block of trait 1: the \"_trait\" line of trait 2 is lost before it.");

  Lines misnumbered = two;
  misnumbered[111 - 1] = "_trait 3 trait2";
  EXPECT_EQ(ReadError(Joined(misnumbered)),
            "The result file \"damaged.crv\", line 111: the line \"_trait 3 trait2\" should open "
            "trait 2: the traits are numbered from 1 in file order, so the \"_trait\" line of a "
            "trait is lost.");
}

}  // namespace
