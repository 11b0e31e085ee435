/** @file joystick_test.cpp  The joystick through the real library: the start-up checks, the
 *  stick's repeat, the button priorities and the waits, on a virtual device 0. */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/input.h"
#include "media/sdl_access.h"
#include "support/harness.h"
#include "support/virtual_joystick.h"

namespace {
// The two ends of SDL's signed 16-bit axis range, both far past the neutral band that the stick
// cases measure.
constexpr int LEFT = -32768, RIGHT = 32767;

// The joystick lines of what start-up printed; the audio step may warn as well.
std::string joystick_messages(const std::string& printed) {
  // A line is kept when it holds "oystick", so both "Joystick doesn't have..." and "Warning - No
  // joysticks." match whatever the case of the first letter. Each kept line gets its newline back,
  // because getline drops it and the tests compare whole messages.
  std::istringstream in(printed);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("oystick") != std::string::npos) kept += line + "\n";
  return kept;
}

// Attaches the virtual device before starting the game, since start-up is where the joystick is
// looked for and checked. The result is empty on success. Otherwise it is the reason the device
// could not be attached, the game has not been started and `messages` is untouched, so callers
// skip the test at once.
std::string start_with_device(int axes, int buttons, std::string* messages) {
  std::string why = virtual_joystick::attach(axes, buttons);
  if (!why.empty()) return why;
  *messages = harness::capture_stderr([] { harness::start_game(false); });
  return "";
}

// One frame of the game loop's input: the device's state, then the event poll and the
// joystick step, as the loop runs them.
struct Frame {
  int axis;
  // Only the first `button_count` entries reach the device. The two-button cases give two values
  // and leave the rest zero.
  int buttons[4];
  int key;       // a key pressed during the frame, 0 for none
  int expected;  // input_key after the joystick step
};

// The order matters: device state and key go in first, poll_input takes them up and sets input_key
// from the key, and poll_joystick may then replace it. `memory` belongs to the caller and must be
// the same object for all frames of a case, because presses and the stick's repeat are judged
// against the frame before.
int run_frame(JoystickMemory& memory, const Frame& f, int button_count) {
  virtual_joystick::set_axis(0, f.axis);
  for (int b = 0; b < button_count; b++) virtual_joystick::set_button(b, f.buttons[b]);
  if (f.key != 0) harness::push_key(f.key);
  poll_input();
  poll_joystick(memory);
  return input_key;
}

// The virtual device outlives a case, so a button held in the last frame of one would still be
// down in the next. The closing poll makes the released state the one that is read.
void rest_device(int button_count) {
  virtual_joystick::set_axis(0, 0);
  for (int b = 0; b < button_count; b++) virtual_joystick::set_button(b, 0);
  poll_input();
}

struct FrameCase {
  const char* name;
  std::vector<Frame> frames;
};

// Each case starts with the device at rest and a zeroed memory, so its first frame counts any held
// button as a new press and any pushed stick as a first move. Frames are numbered from 1 in the
// failure text.
void run_cases(const std::vector<FrameCase>& cases, int button_count) {
  for (const FrameCase& c : cases) {
    rest_device(button_count);
    JoystickMemory memory{};
    for (size_t i = 0; i < c.frames.size(); i++)
      EXPECT_EQ(run_frame(memory, c.frames[i], button_count), c.frames[i].expected)
          << c.name << ", frame " << i + 1;
  }
}

// Starts the game afresh with two axes and four buttons for each test. A skip inside SetUp keeps
// the test body from running, so the tests may assume that the device is attached.
class FourButtonPad : public testing::Test {
 protected:
  void SetUp() override {
    std::string why = start_with_device(2, 4, &messages);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  std::string messages;
};
}  // namespace

TEST_F(FourButtonPad, IsAcceptedWithoutAWord) {
  EXPECT_EQ(use_joystick, 1);
  EXPECT_EQ(joystick_messages(messages), "");
  EXPECT_NE(joystick, nullptr);
}

TEST_F(FourButtonPad, StickMovesOnItsFirstFrameAndEverySecondWhileHeld) {
  const int N = KEY_NONE;
  // Builds frames with only the stick in use. `keys` is indexed by the length of `axis`, so it
  // must be at least as long.
  auto stick = [](std::vector<int> axis, std::vector<int> keys) {
    std::vector<Frame> frames;
    for (size_t i = 0; i < axis.size(); i++) frames.push_back({axis[i], {0, 0, 0, 0}, 0, keys[i]});
    return frames;
  };
  // Held left for five frames, the stick moves on frames 1, 3 and 5. A change of direction starts
  // the count again: in LEFT, RIGHT, RIGHT, RIGHT the second frame moves at once, the third is
  // silent and the fourth moves. The neutral band includes both its ends, so -16384 gives nothing
  // and -16385 moves left.
  run_cases(
      {
          {"held left five frames",
           stick({LEFT, LEFT, LEFT, LEFT, LEFT}, {KEY_LEFT, N, KEY_LEFT, N, KEY_LEFT})},
          {"held right four frames",
           stick({RIGHT, RIGHT, RIGHT, RIGHT}, {KEY_RIGHT, N, KEY_RIGHT, N})},
          {"released one frame, pushed again",
           stick({LEFT, LEFT, 0, LEFT}, {KEY_LEFT, N, N, KEY_LEFT})},
          {"swung left to right",
           stick({LEFT, RIGHT, RIGHT, RIGHT}, {KEY_LEFT, KEY_RIGHT, N, KEY_RIGHT})},
          {"swung after a held left", stick({LEFT, LEFT, RIGHT}, {KEY_LEFT, N, KEY_RIGHT})},
          {"exactly -16384 and 16384 are neutral",
           stick({-16384, 16384, -16384, 16384}, {N, N, N, N})},
          {"one step past them moves",
           stick({-16384, -16385, 16384, 16385}, {N, KEY_LEFT, N, KEY_RIGHT})},
          {"half way is neutral", stick({-8000, 8000}, {N, N})},
      },
      4);
}

// A button acts only in the frame where it goes down, and one frame yields one key: button 1
// (KEY_DOWN) wins over button 0 (KEY_UP), that over buttons 2 and 3 (KEY_RETURN), and any press
// over the stick.
TEST_F(FourButtonPad, ButtonsActOncePerPressInTheirOrder) {
  const int N = KEY_NONE;
  // A press that loses is used up, not postponed: after 0 and 1 go down together, 0 held alone
  // gives nothing until it is released and pressed again. Buttons 2 and 3 act as one, so 3 pressed
  // while 2 is held gives no second Return. The stick's repeat runs on beneath a press: with LEFT
  // held and button 0 pressed in frame 1, frame 2 is the silent one and frame 3 moves.
  run_cases(
      {
          {"0 and 1 together: only the grab, then nothing",
           {{0, {1, 1, 0, 0}, 0, KEY_DOWN},
            {0, {1, 1, 0, 0}, 0, N},
            {0, {1, 0, 0, 0}, 0, N},
            {0, {0, 0, 0, 0}, 0, N},
            {0, {1, 0, 0, 0}, 0, KEY_UP}}},
          {"0 held, then 1 pressed",
           {{0, {1, 0, 0, 0}, 0, KEY_UP}, {0, {1, 1, 0, 0}, 0, KEY_DOWN}, {0, {1, 1, 0, 0}, 0, N}}},
          {"2 held, then 3 pressed: one Return",
           {{0, {0, 0, 1, 0}, 0, KEY_RETURN},
            {0, {0, 0, 1, 1}, 0, N},
            {0, {0, 0, 0, 1}, 0, N},
            {0, {0, 0, 0, 0}, 0, N},
            {0, {0, 0, 0, 1}, 0, KEY_RETURN}}},
          {"throw beats Return", {{0, {1, 0, 1, 1}, 0, KEY_UP}, {0, {0, 0, 1, 1}, 0, N}}},
          {"a press beats the stick in its frame",
           {{LEFT, {1, 0, 0, 0}, 0, KEY_UP},
            {LEFT, {1, 0, 0, 0}, 0, N},
            {LEFT, {1, 0, 0, 0}, 0, KEY_LEFT}}},
          {"a held button leaves the stick its move",
           {{0, {0, 1, 0, 0}, 0, KEY_DOWN}, {RIGHT, {0, 1, 0, 0}, 0, KEY_RIGHT}}},
          {"a key stands until the joystick acts",
           {{0, {0, 0, 0, 0}, KEY_A, KEY_A},
            {0, {0, 1, 0, 0}, KEY_A, KEY_DOWN},
            {RIGHT, {0, 1, 0, 0}, KEY_Z, KEY_RIGHT},
            {RIGHT, {0, 1, 0, 0}, KEY_Z, KEY_Z}}},
      },
      4);
}

TEST_F(FourButtonPad, AnyButtonSeesEachOfThem) {
  // The pass with -1 presses nothing and expects 0. All four buttons are set on every pass, which
  // also releases the one from the pass before.
  for (int pressed = -1; pressed < 4; pressed++) {
    for (int b = 0; b < 4; b++) virtual_joystick::set_button(b, b == pressed ? 1 : 0);
    poll_input();  // the title screen polls before it asks
    EXPECT_EQ(any_joystick_button(), pressed >= 0 ? 1 : 0) << "button " << pressed;
  }
}

// Each pass of the wait reads the buttons and then sleeps, so a release during sleep n is noticed
// only by pass n + 1: released in sleep 1 gives 2 passes, in sleep 4 gives 5. With nothing held
// there is still one pass.
TEST_F(FourButtonPad, WaitForReleaseEndsOnlyOnAPassWithNothingHeld) {
  struct Case {
    int released_in_sleep;  // 0: nothing pressed at all
    long passes;
  };
  constexpr Case cases[] = {{0, 1}, {1, 2}, {4, 5}};
  for (const Case& c : cases) {
    virtual_joystick::set_button(2, c.released_in_sleep > 0 ? 1 : 0);
    poll_input();
    long naps = 0;
    // The first callback stands for a whole frame's sleep, which this wait must not use. The
    // second receives the short sleeps with their length.
    harness::each_frame([](long) { ADD_FAILURE() << "a full frame's sleep in the wait"; },
                        [&](unsigned ms) {
                          EXPECT_EQ(ms, 10u);
                          // The wait does not return while the button is down, so the release has
                          // to come from inside one of its sleeps.
                          if (++naps == c.released_in_sleep) virtual_joystick::set_button(2, 0);
                          // A wait that never sees the release would otherwise never end.
                          if (naps > 100)
                            throw std::runtime_error("still waiting after 100 passes");
                        });
    wait_joystick_release();
    // The callbacks refer to `naps`, which goes out of scope at the end of this loop pass.
    harness::stop_frames();
    EXPECT_EQ(naps, c.passes) << "released in sleep " << c.released_in_sleep;
    EXPECT_EQ(SDL_JoystickGetButton(joystick, 2), 0);
  }
}

// One axis and two buttons pass the checks. Pressing 0 while 1 is held gives KEY_UP, because only
// 0 is new in that frame; both going down together give KEY_DOWN.
TEST(Joystick, TwoButtonsAreEnoughAndNeverGiveReturn) {
  std::string messages;
  std::string why = start_with_device(1, 2, &messages);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(use_joystick, 1);
  EXPECT_EQ(joystick_messages(messages), "");
  const int N = KEY_NONE;
  run_cases({{"every pair of the two buttons",
              {{0, {1, 0}, 0, KEY_UP},
               {0, {0, 0}, 0, N},
               {0, {0, 1}, 0, KEY_DOWN},
               {0, {1, 1}, 0, KEY_UP},
               {0, {0, 0}, 0, N},
               {0, {1, 1}, 0, KEY_DOWN},
               {0, {0, 1}, 0, N},
               {0, {0, 0}, 0, N}}}},
            2);
  // SDL answers 0 for a button that the device lacks, so buttons 2 and 3 read as never pressed.
  EXPECT_EQ(SDL_JoystickGetButton(joystick, 2), 0);
  EXPECT_EQ(SDL_JoystickGetButton(joystick, 3), 0);
}

// A device that fails a check is refused with its message and stays open, never read.
struct Refused {
  int axes, buttons;
  // All the joystick output expected from start-up, newline included, so a second warning would
  // fail the comparison.
  const char* message;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as Refused. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Refused& r, std::ostream* out) {
  *out << r.axes << " axes, " << r.buttons << " buttons";
}

class RefusedDevice : public testing::TestWithParam<Refused> {};

TEST_P(RefusedDevice, WarnsAndLeavesTheGameWithoutJoystick) {
  std::string messages;
  std::string why = start_with_device(GetParam().axes, GetParam().buttons, &messages);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_EQ(joystick_messages(messages), GetParam().message);
  EXPECT_EQ(use_joystick, 0);
  EXPECT_EQ(SDL_JoystickOpened(0), 1);
  // Gives the device something to report, so that the quiet input_key below comes from
  // use_joystick being 0 and not from an idle stick.
  virtual_joystick::set_button(0, 1);
  if (GetParam().axes > 0) virtual_joystick::set_axis(0, LEFT);
  poll_input();
  JoystickMemory memory{};
  poll_joystick(memory);
  EXPECT_EQ(input_key, KEY_NONE);
  // An accepted pad would have stored 1 here, so the zero shows that poll_joystick left before
  // recording any reading.
  EXPECT_EQ(memory.last_button0, 0);
  EXPECT_EQ(any_joystick_button(), 0);
}

// The device with no axis and one button fails both checks but gets only the message about axes:
// that check comes first and ends the matter.
INSTANTIATE_TEST_SUITE_P(Joystick, RefusedDevice,
                         testing::Values(Refused{2, 1, "Joystick doesn't have enough buttons!\n"},
                                         Refused{0, 4, "Joystick doesn't have enough axes!\n"},
                                         Refused{0, 1, "Joystick doesn't have enough axes!\n"}),
                         [](const testing::TestParamInfo<Refused>& info) {
                           // Gives names such as "2Axes1Buttons". GoogleTest allows only letters,
                           // digits and underscores in them.
                           return std::to_string(info.param.axes) + "Axes" +
                                  std::to_string(info.param.buttons) + "Buttons";
                         });

TEST(Joystick, NoDeviceOnlyWarnsAndEveryJoystickStepStandsAside) {
  std::string messages = harness::capture_stderr([] { harness::start_game(false); });
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is plugged in";
  EXPECT_EQ(joystick_messages(messages), "Warning - No joysticks.\n");
  EXPECT_EQ(use_joystick, 0);
  EXPECT_EQ(joystick, nullptr);
  EXPECT_EQ(any_joystick_button(), 0);
  long naps = 0;
  // Both kinds of sleep are counted, so 0 means that the wait returned at once; with an accepted
  // pad and nothing held it sleeps once.
  harness::each_frame([&](long) { naps++; }, [&](unsigned) { naps++; });
  harness::push_key(KEY_A);
  wait_joystick_release();
  EXPECT_EQ(naps, 0);
  JoystickMemory memory{};
  poll_input();  // the wait left the key in the queue
  poll_joystick(memory);
  EXPECT_EQ(input_key, KEY_A);
}

// The axis is remembered as its raw reading, not as a direction, and buttons 2 and 3 as their sum:
// 2 while both are down, then 1. The stick is past the neutral band in both frames, so
// repeat_phase goes from 0, a frame that may move, to 1, a silent one.
TEST_F(FourButtonPad, MemoryKeepsTheFramesReadings) {
  JoystickMemory memory{};
  // The returned key is ignored here, so the last 0, the expected key, has no effect.
  run_frame(memory, {-20000, {1, 1, 1, 1}, 0, 0}, 4);
  EXPECT_EQ(memory.last_axis, -20000);
  EXPECT_EQ(memory.last_button0, 1);
  EXPECT_EQ(memory.last_button1, 1);
  EXPECT_EQ(memory.last_buttons23, 2);
  EXPECT_EQ(memory.repeat_phase, 0);
  run_frame(memory, {-20000, {0, 0, 0, 1}, 0, 0}, 4);
  EXPECT_EQ(memory.last_buttons23, 1);
  EXPECT_EQ(memory.repeat_phase, 1);
}
