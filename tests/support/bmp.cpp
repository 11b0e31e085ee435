/** @file bmp.cpp  Test support: reads a BMP's pixels through SDL, whatever its depth. */
#include "support/bmp.h"

#include <SDL.h>

namespace harness {

BmpPixels read_bmp(const std::string& path) {
  BmpPixels p;
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (s == nullptr) return p;
  p.loaded = true;
  p.width = s->w;
  p.height = s->h;
  SDL_LockSurface(s);
  const int bpp = s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      const auto* at = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
      Uint32 value = 0;
      for (int i = bpp - 1; i >= 0; --i) value = (value << 8) | at[i];
      Uint8 r, g, b;
      SDL_GetRGB(value, s->format, &r, &g, &b);
      p.rgb.push_back({r, g, b});
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return p;
}

}  // namespace harness
