/** @file panel.cpp  Drawing the status panel and the man with what he carries. */
#include "game/panel.h"

#include "game/board.h"
#include "media/display.h"

namespace {
constexpr int WARNING_PICTURES = 4;  // "warning1" to "warning4", one a frame

void draw_labelled(int label, const Rect& label_place, const Rect& number_place, int value) {
  draw_image(label, label_place.x, label_place.y);
  draw_number(value, number_place.x, number_place.y);
}
}  // namespace

void draw_level() { draw_labelled(IMG_LEVEL, LEVEL_LABEL, LEVEL_NUMBER, level); }

void draw_score() { draw_labelled(IMG_SCORE, SCORE_LABEL, SCORE_NUMBER, score); }

void draw_lines() {
  draw_labelled(IMG_LINES, LINES_LABEL, LINES_NUMBER, lines);
  draw_labelled(IMG_NEED, NEED_LABEL, NEED_NUMBER, lines_needed);
}

void draw_indicators() {
  draw_tile(CLOCK_ICON.x, CLOCK_ICON.y, clock_timer != 0 ? TILE_STOPWATCH : TILE_BLACK);
  draw_tile(WARNING_ICON.x, WARNING_ICON.y,
            warning != 0 ? TILE_WARNING1 + drop_timer % WARNING_PICTURES : TILE_BLACK);
}

void erase_man(int column) {
  // The man and the pieces on either side of him.
  Rect r{cell_x(column - 1), MAN_ROW_Y, 3 * TILE_SIZE, TILE_SIZE};
  fill_rect(r, 0, 0, 0);
  push_rect(r);
}

void draw_man(int column) {
  int x = cell_x(column);
  if (carried_count <= 2) draw_tile_over(x, MAN_ROW_Y, man_happy == 1 ? TILE_HAPPY : TILE_SAD);
  if (carried_kind == EMPTY) return;
  draw_tile(x + TILE_SIZE, MAN_ROW_Y, carried_kind);
  if (carried_count > 1) draw_tile(x - TILE_SIZE, MAN_ROW_Y, carried_kind);
  if (carried_count > 2) draw_tile(x, MAN_ROW_Y, carried_kind);
}
