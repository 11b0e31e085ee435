/** @file clock.cpp  The library's tick count and delay behind a replaceable seam, and the
 *  frame record that VANTRIK_FRAME_LOG asks for. */
#include "media/clock.h"

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {
unsigned library_ticks() { return SDL_GetTicks(); }
void library_sleep(unsigned ms) { SDL_Delay(ms); }

TicksFn ticks_fn = library_ticks;
SleepFn sleep_fn = library_sleep;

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
void log_frame() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  std::fprintf(frame_log, "%lld\n", micros);
}
}  // namespace

unsigned frame_ticks() { return ticks_fn(); }

void frame_sleep(unsigned ms) { sleep_fn(ms); }

void sleep_out_frame(unsigned start) {
  if (!frame_log_checked) open_frame_log();
  if (frame_log != nullptr) log_frame();
  unsigned elapsed = frame_ticks() - start;
  if (elapsed < FRAME_MS) frame_sleep(FRAME_MS - elapsed);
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
