/** @file layout.h  Where everything stands in the 480x624 window: the board area, the man row
 *  and the status panel's fields, as the rectangles the game draws into. */
#pragma once

// The screen regions are game knowledge, but the media layer needs them too (a cell's size,
// the top of the man row for the mouse zones, a digit's size), and media/ calls nothing above
// it: so the one layout block lives here, below both.

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

constexpr int SCREEN_WIDTH = 480, SCREEN_HEIGHT = 624;
constexpr int SCREEN_BITS_PER_PIXEL = 16;

constexpr int TILE_SIZE = 48;     // a board cell, a man-row cell, a panel icon
constexpr int GLYPH_SIZE = 16;    // one digit of a number field; labels are this high too
constexpr int NUMBER_DIGITS = 5;  // a number field is five glyphs wide

// The three bands, top to bottom.
constexpr Rect BOARD_AREA{0, 0, 480, 528};     // 10 columns x 11 rows of cells
constexpr Rect MAN_ROW{0, 528, 480, 48};       // the man walks in the board's ten columns
constexpr Rect STATUS_PANEL{0, 576, 480, 48};  // what no field below covers stays black
constexpr int MAN_ROW_Y = MAN_ROW.y;           // the board area ends just above it

// Top-left corner of board cell (column, row); the man-row cell of a column has the same x.
constexpr int cell_x(int column) { return BOARD_AREA.x + TILE_SIZE * column; }
constexpr int cell_y(int row) { return BOARD_AREA.y + TILE_SIZE * row; }

// The status panel: a label, then its number field right after it.
constexpr Rect LEVEL_LABEL{0, 592, 48, 16}, LEVEL_NUMBER{48, 592, 80, 16};
constexpr Rect SCORE_LABEL{0, 608, 48, 16}, SCORE_NUMBER{48, 608, 80, 16};
constexpr Rect LINES_LABEL{352, 592, 48, 16}, LINES_NUMBER{400, 592, 80, 16};
constexpr Rect NEED_LABEL{352, 608, 48, 16}, NEED_NUMBER{400, 608, 80, 16};
// Overlaps the left 24 pixels of the clock icon's top 16 rows: the pause's end redraws both.
constexpr Rect PAUSE_LABEL{216, 576, 48, 16};
constexpr Rect CLOCK_ICON{240, 576, 48, 48};
constexpr Rect WARNING_ICON{288, 576, 48, 48};

// The loading splash, the interlude and the congratulations are centred at run time from
// the window's size (screen_width, screen_height) and their pictures' sizes.

// The title screen's figure bounces between half the window's height and the man row.
constexpr int AUTHOR_CEILING = SCREEN_HEIGHT / 2;

static_assert(MAN_ROW.y == BOARD_AREA.y + BOARD_AREA.h && STATUS_PANEL.y == MAN_ROW.y + MAN_ROW.h);
static_assert(STATUS_PANEL.y + STATUS_PANEL.h == SCREEN_HEIGHT);
static_assert(LEVEL_NUMBER.x == LEVEL_LABEL.x + LEVEL_LABEL.w &&
              LINES_NUMBER.x == LINES_LABEL.x + LINES_LABEL.w &&
              LEVEL_NUMBER.w == NUMBER_DIGITS * GLYPH_SIZE);
