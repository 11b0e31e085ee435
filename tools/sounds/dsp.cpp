/** @file dsp.cpp  Oscillators, envelopes and filters shared by every voice. */
#include "dsp.h"

namespace {
// Polynomial correction around a step of the naive waveform, `dt` being the phase increment.
double step_correction(double t, double dt) {
  // Just after the step the result climbs from -1 to 0, and just before it from 0 to 1. With dt =
  // 0.01, t = 0.005 gives -0.25. Elsewhere the waveform is left alone.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

void Oscillator::advance(double increment) {
  phase += increment;
  // Subtracting the floor also handles increments above 1.
  if (phase >= 1.0) phase -= std::floor(phase);
}

double Oscillator::sine(double increment) {
  const double value = std::sin(TWO_PI * phase);
  advance(increment);
  return value;
}

double Oscillator::saw(double increment) {
  const double value = 2.0 * phase - 1.0 - step_correction(phase, increment);
  advance(increment);
  return value;
}

double Oscillator::pulse(double increment, double width) {
  double value = phase < width ? 1.0 : -1.0;
  value += step_correction(phase, increment);
  // Shifts the phase so that the falling edge sits at 0: with width 0.5, phase 0.6 becomes 0.1.
  // The correction is subtracted because this step goes down.
  double falling = phase + 1.0 - width;
  falling -= std::floor(falling);
  value -= step_correction(falling, increment);
  advance(increment);
  return value - (2.0 * width - 1.0);  // no DC for narrow pulses
}

EnvelopeRun::EnvelopeRun(const Envelope& shape, double gate)
    : sustain(shape.sustain),
      attack_samples(std::max(1, to_samples(shape.attack))),
      gate_samples(to_samples(gate)),
      decay_factor(std::exp(-1.0 / (shape.decay * SAMPLE_RATE))),
      release_factor(std::exp(-1.0 / (shape.release * SAMPLE_RATE))) {}

double EnvelopeRun::next() {
  // The gate is tested first, so a note let go during its attack releases from the level it had
  // reached.
  if (index >= gate_samples) {
    level *= release_factor;
  } else if (index < attack_samples) {
    level = static_cast<double>(index) / attack_samples;
  } else {
    level = sustain + (1.0 - sustain) * excess;
    excess *= decay_factor;
  }
  ++index;
  return level;
}

void Filter::tune(double cutoff_hz, double q) {
  // The upper limit stays below half the sample rate, where the tangent would blow up. Tuning
  // leaves ic1 and ic2 alone, so it can happen mid-sound.
  const double cutoff = std::clamp(cutoff_hz, 10.0, SAMPLE_RATE * 0.45);
  const double g = std::tan(PI * cutoff / SAMPLE_RATE);
  k = 1.0 / q;
  a1 = 1.0 / (1.0 + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

Filter::Output Filter::process(double x) {
  // Each call moves the state on by one sample. Before the first tune, low and band stay at zero.
  const double v3 = x - ic2;
  const double v1 = a1 * ic1 + a2 * v3;
  const double v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0 * v1 - ic1;
  ic2 = 2.0 * v2 - ic2;
  return {v2, v1, x - k * v1 - v2};
}
