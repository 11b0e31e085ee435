/** @file harness.h  Test support: the game's media layer on the dummy drivers, a virtual
 *  clock, recorders for window pushes and sounds, and helpers to inspect the screen. */
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "media/display.h"
#include "support/events.h"  // push_key, push_click, push_motion

namespace harness {

// The virtual clock: ticks stand still until the game sleeps, and a sleep advances them
// at once. `on_sleep` runs inside every sleep (after time has advanced), which is where a
// scripted test injects input or looks at the state: tests set it through `each_frame`.
// `frames` counts full frame sleeps.
struct VirtualClock {
  unsigned now = 1000;
  long frames = 0;
  long sleeps = 0;
  std::function<void(unsigned ms)> on_sleep;
};
VirtualClock& clock();
void install_virtual_clock();

// The one way to script frames. From this call on, `each` runs inside every sleep of a full
// frame (FRAME_MS) with that frame's number, counted from 1; `between`, when given, runs
// inside every other sleep (the short waits for a key or for a button's release). A new
// script replaces the one before; `stop_frames` ends it.
void each_frame(std::function<void(long frame)> each,
                std::function<void(unsigned ms)> between = nullptr);
void stop_frames();

// Runs the real start-up on the real data/. With `with_audio` false the audio driver is
// one that does not exist, so the game runs silent and sound takes no random draws.
void start_game(bool with_audio = true);

// Every rectangle pushed to the window, in order, while recording.
std::vector<Rect>& pushes();
void record_pushes();
// Every (sound id, channel) played while recording.
std::vector<std::pair<int, int>>& sounds_played();
void record_sounds();
// The ids of the sounds recorded so far, in order.
std::vector<int> sound_ids();
// Every music track started while recording.
std::vector<int>& music_started();
void record_music();

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb pixel(int x, int y);
// True when the 48x48 screen cell at (x, y) shows exactly the given tile (0: black).
bool cell_shows_tile(int x, int y, int tile);
// True when a w x h screen area at (x, y) is all black.
bool area_black(int x, int y, int w, int h);
// True when the screen area at (x, y) shows the picture `id` (or the part (sx, sy, w, h)).
bool area_shows_image(int x, int y, int id, int sx = 0, int sy = 0, int w = -1, int h = -1);

// The kind of piece (or tile) a board cell shows on screen, -1 when none matches.
int tile_at(int x, int y);

// Rectangles as "(x,y,w,h) " text, for readable comparisons.
std::string describe(const std::vector<Rect>& rects);
// Expects the five-glyph number field at (x, y) to show `shown`: a digit or a blank for
// each of its five places.
void expect_number(int x, int y, const std::string& shown, const std::string& what);

// Captures what the game writes on standard error while `body` runs.
std::string capture_stderr(const std::function<void()>& body);

}  // namespace harness
