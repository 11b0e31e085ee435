/** @file key_latency.cpp  What the player sees, measured from the X server: the time from a
 *  key press to the first change of the man row on the window, and the window updates a frame.
 *
 *   key_latency latency WINDOW PRESSES   one line per press: the milliseconds to the change
 *   key_latency updates WINDOW SECONDS   the window updates the server made in that time
 *
 *  Presses are XTEST key events (Right: the man steps and wraps round at the edge) at random
 *  moments, so that they fall anywhere in the game's frame. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "media/layout.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int GIVE_UP_MS = 1000;  // a press that changes nothing in this time is reported lost
constexpr int MIN_GAP_MS = 120;   // the pause between presses, drawn at random in this range
constexpr int MAX_GAP_MS = 320;

double ms_since(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The man row as the server holds it, scaled like the window.
struct ManRow {
  int y, height, width;
};

ManRow man_row_of(Display* display, Window window) {
  XWindowAttributes a{};
  XGetWindowAttributes(display, window, &a);
  return {MAN_ROW.y * a.height / SCREEN_HEIGHT, MAN_ROW.h * a.height / SCREEN_HEIGHT, a.width};
}

std::vector<char> grab(Display* display, Window window, const ManRow& row) {
  XImage* image = XGetImage(display, window, 0, row.y, static_cast<unsigned>(row.width),
                            static_cast<unsigned>(row.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> bytes(image->data,
                          image->data + static_cast<size_t>(image->bytes_per_line) * row.height);
  XDestroyImage(image);
  return bytes;
}

void press(Display* display, KeyCode key) {
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
}

int latency(Display* display, Window window, int presses) {
  ManRow row = man_row_of(display, window);
  KeyCode right = XKeysymToKeycode(display, XK_Right);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> gap(MIN_GAP_MS, MAX_GAP_MS);
  for (int i = 0; i < presses; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
    std::vector<char> before = grab(display, window, row);
    if (before.empty()) return 1;
    Clock::time_point pressed = Clock::now();
    press(display, right);
    double seen = -1;
    while (ms_since(pressed) < GIVE_UP_MS) {
      if (grab(display, window, row) != before) {
        seen = ms_since(pressed);
        break;
      }
    }
    if (seen < 0)
      std::printf("lost\n");
    else
      std::printf("%.1f\n", seen);
    std::fflush(stdout);
  }
  return 0;
}

// Counts the rectangles the server reports as drawn into the window.
int updates(Display* display, Window window, int seconds) {
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "key_latency: the X server has no DAMAGE extension\n");
    return 1;
  }
  // Classic SDL draws into a child window that fills the one the window manager sees.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned child_count = 0;
  Window drawn = window;
  if (XQueryTree(display, window, &root, &parent, &children, &child_count) && child_count == 1) {
    XWindowAttributes outer{}, inner{};
    XGetWindowAttributes(display, window, &outer);
    XGetWindowAttributes(display, children[0], &inner);
    if (inner.width == outer.width && inner.height == outer.height) drawn = children[0];
  }
  if (children != nullptr) XFree(children);
  Damage damage = XDamageCreate(display, drawn, XDamageReportRawRectangles);
  XSync(display, False);
  long count = 0;
  Clock::time_point start = Clock::now();
  while (ms_since(start) < seconds * 1000.0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == event_base + XDamageNotify) count++;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  XDamageDestroy(display, damage);
  std::printf("%ld\n", count);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "latency") != 0 && std::strcmp(argv[1], "updates") != 0)) {
    std::fprintf(stderr,
                 "usage: key_latency latency WINDOW PRESSES\n"
                 "       key_latency updates WINDOW SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "key_latency: cannot open the display\n");
    return 1;
  }
  Window window = std::strtoul(argv[2], nullptr, 0);
  int count = std::atoi(argv[3]);
  int status = std::strcmp(argv[1], "latency") == 0 ? latency(display, window, count)
                                                    : updates(display, window, count);
  XCloseDisplay(display);
  return status;
}
