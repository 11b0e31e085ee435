/** @file picture.cpp  Loading BMP files through the library and comparing areas in 5-6-5
 *  colours. */
#include "picture.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/surface_pixel.h"

namespace {

uint16_t reduced(Uint8 r, Uint8 g, Uint8 b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A few pixels may differ where the window system scales or converts; a real mismatch
// (another tile, a shifted picture) differs in far more.
constexpr int STRAY_PER_THOUSAND = 15;
}  // namespace

Picture load_picture(const std::string& path) {
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (s == nullptr) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), SDL_GetError());
    std::exit(2);
  }
  Picture p;
  p.width = s->w;
  p.height = s->h;
  p.pixels.reserve(static_cast<size_t>(s->w * s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      Uint8 r, g, b;
      SDL_GetRGB(harness::surface_pixel(s, x, y), s->format, &r, &g, &b);
      p.pixels.push_back(reduced(r, g, b));
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return p;
}

int differing_pixels(const Picture& screen, int x, int y, const Picture& part, int sx, int sy,
                     int w, int h, int enough) {
  int count = 0;
  for (int j = 0; j < h && count <= enough; j++)
    for (int i = 0; i < w; i++)
      if (!screen.inside(x + i, y + j) || screen.at(x + i, y + j) != part.at(sx + i, sy + j))
        count++;
  return count;
}

bool area_matches(const Picture& screen, int x, int y, const Picture& part, int sx, int sy, int w,
                  int h) {
  int allowed = w * h * STRAY_PER_THOUSAND / 1000;
  return differing_pixels(screen, x, y, part, sx, sy, w, h, allowed) <= allowed;
}

bool area_black(const Picture& screen, int x, int y, int w, int h) {
  int lit = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (!screen.inside(x + i, y + j) || screen.at(x + i, y + j) != 0) lit++;
  return lit * 1000 <= w * h * STRAY_PER_THOUSAND;
}
