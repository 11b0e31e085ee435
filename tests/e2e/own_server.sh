# Shared by the tests whose game loses its display, after lib.sh: an X server of the test's
# own, which it can take away, and level 10 played through with every piece one gem.

: "${E2E_STEADY_RAND:?the library that makes every piece the same gem}"
# The sanitizer build wants its own library first; these only stand in for rand and writev.
STEADY_ENV=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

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

# Plays from the title: start level 10, then lines until the check given holds (by default
# until the panel shows level 11). Keys come a frame apart at least, since a frame takes only
# the last key pressed.
play_level_ten() {
  local until=("$@")
  [ "${#until[@]}" -gt 0 ] || until=(shows_level 11)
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
  until "${until[@]}"; do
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
