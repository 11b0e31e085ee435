// Pictures made of lettering, all in the one typeface in 2-pixel strokes. Panel labels and digits
// share one warm gradient with a dark shadow and leave the bottom row of their 16 pixels empty, so
// that the lowest line of the panel keeps off the window's edge; the credits sit between the title
// and the area where the gem creature bounces.
#include "texts.h"

#include <array>

#include "font.h"
#include "gems.h"

namespace {

constexpr Rgb PANEL_TOP = rgb8(255, 250, 185), PANEL_BOTTOM = rgb8(255, 145, 25),
              PANEL_SHADOW = rgb8(120, 32, 0);
constexpr TextStyle PANEL{2, 2, PANEL_TOP, PANEL_BOTTOM, PANEL_SHADOW, 1};
constexpr TextStyle LOADING{2, 2, rgb8(215, 235, 255), rgb8(90, 150, 255), rgb8(20, 30, 110), 1};

}  // namespace

Image draw_label(std::string_view word) {
  Image image(48, 16);
  draw_text_centred(image, word, 24, 0, PANEL);
  return image;
}

Image draw_field_label(std::string_view word) {
  // The same few pixels between every label and its number, whatever the word's length.
  constexpr int RIGHT_MARGIN = 4;
  Image image(48, 16);
  draw_text(image, word, image.width - RIGHT_MARGIN - text_width(word, PANEL), 0, PANEL);
  return image;
}

Image draw_numbers() {
  Image image(160, 16);
  for (int d = 0; d < 10; ++d) {
    const char digit[2] = {static_cast<char>('0' + d), 0};
    draw_text_centred(image, digit, 16 * d + 8, 0, PANEL);
  }
  return image;
}

Image draw_loading() {
  Image image(96, 16);
  draw_text_centred(image, "LOADING...", 48, 0, LOADING);
  return image;
}

void draw_caption(Image& image, std::string_view text, int x, int y) {
  draw_text(image, text, x, y,
            TextStyle{1, 1, rgb8(220, 222, 230), rgb8(160, 165, 180), std::nullopt, 1});
}

namespace {

Shader gold_frame(Vec2 centre, Vec2 half, double corner) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = sd_box(p, centre, half, corner);
    if (d > 0) return std::nullopt;
    const double depth = -d;
    const double t = clamp01((p.y - centre.y + half.y) / (2 * half.y));
    if (depth < 1.2) return Paint{mix(rgb8(255, 240, 160), rgb8(200, 120, 20), t)};
    if (depth < 2.4) return Paint{mix(rgb8(160, 90, 10), rgb8(90, 40, 0), t)};
    if (depth < 3.4) return Paint{mix(rgb8(255, 220, 110), rgb8(180, 100, 20), t)};
    return Paint{mix(rgb8(70, 25, 100), rgb8(20, 8, 40), t)};
  };
}

}  // namespace

void paint_small_gem(Image& image, Gem gem, Vec2 at, double scale) {
  paint(image, placed(gem_shader(gem), at, scale), 5);
}

Image draw_congratulations() {
  Image image(192, 64);
  paint(image, gold_frame({96, 32}, {95.5, 31.5}, 8), 5);
  const TextStyle line{2, 2, rgb8(255, 255, 220), rgb8(255, 175, 40), rgb8(60, 10, 40), 1};
  draw_text_centred(image, "CONGRATULATIONS!", 96, 9, line);
  const TextStyle big{3, 3, WHITE, rgb8(120, 230, 255), rgb8(20, 20, 90), 2};
  draw_text_centred(image, "YOU WIN", 97, 31, big);
  paint_small_gem(image, Gem::YELLOW, {9, 29}, 0.5);
  paint_small_gem(image, Gem::DIAMOND, {159, 29}, 0.5);
  paint(image, sparkle({15, 34}, 5), 5);
  paint(image, sparkle({176, 50}, 4), 5);
  return image;
}

namespace {

constexpr int CREDITS_WIDTH = 440;
constexpr int CREDITS_TOP = TITLE_HEIGHT + CREDITS_GAP;         // on the screen
constexpr int CREDITS_HEIGHT = BOARD_HEIGHT - 2 * CREDITS_TOP;  // so that it is centred there
constexpr int CREDITS_ROOM = FIGURE_TOP - CREDITS_TOP;          // rows free of the bouncing figure
static_assert(CREDITS_ROOM > 150 && CREDITS_HEIGHT > CREDITS_ROOM);

struct Control {
  std::string_view keys, action;
};
constexpr std::array<Control, 4> CONTROLS{{
    {"RETURN OR SPACE", "START"},
    {"L", "LEVEL"},
    {"ESC OR Q", "QUIT"},
    {"A", "AUTHOR"},
}};

}  // namespace

Image draw_credits() {
  Image image(CREDITS_WIDTH, CREDITS_HEIGHT);
  constexpr int MID = CREDITS_WIDTH / 2;
  const TextStyle heading{3, 3, WHITE, rgb8(130, 220, 255), rgb8(20, 40, 120), 1};
  draw_text_centred(image, "VANTRIK", MID, 4, heading);
  const TextStyle credit{2, 2, rgb8(235, 235, 245), rgb8(170, 175, 200), rgb8(40, 40, 70), 1};
  draw_text_centred(image, "BY THE VANTRIK DEVELOPERS", MID, 36, credit);
  // A thin gold rule between who made it and how to play it.
  paint(
      image,
      [](Vec2 p) -> std::optional<Paint> {
        const double fade = 1 - std::abs(p.x - MID) / 150;
        if (fade <= 0 || std::abs(p.y - 63) > 0.8) return std::nullopt;
        return Paint{rgb8(255, 200, 80), clamp01(fade * 1.5)};
      },
      4);
  const TextStyle key{2, 2, rgb8(255, 250, 185), rgb8(255, 165, 30), rgb8(110, 30, 0), 1};
  const TextStyle action{2, 2, WHITE, rgb8(180, 215, 255), rgb8(30, 40, 100), 1};
  const int dash = text_width("-", credit);
  int y = 78;
  for (const Control& c : CONTROLS) {
    draw_text(image, c.keys, MID - 10 - dash / 2 - text_width(c.keys, key), y, key);
    draw_text(image, "-", MID - dash / 2, y, credit);
    draw_text(image, c.action, MID + dash / 2 + 10, y, action);
    y += 24;
  }
  return image;
}
