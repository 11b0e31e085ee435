/** @file board_test.cpp  The piece generator's draws, the man's mood and the set-up of every
 *  level: the rows it fills, the lines it asks for, what it resets and what it draws. */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/board.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "support/scripted_game.h"

namespace {

class Board : public testing::Test {
 protected:
  void SetUp() override { harness::start_game(false); }
};
}  // namespace

TEST_F(Board, PiecesFollowTheDrawsOfEveryLevelBand) {
  constexpr int PIECES = 20000;
  for (int lvl : {1, 7, 14, 15, 20, 21, 30}) {
    scripted::PieceReplay expected(1234u + static_cast<unsigned>(lvl), 4 * PIECES + 1);
    level = lvl;
    std::array<int, 12> seen{};
    for (int i = 0; i < PIECES; i++) {
      int kind = random_piece();
      ASSERT_EQ(kind, expected.piece(lvl)) << "level " << lvl << ", piece " << i;
      seen[kind]++;
    }
    // The generator took exactly the draws it should have: the next one is ours.
    EXPECT_EQ(std::rand(), expected.draw()) << "level " << lvl;
    for (int kind : {BOMB, CLOCK, WILDCARD}) EXPECT_GT(seen[kind], 0) << "level " << lvl;
    if (lvl < 15) {
      for (int kind : {EMPTY, GEM_DOT, GEM_BLUE, GEM_FUJI, GEM_TRIANGLE})
        EXPECT_EQ(seen[kind], 0) << "level " << lvl << " made kind " << kind;
      // About 39/160 of the pieces each.
      for (int kind = GEM_BLOCK; kind <= GEM_DISC; kind++)
        EXPECT_NEAR(seen[kind], PIECES * 39 / 160, PIECES / 40) << "level " << lvl;
    } else {
      for (int kind = EMPTY; kind <= LAST_GEM; kind++)
        EXPECT_NEAR(seen[kind], PIECES * 39 / 360, PIECES / 60) << "level " << lvl;
    }
    EXPECT_NEAR(seen[BOMB] + seen[CLOCK] + seen[WILDCARD], PIECES / 40, PIECES / 150);
  }
}

TEST_F(Board, ManIsHappyOnlyWithTheThreeBottomRowsEmpty) {
  struct Case {
    int column, row, kind, happy;
  };
  constexpr Case cases[] = {
      {-1, 0, EMPTY, 1},  // an empty board
      {0, 0, GEM_BLOCK, 1}, {9, 7, GEM_TRIANGLE, 1}, {4, 7, BOMB, 1},      {0, 8, GEM_BLOCK, 0},
      {9, 8, GEM_DISC, 0},  {5, 9, GEM_DOT, 0},      {0, 10, WILDCARD, 0}, {9, 10, CLOCK, 0},
  };
  for (const Case& c : cases) {
    scripted::set_board(0, {});
    if (c.column >= 0) board[c.row][c.column] = c.kind;
    man_happy = 7;  // neither face: the test must set it either way
    update_man_mood();
    EXPECT_EQ(man_happy, c.happy) << "kind " << c.kind << " at column " << c.column << ", row "
                                  << c.row;
  }
}

TEST_F(Board, EveryLevelStartsWithItsRowsAndLines) {
  struct Start {
    int level, last_filled_row, lines_needed;
  };
  constexpr Start starts[] = {
      {1, 1, 5},   {2, 2, 8},   {3, 3, 11},  {4, 4, 14},  {5, 5, 17},  {6, 6, 20},  {7, 7, 23},
      {8, 8, 26},  {9, 9, 29},  {10, 9, 32}, {11, 9, 35}, {12, 9, 38}, {13, 9, 41}, {14, 9, 44},
      {15, 6, 47}, {16, 7, 50}, {17, 8, 53}, {18, 9, 56}, {19, 9, 59}, {20, 9, 62}, {21, 9, 65},
  };
  for (const Start& s : starts) {
    std::string what = "level " + std::to_string(s.level);
    // Leftovers of a level before, which the set-up must clear or must leave alone.
    scripted::set_board(0,
                        {"1111111111", "2222222222", "", "", "", "", "", "", "", "", "3333333333"});
    level_done = carried_kind = carried_count = clock_timer = warning = drops_armed = 1;
    man_happy = 5;
    lines = 9;
    score = 4321;
    man_column = 3;
    drop_timer = 77;
    game_done = 1;
    for (int c = 0; c < COLUMNS; c++) draw_tile(48 * c, 528, TILE_BRICK);

    scripted::PieceReplay expected(99u + static_cast<unsigned>(s.level), 500);
    level = s.level;
    harness::record_pushes();
    start_level();

    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) {
        int want = r <= s.last_filled_row ? expected.piece(s.level) : EMPTY;
        ASSERT_EQ(board[r][c], want) << what << ", column " << c << ", row " << r;
        EXPECT_TRUE(harness::cell_shows_tile(48 * c, 48 * r, want))
            << what << ", column " << c << ", row " << r;
      }
    EXPECT_EQ(std::rand(), expected.draw()) << what << ": one draw too many or too few";
    EXPECT_EQ(lines_needed, s.lines_needed) << what;
    EXPECT_EQ(lines, 0) << what;
    for (int v : {level_done, carried_kind, carried_count, clock_timer, warning, drops_armed})
      EXPECT_EQ(v, 0) << what;
    bool low_pieces = false;
    for (int r = 8; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) low_pieces |= board[r][c] != EMPTY;
    EXPECT_EQ(man_happy, low_pieces ? 0 : 1) << what;
    EXPECT_EQ(score, 4321) << what;
    EXPECT_EQ(man_column, 3) << what;
    EXPECT_EQ(drop_timer, 77) << what;
    EXPECT_EQ(game_done, 1) << what;
    for (int c = 0; c < COLUMNS; c++)
      EXPECT_TRUE(harness::cell_shows_tile(48 * c, 528, TILE_BRICK)) << what << ": man row";

    // The cells row by row, then score, lines, need, the two icons and the level.
    const std::vector<Rect>& pushed = harness::pushes();
    ASSERT_GE(pushed.size(), 110u + 4 * 6 + 2) << what;
    for (int i = 0; i < 110; i++)
      EXPECT_TRUE((pushed[i] == Rect{48 * (i % 10), 48 * (i / 10), 48, 48})) << what << ", " << i;
    std::vector<Rect> labels;
    for (size_t i = 110; i < pushed.size(); i++)
      if (pushed[i].w == 48) labels.push_back(pushed[i]);
    std::vector<Rect> order{{0, 608, 48, 16},   {352, 592, 48, 16}, {352, 608, 48, 16},
                            {240, 576, 48, 48}, {288, 576, 48, 48}, {0, 592, 48, 16}};
    ASSERT_EQ(labels.size(), order.size()) << what;
    for (size_t i = 0; i < order.size(); i++) EXPECT_TRUE(labels[i] == order[i]) << what;
    EXPECT_TRUE(harness::area_shows_image(0, 592, IMG_LEVEL)) << what;
    int first_digit = s.level >= 10 ? s.level / 10 : s.level;
    EXPECT_TRUE(harness::area_shows_image(48, 592, IMG_NUMBERS, 16 * first_digit, 0, 16, 16))
        << what;
  }
}

TEST_F(Board, LevelFifteenLeavesHolesAboveItsPieces) {
  // Holes in the new rows are part of the game from level 15: find one above a piece.
  level = 15;
  std::srand(5);
  start_level();
  int holes_above_pieces = 0;
  for (int c = 0; c < COLUMNS; c++)
    for (int r = 0; r < 6; r++)
      if (board[r][c] == EMPTY && board[r + 1][c] != EMPTY) holes_above_pieces++;
  EXPECT_GT(holes_above_pieces, 0);
}

TEST(BoardSound, LevelSetUpBeginsWithItsSound) {
  harness::start_game(true);
  ASSERT_EQ(use_sound, 1);
  harness::record_sounds();
  level = 3;
  start_level();
  ASSERT_EQ(harness::sounds_played().size(), 1u);
  EXPECT_EQ(harness::sounds_played()[0].first, SOUND_BEGIN);
  shutdown();  // stops the mixer's thread before the process ends
}
