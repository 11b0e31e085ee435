# A game played for a few moves: the board is read off the screen cell by cell, and each
# grab and throw must leave exactly the board, the man's load and the panel figures that
# the rules give for the board as read.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/moves.sh"

refused_grab_checked=0

# One round: grab, grab more of the kind until a throw can match, and throw. With
# "collect", he gathers three or more where he can and throws them under another kind,
# where only the number held makes the match.
play_round() {
  local mode=${1:-} column
  column=$(choose_grab)
  [ "$column" -ge 0 ] || fail "no column has a piece to grab: $(cat "$BOARD")"
  walk_to "$column"
  move_and_check grab Down
  throw_columns
  while [ "$TARGET" -lt 0 ] || { [ "$mode" = collect ] && [ "$HELD_COUNT" -lt 3 ]; }; do
    column=$(more_of_kind)
    [ "$column" -ge 0 ] || break
    walk_to "$column"
    move_and_check grab Down
    throw_columns
  done
  [ "$mode" != collect ] || [ "$HELD_COUNT" -lt 3 ] || under_another_kind
  [ "$TARGET" -ge 0 ] || TARGET=$FALLBACK
  [ "$TARGET" -ge 0 ] || fail "no column takes the pieces held: $(cat "$BOARD")"
  if [ "$refused_grab_checked" = 0 ]; then
    grab_refused_on_the_way
    refused_grab_checked=1
  fi
  walk_to "$TARGET"
  move_and_check throw Up
}

# Makes TARGET a column whose lowest piece is a gem of another kind, when there is one.
under_another_kind() {
  local c k
  for c in 0 1 2 3 4 5 6 7 8 9; do
    k=$(lowest_piece "$c")
    if [ "$k" -ge 1 ] && [ "$k" -le 8 ] && [ "$k" -ne "$HELD_KIND" ]; then
      TARGET=$c
      return
    fi
  done
}

# Holding one kind, a grab under another kind (or a special piece) changes nothing; tried
# at the nearest such column on the way to the throw.
grab_refused_on_the_way() {
  local i c k step=1
  [ $(((TARGET - MAN + 10) % 10)) -le 5 ] || step=9
  for i in 0 1 2 3 4 5 6 7 8 9; do
    c=$(((MAN + i * step) % 10))
    k=$(lowest_piece "$c")
    if [ "$k" -ne 0 ] && [ "$k" -ne "$HELD_KIND" ]; then
      walk_to "$c"
      move_and_check grab Down
      [ "$NEXT_REFUSED" = 1 ] || fail "the rules took a grab of kind $k while holding kind $HELD_KIND"
      return
    fi
  done
}

start_playing
STARTED=$GAME_STARTED
wait_for "a board of pieces" 15 board_readable
panel_is 0 0 || fail "a new game shows $SEEN"
[ "$(read_number 400 608)" = 5 ] || fail "level 1 should need 5 lines, the panel shows '$(read_number 400 608)'"

rounds=0
while [ "$rounds" -lt 4 ] && [ $((SECONDS - STARTED)) -lt 14 ] && [ "$LINES" -lt 3 ]; do
  if [ "$rounds" = 1 ]; then play_round collect; else play_round; fi
  rounds=$((rounds + 1))
done

press Escape
note "ok: $rounds rounds of grab and throw, $LINES lines"
