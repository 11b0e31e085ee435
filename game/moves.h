/** @file moves.h  The man's two moves: grabbing a run of like gems and throwing it back. */
#pragma once

#include "game/board.h"

// The row of the lowest piece of `column` in `cells` (the board, or a copy of it): the one
// nearest the man, holes skipped; -1 for an empty column.
int lowest_row(const int (&cells)[ROWS][COLUMNS], int column);
// The kind of the board's lowest piece in `column`, EMPTY for an empty column.
int lowest_kind(int column);

// Takes the unbroken run of one kind that ends at the column's lowest piece (a hole ends it)
// into the man's hands, adding to what he holds, drawing each emptied cell, and plays "grab".
// Plays the buzzer and changes nothing when the column is empty, its lowest piece is special
// (which blocks the whole column), or the man holds another kind. The caller redraws the man.
void grab_gems(int column);
// Stacks what the man holds directly under the column's lowest piece (holes above it stay).
// It matches when the lowest piece matches the held kind and so does the one above it (holes
// skipped) or he holds 2 or more, or whenever he holds 3 or more. A match clears the group
// from the lowest new cell, adds chain_score of its count to score and 1 to lines, redraws
// them and plays "got". A stack that runs past row 10 is cut there, its rest lost; without a
// match it is refused, changing nothing, silently. An accepted throw empties his hands and
// plays "throw" (after "got"); empty hands only play the buzzer. Every call, refused and
// empty-handed ones too, then sets level_done once lines reaches lines_needed, which raises
// the level reached to the next level at once (raise_level_reached).
void throw_gems(int column);
