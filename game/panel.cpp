/** @file panel.cpp  Drawing the status panel and the man with what he carries. */
#include "game/panel.h"

#include "game/board.h"
#include "media/display.h"

namespace {
constexpr int CLOCK_ICON_X = 240, WARNING_ICON_X = 288, ICON_Y = 576;

void draw_labelled(int label, int label_x, int y, int value) {
  draw_image(label, label_x, y);
  draw_number(value, label_x + 48, y);
}
}  // namespace

void draw_level() { draw_labelled(IMG_LEVEL, 0, 592, level); }

void draw_score() { draw_labelled(IMG_SCORE, 0, 608, score); }

void draw_lines() {
  draw_labelled(IMG_LINES, 352, 592, lines);
  draw_labelled(IMG_NEED, 352, 608, lines_needed);
}

void draw_indicators() {
  draw_tile(CLOCK_ICON_X, ICON_Y, clock_timer != 0 ? TILE_STOPWATCH : TILE_BLACK);
  draw_tile(WARNING_ICON_X, ICON_Y, warning != 0 ? TILE_WARNING1 + drop_timer % 4 : TILE_BLACK);
}

void erase_man(int column) {
  Rect r{(column - 1) * 48, MAN_ROW_Y, 144, 48};
  fill_rect(r, 0, 0, 0);
  push_rect(r);
}

void draw_man(int column) {
  int x = 48 * column;
  if (carried_count <= 2) draw_tile_over(x, MAN_ROW_Y, man_happy == 1 ? TILE_HAPPY : TILE_SAD);
  if (carried_kind == EMPTY) return;
  draw_tile(x + 48, MAN_ROW_Y, carried_kind);
  if (carried_count > 1) draw_tile(x - 48, MAN_ROW_Y, carried_kind);
  if (carried_count > 2) draw_tile(x, MAN_ROW_Y, carried_kind);
}
