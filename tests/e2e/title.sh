# The title screen: the title slides in and waves, L steps the start level shown in the
# panel up to the remembered highest and round to 1, A calls the author figure, Return
# starts a game at the level shown, and after the game the title offers the level reached.
source "$(dirname "$0")/lib.sh"

title_state() {
  snap || return 1
  TITLE=$(screen_tool title "$SHOT" "$GAME_DIR/data")
  SEEN="title: $TITLE"
}

title_waving() {
  title_state || return 1
  [ "${TITLE%% *}" = wave ] && [ "${TITLE##* }" -ge 3 ]
}

author_shown() {
  snap || return 1
  AUTHOR_AT=$(screen_tool find "$SHOT" "$GAME_DIR/data" author 0 300 479 527)
  SEEN="author figure at: $AUTHOR_AT"
  [ "$AUTHOR_AT" != none ]
}

author_gone() { ! author_shown; }

author_moved() { author_shown && [ "$AUTHOR_AT" != "$first_place" ]; }

printf '12\n' >"$HOME/.vantrik"
start_game
find_window
OPENED=$SECONDS

note "the title slides in from the top"
read -r _ title_height < <(screen_tool size "$GAME_DIR/data" title)
slid=()
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  title_state || continue
  case "$TITLE" in
    "slide "*) slid+=("${TITLE#slide }") ;;
    "wave "*) break ;;
  esac
  [ "${#slid[@]}" -eq 0 ] || [ "${slid[-1]}" -lt "$title_height" ] || break  # at rest
done
[ "${#slid[@]}" -ge 3 ] || fail "saw no slide-in of the title (states seen: ${slid[*]:-none}; $SEEN)"
for ((i = 1; i < ${#slid[@]}; i++)); do
  [ "${slid[i]}" -ge "${slid[i - 1]}" ] || fail "the title slid back up: rows shown ${slid[*]}"
done
for rows in "${slid[@]}"; do
  [ $((rows % 2)) -eq 0 ] || [ "$rows" -eq "$title_height" ] ||
    fail "the title slides in 2 rows a frame, but $rows rows showed: ${slid[*]}"
done
[ "${slid[0]}" -lt "$title_height" ] || fail "the title was already in place when first seen"
[ "${slid[-1]}" -eq "$title_height" ] ||
  fail "the title did not come to rest with all its $title_height rows shown: ${slid[*]}"
note "rows of the title shown, shot by shot: ${slid[*]}"

note "L steps the start level up to 12 and round to 1"
wait_for "the level display to show 1" 10 shows_level 1
for want in 2 3 4 5 6 7 8 9 10 11 12 1 2 3 4; do
  press l
  wait_for "the level display to show $want" 10 shows_level "$want"
done

note "the title waves"
wait_for "the title to wave" 40 title_waving
first=$TITLE
first_shot=$SHOT
wave_moved_on() { title_waving && [ "${TITLE#wave }" != "${first#wave }" ]; }
wait_for "the wave to move on from $first" 10 wave_moved_on
changed=$(screen_tool differ "$first_shot" "$SHOT" 0 0 480 200)
[ "$changed" -gt 0 ] || fail "the title area did not change while waving"
note "wave phases $first, then $TITLE"

note "A calls the author figure and A sends him away"
# He comes by himself after 1000 frames (50 s at the most) of the title screen.
if [ $((SECONDS - OPENED)) -lt 45 ] && author_shown; then
  fail "the author figure showed before A was pressed ($SEEN)"
fi
press a
wait_for "the author figure" 10 author_shown
first_place=$AUTHOR_AT
wait_for "the author figure to move from $first_place" 10 author_moved
[ "${AUTHOR_AT#* }" -ge 312 ] || fail "the author figure went above y 312: $AUTHOR_AT"
press a
wait_for "the author figure to go" 10 author_gone

note "Return starts a game at level 4"
press Return
wait_for "the game at level 4" 20 shows_level 4
wait_for "the man in column 5" 10 man_in_column 5
[ "$(read_number 400 608)" = 14 ] || fail "level 4 should need 14 lines; the panel shows '$(read_number 400 608)'"
[ "$(read_number 400 592)" = 0 ] || fail "a new level should show 0 lines; the panel shows '$(read_number 400 592)'"
[ "$(read_number 48 608)" = 0 ] || fail "a new game should show score 0; the panel shows '$(read_number 48 608)'"
read_board >"$WORK/seen"
awk 'NR <= 5 { for (i = 1; i <= NF; i++) if ($i < 1 || $i > 11) bad = 1 }
     NR > 5 { for (i = 1; i <= NF; i++) if ($i != 0) bad = 1 }
     END { exit bad }' "$WORK/seen" ||
  fail $'level 4 should start with rows 0 to 4 full and the rest empty:\n'"$(cat "$WORK/seen")"

note "Escape ends the game with the bricks"
press Escape
wait_for "bricks over the whole board" 20 bricks_showing
find_man
[ "$(read_man_row | cut -d' ' -f6)" = 17 ] || fail "the man should look sad under the bricks: $SEEN"

note "a key returns to the title, which offers level 4"
press space
wait_for "the title screen" 20 title_showing
wait_for "the level display to show 4" 10 shows_level 4
press Escape
expect_exit 0 30
[ "$(cat "$HOME/.vantrik")" = 12 ] || fail "the progress file should still hold 12: $(cat "$HOME/.vantrik")"
note "ok"
