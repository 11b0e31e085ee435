/** @file events.h  Test support: key presses, clicks and mouse motion pushed into the event
 *  queue as the library would deliver them; free of GoogleTest, so the soak uses them too. */
#pragma once

#include <SDL.h>

namespace harness {

void push_key(int sym);
void push_click(int x, int y, int button = SDL_BUTTON_LEFT);
void push_motion(int x, int y);

}  // namespace harness
