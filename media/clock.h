/** @file clock.h  Frame timing: the millisecond tick count and the sleep, with a seam
 *  so that tests can run the frame loops on a virtual clock at full speed. */
#pragma once

constexpr unsigned FRAME_MS = 50;  // every frame loop runs at most 20 frames a second

using TicksFn = unsigned (*)();
using SleepFn = void (*)(unsigned ms);

// Every sleep first shows on the window what was drawn since the last one (present_pushes),
// so nothing the player did waits through a sleep to show.
unsigned frame_ticks();         // milliseconds since start-up, from the installed clock
void frame_sleep(unsigned ms);  // sleeps on the installed clock
// Sleeps for what is left of one frame counted from `start`; a slow frame is not made up.
// When VANTRIK_FRAME_LOG names a file, each call appends one line of two wall-clock times in
// microseconds: when the frame's work was done and when the sleep ended, which is when the
// next frame starts. The first line is the title's first frame.
void sleep_out_frame(unsigned start);
constexpr const char* FRAME_LOG_VAR = "VANTRIK_FRAME_LOG";

// Closes the frame record; the next frame reads the environment again (for tests).
void restart_frame_log();

// Replaces the library's clock; passing nullptr for both restores it.
void install_clock(TicksFn ticks, SleepFn sleep);
