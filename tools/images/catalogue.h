/** @file catalogue.h  Every picture of the game with its painter: the game's own picture
 *  catalogue (names, ids, sizes) joined to the code that draws each entry. */
#pragma once

#include <array>
#include <string_view>

#include "canvas.h"
#include "media/catalogue.h"

struct Picture {
  std::string_view name;  // file name without ".bmp"
  int width, height;      // 0 where the game takes any size
  Image (*draw)();
};

constexpr int PICTURE_COUNT = IMAGE_COUNT;
// In id order, one per entry of the game's picture catalogue.
const std::array<Picture, PICTURE_COUNT>& catalogue();
