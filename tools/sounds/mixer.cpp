/** @file mixer.cpp  Buses, reverb, ping-pong echo, kick ducking and mastering. */
#include "mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp.h"
#include "loudness.h"

// Both channels change length together, which frames() relies on since it reads only the left one.
// Added frames are silent.
void Stereo::resize(size_t frames) {
  left.resize(frames);
  right.resize(frames);
}

void Stereo::add(const Stereo& other, float gain) {
  // Only the shared length is mixed: the end of a longer `other` is dropped and this buffer never
  // grows.
  const size_t n = std::min(frames(), other.frames());
  for (size_t i = 0; i < n; ++i) {
    left[i] += gain * other.left[i];
    right[i] += gain * other.right[i];
  }
}

Buses::Buses(size_t frames)
    : dry(frames), ducked(frames), reverb_send(frames), delay_send(frames) {}

void Buses::add_note(const std::vector<float>& samples, size_t at, const Placement& place) {
  // Equal power across the field, so a part keeps its loudness wherever it sits.
  const double angle = (std::clamp(place.pan, -1.0f, 1.0f) + 1.0) * PI / 4.0;
  // A centred note has an angle of PI/4, so each side gets about 0.707 of the gain, and the
  // squares of the two gains add up to the same total at any pan.
  const auto to_left = static_cast<float>(std::cos(angle) * place.gain);
  const auto to_right = static_cast<float>(std::sin(angle) * place.gain);
  Stereo& target = place.ducked ? ducked : dry;
  // The inner min stops the unsigned subtraction from wrapping when a note starts past the end of
  // the mix. Such a note adds nothing, and one that runs over the end is cut there.
  const size_t n = std::min(samples.size(), dry.frames() - std::min(at, dry.frames()));
  for (size_t i = 0; i < n; ++i) {
    const float v = samples[i];
    target.left[at + i] += v * to_left;
    target.right[at + i] += v * to_right;
    // The sends are mono, taken after the note's gain but before its pan and outside the ducked
    // bus, so a ducked part still feeds the room at full level.
    reverb_send[at + i] += v * place.gain * place.reverb;
    delay_send[at + i] += v * place.gain * place.delay;
  }
}

namespace {
// A Schroeder all-pass: smears the onset of the reverb input into a dense wash.
class Diffuser {
 public:
  Diffuser(int length, double feedback) : line(static_cast<size_t>(length)), g(feedback) {}
  double process(double x) {
    // The slot about to be overwritten holds the oldest value, so reading before writing gives a
    // delay of exactly the line's length.
    const double delayed = line[position];
    const double v = x + g * delayed;
    line[position] = v;
    position = (position + 1) % line.size();
    return delayed - g * v;
  }

 private:
  std::vector<double> line;
  double g;
  size_t position = 0;
};

// Eight delay lines fed back through a Householder matrix: every line feeds every other
// with equal weight, which keeps the echo density high without colouring the tail.
constexpr int LINES = 8;
// The lengths share no common factor, so the repeats of different lines seldom fall on the same
// sample and the tail does not ring at one pitch.
constexpr std::array<int, LINES> LINE_LENGTHS = {1327, 1559, 1801, 1999, 2237, 2459, 2683, 2917};
constexpr std::array<double, LINES> INPUT_SIGNS = {1, -1, 1, 1, -1, 1, -1, -1};
constexpr int PREDELAY = 880;  // 20 ms: the room answers just after the note

struct DelayLine {
  std::vector<double> samples;
  size_t position = 0;
  double loss = 1.0;
  OnePole damping;
};

std::vector<float> duck_envelope(size_t frames, const std::vector<double>& kicks, double depth) {
  std::vector<float> envelope(frames, 1.0f);
  const int lead = to_samples(0.004);
  const int recover = to_samples(0.5);
  for (double kick : kicks) {
    const int at = to_samples(kick);
    for (int d = -lead; d < recover; ++d) {
      const int i = at + d;
      if (i < 0 || static_cast<size_t>(i) >= frames) continue;
      const double shape = d < 0 ? 1.0 + static_cast<double>(d) / lead
                                 : std::exp(-static_cast<double>(d) / to_samples(0.11));
      // Where two kicks overlap the lower gain wins. Multiplying them would push the bus below the
      // depth asked for.
      envelope[static_cast<size_t>(i)] =
          std::min(envelope[static_cast<size_t>(i)], static_cast<float>(1.0 - depth * shape));
    }
  }
  return envelope;
}
}  // namespace

Stereo reverb(const std::vector<float>& send, double seconds) {
  std::array<DelayLine, LINES> lines;
  for (int k = 0; k < LINES; ++k) {
    lines[k].samples.assign(static_cast<size_t>(LINE_LENGTHS[k]), 0.0);
    // Falling by 60 dB is a factor of 10^-3, shared out by how much of `seconds` one trip through
    // the line takes. A trip of a tenth of `seconds` gives 10^-0.3, a loss of 6 dB. Longer lines
    // lose more per trip, so all of them die away at the same rate.
    lines[k].loss = std::pow(10.0, -3.0 * LINE_LENGTHS[k] / (seconds * SAMPLE_RATE));
    lines[k].damping.tune(5200.0);
  }
  Diffuser first(142, 0.6), second(379, 0.6);
  OnePole low_cut;
  low_cut.tune(220.0);
  Stereo out(send.size());
  for (size_t n = 0; n < send.size(); ++n) {
    const double raw = n >= PREDELAY ? send[n - PREDELAY] : 0.0;
    const double x = second.process(first.process(low_cut.high(raw)));
    std::array<double, LINES> outs{};
    std::array<double, LINES> damped{};
    double sum = 0.0;
    // Every line is read before any is written, because the feedback of each needs the sum over
    // all eight.
    for (int k = 0; k < LINES; ++k) {
      outs[k] = lines[k].samples[lines[k].position];
      damped[k] = lines[k].damping.low(outs[k]) * lines[k].loss;
      sum += damped[k];
    }
    // Taking 2/LINES of the sum from each line is a reflection that keeps the total energy, so the
    // tail's length is set by the loss and damping alone.
    const double reflect = sum * 2.0 / LINES;
    for (int k = 0; k < LINES; ++k) {
      DelayLine& line = lines[k];
      line.samples[line.position] = damped[k] - reflect + x * INPUT_SIGNS[k] * 0.35;
      line.position = (line.position + 1) % line.samples.size();
    }
    // Even lines feed the left and odd ones the right, so the two sides carry different echoes and
    // the room sounds wide.
    out.left[n] = static_cast<float>(0.5 * (outs[0] - outs[2] + outs[4] - outs[6]));
    out.right[n] = static_cast<float>(0.5 * (outs[1] - outs[3] + outs[5] - outs[7]));
  }
  return out;
}

Stereo echo(const std::vector<float>& send, double seconds, double feedback) {
  // Ping-pong: each repeat crosses to the other side and loses some treble on the way.
  const size_t gap = static_cast<size_t>(to_samples(seconds));
  Stereo out(send.size());
  std::vector<float> into_left(send.size()), into_right(send.size());
  OnePole dull_left, dull_right;
  dull_left.tune(3200.0);
  dull_right.tune(3200.0);
  for (size_t n = 0; n < send.size(); ++n) {
    // The output holds only the repeats, not the note itself. A click comes back after one gap at
    // full level on the left and a quarter on the right; after two gaps each side returns on the
    // other, dulled and scaled by `feedback`.
    out.left[n] = n >= gap ? into_left[n - gap] : 0.0f;
    out.right[n] = n >= gap ? into_right[n - gap] : 0.0f;
    into_left[n] = static_cast<float>(send[n] + feedback * dull_left.low(out.right[n]));
    into_right[n] = static_cast<float>(feedback * dull_right.low(out.left[n]) + 0.25 * send[n]);
  }
  return out;
}

Stereo mix_down(const Buses& buses, const RoomSettings& room, const std::vector<double>& kicks,
                double duck_depth) {
  Stereo out = buses.dry;
  // Only the ducked bus follows this envelope, so the reverb and echo ring on through the kicks.
  const std::vector<float> envelope = duck_envelope(out.frames(), kicks, duck_depth);
  for (size_t i = 0; i < out.frames(); ++i) {
    out.left[i] += buses.ducked.left[i] * envelope[i];
    out.right[i] += buses.ducked.right[i] * envelope[i];
  }
  out.add(reverb(buses.reverb_send, room.reverb_seconds), static_cast<float>(room.reverb_level));
  out.add(echo(buses.delay_send, room.delay_seconds, room.delay_feedback),
          static_cast<float>(room.delay_level));
  return out;
}

double peak_db(const Stereo& sound) {
  double peak = 0.0;
  for (size_t i = 0; i < sound.frames(); ++i) {
    peak = std::max({peak, std::abs(static_cast<double>(sound.left[i])),
                     std::abs(static_cast<double>(sound.right[i]))});
  }
  return gain_to_db(peak);
}

void remove_rumble(Stereo& sound, double cutoff_hz) {
  // Each channel gets a filter of its own, because the filter carries state from sample to sample.
  for (std::vector<float>* channel : {&sound.left, &sound.right}) {
    Filter filter;
    filter.tune(cutoff_hz, 0.7071);
    for (float& v : *channel) v = static_cast<float>(filter.high(v));
  }
}

void scale(Stereo& sound, double gain) {
  for (size_t i = 0; i < sound.frames(); ++i) {
    sound.left[i] = static_cast<float>(sound.left[i] * gain);
    sound.right[i] = static_cast<float>(sound.right[i] * gain);
  }
}

void limit(Stereo& sound, double ceiling_db, double release) {
  const size_t n = sound.frames();
  if (n == 0) return;
  const double ceiling = db_to_gain(ceiling_db);
  std::vector<double> gain(n);
  for (size_t i = 0; i < n; ++i) {
    // One gain is worked out from the louder channel and used on both, so limiting does not shift
    // the stereo image.
    const double level = std::max(std::abs(sound.left[i]), std::abs(sound.right[i]));
    gain[i] = level > ceiling ? ceiling / level : 1.0;
  }
  // The share of the remaining gap closed at each sample: about 63% of it is closed after
  // `release` seconds.
  const double recover = 1.0 - std::exp(-1.0 / (release * SAMPLE_RATE));
  for (size_t i = 1; i < n; ++i)
    gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * recover);
  const double attack = 1.0 / to_samples(0.0025);
  // Walking backwards starts each dip ahead of its peak, at a slope that would take 2.5 ms to go
  // from 1 to 0, so a dip to 0.5 starts 1.25 ms early. Both this pass and the recovery pass can
  // only lower the gain, so the ceiling still holds.
  for (size_t i = n - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attack);
  for (size_t i = 0; i < n; ++i) {
    sound.left[i] = static_cast<float>(sound.left[i] * gain[i]);
    sound.right[i] = static_cast<float>(sound.right[i] * gain[i]);
  }
}

void master(Stereo& sound, double lufs, double ceiling_db) {
  // Limiting lowers the loudness a little, so level and limit again until both hold.
  for (int pass = 0; pass < 4; ++pass) {
    // Limiting comes last in each pass, so the ceiling holds on return while the loudness may end
    // slightly off its target.
    scale(sound, db_to_gain(lufs - integrated_lufs(sound)));
    limit(sound, ceiling_db, 0.12);
  }
}

void master_effect(Stereo& sound, bool mono, double lufs, double ceiling_db) {
  for (int pass = 0; pass < 3; ++pass) {
    scale(sound, db_to_gain(lufs - loudest_momentary_lufs(sound, mono)));
    limit(sound, ceiling_db, 0.05);
  }
}

void trim_tail(Stereo& sound, double floor_db, double fade_seconds) {
  const double floor = db_to_gain(floor_db);
  size_t end = sound.frames();
  // Both channels must be below the floor for a frame to go. A sound that is quiet throughout ends
  // with no frames, and the fade then does nothing.
  while (end > 0 &&
         std::max(std::abs(sound.left[end - 1]), std::abs(sound.right[end - 1])) < floor) {
    --end;
  }
  sound.resize(end);
  fade_out(sound, fade_seconds);
}

void fade_out(Stereo& sound, double seconds) {
  const size_t end = sound.frames();
  // A fade longer than the sound is shortened to cover all of it. For a fade of 4 frames the gains
  // are about 0.85, 0.5, 0.15 and 0.
  const size_t fade = std::min(end, static_cast<size_t>(to_samples(seconds)));
  for (size_t i = 0; i < fade; ++i) {
    // Reaches 0 on the last frame itself.
    const double x = static_cast<double>(i + 1) / static_cast<double>(fade);
    const auto g = static_cast<float>(0.5 + 0.5 * std::cos(PI * x));
    sound.left[end - fade + i] *= g;
    sound.right[end - fade + i] *= g;
  }
}
