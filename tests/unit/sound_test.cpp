/** @file sound_test.cpp  Sound effects and music through the real mixer on the dummy audio
 *  driver: which channel a sound takes, and when music starts and stops. */
#include <gtest/gtest.h>

#include <cstdlib>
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
  for (unsigned seed : {1u, 7u, 12345u}) {
    std::srand(seed);
    int expected = std::rand() % 8;
    std::srand(seed);
    harness::sounds_played().clear();
    play_sound(SOUND_BOMB);
    ASSERT_EQ(harness::sounds_played().size(), 1u);
    EXPECT_EQ(harness::sounds_played()[0].second, expected) << "seed " << seed;
    keep_busy({expected});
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
