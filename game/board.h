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

extern int board[ROWS][COLUMNS];  // row 0 at the top

extern int level, max_level, score, lines, lines_needed, man_column, carried_kind, carried_count,
    drop_timer, drops_armed, warning, clock_timer, level_done, man_happy, in_game, game_done;

int random_piece();
void update_man_mood();
void start_level();
void draw_cell(int column, int row);
