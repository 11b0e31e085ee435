/** @file bmp.h  Test support: the pixels of a BMP file as SDL loads it, for the checks of the
 *  generated pictures and the window icon. */
#pragma once

#include <array>
#include <string>
#include <vector>

namespace harness {

// A BMP's colours row by row, top row first; `loaded` is false when SDL cannot read the file.
struct BmpPixels {
  bool loaded = false;
  int width = 0, height = 0;
  std::vector<std::array<int, 3>> rgb;
};
BmpPixels read_bmp(const std::string& path);

}  // namespace harness
