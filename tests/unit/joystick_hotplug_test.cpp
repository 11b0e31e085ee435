/** @file joystick_hotplug_test.cpp  A pad plugged in after start-up, or pulled out and put
 *  back: when the title screen looks again (the rule and the device watch, on any backend),
 *  and what it then takes up (on a virtual pad). */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "game/board.h"
#include "game/play.h"
#include "media/clock.h"
#include "media/device_watch.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/virtual_joystick.h"
#include "title/title.h"

namespace {
constexpr unsigned SETTLE = DEVICES_SETTLE_MS, POLL = DEVICES_POLL_MS;

struct RuleCase {
  const char* name;
  DeviceNews news;
  int due;
};

// pad_in_use, watched, added, removed, since_change, since_look
constexpr RuleCase RULES[] = {
    {"watched, nothing new", {0, 1, 0, 0, 99999, 99999}, 0},
    {"watched, a node came and settled", {0, 1, 1, 0, SETTLE, 0}, 1},
    {"watched, a node came just now", {0, 1, 1, 0, SETTLE - 1, 99999}, 0},
    {"watched, a node went", {0, 1, 0, 1, SETTLE, 0}, 1},
    {"pad in use, a node came", {1, 1, 1, 0, 99999, 99999}, 0},
    {"pad in use, a node went", {1, 1, 0, 1, SETTLE, 0}, 1},
    {"pad in use, a node went just now", {1, 1, 1, 1, SETTLE - 1, 99999}, 0},
    {"unwatched, two seconds without a pad", {0, 0, 0, 0, 0, POLL}, 1},
    {"unwatched, not yet two seconds", {0, 0, 0, 0, 99999, POLL - 1}, 0},
    {"unwatched, told of a new device", {0, 0, 1, 0, SETTLE, 0}, 1},
    {"unwatched, pad in use, two seconds: only a look tells it went", {1, 0, 0, 0, 0, POLL}, 1},
    {"unwatched, pad in use, not yet two seconds", {1, 0, 0, 0, 99999, POLL - 1}, 0},
    {"unwatched, pad in use, told of a new device", {1, 0, 1, 0, SETTLE, 0}, 0},
    {"unwatched, pad in use, told it went", {1, 0, 0, 1, SETTLE, 0}, 1},
};
}  // namespace

TEST(RescanRule, LooksOnlyWhenAPadMayHaveComeOrGone) {
  for (const RuleCase& c : RULES) EXPECT_EQ(rescan_due(c.news), c.due) << c.name;
}

// The device watch on a directory of the test's own, on the virtual clock.
class DeviceWatch : public testing::Test {
 protected:
  void SetUp() override {
    harness::install_virtual_clock();
    ASSERT_FALSE(dir.path().empty());
    watch_input_devices(dir.path().c_str());
    if (!input_devices_watched()) GTEST_SKIP() << "no inotify here";
  }
  void touch(const std::string& name) { std::fclose(std::fopen((dir / name).c_str(), "w")); }
  void wait(unsigned ms) { harness::clock().now += ms; }
  harness::TempDir dir{"vantrik-devices"};
};

// The title takes the news every frame; a change counts once the directory has been quiet
// for the settling time from when it was taken.
TEST_F(DeviceWatch, ANewNodeBringsOneLookOnceItHasSettled) {
  EXPECT_EQ(take_rescan_due(0), 0);
  touch("event7");
  EXPECT_EQ(take_rescan_due(0), 0) << "looked before udev could set it up";
  wait(SETTLE - 1);
  EXPECT_EQ(take_rescan_due(0), 0) << "looked before udev could set it up";
  wait(1);
  EXPECT_EQ(take_rescan_due(0), 1);
  wait(POLL * 10);
  EXPECT_EQ(take_rescan_due(0), 0) << "looked again with nothing new";
}

// udev makes a node readable a moment after it appears, perhaps after the first look, which
// then finds no pad: the change of permissions brings another look.
TEST_F(DeviceWatch, ANodeMadeReadableLaterBringsAnotherLook) {
  touch("event5");
  chmod((dir / "event5").c_str(), 0);
  ASSERT_EQ(take_rescan_due(0), 0) << "looked before the node settled";
  wait(SETTLE);
  ASSERT_EQ(take_rescan_due(0), 1) << "the node's coming brought no look";
  chmod((dir / "event5").c_str(), 0660);
  EXPECT_EQ(take_rescan_due(0), 0) << "looked before the change settled";
  wait(SETTLE);
  EXPECT_EQ(take_rescan_due(0), 1) << "the node made readable brought no new look";
}

TEST_F(DeviceWatch, WithAPadInUseOnlyARemovalCounts) {
  struct Step {
    const char* what;
    std::function<void()> act;
    int due;
  };
  const Step steps[] = {
      {"a second pad", [this] { touch("js1"); }, 0},
      {"its permissions", [this] { chmod((dir / "js1").c_str(), 0600); }, 0},
      {"a node pulled out", [this] { std::remove((dir / "js1").c_str()); }, 1},
      {"a node renamed away",
       [this] {
         touch("event3");
         std::rename((dir / "event3").c_str(), (dir / "old").c_str());
       },
       1},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(take_rescan_due(1), 0) << s.what << ": looked before it settled";
    wait(SETTLE);
    EXPECT_EQ(take_rescan_due(1), s.due) << s.what;
  }
}

TEST_F(DeviceWatch, NodesThatAreNoPadAreIgnored) {
  touch("mouse0");
  touch("notes");
  mkdir((dir / "by-id").c_str(), 0755);
  wait(SETTLE);
  EXPECT_EQ(take_rescan_due(0), 0);
}

TEST(DeviceWatchMissing, AMissingDirectoryLeavesTheClockToAskEveryTwoSeconds) {
  harness::install_virtual_clock();
  harness::TempDir dir;
  watch_input_devices((dir / "none").c_str());
  EXPECT_EQ(input_devices_watched(), 0);
  harness::clock().now += POLL - 1;
  EXPECT_EQ(take_rescan_due(0), 0);
  harness::clock().now += 1;
  EXPECT_EQ(take_rescan_due(0), 1);
  harness::clock().now += POLL - 1;
  EXPECT_EQ(take_rescan_due(0), 0);
  EXPECT_EQ(take_rescan_due(1), 0) << "a pad in use was looked at before two seconds";
  harness::clock().now += 1;
  EXPECT_EQ(take_rescan_due(1), 1) << "a pad in use is never looked at again";
}

// ---- The library restarted by the title screen ----

// Any backend: with nothing plugged in and no watch, the title restarts the joystick
// subsystem every two seconds without a word, and the keys go on working.
TEST(NoPad, TheTitleLooksQuietlyAndTheKeysGoOn) {
  std::string startup = harness::capture_stderr([] { harness::start_game(false); });
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is plugged in";
  watch_input_devices("");
  harness::each_frame([](long frame) {
    if (frame == 200) harness::push_key(KEY_RETURN);  // after five looks
  });
  int outcome = -1;
  std::string printed = harness::capture_stderr([&] { outcome = title_screen(); });
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(harness::clock().frames, 201);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(use_joystick, 0);
  EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

// ---- On a virtual pad ----

// The game starts with no pad, SDL2's joystick part held open so that a pad attached later
// outlives the title's restarts of the library.
class LatePad : public testing::Test {
 protected:
  void SetUp() override {
    std::string why = virtual_joystick::hold_library();
    if (!why.empty()) GTEST_SKIP() << why;
    startup_messages = harness::capture_stderr([] { harness::start_game(false); });
    ASSERT_EQ(use_joystick, 0);
    // A directory nothing changes in: only the test's word says devices changed.
    watch_input_devices(quiet_dir.path().c_str());
  }
  // Runs the title screen with `each` in every frame, Escape after frame 200, and button 0
  // let go in the wait for its release. Returns its outcome and what it printed.
  int run_title(const std::function<void(long)>& each, std::string* printed) {
    int outcome = -1;
    harness::each_frame(
        [&](long frame) {
          each(frame);
          if (frame == 200) harness::push_key(KEY_ESCAPE);
        },
        [](unsigned) { virtual_joystick::set_button(0, 0); });
    *printed = harness::capture_stderr([&] { outcome = title_screen(); });
    harness::stop_frames();
    return outcome;
  }
  std::string startup_messages;
  harness::TempDir quiet_dir{"vantrik-devices"};
};

TEST_F(LatePad, IsTakenUpSoonAfterTheNewsAndButton0StartsAGame) {
  ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
  long told = 5, taken_up = -1;
  std::string printed;
  int outcome = run_title(
      [&](long frame) {
        if (frame == told) note_input_devices_changed(0);
        if (use_joystick == 1 && taken_up < 0) {
          taken_up = frame;
          virtual_joystick::set_button(0, 1);
        }
      },
      &printed);
  EXPECT_EQ(outcome, 0) << "button 0 did not start a game";
  EXPECT_EQ(printed, "");
  // Half a second to settle, then the next frame's look; the game starts in the frame after.
  EXPECT_GE(taken_up, told + static_cast<long>(SETTLE / FRAME_MS));
  EXPECT_LE(taken_up, told + static_cast<long>(SETTLE / FRAME_MS) + 2);
  EXPECT_EQ(SDL_JoystickNumHats(joystick), 1);
}

TEST_F(LatePad, WithoutNewsAWatchedTitleNeverRestartsTheLibrary) {
  ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
  std::string printed;
  EXPECT_EQ(run_title([](long) {}, &printed), 1);
  EXPECT_EQ(use_joystick, 0);
}

TEST_F(LatePad, UnwatchedTheClockFindsItWithinTwoSeconds) {
  watch_input_devices("");  // no such directory: the clock rule
  ASSERT_EQ(input_devices_watched(), 0);
  long attached_at = 3, taken_up = -1;
  std::string printed;
  run_title(
      [&](long frame) {
        if (frame == attached_at) {
          ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
        }
        if (use_joystick == 1 && taken_up < 0) taken_up = frame;
      },
      &printed);
  ASSERT_GT(taken_up, 0);
  EXPECT_LE(taken_up - attached_at, static_cast<long>(POLL / FRAME_MS) + 1);
  EXPECT_EQ(printed, "");
}

// A pad that fails a check is reported as at start-up, once, however often the title looks.
TEST_F(LatePad, ARefusedPadIsReportedOnceAndNotUsed) {
  watch_input_devices("");
  ASSERT_EQ(virtual_joystick::attach(2, 1, 1), "");
  std::string printed;
  EXPECT_EQ(run_title([](long) {}, &printed), 1);  // 200 frames: five looks
  EXPECT_EQ(printed, "Joystick doesn't have enough buttons!\n");
  EXPECT_EQ(use_joystick, 0);
}

TEST_F(LatePad, IsNeverTakenUpDuringAGame) {
  level = 1;
  int in_use_in_game = 0;
  harness::each_frame([&](long frame) {
    if (frame == 2) {
      ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
      note_input_devices_changed(0);
    }
    if (frame > 2 && frame < 60) {
      in_use_in_game |= use_joystick;
      virtual_joystick::set_hat(0, 8);  // left: the man would walk if it were read
    }
    if (frame == 60) harness::push_key(KEY_ESCAPE);
    if (frame > 60) harness::push_key(KEY_SPACE);
  });
  play_game();
  EXPECT_EQ(in_use_in_game, 0);
  EXPECT_EQ(man_column, 5);
  std::string printed;
  run_title([](long) {}, &printed);
  EXPECT_EQ(use_joystick, 1) << "the title after the game did not take it up";
}

// Pulled out in a game, the keyboard goes on; the title lets it go and takes it up again
// once it is back.
TEST(PadRemoved, KeyboardGoesOnAndTheTitleTakesThePadUpAgain) {
  std::string why = virtual_joystick::attach(2, 4, 1);
  if (!why.empty()) GTEST_SKIP() << why;
  harness::capture_stderr([] { harness::start_game(false); });
  ASSERT_EQ(use_joystick, 1);
  harness::TempDir quiet_dir{"vantrik-devices"};
  watch_input_devices(quiet_dir.path().c_str());
  level = 1;
  int after_removal = -1;
  harness::each_frame([&](long frame) {
    if (frame == 2) virtual_joystick::set_axis(0, 32767);  // walking right when pulled out
    if (frame == 4) {
      virtual_joystick::detach();
      note_input_devices_changed(1);
    }
    if (frame == 7) {
      after_removal = man_column;
      harness::push_key(KEY_LEFT);
    }
    if (frame == 10) harness::push_key(KEY_ESCAPE);
    if (frame > 10) harness::push_key(KEY_SPACE);
  });
  play_game();
  // One step right in frame 3; held on, the stick would step again in frame 5.
  EXPECT_EQ(after_removal, 6);
  EXPECT_EQ(man_column, 5) << "the keyboard stopped with the pad";

  struct Phase {
    const char* what;
    std::function<void()> change;
    int in_use_after;
  };
  const Phase phases[] = {
      {"gone, told on the title", [] {}, 0},
      {"back again",
       [] {
         ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
         note_input_devices_changed(0);
       },
       1},
  };
  for (const Phase& p : phases) {
    p.change();
    harness::each_frame([](long frame) {
      if (frame == 20) harness::push_key(KEY_ESCAPE);
    });
    std::string printed = harness::capture_stderr([] { EXPECT_EQ(title_screen(), 1); });
    EXPECT_EQ(use_joystick, p.in_use_after) << p.what;
    EXPECT_EQ(printed, "") << p.what;
  }
  // Button 0 of the pad that came back starts a game; Escape would quit if it did not.
  virtual_joystick::set_button(0, 1);
  harness::each_frame([](long) { harness::push_key(KEY_ESCAPE); },
                      [](unsigned) { virtual_joystick::set_button(0, 0); });
  EXPECT_EQ(title_screen(), 0);
}

// Where no directory is watched, nothing tells the title that the pad in use went or came
// back: its look every two seconds finds both, and the pad that came back plays.
TEST(PadRemovedUnwatched, TheTitleLetsItGoAndTakesItUpAgainWithinTwoSeconds) {
  std::string why = virtual_joystick::attach(2, 4, 1);
  if (!why.empty()) GTEST_SKIP() << why;
  harness::capture_stderr([] { harness::start_game(false); });
  ASSERT_EQ(use_joystick, 1);
  watch_input_devices("");
  ASSERT_EQ(input_devices_watched(), 0);
  constexpr long PULLED = 3, BACK = 60, LOOK_FRAMES = POLL / FRAME_MS;
  long let_go = -1, taken_up = -1;
  harness::each_frame(
      [&](long frame) {
        if (frame == PULLED) virtual_joystick::detach();
        if (frame == BACK) {
          ASSERT_EQ(virtual_joystick::attach(2, 4, 1), "");
        }
        if (frame > PULLED && use_joystick == 0 && let_go < 0) let_go = frame;
        if (frame > BACK && use_joystick == 1 && taken_up < 0) {
          taken_up = frame;
          virtual_joystick::set_button(0, 1);  // the pad that came back starts the game
        }
        if (frame == 200) harness::push_key(KEY_ESCAPE);
      },
      [](unsigned) { virtual_joystick::set_button(0, 0); });
  int outcome = -1;
  std::string printed = harness::capture_stderr([&] { outcome = title_screen(); });
  harness::stop_frames();
  ASSERT_GT(let_go, 0) << "the title never let the pulled pad go";
  EXPECT_LE(let_go - PULLED, LOOK_FRAMES + 1);
  ASSERT_GT(taken_up, 0) << "the title never took the pad up again";
  EXPECT_LE(taken_up - BACK, LOOK_FRAMES + 1);
  EXPECT_EQ(outcome, 0) << "button 0 of the pad that came back did not start a game";
  EXPECT_EQ(printed, "");
}
