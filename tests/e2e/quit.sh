# Starting and quitting: Escape on the title screen ends the game with status 0 and
# leaves the progress file holding the highest start level.
source "$(dirname "$0")/lib.sh"

quit_from_title() {
  start_game
  find_window
  local size
  size=$(xdotool getwindowgeometry "$WIN" | sed -n 's/^ *Geometry: //p')
  [ "$size" = 480x624 ] || fail "the window is $size, expected 480x624"
  wait_for "the title screen" 30 title_showing
  press Escape
  expect_exit 0 30
}

note "no progress file: quitting writes 10"
quit_from_title
[ -f "$HOME/.vantrik" ] || fail "no progress file \$HOME/.vantrik after quitting"
printf '10\n' | cmp -s - "$HOME/.vantrik" ||
  fail "progress file holds '$(od -An -c "$HOME/.vantrik")', expected \"10\\n\""
[ ! -s "$WORK/game.out" ] || fail "the game wrote to standard output"

note "a progress file holding 15 is kept"
printf '15\n' >"$HOME/.vantrik"
quit_from_title
[ "$(cat "$HOME/.vantrik")" = 15 ] || fail "progress file holds '$(cat "$HOME/.vantrik")', expected 15"
if grep -q corrupt "$WORK/game.err"; then fail "a progress file holding 15 was called corrupt"; fi
stray=$(find "$HOME" -mindepth 1 ! -name .vantrik)
[ -z "$stray" ] || fail "stray files left in the home directory: $stray"
note "ok"
