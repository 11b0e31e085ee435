/** @file window_icon.cpp  The desktop window's icon and its mask; the browser build has none
 *  (platform.h) and does not compile this file, since emscripten's SDL keeps no colour key. */
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/data_dir.h"
#include "media/platform.h"
#include "media/sdl_access.h"

namespace {
Uint32 pixel_at(const SDL_Surface* surface, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                   x * surface->format->BytesPerPixel;
  switch (surface->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3:
      return SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                             : p[0] << 16 | p[1] << 8 | p[2];
    default: return *reinterpret_cast<const Uint32*>(p);
  }
}
}  // namespace

// Must come before the video mode is set. Without its icon the window only keeps the
// desktop's default one, which is no reason to stop the game. The mask goes with it because
// classic SDL 1.2 would otherwise show the icon's transparent colour as black.
void set_window_icon() {
  char path[1024];
  std::snprintf(path, sizeof path, "%s/icons/vantrik.bmp", data_dir());
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  bool fits = file != nullptr && picture_header_fits(file);
  SDL_Surface* icon = fits ? SDL_LoadBMP_RW(file, 1) : nullptr;
  if (file != nullptr && !fits) SDL_RWclose(file);
  if (icon == nullptr) {
    SDL_ClearError();  // so that no later message shows this one's text
    return;
  }
  SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 255, 0, 255));
  std::vector<Uint8> mask(static_cast<size_t>((icon->w + 7) / 8 * icon->h));
  icon_mask(icon, mask.data());
  SDL_WM_SetIcon(icon, mask.data());
  SDL_FreeSurface(icon);
}

void icon_mask(SDL_Surface* icon, Uint8* mask) {
  const int row_bytes = (icon->w + 7) / 8;
  std::memset(mask, 0, static_cast<size_t>(row_bytes * icon->h));
  SDL_LockSurface(icon);
  for (int y = 0; y < icon->h; y++)
    for (int x = 0; x < icon->w; x++)
      if (pixel_at(icon, x, y) != icon->format->colorkey)
        mask[y * row_bytes + x / 8] |= static_cast<Uint8>(0x80 >> (x % 8));
  SDL_UnlockSurface(icon);
}
