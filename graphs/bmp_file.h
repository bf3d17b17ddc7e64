// Pictures of the graphs as uncompressed 24-bit Windows BMP files: the byte-order and row-order
// steps from a captured RGB buffer (top row first) and the file writer.
#pragma once

#include <ostream>
#include <string>

// Exchanges the first and third byte of every 3-byte pixel. Returns 0 for a missing buffer,
// otherwise 1.
int SwapRedBlue(unsigned char* buffer, int pixels_per_row, int rows);

// Reverses the order of the rows. Returns 0 for a missing buffer, otherwise 1.
int FlipRows(unsigned char* buffer, int bytes_per_row, int rows);

// Writes the BMP file: the 14-byte file header, the 40-byte information header and the rows
// of the buffer in order (blue, green, red; bottom row first), each padded with zero bytes to a
// multiple of 4. The picture is written beside path and replaces it only when complete, so a
// failed write leaves an earlier file as it was. Returns false, with the reason when reason is
// given, when path cannot take the picture (a folder, a device, a pipe, a folder that does not
// exist) or the file cannot be written.
bool WriteBmp(const std::string& path, const unsigned char* buffer, int width, int height,
              std::string* reason = nullptr);

// Writes the BMP file's bytes to out; false when a write fails.
bool WriteBmp(std::ostream& out, const unsigned char* buffer, int width, int height);

// The size of a BMP row of width pixels: the row length rounded up to a multiple of 4.
inline int BmpRowSize(int width) { return (width * 24 + 31) / 32 * 4; }
