/** @file title.h  The title screen: the sliding, waving title, the bouncing author figure
 *  and the choice of the start level. */
#pragma once

// Returns 1 when the player quits, 0 when a game is to start at `level`.
int title_screen();

// The x at which row `row` of the title is drawn in a waving frame.
int wave_x(int centre, int wave_clock, int row);
