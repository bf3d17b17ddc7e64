// Tests of the place of a reader in its file: the line of a followed stream, an explicit line
// and token, the file alone, and the search for bytes outside printable ASCII.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "format_test_util.h"
#include "population/input_file.h"
#include "population/read_place.h"

namespace {

TEST(ReadPlace, PlaceOfTheFollowedStreamAndOfAnExplicitLine) {
  const ScratchDir dir;
  InputFile file;
  ASSERT_TRUE(file.Load(dir.Write("p.txt", "first line\n  second  \nthird\n")));
  const std::string quoted = "\"" + file.Path() + "\"";
  ReadPlace place(file, "data");
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn the data file " + quoted + ".");
  place.At(1);
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn line 2 of the data file " + quoted + ": \"second\".");
  place.At(2, "third");
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn line 3 of the data file " + quoted + ", at \"third\".");
  // A message that names the file already keeps its own place.
  EXPECT_EQ(place.Named("Bad in " + quoted + "!"), "Bad in " + quoted + "!");
  std::istringstream in("first line\n  second  \nthird\n");
  place.Follow(in);
  std::string word;
  in >> word >> word >> word;  // "second"
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn line 2 of the data file " + quoted + ": \"second\".");
  place.Token("second");
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn line 2 of the data file " + quoted + ", at \"second\".");
  in >> word;  // the stream moves on: the token was that of its earlier place
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn line 3 of the data file " + quoted + ": \"third\".");
  in >> word;  // the end of the stream: the file
  EXPECT_EQ(place.Named("Bad!"), "Bad!\nIn the data file " + quoted + ".");
}

TEST(ReadPlace, BytesOutsidePrintableAsciiAreFound) {
  const ScratchDir dir;
  struct Case {
    std::string text;
    bool found;
    std::size_t line;
    std::string field;
  };
  const Case cases[] = {
      {"a b\tc;d\r\n", false, 0, ""},
      {"\xEF\xBB\xBF_Population F2\n", false, 0, ""},  // a byte-order mark at the start
      {"ok\nm1 \xE6\xA0\x87\xE8\xAE\xB0"
       "2,x\n",
       true, 1,
       "\xE6\xA0\x87\xE8\xAE\xB0"
       "2"},
      {"a\x01"
       "b c\n",
       true, 0,
       "a\x01"
       "b"},
      {"x\n_Genotypes 3\x0c\n", true, 1, "3\x0c"},
  };
  for (const Case& c : cases) {
    InputFile file;
    ASSERT_TRUE(file.Load(dir.Write("u.txt", c.text)));
    std::size_t line = 99;
    std::string field;
    EXPECT_EQ(FindUnprintable(file, line, field), c.found) << c.text;
    if (!c.found) continue;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(field, c.field) << c.text;
  }
}

}  // namespace
