/** @file clearing.h  The matching rule, group clearing with the special pieces, the points
 *  table and the ring of explosion animations. */
#pragma once

constexpr int MAX_COUNT = 14;  // a group count is capped here
constexpr int EXPLOSION_SLOTS = 100;
constexpr int CLOCK_FREEZE_FRAMES = 50;

struct Explosion {
  int active;
  int column;
  int row;
  int frame;  // negative while waiting, 0 to 3 for the pictures, above 3 when done
  int ticks;
};

extern Explosion explosions[EXPLOSION_SLOTS];
extern int explosion_slot;  // the record used last
extern int chain_score[MAX_COUNT + 1];

void clear_explosions();  // frees every record; the ring index stays where it is
void fill_chain_score();

int kinds_match(int a, int b);
int clear_group(int column, int row, int count);
void add_explosion(int column, int row, int delay);
int tick_explosions();
