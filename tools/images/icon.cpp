// The game's icon: three of its gems heaped, painted as the board shows them at the big sizes and
// drawn flat on the pixel grid at the small ones, so that the heap still reads at 16 px.
#include "icon.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "bmp.h"
#include "gems.h"

namespace {

// Where one gem goes in the icon, in units of a 48-unit icon square: its cell's centre, the
// size of a cell unit and a tilt in degrees clockwise.
struct Placement {
  Gem gem;
  Vec2 centre;
  double scale;
  double tilt;
};

// Back to front.
constexpr std::array<Placement, 3> HEAP{{
    {Gem::BLOCK, {15, 20}, 0.56, -12},
    {Gem::YELLOW, {34, 17}, 0.6, 14},
    {Gem::DIAMOND, {24, 30.5}, 0.7, 0},
}};

// Little stars where the light catches the heap, in icon units.
struct Glint {
  Vec2 centre;
  double size;
};
constexpr std::array<Glint, 2> GLINTS{{{{20.5, 25}, 6}, {{33.5, 9.5}, 4}}};

// Every gem is ringed in this, so the three stay apart and the heap shows on any background.
constexpr Rgb OUTLINE = rgb8(24, 16, 32);

// Paints SHADER over IMAGE, keeping track of what is covered.
void paint_over(ClearImage& image, const Shader& shader, int samples) {
  const double count = samples * samples;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const auto [sum, cover] = sample_pixel(shader, x, y, samples);
      if (cover <= 0) continue;
      const double a = cover / count, below = image.alpha_at(x, y) * (1 - a);
      Rgb& dst = image.colour.at(x, y);
      dst = (sum * (1 / count) + dst * below) * (1 / (a + below));
      image.alpha_at(x, y) = a + below;
    }
  }
}

// Lays LAYER over IMAGE.
void lay_over(ClearImage& image, const ClearImage& layer) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double a = layer.alpha_at(x, y);
      if (a <= 0) continue;
      const double below = image.alpha_at(x, y) * (1 - a);
      Rgb& dst = image.colour.at(x, y);
      dst = (layer.colour.at(x, y) * a + dst * below) * (1 / (a + below));
      image.alpha_at(x, y) = a + below;
    }
  }
}

// A ring WIDTH pixels wide round what LAYER covers, softened over about a pixel.
ClearImage outline_of(const ClearImage& layer, double width, Rgb colour) {
  ClearImage ring(layer.width(), layer.height());
  const int reach = static_cast<int>(std::ceil(width)) + 1;
  for (int y = 0; y < layer.height(); ++y) {
    for (int x = 0; x < layer.width(); ++x) {
      double nearest = 1e9;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          if (!layer.colour.contains(x + dx, y + dy)) continue;
          const double a = layer.alpha_at(x + dx, y + dy);
          if (a > 0) nearest = std::min(nearest, std::hypot(dx, dy) + 0.5 - a);
        }
      }
      ring.colour.at(x, y) = colour;
      ring.alpha_at(x, y) = clamp01(width + 0.5 - nearest);
    }
  }
  return ring;
}

// SHADER drawn in cell units, placed by P in an icon of PX pixels a unit.
Shader placed_gem(Shader shader, const Placement& p, double px) {
  const double turn = -p.tilt * std::numbers::pi / 180;
  return [shader = std::move(shader), p, px, turn](Vec2 q) {
    return shader(rotated(q / px - p.centre, turn) / p.scale + Vec2{24, 24});
  };
}

ClearImage draw_painted(int size) {
  const double px = size / 48.0;
  ClearImage icon(size, size);
  for (const Placement& p : HEAP) {
    ClearImage gem(size, size);
    paint_over(gem, placed_gem(gem_shader(p.gem), p, px), 5);
    lay_over(icon, outline_of(gem, std::max(1.5, size / 40.0), OUTLINE));
    lay_over(icon, gem);
  }
  for (const Glint& g : GLINTS) paint_over(icon, sparkle(g.centre * px, g.size * px, 0.95), 5);
  return icon;
}

// The small sizes: each gem fills a box on the pixel grid, tuned by hand for each size.
struct PixelGem {
  Gem gem;
  PixelBox box;  // the gem without its outline, half-open
};
struct SmallIcon {
  int size;
  double bevel;                     // width of the facet ring round each table, in pixels
  int glint_x, glint_y, glint_arm;  // a white star on the front gem, arms in pixels
  std::array<PixelGem, 3> heap;     // back to front
};
constexpr std::array<SmallIcon, 4> SMALL{{
    // clang-format off
    {16, 1.2, 6, 9, 0,
     {{{Gem::BLOCK, {1, 3, 8, 10}}, {Gem::YELLOW, {9, 1, 15, 10}}, {Gem::DIAMOND, {3, 6, 12, 15}}}}},
    {22, 1.6, 8, 12, 0,
     {{{Gem::BLOCK, {1, 4, 11, 14}}, {Gem::YELLOW, {12, 1, 21, 14}}, {Gem::DIAMOND, {5, 8, 17, 21}}}}},
    {24, 1.8, 9, 13, 1,
     {{{Gem::BLOCK, {1, 4, 12, 15}}, {Gem::YELLOW, {13, 1, 23, 15}}, {Gem::DIAMOND, {5, 9, 18, 23}}}}},
    {32, 2.4, 12, 17, 1,
     {{{Gem::BLOCK, {1, 5, 16, 20}}, {Gem::YELLOW, {17, 1, 31, 20}}, {Gem::DIAMOND, {7, 12, 24, 31}}}}},
    // clang-format on
}};

// A gem's outline in its 48-unit cell and its colour, as the board shows it.
struct FlatCut {
  std::vector<Vec2> outline;  // clockwise on screen
  Rgb base;
};

FlatCut flat_cut(Gem gem) {
  switch (gem) {
    case Gem::YELLOW:
      return {{{17, 3}, {31, 3}, {38, 10}, {38, 38}, {31, 45}, {17, 45}, {10, 38}, {10, 10}},
              rgb8(255, 205, 20)};
    case Gem::DIAMOND: return {{{24, 3}, {42, 24}, {24, 45}, {6, 24}}, rgb8(130, 235, 255)};
    default: return {{{5, 5}, {43, 5}, {43, 43}, {5, 43}}, rgb8(232, 38, 38)};
  }
}

// The outward normal of the side of OUTLINE (clockwise on screen) nearest to P.
Vec2 nearest_side(const std::vector<Vec2>& outline, Vec2 p) {
  Vec2 normal;
  double best = 1e9;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const double d = sd_segment(p, outline[j], outline[i]);
    if (d < best) {
      const Vec2 along = normalized(outline[i] - outline[j]);
      best = d, normal = {along.y, -along.x};
    }
  }
  return normal;
}

// Three flat tones: facets towards the light, facets away from it, and the table.
Shader flat_gem(const FlatCut& cut, PixelBox box, double bevel) {
  double left = 48, top = 48, right = 0, bottom = 0;
  for (Vec2 v : cut.outline) {
    left = std::min(left, v.x), right = std::max(right, v.x);
    top = std::min(top, v.y), bottom = std::max(bottom, v.y);
  }
  const Vec2 origin{left, top};
  const Vec2 unit{(right - left) / (box.x1 - box.x0), (bottom - top) / (box.y1 - box.y0)};
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 q{origin.x + (p.x - box.x0) * unit.x, origin.y + (p.y - box.y0) * unit.y};
    // A little over half a pixel's reach fills the tips on the grid.
    const double inside = -sd_polygon(q, cut.outline) / unit.x;  // in pixels
    if (inside < -0.3) return std::nullopt;
    if (inside > bevel) return Paint{cut.base};
    const double towards = dot(nearest_side(cut.outline, q), normalized(Vec2{-1, -1.2}));
    if (towards > 0.35) return Paint{mix(cut.base, WHITE, 0.3)};
    if (towards < -0.35) return Paint{cut.base * 0.6};
    return Paint{cut.base * 0.85};
  };
}

// Every pixel either drawn or clear: crisp edges at sizes where a soft one is a smudge.
void harden(ClearImage& image) {
  for (double& a : image.alpha) a = a >= 0.5 ? 1 : 0;
}

ClearImage draw_small(const SmallIcon& small) {
  ClearImage icon(small.size, small.size);
  for (const PixelGem& g : small.heap) {
    ClearImage gem(small.size, small.size);
    paint_over(gem, flat_gem(flat_cut(g.gem), g.box, small.bevel), 1);
    harden(gem);
    ClearImage ring = outline_of(gem, 1, OUTLINE);
    harden(ring);
    lay_over(icon, ring);
    lay_over(icon, gem);
  }
  const int x = small.glint_x, y = small.glint_y, arm = small.glint_arm;
  icon.colour.at(x, y) = WHITE;
  for (int i = 1; i <= arm; ++i) {
    for (auto [px, py] : {std::pair{x - i, y}, {x + i, y}, {x, y - i}, {x, y + i}})
      icon.colour.at(px, py) = mix(icon.colour.at(px, py), WHITE, 0.6);
  }
  return icon;
}

}  // namespace

ClearImage draw_icon(int size) {
  for (const SmallIcon& small : SMALL) {
    if (small.size == size) return draw_small(small);
  }
  return draw_painted(size);
}

namespace {

// The window icon: the colour key magenta where the icon is mostly clear.
Image keyed(const ClearImage& icon) {
  constexpr Rgb KEY{1, 0, 1};
  Image out(icon.width(), icon.height());
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      Rgb c = icon.colour.at(x, y);
      // Nothing drawn may come out as the key itself.
      if (std::lround(c.r * 255) == 255 && std::lround(c.g * 255) == 0 &&
          std::lround(c.b * 255) == 255)
        c.g = 1 / 255.0;
      out.at(x, y) = icon.alpha_at(x, y) >= 0.5 ? c : KEY;
    }
  }
  return out;
}

}  // namespace

bool write_icons(const std::string& dir) {
  for (int size : ICON_SIZES) {
    const std::string folder =
        dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/vantrik.png";
    if (error || !write_png(draw_icon(size), path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::create_directories(dir + "/web", error);
  for (int size : WEB_ICON_SIZES) {
    const std::string path = dir + "/web/vantrik-" + std::to_string(size) + ".png";
    if (error || !write_png(draw_icon(size), path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  const std::string path = dir + "/vantrik.bmp";
  if (!write_bmp(keyed(draw_icon(WINDOW_ICON_SIZE)), path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}
