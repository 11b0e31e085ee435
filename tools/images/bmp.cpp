// Writing pictures as uncompressed 24-bit BMP files: BITMAPINFOHEADER, BI_RGB, rows bottom-up.
#include "bmp.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Low byte first, the order BMP uses for its numbers; bits above the sixteenth are dropped by the
// casts.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so 54 comes out as the bytes 54, 0, 0, 0.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

uint8_t to_byte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

}  // namespace

bool write_bmp(const Image& image, const std::string& path) {
  constexpr uint32_t HEADERS = 14 + 40;
  // BMP rows fill whole groups of four bytes: 5 pixels take 15 bytes and are stored as 16.
  const uint32_t row_bytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  const uint32_t data_bytes = row_bytes * static_cast<uint32_t>(image.height);
  std::vector<uint8_t> out;
  out.reserve(HEADERS + data_bytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, HEADERS + data_bytes);
  put32(out, 0);
  put32(out, HEADERS);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(image.width));
  put32(out, static_cast<uint32_t>(image.height));
  put16(out, 1);   // planes
  put16(out, 24);  // bits a pixel
  put32(out, 0);   // BI_RGB
  put32(out, data_bytes);
  put32(out, 2835);  // 72 dots an inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  // The height in the header is positive, which tells readers that the bottom row comes first.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = image.at(x, y);
      // BMP pixels are stored blue, green, red.
      out.push_back(to_byte(c.b));
      out.push_back(to_byte(c.g));
      out.push_back(to_byte(c.r));
    }
    // Zeros up to row_bytes; without them each following row would be read shifted.
    for (uint32_t pad = static_cast<uint32_t>(image.width) * 3; pad < row_bytes; ++pad)
      out.push_back(0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}
