// Pictures made of lettering: panel labels, digits, the loading text, "you win" and the credits.
#pragma once

#include <string_view>

#include "canvas.h"
#include "gems.h"
#include "media/layout.h"

// Where the title screen puts things, so credits keep clear of the title and the bouncing figure.
constexpr int BOARD_HEIGHT = BOARD_AREA.h;
constexpr int FIGURE_TOP = AUTHOR_CEILING;  // the gem creature bounces from here down
constexpr int TITLE_WIDTH = 464;
constexpr int TITLE_HEIGHT = 124;
constexpr int CREDITS_GAP = 8;

Image draw_label(std::string_view word);        // 48x16 label, centred
Image draw_field_label(std::string_view word);  // 48x16 label of the number right after it
Image draw_numbers();                           // 160x16: digit d at x = 16 d
Image draw_loading();                           // 96x16
Image draw_congratulations();                   // 192x64
Image draw_credits();
// A gem at AT, SCALE pixels a cell unit.
void paint_small_gem(Image& image, Gem gem, Vec2 at, double scale);
// Small grey lettering for naming pictures on the contact sheet.
void draw_caption(Image& image, std::string_view text, int x, int y);
