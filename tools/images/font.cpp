// Vantrik's own pixel lettering: the glyph table and drawing text in blocks with gradient and
// shadow.
#include "font.h"

#include <array>
#include <cctype>

namespace {

struct Glyph {
  char c;
  std::array<std::string_view, GLYPH_ROWS> rows;
};

constexpr std::array<Glyph, 50> GLYPHS{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {',', {"..", "..", "..", "..", "..", ".#", "#."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'\'', {"#", "#", ".", ".", ".", ".", "."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {"....", "....", "####", "....", "####", "....", "...."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
}};

const Glyph& find_glyph(char c) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : GLYPHS) {
    if (g.c == up) return g;
  }
  return find_glyph('?');
}

void draw_blocks(Image& image, std::string_view text, int x, int y, const TextStyle& style,
                 const std::function<Rgb(int)>& colour_of_row) {
  int pen = x;
  for (char c : text) {
    const int w = glyph_width(c);
    for (int row = 0; row < GLYPH_ROWS; ++row) {
      for (int col = 0; col < w; ++col) {
        if (!glyph_pixel(c, col, row)) continue;
        for (int dy = 0; dy < style.scale_y; ++dy) {
          const int py = y + row * style.scale_y + dy;
          for (int dx = 0; dx < style.scale_x; ++dx) {
            const int px = pen + col * style.scale_x + dx;
            if (image.contains(px, py)) image.at(px, py) = colour_of_row(py - y);
          }
        }
      }
    }
    pen += (w + style.gap) * style.scale_x;
  }
}

}  // namespace

int glyph_width(char c) { return static_cast<int>(find_glyph(c).rows[0].size()); }

bool glyph_pixel(char c, int column, int row) {
  const Glyph& g = find_glyph(c);
  if (row < 0 || row >= GLYPH_ROWS || column < 0 || column >= static_cast<int>(g.rows[row].size()))
    return false;
  return g.rows[row][column] == '#';
}

int text_width(std::string_view text, const TextStyle& style) {
  int w = 0;
  for (char c : text) w += glyph_width(c) + style.gap;
  return text.empty() ? 0 : (w - style.gap) * style.scale_x;
}

int text_height(const TextStyle& style) { return GLYPH_ROWS * style.scale_y; }

void draw_text(Image& image, std::string_view text, int x, int y, const TextStyle& style) {
  if (style.outline) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        draw_blocks(image, text, x + dx, y + dy, style, [&](int) { return *style.outline; });
      }
    }
  }
  if (style.shadow) {
    const int o = style.shadow_offset;
    draw_blocks(image, text, x + o, y + o, style, [&](int) { return *style.shadow; });
  }
  const double height = text_height(style);
  draw_blocks(image, text, x, y, style,
              [&](int row) { return mix(style.top, style.bottom, (row + 0.5) / height); });
}

void draw_text_centred(Image& image, std::string_view text, int centre_x, int y,
                       const TextStyle& style) {
  draw_text(image, text, centre_x - text_width(text, style) / 2, y, style);
}
