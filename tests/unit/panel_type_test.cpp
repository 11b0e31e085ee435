// Checks the lettering in data/images as the panel shows it at 1x: labels, digits, the loading
// text and the credits in one typeface of 2-pixel strokes and one cap height, an empty row under
// every 16-pixel label and digit, and digits wide and centred in their cells so that two of them
// read as one number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "media/layout.h"
#include "support/bmp.h"

namespace {

constexpr int INK = 40;    // brightest channel above this shows on the black panel
constexpr int FACE = 160;  // above this: the letter itself, not its darker shadow
constexpr int STROKE = 2;  // pixels, at 1x
constexpr int DIGIT_SPAN = 10;

struct Lettering {
  std::string name;
  bool loaded = false;
  int width = 0, height = 0;
  std::vector<int> level;  // brightest channel of each pixel, row after row
  int at(int x, int y) const { return level[static_cast<size_t>(y) * width + x]; }
};

Lettering load(const std::string& name) {
  const harness::BmpPixels bmp = harness::read_bmp("data/images/" + name + ".bmp");
  Lettering l{name, bmp.loaded, bmp.width, bmp.height, {}};
  for (const auto& rgb : bmp.rgb) l.level.push_back(std::max({rgb[0], rgb[1], rgb[2]}));
  return l;
}

// The 16-pixel pictures of lettering: the panel's labels, the digits, the loading text.
constexpr std::array<const char*, 8> SIXTEEN_HIGH{
    {"level", "score", "lines", "need", "paused", "uhoh", "numbers", "patience"}};

// Lengths of the runs of face pixels along every row and every column.
std::vector<int> face_runs(const Lettering& l) {
  std::vector<int> runs;
  auto walk = [&](int lines, int along, auto face) {
    for (int i = 0; i < lines; ++i) {
      int run = 0;
      for (int j = 0; j <= along; ++j) {
        if (j < along && face(i, j)) {
          ++run;
        } else if (run > 0) {
          runs.push_back(run);
          run = 0;
        }
      }
    }
  };
  walk(l.height, l.width, [&](int y, int x) { return l.at(x, y) > FACE; });
  walk(l.width, l.height, [&](int x, int y) { return l.at(x, y) > FACE; });
  return runs;
}

TEST(PanelType, StrokesAreTwoPixelsEverywhere) {
  std::vector<std::string> names(SIXTEEN_HIGH.begin(), SIXTEEN_HIGH.end());
  names.push_back("credits");
  for (const std::string& name : names) {
    const Lettering l = load(name);
    ASSERT_TRUE(l.loaded) << name;
    const std::vector<int> runs = face_runs(l);
    ASSERT_FALSE(runs.empty()) << name;
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), STROKE)
        << name << ": its thinnest stroke, across or down";
  }
}

TEST(PanelType, OneCapHeightAndAnEmptyRowUnderneath) {
  for (const char* name : SIXTEEN_HIGH) {
    const Lettering l = load(name);
    ASSERT_TRUE(l.loaded) << name;
    ASSERT_EQ(l.height, GLYPH_SIZE) << name;
    int top = l.height, bottom = -1, last_ink = -1;
    for (int y = 0; y < l.height; ++y) {
      for (int x = 0; x < l.width; ++x) {
        if (l.at(x, y) > FACE) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
        if (l.at(x, y) > INK) last_ink = y;
      }
    }
    EXPECT_LT(last_ink, GLYPH_SIZE - 1) << name << ": ink in the bottom row";
    EXPECT_EQ(bottom - top + 1, 7 * STROKE) << name << ": the letters' height";
    EXPECT_EQ(top, 0) << name << ": all lettering stands on one line";
  }
}

TEST(PanelType, DigitsAreWideAndCentredInTheirCells) {
  const Lettering digits = load("numbers");
  ASSERT_TRUE(digits.loaded);
  for (int d = 0; d < 10; ++d) {
    int face_left = GLYPH_SIZE, face_right = -1;
    for (int y = 0; y < GLYPH_SIZE; ++y) {
      for (int x = 0; x < GLYPH_SIZE; ++x) {
        if (digits.at(GLYPH_SIZE * d + x, y) <= FACE) continue;
        face_left = std::min(face_left, x);
        face_right = std::max(face_right, x);
      }
    }
    EXPECT_GE(face_right - face_left + 1, DIGIT_SPAN) << "digit " << d << " is too narrow";
    EXPECT_LE(std::abs(face_left - (GLYPH_SIZE - 1 - face_right)), 1)
        << "digit " << d << " stands off the middle of its cell: " << face_left << " pixels "
        << "on its left, " << GLYPH_SIZE - 1 - face_right << " on its right";
  }
}

}  // namespace
