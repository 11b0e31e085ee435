/** @file dsp.h  Building blocks of every voice: our own noise, band-limited oscillators,
 *  closed-form envelopes and filters, all plain arithmetic so each run makes the same bytes. */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = std::numbers::pi;
inline constexpr double TWO_PI = 2.0 * std::numbers::pi;

inline double midi_to_hz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }
inline double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }
inline double gain_to_db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }
inline int to_samples(double seconds) {
  return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// A linear congruential generator: fixed seeds give the same noise on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
  // The low bits of an LCG repeat quickly, so only the top 24 are used.
  double uniform() { return static_cast<double>(next() >> 8) * (1.0 / 16777216.0); }
  double white() { return uniform() * 2.0 - 1.0; }

 private:
  uint32_t state;
};

// One phase accumulator; saw and pulse are corrected with polynomial band-limited steps so
// high notes do not fold back as inharmonic whistles.
class Oscillator {
 public:
  explicit Oscillator(double start_phase = 0.0) : phase(start_phase) {}
  double sine(double increment);
  double saw(double increment);
  double pulse(double increment, double width);
  double now() const { return phase; }

 private:
  void advance(double increment);
  double phase;
};

// Attack, exponential decay to a sustain level, exponential release after the gate;
// `length` is where the release has fallen by 60 dB.
struct Envelope {
  double attack;
  double decay;
  double sustain;
  double release;
  double length(double gate) const { return gate + 6.9 * release; }
};

// An envelope played sample by sample: the exponentials become one multiply each.
class EnvelopeRun {
 public:
  EnvelopeRun(const Envelope& shape, double gate);
  double next();

 private:
  double sustain;
  int attack_samples;
  int gate_samples;
  double decay_factor;
  double release_factor;
  double excess = 1.0;  // how far above the sustain level the decay still is
  double level = 0.0;
  int index = 0;
};

// exp(-t / time_constant) sampled every `stride` samples, by repeated multiplication.
class Decay {
 public:
  explicit Decay(double time_constant, int stride = 1)
      : factor(std::exp(-stride / (time_constant * SAMPLE_RATE))) {}
  double next() {
    const double v = value;
    value *= factor;
    return v;
  }

 private:
  double factor;
  double value = 1.0;
};

// The topology-preserving state-variable filter: stays stable while its cutoff moves fast,
// which the plucky filter envelopes need.
class Filter {
 public:
  struct Output {
    double low;
    double band;
    double high;
  };
  void tune(double cutoff_hz, double q);
  Output process(double x);
  double low(double x) { return process(x).low; }
  double band(double x) { return process(x).band; }
  double high(double x) { return process(x).high; }

 private:
  double k = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  double ic1 = 0.0, ic2 = 0.0;
};

// A one-pole smoother, for damping inside feedback loops and for gentle tilts.
class OnePole {
 public:
  void tune(double cutoff_hz) { coefficient = 1.0 - std::exp(-TWO_PI * cutoff_hz / SAMPLE_RATE); }
  double low(double x) { return state += coefficient * (x - state); }
  double high(double x) { return x - low(x); }

 private:
  double coefficient = 1.0;
  double state = 0.0;
};

// Smooth saturation that keeps small signals linear.
inline double soft_clip(double x) { return std::tanh(x); }

// Rises from 0 to 1 over `seconds`, then stays: delayed vibrato and fade-ins.
inline double ramp(double t, double start, double seconds) {
  return std::clamp((t - start) / seconds, 0.0, 1.0);
}
