/** @file voices.cpp  How each instrument sounds: oscillators, filter and amplitude envelopes
 *  per voice, every one tuned so a velocity-1 note peaks near full scale. */
#include "voices.h"

#include "dsp.h"

namespace {
// Renders one note of one instrument into a mono buffer of floats. render_note() picks the
// function for the voice; nearly all of them set up oscillators, filters and decay times from the
// note, then pass synthesize() a lambda that yields one sample at a time, while pluck() runs its
// own loop over a delay line. Held voices last for the gate plus a release, whereas the drums and
// drop() take their length from their own decay. Noise is seeded from the note, and the state
// lives in locals, so notes share nothing.
constexpr double DT = 1.0 / SAMPLE_RATE;
// The test i % RETUNE == 0 also holds at i = 0, so filters tuned only inside a lambda are set
// before their first sample.
constexpr int RETUNE = 8;  // filters follow their envelopes every few samples: tan() is dear

// How long an exponential decay takes to fall by 60 dB: cutting a note sooner clicks.
constexpr double fade_time(double time_constant) { return 6.9 * time_constant; }

// Runs `body(i, t)` for each sample of a note lasting `seconds`.
template <typename Body>
std::vector<float> synthesize(double seconds, Body&& body) {
  // At least one sample is made, even for a length that rounds to zero. Time is worked out from
  // the index and not summed, so rounding errors do not build up over long notes.
  std::vector<float> out(static_cast<size_t>(std::max(1, to_samples(seconds))));
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(body(static_cast<int>(i), static_cast<double>(i) * DT));
  }
  return out;
}

// Frequency factor of a vibrato that fades in after `delay`, so short notes stay straight.
double vibrato(double t, double delay, double cents, double rate) {
  const double depth = cents * ramp(t, delay, 0.35);
  // Cents become a ratio through 2^(cents / 1200), which makes the swing equal in pitch both ways.
  // A depth of 14 cents peaks at a factor of about 1.0081, or 443.6 Hz for a 440 Hz note.
  return std::exp2(depth * std::sin(TWO_PI * rate * t) / 1200.0);
}

// Draws from the note's own generator, so oscillators start out of step yet repeat exactly for the
// same seed. Adding or reordering draws changes the numbers that later ones receive, and with them
// the sound.
double start_phase(Noise& noise) { return noise.uniform(); }

std::vector<float> flute(const Note& n) {
  const Envelope env{0.035, 0.4, 0.78, 0.14};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Noise noise(n.seed);
  Oscillator body, reed;
  Filter reed_filter, breath_filter;
  breath_filter.tune(f * 2.0, 1.2);
  return synthesize(env.length(n.gate), [&](int i, double t) {
    const double inc = f * vibrato(t, 0.22, 14.0, 5.1) * DT;
    // Tone and velocity open the reed together: with tone 0.5 and velocity 1 the cutoff is 4 times
    // the pitch.
    if (i % RETUNE == 0) reed_filter.tune(f * (2.5 + 3.0 * n.tone * n.velocity), 0.7);
    // The phase is read before sine() is called, and that call is there just to advance it. Taking
    // all three harmonics from one phase keeps them locked together.
    const double p = body.now();
    body.sine(inc);
    const double sine =
        std::sin(TWO_PI * p) + 0.22 * std::sin(2 * TWO_PI * p) + 0.07 * std::sin(3 * TWO_PI * p);
    const double pulse = reed_filter.low(reed.pulse(inc, 0.32));
    // The breath starts at a gain of 0.27 and falls within a few hundredths of a second towards a
    // steady 0.02, so the noise marks the attack.
    const double chiff = breath_filter.band(noise.white()) * (0.02 + 0.25 * std::exp(-t / 0.03));
    return envelope.next() * n.velocity * (0.55 * sine + 0.28 * pulse + chiff);
  });
}

std::vector<float> saw_lead(const Note& n) {
  const Envelope env{0.006, 0.35, 0.72, 0.13};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Noise noise(n.seed);
  Oscillator a(start_phase(noise)), b(start_phase(noise)), sub;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    const double inc = f * vibrato(t, 0.25, 18.0, 5.6) * DT;
    if (i % RETUNE == 0) {
      const double open = 2.0 + 7.0 * n.tone * n.velocity;
      filter.tune(f * open * (1.0 + 1.2 * std::exp(-t / 0.07)), 0.9);
    }
    // Multiplying one saw and dividing the other by the same factor puts them about 6 cents either
    // side of the pitch, so the note stays in tune while the pair beats: 441.5 against 438.5 Hz
    // for a 440 Hz note. The sub runs an octave below.
    const double raw = a.saw(inc * 1.0035) + b.saw(inc / 1.0035) + 0.5 * sub.pulse(inc * 0.5, 0.5);
    return envelope.next() * n.velocity * 0.42 * filter.low(raw);
  });
}

std::vector<float> wah_lead(const Note& n) {
  const Envelope env{0.004, 0.3, 0.62, 0.1};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Oscillator pulse, saw;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    const double inc = f * vibrato(t, 0.3, 15.0, 5.8) * DT;
    if (i % RETUNE == 0) {
      // The sweep makes the wah. With tone 0.5 and velocity 1 it starts at 6, so the cutoff falls
      // from 7.6 times the pitch towards 1.6 times.
      const double sweep = (1.5 + 9.0 * n.tone * n.velocity) * std::exp(-t / 0.13);
      filter.tune(f * (1.6 + sweep), 2.6);
    }
    const double raw = 0.7 * pulse.pulse(inc, 0.3) + 0.4 * saw.saw(inc * 1.002);
    return envelope.next() * n.velocity * 0.55 * soft_clip(1.2 * filter.low(raw));
  });
}

std::vector<float> bell(const Note& n) {
  const double f = midi_to_hz(n.pitch);
  const double ring = 0.7 + 0.9 * n.tone;
  // Up to 900 Hz the factor is 1; at 1800 Hz it halves the index, so a velocity-1 note drops from
  // 3.2 to 1.6 and its sidebands reach less far.
  const double index = (1.0 + 2.2 * n.velocity) * std::min(1.0, 900.0 / f);  // tame folding up high
  Oscillator carrier, modulator, octave;
  // Whichever ends first sets the length: the release after the gate, or the natural ring. A gate
  // of 0.5 s with tone 0.6 gives about 2.9 s, well short of the 8.6 s ring.
  const double length = std::min(n.gate + fade_time(0.35), fade_time(ring));
  return synthesize(length, [&](int, double t) {
    const double release = t < n.gate ? 1.0 : std::exp(-(t - n.gate) / 0.35);
    const double amp = std::min(1.0, t / 0.002) * std::exp(-t / ring) * release;
    // The ratio of 3.5 is not a whole number, so the sidebands fall off the harmonic series and
    // sound metallic.
    const double mod = modulator.sine(3.5 * f * DT) * index * std::exp(-t / 0.3);
    // The modulation is in radians and the phase in cycles, hence the division. It shifts just the
    // phase that is read, not the carrier's own, so the pitch cannot drift.
    const double phase = carrier.now() + mod / TWO_PI;
    carrier.sine(f * DT);
    const double tone = std::sin(TWO_PI * phase) + 0.25 * octave.sine(2.0 * f * DT);
    return amp * n.velocity * 0.8 * tone;
  });
}

std::vector<float> drop(const Note& n) {
  const double f = midi_to_hz(n.pitch);
  const double decay = 0.12 + 0.15 * n.tone;
  Oscillator carrier, modulator;
  return synthesize(fade_time(decay), [&](int, double t) {
    // The pitch starts at 0.78 of its target and reaches about 0.92 after 22 ms. The modulator
    // follows the same bend, which holds its ratio to the carrier at 2.
    const double bend = 1.0 - 0.22 * std::exp(-t / 0.022);  // drops rise into their pitch
    const double mod = modulator.sine(2.0 * f * bend * DT) * 0.9 * std::exp(-t / 0.04);
    const double phase = carrier.now() + mod / TWO_PI;
    carrier.sine(f * bend * DT);
    const double amp = std::min(1.0, t / 0.0015) * std::exp(-t / decay);
    return amp * n.velocity * 0.85 * std::sin(TWO_PI * phase);
  });
}

std::vector<float> epiano(const Note& n) {
  const double f = midi_to_hz(n.pitch);
  Oscillator carrier, modulator, tine;
  const double length = n.gate + fade_time(0.25);
  return synthesize(length, [&](int, double t) {
    const double release = t < n.gate ? 1.0 : std::exp(-(t - n.gate) / 0.25);
    const double amp = std::min(1.0, t / 0.003) * std::exp(-t / 2.2) * release;
    // Harder notes get a higher index and so more overtones, not just more level. The index also
    // decays faster than the amplitude, so a held note mellows as it fades.
    const double index = (0.5 + 1.6 * n.velocity * n.tone) * std::exp(-t / 0.5);
    const double mod = modulator.sine(f * DT) * index;
    const double phase = carrier.now() + mod / TWO_PI;
    carrier.sine(f * DT);
    const double bark = 0.12 * n.velocity * std::exp(-t / 0.04) * tine.sine(7.0 * f * DT);
    return amp * n.velocity * 0.8 * (std::sin(TWO_PI * phase) + bark);
  });
}

std::vector<float> pad(const Note& n) {
  const Envelope env{0.45, 1.2, 0.85, 0.5};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Noise noise(n.seed);
  Oscillator a(start_phase(noise)), b(start_phase(noise)), c(start_phase(noise));
  const double drift = start_phase(noise);
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    if (i % RETUNE == 0) {
      // The cutoff is in Hz and does not follow the pitch, so high and low notes of a chord are
      // cut at the same place. It sways by 18 percent over about 4.3 s, from a point set by drift.
      const double cutoff = 450.0 + 2400.0 * n.tone * n.velocity;
      filter.tune(cutoff * (1.0 + 0.18 * std::sin(TWO_PI * (0.23 * t + drift))), 0.7);
    }
    const double inc = f * DT;
    const double raw = a.saw(inc * 0.9954) + b.saw(inc) + c.saw(inc * 1.0046);
    return envelope.next() * n.velocity * 0.3 * filter.low(raw);
  });
}

std::vector<float> round_bass(const Note& n) {
  const Envelope env{0.004, 0.3, 0.8, 0.06};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Oscillator body, edge;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    // The edge is bright just at the attack: for a 55 Hz note with tone 0.5 the cutoff falls from
    // 1210 Hz towards 110 Hz.
    if (i % RETUNE == 0) filter.tune(f * 2.0 + 2200.0 * n.tone * std::exp(-t / 0.045), 0.8);
    const double p = body.now();
    body.sine(f * DT);
    const double sine =
        std::sin(TWO_PI * p) + 0.35 * std::sin(2 * TWO_PI * p) + 0.12 * std::sin(3 * TWO_PI * p);
    const double pluck = filter.low(edge.saw(f * DT));
    return envelope.next() * n.velocity * 0.62 * soft_clip(1.1 * sine + 0.45 * pluck);
  });
}

std::vector<float> synth_bass(const Note& n) {
  const Envelope env{0.002, 0.3, 0.7, 0.045};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Oscillator saw, square, sub;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    if (i % RETUNE == 0) {
      const double sweep = (350.0 + 3000.0 * n.tone * n.velocity) * std::exp(-t / 0.09);
      filter.tune(f * 1.6 + sweep, 1.4);
    }
    const double raw = saw.saw(f * DT) + 0.5 * square.pulse(f * 1.003 * DT, 0.5);
    // The sub joins after the filter, so the sweep never thins the low end, but before the
    // clipper, which rounds off both together.
    const double body = filter.low(raw) + 0.55 * sub.sine(f * DT);
    return envelope.next() * n.velocity * 0.55 * soft_clip(1.4 * body);
  });
}

std::vector<float> funk_bass(const Note& n) {
  const Envelope env{0.002, 0.2, 0.55, 0.05};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Oscillator saw, sub;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    if (i % RETUNE == 0) {
      filter.tune(f * 1.3 + (500.0 + 3200.0 * n.tone * n.velocity) * std::exp(-t / 0.07), 3.0);
    }
    const double body = 0.8 * filter.low(saw.saw(f * DT)) + 0.6 * sub.sine(f * DT);
    return envelope.next() * n.velocity * 0.62 * soft_clip(1.5 * body);
  });
}

// A plucked string: a noise burst circulating in a delay line one period long, each pass
// averaged with its neighbour so the highs die first, as on a real string.
std::vector<float> pluck(const Note& n) {
  const double f = midi_to_hz(n.pitch);
  // With SAMPLE_RATE / f at 100.5, period is 100. Sample 150 then averages entries 49 and 50, a
  // mean delay of 100.5, which is the true period. Without the half sample the note would sound
  // flat.
  const double period = SAMPLE_RATE / f - 0.5;  // the averaging adds half a sample
  const double ring = 0.5 + 1.2 * n.tone;
  // The loop passes f times a second, so this factor per pass adds up to a 60 dB fall in ring
  // seconds. At 200 Hz with ring 1.1 that is 220 passes of about 0.969. The damped factor does the
  // same in 0.08 s once the gate ends.
  const double held_loss = std::pow(10.0, -3.0 / (f * ring));
  const double damped_loss = std::pow(10.0, -3.0 / (f * 0.08));
  Noise noise(n.seed);
  Filter excite;
  excite.tune(1500.0 + 7000.0 * n.velocity * n.tone, 0.6);
  // The burst fills the line for about one period, until there is something to read back: with
  // period 100 it covers samples 0 to 100, and feedback starts at 101.
  const int burst = static_cast<int>(period) + 1;
  std::vector<float> out(static_cast<size_t>(to_samples(std::min(n.gate + 0.6, 6.9 * ring))));
  // Averaging neighbours leaves a constant offset untouched, so one from the burst would linger in
  // the loop. It is removed on the way out, and line keeps the unfiltered value.
  OnePole dc;
  dc.tune(30.0);
  std::vector<double> line(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) * DT;
    double y = static_cast<int>(i) < burst ? excite.low(noise.white()) : 0.0;
    const double back = static_cast<double>(i) - period - 1.0;
    if (back >= 0.0) {
      auto at = [&](double x) {
        const auto j = static_cast<size_t>(x);
        return line[j] + (x - static_cast<double>(j)) * (line[j + 1] - line[j]);
      };
      y += (t < n.gate ? held_loss : damped_loss) * 0.5 * (at(back) + at(back + 1.0));
    }
    line[i] = y;
    out[i] = static_cast<float>(n.velocity * 0.9 * dc.high(y));
  }
  return out;
}

std::vector<float> clav(const Note& n) {
  const Envelope env{0.001, 0.14, 0.35, 0.03};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Oscillator osc;
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    if (i % RETUNE == 0) {
      filter.tune(f * 2.0 + (1200.0 + 4000.0 * n.velocity * n.tone) * std::exp(-t / 0.06), 2.2);
    }
    return envelope.next() * n.velocity * 0.7 * filter.low(osc.pulse(f * DT, 0.22));
  });
}

std::vector<float> brass(const Note& n) {
  const Envelope env{0.03, 0.35, 0.8, 0.12};
  EnvelopeRun envelope(env, n.gate);
  const double f = midi_to_hz(n.pitch);
  Noise noise(n.seed);
  Oscillator a(start_phase(noise)), b(start_phase(noise));
  Filter filter;
  return synthesize(env.length(n.gate), [&](int i, double t) {
    const double inc = f * vibrato(t, 0.35, 12.0, 5.2) * DT;
    if (i % RETUNE == 0) {
      // The cutoff opens over the first 60 ms and then settles, as a blown note does. With tone
      // 0.5 and velocity 1 it goes from 1.2 times the pitch to about 7.7, then eases to 4.2.
      const double swell = std::min(1.0, t / 0.06) * (1.0 + 1.5 * std::exp(-t / 0.25));
      filter.tune(f * (1.2 + (1.5 + 3.0 * n.tone) * n.velocity * swell), 0.8);
    }
    const double raw = a.saw(inc * 1.003) + b.saw(inc / 1.003);
    return envelope.next() * n.velocity * 0.5 * filter.low(raw);
  });
}

std::vector<float> kick(const Note& n) {
  Noise noise(n.seed);
  Oscillator body;
  Filter click;
  click.tune(3500.0, 0.7);
  const double low = 48.0 + 10.0 * n.tone;
  return synthesize(fade_time(0.15), [&](int, double t) {
    // Two falls are stacked, a very fast one for the knock and a slower one for the thump. With
    // tone 0.5 the pitch starts at 208 Hz and is near 88 Hz after 30 ms.
    const double f = low + 95.0 * std::exp(-t / 0.03) + 60.0 * std::exp(-t / 0.004);
    const double amp = std::min(1.0, t / 0.0015) * std::exp(-t / 0.15);
    const double snap = click.low(noise.white()) * std::exp(-t / 0.004);
    return n.velocity * soft_clip(1.6 * amp * body.sine(f * DT) + 0.5 * snap) * 0.95;
  });
}

std::vector<float> snare(const Note& n) {
  Noise noise(n.seed);
  Oscillator head, shell;
  Filter rattle, air;
  rattle.tune(1400.0, 0.7);
  air.tune(8000.0 + 3000.0 * n.tone, 0.7);
  const double buzz = 0.09 + 0.06 * n.tone;
  // The wires outlast both drum tones, so their decay alone sets the length.
  return synthesize(fade_time(buzz), [&](int, double t) {
    const double tone = 0.55 * head.sine(185.0 * DT) * std::exp(-t / 0.045) +
                        0.3 * shell.sine(330.0 * DT) * std::exp(-t / 0.025);
    const double wires = air.low(rattle.high(noise.white())) * std::exp(-t / buzz);
    return n.velocity * std::min(1.0, t / 0.001) * (tone + 0.85 * wires);
  });
}

// A clap is a few quick slaps of band-passed noise and then the room.
std::vector<float> clap(const Note& n) {
  Noise noise(n.seed);
  Filter band;
  band.tune(1250.0, 1.3);
  return synthesize(0.026 + fade_time(0.11), [&](int, double t) {
    // The room tail starts at full level at 26 ms, after slaps at 0, 8.5 and 17 ms. Taking the
    // larger of the envelopes and not their sum keeps the peak at 1 where they overlap.
    double amp = std::exp(-std::max(0.0, t - 0.026) / 0.11) * (t >= 0.026 ? 1.0 : 0.0);
    for (int slap = 0; slap < 3; ++slap) {
      const double since = t - 0.0085 * slap;
      if (since >= 0.0) amp = std::max(amp, std::exp(-since / 0.004));
    }
    return n.velocity * 1.8 * amp * band.band(noise.white());
  });
}

// Serves both the closed and the open hat, which differ only in the decay passed in; that also
// sets the length, about 0.28 s for a decay of 0.04.
std::vector<float> hat(const Note& n, double decay) {
  Noise noise(n.seed);
  Filter high, sheen;
  high.tune(7000.0, 0.8);
  sheen.tune(10500.0, 1.4);
  return synthesize(fade_time(decay), [&](int, double t) {
    const double x = high.high(noise.white());
    const double amp = std::min(1.0, t / 0.0008) * std::exp(-t / decay);
    return n.velocity * 0.9 * amp * (0.7 * x + 0.6 * sheen.band(x));
  });
}

std::vector<float> crash(const Note& n) {
  Noise noise(n.seed);
  Filter high, dark;
  high.tune(3800.0, 0.7);
  dark.tune(11000.0, 0.6);
  Oscillator bells[4];
  // The partials are not multiples of one another, so they clang instead of forming a note. All
  // lie below the 3800 Hz high-pass, which leaves mostly their upper harmonics.
  constexpr double PARTIALS[4] = {431.0, 587.3, 809.1, 1193.7};
  const double decay = 0.6 + 0.5 * n.tone;
  return synthesize(fade_time(decay), [&](int, double t) {
    double metal = 0.0;
    for (int k = 0; k < 4; ++k) metal += bells[k].pulse(PARTIALS[k] * DT, 0.5);
    const double amp = std::min(1.0, t / 0.0015) * std::exp(-t / decay);
    return n.velocity * 0.7 * amp * dark.low(high.high(noise.white() + 0.12 * metal));
  });
}

std::vector<float> shaker(const Note& n) {
  Noise noise(n.seed);
  Filter band;
  band.tune(5200.0, 1.3);
  return synthesize(fade_time(0.045), [&](int, double t) {
    const double amp = std::min(1.0, t / 0.009) * std::exp(-t / 0.045);
    return n.velocity * 1.4 * amp * band.band(noise.white());
  });
}

std::vector<float> tom(const Note& n) {
  const double f = midi_to_hz(n.pitch);
  Oscillator body;
  return synthesize(fade_time(0.22), [&](int, double t) {
    const double amp = std::min(1.0, t / 0.002) * std::exp(-t / 0.22);
    return n.velocity * 0.9 * amp * body.sine(f * (1.0 + 0.6 * std::exp(-t / 0.04)) * DT);
  });
}

std::vector<float> riser(const Note& n) {
  Noise noise(n.seed);
  Filter band;
  return synthesize(n.gate + 0.06, [&](int i, double t) {
    const double x = std::min(1.0, t / n.gate);
    // The exponent makes the sweep rise by equal musical steps: 350 Hz at the start, about 1640
    // halfway and 7700 at the gate. Loudness follows x squared, so it is at a quarter by the
    // halfway point.
    if (i % RETUNE == 0) band.tune(350.0 * std::pow(22.0, x), 1.6);
    const double fade = t < n.gate ? 1.0 : std::max(0.0, 1.0 - (t - n.gate) / 0.06);
    return n.velocity * 0.9 * x * x * fade * band.band(noise.white());
  });
}
}  // namespace

std::vector<float> render_note(Voice voice, const Note& note) {
  switch (voice) {
    case Voice::FLUTE: return flute(note);
    case Voice::SAW_LEAD: return saw_lead(note);
    case Voice::WAH_LEAD: return wah_lead(note);
    case Voice::BELL: return bell(note);
    case Voice::DROP: return drop(note);
    case Voice::EPIANO: return epiano(note);
    case Voice::PAD: return pad(note);
    case Voice::ROUND_BASS: return round_bass(note);
    case Voice::SYNTH_BASS: return synth_bass(note);
    case Voice::FUNK_BASS: return funk_bass(note);
    case Voice::PLUCK: return pluck(note);
    case Voice::CLAV: return clav(note);
    case Voice::BRASS: return brass(note);
    case Voice::KICK: return kick(note);
    case Voice::SNARE: return snare(note);
    case Voice::CLAP: return clap(note);
    case Voice::HAT: return hat(note, 0.03 + 0.02 * note.tone);
    case Voice::OPEN_HAT: return hat(note, 0.2 + 0.1 * note.tone);
    case Voice::CRASH: return crash(note);
    case Voice::SHAKER: return shaker(note);
    case Voice::TOM: return tom(note);
    case Voice::RISER: return riser(note);
    // Falls through to the empty vector below, so callers must allow for a note without samples.
    case Voice::NONE: break;
  }
  return {};
}
