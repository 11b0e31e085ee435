/** @file clearing.h  The matching rule, group clearing with the special pieces, the points
 *  table and the ring of explosion animations. */
#pragma once

constexpr int MAX_COUNT = 14;  // a group count is capped here
constexpr int EXPLOSION_SLOTS = 100;
constexpr int CLOCK_FREEZE_FRAMES = 50;

// One cell's burst: four pictures on four ticks, then the cell redrawn from the board.
struct Explosion {
  int active;  // 1 while it animates, 0 when the record is free
  int column;  // the cell, 0 to 9
  int row;     // and 0 to 10
  int frame;   // negative while waiting, 0 to 3 for the pictures, above 3 when done
  int ticks;   // pacing counter; add_explosion sets 0, so the frame steps on every tick
};

// ---- The explosion ring and the points table (defined in clearing.cpp) ------------------

// 100 records reused in ring order for the whole run; a new burst takes the next record even
// while it still runs. setup frees them all (clear_explosions); no level or game resets them,
// so bursts left at a game's end finish over the next game's board.
extern Explosion explosions[EXPLOSION_SLOTS];
// The record used last, 0 to 99; starts at 0, so the first burst takes record 1. Written only
// by add_explosion.
extern int explosion_slot;
// Points by group count 0 to 14: 0, 0, 0, 10, 20, 50, 100, 150, 200, 250, 300, 500, 1000,
// 1000, 5000. Filled once by setup (fill_chain_score); read by throw_gems.
extern int chain_score[MAX_COUNT + 1];

void clear_explosions();  // frees every record; the ring index stays where it is
void fill_chain_score();  // writes the points above into chain_score

// ---- Operations ----------------------------------------------------------------------------

// 1 when two kinds match: equal, or either special (above 8). A special piece matches
// everything, an empty cell (0) included; an empty cell matches no gem.
int kinds_match(int a, int b);
// Clears the group of matching pieces touching (column, row), depth first, neighbours above,
// below, left, right; `count` is the count so far (1 from outside). Empties the cells without
// redrawing them and starts one burst per cell, its delay being the count its call was made
// with, so a group bursts cell after cell. A bomb also empties its four neighbours (no effect
// of their own, same delay); a clock sets clock_timer to 50; each special plays its sound.
// Returns 1 + the number of recursive calls, capped at 14 on return (the delays passed down
// are not capped). Calls on empty neighbours of a special piece count too, so the count is
// not the number of pieces. An empty starting cell returns `count` (capped) and changes
// nothing.
int clear_group(int column, int row, int count);
// Starts a burst at a cell in the next record of the ring: with delay d >= 1 "explode0" shows
// on the d-th tick from now; 0 starts at "explode1"; -r starts r + 1 pictures in, and r >= 3
// only redraws the cell on the first tick (the level-won wipe relies on that).
void add_explosion(int column, int row, int delay);
// Advances every active burst by one tick, drawing its picture, or redrawing its cell from
// the board when it ends. Returns 1 when any record was active, the ones that ended now
// included; 0 when none was (and then draws nothing).
int tick_explosions();
