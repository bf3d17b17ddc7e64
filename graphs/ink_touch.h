// What a reader sees touch a text in a picture, from its pixels alone: a line, tick, leader, box
// edge, strip or fill whose pixels meet the text's ink with no clear pixel between, and two
// texts whose inks come so close that they read as one ("8.0" and "6.0" one pixel apart read
// "8.06.0"). Plain pixel arrays in, so that the rule is judged apart from any scene.
#pragma once

#include <array>
#include <utility>
#include <vector>

// A picture split into what is drawn and the texts' ink, one value per pixel, rows of `width`
// pixels one after the other (the order of the rows is the caller's, the same in both).
struct InkPicture {
  int width = 0, height = 0;
  // Non-zero where something other than a text is drawn (the picture rendered without texts
  // differs from its background there).
  std::vector<unsigned char> drawn;
  // The ink of the texts: 0 where no text puts ink, k + 1 where text k does.
  std::vector<int> ink;
};

// The clear pixels two texts keep between their inks at least: one pixel apart, as letters
// stand within a word, two values read as one.
constexpr int kTextInkGap = 2;

// What touches the texts of the picture: for each of `texts` texts, how many of its ink pixels
// have something drawn on them or on one of their eight neighbours; and each pair of texts
// (the later first) whose inks come within kTextInkGap clear pixels of each other (a pixel of
// one inside the square of 2 kTextInkGap + 1 pixels around a pixel of the other). Linear in the
// pixels of the picture.
struct InkTouches {
  std::vector<int> struck;
  std::vector<std::pair<int, int>> close;
};
InkTouches TouchesOfInk(const InkPicture& picture, int texts);

// A text's box in the pixels of a picture: columns left..right and rows first_row..last_row,
// inclusive, the rows counted as the picture's arrays hold them.
struct InkBox {
  int left, right, first_row, last_row;
};

// Whether a pixel of a picture rendered with the texts holds ink against the same picture
// rendered without them: a colour that differs by at least a tenth of the full range in one
// channel (the grey of a glyph's smoothed edge is ink; a fainter trace reads as clear).
bool InkAt(const unsigned char* with_texts, const unsigned char* without_texts);

// The picture of InkPicture from two renderings of `width` x `height` RGB pixels, with and
// without the texts, the background colour, and the texts' boxes: what is drawn without the
// texts (any colour but the background's, a unit of rounding aside), and the ink of each text:
// a pixel of ink (InkAt) goes to the text whose box holds it, else to one whose box is within
// two pixels of it (the renderer's rounding of a glyph's place), the nearest; ink nowhere near
// a text's box is left out.
InkPicture SplitInk(const std::vector<unsigned char>& with_texts,
                    const std::vector<unsigned char>& without_texts, int width, int height,
                    const std::array<int, 3>& background, const std::vector<InkBox>& boxes);
