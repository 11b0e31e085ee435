// Checks the pictures in data/images as the game uses them: each loads with SDL and has its size,
// backgrounds are black, the credits keep clear of the title and the bouncing figure, gems are
// told apart by shape and by colour, and animations really change from picture to picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "media/catalogue.h"
#include "media/layout.h"
#include "support/bmp.h"

// Test parameters print as their names (found by argument lookup, so outside the namespace).
void PrintTo(const ImageEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {

// The credits are centred within BOARD_HEIGHT rows and must leave the screen black from row
// FIGURE_TOP down. Both values come from the game's layout, so the checks move with it; the
// title's width limit is set here alone.
constexpr int BOARD_HEIGHT = BOARD_AREA.h, FIGURE_TOP = AUTHOR_CEILING, TITLE_MAX_WIDTH = 470;

// Used as the bound when indexing image_catalogue from 0, so the gems must stay at the front of
// the catalogue, with the triangle last among them.
constexpr int GEMS = IMG_TRIANGLE + 1;  // the first eight entries

struct Colour {
  int r = 0, g = 0, b = 0;
  bool black() const { return r == 0 && g == 0 && b == 0; }
  // The strongest channel, not the mean: pure blue (0, 0, 200) counts as 200, where a mean would
  // give 67 and make strong colours look dim.
  int brightness() const { return std::max({r, g, b}); }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  bool loaded = false;
  // Pixels lie row by row: in a picture 48 wide, (5, 2) is index 2 * 48 + 5 = 101. There is no
  // range check, so a caller must know that the picture loaded and is large enough.
  Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A failed read comes back as loaded == false instead of ending the test, so tests that call at()
// assert it first. The path is relative: the tests must run from the directory that holds
// data/images.
Picture load(const std::string& name) {
  const harness::BmpPixels bmp = harness::read_bmp("data/images/" + name + ".bmp");
  Picture p;
  p.loaded = bmp.loaded;
  p.width = bmp.width;
  p.height = bmp.height;
  for (const auto& [r, g, b] : bmp.rgb) p.pixels.push_back({r, g, b});
  return p;
}

// Pixels bright enough to be seen on the black screen.
std::vector<bool> ink_mask(const Picture& p, int threshold = 40) {
  std::vector<bool> mask;
  // Strictly greater: a strongest channel of 40 is still background, 41 is ink. mean_ink_colour
  // and the digit cells draw the line at the same value.
  for (const Colour& c : p.pixels) mask.push_back(c.brightness() > threshold);
  return mask;
}

// Of the pixels inked in either mask, the share inked in just one: 0 for equal shapes, 1 for
// shapes that never overlap. With 100 and 80 inked pixels, 60 of them shared, either is 120 and
// one is 60, giving 0.5. The masks must be equally long, as the loop runs over a and indexes b.
double mask_difference(const std::vector<bool>& a, const std::vector<bool>& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  // Two empty masks count as equal, which avoids 0 / 0 and makes two blank pictures fail the lower
  // limits the tests set.
  return either == 0 ? 0 : static_cast<double>(one) / either;
}

// Averages over ink alone, so the amount of black around a gem does not darken its mean and shape
// stays out of the colour comparison.
std::array<double, 3> mean_ink_colour(const Picture& p) {
  std::array<double, 3> sum{};
  int n = 0;
  for (const Colour& c : p.pixels) {
    if (c.brightness() <= 40) continue;
    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
    ++n;
  }
  // Without any ink the sums are 0, and dividing by 1 gives black instead of NaN.
  for (double& v : sum) v /= std::max(n, 1);
  return sum;
}

long total_brightness(const Picture& p) {
  long sum = 0;
  for (const Colour& c : p.pixels) sum += c.r + c.g + c.b;
  return sum;
}

// Stops at the end of the shorter picture, so one without pixels gives 0 and fails a test that
// asks for a minimum.
int differing_pixels(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const Colour x = a.pixels[i], y = b.pixels[i];
    // The additions bind before the comparison, so a pixel adds 0 or 1. A change of 10 in every
    // channel makes 30 and does not count; 11 in each makes 33 and does.
    n += std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 30;
  }
  return n;
}

class EveryPicture : public ::testing::TestWithParam<ImageEntry> {};

TEST_P(EveryPicture, LoadsWithItsSizeOnBlack) {
  const ImageEntry e = GetParam();
  const Picture p = load(e.name);
  ASSERT_TRUE(p.loaded) << SDL_GetError();
  // An entry of width 0 states no size, so just the general limits below apply to it.
  if (e.width != 0) {
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
  }
  EXPECT_GT(p.width, 0);
  EXPECT_LE(p.width, SCREEN_WIDTH);
  // Pictures are copied whole onto black: corners must be background. Only the brick fills its
  // cell.
  if (std::string(e.name) != "brick") {
    for (auto [x, y] :
         {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}}) {
      EXPECT_TRUE(p.at(x, y).black()) << "corner " << x << "," << y;
    }
  }
  // Counts every pixel that is not pure black, even below the ink threshold. A 48 by 48 picture
  // needs more than 2304 / 20 = 115 of them.
  const long drawn =
      std::count_if(p.pixels.begin(), p.pixels.end(), [](Colour c) { return !c.black(); });
  EXPECT_GT(drawn, p.width * p.height / 20) << "hardly anything drawn";
}

// The entry's name becomes the end of the test's name, so GoogleTest needs catalogue names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryPicture, ::testing::ValuesIn(image_catalogue),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TitleScreen, CreditsSitBetweenTitleAndBouncingFigure) {
  const Picture title = load("title"), credits = load("credits"), author = load("author");
  ASSERT_TRUE(title.loaded && credits.loaded && author.loaded);
  EXPECT_LE(title.width, TITLE_MAX_WIDTH);
  ASSERT_LE(credits.height, BOARD_HEIGHT);
  // The assertion above keeps this from going negative. Screen row top + y then shows credits row
  // y.
  const int top = (BOARD_HEIGHT - credits.height) / 2;
  int text_rows = 0;
  for (int y = 0; y < credits.height; ++y) {
    const int screen_y = top + y;
    bool row_has_ink = false;
    for (int x = 0; x < credits.width; ++x) row_has_ink |= !credits.at(x, y).black();
    // The title is taken to fill the screen from row 0 down, so its height is the first row free
    // for text.
    if (screen_y < title.height || screen_y >= FIGURE_TOP) {
      EXPECT_FALSE(row_has_ink) << "credits row " << y << " lands on screen row " << screen_y;
    }
    text_rows += row_has_ink;
  }
  // Blank credits would pass every row check above; this asks for real text.
  EXPECT_GT(text_rows, 60);
  EXPECT_LE(author.width, 64);
  EXPECT_LE(author.height, 64);
}

TEST(Gems, StayInsideTheirCellWithABlackMargin) {
  for (int g = 0; g < GEMS; ++g) {
    const Picture p = load(image_catalogue[g].name);
    ASSERT_TRUE(p.loaded) << image_catalogue[g].name;
    for (int i = 0; i < 48; ++i) {
      for (int m = 0; m < 2; ++m) {
        EXPECT_TRUE(p.at(i, m).black() && p.at(i, 47 - m).black() && p.at(m, i).black() &&
                    p.at(47 - m, i).black())
            << image_catalogue[g].name << " touches its cell edge at " << i;
      }
    }
  }
}

TEST(Gems, DifferPairwiseInShapeAndColour) {
  std::vector<Picture> gems;
  for (int g = 0; g < GEMS; ++g) gems.push_back(load(image_catalogue[g].name));
  for (int a = 0; a < GEMS; ++a) {
    // Starting after a compares each pair once and never a gem with itself: eight gems make 28
    // pairs.
    for (int b = a + 1; b < GEMS; ++b) {
      SCOPED_TRACE(std::string(image_catalogue[a].name) + " / " + image_catalogue[b].name);
      EXPECT_GT(mask_difference(ink_mask(gems[a]), ink_mask(gems[b])), 0.2);
      const auto ca = mean_ink_colour(gems[a]), cb = mean_ink_colour(gems[b]);
      // Straight-line distance in RGB: means 30 apart in every channel are about 52 apart and
      // pass, 28 apart give about 48 and fail.
      EXPECT_GT(std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]), 50);
    }
  }
}

TEST(Animations, FollowingPicturesDiffer) {
  constexpr std::array<std::pair<const char*, const char*>, 7> PAIRS{{
      {"warning1", "warning2"},
      {"warning2", "warning3"},
      {"warning3", "warning4"},
      {"warning4", "warning1"},
      {"win1", "win2"},
      {"happy", "sad"},
      {"explode0", "explode1"},
  }};
  // The limit is 2304 / 30 = 76 in whole numbers, so at least 77 pixels must change. The pair from
  // warning4 back to warning1 covers the step where the cycle starts again.
  for (auto [a, b] : PAIRS)
    EXPECT_GT(differing_pixels(load(a), load(b)), 48 * 48 / 30) << a << " / " << b;
}

TEST(Animations, ExplosionFadesToNearlyBlack) {
  std::array<long, 4> light{};
  for (int f = 0; f < 4; ++f) light[f] = total_brightness(load("explode" + std::to_string(f)));
  EXPECT_GT(light[1], light[2]);
  EXPECT_GT(light[2], light[3]);
  // The last step must be steep: if picture 2 totals 100000, picture 3 must stay below 20000.
  EXPECT_LT(light[3] * 5, light[2]);
  const Picture last = load("explode3");
  // A low total could still hide a few glaring pixels, so each one is bounded too.
  for (const Colour& c : last.pixels) EXPECT_LT(c.brightness(), 160);
}

TEST(Panel, DigitsAreDistinctAndKeepToTheirCells) {
  const Picture digits = load("numbers");
  ASSERT_TRUE(digits.loaded);
  std::vector<std::vector<bool>> cells;
  for (int d = 0; d < 10; ++d) {
    std::vector<bool> cell;
    for (int y = 0; y < 16; ++y) {
      // Digit d fills columns 16 * d to 16 * d + 15 of the strip, so digit 3 is read from columns
      // 48 to 63.
      for (int x = 0; x < 16; ++x) cell.push_back(digits.at(16 * d + x, y).brightness() > 40);
    }
    for (int y = 0; y < 16; ++y) {
      EXPECT_TRUE(digits.at(16 * d, y).black() && digits.at(16 * d + 15, y).black())
          << "digit " << d << " runs into its neighbour";
    }
    cells.push_back(cell);
  }
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b)
      EXPECT_GT(mask_difference(cells[a], cells[b]), 0.15) << a << " / " << b;
  }
}

// Laid side by side, the tile's edges must meet the way its inner columns and rows meet: the
// steps across the wrap, pixel by pixel along the edge, must match those at some line inside.
double seam_mismatch(const Picture& p, bool across_columns) {
  // Summed channel difference between two neighbouring lines at position i along them; the lines
  // are columns or rows, as across_columns says.
  auto colour_step = [&](int line0, int line1, int i) {
    const Colour a = across_columns ? p.at(line0, i) : p.at(i, line0);
    const Colour b = across_columns ? p.at(line1, i) : p.at(i, line1);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  const int n = across_columns ? p.width : p.height, along = across_columns ? p.height : p.width;
  double wrap_total = 0, best = 1e18;
  for (int i = 0; i < along; ++i) wrap_total += colour_step(n - 1, 0, i);
  // Compares the wrap with each inner pair of neighbours, (0, 1) up to (n - 2, n - 1), and keeps
  // the closest match.
  for (int k = 0; k + 1 < n; ++k) {
    double miss = 0;
    for (int i = 0; i < along; ++i)
      miss += std::abs(colour_step(n - 1, 0, i) - colour_step(k, k + 1, i));
    best = std::min(best, miss);
  }
  // Relative to the size of the wrap's own steps: a miss of 180 against a total of 900 gives 0.2.
  // An inner pair without any step would score 1. The floor of 1 avoids dividing by zero when the
  // two edges are identical.
  return best / std::max(wrap_total, 1.0);
}

TEST(Brick, TilesWithoutASeam) {
  const Picture brick = load("brick");
  ASSERT_TRUE(brick.loaded);
  EXPECT_LT(seam_mismatch(brick, true), 0.3) << "seam between tiles side by side";
  EXPECT_LT(seam_mismatch(brick, false), 0.3) << "seam between tiles one above the other";
}

}  // namespace
