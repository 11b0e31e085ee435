/** @file surface_pixel.h  The tests' one reader of a surface's pixels: the raw value at a
 *  point, whatever the surface's depth, for SDL_GetRGB or a comparison. */
#pragma once

#include <SDL.h>

#include <cstring>

namespace harness {

// The caller keeps (x, y) inside the surface and locks it where SDL_MUSTLOCK asks.
inline Uint32 surface_pixel(const SDL_Surface* s, int x, int y) {
  const Uint8* p =
      static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1: return p[0];
    case 2: {
      Uint16 v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case 3:
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        return static_cast<Uint32>(p[0] << 16 | p[1] << 8 | p[2]);
      return static_cast<Uint32>(p[0] | p[1] << 8 | p[2] << 16);
    default: {
      Uint32 v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
  }
}

}  // namespace harness
