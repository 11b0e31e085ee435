# Shared by play.sh and scripts/screenshots: the board read off the screen, the man's
# load and column, moves worked out with the rules (e2e_screen grab/throw) and checked
# against what the screen then shows.

BOARD="$WORK/board"    # the board as last confirmed, 11 lines of 10 kinds
HELD_KIND=0
HELD_COUNT=0
MAN=5
LINES=0
SCORE=0
ROWS_COME_AT=32
STARTED=${GAME_STARTED:-$SECONDS}  # when Return started the game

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

# Check: the board on screen is the one in file $1 (explosions over, every cell read).
board_is() {
  time_left
  snap || return 1
  read_board >"$WORK/seen"
  SEEN=$'board expected | seen:\n'$(paste -d'|' "$1" "$WORK/seen")
  cmp -s "$1" "$WORK/seen"
}

# Check: every board cell shows black or a piece; leaves the board in $BOARD.
board_readable() {
  snap || return 1
  read_board >"$BOARD"
  SEEN=$'board:\n'$(cat "$BOARD")
  ! grep -qE -- '-1|(^| )(1[2-9]|2[0-9])( |$)' "$BOARD" && board_settled "$BOARD"
}

# Check: the panel shows the given lines and score.
panel_is() {
  snap || return 1
  local lines score
  lines=$(read_number 400 592)
  score=$(read_number 48 608)
  SEEN="lines '$lines' and score '$score', expected $1 and $2"
  [ "$lines" = "$1" ] && [ "$score" = "$2" ]
}

# Rows push in 34 s into level 1 at the earliest (frames never run faster than 20 a
# second); a board read after that could have moved under the move being checked.
time_left() {
  [ $((SECONDS - STARTED)) -lt "$ROWS_COME_AT" ] ||
    fail "too slow: ${ROWS_COME_AT}s passed before the moves were checked; a new row may have come in"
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

# Works out a move with the rules; leaves the board in $WORK/next and the rest in
# NEXT_KIND, NEXT_COUNT, NEXT_POINTS, NEXT_LINES and NEXT_REFUSED.
predict() {
  screen_tool "$1" "$BOARD" "$HELD_KIND" "$HELD_COUNT" "$2" >"$WORK/prediction" ||
    fail "cannot work out a $1 on the board read: $(cat "$BOARD")"
  head -n 11 "$WORK/prediction" >"$WORK/next"
  read -r _ NEXT_KIND NEXT_COUNT < <(sed -n 12p "$WORK/prediction")
  NEXT_POINTS=$(sed -n 13p "$WORK/prediction" | cut -d' ' -f2)
  NEXT_LINES=$(sed -n 14p "$WORK/prediction" | cut -d' ' -f2)
  NEXT_REFUSED=$(sed -n 15p "$WORK/prediction" | cut -d' ' -f2)
}

# Makes the move with the given key and checks board, hands and panel against the rules.
move_and_check() {
  local move=$1 key=$2
  predict "$move" "$MAN"
  time_left
  press "$key"
  if [ "$NEXT_REFUSED" = 1 ]; then
    sleep 0.5  # a refused move shows nothing; give it a few frames to show something wrong
  fi
  wait_for "the board after a $move in column $MAN" 15 board_is "$WORK/next"
  cp "$WORK/next" "$BOARD"
  HELD_KIND=$NEXT_KIND HELD_COUNT=$NEXT_COUNT
  wait_for "the man row after a $move" 10 man_row_is "$MAN" "$HELD_KIND" "$HELD_COUNT"
  LINES=$((LINES + NEXT_LINES)) SCORE=$((SCORE + NEXT_POINTS))
  wait_for "the panel after a $move" 10 panel_is "$LINES" "$SCORE"
  local refused=""
  [ "$NEXT_REFUSED" = 0 ] || refused=" (refused)"
  note "$move in column $MAN$refused: holding $HELD_COUNT of kind $HELD_KIND, lines $LINES, score $SCORE"
}

# The kind of the lowest piece of column $1 on the confirmed board, 0 for none.
lowest_piece() {
  awk -v c=$(($1 + 1)) '$c != 0 { k = $c } END { print k + 0 }' "$BOARD"
}

# The first column, from the man's own, whose lowest piece can be grabbed.
grab_column() {
  local i c k
  for i in 0 1 2 3 4 5 6 7 8 9; do
    c=$(((MAN + i) % 10))
    k=$(lowest_piece "$c")
    if [ "$k" -ge 1 ] && [ "$k" -le 8 ]; then
      echo "$c"
      return
    fi
  done
  echo -1
}

# A column where a throw of what he holds matches, into TARGET (-1: none); FALLBACK is
# the first where it is at least accepted.
throw_columns() {
  local c
  TARGET=-1 FALLBACK=-1
  for c in 0 1 2 3 4 5 6 7 8 9; do
    predict throw "$c"
    [ "$NEXT_REFUSED" = 0 ] || continue
    [ "$FALLBACK" -ge 0 ] || FALLBACK=$c
    if [ "$NEXT_LINES" = 1 ]; then
      TARGET=$c
      return
    fi
  done
}

# Another column whose lowest piece is of the kind held, so that a grab adds to the load.
more_of_kind() {
  local c
  for c in 0 1 2 3 4 5 6 7 8 9; do
    if [ "$c" -ne "$MAN" ] && [ "$(lowest_piece "$c")" -eq "$HELD_KIND" ]; then
      echo "$c"
      return
    fi
  done
  echo -1
}

# Check: the board on screen differs from the one in file $1.
board_changed_from() {
  snap || return 1
  read_board >"$WORK/seen"
  SEEN="the same board as before"
  ! cmp -s "$1" "$WORK/seen"
}

# The column, nearest the man's own first, where a grab lets a throw match next; else the
# first where a grab takes anything (-1: none).
choose_grab() {
  local i c k saved="$WORK/board.saved"
  cp "$BOARD" "$saved"
  for i in 0 1 9 2 8 3 7 4 6 5; do
    c=$(((MAN + i) % 10))
    k=$(lowest_piece "$c")
    if [ "$k" -lt 1 ] || [ "$k" -gt 8 ]; then continue; fi
    predict grab "$c"
    cp "$WORK/next" "$BOARD"
    local kind=$HELD_KIND count=$HELD_COUNT
    HELD_KIND=$NEXT_KIND HELD_COUNT=$NEXT_COUNT
    throw_columns
    HELD_KIND=$kind HELD_COUNT=$count
    cp "$saved" "$BOARD"
    if [ "$TARGET" -ge 0 ]; then
      echo "$c"
      return
    fi
  done
  grab_column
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
board_settled() {
  sleep 0.3
  snap || return 1
  read_board >"$WORK/settled"
  cmp -s "$1" "$WORK/settled"
}
