# Without a display to show the window on, the game must say so and end with status 1,
# not run unseen for ever on the library's offscreen fallback: DISPLAY unset, and DISPLAY
# naming a server that does not exist. A driver chosen on purpose is still taken as given.
source "$(dirname "$0")/lib.sh"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# A display number that no X server holds on this machine.
free_display() {
  local n=900
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo ":$n"
}

# Runs the game with the given environment changes (env arguments), bounded in time, and
# checks that it ends promptly with the message and status 1.
expect_no_display_failure() {
  local status=0
  (cd "$GAME_DIR" && exec timeout -k 2 20 env "$@" SDL_AUDIODRIVER=dummy "$VANTRIK" \
    >"$WORK/game.out" 2>"$WORK/game.err") || status=$?
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the game ran on without a display"
  [ "$status" -eq 1 ] || fail "the game ended with status $status, expected 1"
  # (Display libraries probed on the way may print lines of their own before it.)
  local reason
  reason=$(grep -A 1 -x "Couldn't initialize SDL video\." "$WORK/game.err" | sed -n 2p)
  grep -qx "Couldn't initialize SDL video\." "$WORK/game.err" ||
    fail "no \"Couldn't initialize SDL video.\" on standard error"
  [ -n "$reason" ] || fail "no reason follows the message"
  [ ! -e "$HOME/.vantrik" ] || fail "a failed start-up wrote the progress file"
}

note "DISPLAY unset"
expect_no_display_failure -u DISPLAY

note "DISPLAY naming no server"
expect_no_display_failure DISPLAY="$(free_display)"

note "the offscreen driver chosen on purpose is taken as given"
GAME_ENV=(SDL_VIDEODRIVER=offscreen)
start_game
sleep 3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game did not run on the offscreen driver it was given"
kill -TERM "$GAME_PID"
expect_exit 143 10
note "ok"
