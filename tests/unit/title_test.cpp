/** @file title_test.cpp  The title screen on the virtual clock: the slide-in, rest and wave of
 *  the title, the author figure's cycle and bounce, the level choice, start, quit and music. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/board.h"
#include "media/clock.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "support/harness.h"
#include "support/surface_pixel.h"
#include "support/virtual_joystick.h"
#include "title/title.h"

namespace {
using harness::describe;
using harness::expect_number;
constexpr int WIDTH = 480;
constexpr int FLOOR = 528;
constexpr int CEILING = 312;

void expect_pushes(const std::vector<Rect>& got, const std::vector<Rect>& expected,
                   const std::string& what) {
  EXPECT_TRUE(got == expected) << what << "\n  pushed:   " << describe(got)
                               << "\n  expected: " << describe(expected);
}

// Scripts the frames with `each` and stops the screen with Escape after frame `last`
// (polled in frame `last` + 1).
void frames_until(long last, std::function<void(long)> each) {
  harness::each_frame([each = std::move(each), last](long n) {
    if (each) each(n);
    if (n == last) harness::push_key(KEY_ESCAPE);
  });
}

struct TitleSize {
  int w, h, centre;
};

TitleSize title_size() {
  int w = images[IMG_TITLE]->w;
  return {w, images[IMG_TITLE]->h, (WIDTH - w) / 2};
}

// Where rows of the title stand in waving frames: frames counted from the first waving
// one, as the shipped game draws them. Rows marked "whole" have a negative offset that is
// not a whole number: truncating the centre and the offset apart would put them one
// pixel to the right, so they tell the two ways of rounding apart.
struct WaveAt {
  int frame, row, x;
};
constexpr WaveAt WAVE_PINS[] = {
    {0, 7, 9},    {0, 21, 12},  {0, 42, 7},                              // whole
    {0, 56, 3},                                                          // whole
    {0, 84, 11},  {1, 7, 9},    {1, 14, 12}, {1, 21, 13},  {1, 42, 6},   // whole
    {1, 119, 4},                                                         // whole
    {37, 7, 6},                                                          // whole
    {37, 14, 3},                                                         // whole
    {37, 21, 3},  {37, 63, 12}, {80, 7, 12}, {80, 14, 13}, {80, 49, 3},  // whole
    {80, 119, 3},                                                        // whole
};

// True when row `row` of a picture is not the same all along, so a strip drawn one pixel
// off would show.
bool row_varies(int id, int row) {
  const SDL_Surface* s = images[id];
  for (int x = 1; x < s->w; x++)
    if (harness::surface_pixel(s, x, row) != harness::surface_pixel(s, x - 1, row)) return true;
  return false;
}

std::string shown_number(int value) {
  std::string s = std::to_string(value);
  return s + std::string(5 - s.size(), ' ');
}

class Title : public testing::Test {
 protected:
  void start(bool with_audio) {
    harness::start_game(with_audio);
    harness::record_pushes();
    harness::record_sounds();
    harness::record_music();
  }
  // The mixer's thread must not outlive the libraries while the process exits.
  void TearDown() override {
    harness::stop_frames();
    if (use_sound == 1) Mix_CloseAudio();
  }
};

// ---- The title picture: slide-in, rest, wave ----

TEST_F(Title, TitleSlidesInRestsAndThenWavesRowByRow) {
  start(false);
  const TitleSize t = title_size();
  const int cw = images[IMG_CREDITS]->w, ch = images[IMG_CREDITS]->h;
  const long last = t.h + 80;
  std::map<long, std::vector<Rect>> waving;  // by waving frame, from 0
  frames_until(last, [&](long n) {
    std::vector<Rect>& pushed = harness::pushes();
    if (n == 1) {
      std::vector<Rect> opening{
          {0, 0, 480, 624}, {(480 - cw) / 2, (528 - ch) / 2, cw, ch}, {0, 592, 48, 16}};
      for (int i = 0; i < 5; i++) opening.push_back({48 + 16 * i, 592, 16, 16});
      opening.push_back({t.centre, 0, t.w, 2});
      expect_pushes(pushed, opening, "frame 1");
      EXPECT_TRUE(harness::area_shows_image((480 - cw) / 2, (528 - ch) / 2, IMG_CREDITS));
      expect_number(48, 592, "1    ", "level display");
    } else if (n < t.h) {
      int reveal = std::min(2 * static_cast<int>(n), t.h);
      expect_pushes(pushed, {{t.centre, 0, t.w, reveal}}, "frame " + std::to_string(n));
    }
    if (n < t.h) {
      int reveal = std::min(2 * static_cast<int>(n), t.h);
      // The bottom rows of the picture, at the top of the window.
      EXPECT_TRUE(harness::area_shows_image(t.centre, 0, IMG_TITLE, 0, t.h - reveal, t.w, reveal))
          << "frame " << n;
      if (reveal < t.h) {
        EXPECT_TRUE(harness::area_black(t.centre, reveal, t.w, t.h - reveal)) << "frame " << n;
      }
    } else {
      // One strip a row, top to bottom, each within the wave's reach and shown where pushed.
      ASSERT_EQ(pushed.size(), static_cast<size_t>(t.h)) << "waving frame " << n;
      for (int r = 0; r < t.h; r++) {
        const Rect& strip = pushed[static_cast<size_t>(r)];
        EXPECT_EQ(strip.y, r);
        EXPECT_EQ(strip.w, t.w);
        EXPECT_EQ(strip.h, 1);
        EXPECT_LE(std::abs(strip.x - t.centre), 5) << "frame " << n << " row " << r;
        EXPECT_TRUE(harness::area_shows_image(strip.x, r, IMG_TITLE, 0, r, t.w, 1))
            << "frame " << n << " row " << r << " pushed at x " << strip.x;
      }
      waving[n - t.h] = pushed;
    }
    pushed.clear();
  });
  long frames_before = harness::clock().frames;
  EXPECT_EQ(title_screen(), 1);
  EXPECT_EQ(harness::clock().frames - frames_before, last + 1);
  for (const WaveAt& w : WAVE_PINS) {
    ASSERT_TRUE(waving.count(w.frame)) << "waving frame " << w.frame;
    ASSERT_TRUE(row_varies(IMG_TITLE, w.row)) << "row " << w.row << " cannot show an offset";
    EXPECT_EQ(waving[w.frame][static_cast<size_t>(w.row)].x, w.x)
        << "waving frame " << w.frame << ", row " << w.row;
  }
}

// ---- The author figure ----

bool inside(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// The erased rectangle is black wherever this frame's figure does not cover it.
bool erased_outside(const Rect& erased, const Rect* drawn) {
  for (int y = erased.y; y < erased.y + erased.h; y++)
    for (int x = erased.x; x < erased.x + erased.w; x++)
      if ((drawn == nullptr || !inside(*drawn, x, y)) && !harness::area_black(x, y, 1, 1))
        return false;
  return true;
}

struct Place {
  long frame;
  int x, y;
};

// One run of the title screen watched for the figure, ended with Escape after frame `last`.
struct CycleCase {
  const char* name;
  std::vector<int> a_frames = {};  // frames in which A is polled
  long last;
  std::vector<std::pair<long, long>> shown;  // first and last frame of each stretch drawn
  long lag;          // frames by which the figure's path runs behind the one left alone (A: ahead)
  int next_draw[2];  // what the generator draws after the run, by seed
  int stand_in_w = 0, stand_in_h = 0;  // a striped stand-in figure of this size; 0: the real one
};

constexpr unsigned SEEDS[] = {7, 2024};

// Where the real figure, left alone, is drawn on chosen frames of the shipped game: its
// first steps (speeds and the pull down), then every 60 frames, the first touch of the
// left wall and of the floor.
const std::vector<Place> LEFT_ALONE[] = {
    {{1001, 438, 449},
     {1002, 436, 448},
     {1003, 434, 448},
     {1004, 432, 449},
     {1012, 416, 488},
     {1060, 320, 458},
     {1120, 200, 488},
     {1180, 80, 455},
     {1220, 0, 453},
     {1240, 38, 458},
     {1300, 158, 488},
     {1360, 278, 455},
     {1420, 398, 458},
     {1480, 364, 488}},
    {{1001, 438, 452},
     {1002, 436, 452},
     {1003, 434, 453},
     {1004, 432, 455},
     {1010, 420, 488},
     {1060, 320, 462},
     {1120, 200, 480},
     {1180, 80, 453},
     {1220, 0, 455},
     {1240, 38, 462},
     {1300, 158, 480},
     {1360, 278, 453},
     {1420, 398, 462},
     {1480, 364, 480}},
};
// The tall stand-in, held at the ceiling (y 312) until the pull turns it round.
const std::vector<Place> TALL[] = {
    {{1001, 438, 312},
     {1002, 436, 312},
     {1003, 434, 312},
     {1004, 432, 313},
     {1060, 320, 316},
     {1120, 200, 316},
     {1180, 80, 316},
     {1220, 0, 314},
     {1240, 38, 316},
     {1300, 158, 316},
     {1360, 278, 316},
     {1420, 398, 316},
     {1480, 364, 316}},
    {{1001, 438, 312},
     {1002, 436, 312},
     {1003, 434, 313},
     {1004, 432, 315},
     {1060, 320, 314},
     {1120, 200, 314},
     {1180, 80, 314},
     {1220, 0, 316},
     {1240, 38, 314},
     {1300, 158, 314},
     {1360, 278, 314},
     {1420, 398, 314},
     {1480, 364, 314}},
};

// A stand-in picture with no black pixel. As the figure it is tall enough to reach the
// ceiling, which the real one never does; as the credits it fills the place where the
// figure starts, so that the first erasure shows.
SDL_Surface* striped_picture(int width, int height) {
  const SDL_PixelFormat* f = screen->format;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask,
                                        f->Gmask, f->Bmask, f->Amask);
  for (int y = 0; y < height; y++) {
    SDL_Rect row{0, static_cast<Sint16>(y), static_cast<Uint16>(s->w), 1};
    SDL_FillRect(s, &row,
                 SDL_MapRGB(s->format, static_cast<Uint8>(40 + y * 7 % 200), 90,
                            static_cast<Uint8>(250 - y % 60)));
  }
  return s;
}

// Follows the figure through the pushes below the title: a moving figure is erased where it
// was drawn, then drawn where it goes, inside its limits; the frame that ends its run only
// erases it.
struct AuthorWatch {
  const CycleCase& c;
  int w, h, title_h;
  std::map<long, Rect> drawn_at = {};
  const Rect* last_drawn = nullptr;
  bool erased_before = false;

  bool shown_in(long n) const {
    for (auto [first, last] : c.shown)
      if (n >= first && n <= last) return true;
    return false;
  }

  void frame(long n) {
    std::vector<Rect> author_pushes;
    for (const Rect& p : harness::pushes())
      if (p.y >= title_h && p.y < FLOOR) author_pushes.push_back(p);
    harness::pushes().clear();
    if (n == 1) return;  // the opening draws the credits there
    const std::string at = "frame " + std::to_string(n);
    const bool shown = shown_in(n), moved = shown || shown_in(n - 1);
    ASSERT_EQ(author_pushes.size(), moved ? (shown ? 2u : 1u) : 0u) << at;
    if (!moved) return;
    const Rect& erased = author_pushes[0];
    EXPECT_EQ(erased.w, w) << at;
    EXPECT_EQ(erased.h, h) << at;
    if (last_drawn != nullptr) {
      EXPECT_EQ(erased, *last_drawn) << at << ": not erased where drawn";
    } else if (!erased_before) {
      EXPECT_EQ(erased.x, WIDTH - w) << at << ": he starts at the right edge";
    }
    erased_before = true;
    last_drawn = shown ? &(drawn_at[n] = author_pushes[1]) : nullptr;
    if (last_drawn != nullptr) expect_within_limits(*last_drawn, at);
    EXPECT_TRUE(erased_outside(erased, last_drawn)) << at;
  }

  // His starting place may lie above the ceiling, but he is never drawn there.
  void expect_within_limits(const Rect& drawn, const std::string& at) const {
    EXPECT_GE(drawn.x, 0) << at;
    EXPECT_LE(drawn.x, WIDTH - w) << at;
    EXPECT_GE(drawn.y, CEILING) << at;
    EXPECT_LE(drawn.y, FLOOR - h) << at;
    EXPECT_TRUE(harness::area_shows_image(drawn.x, drawn.y, IMG_AUTHOR))
        << at << " at (" << drawn.x << "," << drawn.y << ")";
  }
};

struct CycleRun {
  std::map<long, Rect> drawn_at;  // where the figure was drawn, by frame
  int w, h;                       // its size
};

// Runs the title screen from srand(seed) as the case says, checking every frame's figure.
CycleRun run_author_cycle(const CycleCase& c, size_t seed_index) {
  SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(SEEDS[seed_index]));
  SDL_Surface* real_figure = images[IMG_AUTHOR];
  SDL_Surface* real_credits = images[IMG_CREDITS];
  if (c.stand_in_h > 0) {
    images[IMG_AUTHOR] = striped_picture(c.stand_in_w, c.stand_in_h);
    images[IMG_CREDITS] = striped_picture(real_credits->w, real_credits->h);
  }
  AuthorWatch watch{c, images[IMG_AUTHOR]->w, images[IMG_AUTHOR]->h, title_size().h};
  std::srand(SEEDS[seed_index]);
  frames_until(c.last, [&](long n) {
    if (std::find(c.a_frames.begin(), c.a_frames.end(), n + 1) != c.a_frames.end())
      harness::push_key(KEY_A);
    if (c.stand_in_h > 0 && n == 1000) {
      // What the first erasure must black out: the stand-in credits where he starts.
      ASSERT_FALSE(
          harness::area_black(WIDTH - watch.w, FLOOR - watch.h - 39, watch.w, watch.h + 9));
    }
    watch.frame(n);
  });
  EXPECT_EQ(title_screen(), 1);
  harness::stop_frames();
  EXPECT_EQ(std::rand(), c.next_draw[seed_index]) << "the figure made other draws than before";
  if (c.stand_in_h > 0) {
    SDL_FreeSurface(images[IMG_AUTHOR]);
    SDL_FreeSurface(images[IMG_CREDITS]);
    images[IMG_AUTHOR] = real_figure;
    images[IMG_CREDITS] = real_credits;
  }
  return {watch.drawn_at, watch.w, watch.h};
}

// The run goes through the pinned places and into both side walls and down to the floor;
// `to_ceiling` also up to the ceiling.
void expect_full_cycle(const CycleRun& run, const std::vector<Place>& pins, long first_shown,
                       bool to_ceiling) {
  for (const Place& p : pins) {
    ASSERT_TRUE(run.drawn_at.count(p.frame)) << "frame " << p.frame;
    EXPECT_EQ(run.drawn_at.at(p.frame).x, p.x) << "frame " << p.frame;
    EXPECT_EQ(run.drawn_at.at(p.frame).y, p.y) << "frame " << p.frame;
  }
  int min_x = WIDTH, max_x = 0, min_y = FLOOR, max_y = 0;
  for (auto& [n, r] : run.drawn_at) {
    if (n > first_shown) max_x = std::max(max_x, r.x);  // not where he starts
    min_x = std::min(min_x, r.x);
    min_y = std::min(min_y, r.y);
    max_y = std::max(max_y, r.y);
  }
  EXPECT_EQ(min_x, 0);
  EXPECT_EQ(max_x, WIDTH - run.w);
  EXPECT_EQ(max_y, FLOOR - run.h);
  if (to_ceiling) {
    EXPECT_EQ(min_y, CEILING);
  }
}

const CycleCase LEFT_ALONE_CYCLE{.name = "left alone",
                                 .last = 2506,
                                 .shown = {{1001, 1499}, {2501, 2507}},
                                 .lag = 0,
                                 .next_draw = {68574097, 374789068}};

TEST_F(Title, AuthorFigureLeftAloneBouncesFromWallToWallEveryCycle) {
  start(false);
  for (size_t s = 0; s < std::size(SEEDS); s++) {
    CycleRun run = run_author_cycle(LEFT_ALONE_CYCLE, s);
    expect_full_cycle(run, LEFT_ALONE[s], LEFT_ALONE_CYCLE.shown[0].first, false);
  }
}

TEST_F(Title, AOnlyMovesTheAuthorFiguresTimer) {
  start(false);
  const CycleCase cases[] = {
      {.name = "A while hidden",
       .a_frames = {999},
       .last = 1505,
       .shown = {{1000, 1498}},
       .lag = -1,
       .next_draw = {68574097, 374789068}},
      {.name = "A when the timer is 1000",
       .a_frames = {1000},
       .last = 1010,
       .shown = {{1001, 1004}},
       .lag = 0,
       .next_draw = {21961325, 978625329}},
      {.name = "A while shown",
       .a_frames = {1400},
       .last = 1410,
       .shown = {{1001, 1404}},
       .lag = 0,
       .next_draw = {1105564443, 646345851}},
      {.name = "A long before",
       .a_frames = {10},
       .last = 520,
       .shown = {{11, 509}},
       .lag = -990,
       .next_draw = {68574097, 374789068}},
  };
  for (size_t s = 0; s < std::size(SEEDS); s++) {
    std::map<long, Rect> left_alone = run_author_cycle(LEFT_ALONE_CYCLE, s).drawn_at;
    // He goes the same way as when left alone, early or late.
    for (const CycleCase& c : cases) {
      SCOPED_TRACE(c.name);
      for (auto& [n, r] : run_author_cycle(c, s).drawn_at)
        if (left_alone.count(n - c.lag)) {
          EXPECT_EQ(r, left_alone[n - c.lag]) << "frame " << n;
        }
    }
  }
}

TEST_F(Title, ATallAuthorFigureIsHeldAtTheCeiling) {
  start(false);
  const CycleCase tall{.name = "a tall figure over stand-in credits",
                       .last = 1505,
                       .shown = {{1001, 1499}},
                       .lag = 0,
                       .next_draw = {68574097, 374789068},
                       .stand_in_w = 40,
                       .stand_in_h = 200};
  for (size_t s = 0; s < std::size(SEEDS); s++)
    expect_full_cycle(run_author_cycle(tall, s), TALL[s], tall.shown[0].first, true);
}

// ---- The level choice ----

struct LevelCase {
  const char* name;
  int max_level, level;
  std::vector<int> after_each_l;
};

TEST_F(Title, LStepsTheStartLevelAndWrapsPastTheHighest) {
  start(true);
  const LevelCase cases[] = {
      {"wraps at the highest", 10, 10, {1, 2}},
      {"above the highest at the start", 12, 15, {1, 2}},
      {"up to the top", 20, 18, {19, 20, 1}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    max_level = c.max_level;
    level = c.level;
    const int presses = static_cast<int>(c.after_each_l.size());
    harness::sounds_played().clear();
    // L is polled in frames 3, 5, 7, ...
    frames_until(2 * presses + 2, [&](long n) {
      if (n == 1) {
        EXPECT_EQ(level, c.level);
        expect_number(48, 592, shown_number(c.level), "level at the start");
      }
      if (n % 2 == 0 && n / 2 <= presses) harness::push_key(KEY_L);
      if (n % 2 == 1 && n > 1 && n / 2 <= presses) {
        int k = static_cast<int>(n / 2);  // presses polled so far
        EXPECT_EQ(level, c.after_each_l[k - 1]) << "after L number " << k;
        expect_number(48, 592, shown_number(c.after_each_l[k - 1]), "level display");
        ASSERT_EQ(harness::sounds_played().size(), static_cast<size_t>(k));
        EXPECT_EQ(harness::sounds_played().back().first, SOUND_LEVELSELECT);
      }
    });
    EXPECT_EQ(title_screen(), 1);
    EXPECT_EQ(level, c.after_each_l.back());
    EXPECT_EQ(max_level, c.max_level);
  }
}

// ---- Start and quit ----

struct KeyCase {
  int key;
  int outcome;
};

TEST_F(Title, ReturnAndSpaceStartEscapeAndQQuitOtherInputIsIgnored) {
  start(false);
  constexpr KeyCase cases[] = {{KEY_RETURN, 0}, {KEY_SPACE, 0}, {KEY_ESCAPE, 1}, {KEY_Q, 1}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    level = 3;
    long frames_before = harness::clock().frames;
    harness::each_frame([&](long n) {
      // Neither other keys nor the mouse do anything here.
      if (n == 1) harness::push_key(KEY_Z);
      if (n == 2) harness::push_click(100, 100, SDL_BUTTON_RIGHT);
      if (n == 3) harness::push_click(200, 550, SDL_BUTTON_LEFT);
      if (n == 4) harness::push_key(KEY_UP);
      if (n == 5) harness::push_key(c.key);
    });
    EXPECT_EQ(title_screen(), c.outcome);
    EXPECT_EQ(harness::clock().frames - frames_before, 6) << "it ends in the frame of the key";
    EXPECT_EQ(level, 3);
  }
}

// ---- Music ----

class TitleMusic : public Title, public testing::WithParamInterface<int> {};

// The title's own track is the first of the catalogue, hr_suds; the game draws from the
// other three.
constexpr int HR_SUDS = 0;

TEST_P(TitleMusic, TitleTrackStartsAtTheEndOfTheFirstFrameAndAgainOnceItHasEnded) {
  no_music = GetParam();
  start(true);
  ASSERT_EQ(use_sound, 1) << "the dummy audio device did not open";
  ASSERT_STREQ(music_files[HR_SUDS], "hr_suds.ogg");
  constexpr int TRACK_ENDS_IN = 4;  // the track is cut short in this frame's sleep
  frames_until(7, [&](long n) {
    // Started at the end of frame 1, and again at the end of the frame in which it ended.
    size_t starts = n == 1 ? 0 : n <= TRACK_ENDS_IN ? 1 : 2;
    if (no_music == 1) starts = 0;
    EXPECT_EQ(harness::music_started(), std::vector<int>(starts, HR_SUDS)) << "frame " << n;
    EXPECT_EQ(Mix_PlayingMusic(), starts > 0 ? 1 : 0) << "frame " << n;
    if (n == TRACK_ENDS_IN) Mix_HaltMusic();
  });
  EXPECT_EQ(title_screen(), 1);

  // The frame that ends the screen still keeps the music going.
  Mix_HaltMusic();
  harness::music_started().clear();
  harness::stop_frames();
  harness::push_key(KEY_RETURN);
  EXPECT_EQ(title_screen(), 0);
  EXPECT_EQ(harness::music_started(), std::vector<int>(no_music == 0 ? 1 : 0, HR_SUDS));
}

INSTANTIATE_TEST_SUITE_P(MusicOnAndOff, TitleMusic, testing::Values(0, 1));

// ---- The joystick ----

struct ButtonCase {
  const char* name;
  int key;  // also pressed in the first frame, 0 for none
  int outcome;
};

TEST_F(Title, ButtonHeldAtTheStartEndsTheFirstFrameAndWaitsForItsRelease) {
  std::string why = virtual_joystick::attach(2, 4);
  if (!why.empty()) GTEST_SKIP() << why;
  start(false);
  ASSERT_EQ(use_joystick, 1);
  const ButtonCase cases[] = {{"button alone", 0, 0}, {"button with Escape", KEY_ESCAPE, 1}};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    virtual_joystick::set_button(0, 1);
    if (c.key != 0) harness::push_key(c.key);
    long frames_before = harness::clock().frames;
    int waits = 0;
    bool released = false;
    harness::each_frame(nullptr, [&](unsigned) {
      if (++waits == 3) {
        virtual_joystick::set_button(0, 0);
        released = true;
      }
    });
    EXPECT_EQ(title_screen(), c.outcome);
    EXPECT_EQ(harness::clock().frames - frames_before, 1);
    EXPECT_TRUE(released) << "it returned while the button was held";
    EXPECT_GE(waits, 3);
  }
}
}  // namespace
