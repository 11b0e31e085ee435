# Shared by the display tests, after lib.sh: skipping with a reason, the game's own process
# and stopping it.

# Ends the test as skipped (ctest counts status 77 as a skip).
skip() {
  echo "SKIP: $*"
  exit 77
}

# The display settings are sdl12-compat's; with classic SDL 1.2 the game sets none.
skip_unless_compat() {
  local patch=${E2E_SDL_VERSION##*.}
  [ "${patch:-0}" -ge 50 ] || skip "classic SDL ${E2E_SDL_VERSION:-?}: the game sets no display settings there"
}

# The game itself: start_game's process is the time limit, the game its child (nothing
# when it is gone).
game_process() { pgrep -P "$GAME_PID" | head -n 1; }

stop_game() {
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}
