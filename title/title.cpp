/** @file title.cpp  The title screen's frame loop. */
#include "title/title.h"

#include <cstdlib>

#include "game/board.h"
#include "game/panel.h"
#include "media/clock.h"
#include "media/display.h"
#include "media/input.h"
#include "media/sound.h"
#include "title/wave.h"

namespace {
constexpr int REVEAL_STEP = 2;  // rows of the title that slide in per frame
constexpr int WAVE_FROM = 500;  // the title waves once wave_clock reaches this
// The author's cycle: hidden up to frame 1000, shown to 1499, then round again.
constexpr int AUTHOR_SHOWS_AFTER = 1000;
constexpr int AUTHOR_GONE_AFTER = 1499;
constexpr int AUTHOR_LAST_FRAMES = 1495;  // A while he shows: four more frames
constexpr int AUTHOR_START_LIFT = 30;     // he starts 30 to 39 pixels above the floor
constexpr int AUTHOR_LIFT_SPREAD = 10;
constexpr int AUTHOR_MAX_SIDE_SPEED = 2;  // pixels a frame sideways, 1 or 2
constexpr int AUTHOR_MAX_FALL = 10;       // gravity adds 1 a frame up to this
constexpr int AUTHOR_FIRST_DY_SPREAD = 6, AUTHOR_FIRST_DY_LOW = -3;  // -3 to 2 at first

struct TitleState {
  int title_reveal, wave_clock, author_timer;
  int author_x, author_y, author_dx, author_dy;
  int outcome, finish;
};

int nonzero_speed() {
  int d;
  do d = std::rand() % (AUTHOR_MAX_SIDE_SPEED + 1);
  while (d == 0);
  return d;
}

// The x of title row `row` in a waving frame: centre + its wave offset, truncated towards
// zero.
int wave_x(int centre, int wave_clock, int row) {
  return static_cast<int>(centre + wave_offset(wave_clock, row));
}

void draw_title(const TitleState& t) {
  int w = image_width(IMG_TITLE), h = image_height(IMG_TITLE);
  int centre = (SCREEN_WIDTH - w) / 2;
  if (t.wave_clock < WAVE_FROM) {
    draw_image(IMG_TITLE, centre, t.title_reveal - h);
    return;
  }
  for (int r = 0; r < h; r++) draw_image_row(IMG_TITLE, r, wave_x(centre, t.wave_clock, r), r);
}

void move_author(TitleState& t) {
  int w = image_width(IMG_AUTHOR), h = image_height(IMG_AUTHOR);
  Rect old{t.author_x, t.author_y, w, h};
  fill_rect(old, 0, 0, 0);
  push_rect(old);
  t.author_x += t.author_dx;
  if (t.author_x < 0) {
    t.author_x = 0;
    t.author_dx = nonzero_speed();
  }
  if (t.author_x > SCREEN_WIDTH - w) {
    t.author_x = SCREEN_WIDTH - w;
    t.author_dx = -nonzero_speed();
  }
  t.author_y += t.author_dy;
  // Held at the ceiling without a rebound until gravity turns him round.
  if (t.author_y < AUTHOR_CEILING) t.author_y = AUTHOR_CEILING;
  if (t.author_y > MAN_ROW_Y - h) {
    t.author_y = MAN_ROW_Y - h;
    t.author_dy = -t.author_dy;
  }
  t.author_dy++;
  if (t.author_dy > AUTHOR_MAX_FALL) t.author_dy = AUTHOR_MAX_FALL;
  if (t.author_timer > AUTHOR_GONE_AFTER) {
    t.author_timer = 0;
    return;
  }
  draw_image(IMG_AUTHOR, t.author_x, t.author_y);
}

void act_on_key(TitleState& t) {
  switch (input_key) {
    case KEY_ESCAPE:
    case KEY_Q:
      t.outcome = 1;
      t.finish = 1;
      break;
    case KEY_L:
      level++;
      if (level > max_level) level = 1;
      play_sound(SOUND_LEVELSELECT);
      draw_level();
      break;
    case KEY_RETURN:
    case KEY_SPACE: t.finish = 1; break;
    case KEY_A:
      t.author_timer =
          t.author_timer < AUTHOR_SHOWS_AFTER ? AUTHOR_SHOWS_AFTER : AUTHOR_LAST_FRAMES;
      break;
    default: break;
  }
}

TitleState open_title() {
  TitleState t{};
  int aw = image_width(IMG_AUTHOR), ah = image_height(IMG_AUTHOR);
  t.author_x = SCREEN_WIDTH - aw;
  t.author_y = MAN_ROW_Y - ah - (std::rand() % AUTHOR_LIFT_SPREAD) - AUTHOR_START_LIFT;
  clear_screen();
  int cw = image_width(IMG_CREDITS), ch = image_height(IMG_CREDITS);
  draw_image(IMG_CREDITS, (SCREEN_WIDTH - cw) / 2, (MAN_ROW_Y - ch) / 2);
  draw_level();
  t.author_timer = 0;
  t.title_reveal = 0;
  t.outcome = 0;
  t.finish = 0;
  t.author_dx = -nonzero_speed();
  t.author_dy = std::rand() % AUTHOR_FIRST_DY_SPREAD + AUTHOR_FIRST_DY_LOW;
  t.wave_clock = WAVE_FROM - image_height(IMG_TITLE);
  return t;
}

void run_frame(TitleState& t) {
  unsigned start = frame_ticks();
  int h = image_height(IMG_TITLE);
  t.title_reveal += REVEAL_STEP;
  if (t.title_reveal > h) t.title_reveal = h;
  t.wave_clock++;
  draw_title(t);
  t.author_timer++;
  if (t.author_timer > AUTHOR_SHOWS_AFTER) move_author(t);
  // Before the poll, so that a pad taken up now is read in this very frame.
  look_for_joystick();
  poll_input();
  act_on_key(t);
  if (any_joystick_button()) t.finish = 1;
  sleep_out_frame(start);
  if (music_wanted()) play_music(MUSIC_TITLE);
}
}  // namespace

int title_screen() {
  TitleState t = open_title();
  while (t.finish == 0) run_frame(t);
  wait_joystick_release();
  return t.outcome;
}
