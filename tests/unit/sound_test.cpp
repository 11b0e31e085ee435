/** @file sound_test.cpp  Sound effects and music through the real mixer on the dummy audio
 *  driver: which channel a sound takes, and when music starts and stops. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/play.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "support/harness.h"

namespace {
constexpr int LONG_SOUND = SOUND_APPLAUSE;

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::start_game(true);
    ASSERT_EQ(use_sound, 1) << "the dummy audio driver should open";
    harness::record_sounds();
  }
  // Keeps the given channels busy with a sound that loops until halted.
  static void keep_busy(const std::vector<int>& channels) {
    for (int c : channels) Mix_PlayChannel(c, sounds[LONG_SOUND], -1);
  }
};
}  // namespace

TEST_F(Mixer, TakesTheHighestIdleChannel) {
  keep_busy({0, 1, 3, 4, 6, 7});
  play_sound(SOUND_GRAB);
  ASSERT_EQ(harness::sounds_played().size(), 1u);
  EXPECT_EQ(harness::sounds_played()[0], (std::pair{SOUND_GRAB, 5}));
  EXPECT_NE(Mix_Playing(5), 0);
  EXPECT_EQ(Mix_Playing(2), 0);
}

TEST_F(Mixer, TwoSoundsInAFrameTakeTheTwoHighestIdleChannels) {
  play_sound(SOUND_GOT);
  play_sound(SOUND_THROW);
  std::vector<std::pair<int, int>> expected{{SOUND_GOT, 7}, {SOUND_THROW, 6}};
  EXPECT_EQ(harness::sounds_played(), expected);
}

TEST_F(Mixer, AllChannelsBusyCutsOffOneDrawnAtRandom) {
  keep_busy({0, 1, 2, 3, 4, 5, 6, 7});
  // The channel each seed's first draw picks, and the draw after it: one draw is taken.
  struct Case {
    unsigned seed;
    int channel, next_draw;
  };
  constexpr Case cases[] = {
      {.seed = 1, .channel = 7, .next_draw = 846930886},
      {.seed = 7, .channel = 5, .next_draw = 1863967299},
      {.seed = 12345, .channel = 7, .next_draw = 858300821},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    std::srand(c.seed);
    harness::sounds_played().clear();
    play_sound(SOUND_BOMB);
    ASSERT_EQ(harness::sounds_played().size(), 1u);
    EXPECT_EQ(harness::sounds_played()[0].second, c.channel);
    EXPECT_EQ(std::rand(), c.next_draw);
    keep_busy({c.channel});
  }
}

TEST_F(Mixer, BuzzerIsTheBuzzerSound) {
  play_buzzer();
  ASSERT_EQ(harness::sounds_played().size(), 1u);
  EXPECT_EQ(harness::sounds_played()[0].first, SOUND_BUZZER);
}

TEST_F(Mixer, PauseHaltsEveryChannelAndTheMusic) {
  keep_busy({0, 1, 2, 3, 4, 5, 6, 7});
  play_music(1);
  ASSERT_NE(Mix_PlayingMusic(), 0);
  halt_all_channels();
  for (int c = 0; c < 8; c++) EXPECT_EQ(Mix_Playing(c), 0) << c;
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Mixer, MusicIsWantedOnlyWhenOnAndSilent) {
  EXPECT_TRUE(music_wanted());
  play_music(MUSIC_TITLE);
  EXPECT_FALSE(music_wanted());
  halt_music();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  no_music = 1;
  EXPECT_FALSE(music_wanted());
}

// A game paused and resumed: the first frame starts a drawn game track, the pause silences
// it, and the frame that ends the pause starts a freshly drawn one from its beginning.
TEST_F(Mixer, LeavingAPauseStartsAFreshlyDrawnGameTrack) {
  harness::record_music();
  level = 1;
  std::vector<int> playing_during_pause;
  harness::each_frame(
      [&](long frame) {
        if (frame == 3) harness::push_key(KEY_P);
        if (frame >= 4 && frame <= 6) playing_during_pause.push_back(Mix_PlayingMusic());
        if (frame == 6) harness::push_key(KEY_LEFT);  // ends the pause, does nothing else
        if (frame == 8) harness::push_key(KEY_ESCAPE);
      },
      [](unsigned) { harness::push_key(KEY_ESCAPE); });  // the end-of-game wait
  play_game();
  ASSERT_GE(harness::music_started().size(), 2u);
  for (int track : harness::music_started()) {
    EXPECT_GE(track, 1);
    EXPECT_LE(track, 3);
  }
  EXPECT_EQ(playing_during_pause, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(harness::music_started().size(), 2u);
  EXPECT_EQ(man_column, 5);          // the key that ended the pause did not move the man
  EXPECT_EQ(Mix_PlayingMusic(), 0);  // halted at the end of the game
}

namespace {
// What the process's open descriptors point to.
std::vector<std::string> open_files() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code failed;
    std::filesystem::path target = std::filesystem::read_symlink(entry.path(), failed);
    if (!failed) out.push_back(target.string());
  }
  return out;
}

size_t count_ending(const std::vector<std::string>& files, const std::string& end) {
  size_t n = 0;
  for (const std::string& f : files)
    n += f.size() >= end.size() && f.compare(f.size() - end.size(), end.size(), end) == 0;
  return n;
}
}  // namespace

// The effects are read whole at start-up, so their files must be closed again; the tracks
// stream from theirs, one file each.
TEST(SoundFiles, StartingTheAudioLeavesOnlyTheTracksOpen) {
  for (int music_off : {1, 0}) {
    SCOPED_TRACE(music_off == 1 ? "without music" : "with music");
    no_music = music_off;
    const size_t before = open_files().size();
    start_audio();
    ASSERT_EQ(use_sound, 1) << "the dummy audio driver should open";
    const std::vector<std::string> after = open_files();
    const size_t tracks = music_off == 1 ? 0u : static_cast<size_t>(MUSIC_COUNT);
    EXPECT_EQ(after.size(), before + tracks) << "descriptors left open by the start-up";
    EXPECT_EQ(count_ending(after, ".wav"), 0u);
    EXPECT_EQ(count_ending(after, ".ogg"), tracks);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}
