/** @file display.cpp  Video start-up, picture loading with the loading splash, and the
 *  drawing primitives. */
#include "media/display.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "media/data_dir.h"
#include "media/platform.h"
#include "media/sdl_access.h"
#include "media/video_env.h"

SDL_Surface* screen = nullptr;
SDL_Surface* images[IMAGE_COUNT] = {};
int screen_width = 0;
int screen_height = 0;

namespace {
constexpr int SPLASH_AFTER = IMG_WARNING1;  // the splash shows once this picture is in
PushRecorder push_recorder = nullptr;

// The rectangles pushed since the window last showed them. Each drawing operation pushes at
// once; the frame hands its pushes to the library together before it sleeps, so that the
// window shows whole frames, and shows each one before the sleep.
constexpr int PENDING_LIMIT = 256;  // a title frame pushes some 130
SDL_Rect pending[PENDING_LIMIT];
int pending_count = 0;

// The smallest rectangle holding both.
SDL_Rect bounding(const SDL_Rect& a, const SDL_Rect& b) {
  int left = a.x < b.x ? a.x : b.x;
  int top = a.y < b.y ? a.y : b.y;
  int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
  int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
  return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                  static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
}

void hold_push(const SDL_Rect& r) {
  if (pending_count == PENDING_LIMIT) {
    // More than a frame ever pushes: one rectangle round them all shows the same.
    for (int i = 1; i < pending_count; i++) pending[0] = bounding(pending[0], pending[i]);
    pending_count = 1;
  }
  pending[pending_count++] = r;
}

SDL_Rect to_sdl(const Rect& r) {
  return SDL_Rect{static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), static_cast<Uint16>(r.w),
                  static_cast<Uint16>(r.h)};
}

Rect from_sdl(const SDL_Rect& r) { return Rect{r.x, r.y, r.w, r.h}; }

// Copies a picture (or part of it) and pushes the rectangle that landed in the window.
void blit_and_push(SDL_Surface* picture, SDL_Rect* source, int x, int y) {
  SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_UpperBlit(picture, source, screen, &target);
  push_rect(from_sdl(target));
}

// Without a usable display the library falls back to a driver that shows nothing, and the
// game would run unseen for ever. Only a driver the player (or a test) chose is trusted.
// True for such a fallback, with its name in `name`.
bool video_is_invisible(char (&name)[64]) {
  if (SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
  return unasked_fallback_driver(std::getenv("SDL_VIDEODRIVER"), name);
}

constexpr int PICTURE_SIDE_LIMIT = 2048;  // the largest picture, the credits, is 440x264

// Classic SDL 1.2's SDL_SetError knows only a few conversions (no %ld: "claims dxd pixels"),
// so each message is formatted here and handed over whole.
[[gnu::format(printf, 1, 2)]] void set_error(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SDL_SetError("%s", text);
}

unsigned read_le(const unsigned char* bytes, int count) {
  unsigned v = 0;
  for (int i = count - 1; i >= 0; i--) v = v << 8 | bytes[i];
  return v;
}

long signed_le32(const unsigned char* bytes) {
  return static_cast<long>(static_cast<int32_t>(read_le(bytes, 4)));
}

// The layout is built around the catalogue's sizes, and the drawing code places and erases
// by them: a picture of another size is refused here, once, so nothing else measures it.
bool has_catalogue_size(const SDL_Surface* picture, const ImageEntry& entry) {
  if (entry.width == 0 || (picture->w == entry.width && picture->h == entry.height)) return true;
  set_error("the picture is %dx%d pixels, not the %dx%d the game is laid out for", picture->w,
            picture->h, entry.width, entry.height);
  return false;
}

}  // namespace

bool picture_header_fits(SDL_RWops* file) {
  unsigned char h[34] = {};
  long size = SDL_RWseek(file, 0, RW_SEEK_END);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  bool read = SDL_RWread(file, h, sizeof h, 1) == 1;
  SDL_RWseek(file, 0, RW_SEEK_SET);
  if (!read || h[0] != 'B' || h[1] != 'M') return true;  // the library's own error says why
  bool core = read_le(h + 14, 4) == 12;                  // the oldest header has 16-bit sizes
  // Each branch on its own: a mixed ?: would turn the signed sizes unsigned, and a negative
  // height would lose its sign.
  long width = core ? static_cast<long>(read_le(h + 18, 2)) : signed_le32(h + 18);
  long height = core ? static_cast<long>(read_le(h + 20, 2)) : signed_le32(h + 22);
  long bits = core ? read_le(h + 24, 2) : read_le(h + 28, 2);
  unsigned compression = core ? 0 : read_le(h + 30, 4);
  if (height < 0) height = -height;  // a top-down picture
  if (width > PICTURE_SIDE_LIMIT || height > PICTURE_SIDE_LIMIT) {
    set_error("the picture claims %ldx%ld pixels, more than %d on a side", width, height,
              PICTURE_SIDE_LIMIT);
    return false;
  }
  // Packed (run-length) pixels can take less room than the picture; plain ones cannot.
  if (compression != 0 && compression != 3) return true;
  long needed = static_cast<long>(read_le(h + 10, 4)) + (width * bits + 31) / 32 * 4 * height;
  if (needed > size) {
    set_error("the picture claims %ldx%ld pixels, more than its %ld bytes hold", width, height,
              size);
    return false;
  }
  return true;
}

void start_video() {
  choose_video_settings();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "Couldn't initialize SDL video.\n%s\n", SDL_GetError());
    std::exit(1);
  }
  char driver[64] = "";
  if (video_is_invisible(driver)) {
    // A text-terminal driver holds the terminal until the library quits: the message comes
    // after that, where the player sees it.
    SDL_Quit();
    std::fprintf(stderr,
                 "Couldn't initialize SDL video.\nNo display to show the window on (the library "
                 "fell back to its \"%s\" driver); is DISPLAY or WAYLAND_DISPLAY set to a "
                 "running display server?\n",
                 driver);
    std::exit(1);
  }
}

void open_window() {
  choose_window_scale();
  screen_width = SCREEN_WIDTH;
  screen_height = SCREEN_HEIGHT;
  set_window_icon();
  screen = SDL_SetVideoMode(screen_width, screen_height, SCREEN_BITS_PER_PIXEL, SDL_HWSURFACE);
  if (screen == nullptr) {
    std::fprintf(stderr, "Couldn't set 480x624 16-bit video mode.\n%s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  SDL_WM_SetCaption("Vantrik!", "Vantrik");
}

void show_splash() {
  const ImageEntry& splash = image_catalogue[IMG_PATIENCE];
  blit_and_push(images[IMG_PATIENCE], nullptr, (screen_width - splash.width) / 2,
                (screen_height - splash.height) / 2);
  present_pushes();  // the rest of the loading takes a while: show the splash now
}

void load_images() {
  for (int id = 0; id < IMAGE_COUNT; id++) {
    char path[1024];
    std::snprintf(path, sizeof path, "%s/images/%s.bmp", data_dir(), image_catalogue[id].name);
    // When the file cannot be opened, the open's own error is the one worth showing.
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file != nullptr && !picture_header_fits(file)) {
      SDL_RWclose(file);
      file = nullptr;
    }
    SDL_Surface* loaded = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (loaded != nullptr && !has_catalogue_size(loaded, image_catalogue[id])) {
      SDL_FreeSurface(loaded);
      loaded = nullptr;
    }
    if (loaded == nullptr) {
      std::fprintf(stderr, "%s: can't load: %s\n", path, SDL_GetError());
      SDL_Quit();
      std::exit(1);
    }
    images[id] = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (images[id] == nullptr) {
      std::fprintf(stderr, "%s: can't convert: %s\n", path, SDL_GetError());
      SDL_Quit();
      std::exit(1);
    }
    if (id == SPLASH_AFTER) show_splash();
  }
}

void quit_library() {
  SDL_Quit();
  show_run_ended();
}

LibraryVersion compiled_library_version() {
  return {SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL};
}

void fill_rect(Rect& rect, int red, int green, int blue) {
  SDL_Rect r = to_sdl(rect);
  SDL_FillRect(screen, &r,
               SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                          static_cast<Uint8>(blue)));
  rect = from_sdl(r);
}

void push_rect(const Rect& rect) {
  // An empty rectangle would mean "the whole window" to the library; a picture drawn
  // wholly off the window pushes nothing.
  if (rect.w <= 0 || rect.h <= 0) return;
  if (push_recorder) push_recorder(rect);
  hold_push(to_sdl(rect));
}

void present_pushes() {
  if (pending_count == 0 || screen == nullptr) return;
  // Classic SDL sends each rectangle to the X server here, with one round trip for all.
  SDL_UpdateRects(screen, pending_count, pending);
  pending_count = 0;
  // sdl12-compat copies the rectangles into its texture but shows a partial update only at
  // its next event poll or delay, or at a later update once a screen refresh has passed
  // (which would show a frame half drawn). Its delay shows what it holds at once; a delay
  // of nothing costs no time.
  SDL_Delay(0);
}

void clear_screen() {
  Rect all{0, 0, screen_width, screen_height};
  fill_rect(all, 0, 0, 0);
  push_rect(all);
}

void draw_tile(int x, int y, int tile) {
  if (tile == TILE_BLACK) {
    Rect r{x, y, TILE_SIZE, TILE_SIZE};
    fill_rect(r, 0, 0, 0);
    push_rect(r);
    return;
  }
  blit_and_push(images[tile - 1], nullptr, x, y);
}

void draw_tile_over(int x, int y, int tile) {
  if (tile != TILE_BLACK) draw_tile(x, y, tile);
}

void draw_number(int value, int x, int y) {
  char text[32];
  // Five spaces after the digits leave the places after the last digit blank.
  std::snprintf(text, sizeof text, "%d     ", value % 100000);
  for (int i = 0; i < NUMBER_DIGITS; i++) {
    Rect place{x + GLYPH_SIZE * i, y, GLYPH_SIZE, GLYPH_SIZE};
    char c = text[i];
    if (c >= '0' && c <= '9') {
      SDL_Rect glyph{static_cast<Sint16>(GLYPH_SIZE * (c - '0')), 0, GLYPH_SIZE, GLYPH_SIZE};
      blit_and_push(images[IMG_NUMBERS], &glyph, place.x, place.y);
    } else {
      fill_rect(place, 0, 0, 0);
      push_rect(place);
    }
  }
}

void draw_image(int id, int x, int y) { blit_and_push(images[id], nullptr, x, y); }

void draw_image_row(int id, int row, int x, int y) {
  SDL_Rect strip{0, static_cast<Sint16>(row), static_cast<Uint16>(images[id]->w), 1};
  blit_and_push(images[id], &strip, x, y);
}

int image_width(int id) { return images[id]->w; }
int image_height(int id) { return images[id]->h; }

void set_push_recorder(PushRecorder recorder) { push_recorder = recorder; }
