/** @file video_env.cpp  Start-up settings for the display library: the cheap drawing path
 *  on X11 and the integer window scale, each only where the player has set nothing. */
#include "media/video_env.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/layout.h"
#include "media/sdl_access.h"

namespace {
constexpr int ROOM_NUMERATOR = 4;  // the window may take four fifths of the desktop
constexpr int ROOM_DENOMINATOR = 5;

// Set by choose_video_settings when it chose the renderer, so that only our own choice
// is ever withdrawn.
bool renderer_chosen = false;

bool is_set(const char* name) { return std::getenv(name) != nullptr; }

bool non_empty(const char* value) { return value != nullptr && value[0] != '\0'; }

// The first driver of a comma-separated SDL_VIDEODRIVER list is the one SDL2 tries first.
bool first_driver_is_x11(const char* list) {
  size_t length = std::strcspn(list, ",");
  return length == 3 && strncasecmp(list, "x11", 3) == 0;
}
}  // namespace

bool library_is_compat() {
  // Headers below it (classic SDL's, emscripten's) say no before the library is asked.
  if constexpr (SDL_PATCHLEVEL < SDL12_COMPAT_PATCHLEVEL)
    return false;
  else
    return SDL_Linked_Version()->patch >= SDL12_COMPAT_PATCHLEVEL;
}

bool x11_expected(const char* video_driver, const char* display) {
  if (non_empty(video_driver)) return first_driver_is_x11(video_driver);
  // SDL2 2.26 tries x11 before wayland, and x11 starts whenever DISPLAY reaches a server,
  // so a Wayland desktop with Xwayland still gets x11; WAYLAND_DISPLAY alone gets wayland.
  return non_empty(display);
}

int window_scale_for(int desktop_width, int desktop_height) {
  int scale = 1;
  while ((scale + 1) * SCREEN_WIDTH * ROOM_DENOMINATOR <= desktop_width * ROOM_NUMERATOR &&
         (scale + 1) * SCREEN_HEIGHT * ROOM_DENOMINATOR <= desktop_height * ROOM_NUMERATOR)
    scale++;
  return scale;
}

bool unasked_fallback_driver(const char* video_driver, const char* driver_name) {
  // sdl12-compat falls back to offscreen, classic SDL 1.2 to its text-terminal driver
  // (libcaca) and then to dummy.
  constexpr const char* FALLBACKS[] = {"offscreen", "dummy", "caca"};
  if (non_empty(video_driver) || driver_name == nullptr) return false;
  for (const char* fallback : FALLBACKS)
    if (std::strcmp(driver_name, fallback) == 0) return true;
  return false;
}

void choose_video_settings() {
  renderer_chosen = false;
  if (!library_is_compat()) return;
  // Read when the library starts: nearest keeps the pixel art sharp at any scale.
  setenv(SCALE_METHOD_VAR, "nearest", 0);
  if (is_set(RENDER_DRIVER_VAR) || is_set(FRAMEBUFFER_VAR)) return;
  if (!x11_expected(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"))) return;
  // Software drawing straight into the X window, no GL stack: a few hundred pushed
  // rectangles a second need nothing more.
  setenv(RENDER_DRIVER_VAR, "software", 0);
  setenv(FRAMEBUFFER_VAR, "0", 0);
  renderer_chosen = true;
}

void choose_window_scale() {
  if (!library_is_compat()) return;
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  // Another driver than x11 started after all (DISPLAY named no server): there the choice
  // saves nothing, and without a native framebuffer the renderer may find no surface.
  if (renderer_chosen && std::strcmp(driver, "x11") != 0) {
    unsetenv(RENDER_DRIVER_VAR);
    unsetenv(FRAMEBUFFER_VAR);
    renderer_chosen = false;
  }
  if (is_set(WINDOW_SCALING_VAR)) return;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr) return;
  int scale = window_scale_for(info->current_w, info->current_h);
  if (scale == 1) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", scale);
  setenv(WINDOW_SCALING_VAR, text, 0);
}
