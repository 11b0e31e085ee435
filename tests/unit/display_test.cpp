/** @file display_test.cpp  The drawing primitives on the real window surface: what each
 *  draws and exactly which rectangles it pushes, and when the window shows a frame. */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/clock.h"
#include "media/display.h"
#include "media/sdl_access.h"
#include "support/harness.h"
#include "support/shown_window.h"

namespace {
using harness::describe;

void paint_white() { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255)); }

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::start_game();
    harness::record_pushes();
  }
};
}  // namespace

// The icon's mask marks every pixel but the colour key's, in the library's layout: the
// leftmost pixel in the top bit, each row padded to whole bytes (a 10-pixel row takes two).
TEST_F(Display, IconMaskShowsAllButTheColourKey) {
  const SDL_Rect shown[] = {{0, 0, 1, 1}, {7, 0, 1, 1}, {8, 0, 1, 1}, {9, 1, 1, 1}};
  const Uint8 want[] = {0x81, 0x80, 0x00, 0x40};
  for (int depth : {16, 24, 32}) {
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 2, depth, 0, 0, 0, 0);
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    const Uint32 key = SDL_MapRGB(icon->format, 255, 0, 255);
    SDL_FillRect(icon, nullptr, key);
    for (SDL_Rect r : shown) SDL_FillRect(icon, &r, SDL_MapRGB(icon->format, 20, 200, 90));
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, key);
    Uint8 mask[4] = {0xff, 0xff, 0xff, 0xff};
    icon_mask(icon, mask);
    for (int i = 0; i < 4; i++) EXPECT_EQ(mask[i], want[i]) << "depth " << depth << ", byte " << i;
    SDL_FreeSurface(icon);
  }
}

TEST_F(Display, WindowIs480By624At16Bits) {
  EXPECT_EQ(screen->w, 480);
  EXPECT_EQ(screen->h, 624);
  EXPECT_EQ(screen->format->BitsPerPixel, 16);
  EXPECT_EQ(screen_width, 480);
  EXPECT_EQ(screen_height, 624);
  char* title = nullptr;
  char* icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  EXPECT_STREQ(title, "Vantrik!");
  EXPECT_STREQ(icon, "Vantrik");
}

TEST_F(Display, NumbersShowLeftAlignedInFiveGlyphs) {
  struct Case {
    int value;
    const char* shown;  // five characters, a space for a black blank
  };
  const Case cases[] = {
      {0, "0    "},      {42, "42   "},     {99999, "99999"},
      {100000, "0    "}, {123456, "23456"}, {100500, "500  "},
  };
  for (const Case& c : cases) {
    paint_white();
    harness::pushes().clear();
    draw_number(c.value, 48, 608);
    ASSERT_EQ(harness::pushes().size(), 5u) << c.value;
    for (int i = 0; i < 5; i++) {
      int x = 48 + 16 * i;
      EXPECT_TRUE((harness::pushes()[i] == Rect{x, 608, 16, 16})) << c.value;
      char ch = c.shown[i];
      if (ch == ' ')
        EXPECT_TRUE(harness::area_black(x, 608, 16, 16)) << c.value << " position " << i;
      else
        EXPECT_TRUE(harness::area_shows_image(x, 608, IMG_NUMBERS, 16 * (ch - '0'), 0, 16, 16))
            << c.value << " position " << i;
    }
    // Nothing outside the field changed.
    EXPECT_EQ(harness::pixel(47, 608), (harness::Rgb{255, 255, 255}));
    EXPECT_EQ(harness::pixel(128, 608), (harness::Rgb{255, 255, 255}));
  }
}

TEST_F(Display, TilesAreClippedAndPushOnlyWhatLanded) {
  struct Case {
    int x, y;
    std::vector<Rect> pushed;
  };
  const Case cases[] = {
      {-48, 100, {}},
      {480, 100, {}},
      {100, 624, {}},
      {-24, 100, {{0, 100, 24, 48}}},
      {456, 0, {{456, 0, 24, 48}}},
      {96, 600, {{96, 600, 48, 24}}},
      {144, 96, {{144, 96, 48, 48}}},
  };
  for (const Case& c : cases) {
    paint_white();
    harness::pushes().clear();
    draw_tile(c.x, c.y, IMG_DIAMOND + 1);
    EXPECT_EQ(describe(harness::pushes()), describe(c.pushed)) << "tile at " << c.x << "," << c.y;
  }
  // The half tile at x = -24 shows the right half of the picture.
  paint_white();
  draw_tile(-24, 100, IMG_DIAMOND + 1);
  EXPECT_TRUE(harness::area_shows_image(0, 100, IMG_DIAMOND, 24, 0, 24, 48));
  EXPECT_EQ(harness::pixel(24, 100), (harness::Rgb{255, 255, 255}));
}

TEST_F(Display, BlackTileBlackensExactlyItsSquare) {
  paint_white();
  draw_tile(96, 48, TILE_BLACK);
  EXPECT_TRUE(harness::area_black(96, 48, 48, 48));
  EXPECT_EQ(harness::pixel(95, 48), (harness::Rgb{255, 255, 255}));
  EXPECT_EQ(harness::pixel(144, 48), (harness::Rgb{255, 255, 255}));
  EXPECT_EQ(harness::pixel(96, 47), (harness::Rgb{255, 255, 255}));
  EXPECT_EQ(harness::pixel(96, 96), (harness::Rgb{255, 255, 255}));
  EXPECT_EQ(describe(harness::pushes()), describe({{96, 48, 48, 48}}));
}

TEST_F(Display, TileOverWithBlackDoesNothing) {
  paint_white();
  harness::pushes().clear();
  draw_tile_over(96, 528, TILE_BLACK);
  EXPECT_TRUE(harness::pushes().empty());
  EXPECT_EQ(harness::pixel(100, 530), (harness::Rgb{255, 255, 255}));
  draw_tile_over(96, 528, TILE_HAPPY);
  EXPECT_TRUE(harness::cell_shows_tile(96, 528, TILE_HAPPY));
  EXPECT_EQ(describe(harness::pushes()), describe({{96, 528, 48, 48}}));
}

TEST_F(Display, ClearScreenPushesTheWholeWindow) {
  paint_white();
  harness::pushes().clear();
  clear_screen();
  EXPECT_TRUE(harness::area_black(0, 0, 480, 624));
  EXPECT_EQ(describe(harness::pushes()), describe({{0, 0, 480, 624}}));
}

// Their sizes are the load's own check (the start-up tests give it pictures of other sizes).
TEST_F(Display, EveryPictureIsLoadedInTheDisplayFormat) {
  for (int id = 0; id < IMAGE_COUNT; id++) {
    ASSERT_NE(images[id], nullptr) << image_catalogue[id].name;
    EXPECT_EQ(images[id]->format->BitsPerPixel, screen->format->BitsPerPixel)
        << image_catalogue[id].name;
  }
}

// The rest of the loading takes a while: the splash is on the window while it goes on.
TEST_F(Display, TheLoadingSplashIsShownBeforeTheLastPictures) {
  std::string why = shown_window::unavailable_reason();
  if (!why.empty()) GTEST_SKIP() << why;
  int x = (screen_width - image_width(IMG_PATIENCE)) / 2;
  int y = (screen_height - image_height(IMG_PATIENCE)) / 2;
  ASSERT_TRUE(harness::area_shows_image(x, y, IMG_PATIENCE)) << "the splash was drawn";
  shown_window::LitShown splash = shown_window::lit_pixels_shown(x, y, image_width(IMG_PATIENCE),
                                                                 image_height(IMG_PATIENCE), 3);
  ASSERT_GT(splash.lit, 0);
  EXPECT_EQ(splash.shown, splash.lit) << "pixels of the splash the window shows";
}

// What a frame draws is on the window at the moment its sleep begins, and the window never
// shows part of a frame: a player's key shows in the frame that read it, not a frame later.
// So with the short sleeps of a wait for a key, after which a won game's picture stays.
namespace {
struct Cell {
  int x, y;
};
// Three gems on a black board, the later two drawn after more than a screen refresh.
constexpr Cell FRAME_CELLS[] = {{0, 0}, {96, 240}, {432, 480}};
bool cell_shown_like_drawn(const Cell& c) { return shown_window::shows_drawn(c.x + 24, c.y + 24); }
int cells_shown_when_the_sleep_began = -1;  // -1 until the frame sleeps
void sleep_that_reads_the_window(unsigned) {
  if (cells_shown_when_the_sleep_began >= 0) return;  // only the first sleep counts
  cells_shown_when_the_sleep_began = 0;
  for (const Cell& c : FRAME_CELLS)
    if (cell_shown_like_drawn(c)) cells_shown_when_the_sleep_began++;
}
}  // namespace

TEST_F(Display, AFrameShowsWholeBeforeItsSleep) {
  std::string why = shown_window::unavailable_reason();
  if (!why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* sleep;
    void (*run)(unsigned start);
  };
  const Case cases[] = {
      {"a frame's sleep", [](unsigned start) { sleep_out_frame(start); }},
      {"a short sleep in a wait for a key", [](unsigned) { frame_sleep(10); }},
  };
  // The ticks stand still, so the frame always has time left to sleep; the sleep stand-in
  // looks at the window and returns at once.
  install_clock([] { return harness::clock().now; }, sleep_that_reads_the_window);
  for (const Case& c : cases) {
    clear_screen();
    present_pushes();
    cells_shown_when_the_sleep_began = -1;
    unsigned start = frame_ticks();
    draw_tile(FRAME_CELLS[0].x, FRAME_CELLS[0].y, 1);
    // Real time passes in the library: a partial update may not show once a refresh is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    draw_tile(FRAME_CELLS[1].x, FRAME_CELLS[1].y, 2);
    draw_tile(FRAME_CELLS[2].x, FRAME_CELLS[2].y, 3);
    for (const Cell& cell : FRAME_CELLS) {
      ASSERT_NE(harness::pixel(cell.x + 24, cell.y + 24), (harness::Rgb{0, 0, 0}))
          << "a gem's centre";
      EXPECT_EQ(shown_window::pixel(cell.x + 24, cell.y + 24), (harness::Rgb{0, 0, 0}))
          << c.sleep << ": the window showed the cell at " << cell.x << "," << cell.y
          << " before the frame ended";
    }
    c.run(start);
    EXPECT_EQ(cells_shown_when_the_sleep_began, 3)
        << c.sleep << ": of the three cells, those on the window when the sleep began (-1: it "
        << "never slept)";
  }
  harness::install_virtual_clock();
}

// More rectangles in one frame than the display holds apart are shown as one round them
// all: the window shows every one of them as if each had been shown alone.
TEST_F(Display, AFrameOfMoreThan256PushesShowsThemAll) {
  std::string why = shown_window::unavailable_reason();
  if (!why.empty()) GTEST_SKIP() << why;
  clear_screen();
  present_pushes();
  harness::pushes().clear();
  // 300 squares of 16x16, none over another, each in a colour of its own, in rows from the
  // top left corner on, but the second one alone in the bottom right corner: the first ones
  // held are the ones folded together, and the one round them all must reach that far.
  constexpr int SQUARES = 300, SIDE = 16, PER_ROW = 480 / SIDE;
  for (int i = 0; i < SQUARES; i++) {
    Rect r{SIDE * (i % PER_ROW), 2 * SIDE * (i / PER_ROW), SIDE, SIDE};
    if (i == 1) r = Rect{480 - SIDE, 624 - SIDE, SIDE, SIDE};
    fill_rect(r, 40 + i % 200, 255 - i % 150, 60 + (7 * i) % 190);
    push_rect(r);
  }
  ASSERT_EQ(harness::pushes().size(), static_cast<size_t>(SQUARES));
  present_pushes();
  int wrong = 0;
  std::string first_wrong;
  for (int i = 0; i < SQUARES; i++) {
    const Rect& r = harness::pushes()[static_cast<size_t>(i)];
    for (int dy = 0; dy < SIDE; dy += 3)
      for (int dx = 0; dx < SIDE; dx += 3)
        if (!shown_window::shows_drawn(r.x + dx, r.y + dy)) {
          if (wrong++ == 0)
            first_wrong = "square " + std::to_string(i) + " at " + std::to_string(r.x) + "," +
                          std::to_string(r.y);
        }
  }
  EXPECT_EQ(wrong, 0) << "pixels not shown as drawn; the first in " << first_wrong;
  // Between the squares the window stays black, as drawn.
  EXPECT_EQ(shown_window::pixel(8, SIDE + 8), (harness::Rgb{0, 0, 0}));
  EXPECT_EQ(shown_window::pixel(16 + 8, 8), (harness::Rgb{0, 0, 0}));
}
