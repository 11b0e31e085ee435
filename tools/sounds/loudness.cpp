/** @file loudness.cpp  Momentary and integrated loudness through libebur128. */
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "dsp.h"

namespace {
// ebur128_destroy takes the address of the handle so it can clear it, so the deleter hands over
// the address of its own copy.
struct MeterDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

// A mono sound is metered as one channel marked dual mono, which libebur128 counts twice. It reads
// about 3 LU higher than the bare channel would, as it does when both speakers play it.
Meter open_meter(bool mono, int mode) {
  Meter meter(ebur128_init(mono ? 1 : 2, SAMPLE_RATE, mode));
  if (!meter) throw std::runtime_error("the loudness meter does not start");
  if (mono) ebur128_set_channel(meter.get(), 0, EBUR128_DUAL_MONO);
  return meter;
}

// Frames [first, first + count) interleaved as the meter takes them; past the end, silence.
std::vector<float> frames_of(const Stereo& sound, bool mono, size_t first, size_t count) {
  std::vector<float> out;
  out.reserve(count * 2);
  for (size_t i = first; i < first + count; ++i) {
    const bool inside = i < sound.frames();
    out.push_back(inside ? sound.left[i] : 0.0f);
    if (!mono) out.push_back(inside ? sound.right[i] : 0.0f);
  }
  return out;
}
}  // namespace

double loudest_momentary_lufs(const Stereo& sound, bool mono) {
  Meter meter = open_meter(mono, EBUR128_MODE_M);
  const auto hop = static_cast<size_t>(SAMPLE_RATE / 100);
  // The extra 0.4 s of silence moves the whole 400 ms window past the last frame, so a sound's end
  // is weighed as fully as its middle.
  const size_t end = sound.frames() + static_cast<size_t>(to_samples(0.4));
  double loudest = -HUGE_VAL;
  for (size_t at = 0; at < end; at += hop) {
    // The last block is padded with silence, so the meter can be given a full hop each time.
    const std::vector<float> block = frames_of(sound, mono, at, hop);
    ebur128_add_frames_float(meter.get(), block.data(), hop);
    double momentary = -HUGE_VAL;
    ebur128_loudness_momentary(meter.get(), &momentary);
    loudest = std::max(loudest, momentary);
  }
  return loudest;
}

double integrated_lufs(const Stereo& sound) {
  Meter meter = open_meter(false, EBUR128_MODE_I);
  const std::vector<float> all = frames_of(sound, false, 0, sound.frames());
  ebur128_add_frames_float(meter.get(), all.data(), sound.frames());
  double lufs = -HUGE_VAL;
  ebur128_loudness_global(meter.get(), &lufs);
  return lufs;
}
