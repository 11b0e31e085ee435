# Crisp on a big screen: on a 3840x2160 desktop the window opens at twice its size, scaled
# nearest-neighbour, and clicks land on the game's pixel under the pointer at the edges
# of the mouse zones; the player's own scale wins.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/display_lib.sh"
skip_unless_compat

SCALE=2

# Screenshots come back at the game's own size, after a check that every 2x2 block of
# the window is one colour (nearest-neighbour, no smoothing).
snap() {
  SHOT_COUNT=$((SHOT_COUNT + 1))
  SHOT="$WORK/shot-$SHOT_COUNT.bmp"
  local big="$WORK/big-$SHOT_COUNT.png"
  /usr/bin/import -window "$WIN" "$big" 2>"$WORK/import.err" || {
    SEEN="no screenshot: $(cat "$WORK/import.err")"
    return 1
  }
  convert "$big" -sample 50% "bmp3:$SHOT" || return 1
  local blocky
  blocky=$(convert "$SHOT" -sample 200% "$WORK/back.png" &&
    compare -metric AE "$big" "$WORK/back.png" null: 2>&1)
  rm -f "$big" "$WORK/back.png"
  [ "$blocky" = 0 ] || fail "the doubled window is not nearest-neighbour: $blocky pixels differ"
}

# Clicks at the game's pixel (x, y) scaled, plus an offset within the doubled pixel.
click_game_pixel() {
  local x=$1 y=$2 within=$3 button=${4:-1}
  click_at $((SCALE * x + within)) $((SCALE * y + within)) "$button"
}

window_size() { xdotool getwindowgeometry "$WIN" | sed -n 's/^ *Geometry: //p'; }

note "the window opens at 2x on a 4K screen"
start_playing
size=$(window_size)
[ "$size" = 960x1248 ] || fail "the window is $size, expected 960x1248"

note "the man's own cell, 16 to 30 of column 5, is no walk; either side is, to the pixel"
man_y=550
no_step 5 click_game_pixel 256 "$man_y" 0  # the first window pixel of game pixel 256
no_step 5 click_game_pixel 270 "$man_y" 1  # the last window pixel of game pixel 270
step 6 click_game_pixel 271 "$man_y" 0
step 5 click_game_pixel 303 "$man_y" 1     # column 6: game pixel 303 is left of him

note "the top of his row is game pixel 528: a click just above it grabs, not walks"
no_step 5 click_game_pixel 100 527 1
step 4 click_game_pixel 100 528 0

stop_game

note "the player's own SDL12COMPAT_WINDOW_SCALING=1 wins"
GAME_ENV=(SDL12COMPAT_WINDOW_SCALING=1)
start_game
find_window
size=$(window_size)
[ "$size" = 480x624 ] || fail "the window is $size with the player's scale 1, expected 480x624"
note "ok"
