# A display that goes away mid-game (its X server dies, or the window system kills the
# window) ends the game with status 1, and the level reached in that game is kept: a game
# is started at level 10 and played through it, so that the level reached rises to 11.
# Every piece is the same gem here, which makes a level quick to finish.
source "$(dirname "$0")/lib.sh"

: "${E2E_STEADY_RAND:?the library that makes every piece the same gem}"
# The sanitizer build wants its own library first; this one only stands in for rand.
GAME_ENV=(LD_PRELOAD="$E2E_STEADY_RAND" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

SERVER=""
stop_server() {
  if [ -n "$SERVER" ]; then
    kill "$SERVER" 2>/dev/null
    wait "$SERVER" 2>/dev/null
  fi
  SERVER=""
}
trap 'stop_server; finish' EXIT
# A test stopped from outside (a time limit, Ctrl-C) still takes its server with it.
trap 'exit 143' TERM
trap 'exit 130' INT

# An X server of this test's own, so that the test can take it away.
start_server() {
  local ready="$WORK/display"
  : >"$ready"
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp -noreset \
    3>"$ready" </dev/null >/dev/null 2>"$WORK/xvfb.log" &
  SERVER=$!
  local tries=0
  until grep -q '^[0-9]' "$ready"; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] && kill -0 "$SERVER" 2>/dev/null || fail "the X server did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$ready")"
}

# Plays from the title: start level 10, then lines until the panel shows level 11. Keys come
# a frame apart at least, since a frame takes only the last key pressed.
play_level_ten() {
  wait_for "the title screen" 30 title_showing
  wait_for "the level display to show 1" 10 shows_level 1
  local i
  for i in 2 3 4 5 6 7 8 9 10; do
    press l
    wait_for "the level display to show $i" 10 shows_level "$i"
  done
  press Return
  wait_for "the game at level 10" 20 man_in_column 5
  # Grab the whole column and throw it back: with one gem everywhere the whole board goes
  # for a line. Rows are called in first whenever the board may have run low.
  local rounds=0
  until shows_level 11; do
    rounds=$((rounds + 1))
    [ "$rounds" -le 80 ] || fail "level 10 was not finished in 80 rounds; last seen: $SEEN"
    for key in Return Return Return Down Up; do
      press "$key"
      sleep 0.12
    done
  done
  note "level 10 finished after $rounds rounds"
}

progress_is() {
  [ -f "$HOME/.vantrik" ] || fail "no progress file after $1"
  [ "$(cat "$HOME/.vantrik")" = "$2" ] ||
    fail "after $1 the progress file holds '$(cat "$HOME/.vantrik")', expected $2"
}

note "the X server dies under a game that has reached level 11"
printf '10\n' >"$HOME/.vantrik"
start_server
start_game
find_window
play_level_ten
stop_server
expect_exit 1 10
progress_is "the X server went" 11

note "the window system kills the window of a game that has reached level 11"
printf '10\n' >"$HOME/.vantrik"
start_server
start_game
find_window
play_level_ten
# As xkill does: the server closes the game's connection.
xdotool windowkill "$WIN" || fail "xdotool could not kill the window"
expect_exit 1 10
progress_is "the window was killed" 11
stop_server
note "ok"
