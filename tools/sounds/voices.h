/** @file voices.h  The instruments: each turns one note into mono samples starting at the
 *  note's onset and running until its tail has died away. */
#pragma once

#include <cstdint>
#include <vector>

enum class Voice : uint8_t {
  NONE,
  FLUTE,       // soft breathy lead of the title theme
  SAW_LEAD,    // two detuned saws, bright and driving
  WAH_LEAD,    // pulse through a resonant filter that snaps shut: funky
  BELL,        // two-operator FM bell
  DROP,        // a water drop: a sine that bends up into pitch
  EPIANO,      // FM electric piano
  PAD,         // three detuned saws, slow to swell
  ROUND_BASS,  // sine-like bass with a soft pluck on top
  SYNTH_BASS,  // saw and square through a closing filter
  FUNK_BASS,   // squelchy resonant saw
  PLUCK,       // plucked string by a delay line
  CLAV,        // narrow pulse with a snapping filter
  BRASS,       // saws whose filter swells like a horn
  KICK,
  SNARE,
  CLAP,
  HAT,
  OPEN_HAT,
  CRASH,
  SHAKER,
  TOM,
  RISER,  // noise swept up across the gate: builds into the next section
};

struct Note {
  double pitch = 60.0;    // MIDI note number, fractions allowed
  double gate = 0.25;     // seconds the key is held
  double velocity = 0.8;  // 0..1, also opens filters
  double tone = 0.5;      // 0..1, the part's brightness
  uint32_t seed = 1;      // noise and starting phases
};

std::vector<float> render_note(Voice voice, const Note& note);
