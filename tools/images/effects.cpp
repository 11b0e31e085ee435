// Effects: an explosion that bursts and fades over four pictures, a warning sign whose glow pulses
// over four, and a brick that tiles into a seamless wall when the game is over.
#include "effects.h"

#include <array>
#include <numbers>

namespace {

// Builds a picture from shaders, functions that give the paint at a point or nothing there, laid
// over one another so that later layers cover earlier ones. The explosion shaders measure from
// MIDDLE in polar form, and flash, fireball and debris turn a heat value into colour through
// fire(); the seeds tell the layers apart. The warning sign is cut into zones by signed distance,
// negative inside. The brick goes without shaders and sets its pixels one by one, with patterns
// that wrap at TILE.
constexpr double PI = std::numbers::pi;
constexpr Vec2 MIDDLE{24, 24};

// Heat to colour: dark red, red, orange, yellow, white.
Rgb fire(double t) {
  constexpr std::array<Rgb, 5> RAMP{
      {{0.25, 0.02, 0}, {0.85, 0.12, 0.02}, {1, 0.5, 0.05}, {1, 0.88, 0.3}, {1, 1, 0.92}}};
  // A heat of 0.55 becomes 2.2, a fifth of the way from orange to yellow.
  t = clamp01(t) * 4;
  // At full heat t is 4; the cap at 3 keeps i + 1 inside the ramp and still lands on white.
  const int i = std::min(static_cast<int>(t), 3);
  return mix(RAMP[i], RAMP[i + 1], t - i);
}

// Noise going round the centre, so a ragged edge closes on itself.
double ring_noise(double angle, double radius, int seed) {
  // Angles -PI and PI meet at the same sample point, hence no seam. A larger radius walks a longer
  // circle through the noise and gives a more ragged edge.
  return fractal_noise({3 + std::cos(angle) * radius, 3 + std::sin(angle) * radius}, seed, 3);
}

struct Polar {
  double r, a;
};
Polar polar(Vec2 p) {
  const Vec2 d = p - MIDDLE;
  return {length(d), std::atan2(d.y, d.x)};
}

Shader flash() {
  return [](Vec2 p) -> std::optional<Paint> {
    const auto [r, a] = polar(p);
    const double rays =
        std::pow(0.5 + 0.5 * std::cos(a * 8), 6) * (0.7 + 0.6 * ring_noise(a, 1.5, 7));
    const double reach = 9 + 13 * rays;
    // A round core that dies out at radius 12, plus the rays. In the gap between two rays reach
    // falls to 9, so beyond that only the core is left.
    const double heat = std::max(1.2 - r / 10, 0.0) + 0.9 * std::max(1 - r / reach, 0.0);
    if (heat < 0.03) return std::nullopt;
    return Paint{fire(0.55 + 0.5 * heat), clamp01(heat * 1.5)};
  };
}

Shader fireball(double size, double heat_scale, int seed) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const auto [r, a] = polar(p);
    const double edge = size * (0.78 + 0.4 * ring_noise(a, 2.2, seed));
    const double swirl = fractal_noise(p / 5.0, seed + 5, 3);
    // The swirl moves the heat up or down, so with a low heat_scale cold spots drop below the
    // cut-off and leave holes in the ball.
    const double heat = (1 - r / edge) * heat_scale + (swirl - 0.5) * 0.5;
    if (r > edge || heat < 0.02) return std::nullopt;
    return Paint{fire(heat + 0.15), clamp01((edge - r) / 2.5)};
  };
}

Shader smoke(double size, double darkness, int seed) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const auto [r, a] = polar(p);
    const double edge = size * (0.8 + 0.35 * ring_noise(a, 1.8, seed));
    const double puff = fractal_noise(p / 6.0, seed + 9, 4);
    // The limits run backwards: full density within 55% of the edge, none at the edge itself. A
    // puff below 0.3 makes the density negative and opens a gap.
    const double density = (puff - 0.3) * 2.2 * smoothstep(edge, edge * 0.55, r);
    if (density < 0.04) return std::nullopt;
    const Rgb col = mix(rgb8(175, 62, 36), rgb8(95, 62, 62), puff) * darkness;
    return Paint{col, clamp01(density)};
  };
}

// Bits of rock flung out: small hot chunks scattered round a ring.
Shader debris(int count, double from, double to, double heat, double size, int seed) {
  return [=](Vec2 p) -> std::optional<Paint> {
    for (int i = 0; i < count; ++i) {
      // The jitter takes at most 0.7 of a chunk's own slice of the circle, so two neighbours never
      // share an angle.
      const double a = 2 * PI * (i + hash01(i, 1, seed) * 0.7) / count;
      const double r = from + (to - from) * hash01(i, 2, seed);
      const Vec2 c = MIDDLE + Vec2{std::cos(a), std::sin(a)} * r;
      const double s = size * (0.6 + 0.6 * hash01(i, 3, seed));
      const double d = length(p - c);
      if (d < s) return Paint{fire(heat * (1 - 0.4 * d / s))};
      if (d < s * 2.2) return Paint{fire(heat * 0.6), 0.35 * (1 - (d - s) / (s * 1.2))};
    }
    return std::nullopt;
  };
}

}  // namespace

// The debris cools from picture to picture, 0.95, 0.8, 0.5 and 0.13, while smoke takes over from
// fire. Any frame other than 0 to 2 gives the last, burnt-out picture.
Image draw_explosion(int frame) {
  Image image(48, 48);
  switch (frame) {
    case 0:
      paint(image, flash(), 5);
      paint(image, debris(6, 12, 17, 0.95, 1.0, 3), 5);
      break;
    case 1:
      paint(image, smoke(21, 0.7, 11), 5);
      paint(image, fireball(18, 1.25, 12), 5);
      paint(image, debris(10, 17, 22, 0.8, 1.2, 13), 5);
      break;
    case 2:
      paint(image, smoke(22, 1.0, 21), 5);
      paint(image, fireball(9.5, 0.55, 22), 5);
      paint(image, debris(9, 19, 23, 0.5, 1.0, 23), 5);
      break;
    default:
      paint(image, smoke(23, 0.22, 31), 5);
      paint(image, debris(7, 8, 21, 0.13, 0.8, 33), 5);
      break;
  }
  return image;
}

namespace {

const std::vector<Vec2> WARNING_TRIANGLE{{24, 9}, {40, 38}, {8, 38}};
constexpr double WARNING_ROUND = 3.5;
constexpr std::array<double, WARNING_FRAMES> PULSE{{0.15, 0.5, 1.0, 0.7}};

double warning_distance(Vec2 p) { return sd_polygon(p, WARNING_TRIANGLE) - WARNING_ROUND; }

double exclamation_distance(Vec2 p) {
  // The bar narrows towards its foot.
  const double t = clamp01((p.y - 18) / 10);
  // The half width shrinks from 2.4 to 1.5, so the bar ends at y 29.5; the dot starts at 30.9,
  // which leaves a clear gap.
  const double bar = sd_segment(p, {24, 18}, {24, 28}) - (2.4 - 0.9 * t);
  return std::min(bar, sd_circle(p, {24, 33}, 2.1));
}

Shader warning_sign(double glow) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = warning_distance(p);
    if (d > 0) {
      const double a = glow * 0.85 * std::exp(-d / 2.6) * (1 - smoothstep(3, 7, d));
      if (a < 0.03) return std::nullopt;
      return Paint{mix(rgb8(255, 40, 0), rgb8(255, 170, 40), glow * std::exp(-d / 2)), a};
    }
    if (d > -3) {
      const Vec2 n = normalized(p - Vec2{24, 28});
      const double lift = 0.8 + 0.25 * clamp01(-(n.x + n.y));
      return Paint{mix(rgb8(120, 10, 10), rgb8(255, 40, 30), 0.35 + 0.65 * glow) * lift};
    }
    if (exclamation_distance(p) <= 0) return Paint{rgb8(20, 10, 10)};
    const double t = clamp01((p.y - 12) / 26);
    // A glow of 0.15 gives 0.51, about half way to the dull colours; a glow of 1 gives 0, the
    // bright ones alone.
    const Rgb fill = mix(mix(rgb8(255, 250, 190), rgb8(255, 190, 0), t),
                         mix(rgb8(190, 150, 40), rgb8(160, 90, 0), t), 1 - (0.4 + 0.6 * glow));
    return Paint{fill};
  };
}

}  // namespace

Image draw_warning(int frame) {
  Image image(48, 48);
  paint(image, warning_sign(PULSE[static_cast<size_t>(frame % WARNING_FRAMES)]), 5);
  return image;
}

namespace {

// A brick's 24 by 12 includes the mortar on its right and bottom. TILE has to hold whole bricks
// across and an even number of rows, or the half-brick shift would not match at the seam.
constexpr int BRICK_W = 24, BRICK_H = 12, MORTAR = 2, TILE = 48;

Rgb brick_pixel(int x, int y) {
  const int row = y / BRICK_H;
  const int shift = (row % 2) * (BRICK_W / 2);
  // The wrap gives a brick cut by the right edge the same number on the left: in row 1, x 40 and x
  // 0 both yield 0, so both halves get one tone.
  const int bx = ((x + shift) % TILE) / BRICK_W;
  const int lx = (x + shift) % BRICK_W, ly = y % BRICK_H;
  const double grit = hash01(x, y, 77) - 0.5;
  if (lx >= BRICK_W - MORTAR || ly >= BRICK_H - MORTAR) {
    return rgb8(92, 86, 80) * (0.85 + 0.3 * grit) *
           (ly == BRICK_H - MORTAR || lx == BRICK_W - MORTAR ? 0.7 : 1);
  }
  // Every brick fired a little differently; a wrapped noise adds soft blotches.
  const double tone = hash01(bx, row, 5);
  Rgb base = mix(rgb8(170, 58, 36), rgb8(132, 44, 32), tone);
  if (hash01(bx, row, 6) > 0.8) base = mix(base, rgb8(120, 70, 50), 0.5);
  // x / 6 runs from 0 to 8 across the tile, and 8 is the period passed, so the blotches join at
  // the edges.
  const double blotch = fractal_noise(Vec2{x / 6.0, y / 6.0}, 9, 3, TILE / 6);
  Rgb col = base * (0.85 + 0.3 * blotch + 0.12 * grit);
  if (ly == 0 || lx == 0) col = col * 1.3;
  if (ly == BRICK_H - MORTAR - 1 || lx == BRICK_W - MORTAR - 1) col = col * 0.65;
  return col;
}

}  // namespace

Image draw_brick() {
  Image image(TILE, TILE);
  for (int y = 0; y < TILE; ++y) {
    for (int x = 0; x < TILE; ++x) image.at(x, y) = brick_pixel(x, y);
  }
  return image;
}
