# On Wayland the game keeps the library's own drawing path, since SDL2's Wayland driver
# offers no native framebuffer: it opens there, also when DISPLAY names no server; beside
# a reachable X server the library picks X11 and the game the cheap path. The compositor
# is weston on its X11 backend inside this test's own X server.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/display_lib.sh"
skip_unless_compat

export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
SOCKET=vantrik-wayland
WESTON=""
stop_weston() {
  [ -z "$WESTON" ] || kill "$WESTON" 2>/dev/null
  [ -z "$WESTON" ] || wait "$WESTON" 2>/dev/null
  finish
}
trap stop_weston EXIT

command -v weston >/dev/null || skip "weston is not installed"
weston --backend=x11-backend.so --use-pixman --socket="$SOCKET" --width=800 --height=700 \
  --idle-time=0 >"$WORK/weston.log" 2>&1 &
WESTON=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && break
  kill -0 "$WESTON" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$SOCKET" ]; then
  skip "weston did not start: $(tail -n 3 "$WORK/weston.log" | tr '\n' ' ')"
fi

# Starts the game with SDL_VIDEODRIVER unset, as a player's desktop would; the arguments
# go to env first (-u NAME options, then NAME=value settings).
start_unset_driver() {
  rm -f "$WORK/frames"
  (cd "$GAME_DIR" && exec timeout -k 2 "$GAME_LIMIT" env -u SDL_VIDEODRIVER "$@" \
    SDL_AUDIODRIVER=dummy VANTRIK_FRAME_LOG="$WORK/frames" "$VANTRIK" \
    >"$WORK/game.out" 2>"$WORK/game.err") &
  GAME_PID=$!
}

# Check for wait_for: the title loop has run some frames, so the window is open.
title_frames_run() {
  [ -f "$WORK/frames" ] || {
    SEEN="no frame yet"
    return 1
  }
  local frames
  frames=$(wc -l <"$WORK/frames")
  SEEN="$frames frames"
  [ "$frames" -ge 20 ]
}

uses_library() { grep -q "$2" "/proc/$1/maps"; }

opens_on_wayland() {
  start_unset_driver "$@"
  wait_for "the title's frames on Wayland" 30 title_frames_run
  local pid
  pid=$(game_process)
  [ -n "$pid" ] || fail "the game process is gone"
  uses_library "$pid" libwayland-client || fail "the game did not open its window on Wayland"
  # The library's decoration plugin may talk about itself; the game's own messages fail.
  if grep -E -q "^Couldn't (initialize|set)|can't (load|convert)" "$WORK/game.err"; then
    fail "the game failed to start on Wayland"
  fi
  stop_game
}

note "Wayland only"
opens_on_wayland -u DISPLAY WAYLAND_DISPLAY="$SOCKET"

note "Wayland, with a DISPLAY that names no X server"
opens_on_wayland WAYLAND_DISPLAY="$SOCKET" DISPLAY=:999

note "Wayland beside a reachable X server: the library picks X11, the game the cheap path"
start_unset_driver WAYLAND_DISPLAY="$SOCKET"
find_window
wait_for "the title screen" 30 title_showing
pid=$(game_process)
[ -n "$pid" ] || fail "the game process is gone"
if uses_library "$pid" 'libGLX_mesa\|swrast_dri\|libgallium'; then
  fail "the X11 window beside Wayland uses GL"
fi
press Escape
expect_exit 0 30
note "ok"
