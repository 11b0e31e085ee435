/** @file clock.cpp  The library's tick count and delay behind a replaceable seam. */
#include "media/clock.h"

#include <SDL.h>

namespace {
unsigned library_ticks() { return SDL_GetTicks(); }
void library_sleep(unsigned ms) { SDL_Delay(ms); }

TicksFn ticks_fn = library_ticks;
SleepFn sleep_fn = library_sleep;
}  // namespace

unsigned frame_ticks() { return ticks_fn(); }

void frame_sleep(unsigned ms) { sleep_fn(ms); }

void sleep_out_frame(unsigned start) {
  unsigned elapsed = frame_ticks() - start;
  if (elapsed < FRAME_MS) frame_sleep(FRAME_MS - elapsed);
}

void install_clock(TicksFn ticks, SleepFn sleep) {
  ticks_fn = ticks ? ticks : library_ticks;
  sleep_fn = sleep ? sleep : library_sleep;
}
