// Tests of the BMP writer: header fields, row padding and order, byte order of the colours,
// one-row pictures, and a path that cannot be created.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphs/bmp_file.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A captured picture (red, green, blue; top row first) turned and written as the view does.
std::vector<unsigned char> Written(std::vector<unsigned char> rgb, int width, int height) {
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("coravel_bmp_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp"))
          .string();
  EXPECT_EQ(SwapRedBlue(rgb.data(), width, height), 1);
  EXPECT_EQ(FlipRows(rgb.data(), width * 3, height), 1);
  EXPECT_TRUE(WriteBmp(path, rgb.data(), width, height));
  std::vector<unsigned char> bytes = ReadAll(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST(BmpFile, HeaderAndPaddedRowsOfAThreeByTwoPicture) {
  // Top row: red, green, blue; bottom row: white, black, grey.
  const std::vector<unsigned char> rgb = {255, 0,   0,   0, 255, 0, 0,   0,   255,
                                          255, 255, 255, 0, 0,   0, 128, 128, 128};
  const std::vector<unsigned char> bytes = Written(rgb, 3, 2);
  ASSERT_EQ(bytes.size(), 78u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(U32(bytes, 2), 78u);
  EXPECT_EQ(U32(bytes, 6), 0u);
  EXPECT_EQ(U32(bytes, 10), 54u);
  EXPECT_EQ(U32(bytes, 14), 40u);
  EXPECT_EQ(U32(bytes, 18), 3u);
  EXPECT_EQ(U32(bytes, 22), 2u);
  EXPECT_EQ(U16(bytes, 26), 1u);
  EXPECT_EQ(U16(bytes, 28), 24u);
  for (std::size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(bytes, at), 0u) << at;
  // The bottom row first, blue-green-red, then three zero bytes; then the top row.
  const std::vector<unsigned char> pixels(bytes.begin() + 54, bytes.end());
  EXPECT_EQ(pixels, (std::vector<unsigned char>{255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0,
                                                0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0}));
}

TEST(BmpFile, RowsOfAWidthDivisibleByFourAreNotPaddedAndOneRowStays) {
  std::vector<unsigned char> rgb(4 * 3 * 1);
  for (std::size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<unsigned char>(k);
  const std::vector<unsigned char> bytes = Written(rgb, 4, 1);
  ASSERT_EQ(bytes.size(), 54u + 12u);
  EXPECT_EQ(U32(bytes, 2), 66u);
  EXPECT_EQ(bytes[54], 2);  // the first pixel's blue byte
  EXPECT_EQ(bytes[56], 0);
  EXPECT_EQ(BmpRowSize(3), 12);
  EXPECT_EQ(BmpRowSize(4), 12);
  EXPECT_EQ(BmpRowSize(5), 16);
}

TEST(BmpFile, MissingBuffersAndUnwritablePaths) {
  EXPECT_EQ(SwapRedBlue(nullptr, 1, 1), 0);
  EXPECT_EQ(FlipRows(nullptr, 3, 1), 0);
  const unsigned char pixel[3] = {1, 2, 3};
  EXPECT_FALSE(WriteBmp("/nonexistent-folder-of-coravel/picture.bmp", pixel, 1, 1));
}

}  // namespace
