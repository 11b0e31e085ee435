# A run that ends while the level-end sequence plays keeps the level just won: a game at
# level 10 is played to its last line and held there (SIGSTOP) while the board is wiped; then
# it is ended by a termination request, a hang-up, or its X server dying, and the progress
# file holds 11 all the same. Every piece is the same gem here, which makes a level quick.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/own_server.sh"
GAME_ENV=(LD_PRELOAD="$E2E_STEADY_RAND" "${STEADY_ENV[@]}")

# Check: level 10's last line is made (the panel shows 32 of its 32 lines), and level 11 has
# not begun: the level-end sequence plays.
level_ending() {
  snap || return 1
  local shown lines
  shown=$(read_level)
  lines=$(read_number 400 592)
  SEEN="level '$shown', lines '$lines'"
  [ "$shown" = 10 ] && [ "$lines" = 32 ]
}

# The game itself: start_game runs it under timeout.
game_process() { pgrep -P "$GAME_PID" | head -n 1; }

for row in "TERM 143" "HUP 129" "server-dies 1"; do
  read -r end status <<<"$row"
  note "level 10 won, then $end during the level-end sequence: the file holds 11"
  printf '10\n' >"$HOME/.vantrik"
  start_server
  start_game
  find_window
  play_level_ten level_ending
  pid=$(game_process)
  [ -n "$pid" ] || fail "the game process is gone"
  kill -s STOP "$pid"
  level_ending || fail "the level-end sequence was over before the game could be held ($SEEN)"
  progress_is "the level's last line" 10  # nothing is saved before the game ends
  case "$end" in
    server-dies) stop_server ;;
    *) kill -s "$end" "$pid" ;;
  esac
  kill -s CONT "$pid"
  expect_exit "$status" 10
  progress_is "$end in the level-end sequence" 11
  stop_server
done
note "ok"
