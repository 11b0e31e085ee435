/** @file display.h  The window, the pictures and the drawing primitives. There is no back
 *  buffer: every drawing operation draws straight into the window surface and at once pushes
 *  the rectangle it changed, so the picture persists between frames. */
#pragma once

#include "media/catalogue.h"
#include "media/layout.h"

// The window's size: 480 and 624 from open_window on, 0 before. clear_screen and the centred
// pictures (the loading splash, the interlude, the congratulations) are placed from these.
extern int screen_width;
extern int screen_height;

// Start-up steps, in the order the start-up routine calls them; each ends the
// process with status 1 and its message when it cannot go on.
void start_video();  // the video subsystem
void open_window();  // 480x624 at 16 bits, caption "Vantrik!", icon title "Vantrik"
// Every picture of the catalogue in id order, each converted to the window's format; the loading
// splash shows once "warning1" is in. A missing or unreadable one, or one not of the catalogue's
// size where the catalogue gives one: "PATH: can't load: ERROR".
void load_images();
// The loading splash, centred on what the window shows, and shown at once.
void show_splash();
void quit_library();  // shuts the library down; the last call of a run

// The version of the multimedia library the game was compiled against.
struct LibraryVersion {
  int major, minor, patch;
};
LibraryVersion compiled_library_version();

// Fills `rect` with the colour (components 0 to 255); the library clips it to the window and
// the clipped rectangle is written back. Pushes nothing: the caller pushes `rect` after.
void fill_rect(Rect& rect, int red, int green, int blue);
// The one way anything reaches the window (and the push recorder). An empty rectangle pushes
// nothing, since to the library it would mean the whole window. The window shows the pushes
// at the next present_pushes, which every sleep of the clock calls first.
void push_rect(const Rect& rect);
// Shows on the window everything pushed since the last call, all at once.
void present_pushes();
void clear_screen();  // the whole window black, pushed as one rectangle
// Tile 0 fills the 48x48 square at (x, y) black; tile n (1 to IMAGE_COUNT) copies picture n - 1
// whole with its top-left corner there. Clipped to the window; pushes what landed, nothing when the
// picture falls wholly outside.
void draw_tile(int x, int y, int tile);
// As draw_tile, but tile 0 draws and pushes nothing: for pictures laid over the man row.
void draw_tile_over(int x, int y, int tile);
// The 80x16 number field at (x, y): value % 100000 left-aligned in five 16x16 glyphs, the
// places after the last digit (and a minus sign) black. Pushes each place: five pushes.
void draw_number(int value, int x, int y);
void draw_image(int id, int x, int y);               // whole picture, pushes what landed
void draw_image_row(int id, int row, int x, int y);  // one pixel row of a picture, likewise
int image_width(int id);                             // of the picture as loaded
int image_height(int id);                            // likewise

// Tests record every push; nullptr stops recording.
using PushRecorder = void (*)(const Rect& rect);
void set_push_recorder(PushRecorder recorder);
