# The command-line options that print and end the program, run with no X display at all to
# show that they need no window: exact texts on the right streams and the exit statuses.
source "$(dirname "$0")/lib.sh"
unset DISPLAY

USAGE='Usage: vantrik [--nomusic] | --version | --help | --usage'

# The help text, line by line as a player reads it.
expected_help() {
  cat <<'TEXT'
VANTRIK HELP
How To Play:
  Use the man to grab and throw gems.
  Match 3+ in a column when you throw to get a line.
  Get enough lines to beat the level.
  Gems come down at you from the top.
  If the screen fills, the game ends.

Special Pieces:  (You can't grab them)
  Activate them by including them in a match.
  - Bombs explode.
  - Clocks stop the gems from coming for a while.
  - Wildcards (question-marks) make for more matches.

Controls:
  Left/Right - Move left/right
  K/L        - Move left/right
  Up/Down    - Throw/Grab
  A/Z        - Throw/Grab
  Return     - Get more gems immediately
  Space / P  - Pause
  S          - Toggle sound
  Q/Escape   - Abort game

Mouse:
  Click Left/Right of Man - Move left/right
  Left-click Above Man    - Grab
  Right-click Above man   - Throw

Joystick:
  Left/Right - Move left/right
  Button 1/2 - Throw/Grab
  Button 3/4 - Get more gems immediately

TEXT
}

# Runs the game with the given arguments and no display; leaves the streams in
# $WORK/out and $WORK/err and the exit status in STATUS.
run_option() {
  (cd "$GAME_DIR" && timeout 20 "$VANTRIK" "$@" >"$WORK/out" 2>"$WORK/err")
  STATUS=$?
}

same_file() {
  local name=$1 got=$2 want=$3
  cmp -s "$got" "$want" || {
    echo "--- expected $name, +++ got:" >&2
    diff -u "$want" "$got" | tail -n +3 >&2
    fail "$name differs"
  }
}

expect_status() {
  [ "$STATUS" -eq "$1" ] || fail "'$2' ended with status $STATUS, expected $1; stderr: $(cat "$WORK/err")"
}

note "--help: the help text on standard output"
run_option --help
expect_status 0 --help
expected_help >"$WORK/want"
same_file "help text" "$WORK/out" "$WORK/want"
[ ! -s "$WORK/err" ] || fail "--help wrote to standard error: $(cat "$WORK/err")"

note "--version: the version text on standard output"
run_option --version
expect_status 0 --version
printf '\nVantrik 0.9\n\nFebruary 11, 2002\n' >"$WORK/want"
head -c "$(stat -c %s "$WORK/want")" "$WORK/out" | cmp -s - "$WORK/want" ||
  fail "version text does not start with the name, version and date: $(head -n 5 "$WORK/out")"
tail_ok=0
for version in 1.2.60 "${E2E_SDL_VERSION:-1.2.60}"; do
  printf 'SDL version %s\n\n' "$version" >"$WORK/want"
  tail -c "$(stat -c %s "$WORK/want")" "$WORK/out" | cmp -s - "$WORK/want" && tail_ok=1
done
[ "$tail_ok" = 1 ] || fail "version text does not end with the library version and an empty line: $(tail -n 3 "$WORK/out")"
[ "$(grep -c '' "$WORK/out")" -ge 12 ] || fail "version text lacks its credit lines: $(cat "$WORK/out")"
[ ! -s "$WORK/err" ] || fail "--version wrote to standard error: $(cat "$WORK/err")"

note "usage text on standard error, with the statuses the options give"
printf '%s\n\n' "$USAGE" >"$WORK/want"
while read -r status args; do
  # shellcheck disable=SC2086  # the table's words are the arguments
  run_option $args
  expect_status "$status" "$args"
  same_file "usage text for '$args'" "$WORK/err" "$WORK/want"
  [ ! -s "$WORK/out" ] || fail "'$args' wrote to standard output: $(cat "$WORK/out")"
done <<'TABLE'
0 --usage
1 --bogus
1 --NOMUSIC
1 -h
1 --nomusic --help
1 --help --version
1 a b c
TABLE

note "a text that cannot be written ends with status 1, and says why while it can"
# Each line: the status, the reason expected on standard error ('-' for nothing, 'x' where
# standard error is the stream that fails), the redirection, and the option.
while read -r status reason redirect option; do
  case "$redirect" in
    out-full) (cd "$GAME_DIR" && timeout 20 "$VANTRIK" "$option" >/dev/full 2>"$WORK/err") ;;
    out-closed) (cd "$GAME_DIR" && timeout 20 "$VANTRIK" "$option" >&- 2>"$WORK/err") ;;
    err-full) (cd "$GAME_DIR" && timeout 20 "$VANTRIK" "$option" >"$WORK/out" 2>/dev/full) ;;
    err-closed) (cd "$GAME_DIR" && timeout 20 "$VANTRIK" "$option" >"$WORK/out" 2>&-) ;;
  esac
  STATUS=$?
  expect_status "$status" "$option with $redirect"
  if [ "$reason" = x ]; then
    :
  elif [ "$reason" = - ]; then
    [ ! -s "$WORK/err" ] || fail "$option with $redirect wrote to standard error: $(cat "$WORK/err")"
  else
    want="vantrik: standard output: ${reason//_/ }"
    [ "$(cat "$WORK/err")" = "$want" ] ||
      fail "$option with $redirect: standard error holds '$(cat "$WORK/err")', expected '$want'"
  fi
done <<'TABLE'
1 No_space_left_on_device out-full --help
1 No_space_left_on_device out-full --version
1 Bad_file_descriptor out-closed --help
1 Bad_file_descriptor out-closed --version
0 x out-full --usage
1 x err-full --usage
1 x err-closed --usage
1 x err-full --bogus
0 x err-full --help
0 x err-closed --version
TABLE

[ ! -e "$HOME/.vantrik" ] || fail "an option that ends the program wrote the progress file"
note "ok"
