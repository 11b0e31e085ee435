/** @file moves.cpp  Grab and throw: the only moves that change a column, the matching
 *  test, the overflow rule and the count of lines. */
#include "game/moves.h"

#include "game/board.h"
#include "game/clearing.h"
#include "game/panel.h"
#include "media/sound.h"

namespace {
// The lowest piece of a column (the one nearest the man) and the next piece above it,
// holes skipped.
struct ColumnEnd {
  int lowest_row;   // -1 for an empty column
  int lowest_kind;  // 0 for an empty column
  int second_kind;  // 0 when the column holds fewer than two pieces
};

ColumnEnd scan_column(int column) {
  ColumnEnd end{lowest_row(board, column), lowest_kind(column), EMPTY};
  for (int r = end.lowest_row - 1; r >= 0 && end.second_kind == EMPTY; r--)
    end.second_kind = board[r][column];
  return end;
}

void take(int column, int row) {
  board[row][column] = EMPTY;
  draw_cell(column, row);
  carried_count++;
}

bool is_matching_throw(const ColumnEnd& end) {
  int held = carried_kind, n = carried_count;
  bool against_column = kinds_match(end.lowest_kind, held) == 1 &&
                        (kinds_match(end.second_kind, held) == 1 || n >= 2);
  return against_column || n >= 3;
}

void score_group(int column, int row) {
  int count = clear_group(column, row, 1);
  score += chain_score[count];
  lines++;
  draw_score();
  draw_lines();
  play_sound(SOUND_GOT);
}

// From the level's last line on, the next level counts as reached, though the game loop
// moves on to it only after the level-end sequence.
void check_level_end() {
  if (lines < lines_needed) return;
  level_done = 1;
  raise_level_reached(level + 1);
}
}  // namespace

int lowest_row(const int (&cells)[ROWS][COLUMNS], int column) {
  for (int r = BOTTOM_ROW; r >= 0; r--)
    if (cells[r][column] != EMPTY) return r;
  return -1;
}

int lowest_kind(int column) {
  int row = lowest_row(board, column);
  return row < 0 ? EMPTY : board[row][column];
}

void grab_gems(int column) {
  ColumnEnd end = scan_column(column);
  int kind = end.lowest_kind;
  if (kind == EMPTY || is_special(kind) || (carried_kind != EMPTY && kind != carried_kind)) {
    play_buzzer();
    return;
  }
  play_sound(SOUND_GRAB);
  carried_kind = kind;
  take(column, end.lowest_row);
  // A hole or any other kind ends the run.
  for (int r = end.lowest_row - 1; r >= 0 && board[r][column] == kind; r--) take(column, r);
}

void throw_gems(int column) {
  if (carried_kind == EMPTY) {
    play_buzzer();
    check_level_end();
    return;
  }
  ColumnEnd end = scan_column(column);
  bool matching = is_matching_throw(end);
  int last = end.lowest_row + carried_count;
  if (last > BOTTOM_ROW) {
    // What does not fit is lost; without a match the throw is refused outright.
    if (!matching) {
      check_level_end();
      return;
    }
    last = BOTTOM_ROW;
  }
  for (int r = end.lowest_row + 1; r <= last; r++) {
    board[r][column] = carried_kind;
    draw_cell(column, r);
  }
  if (matching) score_group(column, last);
  carried_kind = EMPTY;
  carried_count = 0;
  play_sound(SOUND_THROW);
  check_level_end();
}
