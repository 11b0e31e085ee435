/** @file clock.cpp  The library's tick count and the frame sleep behind a replaceable seam,
 *  and the frame record that VANTRIK_FRAME_LOG asks for. */
#include "media/clock.h"

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "media/display.h"
#include "media/platform.h"

namespace {
unsigned library_ticks() { return SDL_GetTicks(); }
void library_sleep(unsigned ms) { SDL_Delay(ms); }

TicksFn ticks_fn = library_ticks;
SleepFn sleep_fn = library_sleep;

constexpr long long MS = 1000000;  // nanoseconds
// The system's monotonic time in nanoseconds at which the library's tick count was 0;
// -1 until measured at the first frame. SDL2 counts on this same raw monotonic clock.
long long tick_origin = -1;

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<long long>(now.tv_sec) * 1000 * MS + now.tv_nsec;
}

// Waits for the library's count to step once, so that its whole milliseconds can be placed
// on the system's clock: at most a millisecond, once.
void find_tick_origin() {
  unsigned before = SDL_GetTicks();
  unsigned now = before;
  long long give_up = monotonic_ns() + 2 * MS;
  while (now == before && monotonic_ns() < give_up) now = SDL_GetTicks();
  tick_origin = monotonic_ns() - static_cast<long long>(now) * MS;
}

// Sleeps until the library's count reaches `due`. Whole milliseconds tell only that this
// comes in more than FRAME_MS - elapsed - 1 ms and at most FRAME_MS - elapsed: a sleep of
// whole milliseconds ends a frame anywhere in that window, and frames jitter by as much.
// The measured origin places the moment within the window; the window bounds the sleep.
void sleep_until_tick(unsigned due, unsigned elapsed) {
  if (tick_origin < 0) find_tick_origin();
  long long most = static_cast<long long>(FRAME_MS - elapsed) * MS;
  long long wait = tick_origin + static_cast<long long>(due) * MS - monotonic_ns();
  if (wait > most) wait = most;
  if (wait < most - MS) wait = most - MS;
  if (wait <= 0) return;
  timespec left{static_cast<time_t>(wait / (1000 * MS)), static_cast<long>(wait % (1000 * MS))};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}

bool frame_log_checked = false;  // the environment is read once, at the first frame
FILE* frame_log = nullptr;       // where frame times go; nullptr when nobody asked

void open_frame_log() {
  frame_log_checked = true;
  const char* path = std::getenv(FRAME_LOG_VAR);
  if (path == nullptr || path[0] == '\0') return;
  frame_log = std::fopen(path, "w");
  if (frame_log == nullptr) {
    std::perror(path);
    return;
  }
  // One line a frame, readable while the game runs.
  std::setvbuf(frame_log, nullptr, _IOLBF, 0);
}

// The wall-clock time in microseconds, comparable with the time a launcher noted at exec.
long long wall_clock_us() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void sleep_out(unsigned start) {
  unsigned elapsed = frame_ticks() - start;
  unsigned left = elapsed >= FRAME_MS ? 0 : FRAME_MS - elapsed;
  // A browser tab draws the page and delivers its input only while the game waits in the
  // library's delay: a late frame waits there too, for nothing, so that the page answers.
  if (sleep_fn == library_sleep && !frame_sleeps_on_system_clock()) return library_sleep(left);
  if (left == 0) return;
  if (sleep_fn == library_sleep)
    sleep_until_tick(start + FRAME_MS, elapsed);
  else
    sleep_fn(left);
}
}  // namespace

unsigned frame_ticks() { return ticks_fn(); }

void frame_sleep(unsigned ms) {
  present_pushes();
  sleep_fn(ms);
}

void sleep_out_frame(unsigned start) {
  // What the frame drew is on the window before it sleeps.
  present_pushes();
  if (!frame_log_checked) open_frame_log();
  if (frame_log == nullptr) {
    sleep_out(start);
    return;
  }
  long long work_done = wall_clock_us();
  sleep_out(start);
  std::fprintf(frame_log, "%lld %lld\n", work_done, wall_clock_us());
}

void install_clock(TicksFn ticks, SleepFn sleep) {
  ticks_fn = ticks ? ticks : library_ticks;
  sleep_fn = sleep ? sleep : library_sleep;
}

void restart_frame_log() {
  if (frame_log != nullptr) std::fclose(frame_log);
  frame_log = nullptr;
  frame_log_checked = false;
}
