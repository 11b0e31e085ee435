/** @file display.h  The window, the picture catalogue and the drawing primitives. Every
 *  drawing operation draws straight into the window surface and pushes what it changed. */
#pragma once

struct Rect {
  int x, y, w, h;
};

extern int screen_width;
extern int screen_height;

// The picture catalogue, in load order.
constexpr int IMG_BLOCK = 0, IMG_YELLOWGEM = 1, IMG_DIAMOND = 2, IMG_DISC = 3, IMG_DOT = 4,
              IMG_BLUEGEM = 5, IMG_FUJI = 6, IMG_TRIANGLE = 7, IMG_BOMB = 8, IMG_STOPWATCH = 9,
              IMG_WILDCARD = 10, IMG_EXPLODE0 = 11, IMG_EXPLODE1 = 12, IMG_EXPLODE2 = 13,
              IMG_EXPLODE3 = 14, IMG_HAPPY = 15, IMG_SAD = 16, IMG_WIN1 = 17, IMG_WIN2 = 18,
              IMG_PATIENCE = 19, IMG_WARNING1 = 20, IMG_WARNING2 = 21, IMG_WARNING3 = 22,
              IMG_WARNING4 = 23, IMG_BRICK = 24, IMG_TITLE = 25, IMG_CREDITS = 26, IMG_LEVEL = 27,
              IMG_LINES = 28, IMG_NEED = 29, IMG_NUMBERS = 30, IMG_PAUSED = 31, IMG_SCORE = 32,
              IMG_AUTHOR = 33, IMG_UHOH = 34, IMG_CONGRATULATIONS = 35;
constexpr int IMAGE_COUNT = 36;

struct ImageEntry {
  const char* name;
  int width, height;  // the size the layout is built around; 0 where any size serves
};
extern const ImageEntry image_catalogue[IMAGE_COUNT];

// Tile n (1 to 36) is picture n - 1; tile 0 is a black 48x48 square.
constexpr int TILE_BLACK = 0;
constexpr int TILE_STOPWATCH = IMG_STOPWATCH + 1;
constexpr int TILE_EXPLODE0 = IMG_EXPLODE0 + 1;
constexpr int TILE_HAPPY = IMG_HAPPY + 1;
constexpr int TILE_SAD = IMG_SAD + 1;
constexpr int TILE_WIN1 = IMG_WIN1 + 1;
constexpr int TILE_WARNING1 = IMG_WARNING1 + 1;
constexpr int TILE_BRICK = IMG_BRICK + 1;
constexpr int TILE_SIZE = 48;
// The top of the man row: the board area ends just above it.
constexpr int MAN_ROW_Y = 528;

// Start-up steps, in the order the start-up routine calls them; each ends the
// process with status 1 and its message when it cannot go on.
void start_video();
void open_window();
void load_images();
void quit_library();

// The version of the multimedia library the game was compiled against.
struct LibraryVersion {
  int major, minor, patch;
};
LibraryVersion compiled_library_version();

void fill_rect(Rect& rect, int red, int green, int blue);  // clips `rect`; pushes nothing
void push_rect(const Rect& rect);  // the one way anything reaches the window
void clear_screen();
void draw_tile(int x, int y, int tile);
void draw_tile_over(int x, int y, int tile);
void draw_number(int value, int x, int y);
void draw_image(int id, int x, int y);               // whole picture, pushes what landed
void draw_image_row(int id, int row, int x, int y);  // one pixel row of a picture
int image_width(int id);
int image_height(int id);

// Tests record every push; nullptr stops recording.
using PushRecorder = void (*)(const Rect& rect);
void set_push_recorder(PushRecorder recorder);
