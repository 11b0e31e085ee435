/** @file clearing_test.cpp  Group clearing on board fixtures (counts, points, special pieces,
 *  the order and delays of the bursts) and the explosion ring's timeline and reuse. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "support/scripted_game.h"
#include "support/sound_fixture.h"

namespace {
// One started animation. The defaulted comparison lets whole lists be compared, so the order of
// the bursts counts as well as their cells and delays.
struct Burst {
  int column, row, delay;
  bool operator==(const Burst&) const = default;
};

// Gives text such as "(2,10 d1) " for a failure message. Three ints of at most 11 characters each
// and the fixed text fit in the 64 bytes.
std::string describe(const std::vector<Burst>& bursts) {
  std::string out;
  for (const Burst& b : bursts) {  // into a buffer, as harness::describe, for g++ 12 at -O3
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d d%d) ", b.column, b.row, b.delay);
    out += text;
  }
  return out;
}

// The animations started since the ring stood at `slot`, oldest first.
std::vector<Burst> bursts_since(int slot) {
  // The slot names the record written last, so the loop steps on before it reads. From slot 99
  // with explosion_slot at 1 it reads records 0 and 1. A full lap would look like no bursts at
  // all, but the longest fixture starts only 20.
  std::vector<Burst> out;
  while (slot != explosion_slot) {
    slot = (slot + 1) % EXPLOSION_SLOTS;
    const Explosion& e = explosions[slot];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.ticks, 0);
    // A record holds its delay as a negative frame, so the sign is turned back here: frame -7 is
    // delay 7.
    out.push_back({e.column, e.row, -e.frame});
  }
  return out;
}

using Clearing = harness::WithSounds;

}  // namespace

TEST(Matching, SpecialPiecesMatchEverythingAndEmptyMatchesNoGem) {
  struct Case {
    int a, b, match;
  };
  // Kinds 9 to 11 match on either side, even against empty (0). Two empty cells match each other
  // as equal kinds do, while empty against a gem does not, whichever comes first.
  constexpr Case cases[] = {{4, 4, 1},   {2, 3, 0},  {0, 11, 1}, {0, 3, 0}, {9, 1, 1},
                            {1, 9, 1},   {10, 0, 1}, {8, 8, 1},  {8, 7, 0}, {0, 0, 1},
                            {11, 10, 1}, {9, 9, 1},  {3, 0, 0},  {5, 6, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(kinds_match(c.a, c.b), c.match) << "kinds " << c.a << " and " << c.b;
}

TEST(Points, TableByGroupCount) {
  harness::start_game(false);
  // One entry for each count from 0 to 14. The loop runs to MAX_COUNT, so a larger cap needs more
  // entries here.
  constexpr int points[] = {0, 0, 0, 10, 20, 50, 100, 150, 200, 250, 300, 500, 1000, 1000, 5000};
  for (int count = 0; count <= MAX_COUNT; count++)
    EXPECT_EQ(chain_score[count], points[count]) << "count " << count;
}

// The count passed in already includes the start cell, and a burst's delay is the count on
// reaching its cell. A wildcard or clock also counts neighbours that are empty or just cleared: in
// the first case three cleared cells and the wildcard's four neighbours make 7. A bomb adds one
// for each neighbour on the board and starts their bursts with its own delay, so a cell can burst
// twice. In the branching case the left branch reaches delay 18 but returns 14, so the cell on the
// right gets 15.
TEST_F(Clearing, GroupsOnFixtures) {
  struct Case {
    const char* what;
    int top_row;
    std::vector<std::string> rows;  // the board from `top_row` down; the rest is empty
    int column, row, count_in;
    int count;
    std::vector<std::string> rows_after;  // from `top_row` down, after the clearing
    std::vector<Burst> bursts;            // in the order started, with their delays
    std::vector<int> sounds;
    int clock_timer;
    int points;  // what a throw scores for the count
  };
  // clang-format off
  const Case cases[] = {
      {"wildcard over two reds: the wildcard's empty neighbours count",
       8, {"..W.......",
           "..1.......",
           "..1......."},
       2, 10, 1, 7, {},
       {{2, 10, 1}, {2, 9, 2}, {2, 8, 3}},
       {SOUND_WILDCARD}, 0, 150},
      {"three reds in a column, a blue above them stays",
       7, {"....6.....",
           "....1.....",
           "....1.....",
           "....1....."},
       4, 10, 1, 3, {"....6....."},
       {{4, 10, 1}, {4, 9, 2}, {4, 8, 3}},
       {}, 0, 10},
      {"bomb in the corner: two neighbours, blasted whatever they hold",
       9, {"6.........",
           "X11......."},
       2, 10, 1, 5, {},
       {{2, 10, 1}, {1, 10, 2}, {0, 10, 3}, {0, 9, 3}, {1, 10, 3}},
       {SOUND_BOMB}, 0, 50},
      {"bomb blasts a clock: no sound and no freeze, and the blast stops the spread",
       7, {"...11.....",
           "...1T.....",
           "...6X1....",
           "....1....."},
       4, 10, 1, 6, {"...11.....",
                     "...1......"},
       {{4, 10, 1}, {4, 9, 2}, {4, 8, 2}, {4, 10, 2}, {3, 9, 2}, {5, 9, 2}},
       {SOUND_BOMB}, 0, 100},
      {"two clocks: two sounds, one freeze of 50",
       8, {"....T.....",
           "....T.....",
           "....1....."},
       4, 10, 1, 10, {},
       {{4, 10, 1}, {4, 9, 2}, {4, 8, 3}},
       {SOUND_CLOCK, SOUND_CLOCK}, CLOCK_FREEZE_FRAMES, 300},
      {"a wildcard bridges reds and blues",
       9, {"5....6....",
           "..11W66..."},
       2, 10, 1, 8, {"5........."},
       {{2, 10, 1}, {3, 10, 2}, {4, 10, 3}, {5, 10, 6}, {5, 9, 7}, {6, 10, 8}},
       {SOUND_WILDCARD}, 0, 200},
      {"two full rows: depth first, delays past 14, count capped at 14",
       9, {"1111111111",
           "1111111111"},
       0, 10, 1, MAX_COUNT, {},
       {{0, 10, 1}, {0, 9, 2}, {1, 9, 3}, {1, 10, 4}, {2, 10, 5}, {2, 9, 6}, {3, 9, 7},
        {3, 10, 8}, {4, 10, 9}, {4, 9, 10}, {5, 9, 11}, {5, 10, 12}, {6, 10, 13}, {6, 9, 14},
        {7, 9, 15}, {7, 10, 16}, {8, 10, 17}, {8, 9, 18}, {9, 9, 19}, {9, 10, 20}},
       {}, 0, 5000},
      {"the cap applies on return: the next branch goes on from 14",
       6, {"11111.....",
           "....1.....",
           "11111.....",
           "1.........",
           "1111111..."},
       5, 10, 1, MAX_COUNT, {},
       {{5, 10, 1}, {4, 10, 2}, {3, 10, 3}, {2, 10, 4}, {1, 10, 5}, {0, 10, 6}, {0, 9, 7},
        {0, 8, 8}, {1, 8, 9}, {2, 8, 10}, {3, 8, 11}, {4, 8, 12}, {4, 7, 13}, {4, 6, 14},
        {3, 6, 15}, {2, 6, 16}, {1, 6, 17}, {0, 6, 18}, {6, 10, 15}},
       {}, 0, 5000},
      {"an empty start cell clears nothing",
       10, {"1........."},
       1, 10, 5, 5, {"1........."},
       {},
       {}, 0, 50},
      {"an empty start cell still caps the count",
       10, {"1........."},
       1, 10, 20, MAX_COUNT, {"1........."},
       {},
       {}, 0, 5000},
      {"a clock among gems of two kinds clears both",
       9, {"2.........",
           "T1........"},
       1, 10, 1, 4, {},
       {{1, 10, 1}, {0, 10, 2}, {0, 9, 3}},
       {SOUND_CLOCK}, CLOCK_FREEZE_FRAMES, 20},
  };
  // clang-format on
  for (const Case& c : cases) {
    scripted::set_board(c.top_row, c.rows);
    std::string before = scripted::board_text();
    // A freeze left by an earlier case would otherwise pass for one set by this case.
    clock_timer = 0;
    harness::sounds_played().clear();
    // Taken before the clearing, as bursts_since needs the ring's position from before the first
    // new burst.
    int slot = explosion_slot;
    int count = clear_group(c.column, c.row, c.count_in);
    EXPECT_EQ(count, c.count) << c.what;
    EXPECT_EQ(chain_score[count], c.points) << c.what;
    // Read before the next line overwrites the live board. The expected rows then go through the
    // same set_board and board_text, so both texts have the same form.
    std::string after = scripted::board_text();
    scripted::set_board(c.top_row, c.rows_after);
    EXPECT_EQ(after, scripted::board_text()) << c.what;
    std::vector<Burst> bursts = bursts_since(slot);
    EXPECT_EQ(bursts, c.bursts) << c.what << "\n  started:  " << describe(bursts)
                                << "\n  expected: " << describe(c.bursts);
    EXPECT_EQ(harness::sound_ids(), c.sounds) << c.what;
    EXPECT_EQ(clock_timer, c.clock_timer) << c.what;
    // No tick runs in this test, so the records would stay active and could hide a later burst
    // that was not marked active. The slot itself keeps moving on from case to case.
    for (Explosion& e : explosions) e.active = 0;
  }
}

// The group leaves the board at once, but its pictures change only when tick_explosions draws.
// Column 2 is x 96, and rows 10 and 8 are y 480 and 384.
TEST_F(Clearing, ScreenKeepsThePiecesUntilTheirBurstsStart) {
  scripted::set_board(8, {"..W.......", "..1.......", "..1......."});
  harness::record_pushes();
  clear_group(2, 10, 1);
  EXPECT_TRUE(harness::pushes().empty());
  EXPECT_TRUE(harness::cell_shows_tile(96, 480, GEM_BLOCK));
  EXPECT_TRUE(harness::cell_shows_tile(96, 384, WILDCARD));
}

namespace {
class Ring : public testing::Test {
 protected:
  void SetUp() override { harness::start_game(false); }
};

constexpr int X = 3 * 48, Y = 4 * 48;  // the cell the timelines play on
// OLD is a gem's tile, so a burst still waiting can be told from one that has started or ended.
constexpr int OLD = GEM_DISC, E0 = TILE_EXPLODE0, E1 = E0 + 1, E2 = E0 + 2, E3 = E0 + 3,
              BLACK = TILE_BLACK;
}  // namespace

// A tick moves the frame on by one and then shows it: below 0 the old picture stays, 0 to 3 show
// the four burst tiles, and from 4 the board's cell returns. Delay 4 starts at frame -4, so three
// ticks show OLD and the fourth E0. Delay 0 starts at frame 0, so its first tick already shows E1.
// The tick that paints the final cell still returns 1; the one after it returns 0.
TEST_F(Ring, TimelineOfOneBurstByDelay) {
  struct Case {
    int delay;
    std::vector<int> shown;  // what the cell shows after each tick, until one returns 0
  };
  const Case cases[] = {
      {4, {OLD, OLD, OLD, E0, E1, E2, E3, BLACK}},
      {1, {E0, E1, E2, E3, BLACK}},
      {0, {E1, E2, E3, BLACK}},
      {-1, {E2, E3, BLACK}},
      {-2, {E3, BLACK}},
      {-3, {BLACK}},
      {-9, {BLACK}},
  };
  for (const Case& c : cases) {
    scripted::set_board(0, {});
    draw_tile(X, Y, OLD);  // the cleared piece's picture stays until the burst starts
    add_explosion(3, 4, c.delay);
    std::vector<int> shown;
    harness::record_pushes();
    // The limit of 20 ends the loop if an animation does not finish; the longest timeline here has
    // 8 entries.
    while (tick_explosions() == 1 && shown.size() < 20) {
      int tile = harness::tile_at(X, Y);
      shown.push_back(tile);
      // A tick that shows nothing new pushes nothing; every other tick pushes the cell.
      bool drew = shown.size() == 1 ? tile != OLD : tile != shown[shown.size() - 2];
      EXPECT_EQ(harness::pushes().size(), drew ? 1u : 0u)
          << "delay " << c.delay << ", tick " << shown.size();
      // Emptied after each tick so that the check above counts the pushes of one tick alone.
      harness::pushes().clear();
    }
    EXPECT_EQ(shown, c.shown) << "delay " << c.delay;
    EXPECT_EQ(explosions[explosion_slot].active, 0) << "delay " << c.delay;
  }
}

TEST_F(Ring, NothingActiveTicksToZeroAndDrawsNothing) {
  harness::record_pushes();
  EXPECT_EQ(tick_explosions(), 0);
  EXPECT_TRUE(harness::pushes().empty());
}

TEST_F(Ring, BurstEndsOnWhatTheBoardHoldsThen) {
  scripted::set_board(0, {});
  // With delay 1 the two ticks below show E0 and E1, which leaves E2 and E3 for the loop. The
  // fifth tick then paints the gem put in meanwhile, not the black the cell held when the burst
  // began.
  add_explosion(3, 0, 1);
  tick_explosions();
  tick_explosions();
  board[0][3] = GEM_DOT;  // a row pushed in under the running burst
  for (int i = 0; i < 2; i++) {
    tick_explosions();
    EXPECT_EQ(harness::tile_at(144, 0), E2 + i);
  }
  tick_explosions();
  EXPECT_TRUE(harness::cell_shows_tile(144, 0, GEM_DOT));
}

// Adding a burst moves the slot on before writing, so record 0 is used last in the first lap. One
// burst and 98 more reach slot 99, and the next wraps to 0.
TEST_F(Ring, FirstRecordIsOneAndTheRingWraps) {
  EXPECT_EQ(explosion_slot, 0);
  add_explosion(0, 0, 1);
  EXPECT_EQ(explosion_slot, 1);
  EXPECT_EQ(explosions[1].active, 1);
  EXPECT_EQ(explosions[0].active, 0);
  for (int i = 0; i < 98; i++) add_explosion(1, 1, 1);
  EXPECT_EQ(explosion_slot, 99);
  add_explosion(2, 2, 7);
  EXPECT_EQ(explosion_slot, 0);
  EXPECT_EQ(explosions[0].row, 2);
  EXPECT_EQ(explosions[0].frame, -7);
}

TEST_F(Ring, TheHundredAndFirstBurstAbandonsTheOldest) {
  scripted::set_board(0, {});
  // Cells 0 to 100 fill rows 0 to 9 and the first column of row 10, giving each of the 101 bursts
  // a cell of its own.
  for (int i = 0; i <= 100; i++) draw_tile(48 * (i % 10), 48 * (i / 10), OLD);
  add_explosion(0, 0, 1);
  // Two ticks bring the first burst to E1, a picture that shows later whether it was moved on or
  // left standing.
  tick_explosions();
  tick_explosions();
  ASSERT_EQ(harness::tile_at(0, 0), E1);
  // The first burst holds record 1. Bursts 1 to 98 take records 2 to 99, burst 99 takes record 0,
  // and burst 100 takes record 1 again while the first is still running.
  for (int i = 1; i <= 100; i++) add_explosion(i % 10, i / 10, 1);
  int ticks = 0;
  while (tick_explosions() == 1) ticks++;
  // Four burst tiles and the return to the board make five ticks, as all the remaining bursts
  // started together with delay 1.
  EXPECT_EQ(ticks, 5);
  // The oldest animation stopped where it was; every other cell went back to the board.
  EXPECT_EQ(harness::tile_at(0, 0), E1);
  // Starts at 1 because cell 0 belongs to the abandoned burst.
  for (int i = 1; i <= 100; i++)
    EXPECT_TRUE(harness::cell_shows_tile(48 * (i % 10), 48 * (i / 10), BLACK)) << "cell " << i;
}
