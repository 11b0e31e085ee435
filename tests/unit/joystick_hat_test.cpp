/** @file joystick_hat_test.cpp  The D-pad (hat 0) of a pad of today: it walks like the stick,
 *  shares the stick's repeat, and never starts a game on the title screen. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board.h"
#include "game/play.h"
#include "media/input.h"
#include "support/harness.h"
#include "support/virtual_joystick.h"
#include "title/title.h"

namespace {
constexpr int LEFT = -32768, RIGHT = 32767;
// The library's hat bits.
constexpr int UP = 1, RIGHTWARDS = 2, DOWN = 4, LEFTWARDS = 8;
constexpr int N = KEY_NONE;

class HatPad : public testing::Test {
 protected:
  void SetUp() override {
    std::string why = virtual_joystick::attach(2, 4, 1);
    if (!why.empty()) GTEST_SKIP() << why;
    harness::capture_stderr([] { harness::start_game(false); });
    ASSERT_EQ(use_joystick, 1);
  }
};

struct Frame {
  int axis, hat, button0;
  int expected;  // input_key after the joystick step
};

struct HatCase {
  const char* name;
  std::vector<Frame> frames;
};

// Hat and stick on their own: each frame pushes `hats[i]` with the stick at rest.
std::vector<Frame> hat_only(std::vector<int> hats, std::vector<int> keys) {
  std::vector<Frame> frames;
  for (size_t i = 0; i < hats.size(); i++) frames.push_back({0, hats[i], 0, keys[i]});
  return frames;
}
}  // namespace

TEST_F(HatPad, WalksLikeTheStickAndSharesItsRepeat) {
  const HatCase cases[] = {
      {"left held five frames", hat_only({LEFTWARDS, LEFTWARDS, LEFTWARDS, LEFTWARDS, LEFTWARDS},
                                         {KEY_LEFT, N, KEY_LEFT, N, KEY_LEFT})},
      {"right with up held",
       hat_only({RIGHTWARDS | UP, RIGHTWARDS | UP, RIGHTWARDS | UP}, {KEY_RIGHT, N, KEY_RIGHT})},
      {"left with down, then left alone: one hold",
       hat_only({LEFTWARDS | DOWN, LEFTWARDS, LEFTWARDS}, {KEY_LEFT, N, KEY_LEFT})},
      {"up and down do nothing", hat_only({UP, DOWN, UP, 0}, {N, N, N, N})},
      {"released one frame, pushed again",
       hat_only({LEFTWARDS, LEFTWARDS, 0, LEFTWARDS}, {KEY_LEFT, N, N, KEY_LEFT})},
      {"swung left to right", hat_only({LEFTWARDS, RIGHTWARDS, RIGHTWARDS, RIGHTWARDS},
                                       {KEY_LEFT, KEY_RIGHT, N, KEY_RIGHT})},
      {"hat and stick held the same way: no double steps",
       {{LEFT, LEFTWARDS, 0, KEY_LEFT},
        {LEFT, LEFTWARDS, 0, N},
        {LEFT, LEFTWARDS, 0, KEY_LEFT},
        {LEFT, LEFTWARDS, 0, N}}},
      {"the hat joins a held stick: the hold goes on",
       {{RIGHT, 0, 0, KEY_RIGHT},
        {RIGHT, RIGHTWARDS, 0, N},
        {RIGHT, RIGHTWARDS, 0, KEY_RIGHT},
        {0, RIGHTWARDS, 0, N},
        {0, RIGHTWARDS, 0, KEY_RIGHT}}},
      {"hat and stick pushed apart cancel out",
       {{LEFT, RIGHTWARDS, 0, N}, {RIGHT, LEFTWARDS, 0, N}, {RIGHT, 0, 0, KEY_RIGHT}}},
      {"the stick takes over from the hat the other way",
       {{0, LEFTWARDS, 0, KEY_LEFT}, {RIGHT, 0, 0, KEY_RIGHT}}},
      {"a press beats the hat in its frame",
       {{0, LEFTWARDS, 1, KEY_UP}, {0, LEFTWARDS, 1, N}, {0, LEFTWARDS, 1, KEY_LEFT}}},
  };
  for (const HatCase& c : cases) {
    virtual_joystick::set_axis(0, 0);
    virtual_joystick::set_hat(0, 0);
    virtual_joystick::set_button(0, 0);
    poll_input();
    JoystickMemory memory{};
    for (size_t i = 0; i < c.frames.size(); i++) {
      const Frame& f = c.frames[i];
      virtual_joystick::set_axis(0, f.axis);
      virtual_joystick::set_hat(0, f.hat);
      virtual_joystick::set_button(0, f.button0);
      poll_input();
      poll_joystick(memory);
      EXPECT_EQ(input_key, f.expected) << c.name << ", frame " << i + 1;
      EXPECT_EQ(memory.last_hat, f.hat) << c.name << ", frame " << i + 1;
    }
  }
}

// In real game frames: the man's column after each frame while the hat is pushed left for
// one frame and, after a pause, held right for five.
TEST_F(HatPad, OnePressStepsOnceAndAHoldWalksEverySecondFrame) {
  level = 1;
  std::vector<int> columns;
  harness::each_frame([&](long frame) {
    if (frame <= 9) columns.push_back(man_column);
    int hat = frame == 1 ? LEFTWARDS : frame >= 3 && frame <= 7 ? RIGHTWARDS : 0;
    virtual_joystick::set_hat(0, hat);
    if (frame == 9) harness::push_key(KEY_ESCAPE);
    if (frame > 9) harness::push_key(KEY_SPACE);  // dismisses the bricks
  });
  play_game();
  // Frame n's poll sees what frame n - 1 set: left in frame 2, right from frame 4 to 8.
  EXPECT_EQ(columns, (std::vector<int>{5, 4, 4, 5, 5, 6, 6, 7, 7}));
}

TEST_F(HatPad, NeverStartsAGameFromTheTitle) {
  long frames_seen = 0;
  harness::each_frame([&](long frame) {
    frames_seen = frame;
    virtual_joystick::set_hat(0, frame % 2 ? LEFTWARDS | UP : RIGHTWARDS | DOWN);
    if (frame == 30) harness::push_key(KEY_ESCAPE);
  });
  EXPECT_EQ(title_screen(), 1);
  EXPECT_EQ(frames_seen, 31);
}
