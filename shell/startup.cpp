/** @file startup.cpp  The start-up order: video, joystick, key repeat, window, cursors,
 *  pictures, game state, the random seed, then audio last. */
#include "shell/startup.h"

#include <cstdlib>

#include "game/board.h"
#include "game/clearing.h"
#include "media/clock.h"
#include "media/device_watch.h"
#include "media/display.h"
#include "media/input.h"
#include "media/sound.h"

void setup() {
  start_video();
  start_joystick();
  enable_key_repeat();
  open_joystick();
  watch_input_devices(INPUT_DEVICE_DIR);
  open_window();
  create_cursors();
  set_mouse_zone_source(&man_column, &in_game);
  load_images();
  level = 1;
  clear_explosions();
  fill_chain_score();
  std::srand(frame_ticks());
  start_audio();
}

void shutdown() {
  close_joystick();
  quit_library();
}
