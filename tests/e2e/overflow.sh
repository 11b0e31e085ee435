# Rows pushed in with Return until the board is full: each Return pushes the board down
# a row under a new one, and the Return that finds the bottom row occupied ends the game
# with the bricks; a key then goes back to the title.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/moves.sh"

start_playing
wait_for "a board of pieces" 15 board_readable
for row in 3 4 5 6 7 8 9 10 11; do
  cp "$BOARD" "$WORK/before"
  press Return
  wait_for "row $row of pieces pushed in" 10 pushed_down_from "$WORK/before"
  cp "$WORK/seen" "$BOARD"
done
grep -qw 0 "$BOARD" && fail "the board should be full after nine new rows: $(cat "$BOARD")"

note "the board is full: the next row ends the game"
press Return
wait_for "the bricks" 20 bricks_showing
press space
wait_for "the title screen" 20 title_showing
press Escape
expect_exit 0 30
note "ok"
