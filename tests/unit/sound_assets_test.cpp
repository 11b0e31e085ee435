/** @file sound_assets_test.cpp  The generated sounds in data/sounds as the game will meet
 *  them: effects load as PCM and stay short, tracks decode fully, nothing clips, the tracks
 *  match in loudness and the effects read against the music without blasting over it. */
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

double mean_music_rms_db() {
  double sum = 0.0;
  for (const char* track : music_files) sum += rms_db(decode_ogg(track));
  return sum / std::size(music_files);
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
  // Loud enough that 8-bit playback keeps the detail.
  EXPECT_GT(*quietest, -20.0);
}

// Effects must read over the music during play, yet never drown it.
TEST(SoundBalance, EffectsSitJustAboveTheMusic) {
  const double music = mean_music_rms_db();
  for (const SoundEntry& effect : sound_catalogue) {
    const Audio audio = load_wav(std::string(effect.name) + ".wav");
    ASSERT_GT(audio.frames(), 0u) << effect.name << " has no sound to weigh against the music";
    const double level = loudest_window_db(audio);
    EXPECT_GT(level, music - 6.0) << effect.name << " is lost under the music";
    EXPECT_LT(level, music + 9.0) << effect.name << " blasts over the music";
  }
}
}  // namespace
