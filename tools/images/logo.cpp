// The title logo. The letters are built on a fine grid from a blocky alphabet of their own, their
// corners rounded with distance fields, then bevelled, outlined and lit like the gems below them.
#include "logo.h"

#include <array>
#include <limits>
#include <string_view>

#include "font.h"
#include "gems.h"
#include "texts.h"

namespace {

constexpr std::string_view NAME = "VANTRIK";
constexpr int BLOCK = 11;  // pixels a font pixel
constexpr int FINE = 4;    // grid cells a pixel, matching the painter's samples
constexpr double TOP = 9;
constexpr double STROKE_GROWTH = 0.8;  // bolder than the font grid
constexpr double CORNER = 2.5, BEVEL = 3.6, INK_LINE = 3, GLOW_LINE = 1.6;
constexpr std::array<Rgb, 7> LETTER_COLOURS{
    {rgb8(240, 50, 50), rgb8(255, 200, 20), rgb8(90, 220, 255), rgb8(50, 215, 80),
     rgb8(255, 80, 200), rgb8(70, 120, 255), rgb8(255, 135, 25)}};

// The letters of the name on a 5 by 7 grid, from which the rounded logo letters are grown.
constexpr std::array<Glyph, 7> LOGO_LETTERS{{
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
}};

const Glyph& logo_letter(char c) { return find_glyph(LOGO_LETTERS, c, 'V'); }

struct Grid {
  int w, h;
  std::vector<double> v;
  double at(int x, int y) const {
    return v[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
  }
};

// Squared distance along one line to the nearest set cell (Felzenszwalb and Huttenlocher).
void distance_1d(std::vector<double>& f) {
  const int n = static_cast<int>(f.size());
  std::vector<double> d(n), z(n + 1);
  std::vector<int> hull(n);
  int k = 0;
  hull[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    double s;
    while (true) {
      const int r = hull[k];
      s = ((f[q] + q * q) - (f[r] + r * r)) / (2.0 * q - 2.0 * r);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) s = z[k];
    hull[++k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    d[q] = (q - hull[k]) * (q - hull[k]) + f[hull[k]];
  }
  f = d;
}

// Distance in pixels from every fine cell to the nearest cell where SET is true.
Grid distance_to(const std::vector<bool>& set, int w, int h) {
  constexpr double FAR = 1e12;
  Grid g{w, h, std::vector<double>(set.size())};
  for (size_t i = 0; i < set.size(); ++i) g.v[i] = set[i] ? 0 : FAR;
  std::vector<double> line;
  for (int y = 0; y < h; ++y) {
    line.assign(g.v.begin() + static_cast<long>(y) * w, g.v.begin() + static_cast<long>(y + 1) * w);
    distance_1d(line);
    std::copy(line.begin(), line.end(), g.v.begin() + static_cast<long>(y) * w);
  }
  for (int x = 0; x < w; ++x) {
    line.resize(h);
    for (int y = 0; y < h; ++y) line[y] = g.v[static_cast<size_t>(y) * w + x];
    distance_1d(line);
    for (int y = 0; y < h; ++y) g.v[static_cast<size_t>(y) * w + x] = std::sqrt(line[y]) / FINE;
  }
  return g;
}

// Signed distance: negative inside.
Grid signed_distance(const std::vector<bool>& inside, int w, int h) {
  std::vector<bool> outside(inside.size());
  for (size_t i = 0; i < inside.size(); ++i) outside[i] = !inside[i];
  Grid out = distance_to(inside, w, h);
  const Grid in = distance_to(outside, w, h);
  for (size_t i = 0; i < out.v.size(); ++i) out.v[i] = inside[i] ? -in.v[i] : out.v[i];
  return out;
}

std::vector<bool> threshold(const Grid& g, double level) {
  std::vector<bool> out(g.v.size());
  for (size_t i = 0; i < g.v.size(); ++i) out[i] = g.v[i] < level;
  return out;
}

// Inside a letter, in font pixels: the pixels themselves, plus strokes joining pixels that only
// touch at a corner so diagonals come out as smooth bars.
bool in_letter(char c, Vec2 local) {
  const int col = static_cast<int>(std::floor(local.x)),
            row = static_cast<int>(std::floor(local.y));
  if (glyph_pixel(logo_letter(c), col, row)) return true;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int k = col - 1; k <= col + 1; ++k) {
      if (!glyph_pixel(logo_letter(c), k, r)) continue;
      for (int dx : {-1, 1}) {
        if (!glyph_pixel(logo_letter(c), k + dx, r + 1)) continue;
        const Vec2 a{k + 0.5, r + 0.5}, b{k + dx + 0.5, r + 1.5};
        if (sd_segment(local, a, b) < 0.5 + STROKE_GROWTH / BLOCK) return true;
      }
    }
  }
  return false;
}

struct Logo {
  std::vector<double> letter_left;  // pixels
  std::vector<double> letter_right;
  Grid field;  // signed distance to the rounded letters
};

Logo build_logo() {
  Logo logo;
  int units = 0;
  for (char c : NAME) units += glyph_width(logo_letter(c)) + 1;
  const double left = (TITLE_WIDTH - (units - 1) * BLOCK) / 2.0;
  const int w = TITLE_WIDTH * FINE, h = TITLE_HEIGHT * FINE;
  std::vector<bool> blocks(static_cast<size_t>(w) * h);
  double pen = left;
  for (char c : NAME) {
    logo.letter_left.push_back(pen);
    logo.letter_right.push_back(pen + glyph_width(logo_letter(c)) * BLOCK);
    const int x0 = static_cast<int>((pen - BLOCK) * FINE),
              x1 = static_cast<int>((pen + (glyph_width(logo_letter(c)) + 1) * BLOCK) * FINE);
    for (int y = 0; y < h; ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const Vec2 local = Vec2{(x + 0.5) / FINE - pen, (y + 0.5) / FINE - TOP} / BLOCK;
        if (in_letter(c, local)) blocks[static_cast<size_t>(y) * w + x] = true;
      }
    }
    pen += (glyph_width(logo_letter(c)) + 1) * BLOCK;
  }
  // Thicken the strokes and fill the inner steps, then round the outer corners.
  const std::vector<bool> closed = threshold(
      signed_distance(threshold(signed_distance(blocks, w, h), CORNER + STROKE_GROWTH), w, h),
      -CORNER);
  const std::vector<bool> opened =
      threshold(signed_distance(threshold(signed_distance(closed, w, h), -CORNER), w, h), CORNER);
  logo.field = signed_distance(opened, w, h);
  return logo;
}

size_t letter_at(const Logo& logo, double x) {
  size_t best = 0;
  double gap = 1e9;
  for (size_t i = 0; i < logo.letter_left.size(); ++i) {
    const double d = std::max({logo.letter_left[i] - x, x - logo.letter_right[i], 0.0});
    if (d < gap) gap = d, best = i;
  }
  return best;
}

Shader logo_shader(const Logo& logo) {
  return [&logo](Vec2 p) -> std::optional<Paint> {
    const int fx = static_cast<int>(p.x * FINE), fy = static_cast<int>(p.y * FINE);
    const double d = logo.field.at(fx, fy);
    if (d > INK_LINE + GLOW_LINE) return std::nullopt;
    if (d > INK_LINE)
      return Paint{mix(WHITE, rgb8(150, 175, 235), clamp01((p.y - TOP) / (7 * BLOCK)))};
    if (d > 0) return Paint{rgb8(16, 12, 40)};
    const Rgb base = LETTER_COLOURS[letter_at(logo, p.x)];
    const double t = clamp01((p.y - TOP) / (7.0 * BLOCK));
    if (-d < BEVEL) {
      // A rounded bevel: steep at the rim, flattening into the face.
      const Vec2 g = normalized(Vec2{logo.field.at(fx + 1, fy) - logo.field.at(fx - 1, fy),
                                     logo.field.at(fx, fy + 1) - logo.field.at(fx, fy - 1)});
      const double slope = 1.6 * (1 + d / BEVEL);
      return Paint{lit(base, {g.x * slope, g.y * slope, 1}, 0.3, 0.6, 10)};
    }
    Rgb face = mix(mix(WHITE, base, 0.6), base * 0.8, t);
    if (std::abs(p.y - TOP - 1.7 * BLOCK) < 2.4) face = mix(face, WHITE, 0.3);  // a glossy streak
    return Paint{lit(face, {0, 0, 1}, 0.6, 0.1)};
  };
}

}  // namespace

Image draw_title() {
  Image image(TITLE_WIDTH, TITLE_HEIGHT);
  const Logo logo = build_logo();
  paint(image, logo_shader(logo), FINE);
  for (size_t i : {0u, 2u, 4u, 6u}) {
    paint(image, sparkle({logo.letter_left[i] + 6.0, TOP + 5.0}, 9, 0.9), 4);
  }
  // A row of the eight gems under the name.
  constexpr double SIZE = 24, STEP = 32;
  const double left = (TITLE_WIDTH - (GEM_KINDS - 1) * STEP - SIZE) / 2;
  for (int g = 0; g < GEM_KINDS; ++g) {
    paint_small_gem(image, static_cast<Gem>(g), {left + g * STEP, TITLE_HEIGHT - SIZE - 2},
                    SIZE / 48);
  }
  return image;
}
