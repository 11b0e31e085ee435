/** @file joystick_game_test.cpp  The joystick inside real game frames: it walks, throws and
 *  brings rows, but a button never ends a pause, and a game ends only once it is let go. */
#include <gtest/gtest.h>

#include <string>

#include "game/board.h"
#include "game/play.h"
#include "media/input.h"
#include "support/harness.h"
#include "support/virtual_joystick.h"

namespace {
class JoystickInGame : public testing::Test {
 protected:
  void SetUp() override {
    std::string why = virtual_joystick::attach(2, 4);
    if (!why.empty()) GTEST_SKIP() << why;
    harness::capture_stderr([] { harness::start_game(false); });
    ASSERT_EQ(use_joystick, 1);
    level = 1;
  }
};
}  // namespace

TEST_F(JoystickInGame, ButtonsDoNotEndAPauseButAKeyDoes) {
  int timer_when_paused = -1;
  bool timer_moved_in_pause = false;
  int man_after_pause = -1;
  harness::each_frame([&](long frame) {
    if (frame == 2) harness::push_key(KEY_P);
    if (frame == 3) timer_when_paused = drop_timer;
    // Every button pressed and held, then the stick pushed: the pause goes on.
    if (frame == 4)
      for (int b = 0; b < 4; b++) virtual_joystick::set_button(b, 1);
    if (frame == 6) virtual_joystick::set_axis(0, -32768);
    if (frame >= 3 && frame <= 9 && drop_timer != timer_when_paused) timer_moved_in_pause = true;
    if (frame == 8) {
      for (int b = 0; b < 4; b++) virtual_joystick::set_button(b, 0);
      virtual_joystick::set_axis(0, 0);
    }
    if (frame == 9) harness::push_key(KEY_S);  // any key ends it, and does nothing else
    if (frame == 11) man_after_pause = man_column;
    if (frame == 12) harness::push_key(KEY_ESCAPE);
    if (frame > 12) harness::push_key(KEY_SPACE);  // dismisses the bricks
  });
  play_game();
  EXPECT_FALSE(timer_moved_in_pause);
  EXPECT_EQ(man_after_pause, 5);
}

TEST_F(JoystickInGame, StickWalksAndButtonsThrowGrabAndBringRows) {
  int column_after_stick = -1, rows_before = -1;
  bool row_came = false, grabbed = false;
  harness::each_frame([&](long frame) {
    if (frame == 2) virtual_joystick::set_axis(0, 32767);  // right for one frame: one step
    if (frame == 3) virtual_joystick::set_axis(0, 0);
    if (frame == 4) column_after_stick = man_column;
    if (frame == 5) virtual_joystick::set_button(1, 1);  // grab
    if (frame == 6) {
      virtual_joystick::set_button(1, 0);
      grabbed = carried_count > 0;
      rows_before = board[2][0] != EMPTY;
      virtual_joystick::set_button(2, 1);  // more gems now
    }
    if (frame == 7) {
      virtual_joystick::set_button(2, 0);
      row_came = board[2][0] != EMPTY && rows_before == 0;
      harness::push_key(KEY_ESCAPE);
    }
    if (frame > 7) harness::push_key(KEY_SPACE);
  });
  play_game();
  EXPECT_EQ(column_after_stick, 6);
  EXPECT_TRUE(grabbed);
  EXPECT_TRUE(row_came);
}

TEST_F(JoystickInGame, TheGameEndsOnlyOnceEveryButtonIsReleased) {
  long waits_after_key = 0;
  bool key_sent = false;
  harness::each_frame(
      [](long frame) {
        if (frame == 2) harness::push_key(KEY_ESCAPE);
      },
      [&](unsigned ms) {
        // After the bricks: a key with button 3 held ends the wait for a key, then the
        // game waits for the button.
        if (!key_sent) {
          virtual_joystick::set_button(3, 1);
          harness::push_key(KEY_RETURN);
          key_sent = true;
          return;
        }
        if (ms == 10 && ++waits_after_key == 5) virtual_joystick::set_button(3, 0);
      });
  play_game();
  EXPECT_GE(waits_after_key, 5);
}
