// The contact sheet: every picture enlarged on a grey ground with its id and name, a stretch of
// brick wall to show it tiles, and a title screen and a play screen put together from the pictures.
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

Image title_screen(const std::vector<Image>& pictures) {
  Image screen(SCREEN_WIDTH, SCREEN_HEIGHT);
  const Image& title = by_name(pictures, "title");
  const Image& credits = by_name(pictures, "credits");
  blit(screen, credits, (SCREEN_WIDTH - credits.width) / 2, (BOARD_HEIGHT - credits.height) / 2);
  blit(screen, title, (SCREEN_WIDTH - title.width) / 2, 0);
  blit(screen, by_name(pictures, "author"), 300, 420);
  blit(screen, by_name(pictures, "level"), 0, 592);
  blit(screen, by_name(pictures, "numbers"), 48, 592);
  return screen;
}

void blit_number(Image& screen, const Image& digits, int value, int x, int y) {
  const std::string text = std::to_string(value);
  for (char c : text) {
    Image one(16, 16);
    for (int yy = 0; yy < 16; ++yy) {
      for (int xx = 0; xx < 16; ++xx) one.at(xx, yy) = digits.at((c - '0') * 16 + xx, yy);
    }
    blit(screen, one, x, y);
    x += 16;
  }
}

Image play_screen(const std::vector<Image>& pictures) {
  Image screen(SCREEN_WIDTH, SCREEN_HEIGHT);
  // The lower rows of a board in play: gems, a special or two and one explosion.
  for (int row = 3; row < 11; ++row) {
    for (int col = 0; col < 10; ++col) {
      if (row < 6 && hash01(col, row, 1) < 0.5) continue;
      int id = static_cast<int>(hash01(col, row, 2) * 8);
      if (hash01(col, row, 3) > 0.95) id = 8 + static_cast<int>(hash01(col, row, 4) * 3);
      if (row == 7 && col == 6) id = 12;
      blit(screen, pictures[static_cast<size_t>(id)], col * 48, row * 48);
    }
  }
  blit(screen, by_name(pictures, "happy"), 4 * 48, 528);
  blit(screen, pictures[1], 5 * 48, 528);
  blit(screen, pictures[1], 6 * 48, 528);
  blit(screen, by_name(pictures, "level"), 0, 592);
  blit_number(screen, by_name(pictures, "numbers"), 12, 48, 592);
  blit(screen, by_name(pictures, "lines"), 112, 592);
  blit_number(screen, by_name(pictures, "numbers"), 34, 160, 592);
  blit(screen, by_name(pictures, "score"), 224, 592);
  blit_number(screen, by_name(pictures, "numbers"), 5790, 272, 592);
  blit(screen, by_name(pictures, "warning3"), 384, 576);
  blit(screen, by_name(pictures, "stopwatch"), 432, 576);
  return screen;
}

}  // namespace

Image draw_contact_sheet(const std::vector<Image>& pictures) {
  Image sheet(SHEET_WIDTH, 2400);
  for (Rgb& p : sheet.pixels) p = GROUND;
  Flow flow;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Image& p = pictures[i];
    const int scale = p.width <= 200 && p.height <= 64 ? 2 : 1;
    flow.place(sheet, enlarged(p, scale), std::to_string(i) + " " + upper(catalogue()[i].name));
  }
  flow.place(sheet, brick_wall(by_name(pictures, "brick")), "BRICK WALL");
  flow.place(sheet, title_screen(pictures), "TITLE SCREEN");
  flow.place(sheet, play_screen(pictures), "PLAY SCREEN");
  Image cropped(SHEET_WIDTH, flow.y + flow.row_height + MARGIN);
  blit(cropped, sheet, 0, 0);
  return cropped;
}
