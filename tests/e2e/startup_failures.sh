# Start-up with files missing from data/: a missing picture, sound or music track ends
# the program with the path in its message and status 1; with --nomusic the tracks are
# not needed, and without an audio device no sound file is read.
source "$(dirname "$0")/lib.sh"
use_data_copy

# Runs the game on the data copy without one file and waits for it to end by itself.
run_without() {
  local file=$1
  shift
  mv "$GAME_DIR/data/$file" "$WORK/aside"
  start_game "$@"
  expect_exit 1 60
  mv "$WORK/aside" "$GAME_DIR/data/$file"
}

last_message_is() {
  local prefix=$1 last
  last=$(tail -n 1 "$WORK/game.err")
  case "$last" in
    "$prefix"?*) ;;
    *) fail "standard error should end with '$prefix<reason>', but its last line is '$last'" ;;
  esac
}

while read -r file message; do
  note "without $file"
  run_without "$file"
  last_message_is "$message"
done <<'TABLE'
images/block.bmp data//images/block.bmp: can't load: 
images/uhoh.bmp data//images/uhoh.bmp: can't load: 
images/congratulations.bmp data//images/congratulations.bmp: can't load: 
sounds/got.wav Couldn't load data//sounds/got.wav: 
sounds/citron.ogg Couldn't load data//sounds/citron.ogg: 
TABLE
[ ! -e "$HOME/.vantrik" ] || fail "a failed start-up wrote the progress file"

note "--nomusic without a music track starts and quits normally"
mv "$GAME_DIR/data/sounds/citron.ogg" "$WORK/aside"
start_game --nomusic
find_window
wait_for "the title screen" 30 title_showing
press Escape
expect_exit 0 30
mv "$WORK/aside" "$GAME_DIR/data/sounds/citron.ogg"

note "without an audio device a missing sound goes unnoticed"
mv "$GAME_DIR/data/sounds/got.wav" "$WORK/aside"
GAME_ENV=(SDL_AUDIODRIVER=no-such-driver)
start_game
find_window
wait_for "the title screen" 30 title_showing
press Escape
expect_exit 0 30
grep -q "^Warning: Couldn't initialize SDL sound\.$" "$WORK/game.err" ||
  fail "no warning about the missing audio device"
note "ok"
