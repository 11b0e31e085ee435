# The drawing path on X11: by default the game opens without any GL stack (software
# renderer, native framebuffer, a couple of threads); a player's own SDL_RENDER_DRIVER=opengl
# is honoured and the game still opens and shows its title.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/display_lib.sh"
skip_unless_compat

gl_libraries() { grep -c -E 'libGLX_mesa|swrast_dri|libgallium|libEGL_mesa' "/proc/$1/maps"; }

# Starts the game (with GAME_ENV), waits for its title and finds its process: into pid.
start_to_title() {
  start_game
  find_window
  wait_for "the title screen" 30 title_showing
  pid=$(game_process)
  [ -n "$pid" ] || fail "the game process is gone"
}

note "nothing set: software renderer and native framebuffer, no GL"
start_to_title
gl=$(gl_libraries "$pid")
threads=$(sed -n 's/^Threads:\s*//p' "/proc/$pid/status")
[ "$gl" = 0 ] || fail "the default path loaded $gl GL library mappings"
[ "$threads" -le 4 ] || fail "the default path runs $threads threads, expected at most 4"
stop_game

note "the player's SDL_RENDER_DRIVER=opengl"
GAME_ENV=(SDL_RENDER_DRIVER=opengl)
start_to_title
gl=$(gl_libraries "$pid")
[ "$gl" -gt 0 ] || fail "SDL_RENDER_DRIVER=opengl was set aside: no GL library is loaded"
press Escape
expect_exit 0 30
note "ok"
