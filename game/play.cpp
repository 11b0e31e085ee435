/** @file play.cpp  The game loop: input, the man, explosions, the row timer that pushes
 *  rows in from the top, the clock freeze, pausing, and finished levels. */
#include "game/play.h"

#include <cstdlib>

#include "game/board.h"
#include "game/clearing.h"
#include "game/moves.h"
#include "game/panel.h"
#include "game/sequences.h"
#include "media/clock.h"
#include "media/display.h"
#include "media/input.h"
#include "media/sound.h"

namespace {
constexpr int DROP_PERIOD_BASE = 400;  // the timer expires at 400 - S frames
constexpr int WARNING_LEAD = 30;       // the warning shows this many frames before
constexpr int FORCE_EXPIRY = 32767;    // "more gems now" runs the timer out at once
constexpr int INTERLUDE_LEVEL = 15;
constexpr int START_COLUMN = 5;       // where the man stands when a game begins
constexpr unsigned KEY_WAIT_MS = 10;  // the end display's wait polls this often

int won = 0;

void start_game_track() {
  if (music_wanted()) play_music(std::rand() % MUSIC_GAME_TRACKS + MUSIC_FIRST_GAME);
}

void pause_game() {
  halt_all_channels();
  // The pause key itself does not end the pause: only a poll after it can.
  do {
    unsigned start = frame_ticks();
    poll_input();
    draw_image(IMG_PAUSED, PAUSE_LABEL.x, PAUSE_LABEL.y);
    sleep_out_frame(start);
  } while (input_key == KEY_NONE);
  Rect label = PAUSE_LABEL;
  fill_rect(label, 0, 0, 0);
  push_rect(label);
}

void step_man(int step) {
  erase_man(man_column);
  man_column = (man_column + step + COLUMNS) % COLUMNS;
}

void act_on_key(int key) {
  switch (key) {
    case KEY_ESCAPE:
    case KEY_Q: game_done = 1; break;
    case KEY_RIGHT:
    case KEY_L: step_man(1); break;
    case KEY_LEFT:
    case KEY_K: step_man(-1); break;
    case KEY_UP:
    case KEY_A:
      erase_man(man_column);
      throw_gems(man_column);
      break;
    case KEY_DOWN:
    case KEY_Z:
      erase_man(man_column);
      grab_gems(man_column);
      break;
    case KEY_RETURN:
      // Also ends a clock freeze, and brings a row even as the first of a level.
      drops_armed = 1;
      clock_timer = 0;
      drop_timer = FORCE_EXPIRY;
      break;
    case KEY_SPACE:
    case KEY_P:
      erase_man(man_column);
      pause_game();
      break;
    default: break;
  }
  draw_man(man_column);
}

void run_row_timer() {
  update_man_mood();
  drop_timer++;
  int s = speed_term(level);
  if (drop_timer >= DROP_PERIOD_BASE - WARNING_LEAD - s && drops_armed == 1) warning = 1;
  if (drop_timer >= DROP_PERIOD_BASE - s) {
    // The first expiry of a level only arms the timer.
    if (drops_armed == 1) {
      add_row();
      play_sound(SOUND_BEGIN);
    }
    drop_timer = 0;
    drops_armed = 1;
    warning = 0;
  }
}

void clock_or_rows() {
  if (clock_timer != 0) {
    man_happy = 1;
    clock_timer--;
    return;
  }
  run_row_timer();
}

void complete_level() {
  // The level reached rises before the sequence, not after it: a run that ends while the
  // board is wiped keeps the level just won. Nothing the sequence shows depends on it.
  raise_level_reached(level + 1);
  level_won_sequence(man_column);
  level++;
  if (level > LAST_LEVEL) {
    game_done = 1;
    won = 1;
  }
  if (level == INTERLUDE_LEVEL) uh_oh_interlude();
  start_level();
  drop_timer = 0;
  draw_level();
}

void run_frame(JoystickMemory& joy) {
  unsigned start = frame_ticks();
  poll_input();
  if (use_joystick) poll_joystick(joy);
  if (input_key != KEY_NONE) act_on_key(input_key);
  tick_explosions();
  clock_or_rows();
  draw_indicators();
  if (level_done == 1) complete_level();
  sleep_out_frame(start);
  start_game_track();
}

void end_game() {
  halt_music();
  if (won == 1)
    win_display();
  else
    game_over_display();
  // A short sleep between polls keeps the wait from spinning a core.
  do {
    poll_input();
    if (input_key == KEY_NONE) frame_sleep(KEY_WAIT_MS);
  } while (input_key == KEY_NONE);
  wait_joystick_release();
}
}  // namespace

int speed_term(int lvl) {
  if (lvl <= 4) return 60 * lvl;
  if (lvl <= 13) return 25 * lvl;
  if (lvl == 14) return 24 * lvl;
  return 20 * lvl - 40;
}

void add_row() {
  for (int c = 0; c < COLUMNS; c++)
    if (board[BOTTOM_ROW][c] != EMPTY) game_done = 1;
  if (game_done == 1) return;
  for (int r = BOTTOM_ROW; r >= 1; r--) {
    for (int c = 0; c < COLUMNS; c++) {
      board[r][c] = board[r - 1][c];
      draw_cell(c, r);
    }
  }
  for (int c = 0; c < COLUMNS; c++) {
    board[0][c] = random_piece();
    draw_cell(c, 0);
  }
}

void play_game() {
  score = 0;
  start_level();
  drop_timer = 0;
  man_column = START_COLUMN;
  game_done = 0;
  won = 0;
  draw_man(man_column);
  JoystickMemory joy{};
  while (game_done == 0) run_frame(joy);
  end_game();
}
