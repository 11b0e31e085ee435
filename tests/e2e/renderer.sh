# The drawing path on X11: by default the game opens without any GL stack (software
# renderer, native framebuffer, a couple of threads); a player's own SDL_RENDER_DRIVER=opengl
# is honoured and the game still opens and shows its title.
source "$(dirname "$0")/lib.sh"

# The game itself: start_game's process is the time limit, the game its child.
game_process() {
  local child
  child=$(pgrep -P "$GAME_PID" | head -n 1)
  [ -n "$child" ] || fail "no game process under $GAME_PID"
  echo "$child"
}

gl_libraries() { grep -c -E 'libGLX_mesa|swrast_dri|libgallium|libEGL_mesa' "/proc/$1/maps"; }

stop_game() {
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

note "nothing set: software renderer and native framebuffer, no GL"
start_game
find_window
wait_for "the title screen" 30 title_showing
pid=$(game_process)
gl=$(gl_libraries "$pid")
threads=$(sed -n 's/^Threads:\s*//p' "/proc/$pid/status")
[ "$gl" = 0 ] || fail "the default path loaded $gl GL library mappings"
[ "$threads" -le 4 ] || fail "the default path runs $threads threads, expected at most 4"
stop_game

note "the player's SDL_RENDER_DRIVER=opengl"
GAME_ENV=(SDL_RENDER_DRIVER=opengl)
start_game
find_window
wait_for "the title screen" 30 title_showing
pid=$(game_process)
gl=$(gl_libraries "$pid")
[ "$gl" -gt 0 ] || fail "SDL_RENDER_DRIVER=opengl was set aside: no GL library is loaded"
press Escape
expect_exit 0 30
note "ok"
