/** @file effects.cpp  How each sound effect is made: short synthesised gestures, some with
 *  a touch of room. */
#include "effects.h"

#include <array>
#include <cmath>

#include "dsp.h"
#include "voices.h"

namespace {
constexpr double DT = 1.0 / SAMPLE_RATE;

// Adds a mono sound at `at` seconds, placed by equal-power `pan`.
void place(Stereo& out, const std::vector<float>& sound, double at, double gain, double pan = 0.0) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
  const size_t start = static_cast<size_t>(to_samples(at));
  for (size_t i = 0; i < sound.size() && start + i < out.frames(); ++i) {
    out.left[start + i] += static_cast<float>(sound[i] * gain * std::cos(angle));
    out.right[start + i] += static_cast<float>(sound[i] * gain * std::sin(angle));
  }
}

template <typename Body>
std::vector<float> synthesize(double seconds, Body&& body) {
  std::vector<float> out(static_cast<size_t>(to_samples(seconds)));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(body(static_cast<int>(i), static_cast<double>(i) * DT));
  }
  return out;
}

void add_room(Stereo& sound, double seconds, double wet) {
  std::vector<float> send(sound.frames());
  for (size_t i = 0; i < send.size(); ++i) send[i] = 0.5f * (sound.left[i] + sound.right[i]);
  sound.add(reverb(send, seconds), static_cast<float>(wet));
}

// Ends the sound by `seconds` at the latest, fading its last `fade` seconds.
void fit(Stereo& sound, double seconds, double fade) {
  sound.resize(std::min(sound.frames(), static_cast<size_t>(to_samples(seconds))));
  trim_tail(sound, -66.0, fade);
}

Note note(double pitch, double gate, double velocity, double tone, uint32_t seed = 1) {
  return Note{pitch, gate, velocity, tone, seed};
}

Stereo begin() {
  Stereo out(static_cast<size_t>(to_samples(0.46)));
  Noise noise(11);
  Filter thud, click;
  thud.tune(700.0, 0.7);
  click.tune(3000.0, 3.0);
  Oscillator body, wood;
  const auto thunk = synthesize(0.22, [&](int, double t) {
    const double f = 62.0 + 95.0 * std::exp(-t / 0.025);
    const double amp = std::min(1.0, t / 0.001) * std::exp(-t / 0.06);
    return amp * (body.sine(f * DT) + 0.25 * thud.low(noise.white()) * std::exp(-t / 0.01));
  });
  const auto tick = synthesize(0.36, [&](int, double t) {
    return std::exp(-t / 0.08) * wood.sine(2100.0 * DT) +
           0.4 * std::exp(-t / 0.004) * click.band(noise.white());
  });
  // The bright tick carries the warning through the music; the thunk under it stays soft,
  // so the loudest moment comes after the frame's other sounds have struck.
  place(out, thunk, 0.0, 0.2);
  place(out, tick, 0.095, 0.6);
  return out;
}

Stereo bomb() {
  Stereo out(static_cast<size_t>(to_samples(1.45)));
  Noise noise(23);
  Filter roar, crackle;
  crackle.tune(2200.0, 1.5);
  Oscillator sub;
  const auto blast = synthesize(1.45, [&](int i, double t) {
    if (i % 8 == 0) roar.tune(160.0 + 4200.0 * std::exp(-t / 0.22), 0.9);
    const double rumble = roar.low(noise.white()) * std::min(1.0, t / 0.003) * std::exp(-t / 0.42);
    const double thump = sub.sine((34.0 + 70.0 * std::exp(-t / 0.06)) * DT) * std::exp(-t / 0.35);
    // Debris: sparse sparks that thin out as the blast dies.
    const double spark = noise.uniform() < 0.02 * std::exp(-t / 0.4) ? 6.0 * noise.white() : 0.0;
    return soft_clip(1.8 * rumble + 1.1 * thump + crackle.band(spark) * std::exp(-t / 0.5));
  });
  place(out, blast, 0.0, 0.8);
  add_room(out, 1.2, 0.25);
  fit(out, 1.45, 0.3);
  return out;
}

// A tick: a short bright ring with a scrape on its front edge, like a clock's escapement.
std::vector<float> tick(double pitch_hz, double decay, uint32_t seed) {
  Noise noise(seed);
  Filter crack;
  crack.tune(pitch_hz * 1.5, 1.5);
  Oscillator ring, overtone;
  return synthesize(6.9 * decay, [&](int, double t) {
    const double amp = std::min(1.0, t / 0.0005) * std::exp(-t / decay);
    const double body = ring.sine(pitch_hz * DT) +
                        0.5 * overtone.sine(pitch_hz * 2.76 * DT) * std::exp(-t / (0.5 * decay));
    return 0.6 * amp * body + 0.15 * crack.band(noise.white()) * std::exp(-t / 0.002);
  });
}

Stereo clock() {
  Stereo out(static_cast<size_t>(to_samples(1.08)));
  for (int k = 0; k < 4; ++k) {
    const bool tock = k % 2 == 1;
    place(out, tick(tock ? 1450.0 : 2300.0, tock ? 0.08 : 0.06, 40u + static_cast<uint32_t>(k)),
          0.3 * k, tock ? 1.0 : 0.85);
  }
  return out;
}

// The sad horn: each note opens like a mute pulled away, the last one wobbles and sags.
std::vector<float> sad_horn_note(double pitch, double length, bool last) {
  const double f = midi_to_hz(pitch);
  Oscillator a, b;
  Filter filter;
  return synthesize(length + 0.08, [&](int i, double t) {
    const double sag = last ? std::exp2(-0.35 * ramp(t, 0.2, length) / 12.0) : 1.0;
    const double wobble =
        last ? std::exp2(0.3 * ramp(t, 0.15, 0.3) * std::sin(TWO_PI * 5.5 * t) / 12.0) : 1.0;
    const double inc = f * sag * wobble * DT;
    const double mute = last ? 0.6 + 0.4 * std::sin(TWO_PI * 2.75 * t - PI / 2.0)
                             : std::min(1.0, t / 0.1) * (1.0 - 0.4 * ramp(t, 0.1, 0.3));
    if (i % 8 == 0) filter.tune(f * (1.3 + 4.5 * mute), 1.1);
    const double amp = std::min(1.0, t / 0.025) *
                       (t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / 0.08)) *
                       (last ? std::exp(-std::max(0.0, t - 0.8) / 0.6) : 1.0);
    return 0.5 * amp * filter.low(a.saw(inc * 1.003) + b.saw(inc / 1.003));
  });
}

Stereo gameover() {
  Stereo out(static_cast<size_t>(to_samples(3.4)));
  constexpr std::array<double, 4> PITCHES = {55.0, 54.0, 53.0, 52.0};  // G3 F#3 F3 E3
  for (size_t k = 0; k < PITCHES.size(); ++k) {
    const bool last = k + 1 == PITCHES.size();
    place(out, sad_horn_note(PITCHES[k], last ? 1.9 : 0.36, last), 0.46 * static_cast<double>(k),
          0.9);
  }
  place(out, render_note(Voice::PAD, note(40.0, 1.5, 0.6, 0.2)), 1.38, 0.5);
  add_room(out, 1.4, 0.22);
  fit(out, 3.4, 0.5);
  return out;
}

Stereo got() {
  Stereo out(static_cast<size_t>(to_samples(1.0)));
  constexpr std::array<double, 4> CHIME = {84.0, 88.0, 91.0, 96.0};  // C6 E6 G6 C7
  for (size_t k = 0; k < CHIME.size(); ++k) {
    const double x = static_cast<double>(k);
    place(out, render_note(Voice::BELL, note(CHIME[k], 0.3, 0.55 + 0.12 * x, 0.15)), 0.055 * x, 0.8,
          -0.3 + 0.2 * x);
  }
  place(out, render_note(Voice::BELL, note(100.0, 0.2, 0.4, 0.05)), 0.24, 0.35, 0.35);
  add_room(out, 1.0, 0.15);
  fit(out, 1.0, 0.35);
  return out;
}

Stereo levelselect() {
  Stereo out(static_cast<size_t>(to_samples(0.11)));
  Oscillator osc;
  Filter filter;
  filter.tune(5000.0, 0.7);
  const auto blip = synthesize(0.11, [&](int, double t) {
    const double f = t < 0.025 ? 990.0 : 1320.0;
    const double amp = std::min(1.0, t / 0.001) * std::exp(-t / 0.045);
    return amp * filter.low(osc.pulse(f * DT, 0.5));
  });
  place(out, blip, 0.0, 0.6);
  fit(out, 0.11, 0.03);  // dies away rather than stopping on the tone
  return out;
}

Stereo wildcard() {
  Stereo out(static_cast<size_t>(to_samples(1.25)));
  constexpr std::array<double, 10> PENTATONIC = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
  Noise noise(77);
  for (int k = 0; k < 18; ++k) {
    // Up the scale and back down, with a little randomness in every step.
    const int arc = k < 10 ? k : 18 - k;
    const int index = std::clamp(arc + static_cast<int>(noise.uniform() * 3.0) - 1, 0, 9);
    const double at = 0.038 * k + 0.008 * noise.uniform();
    const double pitch = PENTATONIC[static_cast<size_t>(index)];
    const double velocity = 0.5 + 0.3 * noise.uniform();
    const Note sparkle = note(pitch, 0.08, velocity, 0.1, 90u + static_cast<uint32_t>(k));
    place(out, render_note(Voice::BELL, sparkle), at, 0.55, 0.75 * noise.white());
  }
  Filter air;
  air.tune(8500.0, 0.7);
  const std::vector<float> shimmer = synthesize(1.0, [&](int, double t) {
    const double swell = std::sin(PI * std::min(1.0, t / 0.9));
    return 0.25 * swell * (0.6 + 0.4 * std::sin(TWO_PI * 23.0 * t)) * air.high(noise.white());
  });
  place(out, shimmer, 0.0, 0.6, -0.3);
  place(out, shimmer, 0.013, 0.6, 0.3);
  add_room(out, 1.2, 0.25);
  fit(out, 1.25, 0.3);
  return out;
}

struct Blast {
  double at;
  double pitch;
  double length;
};

Stereo win() {
  Stereo out(static_cast<size_t>(to_samples(2.9)));
  constexpr std::array<Blast, 6> TUNE = {{
      {0.00, 67, 0.10},
      {0.12, 72, 0.10},
      {0.24, 76, 0.10},
      {0.36, 79, 0.30},
      {0.72, 76, 0.11},
      {0.86, 79, 1.25},
  }};
  for (const Blast& b : TUNE) {
    place(out, render_note(Voice::BRASS, note(b.pitch, b.length, 0.9, 0.75)), b.at, 0.7, 0.1);
  }
  for (double pitch : {60.0, 64.0, 67.0}) {
    place(out, render_note(Voice::BRASS, note(pitch, 1.25, 0.7, 0.5)), 0.86, 0.4, -0.25);
  }
  for (int k = 0; k < 4; ++k) {
    constexpr std::array<double, 4> SPARKLE = {84.0, 88.0, 91.0, 96.0};
    place(out, render_note(Voice::BELL, note(SPARKLE[static_cast<size_t>(k)], 0.4, 0.5, 0.3)),
          0.9 + 0.07 * k, 0.3, 0.4);
  }
  for (double at : {0.0, 0.36, 0.86})
    place(out, render_note(Voice::TOM, note(43.0, 0.2, 0.9, 0.5)), at, 0.6);
  place(out, render_note(Voice::CRASH, note(60.0, 0.1, 0.7, 0.5)), 0.86, 0.25, 0.3);
  add_room(out, 1.6, 0.25);
  fit(out, 2.9, 0.6);
  return out;
}

Stereo grab() {
  Stereo out(static_cast<size_t>(to_samples(0.2)));
  Oscillator osc;
  const auto pop = synthesize(0.12, [&](int, double t) {
    const double f = 520.0 + 650.0 * (1.0 - std::exp(-t / 0.012));
    return std::min(1.0, t / 0.001) * std::exp(-t / 0.03) * osc.sine(f * DT);
  });
  place(out, pop, 0.0, 0.7);
  place(out, render_note(Voice::PLUCK, note(81.0, 0.05, 0.7, 0.3)), 0.0, 0.45);
  fit(out, 0.2, 0.06);
  return out;
}

Stereo throw_gems() {
  constexpr double LENGTH = 0.38;
  Stereo out(static_cast<size_t>(to_samples(LENGTH)));
  Noise noise(5);
  Filter low, high;
  const auto whoosh = synthesize(LENGTH, [&](int i, double t) {
    const double x = t / LENGTH;
    if (i % 8 == 0) {
      low.tune(350.0 * std::pow(14.0, x), 1.3);
      high.tune(525.0 * std::pow(14.0, x), 2.0);
    }
    // The swing is loudest early, at a quarter of its length, so that it has passed before
    // the chime of a scored line (started in the same frame) rings out.
    const double amp = std::pow(std::sin(PI * std::sqrt(x)), 1.5) * (1.0 - 0.75 * x);
    const double w = noise.white();
    return amp * (low.band(w) + 0.6 * high.band(w));
  });
  // Left to right with the rising swing of the arm.
  for (size_t i = 0; i < whoosh.size(); ++i) {
    const double pan = -0.4 + 0.8 * static_cast<double>(i) / static_cast<double>(whoosh.size());
    const double angle = (pan + 1.0) * PI / 4.0;
    out.left[i] = static_cast<float>(whoosh[i] * std::cos(angle));
    out.right[i] = static_cast<float>(whoosh[i] * std::sin(angle));
  }
  return out;
}

Stereo buzzer() {
  constexpr double LENGTH = 0.36;
  Stereo out(static_cast<size_t>(to_samples(LENGTH)));
  Oscillator a, b;
  Filter dull;
  dull.tune(750.0, 0.7);
  // Two low squares a few hertz apart beat against each other: a buzz without a rasp.
  const auto buzz = synthesize(LENGTH, [&](int, double t) {
    const double tail = t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.015);
    const double amp = std::min(1.0, t / 0.004) * tail;
    return amp * dull.low(a.pulse(98.0 * DT, 0.5) + b.pulse(103.5 * DT, 0.5));
  });
  place(out, buzz, 0.0, 0.6);
  return out;
}

// One pair of hands: two or three quick slaps of band-passed noise.
std::vector<float> one_clap(Noise& noise) {
  Filter band;
  const double centre = 900.0 + 1700.0 * noise.uniform();
  band.tune(centre, 1.0 + noise.uniform());
  const double decay = 0.012 + 0.02 * noise.uniform();
  const int slaps = 2 + static_cast<int>(noise.uniform() * 2.0);
  return synthesize(0.2, [&](int, double t) {
    double amp = 0.0;
    for (int s = 0; s < slaps; ++s) {
      const double since = t - 0.004 * s;
      if (since >= 0.0) amp = std::max(amp, std::exp(-since / (s + 1 == slaps ? decay : 0.002)));
    }
    return amp * band.band(noise.white());
  });
}

Stereo applause() {
  constexpr double LENGTH = 3.7;
  Stereo out(static_cast<size_t>(to_samples(LENGTH)));
  Noise noise(2024);
  auto crowd = [](double t) {  // claps a second: swells in, holds, thins out
    if (t < 0.9) return 140.0 * t / 0.9;
    if (t < 2.1) return 140.0;
    return std::max(0.0, 140.0 * (1.0 - (t - 2.1) / 1.3));
  };
  constexpr double TICK = 0.001;
  for (double t = 0.0; t < LENGTH - 0.15; t += TICK) {
    if (noise.uniform() >= crowd(t) * TICK) continue;
    // One draw at a time, in order: the bytes must not hang on argument evaluation order.
    const double gain = 0.5 + 0.5 * noise.uniform();
    const double pan = 0.9 * noise.white();
    place(out, one_clap(noise), t, gain, pan);
  }
  Filter wash;
  wash.tune(2500.0, 0.5);
  const auto bed = synthesize(
      LENGTH, [&](int, double t) { return 0.12 * crowd(t) / 140.0 * wash.band(noise.white()); });
  place(out, bed, 0.0, 1.0, -0.2);
  add_room(out, 1.1, 0.18);
  fit(out, LENGTH, 0.4);
  return out;
}

// got, throw and the special pieces start together in the frame of a line, and a row may
// come in on top: their ceilings leave room for each other over the music.
constexpr Effect EFFECTS[] = {
    {"begin", begin, false, Role::WARNING, -9.0},  // plays at every new row
    {"bomb", bomb, true, Role::NEWS, -10.0},
    {"clock", clock, false, Role::NEWS, -10.5},
    {"gameover", gameover, true, Role::NEWS, -3.0},  // the music has stopped
    {"got", got, true, Role::NEWS, -9.0},
    {"levelselect", levelselect, false, Role::ROUTINE, -6.0},
    {"wildcard", wildcard, true, Role::NEWS, -9.0},
    {"win", win, true, Role::NEWS, -6.0},
    {"grab", grab, false, Role::ROUTINE, -9.0},
    {"throw", throw_gems, true, Role::ROUTINE, -12.0},
    {"buzzer", buzzer, false, Role::WARNING, -6.0},
    {"applause", applause, true, Role::NEWS, -3.0},  // the music has stopped
};
static_assert(same_names(sound_catalogue, EFFECTS),
              "one effect per catalogue sound, in the catalogue's order");
}  // namespace

double loudness_against_music(Role role) {
  switch (role) {
    case Role::WARNING: return 5.0;
    case Role::NEWS: return 2.5;
    case Role::ROUTINE: return -4.0;
  }
  return 0.0;
}

std::span<const Effect> effects() { return EFFECTS; }
