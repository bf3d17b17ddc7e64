// Tests of the tokenising and keyword helpers used by the file readers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "numerics/text.h"

namespace {

// The delimiter set the file readers pass in: space, comma, tab, semicolon and newline.
const char* const kReaderDelimiters = " ,\t;\n";

// One row of the split table; name is streamed with each failing expectation so the failing row
// can be told apart.
struct SplitCase {
  const char* name;
  std::string text;
  std::string delimiters;
  std::vector<std::string> expected;
};

// Carriage return, the bytes 0xB0 and 0xFF, and NUL split a token even when the delimiter argument
// is empty or lacks them. The delimiter argument only adds separators, so tab and newline stay
// inside a token when it is empty. Runs of separators and separators at either end never yield
// empty tokens.
TEST(StrSplit, TokenTable) {
  const SplitCase cases[] = {
      {"runs of separators", "a,,b;c", kReaderDelimiters, {"a", "b", "c"}},
      {"separators at both ends", " \tP1 P2;\n", kReaderDelimiters, {"P1", "P2"}},
      {"carriage return always separates", "P1\r", kReaderDelimiters, {"P1"}},
      {"carriage return inside a word", "a\rb", "", {"a", "b"}},
      {"plus as delimiter", "A+B", " ,\t;\n+", {"A", "B"}},
      {"plus without delimiter", "A+B", kReaderDelimiters, {"A+B"}},
      {"byte 0xB0 splits", std::string("x\xB0y"), kReaderDelimiters, {"x", "y"}},
      {"byte 0xFF splits", std::string("x\xFFy"), kReaderDelimiters, {"x", "y"}},
      {"NUL splits", std::string("x\0y", 3), kReaderDelimiters, {"x", "y"}},
      {"tab and newline are token bytes without delimiters", "a\tb\nc", "", {"a\tb\nc"}},
      {"space only delimiters keep tabs", "a\tb c", " ", {"a\tb", "c"}},
      {"delimiter outside the alphabet changes nothing", "a\rb", "\r", {"a", "b"}},
      {"equal sign stays in a token", "P1=1", kReaderDelimiters, {"P1=1"}},
  };
  // Each row checks both the returned count and the tokens, so the count must equal the size of
  // the list that was filled.
  for (const SplitCase& c : cases) {
    std::vector<std::string> tokens;
    const int count = StrSplit(c.text, tokens, c.delimiters);
    EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(tokens, c.expected) << c.name;
  }
}

// Text made only of separators returns 0 and leaves the list empty, so a stale token such as "old"
// does not survive.
TEST(StrSplit, SeparatorOnlyTextEmptiesTheList) {
  std::vector<std::string> tokens = {"old"};
  EXPECT_EQ(StrSplit(",,;", tokens, kReaderDelimiters), 0);
  EXPECT_TRUE(tokens.empty());
  EXPECT_EQ(StrSplit("", tokens, kReaderDelimiters), 0);
}

// A second call replaces the list rather than appending to it: "d" alone remains, not "a", "b",
// "c", "d".
TEST(StrSplit, NewTextReplacesEarlierTokens) {
  std::vector<std::string> tokens;
  StrSplit("a b c", tokens, kReaderDelimiters);
  EXPECT_EQ(StrSplit("d", tokens, kReaderDelimiters), 1);
  EXPECT_EQ(tokens, std::vector<std::string>{"d"});
}

// Only a to z change: the backtick and '{' sit just outside that range, and bytes of 0x80 and
// above are left as they are.
TEST(StrUpper, OnlyAsciiLettersChange) {
  std::string text = "abc_xyz1`{AZ";
  StrUpper(text);
  EXPECT_EQ(text, "ABC_XYZ1`{AZ");
  std::string high = "\xE0\xFA\x80z";
  StrUpper(high);
  EXPECT_EQ(high, "\xE0\xFA\x80Z");
}

// StrBefore cuts at the first separator and StrAfterLast at the last, so "a=b=c" gives "a" and
// "c". Both give "" when the separator is absent or nothing stands on that side.
TEST(StrBeforeAfter, NameCodeItems) {
  EXPECT_EQ(StrBefore("P1=1", '='), "P1");
  EXPECT_EQ(StrAfterLast("P1=1", '='), "1");
  EXPECT_EQ(StrAfterLast("a=b=c", '='), "c");
  EXPECT_EQ(StrBefore("a=b=c", '='), "a");
  EXPECT_EQ(StrBefore("P1", '='), "");
  EXPECT_EQ(StrAfterLast("P1", '='), "");
  EXPECT_EQ(StrBefore("=1", '='), "");
  EXPECT_EQ(StrAfterLast("P1=", '='), "");
}

// The first case-insensitive match wins, so "IND2" finds index 1 ("ind2") and not index 2.
TEST(StrFindNoCase, FindsFirstMatchIgnoringCase) {
  std::vector<std::string> list = {"Ind1", "ind2", "IND2"};
  auto it = StrFindNoCase(list, "IND2");
  EXPECT_EQ(it - list.begin(), 1);
  EXPECT_EQ(StrFindNoCase(list, "ind3"), list.end());
  EXPECT_EQ(list[1], "ind2");  // the caller's strings stay as they were

  const std::vector<std::string>& const_list = list;
  EXPECT_EQ(StrFindNoCase(const_list, "iNd1") - const_list.begin(), 0);
  EXPECT_EQ(StrFindNoCase(const_list, "x"), const_list.end());
}

// The keyword match ignores case, and a line whose first token is "#" is skipped even when the
// keyword follows on that line.
TEST(FindKeyWord, SkipsCommentLines) {
  std::istringstream in("# *TraitBegin* is below\n*TRAITBEGIN*\nnext line\n");
  ASSERT_TRUE(FindKeyWord(in, "*TraitBegin*"));
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "");  // the stream stands at the end of the keyword's line
  std::getline(in, rest);
  EXPECT_EQ(rest, "next line");
}

// "#" as a token starts a comment up to the line end, even after a comma or later in a line.
// "#note" is an ordinary token.
TEST(FindKeyWord, ComparesOnlyTheFirstTokenOfAWord) {
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"*TraitBegin*; rest", true},
      {"*traitbegin*,x", true},
      {"x,*TraitBegin*", false},
      {"#,note *TraitBegin*\n", false},
      {"a # *TraitBegin*\n", false},
      {"a # note\n*TraitBegin*", true},
      {"#note *TraitBegin*", true},  // '#note' is an ordinary word
      {"# *TraitBegin*", false},     // comment on the last line without a line end
      {"", false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(FindKeyWord(in, "*TraitBegin*"), c.found) << c.text;
  }
}

// After a match the stream stands right behind the keyword, so the rest of its line is still
// unread.
TEST(FindKeyWord, StandsBehindTheKeyWord) {
  std::istringstream in("_Population F2 T\n");
  ASSERT_TRUE(FindKeyWord(in, "_population"));
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, " F2 T");
}

// A failed search leaves the stream failed, so later searches also fail until RewindStream
// restores it and returns to the start.
TEST(FindKeyWord, MissingKeyThenRewindSearchesAgain) {
  std::istringstream in("*MapBegin*\nchr1 m1 0\n*MapEnd*\n");
  EXPECT_FALSE(FindKeyWord(in, "*TraitBegin*"));
  EXPECT_FALSE(FindKeyWord(in, "*MapBegin*"));  // the failed stream finds nothing more
  RewindStream(in);
  EXPECT_TRUE(in.good());
  EXPECT_TRUE(FindKeyWord(in, "*MapBegin*"));
  EXPECT_TRUE(FindKeyWord(in, "*MapEnd*"));
  EXPECT_FALSE(FindKeyWord(in, "*MapBegin*"));
}

}  // namespace
