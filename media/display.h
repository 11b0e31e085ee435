/** @file display.h  The window, the picture catalogue and the drawing primitives. Every
 *  drawing operation draws straight into the window surface and pushes what it changed. */
#pragma once

#include "media/catalogue.h"

struct Rect {
  int x, y, w, h;
};

extern int screen_width;
extern int screen_height;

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
