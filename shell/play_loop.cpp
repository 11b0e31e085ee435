/** @file play_loop.cpp  Title screen and games in turn until the player quits. */
#include "shell/play_loop.h"

#include "game/board.h"
#include "game/play.h"
#include "media/sound.h"
#include "shell/progress.h"
#include "shell/startup.h"
#include "title/title.h"

int run_vantrik() {
  // The signals end the game from its first moment, before the library could claim them.
  std::string path = progress_path();
  keep_progress_on_signals(path, &max_level);
  setup();
  max_level = read_progress(path);
  // Levels won must outlive a display that goes away mid-game: the library then ends the
  // process from inside its event poll.
  keep_progress_at_exit(path, &max_level);
  for (;;) {
    in_game = 0;
    int quit = title_screen();
    halt_music();  // the title music stops whichever way the title screen ended
    if (quit == 1) break;
    in_game = 1;
    play_game();
  }
  stop_keeping_progress_at_exit();
  write_progress(path, max_level);
  shutdown();
  return 0;
}
