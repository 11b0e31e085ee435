/** @file board.cpp  The board and the game-state globals; new pieces and new levels. */
#include "game/board.h"

#include <algorithm>
#include <cstdlib>

#include "game/panel.h"
#include "media/display.h"
#include "media/sound.h"

int board[ROWS][COLUMNS] = {};

// What each one means, and who writes it: board.h.
int level = 0;
int max_level = 0;
int score = 0;
int lines = 0;
int lines_needed = 0;
int man_column = 0;
int carried_kind = 0;
int carried_count = 0;
int drop_timer = 0;
int clock_timer = 0;
int drops_armed = 0;
int warning = 0;
int level_done = 0;
int man_happy = 0;
int in_game = 0;
int game_done = 0;

static_assert(COLUMNS * TILE_SIZE == BOARD_AREA.w && ROWS * TILE_SIZE == BOARD_AREA.h,
              "the board fills the board area");
// draw_cell shows a piece of kind k as tile k: each kind's tile is its own picture.
static_assert(image_catalogue[IMG_BLOCK].tile == GEM_BLOCK &&
              image_catalogue[IMG_YELLOWGEM].tile == GEM_YELLOW &&
              image_catalogue[IMG_DIAMOND].tile == GEM_DIAMOND &&
              image_catalogue[IMG_DISC].tile == GEM_DISC &&
              image_catalogue[IMG_DOT].tile == GEM_DOT &&
              image_catalogue[IMG_BLUEGEM].tile == GEM_BLUE &&
              image_catalogue[IMG_FUJI].tile == GEM_FUJI &&
              image_catalogue[IMG_TRIANGLE].tile == GEM_TRIANGLE);
static_assert(image_catalogue[IMG_BOMB].tile == BOMB &&
              image_catalogue[IMG_STOPWATCH].tile == CLOCK &&
              image_catalogue[IMG_WILDCARD].tile == WILDCARD && TILE_BLACK == EMPTY);

namespace {
constexpr int WIDE_LEVEL = 15;     // from here on: eight gems, and holes in new rows
constexpr int SPECIAL_ODDS = 40;   // one piece in forty is special
constexpr int MOOD_ROWS_FROM = 8;  // the man frets when anything lies in rows 8 to 10

int last_filled_row() {
  // From level 15 on the board starts as low as at level 6 and grows again.
  int n = level < WIDE_LEVEL ? level : level - 9;
  return std::min(n, BOTTOM_ROW - 1);  // the bottom row always starts empty
}
}  // namespace

int random_piece() {
  int kind = std::rand() % 4 + 1;
  // The first draw is made at every level, and dropped from level 15 on.
  if (level >= WIDE_LEVEL) kind = std::rand() % 9;
  if (std::rand() % SPECIAL_ODDS == 0) kind = std::rand() % 3 + BOMB;
  return kind;
}

void update_man_mood() {
  man_happy = 1;
  for (int r = MOOD_ROWS_FROM; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++)
      if (board[r][c] != EMPTY) man_happy = 0;
}

void start_level() {
  play_sound(SOUND_BEGIN);
  for (auto& row : board)
    for (int& cell : row) cell = EMPTY;
  int last = last_filled_row();
  for (int r = 0; r <= last; r++)
    for (int c = 0; c < COLUMNS; c++) board[r][c] = random_piece();
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) draw_cell(c, r);
  level_done = 0;
  carried_kind = 0;
  carried_count = 0;
  clock_timer = 0;
  warning = 0;
  drops_armed = 0;
  update_man_mood();
  lines = 0;
  lines_needed = 3 * level + 2;
  draw_score();
  draw_lines();
  draw_indicators();
  draw_level();
}

namespace {
LevelReachedHook level_reached_hook = nullptr;
}

void raise_level_reached(int reached) {
  reached = std::min(reached, LAST_LEVEL);
  if (reached <= max_level) return;
  max_level = reached;
  if (level_reached_hook) level_reached_hook();
}

void set_level_reached_hook(LevelReachedHook hook) { level_reached_hook = hook; }

void draw_cell(int column, int row) { draw_tile(cell_x(column), cell_y(row), board[row][column]); }
