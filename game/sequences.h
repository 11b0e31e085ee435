/** @file sequences.h  The animations between stretches of play: a won level, the interlude
 *  before level 15, and the two ends of a game. */
#pragma once

void level_won_sequence(int column);
void uh_oh_interlude();
void win_display();
void game_over_display();
