# The grab and throw rules that play.sh checks the game against, tried on small boards
# whose outcome the rules state outright, so that a fault in them is not taken for one in
# the game.
source "$(dirname "$0")/lib.sh"

# A board of empty cells with the given "row column kind" triples set.
board_with() {
  awk -v cells="$*" 'BEGIN {
    n = split(cells, v, " ")
    for (i = 1; i <= n; i += 3) b[v[i], v[i + 1]] = v[i + 2]
    for (r = 0; r < 11; r++) {
      line = ""
      for (c = 0; c < 10; c++) line = line (c ? " " : "") (b[r, c] + 0)
      print line
    }
  }'
}

# One case: the move, the hands before it (kind count), the column, the cells set, and
# the lines of the answer that must appear (hands, points, lines, refused), with the
# cells that must then hold a piece ("row column kind", or "none" for an empty board).
while IFS='|' read -r move hands column cells want filled; do
  board_with "$cells" >"$WORK/board"
  # shellcheck disable=SC2086  # hands is "kind count"
  screen_tool "$move" "$WORK/board" $hands "$column" >"$WORK/answer" ||
    fail "e2e_screen $move failed on: $cells"
  got=$(sed -n '12,15p' "$WORK/answer" | tr '\n' ' ')
  [ "$got" = "$want " ] || fail "$move with $hands in column $column on {$cells}: got '$got', expected '$want'"
  head -n 11 "$WORK/answer" >"$WORK/after"
  if [ "$filled" = none ]; then board_with >"$WORK/want"; else board_with "$filled" >"$WORK/want"; fi
  cmp -s "$WORK/after" "$WORK/want" ||
    fail "$move with $hands in column $column on {$cells}: board after"$'\n'"$(paste -d'|' "$WORK/want" "$WORK/after")"
done <<'TABLE'
grab|0 0|3|0 3 1 1 3 1 3 3 1 4 3 1|hands 1 2 points 0 lines 0 refused 0|0 3 1 1 3 1
grab|0 0|3|4 3 11 3 3 2|hands 0 0 points 0 lines 0 refused 1|4 3 11 3 3 2
grab|1 1|3|4 3 2|hands 1 1 points 0 lines 0 refused 1|4 3 2
grab|1 2|3|0 3 6 1 3 1 2 3 1 3 3 1|hands 1 5 points 0 lines 0 refused 0|0 3 6
throw|1 1|3|0 3 1 1 3 1|hands 0 0 points 10 lines 1 refused 0|none
throw|1 1|3|0 3 6 1 3 1|hands 0 0 points 0 lines 0 refused 0|0 3 6 1 3 1 2 3 1
throw|1 1|3|0 3 1 2 3 1 4 3 1|hands 0 0 points 0 lines 1 refused 0|0 3 1 2 3 1
throw|1 3|3|0 3 6|hands 0 0 points 10 lines 1 refused 0|0 3 6
throw|1 2|3|9 3 6|hands 1 2 points 0 lines 0 refused 1|9 3 6
throw|1 2|3|9 3 1|hands 0 0 points 0 lines 1 refused 0|none
throw|1 1|4|8 4 11 9 4 1|hands 0 0 points 150 lines 1 refused 0|none
throw|1 12|0||hands 0 0 points 500 lines 1 refused 0|none
throw|0 0|0|0 0 1|hands 0 0 points 0 lines 0 refused 1|0 0 1
throw|1 2|2|5 1 1 5 2 9 5 3 1 4 2 2|hands 0 0 points 150 lines 1 refused 0|none
throw|1 1|2|4 2 6 5 2 9|hands 0 0 points 0 lines 0 refused 0|4 2 6 5 2 9 6 2 1
TABLE
note "ok"
