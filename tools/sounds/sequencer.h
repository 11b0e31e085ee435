/** @file sequencer.h  How a music track is written down: sections of bars with chords, a
 *  melody and pattern choices, and the orchestra that plays them. Steps are sixteenth notes.
 *
 *  Lines are space-separated tokens; `|` marks a bar line and is checked.
 *  - melody:  `C5/4` is C in octave 5 held four steps, `r/2` a rest; a token without `/n`
 *             keeps the previous length.
 *  - chords:  `Fmaj7/16`, `C7sus4/8`; qualities m 7 m7 maj7 sus2 sus4 7sus4 dim 6 m6 9 m9 add9.
 *  - bass:    one character a step, degrees of the current chord: 1 3 5 7 8 (octave),
 *             2 4 6 9 by interval, b a whole tone below, l the fifth below; `-` holds, `.` rests.
 *  - arp:     digits index the chord's tones upwards from the root; `.` rests.
 *  - comp:    `x`/`X` strikes the voiced chord (X accented), `-` holds, `.` rests.
 *  - drums:   `g` ghost, `o` soft, `x` hit, `X` accent, `.` nothing.
 *  Patterns repeat over the section; the fill groove replaces the last bar. */
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "mixer.h"
#include "voices.h"

inline constexpr int STEPS_PER_BAR = 16;

// Section flags.
inline constexpr uint8_t PAD = 1;      // sustained chords
inline constexpr uint8_t HARMONY = 2;  // the counter part sings a chord tone under the melody
inline constexpr uint8_t DOUBLE = 4;   // the counter part doubles the melody an octave up
inline constexpr uint8_t CRASH = 8;    // a cymbal on the first beat
inline constexpr uint8_t RISER = 16;   // a noise sweep over the last two bars

struct Section {
  int bars = 4;
  std::string_view chords = {};
  std::string_view melody = {};
  std::string_view counter = {};  // a line of its own for the counter part
  int8_t bass = -1;               // indices into the song's pattern lists; -1 leaves the part out
  int8_t arp = -1;
  int8_t comp = -1;
  int8_t groove = -1;
  int8_t fill = -1;
  uint8_t flags = PAD;
  float energy = 0.8f;  // 0..1: louder and brighter as the track builds
};

struct Groove {
  std::string_view kick = {};
  std::string_view snare = {};
  std::string_view clap = {};
  std::string_view hat = {};
  std::string_view open_hat = {};
  std::string_view perc = {};
};

struct Comp {
  std::string_view rhythm = {};
  bool keys = false;  // played by the keys part instead of the comp part
};

// How one part sounds and sits in the mix.
struct PartSound {
  Voice voice = Voice::NONE;
  float gain = 0.5f;
  float pan = 0.0f;
  float reverb = 0.2f;
  float delay = 0.0f;
  float tone = 0.5f;
  int8_t octave = 0;    // shifts every note of the part
  bool wide = false;    // two slightly detuned copies spread left and right
  bool ducked = false;  // breathes with the kick
  float spread = 0.0f;  // each note lands at a random place this far around `pan`
};

struct Orchestra {
  PartSound lead = {};
  PartSound counter = {};
  PartSound bass = {};
  PartSound arp = {};
  PartSound comp = {};
  PartSound keys = {};
  PartSound pad = {};
  PartSound kick = {};
  PartSound snare = {};
  PartSound clap = {};
  PartSound hat = {};
  PartSound open_hat = {};
  PartSound perc = {};
  PartSound crash = {};
  PartSound riser = {};
};

struct Song {
  std::string_view title = {};
  double bpm = 120.0;
  double swing = 0.0;  // fraction of a step the off sixteenths come late
  int bass_low = 28;   // bass roots lie in [bass_low, bass_low + 11]
  int arp_low = 60;
  int pad_center = 62;
  std::span<const Section> sections = {};
  std::span<const std::string_view> bass_lines = {};
  std::span<const std::string_view> arps = {};
  std::span<const Comp> comps = {};
  std::span<const Groove> grooves = {};
  Orchestra orchestra = {};
  RoomSettings room = {};
  double delay_steps = 3.0;  // echo time in steps; `room.delay_seconds` follows the tempo
  double duck_depth = 0.0;
};

// Plays the whole song into a stereo buffer: the raw mix before mastering, with the tail
// of the last notes and the room left to ring.
Stereo render_song(const Song& song);
