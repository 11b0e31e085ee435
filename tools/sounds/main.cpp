/** @file main.cpp  gen_sounds: synthesises every sound effect and music track of the game
 *  into the folder given on the command line (data/sounds). */
#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "loudness.h"
#include "media/catalogue.h"
#include "songs.h"
#include "sound_files.h"

namespace {
// The music's peaks stay well down so that the effects the game starts over it fit on top.
// Vorbis rings around sharp peaks, so each track is limited below its ceiling and then
// checked as decoded; a track that still overshoots is mastered lower and encoded again.
constexpr double MUSIC_CEILING_DB = -9.0;
constexpr double DECODED_LIMIT_DB = -8.3;
constexpr int ENCODE_ATTEMPTS = 4;
constexpr float MUSIC_QUALITY = 0.3f;

struct Track {
  const char* name;  // the file name, as in the game's music catalogue
  const Song& (*song)();
};
constexpr Track TRACKS[] = {
    {"hr_suds.ogg", hr_suds_song},
    {"22drops.ogg", drops_song},
    {"citron.ogg", citron_song},
    {"2force.ogg", force_song},
};
static_assert(same_names(music_files, TRACKS), "one song per catalogue track, in its order");

std::string report(const std::string& file, const Stereo& sound, double lufs) {
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %7.2f s  peak %6.2f dB  loudness %6.1f LUFS",
                file.c_str(), static_cast<double>(sound.frames()) / SAMPLE_RATE, peak_db(sound),
                lufs);
  return line;
}

std::string decoded_report(double peak_db) {
  char line[48];
  std::snprintf(line, sizeof line, "  decoded peak %6.2f dB", peak_db);
  return line;
}

std::string make_track(const Track& track, const std::string& folder) {
  const Song& song = track.song();
  Stereo sound = render_song(song);
  remove_rumble(sound, 28.0);
  master(sound, MUSIC_LUFS, MUSIC_CEILING_DB);
  trim_tail(sound, -42.0, 0.6);  // 8-bit playback turns a long faint tail into hiss
  const std::string path = folder + "/" + track.name;
  double ceiling = MUSIC_CEILING_DB;
  for (int attempt = 1;; ++attempt) {
    write_ogg(path, sound, std::string(song.title), MUSIC_QUALITY);
    const double over = decoded_peak_db(path) - DECODED_LIMIT_DB;
    if (over <= 0.0) break;
    if (attempt == ENCODE_ATTEMPTS) throw std::runtime_error(path + " clips once decoded");
    ceiling -= over + 0.2;
    master(sound, MUSIC_LUFS, ceiling);
  }
  return report(track.name, sound, integrated_lufs(sound)) + decoded_report(decoded_peak_db(path));
}

std::string make_effect(const Effect& effect, double max_seconds, const std::string& folder) {
  Stereo sound = effect.make();
  remove_rumble(sound, 25.0);
  master_effect(sound, !effect.stereo, MUSIC_LUFS + loudness_against_music(effect.role),
                effect.peak_db);
  fade_out(sound, 0.005);  // a sound stopped mid-wave clicks on the 8-bit device
  const std::string file = std::string(effect.name) + ".wav";
  if (static_cast<double>(sound.frames()) / SAMPLE_RATE > max_seconds) {
    throw std::runtime_error(file + " runs longer than it may");
  }
  write_wav(folder + "/" + file, sound, effect.stereo);
  return report(file, sound, loudest_momentary_lufs(sound, !effect.stereo));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const auto start = std::chrono::steady_clock::now();
  // Each file is made on its own thread; none shares state, so the bytes do not depend on
  // the order they finish in.
  std::vector<std::future<std::string>> jobs;
  for (const Track& track : TRACKS) {
    jobs.push_back(std::async(std::launch::async, make_track, std::cref(track), std::cref(folder)));
  }
  for (int id = 0; id < SOUND_COUNT; id++) {
    jobs.push_back(std::async(std::launch::async, make_effect, std::cref(effects()[id]),
                              sound_catalogue[id].max_seconds, std::cref(folder)));
  }
  try {
    for (auto& job : jobs) std::printf("%s\n", job.get().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_sounds: %s\n", e.what());
    return 1;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("made %zu files in %.1f s\n", jobs.size(), took.count());
  return 0;
}
