/** @file sequences.h  The animations between stretches of play: a won level, the interlude
 *  before level 15, and the two ends of a game. None reads input: keys wait for the next poll. */
#pragma once

// Lets the running bursts end, plays "win", then wipes the board row by row from the top
// (one row a frame, each with random flashes) while the man dances at `column`, until the
// last burst has ended. Leaves the board empty; draws from rand().
void level_won_sequence(int column);
// A cleared screen, then the sad man with "uhoh" under him sliding from the right edge to off
// the left, 8 pixels a frame. The caller redraws the game screen afterwards (start_level).
void uh_oh_interlude();
// Plays "applause" and shows "congratulations" centred on the screen; returns at once.
void win_display();
// Plays "gameover", redraws the man sad (man_happy 0), then covers the board with bricks row
// by row from the top, one row a frame. The board itself is not changed.
void game_over_display();
