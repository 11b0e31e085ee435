/** @file sound_assets_test.cpp  The generated sounds in data/sounds as the game will meet
 *  them: effects load as PCM, stay short and end in silence, tracks decode fully, nothing
 *  clips, the tracks match in loudness and each effect is as loud as its role asks. */
#include <SDL.h>
#include <ebur128.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "media/catalogue.h"

// Test parameters print as their names (found by argument lookup, so outside the namespace).
void PrintTo(const SoundEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {
constexpr double CEILING_DB = -1.0;

struct Audio {
  std::vector<float> samples;  // interleaved
  int channels = 0;
  int rate = 0;
  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

std::string path_of(const std::string& file) { return "data/sounds/" + file; }

double to_db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-9)); }

double peak_db(const Audio& audio) {
  float peak = 0.0f;
  for (float v : audio.samples) peak = std::max(peak, std::abs(v));
  return to_db(peak);
}

// RMS over frames [first, last), all channels together.
double rms_db(const Audio& audio, size_t first, size_t last) {
  const auto c = static_cast<size_t>(audio.channels);
  double sum = 0.0;
  for (size_t i = first * c; i < last * c; ++i) sum += audio.samples[i] * audio.samples[i];
  return to_db(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, (last - first) * c))));
}

double rms_db(const Audio& audio) { return rms_db(audio, 0, audio.frames()); }

// RMS of every window of `seconds`, hopping by a quarter window.
std::vector<double> window_levels(const Audio& audio, double seconds) {
  const auto window = static_cast<size_t>(seconds * audio.rate);
  std::vector<double> levels;
  // No rate (a file that did not load) gives a window of nothing, which would never hop on.
  if (window == 0 || audio.frames() < window) return {rms_db(audio)};
  for (size_t start = 0; start + window <= audio.frames(); start += window / 4) {
    levels.push_back(rms_db(audio, start, start + window));
  }
  return levels;
}

double loudest_window_db(const Audio& audio) {
  const std::vector<double> levels = window_levels(audio, 0.1);
  return *std::max_element(levels.begin(), levels.end());
}

// Seconds from the start, or back from the end, until a sample passes `floor_db`.
double silence_at(const Audio& audio, bool at_end, double floor_db) {
  const double floor = std::pow(10.0, floor_db / 20.0);
  const size_t n = audio.frames();
  const auto c = static_cast<size_t>(audio.channels);
  for (size_t k = 0; k < n; ++k) {
    const size_t frame = at_end ? n - 1 - k : k;
    for (size_t ch = 0; ch < c; ++ch) {
      if (std::abs(audio.samples[frame * c + ch]) > floor)
        return static_cast<double>(k) / audio.rate;
    }
  }
  return audio.seconds();
}

// The effect as the mixer loads it; fails the test unless it is 16-bit PCM at a rate the
// game expects.
Audio load_wav(const std::string& file) {
  Audio audio;
  SDL_AudioSpec layout;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path_of(file).c_str(), &layout, &buffer, &length) == nullptr) {
    ADD_FAILURE() << file << " does not load: " << SDL_GetError();
    return audio;
  }
  EXPECT_EQ(layout.format, AUDIO_S16LSB) << file;
  EXPECT_TRUE(layout.channels == 1 || layout.channels == 2) << file;
  EXPECT_TRUE(layout.freq == 44100 || layout.freq == 22050)
      << file << " at " << layout.freq << " Hz";
  if (layout.format == AUDIO_S16LSB) {
    audio.channels = layout.channels;
    audio.rate = layout.freq;
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
    for (Uint32 i = 0; i < length / 2; ++i) audio.samples.push_back(pcm[i] / 32768.0f);
  }
  SDL_FreeWAV(buffer);
  return audio;
}

Audio decode_ogg(const std::string& file) {
  Audio audio;
  OggVorbis_File vf;
  if (ov_fopen(path_of(file).c_str(), &vf) != 0) {
    ADD_FAILURE() << file << " is not an Ogg Vorbis stream";
    return audio;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  audio.channels = info->channels;
  audio.rate = static_cast<int>(info->rate);
  const ogg_int64_t expected = ov_pcm_total(&vf, -1);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      ADD_FAILURE() << file << " breaks off while decoding (" << got << ")";
      break;
    }
    for (long i = 0; i < got; ++i) {
      for (int ch = 0; ch < audio.channels; ++ch) audio.samples.push_back(pcm[ch][i]);
    }
  }
  EXPECT_EQ(static_cast<ogg_int64_t>(audio.frames()), expected) << file << " decodes short";
  ov_clear(&vf);
  return audio;
}

// K-weighted loudness as BS.1770 measures it. A mono effect plays on both speakers.
class LoudnessMeter {
 public:
  LoudnessMeter(const Audio& audio, int mode)
      : state(ebur128_init(static_cast<unsigned>(std::max(1, audio.channels)),
                           static_cast<unsigned long>(std::max(1, audio.rate)), mode)) {
    if (audio.channels == 1) ebur128_set_channel(state, 0, EBUR128_DUAL_MONO);
  }
  ~LoudnessMeter() { ebur128_destroy(&state); }
  LoudnessMeter(const LoudnessMeter&) = delete;
  LoudnessMeter& operator=(const LoudnessMeter&) = delete;
  ebur128_state* state;
};

// The loudest 400 ms (momentary loudness) in LUFS, in steps of 10 ms. The meter starts
// from silence and the sound is followed by 400 ms of it, so a short one counts whole.
double loudest_momentary_lufs(const Audio& audio) {
  LoudnessMeter meter(audio, EBUR128_MODE_M);
  const auto hop = static_cast<size_t>(audio.rate / 100);
  std::vector<float> padded(audio.samples);
  padded.resize(padded.size() + static_cast<size_t>(audio.channels) * 40 * hop, 0.0f);
  double loudest = -HUGE_VAL;
  const size_t frames = padded.size() / static_cast<size_t>(audio.channels);
  for (size_t at = 0; at + hop <= frames; at += hop) {
    ebur128_add_frames_float(meter.state, padded.data() + at * audio.channels, hop);
    double momentary = -HUGE_VAL;
    ebur128_loudness_momentary(meter.state, &momentary);
    loudest = std::max(loudest, momentary);
  }
  return loudest;
}

// A whole track's gated (integrated) loudness in LUFS.
double integrated_lufs(const Audio& audio) {
  LoudnessMeter meter(audio, EBUR128_MODE_I);
  ebur128_add_frames_float(meter.state, audio.samples.data(), audio.frames());
  double lufs = -HUGE_VAL;
  ebur128_loudness_global(meter.state, &lufs);
  return lufs;
}

class EffectFile : public ::testing::TestWithParam<SoundEntry> {};

TEST_P(EffectFile, LoadsShortAndAudibleWithoutClipping) {
  const SoundEntry& effect = GetParam();
  const Audio audio = load_wav(std::string(effect.name) + ".wav");
  ASSERT_GT(audio.frames(), 0u) << effect.name;
  EXPECT_LE(audio.seconds(), effect.max_seconds) << effect.name;
  EXPECT_GT(loudest_window_db(audio), -30.0) << effect.name << " is next to silent";
  EXPECT_LE(peak_db(audio), CEILING_DB) << effect.name << " clips";
}

// Peak of frames [first, last), all channels.
double peak_between(const Audio& audio, size_t first, size_t last) {
  const auto c = static_cast<size_t>(audio.channels);
  float peak = 0.0f;
  for (size_t i = first * c; i < last * c; ++i) peak = std::max(peak, std::abs(audio.samples[i]));
  return peak;
}

// A sound cut off mid-tone clicks: the last 5 ms fade to what the 8-bit device plays as 0.
TEST_P(EffectFile, EndsInSilence) {
  const SoundEntry& effect = GetParam();
  const Audio audio = load_wav(std::string(effect.name) + ".wav");
  const auto ms = static_cast<size_t>(audio.rate / 1000);
  ASSERT_GT(audio.frames(), 5 * ms) << effect.name;
  const size_t end = audio.frames();
  constexpr double ONE_STEP = 1.0 / 128.0;  // an 8-bit step
  EXPECT_LT(peak_between(audio, end - 1, end), ONE_STEP) << effect.name << " stops short";
  // The last millisecond is well down on the four before it, unless all were silent already.
  const double before = peak_between(audio, end - 5 * ms, end - ms);
  const double last = peak_between(audio, end - ms, end);
  EXPECT_LE(last, std::max(ONE_STEP / 2.0, 0.5 * before))
      << effect.name << " does not fade: its last millisecond peaks at " << last;
}

INSTANTIATE_TEST_SUITE_P(Sounds, EffectFile, ::testing::ValuesIn(sound_catalogue),
                         [](const auto& info) { return std::string(info.param.name); });

class MusicTrack : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicTrack, DecodesFullyAsAStereoTrackOfGameLength) {
  const Audio audio = decode_ogg(GetParam());
  EXPECT_EQ(audio.channels, 2);
  EXPECT_EQ(audio.rate, 44100);
  EXPECT_GE(audio.seconds(), 60.0);
  EXPECT_LE(audio.seconds(), 180.0);
}

TEST_P(MusicTrack, PeaksBelowTheCeilingOnceDecoded) {
  EXPECT_LE(peak_db(decode_ogg(GetParam())), CEILING_DB);
}

// A track follows another at once, so neither end may hang in silence.
TEST_P(MusicTrack, StartsAndEndsWithoutAGap) {
  const Audio audio = decode_ogg(GetParam());
  ASSERT_GT(audio.frames(), 0u);
  EXPECT_LT(silence_at(audio, false, -50.0), 1.0);
  EXPECT_LT(silence_at(audio, true, -50.0), 1.0);
}

// The device plays 8-bit samples: a long quiet stretch would sink into their hiss.
TEST_P(MusicTrack, HasNoLongQuietStretch) {
  const Audio audio = decode_ogg(GetParam());
  ASSERT_GT(audio.frames(), 0u);
  const std::vector<double> levels = window_levels(audio, 2.0);
  EXPECT_GT(*std::min_element(levels.begin(), levels.end()), -36.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, MusicTrack, ::testing::ValuesIn(music_files),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(0, name.find('.'));
                           return name[0] >= '0' && name[0] <= '9' ? "track_" + name : name;
                         });

TEST(MusicLoudness, TracksLieWithinThreeDbOfEachOther) {
  std::vector<double> levels;
  for (const char* track : music_files) levels.push_back(rms_db(decode_ogg(track)));
  const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LE(*loudest - *quietest, 3.0) << "quietest " << *quietest << " dB, loudest " << *loudest;
}

// Low enough to leave the effects room on the 8-bit device, loud enough to keep its detail
// well above the device's one-step hiss.
TEST_P(MusicTrack, PlaysAtTheMusicsLevel) {
  const double lufs = integrated_lufs(decode_ogg(GetParam()));
  EXPECT_GE(lufs, -22.0);
  EXPECT_LE(lufs, -18.0);
}

// The level plan, in loudness units against the music: warnings stand out of it, rewards and
// news sit above it, routine sounds under it.
struct Role {
  const char* name;
  double lowest_lu;
  double highest_lu;
};
constexpr Role WARNING = {"warning", 3.0, 9.0};
constexpr Role NEWS = {"news", 0.5, 6.0};
constexpr Role ROUTINE = {"routine", -10.0, -1.0};
constexpr const Role* ROLES[SOUND_COUNT] = {
    &WARNING,  // begin
    &NEWS,     // bomb
    &NEWS,     // clock
    &NEWS,     // gameover
    &NEWS,     // got
    &ROUTINE,  // levelselect
    &NEWS,     // wildcard
    &NEWS,     // win
    &ROUTINE,  // grab
    &ROUTINE,  // throw
    &WARNING,  // buzzer
    &NEWS,     // applause
};

TEST(SoundBalance, EachEffectIsAsLoudAsItsRole) {
  double sum = 0.0;
  for (const char* track : music_files) {
    const Audio audio = decode_ogg(track);
    const double lufs = integrated_lufs(audio);
    std::printf("%-16s %6.1f LUFS  peak %6.2f dBFS\n", track, lufs, peak_db(audio));
    sum += lufs;
  }
  const double music = sum / MUSIC_COUNT;
  for (const SoundEntry& effect : sound_catalogue) {
    const Audio audio = load_wav(std::string(effect.name) + ".wav");
    ASSERT_GT(audio.frames(), 0u) << effect.name << " has no sound to weigh against the music";
    const Role& role = *ROLES[effect.id];
    const double against = loudest_momentary_lufs(audio) - music;
    std::printf("%-16s %-8s %6.1f LUFS  %+5.1f LU  peak %6.2f dBFS\n", effect.name, role.name,
                against + music, against, peak_db(audio));
    EXPECT_GE(against, role.lowest_lu) << effect.name << " is too quiet for a " << role.name;
    EXPECT_LE(against, role.highest_lu) << effect.name << " is too loud for a " << role.name;
  }
}
}  // namespace
