/** @file test_main.cpp  The unit suite's main: SDL's dummy drivers, then every test. */
#include <gtest/gtest.h>

#include <cstdlib>

#include "media/sdl_access.h"
#include "support/signals.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  harness::end_on_termination();
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  // The mixer's thread must stop before the process takes its libraries down.
  // Only audio is closed: a test may already have taken its X server away.
  if (SDL_WasInit(SDL_INIT_AUDIO)) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return result;
}
