// Checks the icons in data/icons as the desktop and the window use them: every hicolor size is a
// square RGBA PNG of its folder's size with clear corners round a drawn middle, and the window
// icon is the 32 px picture with the colour key magenta exactly where that picture is clear.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>
#include <vector>

#include "support/bmp.h"

namespace {

constexpr std::array SIZES{VANTRIK_ICON_SIZES};
constexpr int WINDOW_ICON = 32;

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
  bool loaded = false;
  bool rgba8 = false;  // stored with colour and alpha, eight bits a sample
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::string icon_path(int size) {
  const std::string n = std::to_string(size);
  return "data/icons/hicolor/" + n + "x" + n + "/apps/vantrik.png";
}

Picture load_png(const std::string& path) {
  Picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return p;
  p.rgba8 = (image.format & PNG_FORMAT_FLAG_COLOR) && (image.format & PNG_FORMAT_FLAG_ALPHA) &&
            !(image.format & PNG_FORMAT_FLAG_LINEAR) && !(image.format & PNG_FORMAT_FLAG_COLORMAP);
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return p;
  p.loaded = true;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    p.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  return p;
}

Picture load_bmp(const std::string& path) {
  const harness::BmpPixels bmp = harness::read_bmp(path);
  Picture p;
  p.loaded = bmp.loaded;
  p.width = bmp.width;
  p.height = bmp.height;
  for (const auto& [r, g, b] : bmp.rgb) p.pixels.push_back({r, g, b, 255});
  return p;
}

class EveryIconSize : public ::testing::TestWithParam<int> {};

TEST_P(EveryIconSize, IsASquareOfItsSizeClearRoundADrawnMiddle) {
  const int size = GetParam();
  const Picture p = load_png(icon_path(size));
  ASSERT_TRUE(p.loaded) << icon_path(size) << " does not load";
  EXPECT_TRUE(p.rgba8) << "stored without an alpha channel or not at eight bits a sample";
  ASSERT_EQ(p.width, size);
  ASSERT_EQ(p.height, size);
  for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
    EXPECT_EQ(p.at(x, y).a, 0) << "corner " << x << "," << y << " is not clear";
  EXPECT_EQ(p.at(size / 2, size / 2).a, 255) << "the middle is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Hicolor, EveryIconSize, ::testing::ValuesIn(SIZES),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

TEST(WindowIcon, IsThe32PixelPictureKeyedMagentaWhereClear) {
  const Picture keyed = load_bmp("data/icons/vantrik.bmp");
  ASSERT_TRUE(keyed.loaded) << SDL_GetError();
  const Picture icon = load_png(icon_path(WINDOW_ICON));
  ASSERT_TRUE(icon.loaded);
  ASSERT_EQ(keyed.width, WINDOW_ICON);
  ASSERT_EQ(keyed.height, WINDOW_ICON);
  int clear = 0;
  for (int y = 0; y < WINDOW_ICON; ++y) {
    for (int x = 0; x < WINDOW_ICON; ++x) {
      const Pixel k = keyed.at(x, y), i = icon.at(x, y);
      const bool magenta = k.r == 255 && k.g == 0 && k.b == 255;
      if (i.a < 128) {
        EXPECT_TRUE(magenta) << "clear pixel " << x << "," << y << " is not the colour key";
        ++clear;
      } else {
        // A drawn pixel in the key colour would be a hole in the window icon.
        EXPECT_FALSE(magenta) << "drawn pixel " << x << "," << y << " is the colour key";
        EXPECT_TRUE(k.r == i.r && k.g == i.g && k.b == i.b)
            << "pixel " << x << "," << y << " differs from the desktop icon";
      }
    }
  }
  EXPECT_GT(clear, 0) << "the window icon has no clear pixel round it";
}

}  // namespace
