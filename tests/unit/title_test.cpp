/** @file title_test.cpp  The title screen on the virtual clock: the slide-in, rest and wave of
 *  the title, the author figure's cycle and bounce, the level choice, start, quit and music. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/board.h"
#include "media/clock.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "support/harness.h"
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

// Calls `each` with the frame number (from 1) in the sleep of every frame, and stops the
// screen with Escape after frame `last` (polled in frame `last` + 1).
void script_frames(long last, std::function<void(int)> each) {
  harness::clock().on_sleep = [each, last, n = 0](unsigned ms) mutable {
    if (ms != FRAME_MS) return;
    ++n;
    if (each) each(n);
    if (n == last) harness::push_key(KEY_ESCAPE);
  };
}

struct TitleSize {
  int w, h, centre;
};

TitleSize title_size() {
  int w = images[IMG_TITLE]->w;
  return {w, images[IMG_TITLE]->h, (WIDTH - w) / 2};
}

// The wave as the player sees it: one sum, truncated as a whole.
int waved_x(int centre, int wave_clock, int row) {
  double a = 5.0 * (wave_clock + row) * 3.141592653589793 / 180.0;
  return static_cast<int>(centre + 5.0 * std::sin(a));
}

// True when row `row` of a picture is not the same all along, so a strip drawn one pixel
// off would show.
bool row_varies(int id, int row) {
  const SDL_Surface* s = images[id];
  const size_t bpp = s->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + row * s->pitch;
  for (int x = 1; x < s->w; x++)
    if (std::memcmp(p + x * bpp, p + (x - 1) * bpp, bpp) != 0) return true;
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
    harness::clock().on_sleep = nullptr;
    if (use_sound == 1) Mix_CloseAudio();
  }
};

// ---- The title picture: slide-in, rest, wave ----

TEST_F(Title, TitleSlidesInRestsAndThenWavesRowByRow) {
  start(false);
  const TitleSize t = title_size();
  const int cw = images[IMG_CREDITS]->w, ch = images[IMG_CREDITS]->h;
  const long last = t.h + 80;
  int separately_truncated_rows_seen = 0;
  script_frames(last, [&](int n) {
    std::vector<Rect>& pushed = harness::pushes();
    int wave_clock = 500 - t.h + n;
    if (n == 1) {
      std::vector<Rect> opening{
          {0, 0, 480, 624}, {(480 - cw) / 2, (528 - ch) / 2, cw, ch}, {0, 592, 48, 16}};
      for (int i = 0; i < 5; i++) opening.push_back({48 + 16 * i, 592, 16, 16});
      opening.push_back({t.centre, 0, t.w, 2});
      expect_pushes(pushed, opening, "frame 1");
      EXPECT_TRUE(harness::area_shows_image((480 - cw) / 2, (528 - ch) / 2, IMG_CREDITS));
      expect_number(48, 592, "1    ", "level display");
    } else if (n < t.h) {
      int reveal = std::min(2 * n, t.h);
      expect_pushes(pushed, {{t.centre, 0, t.w, reveal}}, "frame " + std::to_string(n));
    }
    if (n < t.h) {
      int reveal = std::min(2 * n, t.h);
      // The bottom rows of the picture, at the top of the window.
      EXPECT_TRUE(harness::area_shows_image(t.centre, 0, IMG_TITLE, 0, t.h - reveal, t.w, reveal))
          << "frame " << n;
      if (reveal < t.h) {
        EXPECT_TRUE(harness::area_black(t.centre, reveal, t.w, t.h - reveal)) << "frame " << n;
      }
    } else {
      std::vector<Rect> strips;
      for (int r = 0; r < t.h; r++) {
        int x = waved_x(t.centre, wave_clock, r);
        strips.push_back({x, r, t.w, 1});
        EXPECT_TRUE(harness::area_shows_image(x, r, IMG_TITLE, 0, r, t.w, 1))
            << "frame " << n << " row " << r << " should be at x " << x;
        double offset = 5.0 * std::sin(5.0 * (wave_clock + r) * 3.141592653589793 / 180.0);
        if (x != t.centre + static_cast<int>(offset) && row_varies(IMG_TITLE, r))
          separately_truncated_rows_seen++;
      }
      expect_pushes(pushed, strips, "waving frame " + std::to_string(n));
    }
    pushed.clear();
  });
  long frames_before = harness::clock().frames;
  EXPECT_EQ(title_screen(), 1);
  EXPECT_EQ(harness::clock().frames - frames_before, last + 1);
  // The check above only tells the two ways of rounding apart on such rows.
  EXPECT_GT(separately_truncated_rows_seen, 0);
}

// ---- The author figure ----

struct Draws {
  std::vector<int> values;
  size_t next = 0;
  int take() { return values.at(next++); }
  int nonzero_speed() {
    int d;
    do d = take() % 3;
    while (d == 0);
    return d;
  }
};

struct Author {
  int w, h;
  int x, y, dx, dy, timer;
  int wall_hits = 0, floor_hits = 0, ceiling_hits = 0;
};

Author opening_author(Draws& d) {
  Author a{};
  a.w = images[IMG_AUTHOR]->w;
  a.h = images[IMG_AUTHOR]->h;
  a.x = WIDTH - a.w;
  a.y = FLOOR - a.h - d.take() % 10 - 30;
  a.dx = -d.nonzero_speed();
  a.dy = d.take() % 6 - 3;
  return a;
}

struct AuthorFrame {
  bool moved, shown;
  Rect erased, drawn;
};

AuthorFrame step_author(Author& a, Draws& d, bool a_pressed) {
  AuthorFrame f{};
  a.timer++;
  if (a.timer > 1000) {
    f.moved = true;
    f.erased = {a.x, a.y, a.w, a.h};
    a.x += a.dx;
    if (a.x < 0) {
      a.x = 0;
      a.dx = d.nonzero_speed();
      a.wall_hits++;
    }
    if (a.x > WIDTH - a.w) {
      a.x = WIDTH - a.w;
      a.dx = -d.nonzero_speed();
      a.wall_hits++;
    }
    a.y += a.dy;
    if (a.y < CEILING) {
      a.y = CEILING;
      a.ceiling_hits++;
    }
    if (a.y > FLOOR - a.h) {
      a.y = FLOOR - a.h;
      a.dy = -a.dy;
      a.floor_hits++;
    }
    a.dy = std::min(a.dy + 1, 10);
    if (a.timer > 1499)
      a.timer = 0;
    else
      f.shown = true;
    f.drawn = {a.x, a.y, a.w, a.h};
  }
  if (a_pressed) a.timer = a.timer <= 999 ? 1000 : 1495;
  return f;
}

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

struct CycleCase {
  const char* name;
  int figure_w, figure_h;     // 0, 0: the real picture; else a striped stand-in this size
  std::vector<int> a_frames;  // frames in which A is polled
  long last;
  std::vector<int> shown_from_to;  // pairs of first and last frame with the figure drawn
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

TEST_F(Title, AuthorFigureRunsItsCycleAndBouncesWithinItsLimits) {
  start(false);
  const TitleSize t = title_size();
  const CycleCase cases[] = {
      {"left alone", 0, 0, {}, 2506, {1001, 1499, 2501, 2507}},
      {"A while hidden", 0, 0, {999}, 1505, {1000, 1498}},
      {"A when the timer is 1000", 0, 0, {1000}, 1010, {1001, 1004}},
      {"A while shown", 0, 0, {1400}, 1410, {1001, 1404}},
      {"A long before", 0, 0, {10}, 520, {11, 509}},
      {"a tall figure over stand-in credits", 40, 200, {}, 1505, {1001, 1499}},
  };
  const unsigned seeds[] = {7, 2024};
  for (unsigned seed : seeds)
    for (const CycleCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      SDL_Surface* real_figure = images[IMG_AUTHOR];
      SDL_Surface* real_credits = images[IMG_CREDITS];
      if (c.figure_h > 0) {
        images[IMG_AUTHOR] = striped_picture(c.figure_w, c.figure_h);
        images[IMG_CREDITS] = striped_picture(real_credits->w, real_credits->h);
      }
      std::srand(seed);
      Draws draws;
      for (int i = 0; i < 200; i++) draws.values.push_back(std::rand());
      Author model = opening_author(draws);
      std::srand(seed);  // the game makes the very same draws
      auto shown_in = [&](int n) {
        for (size_t i = 0; i + 1 < c.shown_from_to.size(); i += 2)
          if (n >= c.shown_from_to[i] && n <= c.shown_from_to[i + 1]) return true;
        return false;
      };
      script_frames(c.last, [&](int n) {
        bool pressed = std::find(c.a_frames.begin(), c.a_frames.end(), n) != c.a_frames.end();
        AuthorFrame f = step_author(model, draws, pressed);
        if (std::find(c.a_frames.begin(), c.a_frames.end(), n + 1) != c.a_frames.end())
          harness::push_key(KEY_A);
        EXPECT_EQ(f.shown, shown_in(n)) << "frame " << n;
        if (c.figure_h > 0 && n == 1000) {
          // What the first erasure must black out.
          ASSERT_FALSE(harness::area_black(model.x, model.y, model.w, model.h));
        }
        std::vector<Rect> author_pushes;
        for (const Rect& p : harness::pushes())
          if (p.y >= t.h && p.y < FLOOR) author_pushes.push_back(p);
        harness::pushes().clear();
        std::vector<Rect> expected;
        if (f.moved) expected.push_back(f.erased);
        if (f.shown) expected.push_back(f.drawn);
        if (n == 1) return;  // the opening draws the credits there
        expect_pushes(author_pushes, expected, "frame " + std::to_string(n));
        // Its starting place may lie above the ceiling, but it is never drawn there.
        if (f.shown && !author_pushes.empty()) {
          const Rect& p = author_pushes.back();
          EXPECT_GE(p.x, 0);
          EXPECT_LE(p.x, WIDTH - model.w);
          EXPECT_GE(p.y, CEILING);
          EXPECT_LE(p.y, FLOOR - model.h);
        }
        if (f.shown) {
          EXPECT_TRUE(harness::area_shows_image(f.drawn.x, f.drawn.y, IMG_AUTHOR))
              << "frame " << n << " at (" << f.drawn.x << "," << f.drawn.y << ")";
        }
        if (f.moved) {
          EXPECT_TRUE(erased_outside(f.erased, f.shown ? &f.drawn : nullptr)) << "frame " << n;
        }
      });
      EXPECT_EQ(title_screen(), 1);
      harness::clock().on_sleep = nullptr;
      EXPECT_EQ(std::rand(), draws.values.at(draws.next))
          << "the figure made other draws than expected";
      if (c.last > 1499) {
        // These runs are meant to take the figure into a side wall and off the floor.
        EXPECT_GT(model.wall_hits, 0);
        EXPECT_GT(model.floor_hits, 0);
      }
      if (c.figure_h > 0) {
        EXPECT_GT(model.ceiling_hits, 0);
        SDL_FreeSurface(images[IMG_AUTHOR]);
        SDL_FreeSurface(images[IMG_CREDITS]);
        images[IMG_AUTHOR] = real_figure;
        images[IMG_CREDITS] = real_credits;
      }
    }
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
    script_frames(2 * presses + 2, [&](int n) {
      if (n == 1) {
        EXPECT_EQ(level, c.level);
        expect_number(48, 592, shown_number(c.level), "level at the start");
      }
      if (n % 2 == 0 && n / 2 <= presses) harness::push_key(KEY_L);
      if (n % 2 == 1 && n > 1 && n / 2 <= presses) {
        int k = n / 2;  // presses polled so far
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
    harness::clock().on_sleep = [&, n = 0](unsigned ms) mutable {
      if (ms != FRAME_MS) return;
      ++n;
      // Neither other keys nor the mouse do anything here.
      if (n == 1) harness::push_key(KEY_Z);
      if (n == 2) harness::push_click(100, 100, SDL_BUTTON_RIGHT);
      if (n == 3) harness::push_click(200, 550, SDL_BUTTON_LEFT);
      if (n == 4) harness::push_key(KEY_UP);
      if (n == 5) harness::push_key(c.key);
    };
    EXPECT_EQ(title_screen(), c.outcome);
    EXPECT_EQ(harness::clock().frames - frames_before, 6) << "it ends in the frame of the key";
    EXPECT_EQ(level, 3);
  }
}

// ---- Music ----

class TitleMusic : public Title, public testing::WithParamInterface<int> {};

TEST_P(TitleMusic, TitleTrackStartsAtTheEndOfTheFirstFrameAndAgainOnceItHasEnded) {
  no_music = GetParam();
  start(true);
  ASSERT_EQ(use_sound, 1) << "the dummy audio device did not open";
  constexpr int TRACK_ENDS_IN = 4;  // the track is cut short in this frame's sleep
  script_frames(7, [&](int n) {
    // Started at the end of frame 1, and again at the end of the frame in which it ended.
    size_t starts = n == 1 ? 0 : n <= TRACK_ENDS_IN ? 1 : 2;
    if (no_music == 1) starts = 0;
    EXPECT_EQ(harness::music_started(), std::vector<int>(starts, MUSIC_TITLE)) << "frame " << n;
    EXPECT_EQ(Mix_PlayingMusic(), starts > 0 ? 1 : 0) << "frame " << n;
    if (n == TRACK_ENDS_IN) Mix_HaltMusic();
  });
  EXPECT_EQ(title_screen(), 1);

  // The frame that ends the screen still keeps the music going.
  Mix_HaltMusic();
  harness::music_started().clear();
  harness::clock().on_sleep = nullptr;
  harness::push_key(KEY_RETURN);
  EXPECT_EQ(title_screen(), 0);
  EXPECT_EQ(harness::music_started(), std::vector<int>(no_music == 0 ? 1 : 0, MUSIC_TITLE));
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
    harness::clock().on_sleep = [&](unsigned ms) {
      if (ms == FRAME_MS) return;
      if (++waits == 3) {
        virtual_joystick::set_button(0, 0);
        released = true;
      }
    };
    EXPECT_EQ(title_screen(), c.outcome);
    EXPECT_EQ(harness::clock().frames - frames_before, 1);
    EXPECT_TRUE(released) << "it returned while the button was held";
    EXPECT_GE(waits, 3);
  }
}
}  // namespace
