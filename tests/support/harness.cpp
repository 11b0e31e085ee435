/** @file harness.cpp  The test harness: the virtual clock, the push and sound recorders, and
 *  reading the screen surface. */
#include "support/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "media/clock.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/surface_pixel.h"

namespace harness {
namespace {
// Keeps one virtual clock and three recorder lists for the whole program, and compares the
// screen's pixels with the game's pictures. Once the clock is installed, a game sleep only adds to
// the counters and calls on_sleep, the hook that each_frame fills. Each record_ function empties
// its list and registers a recorder that appends to it, and the matching accessor returns that
// same list by reference. The tile and number checks are built on the two area functions, which
// compare raw pixel values.
VirtualClock the_clock;
std::vector<Rect> the_pushes;
std::vector<std::pair<int, int>> the_sounds;
std::vector<int> the_music;

unsigned virtual_ticks() { return the_clock.now; }
void virtual_sleep(unsigned ms) {
  the_clock.now += ms;
  the_clock.sleeps++;
  if (ms == FRAME_MS) the_clock.frames++;
  // The hook runs last, so a callback already sees this sleep's time and frame count.
  if (the_clock.on_sleep) the_clock.on_sleep(ms);
}
}  // namespace

VirtualClock& clock() { return the_clock; }

void install_virtual_clock() { install_clock(virtual_ticks, virtual_sleep); }

void each_frame(std::function<void(long frame)> each, std::function<void(unsigned ms)> between) {
  // The count at this moment is kept as the base: with 120 frames already slept, the next full
  // frame makes 121 and `each` receives 1.
  the_clock.on_sleep = [each = std::move(each), between = std::move(between),
                        first = the_clock.frames](unsigned ms) {
    if (ms == FRAME_MS) {
      if (each) each(the_clock.frames - first);
    } else if (between) {
      between(ms);
    }
  };
}

void stop_frames() { the_clock.on_sleep = nullptr; }

void start_game(bool with_audio) {
  // SDL reads this variable when it starts audio, so it has to be set before setup().
  if (!with_audio) setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  install_virtual_clock();
  setup();
}

std::vector<Rect>& pushes() { return the_pushes; }
void record_pushes() {
  the_pushes.clear();
  set_push_recorder([](const Rect& r) { the_pushes.push_back(r); });
}

std::vector<std::pair<int, int>>& sounds_played() { return the_sounds; }
void record_sounds() {
  the_sounds.clear();
  set_sound_recorder([](int s, int c) { the_sounds.emplace_back(s, c); });
}

std::vector<int> sound_ids() {
  std::vector<int> out;
  for (auto [id, channel] : the_sounds) out.push_back(id);
  return out;
}

std::vector<int>& music_started() { return the_music; }
void record_music() {
  the_music.clear();
  set_music_recorder([](int track) { the_music.push_back(track); });
}

Rgb pixel(int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(surface_pixel(screen, x, y), screen->format, &r, &g, &b);
  return {r, g, b};
}

bool area_black(int x, int y, int w, int h) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      if (surface_pixel(screen, i, j) != SDL_MapRGB(screen->format, 0, 0, 0)) return false;
  return true;
}

bool area_shows_image(int x, int y, int id, int sx, int sy, int w, int h) {
  SDL_Surface* img = images[id];
  // A negative size means the rest of the picture: a 48-wide one with sx 16 leaves 32 columns to
  // compare.
  if (w < 0) w = img->w - sx;
  if (h < 0) h = img->h - sy;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (surface_pixel(screen, x + i, y + j) != surface_pixel(img, sx + i, sy + j)) return false;
  return true;
}

bool cell_shows_tile(int x, int y, int tile) {
  if (tile == TILE_BLACK) return area_black(x, y, TILE_SIZE, TILE_SIZE);
  // Tile numbers run one above picture indexes, because 0 is taken by black: tile 5 is images[4].
  return area_shows_image(x, y, tile - 1);
}

int tile_at(int x, int y) {
  for (int tile = 0; tile <= IMAGE_COUNT; tile++) {
    // The comparison covers a picture's full size, so a smaller one could match on part of the
    // cell and a larger one would read past it.
    if (tile > 0 && (images[tile - 1]->w != TILE_SIZE || images[tile - 1]->h != TILE_SIZE))
      continue;
    if (cell_shows_tile(x, y, tile)) return tile;
  }
  return -1;
}

std::string describe(const std::vector<Rect>& rects) {
  std::string out;
  // Formatted into a buffer: chains of "(" + std::string draw a false -Wrestrict from g++ 12
  // at -O3.
  for (const Rect& r : rects) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d) ", r.x, r.y, r.w, r.h);
    out += text;
  }
  return out;
}

void expect_number(int x, int y, const std::string& shown, const std::string& what) {
  for (int i = 0; i < 5; i++) {
    int gx = x + 16 * i;
    if (shown[i] == ' ')
      EXPECT_TRUE(area_black(gx, y, 16, 16)) << what << ": place " << i;
    else
      EXPECT_TRUE(area_shows_image(gx, y, IMG_NUMBERS, 16 * (shown[i] - '0'), 0, 16, 16))
          << what << ": place " << i << " should show " << shown[i];
  }
}

std::string capture_stderr(const std::function<void()>& body) {
  // Flushing first sends text already buffered to the old destination, not into the capture.
  std::fflush(stderr);
  std::FILE* tmp = std::tmpfile();
  int saved = dup(fileno(stderr));
  dup2(fileno(tmp), fileno(stderr));
  body();
  // Text still buffered must reach the temporary file before the descriptor is switched back.
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  // The duplicated descriptor shares its file position with tmp, so reading would otherwise start
  // at the end of the captured text.
  std::rewind(tmp);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
  std::fclose(tmp);
  return out;
}

}  // namespace harness
