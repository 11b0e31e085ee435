/** @file sound_mix_test.cpp  The effects over the music as the 8-bit device plays them: each
 *  set of sounds the game starts in one frame, dropped at many points of the music, must not
 *  clip, and "begin" must be heard through the music. */
#include <fftw3.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "media/sdl_access.h"

namespace {
constexpr int RATE = 44100;
constexpr size_t BUFFER_FRAMES = 512;  // the device's buffer: a sound starts on its boundary
constexpr int PLACEMENTS = 300;
constexpr uint32_t SEED = 2027;
constexpr double MOST_CLIPPED = 0.01;  // share of the placements that may clip at all
constexpr double WORST_OVER_DB = 0.5;  // and by how much at most

// The music as the mixer plays it: decoded by vorbisfile to 16 bits a piece at a time and
// each piece converted to the device's format, interleaved stereo.
std::vector<int8_t> music_as_played(const char* file) {
  std::vector<int8_t> out;
  OggVorbis_File vf;
  const std::string path = std::string("data/sounds/") + file;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    ADD_FAILURE() << file << " does not open";
    return out;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_S16, static_cast<Uint8>(info->channels),
                    static_cast<int>(info->rate), AUDIO_S8, 2, RATE);
  char data[4096];
  std::vector<Uint8> piece(sizeof data * static_cast<size_t>(std::max(1, cvt.len_mult)));
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, data, sizeof data, 0, 2, 1, &section);
    if (got <= 0) break;
    std::memcpy(piece.data(), data, static_cast<size_t>(got));
    cvt.buf = piece.data();
    cvt.len = static_cast<int>(got);
    int converted = cvt.len;
    if (cvt.needed) {
      SDL_ConvertAudio(&cvt);
      converted = cvt.len_cvt;
    }
    out.insert(out.end(), piece.begin(), piece.begin() + converted);
  }
  ov_clear(&vf);
  return out;
}

// The effects as the game loaded them, already in the device's format.
class LoadedSounds {
 public:
  LoadedSounds() {
    no_music = 1;  // the tracks are decoded here, not played
    start_audio();
  }
  bool ready() const { return use_sound == 1; }
  static std::vector<int8_t> samples(int id) {
    const Mix_Chunk* chunk = sounds[id];
    const auto* first = reinterpret_cast<const int8_t*>(chunk->abuf);
    return {first, first + chunk->alen};
  }
};

struct Placement {
  bool clipped = false;
  double peak_db = 0.0;  // the sum's highest point against full scale: above 0 it clipped
};

// Adds the channels to the music from `at` (a sample index) on, each in turn clamped to 8
// bits as the mixer adds them, and notes the worst partial sum past the limits.
Placement mix_at(const std::vector<int8_t>& music, size_t at,
                 const std::vector<std::vector<int8_t>>& channels) {
  size_t length = 0;
  for (const auto& c : channels) length = std::max(length, c.size());
  double highest = 1.0 / 128.0;
  for (size_t i = 0; i < length; ++i) {
    int sum = at + i < music.size() ? music[at + i] : 0;
    for (const auto& c : channels) {
      if (i >= c.size()) continue;
      sum += c[i];
      highest = std::max(highest, sum >= 0 ? sum / 127.0 : -sum / 128.0);
      sum = std::clamp(sum, -128, 127);
    }
  }
  return {highest > 1.0, 20.0 * std::log10(highest)};
}

// Random buffer boundaries of the track at which the whole set still lies inside it.
std::vector<size_t> placements(size_t music_frames, size_t sound_frames) {
  std::mt19937 random(SEED);
  const size_t buffers = (music_frames - std::min(music_frames, sound_frames)) / BUFFER_FRAMES;
  std::vector<size_t> at;
  for (int k = 0; k < PLACEMENTS; ++k) at.push_back(random() % std::max<size_t>(1, buffers));
  for (size_t& a : at) a *= BUFFER_FRAMES * 2;  // to a sample index, interleaved stereo
  return at;
}

struct SoundSet {
  const char* name;
  std::vector<int> started;  // in the order the game starts them in one frame
  bool on_title = false;     // over the title's track rather than the game's
};

void PrintTo(const SoundSet& set, std::ostream* out) { *out << set.name; }

// What the game starts in one frame: a move; a line, with whatever special pieces its group
// set off (two of one kind play the same sound twice, in step); a row coming in, whose
// timer runs after the frame's move (a clock's freeze holds it back in that frame); a level
// won; a start level chosen on the title screen.
const SoundSet SETS[] = {
    {"grab", {SOUND_GRAB}},
    {"buzzer", {SOUND_BUZZER}},
    {"throw", {SOUND_THROW}},
    {"line", {SOUND_GOT, SOUND_THROW}},
    {"line_with_bomb", {SOUND_BOMB, SOUND_GOT, SOUND_THROW}},
    {"line_with_clock", {SOUND_CLOCK, SOUND_GOT, SOUND_THROW}},
    {"line_with_wildcard", {SOUND_WILDCARD, SOUND_GOT, SOUND_THROW}},
    {"line_with_two_bombs", {SOUND_BOMB, SOUND_BOMB, SOUND_GOT, SOUND_THROW}},
    {"line_with_two_clocks", {SOUND_CLOCK, SOUND_CLOCK, SOUND_GOT, SOUND_THROW}},
    {"line_with_two_wildcards", {SOUND_WILDCARD, SOUND_WILDCARD, SOUND_GOT, SOUND_THROW}},
    {"line_with_bomb_and_clock", {SOUND_BOMB, SOUND_CLOCK, SOUND_GOT, SOUND_THROW}},
    {"line_with_bomb_and_wildcard", {SOUND_BOMB, SOUND_WILDCARD, SOUND_GOT, SOUND_THROW}},
    {"row", {SOUND_BEGIN}},
    {"grab_and_row", {SOUND_GRAB, SOUND_BEGIN}},
    {"buzzer_and_row", {SOUND_BUZZER, SOUND_BEGIN}},
    {"throw_and_row", {SOUND_THROW, SOUND_BEGIN}},
    {"line_and_row", {SOUND_GOT, SOUND_THROW, SOUND_BEGIN}},
    {"line_with_bomb_and_row", {SOUND_BOMB, SOUND_GOT, SOUND_THROW, SOUND_BEGIN}},
    {"line_with_wildcard_and_row", {SOUND_WILDCARD, SOUND_GOT, SOUND_THROW, SOUND_BEGIN}},
    {"level_won", {SOUND_WIN}},
    {"level_chosen", {SOUND_LEVELSELECT}, true},
};

class SoundsStartedTogether : public ::testing::TestWithParam<SoundSet> {};

TEST_P(SoundsStartedTogether, NeverClipOverTheMusic) {
  const SoundSet& set = GetParam();
  LoadedSounds loaded;
  ASSERT_TRUE(loaded.ready()) << "the dummy audio device should open";
  // Each sound takes the highest idle channel and the mixer adds channels from 0 up, so
  // the last one started is added first.
  std::vector<std::vector<int8_t>> channels;
  for (auto id = set.started.rbegin(); id != set.started.rend(); ++id)
    channels.push_back(LoadedSounds::samples(*id));
  size_t length = 0;
  for (const auto& c : channels) length = std::max(length, c.size() / 2);
  const int first = set.on_title ? MUSIC_TITLE : MUSIC_FIRST_GAME;
  const int last = set.on_title ? MUSIC_TITLE : MUSIC_COUNT - 1;
  for (int track = first; track <= last; ++track) {
    const std::vector<int8_t> music = music_as_played(music_files[track]);
    ASSERT_FALSE(music.empty());
    int clipped = 0;
    double highest = -HUGE_VAL;
    for (size_t at : placements(music.size() / 2, length)) {
      const Placement p = mix_at(music, at, channels);
      clipped += p.clipped ? 1 : 0;
      highest = std::max(highest, p.peak_db);
    }
    std::printf("%-20s over %-12s clips in %5.1f %% of placements, highest sum %+6.2f dBFS\n",
                set.name, music_files[track], 100.0 * clipped / PLACEMENTS, highest);
    EXPECT_LE(clipped, MOST_CLIPPED * PLACEMENTS) << set.name << " over " << music_files[track];
    EXPECT_LE(highest, WORST_OVER_DB) << set.name << " over " << music_files[track];
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundsStartedTogether, ::testing::ValuesIn(SETS),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Masking: "begin" heard through the music ----------------------------------------------

constexpr size_t WINDOW = 8192;         // frames from the onset: about the first 190 ms
constexpr double STANDS_OUT_DB = 6.0;   // above the music in at least one band
constexpr double HEARD_SHARE = 0.95;    // of the placements
constexpr double BAND_RANGE_DB = 30.0;  // a band counts within this of the sound's strongest
constexpr int FIRST_BAND = 17, LAST_BAND = 42;  // third octaves from 50 Hz to 16 kHz

// The energy of each third-octave band over WINDOW frames from `at`, both channels together.
std::vector<double> band_levels_db(const std::vector<int8_t>& samples, size_t at) {
  std::vector<double> in(WINDOW);
  std::vector<fftw_complex> out(WINDOW / 2 + 1);
  fftw_plan plan =
      fftw_plan_dft_r2c_1d(static_cast<int>(WINDOW), in.data(), out.data(), FFTW_ESTIMATE);
  std::vector<double> power(WINDOW / 2 + 1, 0.0);
  for (size_t channel = 0; channel < 2; ++channel) {
    for (size_t i = 0; i < WINDOW; ++i) {
      const size_t k = at + 2 * i + channel;
      const double hann =
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / WINDOW);
      in[i] = k < samples.size() ? hann * samples[k] / 128.0 : 0.0;
    }
    fftw_execute(plan);
    for (size_t b = 0; b < power.size(); ++b)
      power[b] += out[b][0] * out[b][0] + out[b][1] * out[b][1];
  }
  fftw_destroy_plan(plan);
  std::vector<double> bands;
  for (int n = FIRST_BAND; n <= LAST_BAND; ++n) {
    const double centre = std::pow(10.0, n / 10.0);
    double sum = 1e-12;
    for (size_t b = 0; b < power.size(); ++b) {
      const double f = static_cast<double>(b) * RATE / WINDOW;
      if (f >= centre * std::pow(10.0, -0.05) && f < centre * std::pow(10.0, 0.05)) sum += power[b];
    }
    bands.push_back(10.0 * std::log10(sum));
  }
  return bands;
}

// How far the sound stands above the music in its best band, among the bands where it has
// energy worth hearing.
double margin_db(const std::vector<double>& sound, const std::vector<double>& music) {
  const double strongest = *std::max_element(sound.begin(), sound.end());
  double best = -1e9;
  for (size_t b = 0; b < sound.size(); ++b) {
    if (sound[b] >= strongest - BAND_RANGE_DB) best = std::max(best, sound[b] - music[b]);
  }
  return best;
}

TEST(Masking, BeginStandsOutOfEveryGameTrack) {
  LoadedSounds loaded;
  ASSERT_TRUE(loaded.ready()) << "the dummy audio device should open";
  const std::vector<double> begin = band_levels_db(LoadedSounds::samples(SOUND_BEGIN), 0);
  for (int track = MUSIC_FIRST_GAME; track < MUSIC_COUNT; ++track) {
    const std::vector<int8_t> music = music_as_played(music_files[track]);
    ASSERT_FALSE(music.empty());
    int heard = 0;
    std::vector<double> margins;
    for (size_t at : placements(music.size() / 2, WINDOW)) {
      margins.push_back(margin_db(begin, band_levels_db(music, at)));
      heard += margins.back() >= STANDS_OUT_DB ? 1 : 0;
    }
    std::sort(margins.begin(), margins.end());
    std::printf(
        "begin over %-12s stands %.0f dB out in %5.1f %% of placements "
        "(margin: lowest %+.1f dB, median %+.1f dB)\n",
        music_files[track], STANDS_OUT_DB, 100.0 * heard / PLACEMENTS, margins.front(),
        margins[margins.size() / 2]);
    EXPECT_GE(heard, HEARD_SHARE * PLACEMENTS) << "begin is lost in " << music_files[track];
  }
}
}  // namespace
