/** @file screen_tool.cpp  Reads a screenshot of the game window the way a player sees it: the
 *  board and the man row cell by cell, the panel digits, the title picture and its wave. */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "media/catalogue.h"
#include "media/layout.h"
#include "picture.h"
#include "title/wave.h"

namespace {
constexpr int BOARD_ROWS = BOARD_AREA.h / TILE_SIZE, BOARD_COLUMNS = BOARD_AREA.w / TILE_SIZE;
constexpr int SWING = static_cast<int>(WAVE_SWING);  // whole pixels either side

std::string image_path(const std::string& data, const std::string& name) {
  return data + "/images/" + name + ".bmp";
}

struct Tiles {
  std::vector<Picture>
      by_number;  // index = tile number; 0 and the pictures that are no tile stay empty
};

Tiles load_tiles(const std::string& data) {
  Tiles t;
  t.by_number.resize(IMAGE_COUNT + 1);
  for (const ImageEntry& e : image_catalogue)
    if (e.tile != 0)
      t.by_number[static_cast<size_t>(e.tile)] = load_picture(image_path(data, e.name));
  return t;
}

// The tile a 48x48 screen cell shows: 0 for black, -1 when none fits.
int tile_in_cell(const Picture& shot, const Tiles& tiles, int x, int y) {
  if (area_black(shot, x, y, TILE_SIZE, TILE_SIZE)) return 0;
  int best = -1, fewest = TILE_SIZE * TILE_SIZE + 1;
  for (size_t t = 1; t < tiles.by_number.size(); t++) {
    const Picture& p = tiles.by_number[t];
    if (p.width < TILE_SIZE || p.height < TILE_SIZE) continue;
    int d = differing_pixels(shot, x, y, p, 0, 0, TILE_SIZE, TILE_SIZE);
    if (d < fewest) {
      fewest = d;
      best = static_cast<int>(t);
    }
  }
  if (best > 0 && area_matches(shot, x, y, tiles.by_number[static_cast<size_t>(best)], 0, 0,
                               TILE_SIZE, TILE_SIZE))
    return best;
  return -1;
}

int print_board(const Picture& shot, const Tiles& tiles) {
  for (int r = 0; r < BOARD_ROWS; r++) {
    for (int c = 0; c < BOARD_COLUMNS; c++)
      std::printf("%s%d", c ? " " : "", tile_in_cell(shot, tiles, TILE_SIZE * c, TILE_SIZE * r));
    std::printf("\n");
  }
  return 0;
}

int print_man_row(const Picture& shot, const Tiles& tiles) {
  for (int c = 0; c < BOARD_COLUMNS; c++)
    std::printf("%s%d", c ? " " : "", tile_in_cell(shot, tiles, TILE_SIZE * c, MAN_ROW_Y));
  std::printf("\n");
  return 0;
}

// The five-glyph number field: digits, ' ' for a black place, '?' for anything else.
int print_number(const Picture& shot, const std::string& data, int x, int y) {
  Picture glyphs = load_picture(image_path(data, "numbers"));
  std::string text;
  for (int i = 0; i < NUMBER_DIGITS; i++) {
    int px = x + GLYPH_SIZE * i;
    char c = '?';
    for (int d = 0; d <= 9 && c == '?'; d++)
      if (area_matches(shot, px, y, glyphs, GLYPH_SIZE * d, 0, GLYPH_SIZE, GLYPH_SIZE))
        c = static_cast<char>('0' + d);
    if (c == '?' && area_black(shot, px, y, GLYPH_SIZE, GLYPH_SIZE)) c = ' ';
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::printf("%s\n", text.c_str());
  return 0;
}

// Offsets at which one title row may stand for a wave phase; both neighbours of an exact
// integer, since the sine of a whole turn comes out a hair either side of zero.
std::set<int> wave_offsets(int phase, int row) {
  double x = wave_offset(phase, row);
  return {static_cast<int>(std::floor(x - 1e-9)), static_cast<int>(std::floor(x + 1e-9))};
}

// For each title row, the sideways offsets at which the screen shows that row. A row that
// looks the same at every offset tells nothing and comes back empty; one found nowhere, as {99}.
std::vector<std::set<int>> row_offsets(const Picture& shot, const Picture& title, int left) {
  std::vector<std::set<int>> rows;
  int inner = SWING + 1;  // a moved row leaves its old edge pixels behind
  int width = title.width - 2 * inner;
  for (int r = 0; r < title.height; r++) {
    std::set<int> found;
    for (int d = -SWING; d <= SWING; d++)
      if (differing_pixels(shot, left + d + inner, r, title, inner, r, width, 1) * 100 <= width)
        found.insert(d);
    if (found.empty()) found.insert(99);
    if (found.size() == 2 * SWING + 1) found.clear();
    rows.push_back(found);
  }
  return rows;
}

// A screenshot may catch a frame half drawn: rows above `split` already at the next phase.
bool fits_wave(const std::vector<std::set<int>>& rows, int phase, int split) {
  for (int r = 0; r < static_cast<int>(rows.size()); r++) {
    if (rows[static_cast<size_t>(r)].empty()) continue;
    std::set<int> want = wave_offsets(r < split ? phase + 1 : phase, r);
    bool any = false;
    for (int d : want) any = any || rows[static_cast<size_t>(r)].count(d);
    if (!any) return false;
  }
  return true;
}

bool waving(const std::vector<std::set<int>>& rows, int& phase_found) {
  for (int phase = 0; phase < WAVE_PERIOD; phase++)
    for (int split = 0; split <= static_cast<int>(rows.size()); split++)
      if (fits_wave(rows, phase, split)) {
        phase_found = phase;
        return true;
      }
  return false;
}

int lit_pixels(const Picture& p, int x, int y, int w, int h) {
  int lit = 0;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      if (p.inside(i, j) && p.at(i, j) != 0) lit++;
  return lit;
}

// The number of title rows that the slide-in shows: the bottom rows of the picture at the
// top of the window and black below them, over the title's whole height; 0 when the screen
// does not look like that, or shows nothing of the title yet.
int rows_slid_in(const Picture& shot, const Picture& title, int left) {
  int w = title.width, h = title.height;
  std::vector<int> lit_below(static_cast<size_t>(h + 1), 0);
  for (int y = h - 1; y >= 0; y--)
    lit_below[static_cast<size_t>(y)] =
        lit_below[static_cast<size_t>(y + 1)] + lit_pixels(shot, left, y, w, 1);
  int best = 0, fewest = w * h + 1;
  for (int shown = 1; shown <= h; shown++) {
    int d = differing_pixels(shot, left, 0, title, 0, h - shown, w, shown, fewest) +
            lit_below[static_cast<size_t>(shown)];
    if (d < fewest) {
      fewest = d;
      best = shown;
    }
  }
  bool something_shown = best > 0 && lit_pixels(title, 0, h - best, w, best) > 0;
  return something_shown && fewest * 1000 <= w * h * 15 ? best : 0;
}

// "wave P S" when every title row stands where wave phase P puts it (S distinct offsets
// seen), "slide R" while the bottom R rows of the title show at the top of the window (R is
// the title's height once it rests), "none" otherwise.
int print_title(const Picture& shot, const std::string& data) {
  Picture title = load_picture(image_path(data, "title"));
  int left = (SCREEN_WIDTH - title.width) / 2;
  std::vector<std::set<int>> rows = row_offsets(shot, title, left);
  std::set<int> seen;
  for (const auto& r : rows)
    if (r.size() == 1 && *r.begin() != 99) seen.insert(*r.begin());
  int phase = 0;
  if (seen.size() >= 2 && waving(rows, phase)) {
    std::printf("wave %d %zu\n", phase, seen.size());
    return 0;
  }
  int shown = rows_slid_in(shot, title, left);
  if (shown > 0) {
    std::printf("slide %d\n", shown);
    return 0;
  }
  std::printf("none; title rows by the offsets they show at:");
  for (const auto& r : rows) {
    std::printf(" ");
    for (int d : r) std::printf("%s%d", d == *r.begin() ? "" : ",", d);
    if (r.empty()) std::printf("*");
  }
  std::printf("\n");
  return 0;
}

// Where a picture shows with its top-left corner inside the given box: "x y" or "none".
int print_found(const Picture& shot, const std::string& data, const std::string& name, int x0,
                int y0, int x1, int y1) {
  Picture p = load_picture(image_path(data, name));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++)
      if (area_matches(shot, x, y, p, 0, 0, p.width, p.height)) {
        std::printf("%d %d\n", x, y);
        return 0;
      }
  std::printf("none\n");
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: e2e_screen board|manrow SHOT DATA\n"
               "       e2e_screen number SHOT DATA X Y\n"
               "       e2e_screen title SHOT DATA\n"
               "       e2e_screen find SHOT DATA NAME X0 Y0 X1 Y1\n"
               "       e2e_screen differ SHOT SHOT X Y W H\n"
               "       e2e_screen size DATA NAME\n");
  return 2;
}

int number(const std::string& s) { return std::atoi(s.c_str()); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  std::vector<std::string> a(argv + 2, argv + argc);
  if (command == "size" && a.size() == 2) {
    Picture p = load_picture(image_path(a[0], a[1]));
    std::printf("%d %d\n", p.width, p.height);
    return 0;
  }
  Picture shot = load_picture(a[0]);
  if (command == "board" && a.size() == 2) return print_board(shot, load_tiles(a[1]));
  if (command == "manrow" && a.size() == 2) return print_man_row(shot, load_tiles(a[1]));
  if (command == "number" && a.size() == 4)
    return print_number(shot, a[1], number(a[2]), number(a[3]));
  if (command == "title" && a.size() == 2) return print_title(shot, a[1]);
  if (command == "find" && a.size() == 7)
    return print_found(shot, a[1], a[2], number(a[3]), number(a[4]), number(a[5]), number(a[6]));
  if (command == "differ" && a.size() == 6) {
    Picture other = load_picture(a[1]);
    int x = number(a[2]), y = number(a[3]);
    std::printf("%d\n", differing_pixels(shot, x, y, other, x, y, number(a[4]), number(a[5])));
    return 0;
  }
  return usage();
}
