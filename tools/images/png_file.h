// Pictures with transparency, and writing them as 8-bit RGBA PNG files through libpng.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

// Straight (not premultiplied) colour and a coverage from 0 (clear) to 1 a pixel.
struct ClearImage {
  Image colour;
  std::vector<double> alpha;
  ClearImage(int w, int h) : colour(w, h), alpha(static_cast<size_t>(w) * h) {}
  int width() const { return colour.width; }
  int height() const { return colour.height; }
  double& alpha_at(int x, int y) { return alpha[static_cast<size_t>(y) * colour.width + x]; }
  double alpha_at(int x, int y) const { return alpha[static_cast<size_t>(y) * colour.width + x]; }
};

// Writes no time or text chunk, so the same picture gives the same bytes. False when the file
// cannot be written.
bool write_png(const ClearImage& image, const std::string& path);
