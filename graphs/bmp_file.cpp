// The BMP writer of the graph pictures.
#include "graphs/bmp_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/output_file.h"

// Converts the captured RGB bytes to the blue-green-red order BMP stores. The pixel count is taken
// as a long long, so a large picture such as 50000 by 50000 (2.5e9 pixels) does not overflow int.
// The buffer is read as unpadded 3-byte pixels.
int SwapRedBlue(unsigned char* buffer, int pixels_per_row, int rows) {
  if (buffer == nullptr) return 0;
  const long long pixels = static_cast<long long>(pixels_per_row) * rows;
  for (long long k = 0; k < pixels; ++k) {
    unsigned char* pixel = buffer + 3 * k;
    const unsigned char red = pixel[0];
    pixel[0] = pixel[2];
    pixel[2] = red;
  }
  return 1;
}

int FlipRows(unsigned char* buffer, int bytes_per_row, int rows) {
  if (buffer == nullptr) return 0;
  std::vector<unsigned char> upper(static_cast<std::size_t>(bytes_per_row));
  std::vector<unsigned char> lower(static_cast<std::size_t>(bytes_per_row));
  // Row i is swapped with row rows-1-i. For example, rows = 5 gives 3 passes, and the middle row 2
  // is swapped with itself, which changes nothing.
  for (int i = 0; i < (rows + 1) / 2; ++i) {
    unsigned char* row_i = buffer + static_cast<std::size_t>(i) * bytes_per_row;
    unsigned char* row_j = buffer + static_cast<std::size_t>(rows - 1 - i) * bytes_per_row;
    std::memcpy(upper.data(), row_i, upper.size());
    std::memcpy(lower.data(), row_j, lower.size());
    std::memcpy(row_i, lower.data(), lower.size());
    std::memcpy(row_j, upper.data(), upper.size());
  }
  return 1;
}

namespace {

// Writes the value low byte first, as the BMP header wants (54 gives 0x36, 0x00), and moves at
// past the written bytes.
void Put16(unsigned char*& at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
  at += 2;
}

void Put32(unsigned char*& at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>((value >> (8 * k)) & 0xFF);
  at += 4;
}

}  // namespace

bool WriteBmp(std::ostream& out, const unsigned char* buffer, int width, int height) {
  // Example: width 10 gives (240+31)/32*4 = 32 bytes per row, which is 30 pixel bytes and 2
  // padding bytes.
  const int row_size = BmpRowSize(width);
  unsigned char header[54];
  unsigned char* at = header;
  *at++ = 'B';
  *at++ = 'M';
  Put32(at, static_cast<std::uint32_t>(row_size) * static_cast<std::uint32_t>(height) + 54);
  Put16(at, 0);
  Put16(at, 0);
  Put32(at, 54);
  Put32(at, 40);
  Put32(at, static_cast<std::uint32_t>(width));
  Put32(at, static_cast<std::uint32_t>(height));
  Put16(at, 1);
  Put16(at, 24);
  // The compression, image size, two resolutions and two colour counts, all zero.
  for (int k = 0; k < 6; ++k) Put32(at, 0);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  const std::size_t pixels = static_cast<std::size_t>(width) * 3;
  const char padding[4] = {0, 0, 0, 0};
  // Rows go out in buffer order, so the buffer must already be bottom row first. The loop stops
  // once a write fails.
  for (int row = 0; out && row < height; ++row) {
    out.write(reinterpret_cast<const char*>(buffer) + row * pixels,
              static_cast<std::streamsize>(pixels));
    out.write(padding, static_cast<std::streamsize>(row_size - pixels));
  }
  return static_cast<bool>(out);
}

bool WriteBmp(const std::string& path, const unsigned char* buffer, int width, int height,
              std::string* reason) {
  OutputFile file;
  bool written = file.Open(path, std::ios::binary);
  if (written) {
    // Finished even when the picture could not be streamed whole: the finish tells why.
    const bool streamed = WriteBmp(file.stream(), buffer, width, height);
    // Finish runs before the && checks, so it runs even after a failed stream. Replace runs only
    // when both succeed.
    written = file.Finish() && streamed && file.Replace();
  }
  if (!written && reason != nullptr) {
    *reason = file.reason().empty() ? std::string("the write failed") : file.reason();
  }
  return written;
}
