// Vantrik's own pixel lettering: a 5x7 capital font drawn as crisp blocks at any whole scale.
#pragma once

#include <optional>
#include <string_view>

#include "canvas.h"

constexpr int GLYPH_ROWS = 7;

// Width in font pixels of a glyph; lower case is drawn as capitals.
int glyph_width(char c);
bool glyph_pixel(char c, int column, int row);

struct TextStyle {
  int scale_x = 1, scale_y = 1;
  int gap = 1;                      // font pixels between glyphs
  Rgb top = WHITE, bottom = WHITE;  // vertical gradient over the letters
  std::optional<Rgb> shadow;        // cast down and right
  int shadow_offset = 1;
  std::optional<Rgb> outline;  // one pixel all round
};

int text_width(std::string_view text, const TextStyle& style);
int text_height(const TextStyle& style);
void draw_text(Image& image, std::string_view text, int x, int y, const TextStyle& style);
// Draws TEXT centred on column CENTRE_X (rounded down for odd leftovers).
void draw_text_centred(Image& image, std::string_view text, int centre_x, int y,
                       const TextStyle& style);
