/** @file panel.h  The status panel (level, score, lines, need, the two icons) and the man. */
#pragma once

void draw_level();
void draw_score();
void draw_lines();
void draw_indicators();
void erase_man(int column);
void draw_man(int column);
