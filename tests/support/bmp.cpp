/** @file bmp.cpp  Test support: reads a BMP's pixels through SDL, whatever its depth. */
#include "support/bmp.h"

#include <SDL.h>

#include "support/surface_pixel.h"

namespace harness {

BmpPixels read_bmp(const std::string& path) {
  BmpPixels p;
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (s == nullptr) return p;
  p.loaded = true;
  p.width = s->w;
  p.height = s->h;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(surface_pixel(s, x, y), s->format, &r, &g, &b);
      p.rgb.push_back({r, g, b});
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return p;
}

}  // namespace harness
