# The man walks: arrow keys, K and L, and clicks left and right of him in his row, wrapping
# round at the edges; the column he stands in is read from screenshots of the man row.
source "$(dirname "$0")/lib.sh"

start_playing

# After a click that must not move him from column $1, the step that follows (Right, in a
# later frame, since the game takes the last input of a frame) must take him one column on
# from where he stood, not from where the click put him.
NO_STEP_PAUSE=0.2
stayed() {
  local here=$1
  press Right
  wait_for "the man one column right of $here after '$2' and Right" 20 man_in_column $(((here + 1) % 10))
  press Left
  wait_for "the man back in column $here" 20 man_in_column "$here"
}

note "keys"
step 6 press Right
step 5 press Left
step 6 press l
step 5 press k
step 4 press k
step 3 press Left
step 2 press Left
step 1 press Left
step 0 press Left
step 9 press Left
step 0 press Right
step 9 press k
step 0 press l

note "clicks in the man row and the panel below it"
man_y=550
step 1 click_at 40 "$man_y"    # right of him: x 31 and on in his own cell
step 0 click_at 63 "$man_y"    # left of him: x below 48 + 16
step 9 click_at 15 "$man_y"    # left of him wraps round
step 0 click_at 463 "$man_y"   # right of him in column 9 wraps round
no_step 0 click_at 16 "$man_y" # on him: x 16 to 30 of his cell
no_step 0 click_at 30 600 3
step 1 click_at 31 600 3       # right of him in the panel, any button
step 2 click_at 470 "$man_y" 2
step 1 click_at 0 620

note "Space pauses; the key that ends the pause does nothing else"
paused_label() {
  snap || return 1
  local at
  at=$(screen_tool find "$SHOT" "$GAME_DIR/data" paused 216 576 216 576)
  SEEN="pause label: $at"
  [ "$at" = "216 576" ]
}
no_paused_label() { ! paused_label; }
press space
wait_for "the pause label" 10 paused_label
find_man
[ "$MAN" = -1 ] || fail "the man should be erased during the pause; $SEEN"
# The key that ends the pause does nothing else: the Left after it is the first to move him.
press Right
wait_for "the pause to end" 10 no_paused_label
wait_for "the man back in column 1" 10 man_in_column 1
press Left
wait_for "the man to step from column 1 to 0 after the pause" 10 man_in_column 0

press Escape
note "ok"
