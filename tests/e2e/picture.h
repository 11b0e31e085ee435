/** @file picture.h  Pictures for the end-to-end checks: screenshots and the game's own
 *  pictures, reduced to 5-6-5 colours so that they compare with the game's 16-bit screen. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;  // 5-6-5, row after row

  uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Reads a BMP file; ends the program with a message when it cannot.
Picture load_picture(const std::string& path);

// The number of pixels of the w x h area of `part` at (sx, sy) that differ from the
// screen area at (x, y); pixels of the area that fall outside the screen count as differing.
// Counting stops once it passes `enough`.
int differing_pixels(const Picture& screen, int x, int y, const Picture& part, int sx, int sy,
                     int w, int h, int enough = 1 << 30);

// True when the area matches but for a few stray pixels (the odd scaled or dithered one).
bool area_matches(const Picture& screen, int x, int y, const Picture& part, int sx, int sy, int w,
                  int h);

bool area_black(const Picture& screen, int x, int y, int w, int h);
