/** @file panel.h  The status panel (level, score, lines, need, the two icons) and the man. */
#pragma once

// Each draws its label and five-glyph number field from the current value and pushes them.
void draw_level();  // "level" and `level`
void draw_score();  // "score" and `score`
void draw_lines();  // "lines" and `lines`, then "need" and `lines_needed`
// The clock icon ("stopwatch" while clock_timer is not 0, else black) and the warning icon
// (warning1 to warning4 by drop_timer % 4 while `warning` is 1, else black); every frame.
void draw_indicators();
// Blackens the three man-row cells centred on `column` (from column - 1, whether or not it
// is on the screen) and pushes them; the man row is then redrawn by draw_man.
void erase_man(int column);
// Draws the man at `column` with what he holds: his face (by man_happy) unless he holds 3 or
// more, the first piece on his right, the second on his left, the third over his face. Draws
// over the man row without blackening it first: erase_man comes before.
void draw_man(int column);
