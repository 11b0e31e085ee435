/** @file cursor_test.cpp  The four mouse cursors: their stored pictures, the cursors made from
 *  them, and the one that a pointer motion shows in and out of a game. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/board.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "support/harness.h"

namespace {
// X black, o white, . transparent; row 0 at the top, column 0 at the left.
const char* const PICTURES[CURSOR_COUNT][16] = {
    {"................", "................", "................", "................",
     "................", "................", "................", "........oooooo..",
     ".......oXXXXXXo.", ".......oXXXXXo..", ".......oXXXXo...", ".......oXXXXXo..",
     ".......oXXoXXXo.", ".......oXo.oXXXo", "........o...oXXo", ".............oo."},
    {"................", "................", "................", "................",
     "................", "..........o..o..", ".........oXooXo.", "........oXooXo..",
     ".......oXooXo...", "........oXooXo..", ".........oXooXo.", "..........o..o..",
     "................", "................", "................", "................"},
    {"................", "................", "................", "................",
     "................", "..o..o..........", ".oXooXo.........", "..oXooXo........",
     "...oXooXo.......", "..oXooXo........", ".oXooXo.........", "..o..o..........",
     "................", "................", "................", "................"},
    {"......oXo.......", ".....oXXXo......", "....oXoXoXo.....", ".....o.o.o......",
     "......oXo.......", "......oXo.......", ".......o........", "......oXo.......",
     ".......o........", "......oXo.......", "......oXo.......", ".....o.o.o......",
     "....oXoXoXo.....", ".....oXXXo......", "......oXo.......", ".......o........"},
};

// One row of a cursor as a picture; `lowest_first` says which bit of a byte is leftmost.
std::string picture_row(const unsigned char* image, const unsigned char* mask, int row,
                        bool lowest_first) {
  std::string out;
  for (int col = 0; col < 16; col++) {
    int byte = 2 * row + col / 8;
    int bit = lowest_first ? col % 8 : 7 - col % 8;
    bool black = (image[byte] >> bit) & 1, shown = (mask[byte] >> bit) & 1;
    out += !shown ? (black ? '!' : '.') : (black ? 'X' : 'o');  // '!' is never allowed
  }
  return out;
}

// The library makes cursors only with a real window system: these tests run in an X server
// of their own, which tests/e2e/with-xvfb starts for each of them (see tests/CMakeLists.txt).
class CursorsOnX : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == 0) GTEST_SKIP() << "no X server: run me in with-xvfb";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    harness::start_game(false);
    drain_window_events();
  }

  // Moves the pointer and lets the game poll, as one frame of a loop does.
  SDL_Cursor* shown_after_motion(int x, int y) {
    harness::push_motion(x, y);
    poll_input();
    return SDL_GetCursor();
  }

 private:
  // Mapping the window can bring events of its own; they must not follow the test's motion.
  void drain_window_events() {
    SDL_Event e;
    for (int quiet = 0; quiet < 5;) {
      SDL_Delay(10);
      quiet = SDL_PollEvent(&e) ? 0 : quiet + 1;
    }
  }
};
}  // namespace

TEST(Cursors, StoredBitmapsShowThePictures) {
  for (int i = 0; i < CURSOR_COUNT; i++)
    for (int row = 0; row < 16; row++)
      EXPECT_EQ(picture_row(cursor_image_bits[i], cursor_mask_bits[i], row, true), PICTURES[i][row])
          << "cursor " << i << ", row " << row;
}

TEST_F(CursorsOnX, CursorsAreMadeWithTheBitsReversedAndTheHotSpotInTheMiddle) {
  for (int i = 0; i < CURSOR_COUNT; i++) {
    ASSERT_NE(cursors[i], nullptr) << "cursor " << i;
    EXPECT_EQ(cursors[i]->area.w, 16);
    EXPECT_EQ(cursors[i]->area.h, 16);
    EXPECT_EQ(cursors[i]->hot_x, 8);
    EXPECT_EQ(cursors[i]->hot_y, 8);
    // The library takes the highest bit as the leftmost pixel.
    for (int row = 0; row < 16; row++)
      EXPECT_EQ(picture_row(cursors[i]->data, cursors[i]->mask, row, false), PICTURES[i][row])
          << "cursor " << i << ", row " << row;
  }
}

TEST_F(CursorsOnX, NoCursorOfOursShowsBeforeThePointerMoves) {
  SDL_Cursor* shown = SDL_GetCursor();
  for (int i = 0; i < CURSOR_COUNT; i++) EXPECT_NE(shown, cursors[i]) << "cursor " << i;
}

TEST_F(CursorsOnX, MotionPicksTheCursorByZone) {
  struct Case {
    int in_game, man, x, y, cursor;
  };
  const Case cases[] = {
      // The title screen shows the pointer everywhere.
      {0, 5, 100, 100, CURSOR_POINTER},
      {0, 5, 100, 560, CURSOR_POINTER},
      {0, 5, 400, 610, CURSOR_POINTER},
      // In a game: the board area, whatever x.
      {1, 5, 0, 0, CURSOR_GRAB_THROW},
      {1, 0, 479, 527, CURSOR_GRAB_THROW},
      {1, 9, 260, 300, CURSOR_GRAB_THROW},
      // The man's band, column 0 (him at x 16 to 30).
      {1, 0, 15, 528, CURSOR_WALK_LEFT},
      {1, 0, 16, 528, CURSOR_POINTER},
      {1, 0, 30, 540, CURSOR_POINTER},
      {1, 0, 31, 540, CURSOR_WALK_RIGHT},
      // Column 5 (x 256 to 270), down into the status panel.
      {1, 5, 0, 575, CURSOR_WALK_LEFT},
      {1, 5, 255, 576, CURSOR_WALK_LEFT},
      {1, 5, 256, 600, CURSOR_POINTER},
      {1, 5, 270, 623, CURSOR_POINTER},
      {1, 5, 271, 623, CURSOR_WALK_RIGHT},
      // Column 9 (x 448 to 462).
      {1, 9, 447, 560, CURSOR_WALK_LEFT},
      {1, 9, 448, 560, CURSOR_POINTER},
      {1, 9, 462, 560, CURSOR_POINTER},
      {1, 9, 463, 560, CURSOR_WALK_RIGHT},
      {1, 9, 479, 600, CURSOR_WALK_RIGHT},
      // Back to the title screen over the board.
      {0, 9, 300, 300, CURSOR_POINTER},
  };
  for (const Case& c : cases) {
    in_game = c.in_game;
    man_column = c.man;
    EXPECT_EQ(shown_after_motion(c.x, c.y), cursors[c.cursor])
        << "in_game " << c.in_game << ", man " << c.man << ", pointer (" << c.x << ", " << c.y
        << ")";
  }
}

TEST_F(CursorsOnX, OnlyAMotionChangesTheCursor) {
  in_game = 1;
  man_column = 5;
  ASSERT_EQ(shown_after_motion(300, 560), cursors[CURSOR_WALK_RIGHT]);
  // The man walks under the resting pointer and the game ends: the shape stays.
  man_column = 6;
  harness::push_key(KEY_RIGHT);
  harness::push_click(300, 560);
  poll_input();
  EXPECT_EQ(SDL_GetCursor(), cursors[CURSOR_WALK_RIGHT]);
  in_game = 0;
  poll_input();
  EXPECT_EQ(SDL_GetCursor(), cursors[CURSOR_WALK_RIGHT]);
  EXPECT_EQ(shown_after_motion(300, 560), cursors[CURSOR_POINTER]);
}
