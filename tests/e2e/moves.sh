# Used by play.sh: the board read off the screen, the man's load and column, and grabs and
# throws made with the keys, each checked by what the screen then shows: the gems he took
# gone from their column and in his hands, his hands empty after a throw, the panel
# counting a line. What a move must do on every board is the unit tests' business; here
# the real game must be seen to do it.

BOARD="$WORK/board" # the board as last confirmed, 11 lines of 10 kinds
HELD_KIND=0
HELD_COUNT=0 # as the man row shows it: 0, 1, 2, or 3 for three or more
MAN=5
LINES=0
SCORE=0

# What man-row cell i must show for the man in column $1 holding $3 pieces of kind $2:
# F for his face (happy or sad), else a tile number.
expected_man_cell() {
  local i=$1 col=$2 kind=$3 count=$4
  if [ "$count" -eq 0 ]; then
    [ "$i" -eq "$col" ] && echo F || echo 0
  elif [ "$i" -eq "$col" ]; then
    [ "$count" -ge 3 ] && echo "$kind" || echo F
  elif [ "$i" -eq $((col + 1)) ]; then
    echo "$kind"
  elif [ "$i" -eq $((col - 1)) ] && [ "$count" -ge 2 ]; then
    echo "$kind"
  else
    echo 0
  fi
}

# Check: the man row shows the man in column $1 holding $3 pieces of kind $2.
man_row_is() {
  snap || return 1
  local row tile i=0 want
  row=$(read_man_row)
  SEEN="man row '$row', expected the man in column $1 holding $3 of kind $2"
  for tile in $row; do
    want=$(expected_man_cell "$i" "$1" "$2" "$3")
    if [ "$want" = F ]; then
      [ "$tile" = 16 ] || [ "$tile" = 17 ] || return 1
    else
      [ "$tile" = "$want" ] || return 1
    fi
    i=$((i + 1))
  done
}

# Check: the man in column $1 holds gems of kind $2, at least $3 of them (3: three or more);
# leaves what the row shows in HELD_COUNT.
man_holds() {
  local count
  for count in 1 2 3; do
    [ "$count" -ge "$3" ] || continue
    if man_row_is "$1" "$2" "$count"; then
      HELD_COUNT=$count
      return 0
    fi
  done
  return 1
}

# Every board cell shows black or a piece (no explosion, nothing unknown).
only_pieces() { ! grep -qE -- '-1|(^| )(1[2-9]|2[0-9])( |$)' "$1"; }

# Check: every board cell shows black or a piece; leaves the board in $BOARD.
board_readable() {
  snap || return 1
  read_board >"$BOARD"
  SEEN=$'board:\n'$(cat "$BOARD")
  only_pieces "$BOARD" && board_settled "$BOARD"
}

# Check: the board on screen is the one in file $1, or that board pushed down under a new
# row, should the row timer have run out meanwhile.
board_is() {
  snap || return 1
  read_board >"$WORK/seen"
  SEEN=$'board expected | seen:\n'$(paste -d'|' "$1" "$WORK/seen")
  only_pieces "$WORK/seen" || return 1
  if ! cmp -s "$1" "$WORK/seen"; then
    tail -n 10 "$WORK/seen" | cmp -s - <(head -n 10 "$1") || return 1
    [ "$(tail -n 1 "$1")" = "0 0 0 0 0 0 0 0 0 0" ] || return 1
  fi
  board_settled "$WORK/seen"
}

# Check: the panel shows the given lines, and a score of at least $2.
panel_shows() {
  snap || return 1
  local lines score
  lines=$(read_number 400 592)
  score=$(read_number 48 608)
  SEEN="lines '$lines' and score '$score', expected $1 and at least $2"
  [ "$lines" = "$1" ] && [ -n "$score" ] && [ "$score" -ge "$2" ] && SCORE=$score
}

# Walks the man to column $1 by the shorter way round, checking every step.
walk_to() {
  local target=$1 key step
  if [ $(((target - MAN + 10) % 10)) -le 5 ]; then
    key=Right step=1
  else
    key=Left step=9
  fi
  while [ "$MAN" -ne "$target" ]; do
    press "$key"
    MAN=$(((MAN + step) % 10))
    wait_for "the man to walk to column $MAN" 20 man_row_is "$MAN" "$HELD_KIND" "$HELD_COUNT"
  done
}

# The kind of the lowest piece of column $1 on the confirmed board, 0 for none.
lowest_piece() {
  awk -v c=$(($1 + 1)) '$c != 0 { k = $c } END { print k + 0 }' "$BOARD"
}

# The row of the lowest piece of column $1 on the confirmed board, -1 for none.
lowest_row() {
  awk -v c=$(($1 + 1)) '$c != 0 { r = NR - 1 } END { print (r == "" ? -1 : r) }' "$BOARD"
}

# Grabs are made in columns 1 to 8 only: at the edges a piece he holds lies outside the
# window, so the man row cannot tell one held from two (column 0) or from none (column 9).
GRAB_COLUMNS="1 2 3 4 5 6 7 8"

# Columns whose lowest piece is a gem of kind $1, the man's own first.
columns_of_kind() {
  local i c
  for i in 0 1 9 2 8 3 7 4 6 5; do
    c=$(((MAN + i) % 10))
    [ "$c" -ge 1 ] && [ "$c" -le 8 ] || continue
    [ "$(lowest_piece "$c")" -ne "$1" ] || echo "$c"
  done
}

# The gem kind that lies lowest in the most columns: the one to collect.
kind_to_collect() {
  local c k
  for c in $GRAB_COLUMNS; do
    k=$(lowest_piece "$c")
    [ "$k" -lt 1 ] || [ "$k" -gt 8 ] || echo "$k"
  done | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }'
}

# Grabs in the man's column, whose lowest piece is a gem of kind $1 (the kind held, if any):
# the gems must show in his hands and be gone from the bottom of the column.
grab_here() {
  local kind=$1 row held_before=$HELD_COUNT r
  # The board as it stands now: rows may have come in, bursts may have ended.
  wait_for "the board before a grab" 15 board_readable
  if [ "$(lowest_piece "$MAN")" != "$kind" ]; then
    note "column $MAN no longer ends in kind $kind: no grab there"
    return 1
  fi
  row=$(lowest_row "$MAN")
  cp "$BOARD" "$WORK/before"
  press Down
  wait_for "the man to hold kind $kind after a grab in column $MAN" 10 \
    man_holds "$MAN" "$kind" $((held_before + 1 > 3 ? 3 : held_before + 1))
  HELD_KIND=$kind
  if [ "$HELD_COUNT" -lt 3 ]; then
    # The man row tells how many he took: that many cells from the lowest up are empty now.
    cp "$BOARD" "$WORK/expected"
    for ((r = row; r > row - (HELD_COUNT - held_before); r--)); do
      awk -v r=$((r + 1)) -v c=$((MAN + 1)) 'NR == r { $c = 0 } { print }' "$WORK/expected" \
        >"$WORK/expected.new"
      mv "$WORK/expected.new" "$WORK/expected"
    done
    wait_for "the grabbed gems gone from column $MAN" 10 board_is "$WORK/expected"
  else
    wait_for "the board to change with a grab in column $MAN" 10 board_changed_from "$WORK/before"
  fi
  wait_for "the board after a grab" 10 board_readable
  note "grab in column $MAN: holding $HELD_COUNT (3: or more) of kind $HELD_KIND"
}

# A grab that must change nothing (a special piece or another kind lies lowest): Down,
# then a step towards column $1, after which he must hold what he held, and the board
# must be as it was.
grab_refused_then_step_to() {
  local next=$1
  cp "$BOARD" "$WORK/before"
  press Down
  # The game takes the last key of a frame: the step must come in a later frame than the
  # grab, or it would hide a grab that did take something.
  sleep 0.2
  walk_to "$next"
  wait_for "the board unchanged by a refused grab" 10 board_is "$WORK/before"
  note "grab refused in the column before $MAN: still holding $HELD_COUNT of kind $HELD_KIND"
}

# Throws what he holds up the man's column: his hands must empty, and when he held three
# or more (a throw that always matches) the panel must count a line and points; with
# fewer the line depends on the column, so the panel only may count one.
throw_here() {
  local lines_before=$LINES score_before=$SCORE
  press Up
  wait_for "empty hands after a throw in column $MAN" 10 man_row_is "$MAN" 0 0
  if [ "$HELD_COUNT" -ge 3 ]; then
    LINES=$((LINES + 1))
    wait_for "the panel to count the line" 10 panel_shows "$LINES" $((score_before + 10))
  else
    panel_shows "$lines_before" "$score_before" || {
      LINES=$((lines_before + 1))
      wait_for "the panel after a throw" 10 panel_shows "$LINES" "$score_before"
    }
  fi
  HELD_KIND=0 HELD_COUNT=0
  # A cleared group bursts cell by cell, each after a longer delay, and a cell waiting for
  # its burst still shows its piece: the board counts as read once it has held still for a
  # second.
  SETTLE=1
  wait_for "the board after a throw" 20 board_readable
  SETTLE=0.3
  note "throw in column $MAN: lines $LINES, score $SCORE"
}

# Collects gems of one kind from the columns where they lie lowest, up to three or more
# where the board allows; leaves the man where he took the last.
collect() {
  local kind c
  kind=$(kind_to_collect)
  [ -n "$kind" ] || fail "no column has a gem to grab: $(cat "$BOARD")"
  for c in $(columns_of_kind "$kind"); do
    [ "$HELD_COUNT" -lt 3 ] || break
    [ "$(lowest_piece "$c")" -eq "$kind" ] || continue
    walk_to "$c"
    grab_here "$kind" || continue
  done
}

# Check: the board on screen differs from the one in file $1.
board_changed_from() {
  snap || return 1
  read_board >"$WORK/seen"
  SEEN="the same board as before"
  ! cmp -s "$1" "$WORK/seen"
}

# Check: the board shows the one in file $1 pushed down a row under a new row of pieces.
pushed_down_from() {
  snap || return 1
  read_board >"$WORK/seen"
  SEEN=$'board before | seen:\n'$(paste -d'|' "$1" "$WORK/seen")
  head -n 10 "$1" | cmp -s - <(tail -n 10 "$WORK/seen") &&
    head -n 1 "$WORK/seen" | awk '{ for (i = 1; i <= NF; i++) if ($i < 1 || $i > 11) exit 1 }' &&
    board_settled "$WORK/seen"
}

# A row comes in cell by cell: a screenshot taken while the new top row is being drawn
# shows some of its cells still holding the old pieces. The board counts as read once a
# second screenshot a moment later shows the same.
SETTLE=0.3
board_settled() {
  sleep "$SETTLE"
  snap || return 1
  read_board >"$WORK/settled"
  cmp -s "$1" "$WORK/settled"
}
