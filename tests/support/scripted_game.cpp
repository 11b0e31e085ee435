/** @file scripted_game.cpp  The scripted game driver: input and checks by frame number on
 *  the virtual clock. */
#include "support/scripted_game.h"

#include <cstdlib>

#include "game/board.h"
#include "game/play.h"
#include "media/input.h"
#include "support/harness.h"

namespace scripted {

namespace {
// Converts boards to and from text and plays a scripted game by frame number. A letter's index in
// this table is its piece kind, so '.' is 0 and 'X' is 9. The builder calls store input and checks
// per frame; play() then hands on_frame to harness::each_frame, so each full-frame sleep inside
// play_game runs that frame's checks and queues the next frame's input.
constexpr char LETTERS[] = ".12345678XTW";
}

int kind_of(char letter) {
  for (int kind = 0; LETTERS[kind] != 0; kind++)
    if (LETTERS[kind] == letter) return kind;
  std::abort();  // a typing error in a fixture
}

// A kind outside the table prints as '?', so a damaged board can still be shown as text.
char letter_of(int kind) { return kind >= 0 && kind <= WILDCARD ? LETTERS[kind] : '?'; }

void set_board(int top_row, const std::vector<std::string>& rows) {
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) {
      // Rows past the list, and cells past the end of a short row, are empty.
      size_t i = static_cast<size_t>(r - top_row);
      // With top_row 8, r 8 takes rows[0] and r 9 takes rows[1]. The order matters: rows[i] is
      // read only after i is known to be in range.
      bool given = r >= top_row && i < rows.size() && static_cast<size_t>(c) < rows[i].size();
      board[r][c] = given ? kind_of(rows[i][c]) : EMPTY;
      draw_cell(c, r);
    }
}

std::string column_text(int column) {
  std::string out;
  for (int r = 0; r < ROWS; r++) out += letter_of(board[r][column]);
  return out;
}

void set_column(int column, const std::string& cells) {
  for (int r = 0; r < ROWS; r++) {
    board[r][column] = r < static_cast<int>(cells.size()) ? kind_of(cells[r]) : EMPTY;
    draw_cell(column, r);
  }
}

std::string board_text() {
  std::string out;
  for (int r = 0; r < ROWS; r++) {
    for (int c = 0; c < COLUMNS; c++) out += letter_of(board[r][c]);
    out += '\n';
  }
  return out;
}

Game& Game::key(long frame, int sym) {
  input_[frame].push_back([sym] { harness::push_key(sym); });
  return *this;
}

Game& Game::click(long frame, int x, int y, int button) {
  input_[frame].push_back([x, y, button] { harness::push_click(x, y, button); });
  return *this;
}

Game& Game::at(long frame, std::function<void()> check) {
  checks_[frame].push_back(std::move(check));
  return *this;
}

Game& Game::every_frame(std::function<void(long)> check) {
  every_.push_back(std::move(check));
  return *this;
}

Game& Game::frame_limit(long frame) {
  limit_ = frame;
  return *this;
}

void Game::feed(long frame) {
  auto found = input_.find(frame);
  if (found != input_.end())
    for (auto& push : found->second) push();
  if (frame >= limit_) {
    hit_limit_ = true;
    harness::push_key(KEY_ESCAPE);
  }
}

void Game::on_frame(long frame) {
  frames_ = frame;
  // Frames count from 1, so 0 can mean "not ended yet", and only the first frame that shows
  // game_done is kept.
  if (game_done == 1 && end_frame_ == 0) end_frame_ = frame;
  for (auto& check : every_) check(frame);
  auto found = checks_.find(frame);
  if (found != checks_.end())
    for (auto& check : found->second) check();
  // Input goes in after the checks, ready for the next frame's poll.
  feed(frame + 1);
}

void Game::play() {
  std::srand(seed_);
  frames_ = 0;
  end_frame_ = 0;
  // No sleep comes before frame 1, so its input must be queued before play_game starts.
  feed(1);
  // Only the wait after the end display sleeps briefly: any key ends it.
  harness::each_frame([this](long frame) { on_frame(frame); },
                      [](unsigned) {
                        if (game_done == 1) harness::push_key(KEY_S);
                      });
  play_game();
  // The script holds `this`, so it is dropped before the Game can go away.
  harness::stop_frames();
}

}  // namespace scripted
