# A game played for a few moves with the keys: gems grabbed leave their column and show in
# the man's hands, a grab under another kind changes nothing, a throw of three or more
# empties his hands and the panel counts the line; then Escape ends the game.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/moves.sh"

# Check: level 1 as it starts, rows 0 and 1 full of pieces and the rest empty.
level_one_board() {
  board_readable || return 1
  awk 'NR <= 2 { for (i = 1; i <= NF; i++) if ($i < 1 || $i > 11) bad = 1 }
       NR > 2 { for (i = 1; i <= NF; i++) if ($i != 0) bad = 1 }
       END { exit bad }' "$BOARD"
}

# The nearest column on the way to column $1 whose lowest piece is neither empty nor the
# kind held, so that a grab there is refused; -1 when none lies on the way.
refusing_column_towards() {
  local target=$1 i c k step=1
  [ $(((target - MAN + 10) % 10)) -le 5 ] || step=9
  for i in 1 2 3 4 5 6 7 8 9; do
    c=$(((MAN + i * step) % 10))
    [ "$c" -ne "$target" ] || break
    k=$(lowest_piece "$c")
    if [ "$k" -ne 0 ] && [ "$k" -ne "$HELD_KIND" ]; then
      echo "$c"
      return
    fi
  done
  echo -1
}

# Where to throw: a column whose lowest piece is a gem of another kind, so that only the
# number held makes the match; else the man's own.
throw_column() {
  local c k
  for c in $(seq 0 9); do
    k=$(lowest_piece "$c")
    if [ "$k" -ge 1 ] && [ "$k" -le 8 ] && [ "$k" -ne "$HELD_KIND" ]; then
      echo "$c"
      return
    fi
  done
  echo "$MAN"
}

start_playing
wait_for "the board of level 1" 15 level_one_board
wait_for "a new game's panel" 10 panel_shows 0 0
[ "$SCORE" = 0 ] || fail "a new game should show score 0, the panel shows '$SCORE'"
[ "$(read_number 400 608)" = 5 ] || fail "level 1 should need 5 lines, the panel shows '$(read_number 400 608)'"

for round in 1 2; do
  note "round $round"
  collect
  target=$(throw_column)
  if [ "$round" = 1 ]; then
    refusing=$(refusing_column_towards "$target")
    if [ "$refusing" -ge 0 ]; then
      step=1
      [ $(((target - MAN + 10) % 10)) -le 5 ] || step=9
      walk_to "$refusing"
      grab_refused_then_step_to $(((refusing + step) % 10))
    fi
  fi
  walk_to "$target"
  throw_here
done
[ "$LINES" -ge 1 ] || fail "two rounds of grabs and throws made no line"

press Escape
wait_for "the bricks" 20 bricks_showing
note "ok: $LINES lines, score $SCORE"
