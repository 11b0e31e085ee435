/** @file clearing.cpp  Clearing a group depth first, bombs, clocks and wildcards, and the
 *  staggered explosions that show it. */
#include "game/clearing.h"

#include "game/board.h"
#include "media/display.h"
#include "media/sound.h"

Explosion explosions[EXPLOSION_SLOTS] = {};
int explosion_slot = 0;
int chain_score[MAX_COUNT + 1] = {};

namespace {
constexpr int POINTS[MAX_COUNT + 1] = {0,   0,   0,   10,  20,   50,   100, 150,
                                       200, 250, 300, 500, 1000, 1000, 5000};

constexpr int LAST_FRAME = 3;  // "explode0" to "explode3", then the cell comes back

struct Step {
  int dc, dr;
};
// Neighbours are always visited above, below, left, right.
constexpr Step NEIGHBOURS[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

bool on_board(int column, int row) {
  return column >= 0 && column < COLUMNS && row >= 0 && row < ROWS;
}

int capped(int count) { return count > MAX_COUNT ? MAX_COUNT : count; }

void blast_neighbours(int column, int row, int delay) {
  for (const Step& s : NEIGHBOURS) {
    int c = column + s.dc, r = row + s.dr;
    if (!on_board(c, r)) continue;
    // Whatever the blast takes goes without taking effect, and an empty cell still flashes.
    board[r][c] = EMPTY;
    add_explosion(c, r, delay);
  }
}

void set_off(int kind, int column, int row, int count) {
  switch (kind) {
    case BOMB:
      play_sound(SOUND_BOMB);
      blast_neighbours(column, row, count);
      break;
    case CLOCK:
      play_sound(SOUND_CLOCK);
      clock_timer = CLOCK_FREEZE_FRAMES;
      break;
    case WILDCARD: play_sound(SOUND_WILDCARD); break;
    default: break;
  }
}
}  // namespace

void clear_explosions() {
  for (Explosion& e : explosions) e.active = 0;
}

void fill_chain_score() {
  for (int i = 0; i <= MAX_COUNT; i++) chain_score[i] = POINTS[i];
}

int kinds_match(int a, int b) { return (a == b || is_special(a) || is_special(b)) ? 1 : 0; }

int clear_group(int column, int row, int count) {
  int kind = board[row][column];
  if (kind == EMPTY) return capped(count);
  // The screen keeps the piece's picture until its explosion starts.
  board[row][column] = EMPTY;
  add_explosion(column, row, count);
  set_off(kind, column, row, count);
  for (const Step& s : NEIGHBOURS) {
    int c = column + s.dc, r = row + s.dr;
    // Calls on empty neighbours count too: that is how special pieces add to the count.
    if (on_board(c, r) && kinds_match(board[r][c], kind)) count = clear_group(c, r, count + 1);
  }
  return capped(count);
}

void add_explosion(int column, int row, int delay) {
  explosion_slot++;
  if (explosion_slot >= EXPLOSION_SLOTS) explosion_slot = 0;
  explosions[explosion_slot] = Explosion{1, column, row, -delay, 0};
}

int tick_explosions() {
  int seen = 0;
  for (Explosion& e : explosions) {
    if (e.active != 1) continue;
    seen = 1;
    e.ticks++;
    if (e.ticks <= 0) continue;
    e.ticks = 0;
    e.frame++;
    if (e.frame > LAST_FRAME) {
      e.active = 0;
      draw_cell(e.column, e.row);
    } else if (e.frame >= 0) {
      draw_tile(cell_x(e.column), cell_y(e.row), TILE_EXPLODE0 + e.frame);
    }
  }
  return seen;
}
