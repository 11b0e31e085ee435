/** @file wave.h  The title picture's wave: how far each row stands aside in a waving frame.
 *  Plain arithmetic, shared by the title screen and the tests that read it off the screen. */
#pragma once

#include <cmath>
#include <numbers>

constexpr double WAVE_SWING = 5.0;         // pixels to either side
constexpr double WAVE_STEP_DEGREES = 5.0;  // from row to row and from frame to frame
constexpr int WAVE_PERIOD = 72;            // frames until the wave looks the same again
static_assert(WAVE_PERIOD * WAVE_STEP_DEGREES == 360.0);

// How far title row `row` stands right of the centred place (left when negative) at
// wave_clock `clock`: 5 sin of 5 * (clock + row) degrees.
inline double wave_offset(int clock, int row) {
  return WAVE_SWING * std::sin(WAVE_STEP_DEGREES * (clock + row) * std::numbers::pi / 180.0);
}
