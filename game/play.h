/** @file play.h  One game: the frame loop with the row timer, the clock freeze, the pause
 *  and the level progression. */
#pragma once

void play_game();
void add_row();

// The speed term of the row timer for a level: the timer expires at 400 - S frames.
int speed_term(int level);
