/** @file platform.cpp  The desktop's and the browser's bodies of platform.h, one branch each. */
#include "media/platform.h"

#include "media/input.h"
#include "media/sdl_access.h"

#ifdef __EMSCRIPTEN__
#include <cstddef>

// web/library.js builds the file handles the game's SDL_RWseek, SDL_RWread and SDL_RWclose
// call through: four function slots at the start, in a block of web_rwops.SIZE bytes.
static_assert(offsetof(SDL_RWops, seek) == 0 && offsetof(SDL_RWops, read) == 4 &&
              offsetof(SDL_RWops, write) == 8 && offsetof(SDL_RWops, close) == 12);
static_assert(sizeof(SDL_RWops) <= 40, "web/library.js's handles hold 40 bytes");

extern "C" void web_show_ended();
extern "C" int web_sounds_ready();  // 1 once every sound loaded is decoded, from library.js

void set_window_icon() {}
bool frame_sleeps_on_system_clock() { return false; }
void show_run_ended() { web_show_ended(); }
bool sounds_still_arriving() { return web_sounds_ready() == 0; }

// The page pauses a game when the player looks away, and leaves the title alone: it asks here
// whether a game runs.
extern "C" int web_in_game() { return game_runs(); }

#else
// Emscripten's headers number the arrows and the last key SDL2's way, so this holds on the
// desktop only; there web/library.js hands the game input.h's numbers, which a test checks.
static_assert(KEY_UP == SDLK_UP && KEY_DOWN == SDLK_DOWN && KEY_RIGHT == SDLK_RIGHT &&
              KEY_LEFT == SDLK_LEFT);
static_assert(KEY_NONE == SDLK_LAST, "no key the library reports can read as no action");

bool frame_sleeps_on_system_clock() { return true; }
void show_run_ended() {}
bool sounds_still_arriving() { return false; }
// set_window_icon reads the icon's colour key, which emscripten's SDL does not keep: it is
// window_icon.cpp's, which only the desktop build compiles.
#endif
