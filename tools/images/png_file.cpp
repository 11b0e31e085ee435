// Writing RGBA PNG files with libpng: fixed compression settings and no time or text chunks,
// so a picture always gives the same bytes.
#include "png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>

namespace {

uint8_t to_byte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

std::vector<uint8_t> rgba_rows(const ClearImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(image.width()) * image.height() * 4);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const uint8_t a = to_byte(image.alpha_at(x, y));
      const Rgb c = a == 0 ? BLACK : image.colour.at(x, y);  // clear pixels all alike
      bytes.insert(bytes.end(), {to_byte(c.r), to_byte(c.g), to_byte(c.b), a});
    }
  }
  return bytes;
}

// libpng reports a failure by a long jump back here.
bool encode(png_structp png, png_infop info, FILE* file, const ClearImage& image, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool write_png(const ClearImage& image, const std::string& path) {
  std::vector<uint8_t> bytes = rgba_rows(image);
  std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = &bytes[y * image.width() * 4];

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && encode(png, info, file, image, rows.data());
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}
