/** @file rules.cpp  Grab, throw and the clearing of a touching group, kept as plain as the
 *  rules read, so that the game's own code can be checked against them. */
#include "rules.h"

#include <algorithm>

namespace {
constexpr int LAST_GEM = 8, BOMB = 9, COUNT_CAP = 14;
constexpr std::array<int, 15> POINTS = {0,   0,   0,   10,  20,   50,   100, 150,
                                        200, 250, 300, 500, 1000, 1000, 5000};

bool special(int kind) { return kind > LAST_GEM; }
bool alike(int a, int b) { return a == b || special(a) || special(b); }

struct Cell {
  int column, row;
};

// Above, below, left, right: the order in which a clearing looks round a cell.
int neighbours(Cell c, Cell out[4]) {
  int n = 0;
  if (c.row > 0) out[n++] = {c.column, c.row - 1};
  if (c.row < BOARD_ROWS - 1) out[n++] = {c.column, c.row + 1};
  if (c.column > 0) out[n++] = {c.column - 1, c.row};
  if (c.column < BOARD_COLUMNS - 1) out[n++] = {c.column + 1, c.row};
  return n;
}

int& at(Board& b, Cell c) { return b[c.row][c.column]; }

int clear_from(Board& b, Cell c, int count) {
  int kind = at(b, c);
  if (kind == 0) return std::min(count, COUNT_CAP);
  at(b, c) = 0;
  Cell next[4];
  int n = neighbours(c, next);
  if (kind == BOMB)
    for (int i = 0; i < n; i++) at(b, next[i]) = 0;
  for (int i = 0; i < n; i++)
    if (alike(at(b, next[i]), kind)) count = clear_from(b, next[i], count + 1);
  return std::min(count, COUNT_CAP);
}

// The lowest piece of a column and the next one up, holes skipped; row -1 when empty.
struct ColumnEnd {
  int lowest_row = -1, lowest = 0, second = 0;
};

ColumnEnd column_end(const Board& b, int column) {
  ColumnEnd e;
  for (int r = 0; r < BOARD_ROWS; r++) {
    if (b[r][column] == 0) continue;
    e.second = e.lowest;
    e.lowest = b[r][column];
    e.lowest_row = r;
  }
  return e;
}

MoveResult unchanged(const Board& board, Hands hands) {
  MoveResult m;
  m.board = board;
  m.hands = hands;
  m.refused = true;
  return m;
}
}  // namespace

MoveResult grab(const Board& board, Hands hands, int column) {
  ColumnEnd e = column_end(board, column);
  if (e.lowest == 0 || special(e.lowest)) return unchanged(board, hands);
  if (hands.kind != 0 && hands.kind != e.lowest) return unchanged(board, hands);
  MoveResult m;
  m.board = board;
  m.hands = {e.lowest, hands.count};
  for (int r = e.lowest_row; r >= 0 && m.board[r][column] == e.lowest; r--) {
    m.board[r][column] = 0;
    m.hands.count++;
  }
  return m;
}

MoveResult throw_held(const Board& board, Hands hands, int column) {
  if (hands.kind == 0) return unchanged(board, hands);
  ColumnEnd e = column_end(board, column);
  int held = hands.kind, n = hands.count;
  bool matching = (alike(e.lowest, held) && (alike(e.second, held) || n >= 2)) || n >= 3;
  int end = e.lowest_row + n;
  if (end > BOARD_ROWS - 1) {
    if (!matching) return unchanged(board, hands);
    end = BOARD_ROWS - 1;
  }
  MoveResult m;
  m.board = board;
  for (int r = e.lowest_row + 1; r <= end; r++) m.board[r][column] = held;
  if (matching) {
    m.points = POINTS[static_cast<size_t>(clear_from(m.board, {column, end}, 1))];
    m.lines = 1;
  }
  return m;
}
