/** @file shown_window.cpp  Reads the pixels of sdl12-compat's SDL2 window: on the dummy video
 *  driver its software renderer presents into the window's own surface. */
#include "support/shown_window.h"

#include <cstdint>
#include <cstdlib>

#include "media/video_env.h"
#include "support/loaded_sdl2.h"

namespace shown_window {
namespace {
// Reads the window's pixels through three SDL2 functions looked up at run time and hand-declared
// copies of SDL2's records. Call unavailable_reason first: pixel, and the two functions built on
// it, rely on a bound library, a surface, 32-bit pixels and an unscaled window without testing for
// them again. Nothing is cached, so every read looks up the current window afresh. This limit
// bounds that search by id.
constexpr unsigned LAST_WINDOW_ID = 1000;

// The head of SDL2's surface and pixel format records, which SDL2 keeps stable.
struct Sdl2Format {
  std::uint32_t format;
  void* palette;
  std::uint8_t bits_per_pixel;
  std::uint8_t bytes_per_pixel;
};
// SDL2 owns these records and only pointers to them are used here, so the fields must keep SDL2's
// order and types.
struct Sdl2Surface {
  std::uint32_t flags;
  Sdl2Format* format;
  int w, h;
  int pitch;
  void* pixels;
};

struct Sdl2 {
  void* (*window_from_id)(std::uint32_t id);
  Sdl2Surface* (*window_surface)(void* window);
  void (*get_rgb)(std::uint32_t pixel, const Sdl2Format* format, std::uint8_t* r, std::uint8_t* g,
                  std::uint8_t* b);
};

using loaded_sdl2::find;

bool bind(Sdl2& sdl2) {
  void* library = loaded_sdl2::library();
  // The null test comes first because dlsym on Linux takes a null handle as a search of the whole
  // process.
  return library != nullptr && find(library, "SDL_GetWindowFromID", sdl2.window_from_id) &&
         find(library, "SDL_GetWindowSurface", sdl2.window_surface) &&
         find(library, "SDL_GetRGB", sdl2.get_rgb);
}

// The one window sdl12-compat has open; ids grow each time the video restarts.
Sdl2Surface* shown_surface(Sdl2& sdl2) {
  // Ids not in use give null and are passed over; the lowest live id wins.
  for (std::uint32_t id = 1; id <= LAST_WINDOW_ID; id++)
    if (void* window = sdl2.window_from_id(id)) return sdl2.window_surface(window);
  return nullptr;
}
}  // namespace

std::string unavailable_reason() {
  if (!library_is_compat())
    return "the SDL 1.2 library is the classic one, which keeps no picture of its own";
  Sdl2 sdl2{};
  if (!bind(sdl2)) return "sdl12-compat runs without a loaded SDL2 library";
  Sdl2Surface* shown = shown_surface(sdl2);
  if (shown == nullptr) return "SDL2 has no window surface to read";
  if (shown->format->bytes_per_pixel != 4) return "SDL2's window surface is not 32-bit";
  if (shown->w != screen_width || shown->h != screen_height)
    return "SDL2's window is scaled; its pixels are not the game's";
  return "";
}

harness::Rgb pixel(int x, int y) {
  Sdl2 sdl2{};
  bind(sdl2);
  Sdl2Surface* shown = shown_surface(sdl2);
  // The pitch counts bytes and may include padding, so the row is found in bytes: pitch 2560 and y
  // 2 give offset 5120. Only then does x step in 4-byte pixels.
  const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
  std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
  std::uint8_t r = 0, g = 0, b = 0;
  sdl2.get_rgb(value, shown->format, &r, &g, &b);
  return {r, g, b};
}

bool shows_drawn(int x, int y) {
  // The allowance is per channel: a drawn 100 accepts 96 to 104.
  constexpr int ROUNDING = 4;
  harness::Rgb shown = pixel(x, y);
  harness::Rgb drawn = harness::pixel(x, y);
  return std::abs(shown.r - drawn.r) <= ROUNDING && std::abs(shown.g - drawn.g) <= ROUNDING &&
         std::abs(shown.b - drawn.b) <= ROUNDING;
}

LitShown lit_pixels_shown(int x, int y, int w, int h, int step) {
  LitShown count{0, 0};
  for (int dy = 0; dy < h; dy += step)
    for (int dx = 0; dx < w; dx += step) {
      // Black pixels are left out, since a blank window would match them too. An all-black area
      // therefore returns 0 for both counts.
      if (harness::pixel(x + dx, y + dy) == harness::Rgb{0, 0, 0}) continue;
      count.lit++;
      if (shows_drawn(x + dx, y + dy)) count.shown++;
    }
  return count;
}

}  // namespace shown_window
