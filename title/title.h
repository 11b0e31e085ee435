/** @file title.h  The title screen: the sliding, waving title, the bouncing author figure
 *  and the choice of the start level. */
#pragma once

// Runs the title screen until the player starts or quits: L steps `level` (after max_level
// back to 1), Return, Space or any joystick button starts, Escape or Q quits. Keeps the title
// track going; returns 1 to quit, 0 to start a game at `level`, once no button is held.
int title_screen();

// The x at which row `row` of the title is drawn in a waving frame: centre + 5 sin of
// 5 * (wave_clock + row) degrees, truncated as a whole. Called only inside title.cpp:
// public so that tests can pin the wave's positions.
int wave_x(int centre, int wave_clock, int row);
