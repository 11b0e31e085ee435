/** @file events.cpp  Test support: the input events a test or the soak pushes. */
#include "support/events.h"

namespace harness {

// Builds SDL events by hand and queues them with SDL_PushEvent, so a poll finds them like real
// input; each starts zeroed, so fields left unset, such as key modifiers, read as 0.
void push_key(int sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  SDL_PushEvent(&e);
}

void push_click(int x, int y, int button) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = SDL_PRESSED;
  // SDL 1.2 holds event coordinates as unsigned 16-bit values, so -1 would arrive as 65535.
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

void push_motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

}  // namespace harness
