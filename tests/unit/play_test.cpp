/** @file play_test.cpp  Scripted games on the virtual clock: the row timer frame by frame, the
 *  clock freeze, Return, the pause, the ways a game ends and the level progression. */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "game/panel.h"
#include "game/play.h"
#include "media/input.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "support/scripted_game.h"
#include "support/shown_window.h"
#include "support/sound_fixture.h"

namespace {
constexpr int MAN_Y = 528;
constexpr int WARNING_X = 288, CLOCK_X = 240, ICON_Y = 576;

class Play : public harness::WithSounds {
 protected:
  void SetUp() override {
    no_music = 1;  // music would take draws from the piece generator's sequence
    WithSounds::SetUp();
    level = 1;
    max_level = 10;
  }
};

// Which sounds each frame played (those of the set-up before frame 1 count to frame 1).
struct SoundLog {
  std::map<long, std::vector<int>> by_frame;
  size_t seen = 0;
  void attach(scripted::Game& game) {
    seen = harness::sounds_played().size();
    game.every_frame([this](long frame) {
      auto& played = harness::sounds_played();
      for (; seen < played.size(); seen++) by_frame[frame].push_back(played[seen].first);
    });
  }
  std::vector<int> at(long frame) const {
    auto found = by_frame.find(frame);
    return found == by_frame.end() ? std::vector<int>{} : found->second;
  }
  std::vector<long> frames_with(int sound) const {
    std::vector<long> out;
    for (auto& [frame, ids] : by_frame)
      for (int id : ids)
        if (id == sound) out.push_back(frame);
    return out;
  }
};

// The board one row further down, with a new top row.
std::string pushed_down(const std::string& before, const std::string& new_row) {
  return new_row + "\n" + before.substr(0, before.size() - 11);
}

// The four pictures of the warning sign, one of which shows in every warned frame.
bool is_warning_tile(int tile) { return tile >= TILE_WARNING1 && tile < TILE_WARNING1 + 4; }

bool board_area_all(int tile) {
  for (int r = 0; r < ROWS; r++)
    for (int c = 0; c < COLUMNS; c++)
      if (!harness::cell_shows_tile(48 * c, 48 * r, tile)) return false;
  return true;
}

bool shows_number(int x, int y, int value) {
  std::string digits = std::to_string(value);
  for (size_t i = 0; i < 5; i++) {
    int gx = x + 16 * static_cast<int>(i);
    bool ok = i < digits.size()
                  ? harness::area_shows_image(gx, y, IMG_NUMBERS, 16 * (digits[i] - '0'), 0, 16, 16)
                  : harness::area_black(gx, y, 16, 16);
    if (!ok) return false;
  }
  return true;
}

// A throw at column 5 that clears three reds, with one more line making the level.
void set_up_winning_throw() {
  scripted::set_board(0, {});
  scripted::set_column(5, "11.........");
  carried_kind = GEM_BLOCK;
  carried_count = 1;
  lines = lines_needed - 1;
}
}  // namespace

TEST(Speed, TermsAndPeriodsByLevel) {
  // Level: S; the timer expires at 400 - S.
  constexpr int terms[] = {0,   60,  120, 180, 240, 125, 150, 175, 200, 225, 250, 275,
                           300, 325, 336, 260, 280, 300, 320, 340, 360, 380, 400};
  for (int lvl = 1; lvl <= 22; lvl++) EXPECT_EQ(speed_term(lvl), terms[lvl]) << "level " << lvl;
}

namespace {
struct FirstRowCase {
  int level, period;
  const char* new_row;  // the row the shipped game pushes in from seed 40 + level
  int last_icon;        // the warning picture in the frame before the row
};

// Watches a game's frames up to the first row: when the board changes, which frames are
// warned and what the warning sign shows, and the row timer's count.
struct RowTimerWatch {
  const FirstRowCase& c;
  long row_frame, warning_from;
  std::string previous = {};
  std::vector<long> changes = {}, warned = {};
  int last_icon = -1;

  void frame(long frame) {
    if (frame > row_frame + 5) return;  // the end display's frames
    std::string now = scripted::board_text();
    if (frame == 1) previous = now;
    if (now != previous) changes.push_back(frame);
    if (frame == row_frame) {
      EXPECT_EQ(now, pushed_down(previous, c.new_row));
    }
    previous = now;
    if (warning == 1 && frame <= row_frame) warned.push_back(frame);
    check_sign(frame);
    long expected_timer = frame <= c.period ? frame % c.period : (frame - c.period) % c.period;
    EXPECT_EQ(drop_timer, expected_timer) << "frame " << frame;
  }

  // The sign pulses through its pictures while warned (which one for which timer the panel
  // test pins) and is black otherwise.
  void check_sign(long frame) {
    int icon = harness::tile_at(WARNING_X, ICON_Y);
    if (warning == 1) {
      EXPECT_TRUE(is_warning_tile(icon)) << "frame " << frame;
      if (frame == row_frame - 1) {
        EXPECT_EQ(icon, c.last_icon);
      }
      if (frame > warning_from && frame < row_frame) {
        EXPECT_NE(icon, last_icon) << "the sign stood still in frame " << frame;
      }
    } else {
      EXPECT_EQ(icon, TILE_BLACK) << "frame " << frame;
    }
    last_icon = icon;
  }
};

}  // namespace

TEST_F(Play, FirstRowComesAfterTwoPeriodsWithTheWarningBeforeIt) {
  constexpr int W1 = TILE_WARNING1;
  constexpr FirstRowCase cases[] = {
      {.level = 1, .period = 340, .new_row = "4334413321", .last_icon = W1 + 3},
      {.level = 4, .period = 160, .new_row = "2314323313", .last_icon = W1 + 3},
      {.level = 5, .period = 275, .new_row = "32T2231334", .last_icon = W1 + 2},
      {.level = 13, .period = 75, .new_row = "3311431423", .last_icon = W1 + 2},
      {.level = 14, .period = 64, .new_row = "1141331221", .last_icon = W1 + 3},
      {.level = 15, .period = 140, .new_row = "6177.54.85", .last_icon = W1 + 3},
      {.level = 19, .period = 60, .new_row = "7251.57721", .last_icon = W1 + 3},
      {.level = 20, .period = 40, .new_row = "8258474137", .last_icon = W1 + 3},
      {.level = 21, .period = 20, .new_row = ".517546273", .last_icon = W1 + 3},
  };
  for (const FirstRowCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    level = c.level;
    const long row_frame = 2L * c.period;
    // The warning needs an armed timer, so it cannot come before the first expiry.
    RowTimerWatch watch{c, row_frame, std::max(row_frame - 30, static_cast<long>(c.period) + 1)};

    Mix_HaltChannel(-1);  // with all channels busy a sound would take a draw
    scripted::Game game(40u + static_cast<unsigned>(c.level));
    SoundLog sounds;
    sounds.attach(game);
    game.every_frame([&](long frame) { watch.frame(frame); });
    game.key(row_frame + 5, KEY_ESCAPE);
    game.play();

    EXPECT_EQ(watch.changes, std::vector<long>{row_frame}) << "frames that changed the board";
    ASSERT_FALSE(watch.warned.empty());
    EXPECT_EQ(watch.warned.front(), watch.warning_from);
    EXPECT_EQ(watch.warned.back(), row_frame - 1);
    EXPECT_EQ(static_cast<long>(watch.warned.size()), row_frame - watch.warning_from);
    EXPECT_EQ(sounds.frames_with(SOUND_BEGIN), (std::vector<long>{1, row_frame}));
    EXPECT_EQ(game.end_frame(), row_frame + 5);
  }
}

TEST_F(Play, ReturnAtTheStartBringsARowInTheFirstFrame) {
  // Level 1 from seed 7 in the shipped game: its two rows, then the row Return brings.
  const std::string initial =
      "2423144T31\n4111331411\n..........\n..........\n..........\n..........\n"
      "..........\n..........\n..........\n..........\n..........\n";
  const std::string new_row = "11423224W1";
  std::string start;
  scripted::Game game(7);
  SoundLog sounds;
  sounds.attach(game);
  harness::record_pushes();
  game.key(1, KEY_RETURN).key(345, KEY_ESCAPE);
  game.at(1, [&] {
    start = scripted::board_text();
    EXPECT_EQ(drop_timer, 0);
    EXPECT_EQ(drops_armed, 1);
    // Return does not erase the man: no push covers his three cells at once.
    for (const Rect& r : harness::pushes()) EXPECT_NE(r.w, 144);
  });
  std::vector<long> changes, warned;
  std::string previous;
  game.every_frame([&](long frame) {
    std::string now = scripted::board_text();
    if (frame > 1 && now != previous) changes.push_back(frame);
    previous = now;
    if (warning == 1) warned.push_back(frame);
  });
  // The starting board, as level 1 set it up, is what frame 1 pushed down.
  game.play();
  EXPECT_EQ(start, pushed_down(initial, new_row));
  EXPECT_EQ(sounds.at(1), (std::vector<int>{SOUND_BEGIN, SOUND_BEGIN}));
  // The timer is armed now: the next row comes one period later.
  EXPECT_EQ(changes, std::vector<long>{341});
  ASSERT_FALSE(warned.empty());
  EXPECT_EQ(warned.front(), 311);
}

TEST_F(Play, ClockFreezeHoldsTheRowsForFiftyFrames) {
  scripted::Game game(3);
  game.at(90, [] {
    scripted::set_board(0, {});
    board[10][0] = GEM_DISC;  // the man frets about it
    draw_cell(0, 10);
  });
  game.at(100, [] {
    scripted::set_column(5, "T1.........");
    carried_kind = GEM_BLOCK;
    carried_count = 1;
    EXPECT_EQ(drop_timer, 100);
    EXPECT_EQ(man_happy, 0);
  });
  game.key(101, KEY_UP).key(120, KEY_S).key(160, KEY_ESCAPE);
  game.at(101, [] {
    EXPECT_EQ(clock_timer, CLOCK_FREEZE_FRAMES - 1);
    // The throw's own tick shows the first burst picture at the starting cell.
    EXPECT_TRUE(harness::cell_shows_tile(5 * 48, 2 * 48, TILE_EXPLODE0));
  });
  game.at(120, [] { EXPECT_TRUE(harness::cell_shows_tile(5 * 48, MAN_Y, TILE_HAPPY)); });
  game.every_frame([](long frame) {
    if (frame <= 100 || frame > 155) return;
    bool frozen = frame <= 150;
    EXPECT_EQ(drop_timer, frozen ? 100 : 100 + frame - 150) << "frame " << frame;
    EXPECT_EQ(clock_timer, frozen ? 150 - frame : 0) << "frame " << frame;
    EXPECT_EQ(man_happy, frozen ? 1 : 0) << "frame " << frame;
    EXPECT_TRUE(harness::cell_shows_tile(CLOCK_X, ICON_Y, frame < 150 ? TILE_STOPWATCH : 0))
        << "frame " << frame;
  });
  game.play();
  EXPECT_EQ(game.end_frame(), 160);
}

TEST_F(Play, ReturnInAClockFreezeEndsItWithARow) {
  scripted::Game game(3);
  SoundLog sounds;
  sounds.attach(game);
  std::string before;
  game.at(100, [] {
    scripted::set_board(0, {});
    scripted::set_column(5, "T1.........");
    carried_kind = GEM_BLOCK;
    carried_count = 1;
  });
  game.key(101, KEY_UP).key(110, KEY_RETURN).key(115, KEY_ESCAPE);
  game.at(109, [&] {
    EXPECT_EQ(clock_timer, 41);
    EXPECT_EQ(drop_timer, 100);
    before = scripted::board_text();
  });
  game.at(110, [&] {
    EXPECT_EQ(clock_timer, 0);
    EXPECT_EQ(drop_timer, 0);
    EXPECT_EQ(scripted::board_text().substr(11), before.substr(0, before.size() - 11));
    EXPECT_TRUE(harness::cell_shows_tile(CLOCK_X, ICON_Y, TILE_BLACK));
  });
  game.at(111, [] { EXPECT_EQ(drop_timer, 1); });
  game.play();
  EXPECT_EQ(sounds.at(110), std::vector<int>{SOUND_BEGIN});
}

namespace {
struct PauseEnder {
  const char* what;
  int key = 0;  // 0: the click below
  struct {
    int x, y, button;
  } click = {};
};

// Pause frames: nothing advances, the label shows, the man is off, all is quiet.
void expect_paused(long f) {
  EXPECT_EQ(drop_timer, 9) << "frame " << f;
  EXPECT_EQ(explosions[explosion_slot].frame, -30) << "frame " << f;
  EXPECT_TRUE(harness::area_shows_image(216, 576, IMG_PAUSED)) << "frame " << f;
  EXPECT_TRUE(harness::area_black(4 * 48, MAN_Y, 144, 48)) << "frame " << f;
  for (int ch = 0; ch < 8; ch++) EXPECT_EQ(Mix_Playing(ch), 0) << "frame " << f;
}

// The frame that paused went on where it stopped, without a sleep of its own (its 50 ms had
// passed): this is the end of the next one, and the input that ended the pause did nothing.
void expect_resumed_untouched(const std::string& board_before) {
  EXPECT_EQ(drop_timer, 11);
  EXPECT_EQ(explosions[explosion_slot].frame, -28);
  EXPECT_TRUE(harness::area_black(216, 576, 48, 16));
  EXPECT_EQ(scripted::board_text(), board_before);
  EXPECT_EQ(man_column, 5);
  EXPECT_EQ(carried_count, 1);
  EXPECT_EQ(drops_armed, 0);
  EXPECT_EQ(game_done, 0);
  EXPECT_TRUE(harness::cell_shows_tile(5 * 48, MAN_Y, TILE_HAPPY));
  EXPECT_TRUE(harness::cell_shows_tile(6 * 48, MAN_Y, GEM_BLOCK));
}

}  // namespace

TEST_F(Play, PauseEndsOnAnyInputThatThenDoesNothingElse) {
  const PauseEnder enders[] = {
      {.what = "grab key", .key = KEY_Z},
      {.what = "throw key", .key = KEY_UP},
      {.what = "abort key", .key = KEY_ESCAPE},
      {.what = "walk key", .key = KEY_LEFT},
      {.what = "pause key again", .key = KEY_SPACE},
      {.what = "Return", .key = KEY_RETURN},
      {.what = "a key of no use", .key = KEY_S},
      {.what = "grab click", .click = {100, 100, SDL_BUTTON_LEFT}},
      {.what = "walk click", .click = {10, 600, SDL_BUTTON_LEFT}},
  };
  for (const PauseEnder& e : enders) {
    SCOPED_TRACE(e.what);
    scripted::Game game(5);
    SoundLog sounds;
    sounds.attach(game);
    std::string before;
    game.at(5, [] {
      scripted::set_column(5, "11.........");
      carried_kind = GEM_BLOCK;
      carried_count = 1;
    });
    game.at(9, [&] {
      before = scripted::board_text();
      add_explosion(0, 0, 30);
      play_sound(SOUND_APPLAUSE);
      EXPECT_EQ(drop_timer, 9);
    });
    game.key(10, KEY_SPACE);
    if (e.key != 0)
      game.key(20, e.key);
    else
      game.click(20, e.click.x, e.click.y, e.click.button);
    game.key(40, KEY_ESCAPE).frame_limit(100);
    for (long f = 10; f <= 20; f++) game.at(f, [f] { expect_paused(f); });
    game.at(21, [&] { expect_resumed_untouched(before); });
    game.play();
    EXPECT_EQ(game.end_frame(), 40);
    // Only the sound started before the pause; no grab, throw or buzzer came of the ender.
    std::vector<int> played;
    for (long f = 2; f <= 39; f++)
      for (int id : sounds.at(f)) played.push_back(id);
    EXPECT_EQ(played, std::vector<int>{SOUND_APPLAUSE});
  }
}

TEST_F(Play, AbortInTheFrameOfAnExpiryAddsNoRowButSoundsBegin) {
  scripted::Game game(9);
  SoundLog sounds;
  sounds.attach(game);
  std::string before, after;
  game.at(679, [&] { before = scripted::board_text(); });
  game.at(680, [&] { after = scripted::board_text(); });
  game.key(680, KEY_ESCAPE);
  game.play();
  EXPECT_EQ(game.end_frame(), 680);
  EXPECT_EQ(after, before);
  EXPECT_EQ(sounds.at(680), std::vector<int>{SOUND_BEGIN});
  EXPECT_EQ(sounds.frames_with(SOUND_GAMEOVER), std::vector<long>{681});
  // Eleven frames of falling bricks, then the wait for a key.
  EXPECT_EQ(game.frames(), 680 + 11);
  EXPECT_TRUE(board_area_all(TILE_BRICK));
  EXPECT_TRUE(harness::cell_shows_tile(5 * 48, MAN_Y, TILE_SAD));
  EXPECT_EQ(man_happy, 0);
}

TEST_F(Play, OverflowEndsTheGameAndLeavesTheBoard) {
  scripted::Game game(9);
  SoundLog sounds;
  sounds.attach(game);
  std::string before, after;
  game.at(600, [] {
    board[10][0] = GEM_YELLOW;
    draw_cell(0, 10);
  });
  game.at(679, [&] { before = scripted::board_text(); });
  game.at(680, [&] {
    after = scripted::board_text();
    EXPECT_EQ(game_done, 1);
  });
  game.frame_limit(800);
  game.play();
  EXPECT_FALSE(game.hit_limit());
  EXPECT_EQ(game.end_frame(), 680);
  EXPECT_EQ(after, before);
  EXPECT_EQ(scripted::board_text(), before) << "the bricks only cover the board";
  EXPECT_EQ(sounds.at(680), std::vector<int>{SOUND_BEGIN});
  EXPECT_EQ(sounds.frames_with(SOUND_GAMEOVER), std::vector<long>{681});
  EXPECT_TRUE(board_area_all(TILE_BRICK));
  EXPECT_EQ(level, 1);
}

TEST_F(Play, LevelMadeInTheFrameOfAnOverflowIsStillCompleted) {
  scripted::Game game(9);
  SoundLog sounds;
  sounds.attach(game);
  game.at(679, [] {
    set_up_winning_throw();
    board[10][0] = GEM_YELLOW;
    draw_cell(0, 10);
  });
  game.key(680, KEY_UP).frame_limit(800);
  game.play();
  EXPECT_FALSE(game.hit_limit());
  EXPECT_EQ(level, 2);
  EXPECT_EQ(max_level, 10);
  EXPECT_EQ(score, 10);
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(lines_needed, 8);
  // Level 2 was set up: three rows, the bottom rows empty.
  for (int c = 0; c < COLUMNS; c++) {
    EXPECT_NE(board[2][c], EMPTY);
    EXPECT_EQ(board[10][c], EMPTY);
  }
  std::vector<int> from_680;
  for (auto& [frame, ids] : sounds.by_frame)
    if (frame >= 680) from_680.insert(from_680.end(), ids.begin(), ids.end());
  EXPECT_EQ(from_680, (std::vector<int>{SOUND_GOT, SOUND_THROW, SOUND_BEGIN, SOUND_WIN, SOUND_BEGIN,
                                        SOUND_GAMEOVER}));
  EXPECT_TRUE(board_area_all(TILE_BRICK));
}

namespace {
struct NextLevelCase {
  int level, max_before, max_after;
  int next_needs, next_rows;  // the next level's lines to make and rows filled at its start
  bool interlude = false, won = false;
};

// The won game's end: the picture over the level-21 board, applause, level 21 shown.
void expect_won_display() {
  EXPECT_TRUE(harness::area_shows_image(144, 280, IMG_CONGRATULATIONS));
  EXPECT_EQ(harness::sounds_played().back().first, SOUND_APPLAUSE);
  EXPECT_TRUE(shows_number(48, 592, 21));
  // The level-21 board lies under the picture (columns 3 to 6 of rows 5 to 7).
  for (int r = 0; r < ROWS; r++)
    for (int col = 0; col < COLUMNS; col++)
      if (r < 5 || r > 7 || col < 3 || col > 6) {
        EXPECT_TRUE(harness::cell_shows_tile(48 * col, 48 * r, board[r][col]))
            << "column " << col << ", row " << r;
      }
}

// The next level was played (and aborted): game over, its number shown, and the man as the
// level's end left him until a key redraws him: the last dancing picture, or the
// interlude's black.
void expect_next_level_reached(const NextLevelCase& c, bool seen_next, int man_tile) {
  EXPECT_TRUE(seen_next);
  EXPECT_EQ(harness::sounds_played().back().first, SOUND_GAMEOVER);
  EXPECT_TRUE(shows_number(48, 592, c.level + 1));
  if (c.interlude)
    EXPECT_EQ(man_tile, TILE_BLACK);
  else
    EXPECT_TRUE(man_tile == TILE_WIN1 || man_tile == TILE_WIN1 + 1);
}

}  // namespace

TEST_F(Play, FinishedLevelsLeadToTheNext) {
  constexpr NextLevelCase cases[] = {
      {.level = 1, .max_before = 10, .max_after = 10, .next_needs = 8, .next_rows = 3},
      {.level = 10, .max_before = 10, .max_after = 11, .next_needs = 35, .next_rows = 10},
      {.level = 13, .max_before = 20, .max_after = 20, .next_needs = 44, .next_rows = 10},
      {.level = 14,
       .max_before = 14,
       .max_after = 15,
       .next_needs = 47,
       .next_rows = 7,
       .interlude = true},
      {.level = 15, .max_before = 10, .max_after = 16, .next_needs = 50, .next_rows = 8},
      {.level = 19, .max_before = 19, .max_after = 20, .next_needs = 62, .next_rows = 10},
      {.level = 20,
       .max_before = 10,
       .max_after = 20,
       .next_needs = 65,
       .next_rows = 10,
       .won = true},
      {.level = 20,
       .max_before = 20,
       .max_after = 20,
       .next_needs = 65,
       .next_rows = 10,
       .won = true},
  };
  for (const NextLevelCase& c : cases) {
    SCOPED_TRACE("from level " + std::to_string(c.level) + ", highest " +
                 std::to_string(c.max_before));
    level = c.level;
    max_level = c.max_before;
    scripted::Game game(21);
    SoundLog sounds;
    sounds.attach(game);
    harness::record_pushes();
    game.at(2, set_up_winning_throw).key(3, KEY_UP);
    bool seen_next = false;
    int man_tile = -1;
    // Where a run may end without a quit, the shell saves the level reached from this hook:
    // it must hear of each raise, with the raised value in place, and of nothing else.
    static std::vector<int> heard;
    heard.clear();
    std::vector<int> heard_if_raised =
        c.max_after > c.max_before ? std::vector<int>{c.max_after} : std::vector<int>{};
    int level_end_frames = 0;
    game.every_frame([&](long frame) {
      // From the last line on, through every frame of the level-end sequence, the next level
      // counts as reached already (and has been heard of): a run ending there keeps it.
      if (level == c.level && level_done == 1) {
        level_end_frames++;
        EXPECT_EQ(max_level, c.max_after) << "frame " << frame << " of the level's end";
        EXPECT_EQ(heard, heard_if_raised) << "frame " << frame << " of the level's end";
      }
      // The first game frame of the next level; the interlude frames come before it.
      if (seen_next || frame <= 3 || level != c.level + 1 || lines_needed != c.next_needs) return;
      seen_next = true;
      EXPECT_EQ(drop_timer, 1);
      EXPECT_EQ(drops_armed, 0);
      EXPECT_EQ(lines, 0);
      EXPECT_EQ(score, 10);
      man_tile = harness::tile_at(5 * 48, MAN_Y);
      if (!c.won) harness::push_key(KEY_ESCAPE);
    });
    set_level_reached_hook([] { heard.push_back(max_level); });
    game.frame_limit(400);
    game.play();
    set_level_reached_hook(nullptr);
    EXPECT_FALSE(game.hit_limit());
    EXPECT_EQ(level, c.level + 1);
    EXPECT_EQ(max_level, c.max_after);
    EXPECT_EQ(heard, heard_if_raised);
    EXPECT_GE(level_end_frames, 13) << "the level-end sequence takes 13 frames at least";
    EXPECT_EQ(lines_needed, c.next_needs);
    for (int r = 0; r < ROWS; r++) {
      bool any = false;
      for (int col = 0; col < COLUMNS; col++) any |= board[r][col] != EMPTY;
      EXPECT_EQ(any, r < c.next_rows) << "row " << r;
    }
    bool cleared_screen = false;
    for (const Rect& r : harness::pushes()) cleared_screen |= r.w == 480 && r.h == 624;
    EXPECT_EQ(cleared_screen, c.interlude) << "the interlude";
    if (c.won)
      expect_won_display();
    else
      expect_next_level_reached(c, seen_next, man_tile);
  }
}

TEST_F(Play, FromLevelTwentyTwoTheTimerExpiresEveryFrame) {
  level = 22;
  scripted::Game game(13);
  SoundLog sounds;
  sounds.attach(game);
  std::vector<std::string> boards;
  game.every_frame([&](long frame) {
    if (frame > 3) return;
    boards.push_back(scripted::board_text());
    EXPECT_EQ(drop_timer, 0) << "frame " << frame;
  });
  game.frame_limit(100);
  game.play();
  EXPECT_FALSE(game.hit_limit());
  ASSERT_EQ(boards.size(), 3u);
  std::string row9 = boards[0].substr(9 * 11, 10);
  ASSERT_NE(row9, "..........") << "pick a seed whose row 9 holds a piece";
  // Frame 1 arms the timer, frame 2 pushes a row, frame 3 overflows.
  EXPECT_EQ(boards[1].substr(11), boards[0].substr(0, boards[0].size() - 11));
  EXPECT_EQ(boards[2], boards[1]);
  EXPECT_EQ(game.end_frame(), 3);
  EXPECT_EQ(sounds.frames_with(SOUND_BEGIN), (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(level, 22);
}

TEST_F(Play, ManWalksAndWrapsAround) {
  struct Step {
    int key, column;
  };
  constexpr Step steps[] = {{KEY_RIGHT, 6}, {KEY_RIGHT, 7}, {KEY_L, 8},    {KEY_RIGHT, 9},
                            {KEY_RIGHT, 0}, {KEY_LEFT, 9},  {KEY_L, 0},    {KEY_K, 9},
                            {KEY_K, 8},     {KEY_LEFT, 7},  {KEY_RIGHT, 8}};
  scripted::Game game(2);
  long frame = 2;
  for (const Step& s : steps) {
    game.key(frame, s.key);
    game.at(frame, [s, frame] {
      EXPECT_EQ(man_column, s.column) << "frame " << frame;
      for (int c = 0; c < COLUMNS; c++)
        EXPECT_TRUE(harness::cell_shows_tile(48 * c, MAN_Y, c == s.column ? TILE_HAPPY : 0))
            << "frame " << frame << ", man-row cell " << c;
    });
    frame += 2;
  }
  game.key(frame, KEY_ESCAPE);
  game.play();
}

TEST_F(Play, KeysOfNoUseOnlyRedrawTheMan) {
  scripted::Game game(4);
  harness::record_pushes();
  std::map<long, std::vector<Rect>> pushed;
  std::string before;
  game.every_frame([&](long frame) {
    pushed[frame] = harness::pushes();
    harness::pushes().clear();
    if (frame == 9) before = scripted::board_text();
  });
  game.key(10, KEY_S).key(11, 'x').key(12, KEY_NONE - 1).key(20, KEY_ESCAPE);
  game.play();
  auto describe = [](const std::vector<Rect>& rects) {
    std::string out;
    for (const Rect& r : rects)
      out += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
             std::to_string(r.h) + " ";
    return out;
  };
  EXPECT_EQ(describe(pushed[9]), "240,576,48,48 288,576,48,48 ");
  for (long f : {10, 11, 12})
    EXPECT_EQ(describe(pushed[f]), "240,528,48,48 240,576,48,48 288,576,48,48 ") << "frame " << f;
  EXPECT_EQ(describe(pushed[13]), "240,576,48,48 288,576,48,48 ");
}

TEST_F(Play, SecondGameStartsAfresh) {
  scripted::Game first(6);
  first.at(3, [] {
    score = 1234;
    draw_score();
  });
  first.key(4, KEY_LEFT).key(5, KEY_LEFT).key(6, KEY_ESCAPE);
  first.play();
  ASSERT_TRUE(shows_number(48, 608, 1234));
  ASSERT_EQ(man_column, 3);
  scripted::Game second(6);
  second.at(1, [] {
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(shows_number(48, 608, 0));
    EXPECT_EQ(man_column, 5);
    EXPECT_TRUE(harness::cell_shows_tile(5 * 48, MAN_Y, TILE_HAPPY));
    EXPECT_EQ(drop_timer, 1);
  });
  second.key(3, KEY_ESCAPE);
  second.play();
}

TEST_F(Play, GameAfterAWonGameEndsWithBricksWhenAborted) {
  level = 20;
  scripted::Game won(6);
  won.at(2, set_up_winning_throw).key(3, KEY_UP).frame_limit(200);
  won.play();
  ASSERT_EQ(level, 21);
  ASSERT_TRUE(harness::area_shows_image(144, 280, IMG_CONGRATULATIONS));
  harness::sounds_played().clear();
  scripted::Game next(6);
  next.key(3, KEY_ESCAPE).frame_limit(200);
  next.play();
  EXPECT_TRUE(board_area_all(TILE_BRICK));
  ASSERT_FALSE(harness::sounds_played().empty());
  EXPECT_EQ(harness::sounds_played().back().first, SOUND_GAMEOVER);
  EXPECT_EQ(level, 21);
}

// The congratulations stay on the window until the player's key: the game's last picture is
// read from the window itself, after the game has returned, not from what it drew.
TEST_F(Play, AWonGameShowsTheCongratulationsOnTheWindow) {
  std::string why = shown_window::unavailable_reason();
  if (!why.empty()) GTEST_SKIP() << why;
  level = 20;
  scripted::Game won(6);
  won.at(2, set_up_winning_throw).key(3, KEY_UP).frame_limit(200);
  won.play();
  ASSERT_EQ(level, 21) << "the game was not won";
  const ImageEntry& picture = image_catalogue[IMG_CONGRATULATIONS];
  ASSERT_TRUE(harness::area_shows_image(144, 280, IMG_CONGRATULATIONS));
  shown_window::LitShown shown =
      shown_window::lit_pixels_shown(144, 280, picture.width, picture.height);
  ASSERT_GT(shown.lit, 0);
  EXPECT_EQ(shown.shown, shown.lit) << "pixels of the congratulations the window shows";
}

TEST(PlayMusic, PauseHaltsTheMusicAndAFreshTrackFollows) {
  no_music = 0;
  harness::start_game(true);
  ASSERT_EQ(use_sound, 1);
  harness::record_music();
  level = 1;
  scripted::Game game(8);
  std::map<long, size_t> tracks_by_frame;
  std::map<long, int> playing_by_frame;
  game.every_frame([&](long frame) {
    tracks_by_frame[frame] = harness::music_started().size();
    playing_by_frame[frame] = Mix_PlayingMusic();
  });
  game.key(10, KEY_SPACE).key(20, KEY_Z).key(40, KEY_ESCAPE);
  game.play();
  // A track starts after the first frame's sleep; the pause stops it; the frame that paused
  // starts another after its sleep, which the pause took up (frames 10 to 20).
  EXPECT_EQ(tracks_by_frame[1], 0u);
  EXPECT_EQ(tracks_by_frame[2], 1u);
  for (long f = 10; f <= 20; f++) {
    EXPECT_EQ(playing_by_frame[f], 0) << "frame " << f;
    EXPECT_EQ(tracks_by_frame[f], 1u) << "frame " << f;
  }
  EXPECT_EQ(tracks_by_frame[21], 2u);
  EXPECT_EQ(tracks_by_frame[40], 2u);
  for (int track : harness::music_started()) {
    EXPECT_GE(track, 1);
    EXPECT_LE(track, 3);
  }
  // The end of the game stops the music before the bricks fall.
  EXPECT_EQ(playing_by_frame[41], 0);
  shutdown();
}

TEST_F(Play, ManIsErasedBeforeHeMovesGrabsThrowsOrPauses) {
  struct Case {
    const char* what;
    int key;
    bool erased;
  };
  constexpr Case cases[] = {
      {"left", KEY_LEFT, true}, {"right", KEY_L, true},  {"throw", KEY_UP, true},
      {"grab", KEY_Z, true},    {"pause", KEY_P, true},  {"Return", KEY_RETURN, false},
      {"no use", KEY_S, false}, {"abort", KEY_Q, false},
  };
  for (const Case& c : cases) {
    scripted::Game game(12);
    harness::record_pushes();
    bool erase_pushed = false;
    game.at(4, [] {
      // Three held pieces cover his cell and both sides.
      scripted::set_board(0, {});
      scripted::set_column(5, "1..........");
      carried_kind = GEM_BLOCK;
      carried_count = 3;
      draw_man(man_column);
      harness::pushes().clear();
    });
    game.key(5, c.key).key(8, KEY_S).key(12, KEY_ESCAPE).frame_limit(100);
    game.at(5, [&] {
      for (const Rect& r : harness::pushes()) erase_pushed |= r == Rect{192, MAN_Y, 144, 48};
      if (c.key == KEY_UP) {
        // The throw emptied his hands: both sides are black again, his face is back.
        EXPECT_TRUE(harness::cell_shows_tile(4 * 48, MAN_Y, TILE_BLACK));
        EXPECT_TRUE(harness::cell_shows_tile(5 * 48, MAN_Y, TILE_HAPPY));
        EXPECT_TRUE(harness::cell_shows_tile(6 * 48, MAN_Y, TILE_BLACK));
      }
    });
    game.play();
    EXPECT_EQ(erase_pushed, c.erased) << c.what;
  }
}
