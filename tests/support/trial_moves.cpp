/** @file trial_moves.cpp  Saving and restoring the state a trial move changes. */
#include "support/trial_moves.h"

#include <cstring>

#include "media/sdl_access.h"

namespace harness {

// The arrays are copied byte for byte, so later moves on the live board leave the snapshot as it
// was. The explosion records and explosion_slot belong together: the slot says where the next
// burst goes.
SavedPlay save_play() {
  SavedPlay s{};
  std::memcpy(s.board, ::board, sizeof ::board);
  std::memcpy(s.explosions, ::explosions, sizeof ::explosions);
  s.carried_kind = ::carried_kind;
  s.carried_count = ::carried_count;
  s.score = ::score;
  s.lines = ::lines;
  s.level_done = ::level_done;
  s.max_level = ::max_level;
  s.clock_timer = ::clock_timer;
  s.man_happy = ::man_happy;
  s.explosion_slot = ::explosion_slot;
  return s;
}

// Puts back the same fields that save_play fills, so a field added to SavedPlay must be added in
// both functions.
void restore_play(const SavedPlay& s) {
  std::memcpy(::board, s.board, sizeof ::board);
  std::memcpy(::explosions, s.explosions, sizeof ::explosions);
  ::carried_kind = s.carried_kind;
  ::carried_count = s.carried_count;
  ::score = s.score;
  ::lines = s.lines;
  ::level_done = s.level_done;
  ::max_level = s.max_level;
  ::clock_timer = s.clock_timer;
  ::man_happy = s.man_happy;
  ::explosion_slot = s.explosion_slot;
}

// The destructor reads saved_clip in this order: x, y, width, height.
NothingDrawn::NothingDrawn() {
  SDL_Rect clip;
  SDL_GetClipRect(screen, &clip);
  saved_clip[0] = clip.x;
  saved_clip[1] = clip.y;
  saved_clip[2] = clip.w;
  saved_clip[3] = clip.h;
  SDL_Rect none{0, 0, 0, 0};
  SDL_SetClipRect(screen, &none);
}

// The casts lose nothing, since the values came from an SDL_Rect. With two objects nested, the
// inner one puts back the empty rectangle, and drawing resumes when the outer one ends.
NothingDrawn::~NothingDrawn() {
  SDL_Rect clip{static_cast<Sint16>(saved_clip[0]), static_cast<Sint16>(saved_clip[1]),
                static_cast<Uint16>(saved_clip[2]), static_cast<Uint16>(saved_clip[3])};
  SDL_SetClipRect(screen, &clip);
}

}  // namespace harness
