/** @file frame_bench.cpp  What a frame costs: the title's waving frame (one strip and one
 *  push per row), a game frame with a full board, and the heaviest group clearing. Runs on
 *  SDL's dummy drivers with the virtual clock, so only the game's own work is measured. */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "game/board.h"
#include "game/clearing.h"
#include "game/play.h"
#include "media/device_watch.h"
#include "media/display.h"
#include "media/input.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/virtual_joystick.h"
#include "title/title.h"

namespace {
constexpr long FRAMES_PER_RUN = 600;

// Runs a frame loop for FRAMES_PER_RUN frames, then ends it with `quit_key`, also in the
// short sleeps of the game's end.
void end_after_frames(int quit_key) {
  harness::each_frame(
      [quit_key](long frame) {
        if (frame == FRAMES_PER_RUN) harness::push_key(quit_key);
      },
      [quit_key](unsigned) { harness::push_key(quit_key); });
}

// The title's only short sleeps wait for the pad's buttons to be let go: a key pushed there
// would end the next run at once.
void title_frames(benchmark::State& state) {
  for (auto _ : state) {
    harness::each_frame([](long frame) {
      if (frame == FRAMES_PER_RUN) harness::push_key(KEY_ESCAPE);
    });
    benchmark::DoNotOptimize(title_screen());
  }
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES_PER_RUN,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The title with no pad in use, as the look for a new one sees the devices: a directory
// watched and quiet (one read a frame), or no watch (a restart of the joystick subsystem
// every two seconds).
void title_frames_watched(benchmark::State& state) {
  harness::TempDir quiet{"vantrik-bench"};
  watch_input_devices(quiet.path().c_str());
  title_frames(state);
}

void title_frames_unwatched(benchmark::State& state) {
  watch_input_devices("");
  title_frames(state);
  watch_input_devices(INPUT_DEVICE_DIR);
}

// The title with a pad in use: watched and quiet, the pad is never looked at; unwatched,
// the joystick subsystem restarts every two seconds to see whether it is still there.
void title_frames_with_pad(benchmark::State& state, const char* watched_dir) {
  std::string why = virtual_joystick::attach(2, 4, 1);
  if (!why.empty()) return state.SkipWithError(why.c_str());
  note_input_devices_changed(0);
  harness::clock().now += DEVICES_SETTLE_MS;
  look_for_joystick();
  if (use_joystick == 0) return state.SkipWithError("the virtual pad was not taken up");
  watch_input_devices(watched_dir);
  title_frames(state);
  virtual_joystick::detach();
  note_input_devices_changed(1);
  harness::clock().now += DEVICES_SETTLE_MS;
  look_for_joystick();
  watch_input_devices(INPUT_DEVICE_DIR);
}

void title_frames_pad_watched(benchmark::State& state) {
  harness::TempDir quiet{"vantrik-bench"};
  title_frames_with_pad(state, quiet.path().c_str());
}

void title_frames_pad_unwatched(benchmark::State& state) { title_frames_with_pad(state, ""); }

// One look with nothing new, and one restart of the joystick subsystem.
void look_for_joystick_quiet(benchmark::State& state) {
  harness::TempDir quiet{"vantrik-bench"};
  watch_input_devices(quiet.path().c_str());
  for (auto _ : state) look_for_joystick();
  watch_input_devices(INPUT_DEVICE_DIR);
}

void joystick_restart(benchmark::State& state) {
  for (auto _ : state) {
    note_input_devices_changed(1);
    harness::clock().now += DEVICES_SETTLE_MS;
    look_for_joystick();
  }
}

// Level 13 starts with ten rows and brings a row every 75 frames: a busy board.
void game_frames(benchmark::State& state) {
  for (auto _ : state) {
    level = 13;
    end_after_frames(KEY_ESCAPE);
    play_game();
  }
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES_PER_RUN,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A board full of wildcards: every cell is cleared and every call visits four neighbours.
void clear_full_board(benchmark::State& state) {
  for (auto _ : state) {
    for (auto& row : board)
      for (int& cell : row) cell = WILDCARD;
    benchmark::DoNotOptimize(clear_group(0, BOTTOM_ROW, 1));
  }
}

void draw_numbers(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) draw_number(value++, 48, 608);
}
}  // namespace

BENCHMARK(title_frames)->Unit(benchmark::kMillisecond);
BENCHMARK(title_frames_watched)->Unit(benchmark::kMillisecond);
BENCHMARK(title_frames_unwatched)->Unit(benchmark::kMillisecond);
BENCHMARK(title_frames_pad_watched)->Unit(benchmark::kMillisecond);
BENCHMARK(title_frames_pad_unwatched)->Unit(benchmark::kMillisecond);
BENCHMARK(look_for_joystick_quiet)->Unit(benchmark::kMicrosecond);
BENCHMARK(joystick_restart)->Unit(benchmark::kMicrosecond);
BENCHMARK(game_frames)->Unit(benchmark::kMillisecond);
BENCHMARK(clear_full_board)->Unit(benchmark::kMicrosecond);
BENCHMARK(draw_numbers)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  virtual_joystick::hold_library();  // before start-up; without it the pad benches skip
  harness::start_game(false);        // silent: the sounds' own thread is not the game's work
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
