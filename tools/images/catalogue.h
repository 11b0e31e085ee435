// The catalogue of Vantrik's pictures: id order, file name and size the game expects, and the
// painter.
#pragma once

#include <array>
#include <string_view>

#include "canvas.h"

struct Picture {
  std::string_view name;  // file name without ".bmp"
  int width, height;      // 0 where the game takes any size
  Image (*draw)();
};

constexpr int PICTURE_COUNT = 36;
const std::array<Picture, PICTURE_COUNT>& catalogue();
