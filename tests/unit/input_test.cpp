/** @file input_test.cpp  Keys and clicks as the library delivers them, turned into the one key
 *  code of a frame: what wins within a frame, and every border of the mouse zones. */
#include <gtest/gtest.h>

#include <vector>

#include "game/board.h"
#include "media/input.h"
#include "support/harness.h"

namespace {
// The wheel is pushed as clicks of buttons 4 and 5, so it takes the same path through the tests as
// a real button.
constexpr int MIDDLE = SDL_BUTTON_MIDDLE, RIGHT_BUTTON = SDL_BUTTON_RIGHT, WHEEL_UP = 4,
              WHEEL_DOWN = 5;

void push_event_of_type(Uint8 type) {
  SDL_Event e{};
  e.type = type;
  // A release names a key too, so a poll that took it for a press would have a key to report
  // instead of KEY_NONE.
  if (type == SDL_KEYUP) e.key.keysym.sym = SDLK_z;
  SDL_PushEvent(&e);
}

// What arrives within one frame, in order.
struct Input {
  // The kind decides what the numbers mean: a is the key code for KEY and the event type for
  // OTHER, while CLICK and MOTION read a and b as x and y. The button matters to CLICK alone.
  enum Kind { KEY, CLICK, MOTION, OTHER } kind;
  int a = 0, b = 0, button = SDL_BUTTON_LEFT;
};

void deliver(const Input& in) {
  switch (in.kind) {
    case Input::KEY: harness::push_key(in.a); break;
    case Input::CLICK: harness::push_click(in.a, in.b, in.button); break;
    case Input::MOTION: harness::push_motion(in.a, in.b); break;
    case Input::OTHER: push_event_of_type(static_cast<Uint8>(in.a)); break;
  }
}

Input key(int sym) { return {Input::KEY, sym}; }
Input click(int x, int y, int button = SDL_BUTTON_LEFT) { return {Input::CLICK, x, y, button}; }
Input motion(int x, int y) { return {Input::MOTION, x, y}; }
Input other(int type) { return {Input::OTHER, type}; }

class KeysAndClicks : public testing::Test {
 protected:
  // Runs before each test, so the title screen test can clear in_game without touching the others.
  void SetUp() override {
    harness::start_game(false);
    in_game = 1;
  }
  // Plays one frame: the man's column is set first because the click zones depend on it, then the
  // whole list is queued before a single poll. An empty list still polls, which shows whether an
  // old code is cleared.
  int frame(int man, const std::vector<Input>& inputs) {
    man_column = man;
    for (const Input& in : inputs) deliver(in);
    poll_input();
    return input_key;
  }
};
}  // namespace

// The last event that means an action wins. One that means none, such as a motion, a release or a
// click on the man himself, leaves an earlier code standing instead of clearing it.
TEST_F(KeysAndClicks, LaterEventsOverwriteEarlierOnesAndOthersAreIgnored) {
  struct Case {
    const char* name;
    int man;
    std::vector<Input> inputs;
    int expected;
  };
  // The man in column 4 stands over x 208 to 222 of the band.
  const Case cases[] = {
      {"nothing happened", 4, {}, KEY_NONE},
      {"two keys: the second", 4, {key(KEY_Z), key(KEY_A)}, KEY_A},
      {"a key, then a click on the man: the key", 4, {key(KEY_Z), click(215, 550)}, KEY_Z},
      {"a key, then a click beside him: the click", 4, {key(KEY_Z), click(100, 550)}, KEY_LEFT},
      {"a click, then a key: the key", 4, {click(10, 10), key(KEY_P)}, KEY_P},
      {"any key at all", 4, {key(SDLK_F1)}, SDLK_F1},
      {"a motion is no action", 4, {motion(10, 10)}, KEY_NONE},
      {"a key, then a motion", 4, {key(KEY_K), motion(300, 560)}, KEY_K},
      {"a key release", 4, {other(SDL_KEYUP)}, KEY_NONE},
      {"a key, then its release", 4, {key(KEY_L), other(SDL_KEYUP)}, KEY_L},
      {"a button release", 4, {other(SDL_MOUSEBUTTONUP)}, KEY_NONE},
      {"the window's quit request", 4, {other(SDL_QUIT)}, KEY_NONE},
      {"a joystick event", 4, {key(KEY_Q), other(SDL_JOYBUTTONDOWN)}, KEY_Q},
  };
  // The frames follow one another without a restart, so a code left over from the case before
  // would show up here.
  for (const Case& c : cases) EXPECT_EQ(frame(c.man, c.inputs), c.expected) << c.name;
  // The last case above ended with KEY_Q, so this empty frame must clear a real code.
  EXPECT_EQ(frame(4, {}), KEY_NONE) << "a code lasts one frame";
}

// In the band below the board the man covers 15 pixels, from 48 * column + 16 to 48 * column + 30;
// for column 5 that is 240 + 16 = 256 to 270. A click left of them walks left, right of them walks
// right, and on them does nothing. Over the board the button alone decides, whatever the column.
TEST_F(KeysAndClicks, ClicksFollowTheZonesAroundTheMan) {
  struct Case {
    int man, x, y, button, expected;
  };
  const int N = KEY_NONE;
  // The cases stand on both sides of each border, so a zone shifted by one pixel fails. The man's
  // pixels set the border, not his cell: column 5 starts at x 240, yet 240 to 255 still walk left.
  const Case cases[] = {
      // Man in column 0: he covers x 16 to 30.
      {0, 0, 528, SDL_BUTTON_LEFT, KEY_LEFT},
      {0, 15, 528, SDL_BUTTON_LEFT, KEY_LEFT},
      {0, 16, 528, SDL_BUTTON_LEFT, N},
      {0, 30, 528, SDL_BUTTON_LEFT, N},
      {0, 31, 528, SDL_BUTTON_LEFT, KEY_RIGHT},
      {0, 479, 575, SDL_BUTTON_LEFT, KEY_RIGHT},
      // Column 5: x 256 to 270.
      {5, 0, 540, SDL_BUTTON_LEFT, KEY_LEFT},
      {5, 240, 540, SDL_BUTTON_LEFT, KEY_LEFT},
      {5, 255, 540, SDL_BUTTON_LEFT, KEY_LEFT},
      {5, 256, 540, SDL_BUTTON_LEFT, N},
      {5, 270, 540, SDL_BUTTON_LEFT, N},
      {5, 271, 540, SDL_BUTTON_LEFT, KEY_RIGHT},
      {5, 287, 540, SDL_BUTTON_LEFT, KEY_RIGHT},
      // Column 9: x 448 to 462.
      {9, 447, 560, SDL_BUTTON_LEFT, KEY_LEFT},
      {9, 448, 560, SDL_BUTTON_LEFT, N},
      {9, 462, 560, SDL_BUTTON_LEFT, N},
      {9, 463, 560, SDL_BUTTON_LEFT, KEY_RIGHT},
      {9, 479, 560, SDL_BUTTON_LEFT, KEY_RIGHT},
      // The board ends at y 527, whatever the column.
      {5, 260, 527, SDL_BUTTON_LEFT, KEY_DOWN},
      {5, 260, 528, SDL_BUTTON_LEFT, N},
      {5, 100, 527, SDL_BUTTON_LEFT, KEY_DOWN},
      {5, 100, 528, SDL_BUTTON_LEFT, KEY_LEFT},
      {0, 0, 0, SDL_BUTTON_LEFT, KEY_DOWN},
      {9, 479, 300, SDL_BUTTON_LEFT, KEY_DOWN},
      // The status panel belongs to the man's band.
      {5, 100, 576, SDL_BUTTON_LEFT, KEY_LEFT},
      {5, 260, 600, SDL_BUTTON_LEFT, N},
      {5, 400, 623, SDL_BUTTON_LEFT, KEY_RIGHT},
      // Every other button throws over the board and walks like the left one in the band.
      {5, 260, 527, MIDDLE, KEY_UP},
      {5, 260, 527, RIGHT_BUTTON, KEY_UP},
      {5, 0, 0, WHEEL_UP, KEY_UP},
      {5, 479, 100, WHEEL_DOWN, KEY_UP},
      {5, 255, 528, MIDDLE, KEY_LEFT},
      {5, 271, 528, RIGHT_BUTTON, KEY_RIGHT},
      {5, 256, 600, WHEEL_UP, N},
      {5, 100, 623, WHEEL_UP, KEY_LEFT},
      {5, 300, 576, WHEEL_DOWN, KEY_RIGHT},
  };
  // Each case is a frame with a single click, so column, position and button alone decide the
  // code.
  for (const Case& c : cases)
    EXPECT_EQ(frame(c.man, {click(c.x, c.y, c.button)}), c.expected)
        << "man " << c.man << ", click (" << c.x << ", " << c.y << ") button " << c.button;
}

TEST_F(KeysAndClicks, ClicksCountTheSameOnTheTitleScreen) {
  // SetUp put the game in play; clearing this must change neither the zones nor the man's column
  // they are measured from.
  in_game = 0;
  EXPECT_EQ(frame(5, {click(100, 100)}), KEY_DOWN);
  EXPECT_EQ(frame(5, {click(100, 560)}), KEY_LEFT);
  // x 260 lies on the man in column 5, so the click gives no code and the key is what counts.
  EXPECT_EQ(frame(5, {click(260, 560), key(KEY_SPACE)}), KEY_SPACE);
}
