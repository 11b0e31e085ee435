# Shared by the end-to-end test scripts: a temporary home, starting the game and finding
# its window, keys and clicks through xdotool, screenshots read back by e2e_screen, and
# waiting for what the player should see, each wait bounded so that a test never hangs.
set -u

: "${VANTRIK:?the game binary}" "${E2E_SCREEN:?the e2e_screen tool}" "${E2E_ROOT:?the repository root}"

WORK=$(mktemp -d)
export HOME="$WORK/home"
mkdir -p "$HOME"
GAME_DIR="$E2E_ROOT"  # the working directory of the game: it reads data/ from there
GAME_PID=""
WIN=""
SHOT=""
SEEN=""            # what the last check saw, for the failure message
GAME_LIMIT=150     # seconds a game may live; then timeout ends it with SIGTERM, which the
                   # game obeys (SIGKILL follows 2 s later should it not)
SHOT_COUNT=0

finish() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    # timeout passes the SIGTERM on to the game, which ends at once.
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  fi
  if [ -n "${E2E_KEEP:-}" ]; then
    echo "work files kept in $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap finish EXIT

note() { echo "-- $*"; }

show_game_output() {
  for stream in out err; do
    if [ -s "$WORK/game.$stream" ]; then
      echo "game std$stream:"
      sed 's/^/  | /' "$WORK/game.$stream"
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$SHOT" ] && [ -f "$SHOT" ]; then
    echo "last screenshot: $SHOT (set E2E_KEEP=1 to keep it)" >&2
  fi
  show_game_output >&2
  exit 1
}

# A copy of data/ in the work directory, for tests that take files away; the game then
# runs there.
use_data_copy() {
  mkdir -p "$WORK/game"
  cp -r "$E2E_ROOT/data" "$WORK/game/data"
  GAME_DIR="$WORK/game"
}

# Starts the game in the background with the given arguments; the environment can be
# extended with GAME_ENV=(NAME=value ...).
start_game() {
  local extra=("${GAME_ENV[@]+"${GAME_ENV[@]}"}")
  (cd "$GAME_DIR" && exec timeout -k 2 "$GAME_LIMIT" env SDL_AUDIODRIVER=dummy \
    SDL_VIDEODRIVER=x11 "${extra[@]}" "$VANTRIK" "$@" >"$WORK/game.out" 2>"$WORK/game.err") &
  GAME_PID=$!
  WIN=""
}

# Waits for the game to end and checks its exit status.
expect_exit() {
  local want=$1 limit=${2:-30} waited=0
  while kill -0 "$GAME_PID" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -le $((limit * 10)) ] || fail "the game did not end within ${limit}s"
  done
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  local why=""
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || why=" (ended by the ${GAME_LIMIT}s time limit)"
  [ "$status" -eq "$want" ] || fail "the game ended with status $status$why, expected $want"
}

# Fails at once when the game started last has ended while the test still waits for it
# (a start-up that failed, a crash): waiting on would only run into the time limit.
game_still_running() {
  [ -n "$GAME_PID" ] || return 0
  kill -0 "$GAME_PID" 2>/dev/null && return 0
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  fail "the game ended with status $status while the test waited for ${1:-it}"
}

# Finds the game window and gives it the keyboard focus.
find_window() {
  local deadline=$((SECONDS + 30))
  WIN=""
  until WIN=$(xdotool search --name '^Vantrik!$' 2>/dev/null | head -n 1) && [ -n "$WIN" ]; do
    game_still_running "its window"
    [ "$SECONDS" -lt "$deadline" ] || fail "no window named 'Vantrik!' appeared within 30s"
    sleep 0.1
  done
  # The window may not be mapped yet when it is first found.
  deadline=$((SECONDS + 20))
  until timeout 5 xdotool windowfocus --sync "$WIN" 2>/dev/null; do
    game_still_running "the window to take the keyboard focus"
    [ "$SECONDS" -lt "$deadline" ] || fail "the window did not take the keyboard focus within 20s"
    sleep 0.2
  done
}

press() {
  xdotool key "$@" || fail "xdotool could not press $*"
}

# Clicks at (x, y) counted from the window's top-left corner.
click_at() {
  local x=$1 y=$2 button=${3:-1}
  xdotool mousemove --window "$WIN" "$x" "$y" click "$button" || fail "xdotool could not click"
}

# Takes a screenshot of the window; leaves its path in SHOT.
snap() {
  SHOT_COUNT=$((SHOT_COUNT + 1))
  SHOT="$WORK/shot-$SHOT_COUNT.bmp"
  /usr/bin/import -window "$WIN" "bmp3:$SHOT" 2>"$WORK/import.err" || {
    SEEN="no screenshot: $(cat "$WORK/import.err")"
    return 1
  }
}

screen_tool() { "$E2E_SCREEN" "$@"; }

# The board and man row as the last screenshot shows them: 11 lines of tile numbers
# (0 black, 1 to 11 the pieces, 12 to 15 explosions, 25 brick, -1 nothing known).
read_board() { screen_tool board "$SHOT" "$GAME_DIR/data"; }
read_man_row() { screen_tool manrow "$SHOT" "$GAME_DIR/data"; }
read_number() { screen_tool number "$SHOT" "$GAME_DIR/data" "$1" "$2"; }
read_level() { read_number 48 592; }

# The column of the man's face in the man row of the last screenshot, into MAN (-1: none).
find_man() {
  local row tile i=0
  row=$(read_man_row)
  SEEN="man row: $row"
  MAN=-1
  for tile in $row; do
    if [ "$tile" = 16 ] || [ "$tile" = 17 ]; then
      MAN=$i
      return
    fi
    i=$((i + 1))
  done
}

# Retries a check (a command that takes a fresh screenshot and tests it) until it holds.
wait_for() {
  local what=$1 limit=$2
  shift 2
  local deadline=$((SECONDS + limit))
  SEEN=""
  until "$@"; do
    game_still_running "$what"
    [ "$SECONDS" -lt "$deadline" ] || fail "waited ${limit}s for $what; last seen: ${SEEN:-nothing}"
    sleep 0.1
  done
}

# Checks for wait_for.
shows_level() {
  snap || return 1
  local shown
  shown=$(read_level)
  SEEN="level display '$shown'"
  [ "$shown" = "$1" ]
}

man_in_column() {
  snap || return 1
  find_man
  [ "$MAN" = "$1" ]
}

# A step of the man: what the player does (the command after $1), and the column he must
# then stand in.
step() {
  local want=$1
  shift
  "$@"
  wait_for "the man in column $want after '$*'" 20 man_in_column "$want"
}

# A move that must leave the man in column $1. After NO_STEP_PAUSE seconds for the game to
# take it, `stayed COLUMN MOVE` checks that he did not walk: here from a screenshot; a
# script may define a sharper check of its own.
NO_STEP_PAUSE=0.4
no_step() {
  local here=$1
  shift
  "$@"
  sleep "$NO_STEP_PAUSE"
  stayed "$here" "$*"
}

stayed() {
  snap || fail "no screenshot: $SEEN"
  find_man
  [ "$MAN" = "$1" ] || fail "'$2' moved the man from column $1 ($SEEN)"
}

# True when the title shows (sliding, resting or waving): the game has reached its title screen.
title_showing() {
  snap || return 1
  SEEN="title: $(screen_tool title "$SHOT" "$GAME_DIR/data")"
  case "$SEEN" in
    "title: none") return 1 ;;
    *) return 0 ;;
  esac
}

# Check: every board cell shows the brick of the game-over display.
bricks_showing() {
  snap || return 1
  read_board >"$WORK/seen"
  SEEN=$'board:\n'$(cat "$WORK/seen")
  [ "$(tr ' ' '\n' <"$WORK/seen" | grep -cx 25)" -eq 110 ]
}

# Starts the game, waits for its title screen and then starts a game with Return.
start_playing() {
  start_game "$@"
  find_window
  wait_for "the title screen" 30 title_showing
  press Return
  wait_for "the game to start (the man in column 5)" 30 man_in_column 5
}
