/** @file moves_test.cpp  Grab and throw on column fixtures: what the column and the man's hands
 *  hold afterwards, the points, the line, the level end, the sounds and the screen. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "game/moves.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "support/scripted_game.h"
#include "support/sound_fixture.h"

namespace {
constexpr int COLUMN = 4;  // the column played; 3 and 5 are its neighbours
constexpr const char* EMPTY_COLUMN = "...........";
enum Move { GRAB, THROW };

// Columns are written row 0 first (the top), eleven cells; the man stands under row 10.
// '1' is "red", '6' is "blue"; see the fixture letters in scripted_game.h.
struct Case {
  // Names the case in every failure message, since all cases run inside one test.
  const char* what;
  Move move;
  const char* column;
  // Kinds are the numbers that the digits in the columns stand for: 1 goes with '1', 6 with '6'.
  // Empty hands are kind 0 and count 0.
  int held_kind, held_count;
  const char* column_after;
  int kind_after, count_after;
  // Added to a starting score of 1000. In the table a plain group of three earns 10, six pieces
  // spread over three columns earn 100, eleven earn 500, and a group of two earns nothing though
  // it counts as a line.
  int points;
  int line;       // 1 when the move made a line
  // In the clearing cases this is the lowest occupied cell of the column once the thrown pieces
  // are in: one red under "11" begins at row 2, three reds under a blue at row 3.
  int start_row;  // where the clearing began, -1 for none
  // Compared in order as well as content. A clearing's sounds come before the throw's own, and the
  // wildcard's comes before both.
  std::vector<int> sounds;
  // Needed after a clearing, because the board cells are emptied at once while the screen still
  // shows the pieces, the thrown ones included. One red under "11" leaves an empty column that
  // shows "111".
  const char* shown = nullptr;  // what the column shows on screen, when not `column_after`
  const char* left = EMPTY_COLUMN;
  const char* right = EMPTY_COLUMN;
  // Set only when the clearing spreads into a neighbour. Otherwise the neighbour must come out
  // exactly as it went in.
  const char* left_after = nullptr;  // nullptr: as before
  const char* right_after = nullptr;
};

constexpr int GOT = SOUND_GOT, THROWN = SOUND_THROW, GRABBED = SOUND_GRAB, BUZZ = SOUND_BUZZER;

// Each case: what; the move, the column and the hands before; the column and the hands
// after, the points, the line, the row the clearing began at, the sounds; then, where they
// matter, what the column shows and the neighbour columns before and after.
// clang-format off
const Case cases[] = {
    // Grabs.
    {"grab from an empty column",
     GRAB, EMPTY_COLUMN, 0, 0,    EMPTY_COLUMN, 0, 0,   0, 0, -1, {BUZZ}},
    {"grab stops at a hole",
     GRAB, ".......1.11", 0, 0,   ".......1...", 1, 2,  0, 0, -1, {GRABBED}},
    {"grab under a lowest wildcard",
     GRAB, "........11W", 0, 0,   "........11W", 0, 0,  0, 0, -1, {BUZZ}},
    {"grab under a lowest bomb",
     GRAB, "..........X", 1, 1,   "..........X", 1, 1,  0, 0, -1, {BUZZ}},
    {"grab of another kind than held",
     GRAB, ".........66", 1, 1,   ".........66", 1, 1,  0, 0, -1, {BUZZ}},
    {"grab adds to what is held",
     GRAB, ".......6111", 1, 2,   ".......6...", 1, 5,  0, 0, -1, {GRABBED}},
    {"grab stops at a special piece",
     GRAB, "......W1111", 0, 0,   "......W....", 1, 4,  0, 0, -1, {GRABBED}},
    {"grab takes a whole column",
     GRAB, "22222222222", 0, 0,   EMPTY_COLUMN, 2, 11,  0, 0, -1, {GRABBED}},
    {"grab of one under a hole",
     GRAB, "1.........1", 0, 0,   "1..........", 1, 1,  0, 0, -1, {GRABBED}},
    {"grab of a gem of the wide levels",
     GRAB, "........788", 0, 0,   "........7..", 8, 2,  0, 0, -1, {GRABBED}},
    // Throws.
    {"throw with empty hands",
     THROW, "11.........", 0, 0,  "11.........", 0, 0,  0, 0, -1, {BUZZ}},
    {"one red under red, red",
     THROW, "11.........", 1, 1,  EMPTY_COLUMN, 0, 0,   10, 1, 2, {GOT, THROWN},
     "111........"},
    {"one red under red, blue: stacked",
     THROW, "61.........", 1, 1,  "611........", 0, 0,  0, 0, -1, {THROWN}},
    {"one red under red, hole, red: a line without points",
     THROW, "1.1........", 1, 1,  "1..........", 0, 0,  0, 1, 3, {GOT, THROWN},
     "1.11......."},
    {"two reds under a single red",
     THROW, "1..........", 1, 2,  EMPTY_COLUMN, 0, 0,   10, 1, 2, {GOT, THROWN},
     "111........"},
    {"two reds under a wildcard",
     THROW, "W..........", 1, 2,  EMPTY_COLUMN, 0, 0,   100, 1, 2, {SOUND_WILDCARD, GOT, THROWN},
     "W11........"},
    {"one red under a bomb with blue above: stacked",
     THROW, "6X.........", 1, 1,  "6X1........", 0, 0,  0, 0, -1, {THROWN}},
    {"one red under a wildcard with blue above: stacked",
     THROW, "6W.........", 1, 1,  "6W1........", 0, 0,  0, 0, -1, {THROWN}},
    {"one red under red with a wildcard above",
     THROW, "W1.........", 1, 1,  EMPTY_COLUMN, 0, 0,   100, 1, 2, {SOUND_WILDCARD, GOT, THROWN},
     "W11........"},
    {"three reds under blue: the blue stays",
     THROW, "6..........", 1, 3,  "6..........", 0, 0,  10, 1, 3, {GOT, THROWN},
     "6111......."},
    {"one red at an empty column",
     THROW, EMPTY_COLUMN, 1, 1,   "1..........", 0, 0,  0, 0, -1, {THROWN}},
    {"three reds at an empty column",
     THROW, EMPTY_COLUMN, 1, 3,   EMPTY_COLUMN, 0, 0,   10, 1, 2, {GOT, THROWN},
     "111........"},
    {"twelve reds at an empty column: the twelfth is lost",
     THROW, EMPTY_COLUMN, 1, 12,  EMPTY_COLUMN, 0, 0,   500, 1, 10, {GOT, THROWN},
     "11111111111"},
    {"one red under a blue in row 9 just fits",
     THROW, ".........6.", 1, 1,  ".........61", 0, 0,  0, 0, -1, {THROWN}},
    {"two reds under a blue in row 8 just fit",
     THROW, "........6..", 1, 2,  "........611", 0, 0,  0, 0, -1, {THROWN}},
    {"two reds over a blue in row 9: refused",
     THROW, ".........6.", 1, 2,  ".........6.", 1, 2,  0, 0, -1, {}},
    {"two reds over a red in row 9: one is lost",
     THROW, ".........1.", 1, 2,  EMPTY_COLUMN, 0, 0,   0, 1, 10, {GOT, THROWN},
     ".........11"},
    {"three blues at a full column: the red at the bottom is cleared",
     THROW, "..........1", 6, 3,  EMPTY_COLUMN, 0, 0,   0, 1, 10, {GOT, THROWN},
     "..........1"},
    {"three blues at a full column: its red group is cleared",
     THROW, "6.....1..11", 6, 3,  "6.....1....", 0, 0,  0, 1, 10, {GOT, THROWN},
     "6.....1..11"},
    {"three in a row across columns but no match: nothing cleared",
     THROW, "61.........", 1, 1,  "611........", 0, 0,  0, 0, -1, {THROWN},
     nullptr, "..1........", "..1........"},
    {"a match clears sideways too",
     THROW, "11.........", 1, 1,  EMPTY_COLUMN, 0, 0,   100, 1, 2, {GOT, THROWN},
     "111........", "..1........", "..11.......", EMPTY_COLUMN, EMPTY_COLUMN},
};
// clang-format on

using Moves = harness::WithSounds;

// The glyphs of `value` left-aligned in a number field.
bool shows_number(int x, int y, int value) {
  // Each digit is a 16 by 16 glyph taken from IMG_NUMBERS at 16 times its value: for 1010 the
  // glyphs at offsets 16, 0, 16, 0 are looked for at x, x + 16, x + 32 and x + 48. What follows
  // the last digit is not checked.
  std::string digits = std::to_string(value);
  for (size_t i = 0; i < digits.size(); i++)
    if (!harness::area_shows_image(x + 16 * static_cast<int>(i), y, IMG_NUMBERS,
                                   16 * (digits[i] - '0'), 0, 16, 16))
      return false;
  return true;
}

// Compares all ROWS cells with the screen, holes included, so `cells` needs one letter for each
// row. Row 0 is at the top of the screen and a cell is 48 pixels square.
void expect_column_shows(int column, const std::string& cells, const std::string& what) {
  for (int r = 0; r < ROWS; r++)
    EXPECT_TRUE(harness::cell_shows_tile(48 * column, 48 * r, scripted::kind_of(cells[r])))
        << what << ": column " << column << ", row " << r << " should show " << cells[r];
}
}  // namespace

// Runs each move on a fresh column with known hands and compares everything it may change. A grab
// takes the run of equal gems at the bottom: from ".......1.11" it gets two and leaves the red
// above the hole. A throw puts the gems under the lowest piece, so "1.1" and one red show "1.11".
// Only a match along the column sets off a clearing: three reds side by side in row 2 stay, but a
// column of three takes adjoining reds in the neighbours with it.
TEST_F(Moves, OutcomesOnColumnFixtures) {
  for (const Case& c : cases) {
    scripted::set_board(0, {});
    scripted::set_column(COLUMN - 1, c.left);
    scripted::set_column(COLUMN, c.column);
    scripted::set_column(COLUMN + 1, c.right);
    carried_kind = c.held_kind;
    carried_count = c.held_count;
    score = 1000;
    // With 2 lines made and 5 needed, a case that makes a line reaches only 3, so level_done has
    // to stay 0 throughout.
    lines = 2;
    lines_needed = 5;
    level_done = 0;
    // explosion_slot is not reset between cases, so its value is read before each move and the
    // outcome is judged relative to it.
    int slot = explosion_slot;
    // The list of sounds keeps growing, so it is emptied just before the move; otherwise the
    // sounds of earlier cases would be compared too.
    harness::sounds_played().clear();

    if (c.move == GRAB)
      grab_gems(COLUMN);
    else
      throw_gems(COLUMN);

    EXPECT_EQ(scripted::column_text(COLUMN), c.column_after) << c.what;
    EXPECT_EQ(scripted::column_text(COLUMN - 1), c.left_after ? c.left_after : c.left) << c.what;
    EXPECT_EQ(scripted::column_text(COLUMN + 1), c.right_after ? c.right_after : c.right) << c.what;
    EXPECT_EQ(carried_kind, c.kind_after) << c.what;
    EXPECT_EQ(carried_count, c.count_after) << c.what;
    EXPECT_EQ(score, 1000 + c.points) << c.what;
    EXPECT_EQ(lines, 2 + c.line) << c.what;
    EXPECT_EQ(level_done, 0) << c.what;
    EXPECT_EQ(harness::sound_ids(), c.sounds) << c.what;
    expect_column_shows(COLUMN, c.shown ? c.shown : c.column_after, c.what);
    if (c.start_row < 0) {
      EXPECT_EQ(explosion_slot, slot) << c.what << ": nothing should burst";
    } else {
      // Slots are used as a ring: the first burst of a clearing takes the slot after the
      // remembered one, and after the last slot comes slot 0.
      const Explosion& first = explosions[(slot + 1) % EXPLOSION_SLOTS];
      EXPECT_EQ(first.column, COLUMN) << c.what;
      EXPECT_EQ(first.row, c.start_row) << c.what;
      // The burst is queued but stands before its first frame, which agrees with the column still
      // showing its pieces above.
      EXPECT_EQ(first.frame, -1) << c.what;
      // The panel must already show the new totals when the throw returns, without a separate
      // redraw by the caller.
      EXPECT_TRUE(shows_number(48, 608, score)) << c.what << ": score on the panel";
      EXPECT_TRUE(shows_number(400, 592, lines)) << c.what << ": lines on the panel";
    }
    // Bursts are never played out here, so they are switched off by hand to keep them from
    // reaching into the next case.
    for (Explosion& e : explosions) e.active = 0;
  }
}

// The level's end is tested by the throw, after whatever it did: clearing, stacking, being refused
// or buzzing with empty hands all end the level once the lines suffice. With 5 needed, a line made
// at 4 gives 5 and ends it, while one made at 3 gives 4 and does not. A grab leaves level_done as
// it was, whether 0 or 1.
TEST_F(Moves, LevelEndsOnceTheLinesAreMade) {
  struct End {
    const char* what;
    Move move;
    const char* column;
    int held_count, lines_before, done_before, done_after;
    std::vector<int> sounds;
  };
  const End ends[] = {
      {"the line that reaches the need", THROW, "11.........", 1, 4, 0, 1, {GOT, THROWN}},
      {"a line short of the need", THROW, "11.........", 1, 3, 0, 0, {GOT, THROWN}},
      {"empty hands once the need is met", THROW, "11.........", 0, 5, 1, 1, {BUZZ}},
      {"empty hands with the need met still ends it", THROW, "11.........", 0, 5, 0, 1, {BUZZ}},
      {"a stacking throw past the need", THROW, "6..........", 1, 6, 0, 1, {THROWN}},
      {"a refused throw past the need", THROW, ".........6.", 2, 5, 0, 1, {}},
      {"a grab never ends the level", GRAB, "..........1", 0, 5, 0, 0, {GRABBED}},
      {"nothing sets it back", GRAB, "..........1", 0, 0, 1, 1, {GRABBED}},
  };
  for (const End& e : ends) {
    scripted::set_board(0, {});
    scripted::set_column(COLUMN, e.column);
    // GEM_BLOCK is the kind written '1' in the columns, so one of them under "11" makes the line
    // that the first two cases count on, while under "6" it only stacks.
    carried_kind = e.held_count > 0 ? GEM_BLOCK : EMPTY;
    carried_count = e.held_count;
    lines = e.lines_before;
    lines_needed = 5;
    level_done = e.done_before;
    // Emptied for each case, since the refused throw expects no sound at all.
    harness::sounds_played().clear();
    if (e.move == GRAB)
      grab_gems(COLUMN);
    else
      throw_gems(COLUMN);
    EXPECT_EQ(level_done, e.done_after) << e.what;
    EXPECT_EQ(harness::sound_ids(), e.sounds) << e.what;
  }
}
