/** @file sound_fixture.h  Test support: a fixture that starts the game with its sounds and
 *  records every sound it plays, for the tests that check which sounds a move makes. */
#pragma once

#include <gtest/gtest.h>

#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"

namespace harness {

class WithSounds : public testing::Test {
 protected:
  void SetUp() override {
    start_game(true);
    ASSERT_EQ(use_sound, 1) << "the sounds are part of what is checked";
    record_sounds();
  }
  // The mixer's thread must stop before the process unloads the libraries under it.
  void TearDown() override { shutdown(); }
};

}  // namespace harness
