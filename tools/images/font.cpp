// Vantrik's one typeface: the glyph table and drawing text in blocks with a gradient and a shadow.
// Letters are condensed, three blocks wide (M, N, K and W take more), so that the panel's longest
// word fits its 48-pixel label in 2-pixel strokes; digits are five blocks wide, so that a number
// reads as one word and not as spaced-out figures.
#include "font.h"

#include <array>
#include <cctype>

namespace {

// Text reaches the image in two steps: find_glyph looks each character up in this table, and
// draw_blocks fills a square of pixels for each '#' while a pen moves right. draw_text runs that
// once for the shadow, if there is one, and once for the letters; text_width repeats the pen's
// arithmetic without drawing, so the two must change together. Letters are stored as capitals
// because the lookup converts to capitals first, and the rows of one glyph must be equally long.
constexpr std::array<Glyph, 50> GLYPHS{{
    {'A', {".#.", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "#..", "##.", "#..", "#..", "###"}},
    {'F', {"###", "#..", "#..", "##.", "#..", "#..", "#.."}},
    {'G', {".##", "#..", "#..", "#.#", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "#.#", "###", "#.#", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
    {'L', {"#..", "#..", "#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "##.#", "#.##", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "#.#", "##.", "#..", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "#.#"}},
    {'S', {".##", "#..", "#..", ".#.", "..#", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", "#.#", ".#.", ".#."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", "#.#", ".#.", "#.#", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", "#.#", ".#.", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", "..#", ".#.", "#..", "#..", "###"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {',', {".", ".", ".", ".", ".", "#", "#"}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'?', {"##.", "..#", "..#", ".#.", ".#.", "...", ".#."}},
    {'-', {"...", "...", "...", "###", "...", "...", "..."}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'\'', {"#", "#", ".", ".", ".", ".", "."}},
    {'/', {"..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."}},
    {'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
    {')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
    {'+', {"...", "...", ".#.", "###", ".#.", "...", "..."}},
    {'=', {"...", "...", "###", "...", "###", "...", "..."}},
    {'*', {"...", "#.#", ".#.", "###", ".#.", "#.#", "..."}},
}};

// A character without a glyph is drawn as a question mark, so it still takes up room and shows.
const Glyph& glyph_of(char c) { return find_glyph(GLYPHS, c, '?'); }
int glyph_width(char c) { return glyph_width(glyph_of(c)); }

// The colour is asked for by pixel row counted from the top of the text, not by glyph row: at
// scale 2 the rows run from 0 to 13. That lets a gradient change inside a block.
void draw_blocks(Image& image, std::string_view text, int x, int y, const TextStyle& style,
                 const std::function<Rgb(int)>& colour_of_row) {
  const int s = style.scale;
  int pen = x;
  for (char c : text) {
    const Glyph& g = glyph_of(c);
    for (int row = 0; row < GLYPH_ROWS; ++row) {
      for (int col = 0; col < glyph_width(g); ++col) {
        if (!glyph_pixel(g, col, row)) continue;
        for (int dy = 0; dy < s; ++dy) {
          for (int dx = 0; dx < s; ++dx) {
            // At scale 2, column 2 and row 3 of a glyph fill the pixels 4 and 5 right of the pen
            // and 6 and 7 below y.
            const int px = pen + col * s + dx, py = y + row * s + dy;
            // Clipping is done for each pixel, so text may start or end outside the image.
            if (image.contains(px, py)) image.at(px, py) = colour_of_row(py - y);
          }
        }
      }
    }
    // The gap is in pixels and is not scaled: at scale 2 and gap 2 a three-block letter moves the
    // pen by 8.
    pen += glyph_width(c) * s + style.gap;
  }
}

}  // namespace

// The first row speaks for all of them; a shorter row further down would be read past its end in
// glyph_pixel.
int glyph_width(const Glyph& g) { return static_cast<int>(g.rows[0].size()); }

bool glyph_pixel(const Glyph& g, int column, int row) {
  if (row < 0 || row >= GLYPH_ROWS || column < 0 || column >= glyph_width(g)) return false;
  return g.rows[row][column] == '#';
}

// If C is missing the search starts again with FALLBACK, and if that is missing too the table's
// first glyph is returned, so the table must not be empty. FALLBACK has to be given as a capital,
// since it is compared with the converted character. The result points into TABLE and lives only
// as long as it does.
const Glyph& find_glyph(std::span<const Glyph> table, char c, char fallback) {
  // toupper is undefined for negative values, which a plain char above 127 can have; the cast
  // rules them out.
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : table) {
    if (g.c == up) return g;
  }
  return up == fallback ? table.front() : find_glyph(table, fallback, fallback);
}

int text_width(std::string_view text, const TextStyle& style) {
  int w = 0;
  for (char c : text) w += glyph_width(c) * style.scale + style.gap;
  // The last glyph has no gap after it: "AB" at scale 2 and gap 2 is 8 + 8 - 2 = 14 wide. Empty
  // text would come out as -2 without the test.
  return text.empty() ? 0 : w - style.gap;
}

int text_height(const TextStyle& style) { return GLYPH_ROWS * style.scale; }

void draw_text(Image& image, std::string_view text, int x, int y, const TextStyle& style) {
  // The shadow goes first so that the letters cover it where the two overlap.
  if (style.shadow) {
    const int o = style.shadow_offset;
    draw_blocks(image, text, x + o, y + o, style, [&](int) { return *style.shadow; });
  }
  // Taking the middle of each pixel row keeps the gradient even at both ends: for a height of 14
  // it runs from about 0.04 to 0.96.
  const double height = text_height(style);
  draw_blocks(image, text, x, y, style,
              [&](int row) { return mix(style.top, style.bottom, (row + 0.5) / height); });
}

void draw_text_centred(Image& image, std::string_view text, int centre_x, int y,
                       const TextStyle& style) {
  // A width of 15 centred on 24 starts at 17 and ends at 31. The shadow is left out of the sum, so
  // the letters themselves are centred; text too wide for the image is cut at both sides.
  draw_text(image, text, centre_x - text_width(text, style) / 2, y, style);
}
