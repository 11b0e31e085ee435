/** @file readme_screens.cpp  Plays the README's pictures on the game's own screen: the title
 *  waving with the author figure, a level-6 game a few moves in with gems held, and the bricks
 *  of the game over. The real title screen and game loop run on the virtual clock from a fixed
 *  seed, with the keys given frame by frame, so every run draws the same three pictures.
 *  Usage: readme_screens OUT_DIR (run from the source tree, which holds data/); writes
 *  title.bmp, game.bmp and gameover.bmp there. */
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/board.h"
#include "game/clearing.h"
#include "game/play.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "support/harness.h"
#include "title/title.h"

namespace {

constexpr unsigned SEED = 2718;
constexpr long AUTHOR_CALLED = 130;  // the title waves from its 124th frame
constexpr long TITLE_SHOT = 190;     // the author figure well in from the right edge
constexpr int START_LEVEL = 6;       // seven rows of gems: a board that looks under way
constexpr int SHOWN_COLUMN = 4;      // the man and both gems beside him in view
constexpr long GIVE_UP = 2000;       // frames: a script that loses its way still ends

std::string out_dir;
bool failed = false;

void save(const char* name) {
  const std::string path = out_dir + "/" + name;
  if (SDL_SaveBMP(screen, path.c_str()) != 0) {
    std::fprintf(stderr, "readme_screens: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    failed = true;
  }
}

// The row of the lowest piece of a column, -1 when it is empty.
int lowest_row(int column) {
  for (int row = ROWS - 1; row >= 0; --row) {
    if (board[row][column] != 0) return row;
  }
  return -1;
}

int lowest_gem(int column) {
  const int row = lowest_row(column);
  const int kind = row < 0 ? 0 : board[row][column];
  return kind >= 1 && kind <= 8 ? kind : 0;
}

// Columns 1 to 8 only: at the edges a gem held beside the man lies outside the window.
bool in_view(int column) { return column >= 1 && column <= COLUMNS - 2; }

// The gem kind that lies lowest in the most columns.
int kind_to_collect() {
  int count[9] = {};
  for (int c = 1; c <= COLUMNS - 2; ++c) count[lowest_gem(c)]++;
  int best = 1;
  for (int k = 2; k <= 8; ++k) best = count[k] > count[best] ? k : best;
  return best;
}

// The nearest column in view whose lowest piece is a gem of KIND, -1 when none.
int nearest_column_of(int kind) {
  for (int d = 0; d < COLUMNS; ++d) {
    for (int c : {man_column - d, man_column + d}) {
      if (in_view(c) && lowest_gem(c) == kind) return c;
    }
  }
  return -1;
}

bool bursting() {
  for (const Explosion& e : explosions) {
    if (e.active) return true;
  }
  return false;
}

int step_towards(int column) { return column < man_column ? KEY_LEFT : KEY_RIGHT; }

// What the player does in a game: gathers three or more of one kind and throws them (a throw
// that always matches), waits for the burst to end, takes two more of a kind where the board has
// them and walks to SHOWN_COLUMN.
enum class Plan { COLLECT, THROWN, GRAB, SHOW, DONE };
Plan plan = Plan::COLLECT;
int kind = 0;

void play_frame() {
  switch (plan) {
    case Plan::COLLECT: {
      if (kind == 0) kind = kind_to_collect();
      const int target = carried_count >= 3 ? -1 : nearest_column_of(kind);
      if (target < 0) {
        harness::push_key(KEY_UP);
        plan = Plan::THROWN;
      } else {
        harness::push_key(target == man_column ? KEY_DOWN : step_towards(target));
      }
      return;
    }
    case Plan::THROWN:
      if (!bursting()) plan = Plan::GRAB;
      return;
    case Plan::GRAB: {
      const int target = carried_count >= 2
                             ? -1
                             : nearest_column_of(carried_kind ? carried_kind : kind_to_collect());
      if (target < 0) {
        plan = Plan::SHOW;
      } else {
        harness::push_key(target == man_column ? KEY_DOWN : step_towards(target));
      }
      return;
    }
    case Plan::SHOW:
      if (man_column != SHOWN_COLUMN) {
        harness::push_key(step_towards(SHOWN_COLUMN));
      } else {
        save("game.bmp");
        harness::push_key(KEY_ESCAPE);
        plan = Plan::DONE;
      }
      return;
    case Plan::DONE: return;
  }
}

void title_frame(long frame) {
  if (plan == Plan::DONE) {
    harness::push_key(KEY_ESCAPE);  // back on the title after the game: quit
  } else if (frame == AUTHOR_CALLED) {
    harness::push_key(KEY_A);
  } else if (frame == TITLE_SHOT) {
    save("title.bmp");
  } else if (frame > TITLE_SHOT && level < START_LEVEL) {
    harness::push_key(KEY_L);  // one step a frame
  } else if (frame > TITLE_SHOT) {
    harness::push_key(KEY_RETURN);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: readme_screens OUT_DIR\n");
    return 2;
  }
  out_dir = argv[1];
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  no_music = 1;
  harness::start_game();
  max_level = 10;
  std::srand(SEED);
  bool over_saved = false;
  harness::each_frame(
      [](long frame) {
        if (frame > GIVE_UP) {
          std::fprintf(stderr, "readme_screens: the script did not finish by frame %ld\n", frame);
          std::exit(1);
        }
        if (in_game == 0) {
          title_frame(frame);
        } else {
          play_frame();
        }
      },
      [&over_saved](unsigned) {
        // The short waits come after the bricks, while the game waits for a key.
        if (in_game == 1 && game_done == 1 && !over_saved) {
          save("gameover.bmp");
          over_saved = true;
          harness::push_key(KEY_SPACE);
        }
      });
  for (;;) {
    in_game = 0;
    if (title_screen() == 1) break;
    halt_music();
    in_game = 1;
    play_game();
  }
  harness::stop_frames();
  if (!over_saved || plan != Plan::DONE) {
    std::fprintf(stderr, "readme_screens: the game did not reach its end display\n");
    return 1;
  }
  return failed ? 1 : 0;
}
