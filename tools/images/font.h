// Vantrik's one typeface: capitals and digits on a grid of 7 rows, drawn in square blocks of a
// whole number of pixels, so every stroke is one block thick (2 pixels on the panel).
#pragma once

#include <optional>
#include <string_view>

#include "canvas.h"

constexpr int GLYPH_ROWS = 7;

struct TextStyle {
  int scale = 2;                    // pixels a block, across and down
  int gap = 2;                      // pixels between glyphs
  Rgb top = WHITE, bottom = WHITE;  // vertical gradient over the letters
  std::optional<Rgb> shadow;        // cast down and right
  int shadow_offset = 1;
};

int text_width(std::string_view text, const TextStyle& style);  // without the shadow
int text_height(const TextStyle& style);
void draw_text(Image& image, std::string_view text, int x, int y, const TextStyle& style);
// Draws TEXT centred on column CENTRE_X (rounded down for odd leftovers).
void draw_text_centred(Image& image, std::string_view text, int centre_x, int y,
                       const TextStyle& style);
