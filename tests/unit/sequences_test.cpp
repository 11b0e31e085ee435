/** @file sequences_test.cpp  The level-won wipe, the "uh oh" interlude and the two end
 *  displays, frame by frame on the virtual clock: screen, board, explosion ring and sounds. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "game/panel.h"
#include "game/sequences.h"
#include "media/clock.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "support/harness.h"

namespace {
using harness::describe;
constexpr int MAN_Y = 528;
constexpr int PANEL_Y = 576;
constexpr int WIN2 = TILE_WIN1 + 1;

// A board full of gems in which no two neighbours are alike.
int pattern_kind(int column, int row) { return 1 + (column + 3 * row) % 8; }

void fill_board_with_pattern() {
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) {
      board[r][c] = pattern_kind(c, r);
      draw_cell(c, r);
    }
}

std::vector<harness::Rgb> area_pixels(int x, int y, int w, int h) {
  std::vector<harness::Rgb> out;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) out.push_back(harness::pixel(i, j));
  return out;
}

bool area_has_colour(int x, int y, int w, int h, harness::Rgb colour) {
  for (const harness::Rgb& p : area_pixels(x, y, w, h))
    if (!(p == colour)) return false;
  return true;
}

void paint_window(harness::Rgb colour) {
  Rect all{0, 0, screen_width, screen_height};
  fill_rect(all, colour.r, colour.g, colour.b);
  push_rect(all);
}

// The part of `r` inside the window; w or h is 0 when nothing is left.
Rect clip_to_window(Rect r) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, 480), y1 = std::min(r.y + r.h, 624);
  return Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int highest_delay_running() {
  int highest = 0;
  for (const Explosion& e : explosions)
    if (e.active == 1) highest = std::max(highest, -e.frame);
  return highest;
}

class Sequences : public testing::Test {
 protected:
  void start(bool with_audio) {
    harness::start_game(with_audio);
    harness::record_pushes();
    harness::record_sounds();
  }
  // The mixer's thread must not outlive the libraries while the process exits.
  void TearDown() override {
    harness::stop_frames();
    if (use_sound == 1) Mix_CloseAudio();
  }
};

// ---- Level won: waiting for the running explosions ----

struct WaitCase {
  const char* name;
  int group_rows;  // bottom rows of the board filled with one gem kind and cleared first
};

TEST_F(Sequences, WinSoundsOnlyOnceTheRunningExplosionsHaveEnded) {
  start(true);
  const WaitCase cases[] = {{"nothing running", 0}, {"a group of thirty-one exploding", 3}};
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill_board_with_pattern();
    for (int r = ROWS - c.group_rows; r < ROWS; r++)
      for (int col = 0; col < COLUMNS; col++) board[r][col] = GEM_YELLOW;
    if (c.group_rows > 0) clear_group(0, BOTTOM_ROW, 1);
    int delay = highest_delay_running();
    // The last flash is freed on tick delay + 4; the tick after it is the first to find none.
    int waiting_frames = c.group_rows > 0 ? delay + 5 : 1;
    if (c.group_rows > 0) {
      ASSERT_GT(delay, MAX_COUNT);
    }
    draw_tile(48 * 2, MAN_Y, TILE_HAPPY);
    harness::sounds_played().clear();
    harness::pushes().clear();
    long frames_before = harness::clock().frames;
    harness::each_frame([&](long n) {
      if (n <= waiting_frames) {
        EXPECT_TRUE(harness::sounds_played().empty()) << "frame " << n;
        EXPECT_EQ(board[0][0], pattern_kind(0, 0)) << "row 0 wiped in frame " << n;
        for (const Rect& p : harness::pushes())
          EXPECT_LE(p.y + p.h, MAN_Y) << "the man's row changed in frame " << n;
        EXPECT_TRUE(harness::cell_shows_tile(48 * 2, MAN_Y, TILE_HAPPY)) << "frame " << n;
      }
      if (n == waiting_frames + 1) {
        ASSERT_EQ(harness::sounds_played().size(), 1u);
        EXPECT_EQ(harness::sounds_played()[0].first, SOUND_WIN);
        EXPECT_EQ(board[0][0], EMPTY);
        EXPECT_TRUE(harness::cell_shows_tile(48 * 2, MAN_Y, WIN2));
      }
      harness::pushes().clear();
    });
    level_won_sequence(2);
    harness::stop_frames();
    EXPECT_GE(harness::clock().frames - frames_before, waiting_frames + 11 + 1);
    EXPECT_EQ(harness::sounds_played().size(), 1u);
  }
}

// ---- Level won: the wipe, pinned by seed ----

// A seed's wipe as the shipped game draws it: by row, which cells flash ('.' for none, else
// how many pictures in the flash starts), the frame in which the last flash has ended, and
// what the generator gives after the wipe's draws.
struct WipeCase {
  unsigned seed;
  int column;  // where the man dances
  const char* flashes[ROWS];
  int last_frame;
  int next_draw;
};

const WipeCase WIPES[] = {
    {.seed = 1,
     .column = 3,
     .flashes = {"6.3692.966", "68..03.92.", "..62.1.7.5", "3.0.2654..", "6.755740..", "...34.0...",
                 "6.908.772.", "0.5.997.19", "....66982.", "98.0..8619", ".80044..1."},
     .last_frame = 14,
     .next_draw = 841148365},
    {.seed = 77,
     .column = 0,
     .flashes = {"4.38983.53", ".490.8..85", "8.0.1744.1", "45.8...772", ".25756.755", "9.7.9.8..3",
                 "0..33.6..0", "801.1..888", "1.4.620.4.", "...74..64.", "50..42..51"},
     .last_frame = 14,
     .next_draw = 1234174661},
    {.seed = 4242,
     .column = 9,
     .flashes = {"310......3", ".24.0..6.5", "45.9.0.7..", "37.3..68..", "17..7.7...", "59...1.571",
                 ".4109.81.6", ".56..160..", "56.1..6..8", "0.61.4832.", "33..788334"},
     .last_frame = 13,
     .next_draw = 1259956301},
    {.seed = 123456,
     .column = 5,
     .flashes = {".6.673..27", "..01.394.5", "7.5048.04.", "7.7.....70", "...4...825", "...54334.8",
                 ".7643.86.4", "57..4689.8", "1975.38..3", "474.4.42.8", "9.66....90"},
     .last_frame = 14,
     .next_draw = 1266761985},
};

struct Flash {
  int column, row, r;
};

// The case's flashes in the order the wipe starts them: row by row, left to right.
std::vector<Flash> flashes_of(const WipeCase& wc) {
  std::vector<Flash> out;
  for (int row = 0; row < ROWS; row++)
    for (int c = 0; c < COLUMNS; c++)
      if (wc.flashes[row][c] != '.') out.push_back({c, row, wc.flashes[row][c] - '0'});
  return out;
}

// What cell (c, row) shows in wipe frame f (0 for the frame that wipes row 0): a flash
// started r pictures in moves on by one each tick, the first in its very frame, and leaves
// the cell black after the last picture.
int expected_tile(const WipeCase& wc, int c, int row, int f) {
  if (row > f) return pattern_kind(c, row);
  if (wc.flashes[row][c] == '.') return TILE_BLACK;
  int picture = wc.flashes[row][c] - '0' + (f - row + 1);
  return picture <= 3 ? TILE_EXPLODE0 + picture : TILE_BLACK;
}

TEST_F(Sequences, WipeDrawsFlashesFromTheGeneratorAndTheManDances) {
  start(false);
  for (const WipeCase& wc : WIPES) {
    SCOPED_TRACE("seed " + std::to_string(wc.seed));
    const std::vector<Flash> flashes = flashes_of(wc);
    const int final_frame = wc.last_frame;
    fill_board_with_pattern();
    draw_tile(48 * wc.column, MAN_Y, TILE_HAPPY);
    std::vector<harness::Rgb> panel = area_pixels(0, PANEL_Y, 480, 48);
    int first_slot = explosion_slot;
    int frames_seen = 0;
    harness::each_frame([&](long n) {
      frames_seen = n;
      int f = n - 2;  // frame 1 is the wait for running explosions
      if (f < 0) {
        EXPECT_TRUE(harness::cell_shows_tile(48 * wc.column, MAN_Y, TILE_HAPPY));
        return;
      }
      for (int r = 0; r < ROWS; r++)
        for (int c = 0; c < COLUMNS; c++) {
          int tile = expected_tile(wc, c, r, f);
          EXPECT_TRUE(harness::cell_shows_tile(48 * c, 48 * r, tile))
              << "frame " << f << " cell (" << c << "," << r << ") should show tile " << tile
              << ", shows " << harness::tile_at(48 * c, 48 * r);
          EXPECT_EQ(board[r][c], r <= f ? EMPTY : pattern_kind(c, r));
        }
      EXPECT_TRUE(harness::cell_shows_tile(48 * wc.column, MAN_Y, f % 2 == 0 ? WIN2 : TILE_WIN1))
          << "man in frame " << f;
      if (f >= ROWS) return;
      int slot = first_slot;
      for (const Flash& fl : flashes) {
        slot = (slot + 1) % EXPLOSION_SLOTS;
        if (fl.row != f) continue;
        const Explosion& e = explosions[slot];
        EXPECT_EQ(e.column, fl.column);
        EXPECT_EQ(e.row, fl.row);
        EXPECT_EQ(e.frame, fl.r + 1) << "slot " << slot;
        EXPECT_EQ(e.active, fl.r + 1 <= 3 ? 1 : 0) << "slot " << slot;
      }
    });
    std::srand(wc.seed);
    level_won_sequence(wc.column);
    harness::stop_frames();
    EXPECT_EQ(frames_seen, 1 + final_frame + 1);
    EXPECT_EQ(std::rand(), wc.next_draw) << "the wipe made other draws than expected";
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) {
        EXPECT_EQ(board[r][c], EMPTY);
        EXPECT_TRUE(harness::cell_shows_tile(48 * c, 48 * r, TILE_BLACK));
      }
    for (const Explosion& e : explosions) EXPECT_EQ(e.active, 0);
    EXPECT_TRUE(
        harness::cell_shows_tile(48 * wc.column, MAN_Y, final_frame % 2 == 0 ? WIN2 : TILE_WIN1));
    EXPECT_TRUE(area_pixels(0, PANEL_Y, 480, 48) == panel) << "the panel changed";
  }
}

// ---- The interlude ----

TEST_F(Sequences, InterludeGlidesTheSadManAcrossWithoutATrail) {
  start(false);
  fill_board_with_pattern();
  paint_window({200, 120, 40});
  harness::pushes().clear();
  int frames_seen = 0;
  harness::each_frame([&](long n) {
    frames_seen = n;
    int x = 480 - 8 * (n - 1);
    std::vector<Rect> expected;
    if (n == 1) expected.push_back({0, 0, 480, 624});
    for (Rect r : {Rect{x, 296, 56, 64}, Rect{x, 296, 48, 48}, Rect{x, 344, 48, 16}}) {
      Rect in = clip_to_window(r);
      if (in.w > 0 && in.h > 0) expected.push_back(in);
    }
    EXPECT_TRUE(harness::pushes() == expected)
        << "frame " << n << " (x " << x << ")\n  pushed:   " << describe(harness::pushes())
        << "\n  expected: " << describe(expected);
    harness::pushes().clear();
    // Everything but the man and the picture under him is black.
    EXPECT_TRUE(harness::area_black(0, 0, 480, 296)) << "frame " << n;
    EXPECT_TRUE(harness::area_black(0, 360, 480, 264)) << "frame " << n;
    if (x > 0) {
      EXPECT_TRUE(harness::area_black(0, 296, std::min(x, 480), 64)) << "frame " << n;
    }
    if (x + 48 < 480) {
      int from = std::max(0, x + 48);
      EXPECT_TRUE(harness::area_black(from, 296, 480 - from, 64)) << "frame " << n;
    }
    int sx = std::max(0, -x);
    int w = std::min(48, 480 - x) - sx;
    if (w > 0) {
      EXPECT_TRUE(harness::area_shows_image(x + sx, 296, IMG_SAD, sx, 0, w, 48)) << "frame " << n;
      EXPECT_TRUE(harness::area_shows_image(x + sx, 344, IMG_UHOH, sx, 0, w, 16)) << "frame " << n;
    }
  });
  uh_oh_interlude();
  harness::stop_frames();
  EXPECT_EQ(frames_seen, 67);
  EXPECT_TRUE(harness::area_black(0, 0, 480, 624));
}

// ---- The end displays ----

TEST_F(Sequences, WinDisplayShowsCongratulationsAndReturnsAtOnce) {
  start(true);
  paint_window({40, 160, 200});
  const harness::Rgb backdrop = harness::pixel(0, 0);  // as the window's format keeps it
  harness::pushes().clear();
  long sleeps = harness::clock().sleeps;
  win_display();
  EXPECT_EQ(harness::clock().sleeps, sleeps) << "it must not wait for a frame";
  ASSERT_EQ(harness::sounds_played().size(), 1u);
  EXPECT_EQ(harness::sounds_played()[0].first, SOUND_APPLAUSE);
  EXPECT_TRUE((harness::pushes() == std::vector<Rect>{{144, 280, 192, 64}}))
      << describe(harness::pushes());
  EXPECT_TRUE(harness::area_shows_image(144, 280, IMG_CONGRATULATIONS));
  EXPECT_TRUE(area_has_colour(0, 0, 480, 280, backdrop));
  EXPECT_TRUE(area_has_colour(0, 344, 480, 280, backdrop));
  EXPECT_TRUE(area_has_colour(0, 280, 144, 64, backdrop));
  EXPECT_TRUE(area_has_colour(336, 280, 144, 64, backdrop));
}

TEST_F(Sequences, GameOverBricksCoverTheBoardRowByRowAndKeepTheQueuedKey) {
  start(true);
  fill_board_with_pattern();
  man_column = 4;
  man_happy = 1;
  draw_man(man_column);
  ASSERT_TRUE(harness::cell_shows_tile(48 * 4, MAN_Y, TILE_HAPPY));
  harness::sounds_played().clear();
  int frames_seen = 0;
  harness::each_frame([&](long n) {
    frames_seen = n;
    EXPECT_TRUE(harness::cell_shows_tile(48 * 4, MAN_Y, TILE_SAD)) << "frame " << n;
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) {
        int tile = r < n ? TILE_BRICK : pattern_kind(c, r);
        EXPECT_TRUE(harness::cell_shows_tile(48 * c, 48 * r, tile))
            << "frame " << n << " cell (" << c << "," << r << ")";
        EXPECT_EQ(board[r][c], pattern_kind(c, r));
      }
    if (n == 3) harness::push_key(KEY_SPACE);
  });
  game_over_display();
  harness::stop_frames();
  EXPECT_EQ(frames_seen, 11);
  EXPECT_EQ(man_happy, 0);
  ASSERT_EQ(harness::sounds_played().size(), 1u);
  EXPECT_EQ(harness::sounds_played()[0].first, SOUND_GAMEOVER);
  poll_input();
  EXPECT_EQ(input_key, KEY_SPACE) << "the key pressed during the bricks was lost";
}
}  // namespace
