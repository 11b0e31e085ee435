// The eight gem kinds: cut stones built from rings of facets, a pale disc, a ring and a snowy
// mountain. All share the top-left light, a gradient body and a dark rim so they read as one set;
// their colours stay apart under every common colour blindness, or their outlines do.
#include "gems.h"

#include <array>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

// A stone cut in rings of facets around a table, seen from above.
struct Cut {
  std::vector<Vec2> outline;  // star-shaped around the centre
  Vec2 centre;
  std::vector<double> rings;  // scales of the inner ring outlines, outermost first
  std::vector<double> tilts;  // slope of each facet ring, outermost first
  Rgb base;
  bool split = false;  // halves each facet for more sparkle
};

void sort_around(Cut& cut) {
  std::sort(cut.outline.begin(), cut.outline.end(), [&](Vec2 a, Vec2 b) {
    return std::atan2(a.y - cut.centre.y, a.x - cut.centre.x) <
           std::atan2(b.y - cut.centre.y, b.x - cut.centre.x);
  });
}

size_t sector_of(const Cut& cut, Vec2 d) {
  const size_t n = cut.outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = cut.outline[i] - cut.centre, b = cut.outline[(i + 1) % n] - cut.centre;
    if (cross(a, d) >= 0 && cross(d, b) > 0) return i;
  }
  return 0;
}

// Brighter towards the top-left so every body has the same gentle gradient.
double body_gradient(Vec2 p) { return 1.12 - 0.32 * clamp01((p.x + p.y) / 96.0); }

Rgb rim(Rgb colour, Rgb base, double inside_distance) {
  return mix(base * 0.28, colour, smoothstep(0.4, 1.6, inside_distance));
}

Rgb facet_colour(const Cut& cut, Vec2 p, size_t sector, size_t ring) {
  const size_t n = cut.outline.size();
  const Vec2 a = cut.outline[sector], b = cut.outline[(sector + 1) % n];
  const Vec2 along = normalized(b - a);
  Vec2 out{along.y, -along.x};
  if (dot(out, a - cut.centre) < 0) out = out * -1;
  if (cut.split) {
    const Vec2 mid = (a + b) / 2 - cut.centre;
    const double side = cross(mid, p - cut.centre) > 0 ? 1 : -1;
    out = normalized(out + along * (0.38 * side));
  }
  const double t = cut.tilts[ring];
  return lit(cut.base, {out.x * t, out.y * t, 1}) * body_gradient(p);
}

Rgb table_colour(const Cut& cut, Vec2 p) {
  // A soft diagonal reflection across the table keeps it from looking flat.
  const double band =
      std::exp(-std::pow((p.x + p.y - 2 * (cut.centre.x + cut.centre.y) + 14) / 7.0, 2));
  return lit(cut.base, {0, 0, 1}, 0.4, 0.2) * body_gradient(p) + WHITE * (0.22 * band);
}

Shader cut_shader(Cut cut) {
  sort_around(cut);
  return [cut](Vec2 p) -> std::optional<Paint> {
    const double d = sd_polygon(p, cut.outline);
    if (d > 0) return std::nullopt;
    const Vec2 rel = p - cut.centre;
    const size_t sector = sector_of(cut, rel);
    const Vec2 a = cut.outline[sector] - cut.centre;
    const Vec2 b = cut.outline[(sector + 1) % cut.outline.size()] - cut.centre;
    size_t ring = 0;
    double edge_gap = 9;
    for (; ring < cut.rings.size(); ++ring) {
      const Vec2 ia = a * cut.rings[ring], ib = b * cut.rings[ring];
      const double side = cross(ib - ia, rel - ia) / length(ib - ia);
      edge_gap = std::min(edge_gap, std::abs(side));
      if (side < 0) break;  // outside this ring: on its facet band
    }
    Rgb c = ring < cut.rings.size() ? facet_colour(cut, p, sector, ring) : table_colour(cut, p);
    // Fine bright seams between facet rings give the cut its crisp look.
    c = c * (1 + 0.18 * (1 - smoothstep(0.0, 0.7, edge_gap)));
    return Paint{rim(c, cut.base, -d)};
  };
}

Shader block() {
  return cut_shader(
      {{{5, 5}, {43, 5}, {43, 43}, {5, 43}}, {24, 24}, {0.62}, {1.0}, rgb8(232, 38, 38)});
}

Shader yellow_gem() {
  // Emerald cut: a tall octagon in two steps.
  const std::vector<Vec2> outline{{17, 3},  {31, 3},  {38, 10}, {38, 38},
                                  {31, 45}, {17, 45}, {10, 38}, {10, 10}};
  return cut_shader({outline, {24, 24}, {0.78, 0.55}, {1.3, 0.6}, rgb8(255, 205, 20)});
}

Shader diamond() {
  const std::vector<Vec2> outline{{24, 3}, {42, 24}, {24, 45}, {6, 24}};
  return cut_shader({outline, {24, 24}, {0.74, 0.42}, {1.4, 0.7}, rgb8(130, 235, 255), true});
}

Shader blue_gem() {
  // Pear cut: a point at the top, round below.
  std::vector<Vec2> outline{{24, 3}};
  for (int i = 0; i <= 10; ++i) {
    const double t = -PI / 5 + (PI + 2 * PI / 5) * i / 10;
    outline.push_back({24 + 16 * std::cos(t), 29 + 16 * std::sin(t)});
  }
  return cut_shader({outline, {24, 28}, {0.52}, {1.0}, rgb8(50, 100, 255), true});
}

Shader triangle() {
  // Point down, so it is never taken for the mountain.
  return cut_shader({{{4, 6}, {44, 6}, {24, 44}}, {24, 19}, {0.48}, {0.9}, rgb8(255, 130, 20)});
}

Shader disc() {
  const Vec2 c{24, 24};
  const Rgb base = rgb8(235, 250, 215);  // pale jade, lighter than every other gem
  constexpr double RADIUS = 18.5, FACE = 13.5;
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - c;
    const double r = length(rel);
    if (r > RADIUS) return std::nullopt;
    const Vec2 dir = rel / std::max(r, 1e-6);
    Rgb col;
    if (r > FACE) {
      // Rounded bevel: the slope grows towards the edge.
      const double s = (r - FACE) / (RADIUS - FACE) * 1.8;
      col = lit(base, {dir.x * s, dir.y * s, 1});
    } else {
      const double dish = r / FACE * 0.25;  // a faint dish in the face
      col = lit(base, {-dir.x * dish, -dir.y * dish, 1}, 0.42, 0.15);
      const double sheen = std::exp(-std::pow((length(rel - Vec2{-4, -4}) - 7.5) / 1.8, 2));
      col = col + WHITE * (0.2 * sheen * clamp01(-(dir.x + dir.y)));
    }
    col = col * body_gradient(p) * (1 - 0.35 * std::exp(-std::pow((r - FACE) / 0.6, 2)));
    return Paint{rim(col, base, RADIUS - r)};
  };
}

Shader dot() {
  // A ring rather than a ball: round like a dot, but with a hole no other gem has, so that
  // it stands apart by its outline wherever its colour is near another's.
  const Vec2 c{24, 24};
  constexpr double OUTER = 20, INNER = 11;
  constexpr double MIDDLE = (OUTER + INNER) / 2, HALF = (OUTER - INNER) / 2;
  const Rgb base = rgb8(255, 70, 200);
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - c;
    const double r = length(rel);
    const double across = (r - MIDDLE) / HALF;  // -1 at the hole, 1 at the outside
    if (std::abs(across) > 1) return std::nullopt;
    const Vec2 dir = rel / std::max(r, 1e-6);
    const Vec3 n{dir.x * across, dir.y * across, std::sqrt(1 - across * across)};
    Rgb col = lit(base, n, 0.3, 0.9, 30) * body_gradient(p);
    // Pearly light thrown back on the side away from the light.
    col = col + rgb8(255, 200, 240) *
                    (0.2 * smoothstep(0.3, 1.0, std::abs(across)) * clamp01((n.x + n.y) * 0.9));
    return Paint{rim(col, base, HALF * (1 - std::abs(across)))};
  };
}

// Mount Fuji: concave slopes, a flat crater top and a jagged snow cap.
std::vector<Vec2> fuji_outline() {
  constexpr double TOP = 13, FOOT = 43, CRATER = 6.5, REACH = 22;
  std::vector<Vec2> right, out;
  for (int i = 0; i <= 10; ++i) {
    const double s = (REACH - CRATER) * i / 10.0;
    right.push_back(
        {24 + CRATER + s, FOOT - (FOOT - TOP) * std::pow(1 - s / (REACH - CRATER), 1.45)});
  }
  for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back(*it);
  for (const Vec2& v : right) out.push_back({48 - v.x, v.y});
  return out;
}

Shader fuji() {
  const std::vector<Vec2> outline = fuji_outline();
  const Rgb rock = rgb8(165, 95, 245), snow = rgb8(245, 245, 255);
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = sd_polygon(p, outline);
    if (d > 0) return std::nullopt;
    const double x = p.x - 24;
    // Gullies run down from the summit; each tilts the slope a little.
    const double spread = x / std::max(p.y - 6, 1.0);
    const double gully = std::sin(spread * 14) * 0.35;
    const double side = x < -1 ? -1.0 : (x > 1 ? 1.0 : x);
    const Vec3 n{side * 0.9 + gully, -0.55, 1};
    const double zig = std::abs(std::fmod(std::abs(x) + 40, 5.0) - 2.5);
    const double snow_line = 21 + 0.3 * std::abs(x) + zig * 1.6;
    const bool snowy = p.y < snow_line;
    const Rgb base = snowy ? snow : rock;
    Rgb col = lit(base, n, 0.45, snowy ? 0.3 : 0.2, 12) * body_gradient(p);
    col = col * (1 - 0.2 * smoothstep(30, 42, p.y));  // haze at the foot
    return Paint{rim(col, rock, -d)};
  };
}

}  // namespace

Shader sparkle(Vec2 centre, double size, double strength) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 d = p - centre;
    const double ax = std::abs(d.x) / size, ay = std::abs(d.y) / size;
    const double ray =
        std::max(std::exp(-ax * 2.2 - ay * ay * 60), std::exp(-ay * 2.2 - ax * ax * 60));
    const double core = std::exp(-(ax * ax + ay * ay) * 18);
    // Fades out fully within one and a half sizes, so glints keep off the cell edge.
    const double fade = 1 - smoothstep(0.8, 1.5, std::max(ax, ay));
    const double a = clamp01(strength * std::max(ray, core) * 1.2 * fade);
    if (a < 0.02) return std::nullopt;
    return Paint{WHITE, a};
  };
}

Shader faceted(std::vector<Vec2> outline, Vec2 centre, Rgb base) {
  return cut_shader({std::move(outline), centre, {0.6}, {1.0}, base, true});
}

Shader gem_shader(Gem gem) {
  switch (gem) {
    case Gem::BLOCK: return block();
    case Gem::YELLOW: return yellow_gem();
    case Gem::DIAMOND: return diamond();
    case Gem::DISC: return disc();
    case Gem::DOT: return dot();
    case Gem::BLUE: return blue_gem();
    case Gem::FUJI: return fuji();
    case Gem::TRIANGLE: return triangle();
  }
  return block();
}

namespace {
// Where each gem catches the light most: a little star sits there.
constexpr std::array<Vec2, GEM_KINDS> GLINTS{
    {{13, 12}, {17, 11}, {17, 14}, {16, 15}, {14, 13}, {18, 20}, {21, 15}, {14, 11}}};
constexpr std::array<double, GEM_KINDS> GLINT_SIZE{{7, 7, 7, 6, 5, 6, 5, 6}};
}  // namespace

Image draw_gem(Gem gem) {
  Image image(48, 48);
  paint(image, gem_shader(gem), 5);
  const auto i = static_cast<size_t>(gem);
  paint(image, sparkle(GLINTS[i], GLINT_SIZE[i], 0.9), 5);
  return image;
}
