/** @file video_env.h  The display library's settings the game picks at start-up when the
 *  player has not: the cheap renderer where a native window framebuffer exists, and the
 *  largest integer window scale that fits the desktop. The player's own settings win. */
#pragma once

// The settings the game may set; a player sets them in the environment to choose otherwise.
constexpr const char* RENDER_DRIVER_VAR = "SDL_RENDER_DRIVER";
constexpr const char* FRAMEBUFFER_VAR = "SDL_FRAMEBUFFER_ACCELERATION";
constexpr const char* SCALE_METHOD_VAR = "SDL12COMPAT_SCALE_METHOD";
constexpr const char* WINDOW_SCALING_VAR = "SDL12COMPAT_WINDOW_SCALING";

// sdl12-compat (SDL 1.2 over SDL2) numbers itself 1.2.50 and on; classic SDL 1.2 stays below.
constexpr int SDL12_COMPAT_PATCHLEVEL = 50;
// True when the library is sdl12-compat, both as compiled and as loaded; the settings mean
// nothing to classic SDL 1.2.
bool library_is_compat();

// True when SDL2 will open its window on X11, which offers a native framebuffer, given the
// values of SDL_VIDEODRIVER and DISPLAY (nullptr for unset).
bool x11_expected(const char* video_driver, const char* display);

// The largest integer scale at which the 480x624 window takes at most four fifths of the
// desktop's width and height; 1 when even 2 would not fit or the size is unknown.
int window_scale_for(int desktop_width, int desktop_height);

// Before the library starts its video: the software renderer and the native framebuffer
// on X11 when the player set neither, and nearest-neighbour scaling when not set.
void choose_video_settings();

// After the video has started, before the window opens: the window scale for the desktop
// when the player set none; withdraws the renderer choice if the library did not start
// on X11 after all.
void choose_window_scale();

// True when the driver the library started, `driver_name`, shows nothing a player at a
// display could see (an offscreen driver, or characters in a text terminal) and the player
// did not ask for it: SDL_VIDEODRIVER (`video_driver`, nullptr for unset) unset or empty.
// The library falls back to such drivers by itself when there is no display.
bool unasked_fallback_driver(const char* video_driver, const char* driver_name);
