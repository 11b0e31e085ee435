/** @file play.h  One game: the frame loop with the row timer, the clock freeze, the pause
 *  and the level progression. */
#pragma once

// Plays one game from `level` with score 0 and the man in column 5, and returns once its end
// display has been dismissed with a key or a joystick button. Raises max_level as levels are
// won (raise_level_reached); afterwards `level` is where the game ended (21 after a won game).
void play_game();

// Pushes a new row of random pieces in at the top, every row moving down one, and draws the
// board; when the bottom row holds anything it sets game_done instead and changes nothing.
// The row timer's step; the game loop is its only caller.
void add_row();

// The speed term S of the row timer for a level: the timer runs out at 400 - S frames.
// Called only inside this file: public so that tests can pin the term per level.
int speed_term(int level);
