/** @file trial_moves.h  Trying the game's own moves on the live state and taking them back,
 *  so that a scripted player chooses by the game's rules instead of a copy of them. */
#pragma once

#include "game/board.h"
#include "game/clearing.h"

namespace harness {

// Everything a grab or a throw changes, to put it back.
struct SavedPlay {
  int board[ROWS][COLUMNS];
  // max_level too: a level's last line raises it at once.
  int carried_kind, carried_count, score, lines, level_done, max_level, clock_timer, man_happy;
  Explosion explosions[EXPLOSION_SLOTS];
  int explosion_slot;
};

SavedPlay save_play();
void restore_play(const SavedPlay& saved);

// While one lives, drawing lands nowhere and pushes nothing (the window's clip rectangle is
// empty), so that trial moves leave the screen as it was.
class NothingDrawn {
 public:
  NothingDrawn();
  ~NothingDrawn();
  NothingDrawn(const NothingDrawn&) = delete;
  NothingDrawn& operator=(const NothingDrawn&) = delete;

 private:
  int saved_clip[4];
};

}  // namespace harness
