# Termination requests end the game at every moment of its life and keep the progress:
# SIGTERM just after launch, on the title screen, in a game, with a HOME too long for a
# progress file, and SIGINT; a hang-up ignored from the start (nohup) is survived.
source "$(dirname "$0")/lib.sh"

# The game's own process: start_game runs it under timeout.
game_process() {
  local pid="" tries=0
  while [ -z "$pid" ] && [ "$tries" -lt 50 ]; do
    pid=$(pgrep -P "$GAME_PID" | head -n 1)
    tries=$((tries + 1))
    [ -n "$pid" ] || sleep 0.1
  done
  [ -n "$pid" ] || fail "the game process did not start"
  echo "$pid"
}

# Sends the signal to the game and expects it to end by that signal within a few seconds.
end_with() {
  local sig=$1 number
  number=$(kill -l "$sig")
  kill -s "$sig" "$(game_process)" || fail "could not send SIG$sig"
  expect_exit $((128 + number)) 10
}

progress_holds() {
  [ -f "$HOME/.vantrik" ] || fail "no progress file after SIG$1"
  [ "$(cat "$HOME/.vantrik")" = "$2" ] ||
    fail "after SIG$1 the progress file holds '$(cat "$HOME/.vantrik")', expected $2"
  local stray
  stray=$(find "$HOME" -mindepth 1 ! -name .vantrik)
  [ -z "$stray" ] || fail "stray files left in the home directory: $stray"
}

for delay in 0.02 0.1 0.2; do
  note "SIGTERM ${delay} s after launch, while the game starts up: it ends, the file unchanged"
  printf '15\n' >"$HOME/.vantrik"
  start_game
  pid=$(game_process)
  sleep "$delay"
  kill -s TERM "$pid"
  expect_exit 143 10
  progress_holds TERM 15
done

note "SIGTERM on the title screen keeps the progress"
rm -f "$HOME/.vantrik"
start_game
find_window
wait_for "the title screen" 30 title_showing
end_with TERM
progress_holds TERM 10

note "SIGINT on the title screen keeps the progress"
printf '14\n' >"$HOME/.vantrik"
start_game
find_window
wait_for "the title screen" 30 title_showing
end_with INT
progress_holds INT 14

note "SIGTERM in a game keeps the progress"
rm -f "$HOME/.vantrik"
start_playing
end_with TERM
progress_holds TERM 10

note "SIGTERM with a HOME too long for a progress file"
REAL_HOME=$HOME
HOME="$WORK/$(printf 'h%.0s' $(seq 1100))"
start_game
find_window
wait_for "the title screen" 30 title_showing
end_with TERM
HOME=$REAL_HOME

note "under nohup a hang-up is survived, and the game still quits normally"
rm -f "$HOME/.vantrik"
GAME_ENV=(nohup)
start_game
find_window
wait_for "the title screen" 30 title_showing
kill -s HUP "$(game_process)" || fail "could not send SIGHUP"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the game did not survive a hang-up under nohup"
wait_for "the title screen after the hang-up" 10 title_showing
press Escape
expect_exit 0 30
progress_holds HUP 10
note "ok"
