# A display that goes away mid-game (its X server dies, or the window system kills the
# window) ends the game with status 1, and the level reached in that game is kept: a game
# is started at level 10 and played through it, so that the level reached rises to 11.
# Every piece is the same gem here, which makes a level quick to finish. A server that dies
# while the game is in the middle of a write to it ends the game the same way, with its save.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/own_server.sh"
: "${E2E_HOLD_WRITES:?the library that holds the game in its writes}"
GAME_ENV=(LD_PRELOAD="$E2E_STEADY_RAND" "${STEADY_ENV[@]}")

note "the X server dies under a game that has reached level 11"
printf '10\n' >"$HOME/.vantrik"
start_server
start_game
find_window
play_level_ten
stop_server
expect_exit 1 10
progress_is "the X server went" 11

note "the window system kills the window of a game that has reached level 11"
printf '10\n' >"$HOME/.vantrik"
start_server
start_game
find_window
play_level_ten
# As xkill does: the server closes the game's connection.
xdotool windowkill "$WIN" || fail "xdotool could not kill the window"
expect_exit 1 10
progress_is "the window was killed" 11
stop_server

note "the X server dies while the game is held in a write to it"
# A note after the number, which a save drops: the file then shows that the save ran.
printf '13\n# a note\n' >"$HOME/.vantrik"
start_server
GAME_ENV=(LD_PRELOAD="$E2E_HOLD_WRITES" E2E_HOLD_WRITES_WHILE="$WORK/hold" "${STEADY_ENV[@]}")
start_game
find_window
wait_for "the title screen" 30 title_showing
: >"$WORK/hold"
held() { [ -e "$WORK/hold.held" ]; }
wait_for "the game to be held in a write" 10 held
stop_server
rm "$WORK/hold"
# Not SIGPIPE (status 141): the write fails, the library reports the lost display and exits.
expect_exit 1 10
progress_is "the X server went under a write" 13
grep -q . "$WORK/game.err" || fail "the game ended without a word on its lost display"
note "ok"
