/** @file play.h  One game: the frame loop with the row timer, the clock freeze, the pause
 *  and the level progression. */
#pragma once

// Plays one game from `level`: score 0, start_level, drop_timer 0, the man in column 5,
// game_done 0; then frames of 50 ms until game_done, then halts the music, shows the won or
// the game-over display and waits for a key or a joystick button. Raises max_level as levels
// are finished.
void play_game();

// Called right after a finished level has raised max_level; nullptr (the start) for nobody.
using LevelReachedHook = void (*)();
void set_level_reached_hook(LevelReachedHook hook);

// Pushes a new row of random pieces in at the top, every row moving down one, and draws the
// board; when the bottom row holds anything it sets game_done instead and changes nothing.
// Called only by the row timer inside this file: public so that tests can push rows in.
void add_row();

// The speed term S of the row timer for a level: the timer runs out at 400 - S frames.
// Called only inside this file: public so that tests can pin the term per level.
int speed_term(int level);
