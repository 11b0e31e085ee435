/** @file effects.h  The twelve sound effects the game plays, with the level each is
 *  mastered to. */
#pragma once

#include <span>
#include <string_view>

#include "media/catalogue.h"
#include "mixer.h"

struct Effect {
  std::string_view name;  // the file is name + ".wav"
  Stereo (*make)();
  bool stereo;
  double loudness_db;  // RMS of its loudest 100 ms: how loud it reads against the music
};

// In the id order of the game's sound catalogue, which also gives each one's longest length.
std::span<const Effect> effects();
