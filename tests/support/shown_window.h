/** @file shown_window.h  Test support: what the window shows, as opposed to what the game drew
 *  into its surface, read from the SDL2 window under sdl12-compat. */
#pragma once

#include <string>

#include "support/harness.h"

namespace shown_window {

// Why the shown picture cannot be read in this process ("" when it can): the 1.2 library is
// the classic one, which draws straight to the X server, or SDL2 has no window.
std::string unavailable_reason();

// The colour the window shows at (x, y) in game pixels: what the library last presented.
harness::Rgb pixel(int x, int y);
// True when the window shows at (x, y) the colour the game's surface holds there; the
// window's 24-bit copy of a 16-bit colour may round a step apart from the surface's.
bool shows_drawn(int x, int y);

// Of the pixels of the w x h area at (x, y), every `step`-th each way, those the game drew
// lit (not black), and how many of them the window shows as drawn.
struct LitShown {
  int lit, shown;
};
LitShown lit_pixels_shown(int x, int y, int w, int h, int step = 1);

}  // namespace shown_window
