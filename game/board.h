/** @file board.h  The board, the piece kinds and every game-state global, with the piece
 *  generator, the man's mood and the set-up of a level. */
#pragma once

constexpr int COLUMNS = 10;
constexpr int ROWS = 11;
constexpr int BOTTOM_ROW = ROWS - 1;
constexpr int LAST_LEVEL = 20;     // finishing it wins the game
constexpr int MIN_MAX_LEVEL = 10;  // the highest start level offered at first

// Piece kinds; a piece of kind k is drawn as tile k.
constexpr int EMPTY = 0;
constexpr int GEM_BLOCK = 1, GEM_YELLOW = 2, GEM_DIAMOND = 3, GEM_DISC = 4, GEM_DOT = 5,
              GEM_BLUE = 6, GEM_FUJI = 7, GEM_TRIANGLE = 8;
constexpr int BOMB = 9, CLOCK = 10, WILDCARD = 11;
constexpr int LAST_GEM = GEM_TRIANGLE;  // every kind above it is special

inline bool is_special(int kind) { return kind > LAST_GEM; }

// Every global below is 0 when the program starts unless its comment says otherwise; the
// game's code reads and writes them directly. Defined in board.cpp.

// ---- The board -------------------------------------------------------------------------

// Piece kinds 0 to 11, row 0 at the top, row 10 next to the man. Holes may lie anywhere:
// nothing falls. Written by start_level, add_row, grab_gems, throw_gems, clear_group and the
// level-won wipe; each writer redraws the cells it changes, except clear_group, whose
// explosions redraw them when they end.
extern int board[ROWS][COLUMNS];

// ---- Level, score and lines --------------------------------------------------------------

// The level played or offered: 1 to 20, 21 only after a won game. 1 by setup; stepped by the
// title screen (L); +1 per finished level by the game loop. Outlives a game.
extern int level;
// The highest start level the title screen offers, 10 to 20. Read from the progress file by
// the shell; raised (raise_level_reached) as soon as the last line of a level is made, to the
// level that follows it, so that a run ending during the level-end sequence keeps it.
extern int max_level;
// Points of this game: 0 at a game's start (play_game), + chain_score[count] per group.
extern int score;
// Groups cleared on this level: 0 by start_level, +1 per matching throw.
extern int lines;
// Lines that finish this level, 3 * level + 2; set by start_level.
extern int lines_needed;

// ---- The man and his hands ---------------------------------------------------------------

// The column 0 to 9 the man stands under: 5 at a game's start; moved by the game loop's
// left and right keys, wrapping round at either edge.
extern int man_column;
// The kind the man holds, 0 for none: set by grab_gems; 0 after a throw and by start_level.
extern int carried_kind;
// How many pieces he holds (0 with nothing): +1 per piece grab_gems takes; 0 after a throw
// and by start_level.
extern int carried_count;

// ---- Timers (frames) ---------------------------------------------------------------------

// Frames since the row timer last ran out: +1 per frame outside a clock freeze; 0 at each
// expiry and at a game's and a level's start (the game loop's job, not start_level's);
// Return sets 32767 to force an expiry. Also picks the warning icon's picture.
extern int drop_timer;
// Frames left of a clock freeze, 0 when none runs: 50 when a clock is cleared (clear_group),
// -1 per frame by the game loop; 0 by start_level and on Return.
extern int clock_timer;

// ---- Flags (0 or 1) ----------------------------------------------------------------------

// 1 when the next expiry of the row timer pushes a row in. 0 by start_level, so the first
// expiry of a level only arms the timer; 1 at each expiry and on Return.
extern int drops_armed;
// 1 while a new row is less than 30 frames away; set and cleared by the row timer, 0 by
// start_level. draw_indicators shows the warning icon while it is 1.
extern int warning;
// 1 once lines has reached lines_needed: set by throw_gems after every throw, refused ones
// too; 0 by start_level. The game loop then finishes the level.
extern int level_done;
// 1 for the happy face, 0 for the sad one: update_man_mood each frame outside a clock freeze,
// 1 every frame of a freeze, 0 by game_over_display.
extern int man_happy;
// 1 while a game runs, 0 on the title screen: written by the play loop, read by the mouse
// cursor choice.
extern int in_game;
// 1 ends the game loop at the end of the frame: 0 at a game's start; 1 on Escape or Q, when
// add_row finds the bottom row occupied, and after the last level.
extern int game_done;

// ---- Operations ----------------------------------------------------------------------------

// A piece kind for one new cell, from rand(): below level 15 a gem 1 to 4 (two draws, or
// three); from level 15 on 0 (a hole) to 8, and the first draw is still made and dropped there
// (three draws, or four). Either way one piece in forty is a bomb, clock or wildcard.
int random_piece();
// man_happy = 1 exactly when rows 8 to 10 are empty, else 0.
void update_man_mood();
// A fresh board and counters for `level`, drawn, with "begin" played. The board starts with
// rows 0 to `level` filled, from level 15 on rows 0 to level - 9, at most rows 0 to 9: row 10,
// next to the man, always starts empty. The
// man's hands, a freeze and the warning are cleared and drops_armed is 0, so the level's
// first timer expiry brings no row. Score, man_column, drop_timer, game_done, the explosions
// and the man row are the game loop's to reset.
void start_level();
// Draws board[row][column] as its tile at the cell's place; callers pass a cell on the board.
void draw_cell(int column, int row);
// Raises max_level to `reached` when that is higher, never above LAST_LEVEL, and then tells
// the level-reached hook. Called when a level's last line is made and again as the game
// loop finishes the level, so that a level counts as reached however its end was set.
void raise_level_reached(int reached);
// Called right after each raise of max_level, with the raised value in place; nullptr (the
// start) for nobody. Where a run may end unannounced, the shell saves the progress there.
using LevelReachedHook = void (*)();
void set_level_reached_hook(LevelReachedHook hook);
