/** @file panel_test.cpp  The status panel rows, the two icons, and the man with what he holds,
 *  checked on the screen and in the rectangles pushed to the window. */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/panel.h"
#include "support/harness.h"

namespace {
using harness::describe;
using harness::expect_number;
// 48 times 11, the row of cells just below the eleven rows of the board.
constexpr int MAN_Y = 528;

// The whole list is compared, so a missing, extra or reordered push fails as surely as a wrong
// rectangle. Callers empty the record just before the call they check.
void expect_pushes(const std::vector<Rect>& expected, const char* what) {
  const std::vector<Rect>& got = harness::pushes();
  EXPECT_TRUE(got == expected) << what << "\n  pushed:   " << describe(got)
                               << "\n  expected: " << describe(expected);
}

// A label's push and then its number field's five glyph pushes.
std::vector<Rect> labelled_row(int x, int y) {
  // For (0, 592) this gives the label at x 0 and glyphs at 48, 64, 80, 96 and 112. All five are
  // expected even for a short number, because its blanks are painted and pushed as well.
  std::vector<Rect> rects{{x, y, 48, 16}};
  for (int i = 0; i < 5; i++) rects.push_back({x + 48 + 16 * i, y, 16, 16});
  return rects;
}

// The checks below tell tiles apart on the screen, which needs their pictures to differ.
void expect_distinct(std::initializer_list<int> tiles) {
  // Draws each tile in turn into the man's first cell and checks that none of the others is
  // recognised there, so it overwrites that cell. The ASSERT leaves only this function; the
  // calling test goes on after a failure.
  for (int shown : tiles) {
    draw_tile(0, MAN_Y, shown);
    for (int other : tiles) {
      if (other == shown) continue;
      ASSERT_FALSE(harness::cell_shows_tile(0, MAN_Y, other)) << shown << " and " << other;
    }
  }
}

// Recording starts after the game does. Tests still empty the record before each call they check,
// because their own preparatory drawing is pushed too.
class StatusPanel : public testing::Test {
 protected:
  void SetUp() override {
    harness::start_game(false);
    harness::record_pushes();
  }
};
}  // namespace

TEST_F(StatusPanel, RowsDrawTheirLabelsThenTheirNumbers) {
  level = 7;
  score = 12345;
  lines = 3;
  lines_needed = 28;
  harness::pushes().clear();
  draw_level();
  expect_pushes(labelled_row(0, 592), "draw_level");
  EXPECT_TRUE(harness::area_shows_image(0, 592, IMG_LEVEL));
  // The trailing spaces are part of the check: they stand for blank glyphs that fill the field up
  // to five places.
  expect_number(48, 592, "7    ", "level");

  harness::pushes().clear();
  draw_score();
  expect_pushes(labelled_row(0, 608), "draw_score");
  EXPECT_TRUE(harness::area_shows_image(0, 608, IMG_SCORE));
  expect_number(48, 608, "12345", "score");

  harness::pushes().clear();
  draw_lines();
  // One draw_lines call paints two rows, so twelve pushes are expected: the label and number of
  // the lines made, then those of the lines needed, 16 pixels lower.
  std::vector<Rect> both = labelled_row(352, 592), need = labelled_row(352, 608);
  both.insert(both.end(), need.begin(), need.end());
  expect_pushes(both, "draw_lines");
  EXPECT_TRUE(harness::area_shows_image(352, 592, IMG_LINES));
  expect_number(400, 592, "3    ", "lines");
  EXPECT_TRUE(harness::area_shows_image(352, 608, IMG_NEED));
  expect_number(400, 608, "28   ", "need");
  // Nothing between and around the rows is touched.
  EXPECT_TRUE(harness::area_black(128, 592, 224, 32));
  // The rows start at y 592, so this strip just above the left-hand ones must stay black.
  EXPECT_TRUE(harness::area_black(0, 576, 240, 16));
}

// A value is cut to its remainder by 100000 and then written without leading zeros: 123456 shows
// 23456, 100500 shows 500 and 100000 shows a single 0. Score and lines needed are both tried, as
// each has its own field.
TEST_F(StatusPanel, NumbersKeepTheirLastFiveDigitsLeftAligned) {
  struct Case {
    int value;
    const char* shown;
  };
  constexpr Case cases[] = {{0, "0    "},     {42, "42   "},     {62, "62   "},
                            {99999, "99999"}, {100000, "0    "}, {100500, "500  "},
                            {123456, "23456"}};
  for (const Case& c : cases) {
    // A wider number first, so that blanks must be painted over it.
    score = 88888;
    draw_score();
    score = c.value;
    draw_score();
    expect_number(48, 608, c.shown, "score " + std::to_string(c.value));
    lines_needed = 88888;
    draw_lines();
    lines_needed = c.value;
    draw_lines();
    expect_number(400, 608, c.shown, "need " + std::to_string(c.value));
  }
}

// The stopwatch shows for any clock_timer other than 0, -1 included. While `warning` is set its
// picture is the first one plus drop_timer modulo 4, so 37 gives the second picture; with
// `warning` at 0 the square is black whatever drop_timer says.
TEST_F(StatusPanel, IndicatorsShowTheClockAndTheWarningCycle) {
  struct Case {
    int clock_timer, warning, drop_timer, clock_tile, warning_tile;
  };
  constexpr int W1 = TILE_WARNING1, STOP = TILE_STOPWATCH, BLACK = TILE_BLACK;
  // The fourth warning picture may repeat the second (the icon pulses), so only the
  // others need to differ from it.
  expect_distinct({BLACK, STOP, W1, W1 + 1, W1 + 2, TILE_BRICK});
  expect_distinct({BLACK, STOP, W1, W1 + 2, W1 + 3, TILE_BRICK});
  constexpr Case cases[] = {
      {0, 0, 0, BLACK, BLACK},  {50, 0, 3, STOP, BLACK},   {0, 1, 0, BLACK, W1},
      {0, 1, 1, BLACK, W1 + 1}, {0, 1, 2, BLACK, W1 + 2},  {0, 1, 3, BLACK, W1 + 3},
      {0, 1, 4, BLACK, W1},     {0, 1, 37, BLACK, W1 + 1}, {-1, 1, 6, STOP, W1 + 2},
      {1, 1, 7, STOP, W1 + 3},  {0, 0, 7, BLACK, BLACK},
  };
  for (const Case& c : cases) {
    // Something else in both squares first, so a black icon must be painted.
    draw_tile(240, 576, TILE_BRICK);
    draw_tile(288, 576, TILE_BRICK);
    clock_timer = c.clock_timer;
    warning = c.warning;
    drop_timer = c.drop_timer;
    harness::pushes().clear();
    draw_indicators();
    // Both squares are pushed on every call, even when they turn black, since that is what removes
    // an icon that has ended.
    expect_pushes({{240, 576, 48, 48}, {288, 576, 48, 48}}, "draw_indicators");
    EXPECT_TRUE(harness::cell_shows_tile(240, 576, c.clock_tile))
        << "clock_timer " << c.clock_timer;
    EXPECT_TRUE(harness::cell_shows_tile(288, 576, c.warning_tile))
        << "warning " << c.warning << ", drop_timer " << c.drop_timer;
  }
}

TEST_F(StatusPanel, QuietIndicatorsClearTheOverlapOfThePauseLabel) {
  // The label starts at x 216 and the first icon square at 240, so the indicators paint over all
  // but its leftmost 24 pixels.
  draw_image(IMG_PAUSED, 216, 576);
  clock_timer = 0;
  warning = 0;
  draw_indicators();
  // The two icon squares side by side, x 240 to 335.
  EXPECT_TRUE(harness::area_black(240, 576, 96, 48));
  // The part left of the icons has to survive, which shows that the indicators clear their own
  // squares and not the whole label.
  EXPECT_TRUE(harness::area_shows_image(216, 576, IMG_PAUSED, 0, 0, 24, 16));
}

// The three cells go out as one rectangle, cut at the screen's edges: column 5 gives x 192 and
// width 144, column 0 loses its left cell and column 9 its right one, leaving a width of 96.
TEST_F(StatusPanel, EraseManBlackensHisThreeCellsClippedToTheScreen) {
  struct Case {
    int column;
    Rect pushed;
  };
  constexpr Case cases[] = {
      {0, {0, MAN_Y, 96, 48}}, {5, {192, MAN_Y, 144, 48}}, {9, {384, MAN_Y, 96, 48}}};
  expect_distinct({TILE_BLACK, TILE_BRICK});
  for (const Case& c : cases) {
    // A full row of bricks makes both errors visible: a cell that should be black but is not, and
    // a cell blackened beyond the three.
    for (int col = 0; col < COLUMNS; col++) draw_tile(48 * col, MAN_Y, TILE_BRICK);
    harness::pushes().clear();
    erase_man(c.column);
    expect_pushes({c.pushed}, "erase_man");
    for (int col = 0; col < COLUMNS; col++) {
      bool erased = col >= c.column - 1 && col <= c.column + 1;
      EXPECT_TRUE(harness::cell_shows_tile(48 * col, MAN_Y, erased ? TILE_BLACK : TILE_BRICK))
          << "man in column " << c.column << ", cell " << col;
    }
  }
}

// Up to two gems are held at the sides, the right one first, and his face shows. From three on a
// gem covers his own cell, and four look the same as three. Only man_happy equal to 1 gives the
// happy face; 0 and 2 both give the sad one.
TEST_F(StatusPanel, ManShowsHisFaceAndWhatHeHolds) {
  constexpr int OFF = -1, KEPT = TILE_BRICK, P = GEM_DIAMOND, HAPPY = TILE_HAPPY, SAD = TILE_SAD;
  expect_distinct({KEPT, P, HAPPY, SAD});
  struct Case {
    int column, count, happy;
    int left, own, right;     // tiles shown; OFF lies off the screen, KEPT was not drawn
    // The order depends on the count: his own cell, right, left for up to two gems, but right,
    // left, own from three on. Two gems in column 4 give 192, 240, 144, and three give 240, 144,
    // 192. Cells off the screen are not pushed at all.
    std::vector<int> pushed;  // x of each 48x48 push, in order
  };
  const Case cases[] = {
      {0, 0, 1, OFF, HAPPY, KEPT, {0}},      {0, 1, 1, OFF, HAPPY, P, {0, 48}},
      {0, 2, 0, OFF, SAD, P, {0, 48}},       {0, 3, 1, OFF, P, P, {48, 0}},
      {0, 4, 0, OFF, P, P, {48, 0}},         {4, 0, 0, KEPT, SAD, KEPT, {192}},
      {4, 1, 1, KEPT, HAPPY, P, {192, 240}}, {4, 2, 1, P, HAPPY, P, {192, 240, 144}},
      {4, 2, 2, P, SAD, P, {192, 240, 144}}, {4, 3, 1, P, P, P, {240, 144, 192}},
      {9, 0, 1, KEPT, HAPPY, OFF, {432}},    {9, 1, 0, KEPT, SAD, OFF, {432}},
      {9, 2, 1, P, HAPPY, OFF, {432, 384}},  {9, 3, 0, P, P, OFF, {384, 432}},
      {9, 4, 1, P, P, OFF, {384, 432}},
  };
  for (const Case& c : cases) {
    // The bricks show that draw_man paints only the cells it needs: with empty hands both
    // neighbours keep theirs, so gems drawn earlier at his sides would stay until something else
    // erases them.
    for (int col = 0; col < COLUMNS; col++) draw_tile(48 * col, MAN_Y, TILE_BRICK);
    carried_count = c.count;
    carried_kind = c.count > 0 ? P : EMPTY;
    man_happy = c.happy;
    harness::pushes().clear();
    draw_man(c.column);
    std::string what = "man in column " + std::to_string(c.column) + " holding " +
                       std::to_string(c.count) + ", man_happy " + std::to_string(c.happy);
    std::vector<Rect> expected;
    for (int x : c.pushed) expected.push_back({x, MAN_Y, 48, 48});
    expect_pushes(expected, what.c_str());
    const int shown[3] = {c.left, c.own, c.right};
    for (int i = 0; i < 3; i++) {
      int col = c.column - 1 + i;
      // Skipped because for column 0 or 9 this cell would be column -1 or 10, where there is
      // nothing to compare.
      if (shown[i] == OFF) continue;
      EXPECT_TRUE(harness::cell_shows_tile(48 * col, MAN_Y, shown[i])) << what << ", cell " << col;
    }
    // The rest of the row must be untouched, whatever he holds.
    for (int col = 0; col < COLUMNS; col++) {
      if (col >= c.column - 1 && col <= c.column + 1) continue;
      EXPECT_TRUE(harness::cell_shows_tile(48 * col, MAN_Y, KEPT)) << what << ", cell " << col;
    }
  }
}
