/** @file soak.cpp  The soak: many seeded games of random input through the real title screen
 *  and game loop on the virtual clock, checking after every frame what a player relies on.
 *  A failure names its seed and frame, and `--seed N` plays that one game again. */
#include <SDL.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "game/moves.h"
#include "game/play.h"
#include "media/clock.h"
#include "media/display.h"
#include "media/input.h"
#include "media/layout.h"
#include "media/sound.h"
#include "shell/progress.h"
#include "shell/startup.h"
#include "support/events.h"
#include "support/signals.h"
#include "support/trial_moves.h"
#include "support/virtual_joystick.h"
#include "title/title.h"

namespace {
using harness::push_click;
using harness::push_key;
using harness::push_motion;

constexpr long GAME_FRAME_LIMIT = 60000;   // a game this long is stuck: Escape from then on
constexpr long HUNG_AFTER = 2000;          // frames of Escape after the limit: it never ends
constexpr long TITLE_FRAME_LIMIT = 5000;   // the title is always left well before this
constexpr unsigned WATCHDOG_SECONDS = 60;  // real time one frame may take before it counts as hung
constexpr int MESSAGES_PER_GAME = 5;       // failures printed per game; all are counted
constexpr int STICK_FAR = 32767;
constexpr int STICK_BUTTONS = 4;
constexpr int LATE_START_PER_MILLE = 200;  // games started at a late level
constexpr int LATE_START_FIRST = 14;       // finishing it brings the interlude

enum Phase { TITLE, GAME };

struct Totals {
  long games, frames, levels_finished, interludes, won, title_quits, aborts, pauses;
  long failures;
};

// What the player does in one game, drawn from its seed.
struct Plan {
  int level_presses;  // L presses on the title: the start level is the shown one plus these
  long start_after;   // title frames before the game is started
  int start_how;      // 0 Return, 1 Space, 2 a joystick button
  long abort_at;      // game frame of an Escape or Q, 0 for none
  int skill;          // per mille of actions that play sensibly rather than at random
  int activity;       // per mille of frames with an action
};

Totals totals;             // over all games so far
unsigned clock_ms = 1000;  // the virtual clock
std::mt19937 input_rng;    // the player's draws; the game's own come from rand()
unsigned seed = 0;         // the game being played
Phase phase = TITLE;       // which loop the frames belong to
long frame = 0;            // 50 ms frames of this phase
// Where a job is, for the messages when it never ends or is stopped (a sanitizer's report, a
// crash): in memory its parent shares, which outlives the job.
struct Watch {
  volatile sig_atomic_t seed, frame, in_game;
};
Watch own_watch{};
Watch* watch = &own_watch;
Plan plan{};
bool have_joystick = false;  // the virtual joystick is device 0
bool stick_moved = false;    // a reading to return to rest next frame
int messages = 0;            // failures printed in this game
int aim = -1;                // where the sensible player puts down what matches nothing
int first_level = 0;         // the level this game started at
int last_level = 0;          // the level at the previous game frame
long end_waits = 0;          // short sleeps of the wait after the end display
// Set by a push of the pause label: the frame that ends a pause takes no frame sleep of its
// own, so the state seen after a paused frame is two game frames on.
bool pause_shown = false;

bool scripted = false;  // this run plays one scripted game (--gather-twelve) instead of seeded ones

int draw(int below) { return static_cast<int>(input_rng() % static_cast<unsigned>(below)); }
bool chance(int per_mille) { return draw(1000) < per_mille; }

void fail(const char* what) {
  totals.failures++;
  if (messages++ >= MESSAGES_PER_GAME) return;
  char replay[32];
  std::snprintf(replay, sizeof replay, scripted ? "--gather-twelve" : "--seed %u", seed);
  std::fprintf(stderr, "soak: invariant failed: seed %u, %s frame %ld: %s (replay: %s)\n", seed,
               phase == TITLE ? "title" : "game", frame, what, replay);
}

void stick_rest() {
  if (!have_joystick) return;
  virtual_joystick::set_axis(0, 0);
  virtual_joystick::set_axis(1, 0);
  for (int b = 0; b < STICK_BUTTONS; b++) virtual_joystick::set_button(b, 0);
  stick_moved = false;
}

void stick_button(int button) {
  if (!have_joystick) return push_key(KEY_RETURN);
  virtual_joystick::set_button(button, 1);
  stick_moved = true;
}

void stick_axis(int value) {
  if (!have_joystick) return;
  virtual_joystick::set_axis(0, value);
  stick_moved = true;
}

// --- invariants -------------------------------------------------------------------------

void check_state() {
  for (const auto& row : board)
    for (int cell : row)
      if (cell < EMPTY || cell > WILDCARD) return fail("a board cell holds no piece kind");
  if ((carried_kind == EMPTY) != (carried_count == 0))
    fail("the man's hands disagree: kind 0 must go with count 0");
  // Several grabs may gather more than a column holds; only a negative count is impossible.
  if (carried_count < 0) fail("the man holds fewer than no pieces");
  if (carried_kind < EMPTY || carried_kind > LAST_GEM) fail("the man holds a special piece");
  if (man_column < 0 || man_column >= COLUMNS) fail("the man stands off the row");
  if (max_level < MIN_MAX_LEVEL || max_level > LAST_LEVEL) fail("max_level out of 10 to 20");
  // A won game's level stands one past the last, and a game started there ends one further.
  if (level < 1 || level > LAST_LEVEL + 2) fail("level out of range");
  for (const Explosion& e : explosions)
    if (e.active && (e.column < 0 || e.column >= COLUMNS || e.row < 0 || e.row >= ROWS))
      fail("an explosion record lies off the board");
  if (phase != GAME) return;
  if (game_done == 0 && level > LAST_LEVEL + 1) fail("a game runs past the last level");
  if (lines > lines_needed) fail("lines passed lines_needed");
  if (lines >= lines_needed && level_done == 0 && game_done == 0)
    fail("lines reached lines_needed without the level ending");
}

void check_push(const Rect& r) {
  if (r.x < 0 || r.y < 0 || r.x + r.w > SCREEN_WIDTH || r.y + r.h > SCREEN_HEIGHT)
    fail("a pushed rectangle reaches outside the window");
  const Rect& label = PAUSE_LABEL;
  if (r.x == label.x && r.y == label.y && r.w == label.w && r.h == label.h) pause_shown = true;
}

// What a frame may change, as it stood when the frame began.
struct Snapshot {
  int board[ROWS][COLUMNS];
  int carried_kind, carried_count, man_column;
  int score, lines, level, max_level, level_done, game_done;
};

Snapshot snapshot() {
  Snapshot s{};
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) s.board[r][c] = board[r][c];
  s.carried_kind = carried_kind;
  s.carried_count = carried_count;
  s.man_column = man_column;
  s.score = score;
  s.lines = lines;
  s.level = level;
  s.max_level = max_level;
  s.level_done = level_done;
  s.game_done = game_done;
  return s;
}

using Board = int[ROWS][COLUMNS];

Snapshot before;             // the state when this game frame began
bool before_is_set = false;  // false until the game's first frame has been seen

// A grab: the lowest run of the kind the man now holds, gone from his column and nothing else.
bool grab_explains(const Board& after) {
  int column = man_column, kind = carried_kind;
  if (kind == EMPTY || column != before.man_column) return false;
  if (before.carried_kind != EMPTY && before.carried_kind != kind) return false;
  if (score != before.score || lines != before.lines) return false;
  int taken = 0, highest_taken = ROWS;
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) {
      if (after[r][c] == before.board[r][c]) continue;
      if (c != column || before.board[r][c] != kind || after[r][c] != EMPTY) return false;
      taken++;
      if (r < highest_taken) highest_taken = r;
    }
  // Only the lowest pieces go: nothing is left below what was taken.
  return taken == carried_count - before.carried_count && lowest_row(after, column) < highest_taken;
}

// The points of a group that cleared `cleared` cells: the table's entry for that many when
// it held gems alone; with a special piece in it the count can differ, but the points are
// still an entry of the table.
bool points_from_table(int points, int cleared, bool special_in_it) {
  if (!special_in_it) return points == chain_score[cleared > MAX_COUNT ? MAX_COUNT : cleared];
  for (int count = 1; count <= MAX_COUNT; count++)
    if (points == chain_score[count]) return true;
  return false;
}

// A throw: what the man held stacked under the lowest piece of his column (what does not fit
// lost only when it matched); with a line, a group around the landing cell cleared and its
// points added; nothing else.
bool throw_explains(const Board& after) {
  int column = man_column, kind = before.carried_kind, count = before.carried_count;
  if (count == 0 || carried_count != 0 || carried_kind != EMPTY) return false;
  if (column != before.man_column) return false;
  bool matched = lines == before.lines + 1;
  if (!matched && (lines != before.lines || score != before.score)) return false;
  Board landed;
  std::memcpy(landed, before.board, sizeof landed);
  int last = lowest_row(before.board, column) + count;
  if (last > BOTTOM_ROW && !matched) return false;
  if (last > BOTTOM_ROW) last = BOTTOM_ROW;
  for (int r = lowest_row(before.board, column) + 1; r <= last; r++) landed[r][column] = kind;
  int cleared = 0;
  bool special_in_it = false;
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++) {
      if (after[r][c] == landed[r][c]) continue;
      if (!matched || landed[r][c] == EMPTY || after[r][c] != EMPTY) return false;
      cleared++;
      if (is_special(landed[r][c])) special_in_it = true;
    }
  if (!matched) return true;
  if (after[last][column] != EMPTY) return false;  // the group starts where the throw landed
  if (!points_from_table(score - before.score, cleared, special_in_it)) {
    fail("a cleared group's points are not the points table's");
    return true;  // the move itself is told apart; only its points are wrong
  }
  return true;
}

bool move_explains(const Board& after) {
  if (carried_count == before.carried_count && carried_kind == before.carried_kind)
    return std::memcmp(after, before.board, sizeof before.board) == 0 && score == before.score &&
           lines == before.lines;
  return carried_count > before.carried_count ? grab_explains(after) : throw_explains(after);
}

// The board as it was before a row pushed in from the top this frame, if one did.
void before_the_row(Board& out) {
  for (int r = 0; r < BOTTOM_ROW; r++)
    for (int c = 0; c < COLUMNS; c++) out[r][c] = board[r + 1][c];
  for (int c = 0; c < COLUMNS; c++) out[BOTTOM_ROW][c] = EMPTY;
}

// A level's last line raises the level reached to the next one, capped at the last, and it
// stays so through the level-end sequence and the next level; nothing else changes it
// during a game.
void check_level_reached() {
  int expected = before.max_level;
  int next = level_done == 1 && before.level_done == 0 ? level + 1
             : level > before.level                    ? level
                                                       : 0;
  if (next > 0) {
    int reached = next > LAST_LEVEL ? LAST_LEVEL : next;
    if (reached > expected) expected = reached;
  }
  if (max_level != expected)
    fail("the level reached is not the highest level finished, capped at 20");
}

// One frame of play moves pieces only as a grab or a throw does (at most one of them, the
// input being one key a frame), and the row timer may push a row in on top.
void check_moves() {
  if (level != before.level || level_done == 1 || before.level_done == 1 || game_done == 1) return;
  if (move_explains(board)) return;
  Board earlier;
  before_the_row(earlier);
  if (drop_timer == 0 && move_explains(earlier)) return;
  fail("a frame moved pieces otherwise than one grab or throw would");
}

bool before_in_pause = false;  // `before` was taken in a paused frame

void check_frame() {
  if (before_is_set) {
    // One frame makes one grab at most, and a grab takes at most a column's height.
    if (carried_count > before.carried_count + ROWS)
      fail("one frame put more than a column's height into the man's hands");
    check_level_reached();
    if (!before_in_pause) check_moves();
  }
  before = snapshot();
  before_is_set = true;
  before_in_pause = pause_shown;
  pause_shown = false;
}

// --- the player ---------------------------------------------------------------------------

// Whether throwing what the man holds at `column` makes a line, and whether grabbing at it
// takes anything: asked of the game's own moves, then taken back, so that the player follows
// the rules the game has and no copy of them.
bool throw_makes_line(int column) {
  harness::NothingDrawn unseen;
  const harness::SavedPlay before = harness::save_play();
  throw_gems(column);
  bool made = lines > before.lines;
  harness::restore_play(before);
  return made;
}

// The nearest column, walking either way round, for which `wanted` holds; -1 for none.
template <typename Wanted>
int nearest_column(Wanted wanted) {
  for (int d = 0; d <= COLUMNS / 2; d++)
    for (int c : {(man_column + d) % COLUMNS, (man_column - d + COLUMNS) % COLUMNS})
      if (wanted(c)) return c;
  return -1;
}

void step_toward(int column) {
  int right = (column - man_column + COLUMNS) % COLUMNS;
  bool go_right = right <= COLUMNS / 2;
  int man_x = 48 * man_column;
  switch (draw(4)) {
    case 0: push_key(go_right ? KEY_RIGHT : KEY_LEFT); break;
    case 1: push_key(go_right ? KEY_L : KEY_K); break;
    case 2: push_click(go_right ? man_x + 40 : man_x + 4, MAN_ROW_Y + draw(96), 1 + draw(3)); break;
    default:
      if (have_joystick)
        stick_axis(go_right ? STICK_FAR : -STICK_FAR);
      else
        push_key(go_right ? KEY_RIGHT : KEY_LEFT);
  }
}

void grab() {
  switch (draw(4)) {
    case 0: push_key(KEY_DOWN); break;
    case 1: push_key(KEY_Z); break;
    case 2: push_click(draw(SCREEN_WIDTH), draw(MAN_ROW_Y), SDL_BUTTON_LEFT); break;
    default: have_joystick ? stick_button(1) : push_key(KEY_DOWN);
  }
}

void throw_held() {
  switch (draw(4)) {
    case 0: push_key(KEY_UP); break;
    case 1: push_key(KEY_A); break;
    case 2: push_click(draw(SCREEN_WIDTH), draw(MAN_ROW_Y), SDL_BUTTON_RIGHT); break;
    default: have_joystick ? stick_button(0) : push_key(KEY_UP);
  }
}

void play_at_random();

// Goes to the nearest column where `wanted` holds and does `action` there; false for none.
template <typename Wanted, typename Action>
bool go_and(Wanted wanted, Action action) {
  int target = nearest_column(wanted);
  if (target < 0) return false;
  if (target == man_column)
    action();
  else
    step_toward(target);
  return true;
}

// A run worth grabbing: three or more make a line anywhere; fewer need a partner elsewhere,
// more of the kind to gather or a column to throw them against.
bool worth_grabbing(int column) {
  harness::NothingDrawn unseen;
  const harness::SavedPlay before = harness::save_play();
  grab_gems(column);
  bool worth = carried_count >= 3;
  for (int c = 0; c < COLUMNS && carried_count > 0 && !worth; c++)
    worth = c != column && (lowest_kind(c) == carried_kind || throw_makes_line(c));
  harness::restore_play(before);
  return worth;
}

// Grab a run worth it, gather more of its kind, throw where it makes a line; three or more
// held make a line anywhere.
void play_sensibly() {
  if (carried_count == 0) {
    if (go_and(worth_grabbing, grab)) return;
    return chance(300) ? push_key(KEY_RETURN) : play_at_random();
  }
  if (carried_count >= 3) return throw_held();
  if (go_and([](int c) { return lowest_kind(c) == carried_kind; }, grab)) return;
  if (go_and(throw_makes_line, throw_held)) return;
  // Nothing to match: put them down somewhere else for a later match.
  if (aim < 0) aim = (man_column + 1 + draw(COLUMNS - 1)) % COLUMNS;
  go_and([](int c) { return c == aim; },
         [] {
           throw_held();
           aim = -1;
         });
}

constexpr int GAME_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_K,      KEY_L, KEY_UP, KEY_DOWN,
                             KEY_A,    KEY_Z,     KEY_RETURN, KEY_S, 'x',    SDLK_F1};

void play_at_random() {
  switch (draw(10)) {
    case 0:
    case 1:
    case 2:
    case 3: push_key(GAME_KEYS[draw(std::size(GAME_KEYS))]); break;
    case 4: {  // any key at all, but the aborts come from the plan
      int key = 1 + draw(KEY_NONE - 1);
      push_key(key == KEY_ESCAPE || key == KEY_Q ? 'x' : key);
      break;
    }
    case 5:
    case 6: push_click(draw(SCREEN_WIDTH), draw(SCREEN_HEIGHT), 1 + draw(5)); break;  // every zone
    case 7: push_motion(draw(SCREEN_WIDTH), draw(SCREEN_HEIGHT)); break;
    case 8: stick_axis(draw(2 * STICK_FAR + 1) - STICK_FAR); break;
    default:
      if (have_joystick) stick_button(draw(STICK_BUTTONS));
  }
}

// --- a scripted game ------------------------------------------------------------------------

// Three columns each end in a run of four blue gems; the man takes all three runs, twelve
// gems, and throws them into the emptied column, where eleven fit and make a line. The rules
// allow it, so the checks must pass it.
struct ScriptStep {
  long frame;
  int key;
};
constexpr ScriptStep GATHER_TWELVE[] = {{2, KEY_DOWN},  {3, KEY_LEFT},   {4, KEY_DOWN},
                                        {5, KEY_RIGHT}, {6, KEY_RIGHT},  {7, KEY_DOWN},
                                        {8, KEY_UP},    {10, KEY_ESCAPE}};
constexpr long SCRIPT_END = 10;
constexpr int GATHERED = 12;
int most_held = 0;  // the most the man held in the scripted game

void lay_out_three_runs() {
  for (auto& row : board)
    for (int& cell : row) cell = EMPTY;
  for (int c = man_column - 1; c <= man_column + 1; c++)
    for (int r = 0; r < GATHERED / 3; r++) board[r][c] = GEM_BLUE;
  before = snapshot();  // the script's own change, not a move the checks should explain
}

void scripted_input() {
  if (frame == 1) lay_out_three_runs();
  if (carried_count > most_held) most_held = carried_count;
  for (const ScriptStep& step : GATHER_TWELVE)
    if (step.frame == frame) return push_key(step.key);
  if (frame > SCRIPT_END) push_key(KEY_RETURN);  // past the game's end
}

void game_input() {
  if (scripted) return scripted_input();
  if (frame >= GAME_FRAME_LIMIT) {
    if (frame == GAME_FRAME_LIMIT) fail("the game did not end within the frame limit");
    if (frame > GAME_FRAME_LIMIT + HUNG_AFTER) {
      std::fprintf(stderr, "soak: seed %u: the game does not end even on Escape\n", seed);
      std::exit(2);
    }
    return push_key(KEY_ESCAPE);
  }
  if (frame == plan.abort_at) {
    totals.aborts++;
    return push_key(chance(500) ? KEY_ESCAPE : KEY_Q);
  }
  if (chance(3)) {
    totals.pauses++;
    return push_key(chance(500) ? KEY_SPACE : KEY_P);
  }
  if (!chance(plan.activity)) return;
  if (chance(plan.skill))
    play_sensibly();
  else
    play_at_random();
}

void title_input() {
  if (scripted) return push_key(KEY_RETURN);
  if (frame >= TITLE_FRAME_LIMIT) {
    if (frame == TITLE_FRAME_LIMIT) fail("the title screen was not left");
    return push_key(KEY_RETURN);
  }
  if (chance(20)) push_key(chance(500) ? KEY_A : 'x');  // the author figure, and a key it ignores
  if (chance(20)) push_click(draw(SCREEN_WIDTH), draw(SCREEN_HEIGHT), 1 + draw(5));
  if (chance(20)) push_motion(draw(SCREEN_WIDTH), draw(SCREEN_HEIGHT));
  if (plan.level_presses > 0) {
    if (chance(300)) {
      push_key(KEY_L);
      plan.level_presses--;
    }
    return;
  }
  if (frame < plan.start_after) return;
  if (chance(30)) {
    totals.title_quits++;
    return push_key(chance(500) ? KEY_ESCAPE : KEY_Q);
  }
  switch (plan.start_how) {
    case 0: push_key(KEY_RETURN); break;
    case 1: push_key(KEY_SPACE); break;
    default: stick_button(draw(STICK_BUTTONS));
  }
}

// --- the clock ------------------------------------------------------------------------------

unsigned virtual_ticks() { return clock_ms; }

void on_frame() {
  frame++;
  totals.frames++;
  watch->frame = static_cast<sig_atomic_t>(frame);
  watch->in_game = phase == GAME;
  alarm(WATCHDOG_SECONDS);
  check_state();
  if (phase == GAME) check_frame();
  if (phase == GAME && level > last_level) {
    totals.levels_finished += level - last_level;
    if (last_level < 15 && level >= 15) totals.interludes++;
  }
  last_level = level;
  if (stick_moved) stick_rest();
  if (phase == TITLE)
    title_input();
  else
    game_input();
}

void virtual_sleep(unsigned ms) {
  clock_ms += ms;
  if (ms == FRAME_MS) return on_frame();
  // The short sleeps: the wait for a key after the end display, and the waits for the
  // joystick's buttons to be let go.
  if (stick_moved) stick_rest();
  if (phase == GAME && game_done == 1 && ++end_waits % 7 == 0) push_key(KEY_RETURN);
}

// Async-signal-safe output for the watchdog.
void write_text(const char* text) { (void)!write(2, text, std::strlen(text)); }
void write_number(long value) {
  char digits[24];
  int n = sizeof digits;
  digits[--n] = 0;
  do digits[--n] = static_cast<char>('0' + value % 10);
  while ((value /= 10) > 0 && n > 0);
  write_text(digits + n);
}

void watchdog(int) {
  write_text("soak: a frame never ended: seed ");
  write_number(watch->seed);
  write_text(", frame ");
  write_number(watch->frame);
  write_text("\n");
  _exit(3);
}

// --- the progress file ------------------------------------------------------------------------

// Each job quits every game through the real progress file, in a home of its own.
std::string home_dir;
std::string progress_file;
int saved_level = 0;  // the highest level quit with so far: what the file must hold

void make_home() {
  std::string name = (std::filesystem::temp_directory_path() / "vantrik-soak-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("soak: no temporary home");
    std::exit(2);
  }
  home_dir = name;
  setenv("HOME", home_dir.c_str(), 1);
  progress_file = progress_path();
}

// As the game quits: the level reached written, then read back as the next start would.
void quit_through_progress_file() {
  if (write_progress(progress_file, max_level) != 0) fail("quitting could not save the progress");
  if (max_level > saved_level) saved_level = max_level;
  char expected[16];
  std::snprintf(expected, sizeof expected, "%d\n", saved_level);
  std::ifstream in(progress_file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text != expected) fail("the progress file does not hold the highest level quit with");
  if (read_progress(progress_file) != saved_level) fail("the progress file reads back otherwise");
}

void remove_home() {
  std::filesystem::remove(progress_file);
  std::filesystem::remove(home_dir);
}

// --- one game -------------------------------------------------------------------------------

void flush_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

// Presses of L that take the title from the level it shows to `wanted`: each press goes one
// up, and from the highest (or above it) round to 1.
int presses_to(int wanted) {
  if (level > max_level) return wanted;
  return (wanted - level + max_level) % max_level;
}

void draw_plan() {
  int r = draw(100);
  int wanted = r < 20 ? max_level : 1 + draw(max_level);  // the highest is a favourite
  plan.level_presses = r < 25 ? 0 : presses_to(wanted);   // or the level shown, as it is
  r = draw(100);
  plan.start_after = r < 95 ? draw(40) : r < 99 ? 40 + draw(600) : 600 + draw(1000);
  plan.start_how = draw(have_joystick ? 3 : 2);
  plan.abort_at = chance(150) ? 1 + draw(3000) : 0;
  constexpr int SKILLS[] = {0, 300, 700, 990, 1000};
  plan.skill = SKILLS[draw(std::size(SKILLS))];
  // The best player acts every frame; that is what it takes to win from level 20.
  plan.activity = plan.skill == 1000 ? 1000 : 100 + draw(700);
}

void play_one(unsigned game_seed) {
  seed = game_seed;
  watch->seed = static_cast<sig_atomic_t>(seed);
  input_rng.seed(seed);
  std::srand(seed);
  messages = 0;
  end_waits = 0;
  aim = -1;
  // What the run before left: the highest level reached, and the title showing the level
  // the last game ended at (one past the last after a win).
  max_level = chance(500) ? LAST_LEVEL : MIN_MAX_LEVEL + draw(LAST_LEVEL - MIN_MAX_LEVEL);
  level = chance(100) ? LAST_LEVEL + 1 : 1 + draw(max_level);
  // Some games start late, so that the interlude and the won game come in short runs too.
  bool late_start = chance(LATE_START_PER_MILLE);
  if (late_start) {
    max_level = LAST_LEVEL;
    level = LATE_START_FIRST + draw(LAST_LEVEL - LATE_START_FIRST + 1);
  }
  clear_explosions();
  stick_rest();
  flush_events();
  draw_plan();
  if (late_start) {
    plan.level_presses = 0;
    plan.skill = plan.activity = 1000;  // the best player, who plays on to the end
    plan.abort_at = 0;
  }
  int quit = 1;
  while (quit == 1) {
    phase = TITLE;
    frame = 0;
    in_game = 0;
    quit = title_screen();
    halt_music();
  }
  phase = GAME;
  frame = 0;
  in_game = 1;
  first_level = last_level = level;
  before_is_set = false;
  play_game();
  check_state();
  check_level_reached();  // a level finished in the game's last frame
  totals.games++;
  if (level > last_level) {  // a level finished in the game's last frame
    totals.levels_finished += level - last_level;
    if (last_level < 15 && level >= 15) totals.interludes++;
  }
  // Only finishing levels raises the level, and finishing the last one wins.
  if (level > first_level && level > LAST_LEVEL) totals.won++;
}

struct Options {
  long games = 10000;
  unsigned first_seed = 1;
  int jobs = 1;
  bool replay = false;
  bool gather_twelve = false;
};

Options read_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i++) {
    bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--games") == 0 && has_value) {
      o.games = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--first-seed") == 0 && has_value) {
      o.first_seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--jobs") == 0 && has_value) {
      o.jobs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      o.first_seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
      o.games = 1;
      o.replay = true;
    } else if (std::strcmp(argv[i], "--gather-twelve") == 0) {
      o.games = 1;
      o.gather_twelve = true;
    } else {
      std::fprintf(stderr,
                   "usage: soak [--games N] [--first-seed S] [--jobs J] | --seed S | "
                   "--gather-twelve\n"
                   "  plays N games with seeds S, S+1, ... (10000 from 1), in J processes;\n"
                   "  --seed plays the one game of that seed again; --gather-twelve plays a\n"
                   "  scripted game in which the man holds twelve gems\n");
      std::exit(2);
    }
  }
  if (o.games < 0 || o.jobs < 1) {
    std::fprintf(stderr, "soak: --games must be 0 or more and --jobs 1 or more\n");
    std::exit(2);
  }
  return o;
}

// Plays every `step`-th game of the run, from game `first`, in this process.
void play_share(const Options& options, long first, long step) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Silent: with sound, the channel chosen (and so a draw of rand) would depend on real time,
  // and a replay would not be exact. For the same reason the music is off.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  no_music = 1;
  std::string why = virtual_joystick::attach(2, STICK_BUTTONS);
  if (!why.empty()) std::fprintf(stderr, "soak: no joystick: %s\n", why.c_str());
  std::signal(SIGALRM, watchdog);
  harness::end_on_termination();
  make_home();
  install_clock(virtual_ticks, virtual_sleep);
  setup();
  have_joystick = use_joystick == 1;
  set_push_recorder(check_push);
  scripted = options.gather_twelve;
  for (long g = first; g < options.games; g += step) {
    play_one(options.first_seed + static_cast<unsigned>(g));
    if (scripted && most_held != GATHERED) fail("the scripted game did not gather twelve");
    quit_through_progress_file();
    if (options.replay)
      std::printf("seed %u: started at level %d, %ld game frames, ended at level %d\n", seed,
                  first_level, frame, level);
  }
  alarm(0);
  remove_home();
  shutdown();
}

void add(Totals& sum, const Totals& t) {
  sum.games += t.games;
  sum.frames += t.frames;
  sum.levels_finished += t.levels_finished;
  sum.interludes += t.interludes;
  sum.won += t.won;
  sum.title_quits += t.title_quits;
  sum.aborts += t.aborts;
  sum.pauses += t.pauses;
  sum.failures += t.failures;
}

// Each job plays its share in a process of its own and hands its totals back through a pipe.
// A job that ends otherwise is named with the game and frame it was at.
Totals play_in_jobs(const Options& options) {
  Totals sum{};
  size_t watch_size = sizeof(Watch) * static_cast<size_t>(options.jobs);
  void* shared =
      mmap(nullptr, watch_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) std::exit(2);
  Watch* watches = static_cast<Watch*>(shared);
  std::vector<std::pair<pid_t, int>> jobs;
  for (int j = 0; j < options.jobs; j++) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(2);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // A run stopped from outside takes its jobs with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() == 1) _exit(2);
      watch = &watches[j];
      play_share(options, j, options.jobs);
      std::fflush(stdout);  // the replay's lines, before _exit skips the flush
      (void)!write(fds[1], &totals, sizeof totals);
      _exit(0);
    }
    close(fds[1]);
    jobs.emplace_back(pid, fds[0]);
  }
  for (size_t j = 0; j < jobs.size(); j++) {
    auto [pid, fd] = jobs[j];
    Totals t{};
    bool got = read(fd, &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const Watch& w = watches[j];
      std::fprintf(stderr,
                   "soak: a job ended without its figures (status %d) in the game of seed %d, "
                   "%s frame %d (replay: --seed %d)\n",
                   status, static_cast<int>(w.seed), w.in_game ? "game" : "title",
                   static_cast<int>(w.frame), static_cast<int>(w.seed));
      t.failures++;
    }
    add(sum, t);
  }
  munmap(shared, watch_size);
  return sum;
}
}  // namespace

int main(int argc, char** argv) {
  Options options = read_options(argc, argv);
  // One job or more, always in processes of their own, so that a job's end can be told.
  Totals sum = play_in_jobs(options);
  std::printf(
      "games %ld, frames %ld, levels finished %ld, interludes %ld, won games %ld, "
      "aborts %ld, pauses %ld, title quits %ld, invariant failures %ld\n",
      sum.games, sum.frames, sum.levels_finished, sum.interludes, sum.won, sum.aborts, sum.pauses,
      sum.title_quits, sum.failures);
  return sum.failures == 0 ? 0 : 1;
}
