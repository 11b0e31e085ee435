/** @file effects.h  The sound effects, one for each sound of the game's catalogue, and the
 *  level plan that sets how loud each plays against the music. */
#pragma once

#include <span>
#include <string_view>

#include "media/catalogue.h"
#include "mixer.h"

// The music's integrated loudness, in LUFS. It leaves the 8-bit device room above it for
// the effects the game starts over it.
inline constexpr double MUSIC_LUFS = -20.0;

// What an effect tells the player sets how loud it is against the music.
enum class Role {
  WARNING,  // must stand out of the music: a row coming in, a move refused
  NEWS,     // a reward or a turn of the game, above the music
  ROUTINE,  // heard at every move, under the music
};

struct Effect {
  std::string_view name;  // the file is name + ".wav"
  Stereo (*make)();
  bool stereo;
  Role role;
  double peak_db;  // its ceiling, lower for the sounds the game starts with others; it wins
                   // over the plan where the two disagree
};

// Its loudest 400 ms against the music's loudness, in LU.
double loudness_against_music(Role role);

// In the id order of the game's sound catalogue, which also gives each one's longest length.
std::span<const Effect> effects();
