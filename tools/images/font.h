// Vantrik's one typeface: capitals and digits on a grid of 7 rows, drawn in square blocks of a
// whole number of pixels, so every stroke is one block thick (2 pixels on the panel).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "canvas.h"

constexpr int GLYPH_ROWS = 7;

// One character on the grid: '#' for a block, '.' for none, every row as wide.
struct Glyph {
  char c;
  std::array<std::string_view, GLYPH_ROWS> rows;
};
int glyph_width(const Glyph& g);                        // in blocks
bool glyph_pixel(const Glyph& g, int column, int row);  // false outside the grid
// The glyph of C (capitals for lower case) in TABLE, or FALLBACK's.
const Glyph& find_glyph(std::span<const Glyph> table, char c, char fallback);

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
