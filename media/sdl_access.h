/** @file sdl_access.h  The library objects behind the media layer, for media/ itself and
 *  for the test support code that inspects the screen; game code never includes this. */
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "media/display.h"
#include "media/input.h"
#include "media/sound.h"

// Each is set once during start-up and held, never freed, until the library shuts down.
extern SDL_Surface* screen;                // the window surface (open_window)
extern SDL_Surface* images[IMAGE_COUNT];   // by image id, in the window's format (load_images)
extern SDL_Joystick* joystick;             // device 0 when use_joystick (open_joystick)
extern SDL_Cursor* cursors[CURSOR_COUNT];  // by CURSOR_ id (create_cursors)
extern Mix_Chunk* sounds[SOUND_COUNT];     // by sound id, when use_sound (start_audio)
extern Mix_Music* music[MUSIC_COUNT];      // by track, when use_sound and not no_music

// The window icon's mask from its colour key (desktop only: window_icon.cpp): one bit a pixel, the
// most significant first, each row padded to whole bytes, set where the pixel shows. `mask` holds
// (w + 7) / 8 * h bytes.
void icon_mask(SDL_Surface* icon, Uint8* mask);

// Checks a BMP's header against the file's size and a sane size before the library sizes
// its surface from it, so that a tiny file claiming a huge picture fails at once instead of
// taking gigabytes. Leaves the file at its start; false with the library's error set.
bool picture_header_fits(SDL_RWops* file);
