/** @file sound.cpp  The audio device, the sound effects and the music tracks. */
#include "media/sound.h"

#include <cstdio>
#include <cstdlib>

#include "media/clock.h"
#include "media/data_dir.h"
#include "media/display.h"
#include "media/input.h"
#include "media/platform.h"
#include "media/sdl_access.h"

int use_sound = 0;
int no_music = 0;
Mix_Chunk* sounds[SOUND_COUNT] = {};
Mix_Music* music[MUSIC_COUNT] = {};

namespace {
constexpr int CHANNELS = 8;
SoundRecorder sound_recorder = nullptr;
MusicRecorder music_recorder = nullptr;

[[noreturn]] void fail_to_load(const char* path) {
  std::fprintf(stderr, "Couldn't load %s: %s\n", path, SDL_GetError());
  SDL_Quit();
  std::exit(1);
}

void load_sounds() {
  for (int id = 0; id < SOUND_COUNT; id++) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/sounds/%s.wav", data_dir(), sound_catalogue[id].name);
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    sounds[id] = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (sounds[id] == nullptr) fail_to_load(path);
  }
}

// The mixing thread must stop before the process unloads the libraries it runs in: an exit
// from inside the display library (its display gone) would otherwise crash on the way out.
void close_audio_at_exit() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void load_music() {
  for (int track = 0; track < MUSIC_COUNT; track++) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/sounds/%s", data_dir(), music_files[track]);
    music[track] = Mix_LoadMUS(path);
    if (music[track] == nullptr) fail_to_load(path);
  }
}
}  // namespace

void start_audio() {
  use_sound = 1;
  if (SDL_Init(SDL_INIT_AUDIO) < 0) {
    std::fprintf(stderr, "Warning: Couldn't initialize SDL sound.\n%s\n", SDL_GetError());
    use_sound = 0;
  }
  // The message names 11025 Hz although the device is asked for 44100 Hz; players and
  // scripts may know the text as it stands.
  if (use_sound == 1 && Mix_OpenAudio(44100, AUDIO_S8, 2, 512) < 0) {
    std::fprintf(stderr, "Warning: Couldn't set 11025 Hz 8-bit stereo audio.\n%s\n",
                 SDL_GetError());
    use_sound = 0;
  }
  if (use_sound == 0) return;
  static bool closed_at_exit = std::atexit(close_audio_at_exit) == 0;
  (void)closed_at_exit;
  load_sounds();
  if (no_music) return;
  load_music();
}

void wait_for_sounds() {
  if (use_sound == 0 || !sounds_still_arriving()) return;
  clear_screen();
  show_splash();
  // What the player presses meanwhile is dropped: it was meant for a game not yet on screen.
  while (sounds_still_arriving()) {
    poll_input();
    frame_sleep(FRAME_MS);
  }
}

void play_sound(int sound) {
  if (use_sound == 0) return;
  int channel = -1;
  for (int c = 0; c < CHANNELS; c++)
    if (Mix_Playing(c) == 0) channel = c;  // the highest idle channel wins
  if (channel < 0) channel = std::rand() % CHANNELS;
  if (sound_recorder) sound_recorder(sound, channel);
  Mix_PlayChannelTimed(channel, sounds[sound], 0, -1);
}

void play_buzzer() { play_sound(SOUND_BUZZER); }

bool music_wanted() { return use_sound == 1 && no_music == 0 && Mix_PlayingMusic() == 0; }

void play_music(int track) {
  if (music_recorder) music_recorder(track);
  Mix_PlayMusic(music[track], 0);
}

void halt_music() {
  if (use_sound == 1 && no_music == 0) Mix_HaltMusic();
}

void halt_all_channels() {
  if (use_sound == 0) return;
  for (int c = 0; c < CHANNELS; c++) Mix_HaltChannel(c);
  halt_music();
}

void set_sound_recorder(SoundRecorder recorder) { sound_recorder = recorder; }

void set_music_recorder(MusicRecorder recorder) { music_recorder = recorder; }
