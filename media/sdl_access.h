/** @file sdl_access.h  The library objects behind the media layer, for media/ itself and
 *  for the test support code that inspects the screen; game code never includes this. */
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include "media/display.h"
#include "media/input.h"
#include "media/sound.h"

extern SDL_Surface* screen;
extern SDL_Surface* images[IMAGE_COUNT];
extern SDL_Joystick* joystick;
extern SDL_Cursor* cursors[CURSOR_COUNT];
extern Mix_Chunk* sounds[SOUND_COUNT];
extern Mix_Music* music[MUSIC_COUNT];
