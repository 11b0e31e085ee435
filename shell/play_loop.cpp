/** @file play_loop.cpp  Title screen and games in turn until the player quits. */
#include "shell/play_loop.h"

#include "game/board.h"
#include "game/play.h"
#include "media/sound.h"
#include "media/storage.h"
#include "shell/progress.h"
#include "shell/startup.h"
#include "title/title.h"

namespace {
std::string path;  // the progress file, formed once before start-up

void save_progress() {
  if (write_progress(path, max_level) == 0) keep_written_files();
}
}  // namespace

int run_vantrik() {
  // The signals end the game from its first moment, before the library could claim them.
  path = progress_path();
  keep_progress_on_signals(path, &max_level);
  setup();
  max_level = read_progress(path);
  // Levels won must outlive a display that goes away mid-game: the library then ends the
  // process from inside its event poll.
  keep_progress_at_exit(path, &max_level);
  // A browser tab is closed, not quit: there each raise of the level reached is saved.
  if (run_may_end_unannounced()) set_level_reached_hook(save_progress);
  for (;;) {
    in_game = 0;
    int quit = title_screen();
    halt_music();  // the title music stops whichever way the title screen ended
    if (quit == 1) break;
    in_game = 1;
    wait_for_sounds();
    play_game();
  }
  stop_keeping_progress_at_exit();
  save_progress();
  shutdown();
  return 0;
}
