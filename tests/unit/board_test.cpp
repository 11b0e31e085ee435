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

// The first 80 pieces the shipped game draws at each level from seed 1234 + level, in the
// board fixtures' letters, and what the generator gives after 20000 pieces. Below level 15
// only the four gems of the first band come, from 15 every gem and holes; now and then a
// bomb (X), clock (T) or wildcard (W).
struct PieceRun {
  int level;
  const char* first_80;
  int draw_after_20000;
};
constexpr PieceRun PIECE_RUNS[] = {
    {1, "3342W2441441331414224144242441444312233414311W1333434422323212232123131224223224",
     1935887489},
    {7, "43311142132431142213142112344W32243443411212111221223231413432111342331343422121",
     400326622},
    {14, "242233314211141134214234W3T311143112331223213244244343412334W342431431444113W134",
     1794310441},
    {15, "W7453284837751713.7...62328658116.7.32186.7.2575324.2157.28463764876368811587614",
     897367096},
    {20, "347..12563512.78613.45448.163215X.7783465.54..86.375X31.642316116.23.46744328567",
     405096500},
    {21, "68T63542.832.4183271....366451T32.17261.386631223268686474.1.2873235748X436.3657",
     90125120},
    {30, "5156813171483.625637314.166.37355W86323.373872T.335344.2132.63683557758314533376",
     1494697680},
};

TEST_F(Board, PiecesFollowTheDrawsOfEveryLevelBand) {
  constexpr int PIECES = 20000;
  for (const PieceRun& run : PIECE_RUNS) {
    const int lvl = run.level;
    level = lvl;
    std::srand(1234u + static_cast<unsigned>(lvl));
    std::array<int, 12> seen{};
    std::string first;
    for (int i = 0; i < PIECES; i++) {
      int kind = random_piece();
      ASSERT_GE(kind, EMPTY);
      ASSERT_LE(kind, WILDCARD);
      if (i < 80) first += scripted::letter_of(kind);
      seen[static_cast<size_t>(kind)]++;
    }
    EXPECT_EQ(first, run.first_80) << "level " << lvl;
    // The generator took exactly the draws it should have.
    EXPECT_EQ(std::rand(), run.draw_after_20000) << "level " << lvl;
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
  // `happy`: the man's face once set up, 1 while the three bottom rows stay empty.
  struct Start {
    int level, last_filled_row, lines_needed, happy;
  };
  constexpr Start starts[] = {
      {1, 1, 5, 1},   {2, 2, 8, 1},   {3, 3, 11, 1},  {4, 4, 14, 1},  {5, 5, 17, 1},
      {6, 6, 20, 1},  {7, 7, 23, 1},  {8, 8, 26, 0},  {9, 9, 29, 0},  {10, 9, 32, 0},
      {11, 9, 35, 0}, {12, 9, 38, 0}, {13, 9, 41, 0}, {14, 9, 44, 0}, {15, 6, 47, 1},
      {16, 7, 50, 1}, {17, 8, 53, 0}, {18, 9, 56, 0}, {19, 9, 59, 0}, {20, 9, 62, 0},
      {21, 9, 65, 0},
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

    // The pieces the generator itself draws from this seed (its draws are pinned above),
    // row by row from the top, and the draw that follows them.
    level = s.level;
    std::srand(99u + static_cast<unsigned>(s.level));
    int expected[ROWS][COLUMNS] = {};
    for (int r = 0; r <= s.last_filled_row; r++)
      for (int c = 0; c < COLUMNS; c++) expected[r][c] = random_piece();
    const int next_draw = std::rand();
    std::srand(99u + static_cast<unsigned>(s.level));
    harness::record_pushes();
    start_level();

    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLUMNS; c++) {
        ASSERT_EQ(board[r][c], expected[r][c]) << what << ", column " << c << ", row " << r;
        EXPECT_TRUE(harness::cell_shows_tile(48 * c, 48 * r, expected[r][c]))
            << what << ", column " << c << ", row " << r;
      }
    EXPECT_EQ(std::rand(), next_draw) << what << ": one draw too many or too few";
    EXPECT_EQ(lines_needed, s.lines_needed) << what;
    EXPECT_EQ(lines, 0) << what;
    for (int v : {level_done, carried_kind, carried_count, clock_timer, warning, drops_armed})
      EXPECT_EQ(v, 0) << what;
    EXPECT_EQ(man_happy, s.happy) << what;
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
