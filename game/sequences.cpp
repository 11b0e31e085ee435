/** @file sequences.cpp  The level-won wipe, the "uh oh" interlude, the congratulations and
 *  the falling bricks. None of them reads input: keys wait in the queue for the next poll. */
#include "game/sequences.h"

#include <cstdlib>

#include "game/board.h"
#include "game/clearing.h"
#include "game/panel.h"
#include "media/clock.h"
#include "media/display.h"
#include "media/sound.h"

namespace {
constexpr int SLIDE_STEP = 8;           // the interlude's pixels per frame
constexpr int SLIDE_ABOVE_MIDDLE = 16;  // the sliding man's top is this far above the middle
constexpr int FLASH_ODDS = 6;           // of ten cells of a wiped row, about six flash

// Runs one frame of an animation: the step, then the rest of the 50 ms.
template <typename Step>
auto animate(Step step) {
  unsigned start = frame_ticks();
  auto result = step();
  sleep_out_frame(start);
  return result;
}

void dance(int column, int& picture) {
  picture ^= 1;
  draw_tile_over(cell_x(column), MAN_ROW_Y, TILE_WIN1 + picture);
}

void wipe_row(int row) {
  for (int c = 0; c < COLUMNS; c++) {
    board[row][c] = EMPTY;
    draw_cell(c, row);
  }
  for (int c = 0; c < COLUMNS; c++) {
    // A negative delay starts the flash part-way; from 3 on it shows nothing at all.
    if (std::rand() % 10 < FLASH_ODDS) add_explosion(c, row, -(std::rand() % 10));
  }
}
}  // namespace

void level_won_sequence(int column) {
  while (animate([] { return tick_explosions(); }) != 0) {
  }
  int picture = 0;
  play_sound(SOUND_WIN);
  for (int row = 0; row < ROWS; row++) {
    animate([&] {
      wipe_row(row);
      dance(column, picture);
      return tick_explosions();
    });
  }
  for (;;) {
    int still_running = animate([&] {
      int running = tick_explosions();
      dance(column, picture);
      return running;
    });
    if (still_running == 0) break;
  }
}

void uh_oh_interlude() {
  clear_screen();
  const ImageEntry& label = image_catalogue[IMG_UHOH];
  int y = screen_height / 2 - SLIDE_ABOVE_MIDDLE;
  for (int x = screen_width; x >= -TILE_SIZE; x -= SLIDE_STEP) {
    animate([&] {
      // The black box reaches one step past the man and wipes last frame's pair.
      Rect wipe{x, y, TILE_SIZE + SLIDE_STEP, TILE_SIZE + label.height};
      fill_rect(wipe, 0, 0, 0);
      push_rect(wipe);
      draw_tile_over(x, y, TILE_SAD);
      draw_image(IMG_UHOH, x, y + TILE_SIZE);
      return 0;
    });
  }
}

void win_display() {
  play_sound(SOUND_APPLAUSE);
  const ImageEntry& picture = image_catalogue[IMG_CONGRATULATIONS];
  draw_image(IMG_CONGRATULATIONS, screen_width / 2 - picture.width / 2,
             screen_height / 2 - picture.height / 2);
}

void game_over_display() {
  play_sound(SOUND_GAMEOVER);
  man_happy = 0;
  draw_man(man_column);
  for (int row = 0; row < ROWS; row++) {
    animate([&] {
      for (int c = 0; c < COLUMNS; c++) draw_tile(cell_x(c), cell_y(row), TILE_BRICK);
      return 0;
    });
  }
}
