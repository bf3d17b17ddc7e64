// The superior-genotype text every model family writes: its rows and columns for the general
// prediction, the environments and the hybrids, the genotype labels, and the refusal of lists
// that do not cover what the text shows.
#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

#include "numerics/error.h"
#include "record/superior_text.h"
#include "record/trait_record.h"

namespace {

// Pads the text with blanks on the right up to the width, and returns text that already fills the
// width uncut. For example, Cell("P1", 5) gives "P1" and three blanks, while
// Cell("SuperiorLine(+)", 10) keeps all fifteen characters.
std::string Cell(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Builds one expected row ending in a newline. The first text takes the first width and every
// later text takes the rest width, so Cells({"P1", "1.250"}, 20, 12) is "P1" with 18 blanks, then
// "1.250" with 7 blanks.
std::string Cells(const std::vector<std::string>& texts, std::size_t first, std::size_t rest) {
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) line += Cell(texts[i], i == 0 ? first : rest);
  return line + "\n";
}

// Two loci (intervals 4 and 9), lines only.
SuperiorGenotypes TwoLoci() {
  SuperiorGenotypes s;
  s.pred_interval = {4, 9};
  s.p1_value = 1.25;
  s.p2_value = -1.25;
  s.sl_plus_value = 2.5;
  s.sl_minus_value = -2.5;
  // Through the labels checked in GenotypeLabels, codes {0, 1} read QQ and qq in the GSL(+)
  // column, and codes {1, 3} read qq and QQ/qq in GSL(-).
  s.sl_plus_code = {0, 1};
  s.sl_minus_code = {1, 3};
  return s;
}

// The precision and width apply to the value cells. interval_label writes the QTL cell as "i"
// followed by the interval number. The who text ends the refusal message, as
// ListsShortOfTheShownColumnsAreRefused expects.
SuperiorLayout Layout(int precision, int width) {
  SuperiorLayout layout;
  layout.precision = precision;
  layout.width = width;
  layout.interval_label = [](std::ostream& os, int cell, int interval) {
    os << std::setw(cell) << "i" + std::to_string(interval);
  };
  layout.who = "Test::Writer";
  return layout;
}

// The entry column is 20 wide and the value cells take the layout width of 12, with three
// decimals. The genotype section uses cells of 10 whatever the layout width; the next test shows
// the same with width 15.
TEST(SuperiorText, GeneralLines) {
  const std::string expected =
      "_genotype_value\n" + Cells({"Entry", "G"}, 20, 12) + Cells({"P1", "1.250"}, 20, 12) +
      Cells({"P2", "-1.250"}, 20, 12) + Cells({"SuperiorLine(+)", "2.500"}, 20, 12) +
      Cells({"SuperiorLine(-)", "-2.500"}, 20, 12) + "\n_superior_genotype\n" +
      Cells({"QTL", "GSL(+)", "GSL(-)"}, 10, 10) + Cells({"i4", "QQ", "qq"}, 10, 10) +
      Cells({"i9", "qq", "QQ/qq"}, 10, 10);
  EXPECT_EQ(SuperiorText(TwoLoci(), Layout(3, 12)), expected);
}

// Two environments add a G+GE column for each environment, filled from the *_env lists.
// with_hybrids adds the F1 and SuperiorHybrid rows and the GSH and SH genotype columns, which
// follow the line columns in the same general, environment 1, environment 2 order.
TEST(SuperiorText, EnvironmentAndHybridColumns) {
  SuperiorGenotypes s = TwoLoci();
  s.pred_interval = {4};
  s.sl_plus_code = {0};
  s.sl_minus_code = {1};
  s.p1_value_env = {1.5, 0.5};
  s.p2_value_env = {-1.5, -0.5};
  s.sl_plus_value_env = {2.0, 1.0};
  s.sl_minus_value_env = {-2.0, -1.0};
  // These give SL(+)1 QQ and SL(+)2 QQ/qq, and SL(-)1 qq and SL(-)2 QQ/qq, as the expected row
  // shows.
  s.sl_plus_code_env = {{0}, {3}};
  s.sl_minus_code_env = {{1}, {3}};
  s.f1_value = 0.5;
  s.sh_plus_value = 3.0;
  s.sh_minus_value = -3.0;
  s.sh_plus_code = {2};
  s.sh_minus_code = {4};
  s.f1_value_env = {0.25, 0.75};
  s.sh_plus_value_env = {3.5, 2.5};
  s.sh_minus_value_env = {-3.5, -2.5};
  s.sh_plus_code_env = {{5}, {2}};
  s.sh_minus_code_env = {{6}, {4}};
  // Precision 2 prints 1.25 as "1.25". Width 15 widens the value cells only: the entry column
  // stays 20 and the genotype cells stay 10.
  SuperiorLayout layout = Layout(2, 15);
  layout.envs = 2;
  layout.with_hybrids = true;
  const std::string expected =
      "_genotype_value\n" + Cells({"Entry", "G", "G+GE1", "G+GE2"}, 20, 15) +
      Cells({"P1", "1.25", "1.50", "0.50"}, 20, 15) +
      Cells({"P2", "-1.25", "-1.50", "-0.50"}, 20, 15) +
      Cells({"SuperiorLine(+)", "2.50", "2.00", "1.00"}, 20, 15) +
      Cells({"SuperiorLine(-)", "-2.50", "-2.00", "-1.00"}, 20, 15) +
      Cells({"F1", "0.50", "0.25", "0.75"}, 20, 15) +
      Cells({"SuperiorHybrid(+)", "3.00", "3.50", "2.50"}, 20, 15) +
      Cells({"SuperiorHybrid(-)", "-3.00", "-3.50", "-2.50"}, 20, 15) + "\n_superior_genotype\n" +
      Cells({"QTL", "GSL(+)", "GSL(-)", "SL(+)1", "SL(+)2", "SL(-)1", "SL(-)2", "GSH(+)", "GSH(-)",
             "SH(+)1", "SH(+)2", "SH(-)1", "SH(-)2"},
            10, 10) +
      Cells({"i4", "QQ", "qq", "QQ", "QQ/qq", "qq", "QQ/qq", "Qq", "Qq/qq", "QQ/Qq", "Qq", "ALL",
             "Qq/qq"},
            10, 10);
  EXPECT_EQ(SuperiorText(s, layout), expected);
}

TEST(SuperiorText, GenotypeLabels) {
  const struct {
    int code;
    const char* label;
  } cases[] = {{0, "QQ"},    {1, "qq"},  {2, "Qq"},   {3, "QQ/qq"}, {4, "Qq/qq"},
               {5, "QQ/Qq"}, {6, "ALL"}, {-1, "ALL"}, {99, "ALL"}};
  // Codes 0 to 5 each have their own label, while 6 and any value outside that range, such as -1
  // or 99, read ALL.
  for (const auto& c : cases) EXPECT_STREQ(GenoClassName(c.code), c.label) << c.code;
}

// Each case leaves one list short of what the layout shows: a code list of one entry for two loci,
// two environment columns over the empty environment lists of TwoLoci, and hybrid columns with no
// hybrid codes.
TEST(SuperiorText, ListsShortOfTheShownColumnsAreRefused) {
  const std::string message = "A prediction list does not cover every trait or locus! Test::Writer";
  struct Case {
    const char* name;
    void (*cut)(SuperiorGenotypes&, SuperiorLayout&);
  };
  const Case cases[] = {
      {"a line without the second locus",
       [](SuperiorGenotypes& s, SuperiorLayout&) { s.sl_minus_code = {1}; }},
      {"environment columns without values per environment",
       [](SuperiorGenotypes&, SuperiorLayout& l) { l.envs = 2; }},
      {"hybrid columns without hybrid genotypes",
       [](SuperiorGenotypes&, SuperiorLayout& l) { l.with_hybrids = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SuperiorGenotypes s = TwoLoci();
    SuperiorLayout layout = Layout(4, 15);
    c.cut(s, layout);
    // A return from SuperiorText records a failure. Only an Error is caught here, so any other
    // exception type escapes and fails the test as well.
    try {
      SuperiorText(s, layout);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
