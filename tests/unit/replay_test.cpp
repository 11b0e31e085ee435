/** @file replay_test.cpp  Golden replays: a seed and a recorded input script played through
 *  whole games, the end state written as text and compared with the committed expectation.
 *  VANTRIK_UPDATE_GOLDEN=1 writes the expectation instead of comparing. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "game/moves.h"
#include "media/display.h"
#include "media/input.h"
#include "support/harness.h"
#include "support/scripted_game.h"
#include "support/trial_moves.h"

namespace {
constexpr const char* GOLDEN_DIR = "tests/golden/";

const std::map<std::string, int> KEY_NAMES = {
    {"Left", KEY_LEFT},     {"Right", KEY_RIGHT},   {"Up", KEY_UP},       {"Down", KEY_DOWN},
    {"Return", KEY_RETURN}, {"Escape", KEY_ESCAPE}, {"Space", KEY_SPACE}, {"A", KEY_A},
    {"K", KEY_K},           {"L", KEY_L},           {"P", KEY_P},         {"Q", KEY_Q},
    {"S", KEY_S},           {"Z", KEY_Z},
};

struct Script {
  unsigned seed = 1;
  int level = 1;
  int max_level = 10;
  std::vector<std::pair<long, int>> keys;
};

// "seed N", "level N", "max_level N", then "frame KEY" lines; '#' starts a comment.
Script read_script(const std::string& path) {
  Script s;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string first, second;
    if (!(words >> first >> second)) continue;
    if (first == "seed")
      s.seed = static_cast<unsigned>(std::stoul(second));
    else if (first == "level")
      s.level = std::stoi(second);
    else if (first == "max_level")
      s.max_level = std::stoi(second);
    else if (KEY_NAMES.count(second))
      s.keys.emplace_back(std::stol(first), KEY_NAMES.at(second));
    else
      ADD_FAILURE() << path << ": cannot read the line \"" << line << "\"";
  }
  return s;
}

// What the screen shows, read back by comparing it with the pictures: a letter per board
// cell, the man row, the two icons and the four numbers of the panel.
char tile_letter(int tile) {
  if (tile >= 0 && tile <= WILDCARD) return scripted::letter_of(tile);
  if (tile >= TILE_EXPLODE0 && tile < TILE_EXPLODE0 + 4)
    return static_cast<char>('a' + tile - TILE_EXPLODE0);
  if (tile == TILE_HAPPY) return 'H';
  if (tile == TILE_SAD) return 'S';
  if (tile == TILE_WIN1 || tile == TILE_WIN1 + 1) return 'w';
  if (tile == TILE_STOPWATCH) return 'T';
  if (tile >= TILE_WARNING1 && tile < TILE_WARNING1 + 4) return '!';
  if (tile == TILE_BRICK) return '#';
  return '?';
}

std::string number_shown(int x, int y) {
  std::string out;
  for (int i = 0; i < 5; i++) {
    int gx = x + 16 * i;
    char c = '?';
    if (harness::area_black(gx, y, 16, 16)) c = ' ';
    for (int d = 0; d < 10 && c == '?'; d++)
      if (harness::area_shows_image(gx, y, IMG_NUMBERS, 16 * d, 0, 16, 16))
        c = static_cast<char>('0' + d);
    out += c;
  }
  return "[" + out + "]";
}

std::string screen_read_back() {
  std::string out;
  for (int r = 0; r <= ROWS; r++) {  // the board rows and the man row
    out += "  ";
    for (int c = 0; c < COLUMNS; c++) out += tile_letter(harness::tile_at(48 * c, 48 * r));
    out += '\n';
  }
  out += "  icons " + std::string(1, tile_letter(harness::tile_at(240, 576))) +
         tile_letter(harness::tile_at(288, 576)) + "  level " + number_shown(48, 592) + "  score " +
         number_shown(48, 608) + "  lines " + number_shown(400, 592) + "  need " +
         number_shown(400, 608) + '\n';
  return out;
}

std::string hash_of(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

std::string indented(const std::string& board_text) {
  std::string out = "  ";
  for (size_t i = 0; i < board_text.size(); i++) {
    out += board_text[i];
    if (board_text[i] == '\n' && i + 1 < board_text.size()) out += "  ";
  }
  return out;
}

std::string state_line() {
  std::ostringstream out;
  out << "level " << level << "  max_level " << max_level << "  score " << score << "  lines "
      << lines << "/" << lines_needed << "  man " << man_column << "  holding " << carried_count
      << "x" << scripted::letter_of(carried_kind) << "\n"
      << "drop_timer " << drop_timer << "  drops_armed " << drops_armed << "  warning " << warning
      << "  clock_timer " << clock_timer << "  level_done " << level_done << "  man_happy "
      << man_happy << "  game_done " << game_done << "\n";
  return out.str();
}

// What a replay is meant to take the game through, checked on every run (re-recording a
// script must not quietly drop any of it).
struct Milestones {
  std::vector<int> levels_won;  // in order
  bool interlude;               // the picture between level 14 and level 15
  bool paused;                  // a pause, shown by its label
  int clock_freezes;            // at least this many
  bool overflow;                // the game ends with a row that finds the bottom row full
};

Milestones reached;
long whole_window_pushes = 0;  // the interlude clears the whole window

// Plays the script and writes down how the game went and how it ended.
std::string replay(const Script& script) {
  reached = Milestones{};
  whole_window_pushes = 0;
  set_push_recorder([](const Rect& r) {
    if (r.x == 0 && r.y == 0 && r.w == 480 && r.h == 624) whole_window_pushes++;
  });
  level = script.level;
  max_level = script.max_level;
  scripted::Game game(script.seed);
  for (auto [frame, key] : script.keys) game.key(frame, key);
  game.frame_limit(20000);

  std::ostringstream log;
  int last_level = level, last_lines = 0, last_score = 0, last_drop = 0, last_armed = 0;
  int last_needed = lines_needed;
  int grabs = 0, throws = 0, rows_pushed = 0, freezes = 0, last_count = 0, last_clock = 0;
  std::string at_end;
  game.every_frame([&](long frame) {
    if (harness::area_shows_image(216, 576, IMG_PAUSED)) reached.paused = true;
    if (at_end.empty() && game_done == 1) {
      // Ended by a row (the timer's or Return's), not by an abort: the bottom row is
      // occupied and no Escape or Q was polled.
      bool bottom_occupied = false;
      for (int c = 0; c < COLUMNS; c++) bottom_occupied |= board[BOTTOM_ROW][c] != EMPTY;
      bool aborted = false;
      for (auto [at, key] : script.keys)
        aborted |= at == frame && (key == KEY_ESCAPE || key == KEY_Q);
      reached.overflow = bottom_occupied && !aborted;
      at_end = "last frame of play: " + std::to_string(frame) + "\n" + state_line() + "board\n" +
               indented(scripted::board_text()) + "screen\n" + screen_read_back();
    }
    if (carried_count > last_count) grabs++;
    if (carried_count == 0 && last_count > 0 && level == last_level) throws++;
    if (drop_timer == 0 && last_drop != 0 && last_armed == 1) rows_pushed++;
    if (clock_timer > last_clock) freezes++;
    // The level goes up after the level-won sequence, and its set-up follows after the
    // interlude when there is one.
    if (level != last_level) reached.levels_won.push_back(last_level);
    if (level != last_level)
      log << "  frame " << frame << ": level " << last_level << " won, score " << score << "\n";
    if (lines_needed != last_needed)
      log << "  frame " << frame << ": level " << level << " set up, " << lines_needed
          << " lines needed\n";
    else if (lines != last_lines || score != last_score)
      log << "  frame " << frame << ": lines " << lines << "/" << lines_needed << ", score "
          << score << "\n";
    last_needed = lines_needed;
    last_level = level;
    last_lines = lines;
    last_score = score;
    last_drop = drop_timer;
    last_armed = drops_armed;
    last_count = carried_count;
    last_clock = clock_timer;
  });
  game.play();
  set_push_recorder(nullptr);
  EXPECT_FALSE(game.hit_limit()) << "the script should end the game itself";
  reached.clock_freezes = freezes;
  reached.interlude = whole_window_pushes > 0;

  std::ostringstream out;
  out << "# Expected end of a replayed game; written with VANTRIK_UPDATE_GOLDEN=1.\n"
      << "seed " << script.seed << "  start level " << script.level << "  keys "
      << script.keys.size() << "\n"
      << "frames " << game.frames() << "  game over in frame " << game.end_frame() << "\n"
      << "grabs " << grabs << "  throws " << throws << "  timer expiries with rows " << rows_pushed
      << "  clock freezes " << freezes << "\n"
      << "progress\n"
      << log.str() << at_end;
  std::string screen = screen_read_back();
  out << "after the end display\n"
      << state_line() << "screen\n"
      << screen << "screen hash " << hash_of(screen) << "\n";
  return out.str();
}

void check_replay(const std::string& name, const Milestones& meant) {
  harness::start_game(false);  // silent: sound would take draws from the piece sequence
  std::string dump = replay(read_script(GOLDEN_DIR + name + ".keys"));
  EXPECT_EQ(reached.levels_won, meant.levels_won) << name << ": the levels won";
  EXPECT_EQ(reached.interlude, meant.interlude) << name << ": the interlude";
  EXPECT_EQ(reached.paused, meant.paused) << name << ": a pause";
  EXPECT_GE(reached.clock_freezes, meant.clock_freezes) << name << ": clock freezes";
  EXPECT_EQ(reached.overflow, meant.overflow) << name << ": the end by a full board";
  std::string path = GOLDEN_DIR + name + ".golden";
  const char* update = std::getenv("VANTRIK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path) << dump;
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no expectation at " << path
                         << "; run once with VANTRIK_UPDATE_GOLDEN=1 and read it through";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(dump, expected.str()) << "the replay " << name << " went differently";
}

// ---- Recording the scripts ----
// VANTRIK_RECORD_KEYS=1 makes the replay tests play their game with a plain greedy player
// and write the .keys file instead; tests/golden/record.sh records both scripts and then
// writes their expectations.

struct Recording {
  const char* about;  // the comment at the head of the file
  unsigned seed;
  int level, max_level;
  long key_every;     // frames from one key to the next
  long pause_at;      // Space here, S 25 frames later
  long play_until;    // then no more moves
  long return_every;  // after that, Return this often (0: leave the rows to the timer)
};

int walk(int from, int to) {
  int d = (to - from + COLUMNS) % COLUMNS;
  return std::min(d, COLUMNS - d);
}

struct Plan {
  int grab = -1, target = -1;  // grab first (-1: throw what is held; -2: Return), then throw
  int lines = -1, points = -1, cost = 0;
  bool better_than(const Plan& o) const {
    if (lines != o.lines) return lines > o.lines;
    if (points != o.points) return points > o.points;
    return cost < o.cost;
  }
};

// Tries every grab (or none, when he holds something) followed by every throw, with the
// game's own moves on the live state, and keeps the one that makes most lines and points
// for the fewest steps. With no line to be had, he gathers more of the kind he holds, or
// starts on a kind that lies lowest in three columns or more (three held always make a
// line); else he stacks what he holds, under its own kind where he can and never where
// he took it. With empty hands he calls a new row with Return while the lower half of the
// board is empty or he has stacked three times in a row; else he takes what lies lowest.
int last_grab_column = -1;
int stacks_in_a_row = 0;

bool lower_half_empty() {
  for (int r = ROWS / 2; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++)
      if (board[r][c] != EMPTY) return false;
  return true;
}

Plan best_plan() {
  Plan best;
  const harness::SavedPlay before = harness::save_play();
  int lowest_count[LAST_GEM + 1] = {};
  for (int c = 0; c < COLUMNS; c++) {
    int k = lowest_kind(c);
    if (k >= 1 && k <= LAST_GEM) lowest_count[k]++;
  }
  Plan gather, stack, any_grab;
  for (int g = carried_count > 0 ? -1 : 0; g < COLUMNS; g++) {
    if (g >= 0) {
      int kind = lowest_kind(g);
      grab_gems(g);
      bool took = carried_count > before.carried_count;
      if (!took) {
        harness::restore_play(before);
        continue;
      }
      Plan p{g, g, 0, carried_count, walk(man_column, g)};
      if ((before.carried_count > 0 || lowest_count[kind] >= 3) && p.better_than(gather))
        gather = p;
      Plan q{g, g, 0, lowest_count[kind], walk(man_column, g)};
      if (q.better_than(any_grab)) any_grab = q;
    }
    const harness::SavedPlay held = harness::save_play();
    for (int t = 0; t < COLUMNS; t++) {
      int under = lowest_kind(t);
      throw_gems(t);
      if (carried_count == 0) {
        int cost = g >= 0 ? walk(man_column, g) + walk(g, t) : walk(man_column, t);
        Plan p{g, t, lines - before.lines, score - before.score, cost};
        if (p.better_than(best)) best = p;
        if (g < 0 && t != last_grab_column) {
          Plan q{-1, t, 0, under == before.carried_kind ? 1 : 0, cost};
          if (q.better_than(stack)) stack = q;
        }
      }
      harness::restore_play(held);
    }
    harness::restore_play(before);
  }
  if (best.lines > 0) return best;
  if (gather.grab >= 0) return {gather.grab, gather.grab, 0, 0, 0};  // grab, then think again
  if (before.carried_count > 0) return stack.target >= 0 ? stack : best;
  if (lower_half_empty() || stacks_in_a_row >= 3 || any_grab.grab < 0) return {-2, -2, 0, 0, 0};
  return {any_grab.grab, any_grab.grab, 0, 0, 0};
}

// The key that takes the man one move further along `plan`.
int next_key(const Plan& plan) {
  if (plan.grab == -2) return KEY_RETURN;
  int to = plan.grab >= 0 ? plan.grab : plan.target;
  if (to == man_column) return plan.grab >= 0 ? KEY_DOWN : KEY_UP;
  return (to - man_column + COLUMNS) % COLUMNS <= COLUMNS / 2 ? KEY_RIGHT : KEY_LEFT;
}

std::string key_name(int key) {
  for (const auto& [name, code] : KEY_NAMES)
    if (code == key) return name;
  return "?";
}

void record_script(const std::string& name, const Recording& r) {
  harness::start_game(false);
  level = r.level;
  max_level = r.max_level;
  std::vector<std::pair<long, int>> keys;
  scripted::Game game(r.seed);
  game.frame_limit(20000);
  game.every_frame([&](long frame) {
    // Keys pushed now are polled in the next frame.
    const long next = frame + 1;
    int key = -1;
    if (game_done == 1) return;
    if (next == r.pause_at) key = KEY_SPACE;
    if (next == r.pause_at + 25) key = KEY_S;
    bool paused = next > r.pause_at && next <= r.pause_at + 25;
    if (key < 0 && !paused && next < r.play_until && next % r.key_every == 0) {
      Plan plan = best_plan();
      if (plan.target >= 0 || plan.grab == -2) key = next_key(plan);
      if (key == KEY_DOWN) last_grab_column = man_column;
      if (key == KEY_UP) stacks_in_a_row = plan.lines > 0 ? 0 : stacks_in_a_row + 1;
      if (key == KEY_RETURN) stacks_in_a_row = 0;
    }
    if (key < 0 && r.return_every > 0 && next >= r.play_until && next % r.return_every == 0)
      key = KEY_RETURN;
    if (key < 0) return;
    harness::push_key(key);
    keys.emplace_back(next, key);
  });
  game.play();
  std::ofstream out(GOLDEN_DIR + name + ".keys");
  out << r.about
      << "# Recorded by tests/golden/record.sh; one line per key: the frame that polls it,\n"
      << "# then the key.\n"
      << "seed " << r.seed << "\nlevel " << r.level << "\nmax_level " << r.max_level << "\n";
  for (auto [frame, key] : keys) out << frame << " " << key_name(key) << "\n";
}

// Records the script when asked to; true when it did.
bool recorded(const std::string& name, const Recording& r) {
  const char* record = std::getenv("VANTRIK_RECORD_KEYS");
  if (!record || std::string(record) != "1") return false;
  record_script(name, r);
  return true;
}
}  // namespace

TEST(Replay, EarlyLevelsWonThenBuriedByRows) {
  if (recorded(
          "early_levels",
          {"# A game from level 1: grabs and throws that win the first seven levels (Return when\n"
           "# no line is to be had), a pause at frame 700 ended by S, then\n"
           "# from frame 2600 Return every 8 frames until the rows bury the man.\n",
           2024, 1, 10, 2, 700, 2600, 8}))
    return;
  check_replay("early_levels", {{1, 2, 3, 4, 5, 6, 7}, false, true, 1, true});
}

TEST(Replay, WideLevelsWithHolesAndSpecials) {
  if (recorded("wide_levels", {"# A game from level 14: ten full rows and a fast timer, a pause at "
                               "frame 300 ended by S,\n"
                               "# level 14 won, the interlude, then level 15 with holes and eight "
                               "kinds of gem, played\n"
                               "# until frame 900 and then left until the board overflows.\n",
                               80, 14, 10, 1, 300, 900, 0}))
    return;
  check_replay("wide_levels", {{14}, true, true, 1, true});
}
