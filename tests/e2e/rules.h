/** @file rules.h  The grab and throw rules, written afresh for the end-to-end checks, so that a
 *  test can work out from a board read off the screen what a move must leave behind. */
#pragma once

#include <array>

constexpr int BOARD_ROWS = 11, BOARD_COLUMNS = 10;
using Board = std::array<std::array<int, BOARD_COLUMNS>, BOARD_ROWS>;  // [row][column]

struct Hands {
  int kind = 0, count = 0;
};

struct MoveResult {
  Board board{};
  Hands hands;
  int points = 0;        // added to the score
  int lines = 0;         // 1 for a matching throw
  bool refused = false;  // the move changed nothing (buzzer, or a throw that does not fit)
};

MoveResult grab(const Board& board, Hands hands, int column);
MoveResult throw_held(const Board& board, Hands hands, int column);
