// The rule of what touches a text, on small pictures drawn by hand pixel by pixel: a tick that
// ends at a letter, a line along a baseline, a fill against a name, a line that crosses the
// ink, and two values one pixel apart are told; one clear pixel between a line and a letter,
// two between two values, pass. Then the split of two renderings into what is drawn and each
// text's ink.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphs/ink_touch.h"
#include "graphs/picture_check.h"

namespace {

// A picture from rows of characters: '.' clear, '#' drawn, 'a', 'b', 'c' the ink of texts 0, 1,
// 2, 'A' the ink of text 0 over something drawn.
InkPicture FromRows(const std::vector<std::string>& rows) {
  InkPicture picture;
  picture.height = static_cast<int>(rows.size());
  picture.width = static_cast<int>(rows[0].size());
  for (const std::string& row : rows) {
    for (const char c : row) {
      picture.drawn.push_back(c == '#' || c == 'A' ? 1 : 0);
      picture.ink.push_back(c >= 'a' && c <= 'c' ? c - 'a' + 1 : c == 'A' ? 1 : 0);
    }
  }
  return picture;
}

struct TouchCase {
  const char* what;
  std::vector<std::string> rows;
  std::vector<int> struck;  // per text: its ink pixels touched
  std::vector<std::pair<int, int>> close;
};

const TouchCase kCases[] = {
    // Told.
    {"a tick ending at a letter's stem", {"###a..a", "...aaaa", "...a..a"}, {2}, {}},
    {"a line along a baseline", {".a.a.", ".aaa.", "#####"}, {3}, {}},
    {"a fill against a name", {"###a.a", "###aaa", "###..."}, {2}, {}},
    {"a leader ending on a letter's corner", {"#...", ".a..", ".aa."}, {1}, {}},
    {"a tick down the left of a value", {"#a.", "#aa", "#a."}, {3}, {}},
    {"a line through the ink", {"aaa", "#A#", "aaa"}, {7}, {}},
    {"two values one pixel apart", {"aa.bb", "aa.bb"}, {0, 0}, {{1, 0}}},
    {"two values meeting", {"aabb"}, {0, 0}, {{1, 0}}},
    {"a value one pixel over another", {"aa.", "...", ".bb"}, {0, 0}, {{1, 0}}},
    {"three values in a row, the last two close", {"a...b.c"}, {0, 0, 0}, {{2, 1}}},
    // Passed.
    {"a clear pixel between a tick and a letter", {"##.a.a", "...aaa"}, {0}, {}},
    {"a clear pixel between a baseline and the ink", {".a.a.", ".aaa.", ".....", "#####"}, {0}, {}},
    {"a clear pixel diagonally", {"#..", "...", "..a"}, {0}, {}},
    {"two clear pixels between two values", {"aa..bb", "aa..bb"}, {0, 0}, {}},
    {"two clear rows between two values", {"aa", "..", "..", "bb"}, {0, 0}, {}},
};

TEST(InkTouch, TellsWhatMeetsTheInkOfATextWithNoClearPixelBetween) {
  for (const TouchCase& c : kCases) {
    const InkTouches touches = TouchesOfInk(FromRows(c.rows), static_cast<int>(c.struck.size()));
    EXPECT_EQ(touches.struck, c.struck) << c.what;
    EXPECT_EQ(touches.close, c.close) << c.what;
  }
}

// Ink outside the texts counted is no text's: a picture of no text has nothing to touch.
TEST(InkTouch, InkOfNoTextCountedIsLeftAlone) {
  const InkTouches touches = TouchesOfInk(FromRows({"#ab"}), 0);
  EXPECT_TRUE(touches.struck.empty());
  EXPECT_TRUE(touches.close.empty());
}

// Two renderings of a picture of 8 x 3, white, with a black line down column 0 and a grey fill
// in column 7; with the texts, text 0 (box columns 2..3) puts black ink on (2, 1) and (3, 1), a
// faint trace on (3, 0), and a pixel of ink two columns right of its box at (5, 1); text 1 (box
// columns 6..6, row 2) puts ink on (6, 2).
TEST(InkTouch, SplitsTwoRenderingsIntoWhatIsDrawnAndEachTextsInk) {
  const int width = 8, height = 3;
  std::vector<unsigned char> bare(static_cast<std::size_t>(width) * height * 3, 255);
  const auto set = [width](std::vector<unsigned char>& rgb, int x, int y, int r, int g, int b) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    rgb[at] = static_cast<unsigned char>(r);
    rgb[at + 1] = static_cast<unsigned char>(g);
    rgb[at + 2] = static_cast<unsigned char>(b);
  };
  for (int y = 0; y < height; ++y) {
    set(bare, 0, y, 0, 0, 0);
    set(bare, 7, y, 200, 200, 200);
  }
  // A unit of rounding from the background is no drawing.
  set(bare, 4, 0, 254, 255, 255);
  std::vector<unsigned char> with = bare;
  set(with, 2, 1, 0, 0, 0);
  set(with, 3, 1, 0, 0, 0);
  set(with, 3, 0, 240, 240, 240);
  set(with, 5, 1, 0, 0, 0);
  set(with, 6, 2, 0, 0, 0);
  const std::vector<InkBox> boxes = {{2, 3, 0, 1}, {6, 6, 2, 2}};
  const InkPicture picture = SplitInk(with, bare, width, height, {255, 255, 255}, boxes);
  const std::vector<unsigned char> drawn = {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0,
                                            0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(picture.drawn, drawn);
  // (5, 1) is two columns from the box of text 0 and one from that of text 1 (a row apart):
  // the nearer takes it.
  const std::vector<int> ink = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
  EXPECT_EQ(picture.ink, ink);
  const InkTouches touches = TouchesOfInk(picture, 2);
  EXPECT_EQ(touches.struck, (std::vector<int>{0, 1}));
  EXPECT_EQ(touches.close, (std::vector<std::pair<int, int>>{{1, 0}}));
}

// Boxes that stand apart keep a clear pixel between their outlines.
TEST(InkTouch, BoxesMeetWithNoClearPixelBetween) {
  const PictureSpan column = {10, 20, 0, 100};
  EXPECT_TRUE(SpansMeet(column, {21, 30, 0, 100}));     // side by side
  EXPECT_TRUE(SpansMeet(column, {15, 30, 50, 60}));     // one inside the other
  EXPECT_TRUE(SpansMeet(column, {0, 9, 101, 120}));     // corner to corner
  EXPECT_FALSE(SpansMeet(column, {22, 30, 0, 100}));    // a clear pixel between
  EXPECT_FALSE(SpansMeet(column, {15, 18, 102, 120}));  // a clear row between
  EXPECT_FALSE(SpansMeet(column, {100, 120, 0, 100}));
}

}  // namespace
