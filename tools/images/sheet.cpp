// The contact sheet: every picture enlarged on a grey ground with its id and name, a stretch of
// brick wall to show it tiles, and the title screen, a play screen and the game-over screen put
// together from the pictures where the game draws them.
#include "sheet.h"

#include <cctype>
#include <string>

#include "catalogue.h"
#include "texts.h"

namespace {

constexpr int SHEET_WIDTH = 1008, MARGIN = 16, CAPTION = 12;
constexpr Rgb GROUND = rgb8(38, 40, 52), EDGE = rgb8(90, 95, 115);

Image enlarged(const Image& source, int scale) {
  Image out(source.width * scale, source.height * scale);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.at(x, y) = source.at(x / scale, y / scale);
  }
  return out;
}

void frame_at(Image& sheet, const Image& picture, int x, int y) {
  for (int yy = y - 1; yy <= y + picture.height; ++yy) {
    for (int xx = x - 1; xx <= x + picture.width; ++xx) {
      if (sheet.contains(xx, yy)) sheet.at(xx, yy) = EDGE;
    }
  }
  blit(sheet, picture, x, y);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct Flow {
  int x = MARGIN, y = MARGIN, row_height = 0;
  void place(Image& sheet, const Image& picture, const std::string& caption) {
    const int w = std::max(picture.width, static_cast<int>(caption.size()) * 6);
    if (x + w > SHEET_WIDTH - MARGIN) {
      x = MARGIN;
      y += row_height + MARGIN;
      row_height = 0;
    }
    frame_at(sheet, picture, x, y);
    draw_caption(sheet, caption, x, y + picture.height + 4);
    x += w + MARGIN;
    row_height = std::max(row_height, picture.height + CAPTION);
  }
};

Image brick_wall(const Image& brick) {
  Image wall(brick.width * 5, brick.height * 3);
  for (int y = 0; y < wall.height; y += brick.height) {
    for (int x = 0; x < wall.width; x += brick.width) blit(wall, brick, x, y);
  }
  return wall;
}

const Image& by_name(const std::vector<Image>& pictures, std::string_view name) {
  for (size_t i = 0; i < catalogue().size(); ++i) {
    if (catalogue()[i].name == name) return pictures[i];
  }
  return pictures.front();
}

void blit_number(Image& screen, const Image& digits, int value, Rect field) {
  // As the game draws a number: left-aligned in its five-glyph field, the rest black.
  const std::string text = std::to_string(value % 100000);
  int x = field.x;
  for (char c : text) {
    Image one(GLYPH_SIZE, GLYPH_SIZE);
    for (int yy = 0; yy < GLYPH_SIZE; ++yy) {
      for (int xx = 0; xx < GLYPH_SIZE; ++xx)
        one.at(xx, yy) = digits.at((c - '0') * GLYPH_SIZE + xx, yy);
    }
    blit(screen, one, x, field.y);
    x += GLYPH_SIZE;
  }
}

void blit_at(Image& screen, const Image& picture, Rect where) {
  blit(screen, picture, where.x, where.y);
}

// The title screen as the game leaves it once the title has slid in: the credits in the middle
// of the board area, the author figure on his way down and the start level under them.
Image title_screen(const std::vector<Image>& pictures) {
  Image screen(SCREEN_WIDTH, SCREEN_HEIGHT);
  const Image& title = by_name(pictures, "title");
  const Image& credits = by_name(pictures, "credits");
  blit(screen, credits, (SCREEN_WIDTH - credits.width) / 2, (BOARD_HEIGHT - credits.height) / 2);
  blit(screen, title, (SCREEN_WIDTH - title.width) / 2, 0);
  blit(screen, by_name(pictures, "author"), 290, 430);
  blit_at(screen, by_name(pictures, "level"), LEVEL_LABEL);
  blit_number(screen, by_name(pictures, "numbers"), 1, LEVEL_NUMBER);
  return screen;
}

constexpr int SHOWN_LEVEL = 16;  // from level 15 on all eight gem kinds come, and empty cells
constexpr int SHOWN_COLUMN = 4;  // where the man stands, holding two gems
constexpr int HELD_KIND = 6;

// A board of level 16 some way in: all eight gems (kind 0 leaves a cell empty), now and then a
// special, the bottom rows clear, and one cell bursting.
int shown_kind(int col, int row) {
  if (row > 7) return 0;
  if (hash01(col, row, 3) < 1.0 / 40) return 9 + static_cast<int>(hash01(col, row, 4) * 3);
  return static_cast<int>(hash01(col, row, 2) * 9);
}

// The man in his row with two gems, one either side, and the panel as the game draws it.
void man_and_panel(Image& screen, const std::vector<Image>& pictures, bool happy) {
  const Image& held = pictures[HELD_KIND - 1];
  blit(screen, held, cell_x(SHOWN_COLUMN - 1), MAN_ROW_Y);
  blit(screen, by_name(pictures, happy ? "happy" : "sad"), cell_x(SHOWN_COLUMN), MAN_ROW_Y);
  blit(screen, held, cell_x(SHOWN_COLUMN + 1), MAN_ROW_Y);
  const Image& digits = by_name(pictures, "numbers");
  blit_at(screen, by_name(pictures, "level"), LEVEL_LABEL);
  blit_number(screen, digits, SHOWN_LEVEL, LEVEL_NUMBER);
  blit_at(screen, by_name(pictures, "score"), SCORE_LABEL);
  blit_number(screen, digits, 1275, SCORE_NUMBER);
  blit_at(screen, by_name(pictures, "lines"), LINES_LABEL);
  blit_number(screen, digits, 12, LINES_NUMBER);
  blit_at(screen, by_name(pictures, "need"), NEED_LABEL);
  blit_number(screen, digits, 3 * SHOWN_LEVEL + 2, NEED_NUMBER);
  blit_at(screen, by_name(pictures, "warning2"), WARNING_ICON);
}

Image play_screen(const std::vector<Image>& pictures) {
  Image screen(SCREEN_WIDTH, SCREEN_HEIGHT);
  for (int row = 0; row < 11; ++row) {
    for (int col = 0; col < 10; ++col) {
      const int kind = shown_kind(col, row);
      if (kind != 0)
        blit(screen, pictures[static_cast<size_t>(kind - 1)], cell_x(col), cell_y(row));
    }
  }
  blit(screen, by_name(pictures, "explode1"), cell_x(6), cell_y(7));
  man_and_panel(screen, pictures, true);
  return screen;
}

// The end of that game: bricks over the whole board, the man sad, the panel as it was.
Image game_over_screen(const std::vector<Image>& pictures) {
  Image screen(SCREEN_WIDTH, SCREEN_HEIGHT);
  for (int row = 0; row < 11; ++row) {
    for (int col = 0; col < 10; ++col)
      blit(screen, by_name(pictures, "brick"), cell_x(col), cell_y(row));
  }
  man_and_panel(screen, pictures, false);
  return screen;
}

}  // namespace

Image draw_contact_sheet(const std::vector<Image>& pictures) {
  Image sheet(SHEET_WIDTH, 3200);
  for (Rgb& p : sheet.pixels) p = GROUND;
  Flow flow;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Image& p = pictures[i];
    const int scale = p.width <= 200 && p.height <= 64 ? 2 : 1;
    flow.place(sheet, enlarged(p, scale), std::to_string(i) + " " + upper(catalogue()[i].name));
  }
  flow.place(sheet, brick_wall(by_name(pictures, "brick")), "BRICK WALL");
  flow.place(sheet, title_screen(pictures), "TITLE SCREEN");
  flow.place(sheet, play_screen(pictures), "PLAY SCREEN, LEVEL 16");
  flow.place(sheet, game_over_screen(pictures), "GAME OVER");
  Image cropped(SHEET_WIDTH, flow.y + flow.row_height + MARGIN);
  blit(cropped, sheet, 0, 0);
  return cropped;
}
