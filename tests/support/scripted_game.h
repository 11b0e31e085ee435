/** @file scripted_game.h  Test support: one game played on the virtual clock from a seed,
 *  with input given for chosen frames and callbacks that look at the state at chosen frames. */
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scripted {

// Board fixtures in text: one character per cell, '.' empty, '1' to '8' the gems, 'X' bomb,
// 'T' clock, 'W' wildcard.
int kind_of(char letter);
char letter_of(int kind);
// Empties the board, then fills rows from `top_row` down with the given rows of ten letters,
// and draws every cell.
void set_board(int top_row, const std::vector<std::string>& rows);
// One column, row 0 first: eleven letters.
std::string column_text(int column);
void set_column(int column, const std::string& cells);  // draws the cells it sets
// The whole board, one line of ten letters per row, row 0 first.
std::string board_text();

// Frame n is the n-th 50 ms sleep since `play_game` was entered, counted from 1. While the
// game loop runs that is its n-th frame; the pause loop and the animations between levels
// sleep in 50 ms frames as well, so they take frame numbers too. Input given for frame n
// waits in the event queue before frame n polls; a callback for frame n runs at the end of
// that frame, once its sleep has begun, and sees the state and the screen the frame left.
class Game {
 public:
  explicit Game(unsigned seed) : seed_(seed) {}

  Game& key(long frame, int sym);
  Game& click(long frame, int x, int y, int button = SDL_BUTTON_LEFT);
  Game& at(long frame, std::function<void()> check);
  Game& every_frame(std::function<void(long frame)> check);
  // A safety net: from this frame on Escape is pressed every frame and `hit_limit` is set.
  Game& frame_limit(long frame);

  // Seeds the pieces, runs `play_game` until it returns and answers its wait for a key.
  void play();

  long frames() const { return frames_; }        // 50 ms frames played in all
  long end_frame() const { return end_frame_; }  // the frame in which `game_done` showed
  bool hit_limit() const { return hit_limit_; }

 private:
  void feed(long frame);
  void on_frame(long frame);

  unsigned seed_;
  std::map<long, std::vector<std::function<void()>>> input_;
  std::map<long, std::vector<std::function<void()>>> checks_;
  std::vector<std::function<void(long)>> every_;
  long limit_ = 200000;
  long frames_ = 0, end_frame_ = 0;
  bool hit_limit_ = false;
};

}  // namespace scripted
