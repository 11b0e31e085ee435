// The special pieces: bomb, stopwatch and wildcard, each on a dark rounded frame with a bright rim
// so that they read at once as something other than a gem.
#include "specials.h"

#include <numbers>

#include "gems.h"

namespace {

// Builds three 48x48 pictures by painting shaders over a common frame, back to front, so the order
// of the paint calls decides what hides what. A shader maps a point to a colour, with an optional
// opacity, or to nullopt where its shape does not reach. Outlines come from signed distances,
// negative inside a shape, and thresholds on the depth cut rims and borders. Coordinates are in
// pixels with y pointing down, and shaders capture their geometry by value, so they outlive the
// function that made them.
constexpr double PI = std::numbers::pi;
constexpr Vec2 MIDDLE{24, 24};

double frame_distance(Vec2 p) { return sd_box(p, MIDDLE, {21.5, 21.5}, 7); }

Shader frame() {
  return [](Vec2 p) -> std::optional<Paint> {
    const double d = frame_distance(p);
    if (d > 0) return std::nullopt;
    const double t = clamp01((p.y - 2) / 44);
    Rgb fill = mix(rgb8(46, 52, 78), rgb8(14, 15, 26), t);
    // The rim is lit where it faces the light.
    const Vec2 n = normalized(p - MIDDLE);
    // The sum n.x + n.y runs from -sqrt(2) to sqrt(2), so facing is 1 towards the upper left and 0
    // towards the lower right; straight up gives about 0.85.
    const double facing = clamp01(0.5 - 0.5 * (n.x + n.y) / std::sqrt(2.0));
    const Rgb rim = mix(rgb8(60, 66, 96), rgb8(215, 225, 255), facing);
    const double depth = -d;
    // Going inwards: a rim 1.7 pixels wide, a dark groove 1 pixel wide, then the plain fill.
    if (depth < 1.7) return Paint{rim};
    if (depth < 2.7) return Paint{fill * 0.55};
    return Paint{fill};
  };
}

Image framed() {
  Image image(48, 48);
  paint(image, frame(), 5);
  return image;
}

Shader bomb_ball() {
  const Vec2 c{22.5, 27};
  constexpr double R = 13;
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = (p - c) / R;
    const double q = dot(rel, rel);
    if (q > 1) return std::nullopt;
    // The ball is treated as a unit hemisphere, so z follows from x and y and the normal has
    // length 1. The test above keeps the root's argument from going negative.
    const Vec3 n{rel.x, rel.y, std::sqrt(1 - q)};
    Rgb col = lit(rgb8(40, 42, 58), n, 0.35, 0.9, 18);
    // A bluish glow near the lower right edge only: it needs both a radius above 0.6 and a
    // positive rel.x + rel.y.
    col = col +
          rgb8(90, 110, 170) * (0.35 * smoothstep(0.6, 1.0, std::sqrt(q)) * clamp01(rel.x + rel.y));
    // The colour drops to 40% at the very edge and is back to full 12% of the radius further in.
    return Paint{mix(BLACK, col, smoothstep(0.0, 0.12, 1 - std::sqrt(q)) * 0.6 + 0.4)};
  };
}

Shader bomb_cap() {
  // The neck sits on the ball's upper right, turned to face out of it.
  const Vec2 c{31, 18.5};
  const double turn = PI / 4;
  return [=](Vec2 p) -> std::optional<Paint> {
    // Turning the point back by the cap's angle lets an upright box stand for the tilted neck.
    const Vec2 q = rotated(p - c, -turn);
    const double d = sd_box(q, {0, 0}, {3.2, 4.2}, 1);
    if (d > 0) return std::nullopt;
    const double across = q.y / 4.2;
    Rgb col = lit(rgb8(150, 150, 165), {0, across, 1}, 0.35, 0.6, 10);
    return Paint{-d < 0.8 ? col * 0.45 : col};
  };
}

Vec2 fuse_point(double t) {
  // A quadratic curve from the neck up to the spark.
  const Vec2 a{33.5, 15.5}, b{34.5, 8.5}, c{39.5, 9};
  // t = 0 gives a and t = 1 gives c, while b only bends the curve: t = 0.5 lands on (35.5,
  // 10.375). draw_bomb puts the spark at t = 1, so moving c moves both.
  return a * ((1 - t) * (1 - t)) + b * (2 * t * (1 - t)) + c * (t * t);
}

Shader fuse() {
  return [](Vec2 p) -> std::optional<Paint> {
    // The curve is measured as 24 straight pieces; at keeps the start of the nearest one. The
    // initial 9 only has to exceed the 1.3 cut-off below.
    double best = 9, at = 0;
    for (int i = 0; i < 24; ++i) {
      const double t0 = i / 24.0, t1 = (i + 1) / 24.0;
      const double d = sd_segment(p, fuse_point(t0), fuse_point(t1));
      if (d < best) best = d, at = t0;
    }
    if (best > 1.3) return std::nullopt;
    // A twisted cord: stripes along its length.
    const double twist = 0.75 + 0.25 * std::sin(at * 60);
    // Since at moves in steps of 1/24, the sine advances 2.5 radians a piece and each piece gets
    // one twist shade. The last factor darkens the cord towards its sides.
    return Paint{rgb8(225, 190, 120) * twist * (1 - 0.4 * best)};
  };
}

Shader spark(Vec2 centre) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 d = p - centre;
    const double r = length(d);
    const double a = std::atan2(d.y, d.x);
    // The cosine peaks eight times round the circle, and cubing narrows the peaks into rays: reach
    // is 7.5 along a ray and 3 between them, so it is never zero as a divisor.
    const double rays = 0.5 + 0.5 * std::cos(a * 8);
    const double reach = 3 + 4.5 * std::pow(rays, 3);
    // The smoothstep factor brings the glow to nothing by radius 6.5, however far a ray would
    // reach.
    const double glow = std::exp(-r / reach * 2.2) * (1 - smoothstep(4, 6.5, r));
    if (glow < 0.03) return std::nullopt;
    const Rgb col =
        mix(rgb8(255, 90, 0), mix(rgb8(255, 230, 80), WHITE, smoothstep(0.6, 1.0, glow)),
            smoothstep(0.15, 0.6, glow));
    return Paint{col, clamp01(glow * 1.6)};
  };
}

Shader watch_case() {
  const Vec2 c{24, 27};
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - c;
    const double r = length(rel);
    if (r > 15.5) return std::nullopt;
    // The lower bound avoids dividing by zero at the exact centre.
    const Vec2 dir = rel / std::max(r, 1e-6);
    if (r > 13) {
      // Across the ring s goes from -1.6 at radius 13 to 1.6 at 15.5, tilting the normal inwards,
      // then outwards, so the flat band is lit like a rounded bar.
      const double s = (r - 14.25) / 1.25 * 1.6;
      return Paint{lit(rgb8(200, 205, 220), {dir.x * s, dir.y * s, 1}, 0.3, 0.7, 12) *
                   (r > 15 ? 0.5 : 1)};
    }
    // The face: warm white, a shade darker towards the lower right.
    Rgb face = mix(rgb8(255, 253, 240), rgb8(200, 200, 195), clamp01((rel.x + rel.y + 13) / 30));
    if (r > 12.2) face = face * 0.6;
    return Paint{face};
  };
}

Shader watch_marks() {
  const Vec2 c{24, 27};
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - c;
    const double r = length(rel);
    if (r > 11.6 || r < 8) return std::nullopt;
    const double a = std::atan2(rel.y, rel.x);
    const double step = PI / 6;
    // k is the nearest of the twelve marks, from -6 to 6, and off is the distance from it along
    // the arc in pixels, so marks keep their width at any radius.
    const double k = std::round(a / step);
    const double off = std::abs(a - k * step) * r;
    // Adding 12 makes k positive without changing its remainder by 3. The marks at twelve, three,
    // six and nine are the major ones, wider and starting further in.
    const bool major = static_cast<int>(std::lround(k + 12)) % 3 == 0;
    if (off > (major ? 0.9 : 0.55) || r < (major ? 8.0 : 9.6)) return std::nullopt;
    return Paint{rgb8(40, 40, 60)};
  };
}

Shader hand(Vec2 from, double angle, double length_, double width, Rgb colour) {
  // Angles run clockwise from twelve o'clock: 0 points up and PI / 2 points right. The width is
  // measured to each side of the line.
  const Vec2 to = from + Vec2{std::sin(angle), -std::cos(angle)} * length_;
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = sd_segment(p, from, to) - width;
    if (d > 0) return std::nullopt;
    return Paint{colour};
  };
}

Shader crown() {
  return [](Vec2 p) -> std::optional<Paint> {
    const double stem = sd_box(p, {24, 10.5}, {1.6, 2.2}, 0);
    const double button = sd_box(p, {24, 7}, {4.5, 2.2}, 1.4);
    const Vec2 side_c{35.3, 15.5};
    const double side = sd_box(rotated(p - side_c, -PI / 4), {0, 0}, {2.3, 1.6}, 0.8);
    // The smallest distance joins the three parts into one shape.
    const double d = std::min({stem, button, side});
    if (d > 0) return std::nullopt;
    // Only the top button is shaded from its upper edge at 4.8 to its lower edge at 9.2; the other
    // parts take the middle tone.
    const double shade = button <= 0 ? clamp01((p.y - 4.8) / 4.4) : 0.5;
    Rgb col = mix(rgb8(235, 240, 255), rgb8(110, 115, 135), shade);
    if (button <= 0 && button > -0.7) col = col * 0.55;
    return Paint{col};
  };
}

// A bold question mark: a hook, a short stem and a dot.
double question_distance(Vec2 p) {
  const Vec2 c{24, 18.5};
  constexpr double R = 6.5, W = 2.7;
  const Vec2 rel = p - c;
  const double a = std::atan2(rel.y, rel.x);
  double hook = 9;
  // With y down, negative angles are the upper half, so the arc runs from the left over the top to
  // the bottom and leaves out the lower left quarter. There hook stays at 9, which counts as
  // outside.
  if (a <= PI / 2 && !(a > 0 && rel.x < 0)) hook = std::abs(length(rel) - R) - W;
  const Vec2 left_end = c + Vec2{-R, 0};
  // Rounds off the left end, which the angle test would otherwise cut flat.
  hook = std::min(hook, sd_circle(p, left_end, W));
  const double stem = sd_segment(p, c + Vec2{0, R}, {24, 28.5}) - W;
  const double dot_ = sd_circle(p, {24, 36.5}, W + 0.3);
  return std::min({hook, stem, dot_});
}

Shader rainbow_tile() {
  return [](Vec2 p) -> std::optional<Paint> {
    const double d = sd_box(p, MIDDLE, {17.5, 17.5}, 5);
    if (d > 0) return std::nullopt;
    // Hue follows the diagonal and stays between about 0.03 and 0.81 within the tile.
    const double h = (p.x + p.y - 10) / 90;
    Rgb col = mix(hue_colour(h), WHITE, 0.18) * (0.95 - 0.2 * clamp01((p.y - 8) / 32));
    if (p.y < 22 - 0.15 * (p.x - 24)) col = mix(col, WHITE, 0.18);  // glossy upper half
    if (-d < 1) col = col * 0.6;
    return Paint{col};
  };
}

Shader question_mark() {
  return [](Vec2 p) -> std::optional<Paint> {
    // Sampling the shape 1.3 pixels up and left shifts its copy down and right. It is tested last,
    // so the mark and its outline cover it.
    const double shadow = question_distance(p - Vec2{1.3, 1.3});
    const double body = question_distance(p);
    if (body <= -1.1) {
      const double t = clamp01((p.y - 10) / 30);
      return Paint{mix(WHITE, rgb8(215, 220, 240), t)};
    }
    if (body <= 0) return Paint{rgb8(25, 20, 60)};
    if (shadow <= 0) return Paint{rgb8(25, 20, 60), 0.55};
    return std::nullopt;
  };
}

}  // namespace

Image draw_bomb() {
  Image image = framed();
  paint(image, bomb_ball(), 5);
  paint(image, bomb_cap(), 5);
  paint(image, fuse(), 5);
  paint(image, spark(fuse_point(1)), 5);
  paint(image, sparkle(fuse_point(1), 6, 1), 5);
  paint(image, sparkle({17, 21}, 4, 0.6), 5);
  return image;
}

Image draw_stopwatch() {
  Image image = framed();
  // The crown goes first because its stem reaches down to 12.7, past the case's top at 11.5; the
  // case then hides the lower end.
  paint(image, crown(), 5);
  paint(image, watch_case(), 5);
  paint(image, watch_marks(), 5);
  const Vec2 c{24, 27};
  // PI comes first so the whole product is floating point; 10 / 60 alone would be zero.
  paint(image, hand(c, PI * 2 * 10 / 60, 7, 1.1, rgb8(30, 30, 50)), 5);
  paint(image, hand(c, PI * 2 * 0 / 60, 10, 0.8, rgb8(30, 30, 50)), 5);
  // The red hand starts 3 pixels behind the centre, so of its 13 pixels 10 lie beyond it, towards
  // the lower left.
  paint(image,
        hand(c - Vec2{std::sin(PI * 1.25), -std::cos(PI * 1.25)} * 3, PI * 1.25, 13, 0.45,
             rgb8(230, 30, 30)),
        5);
  // The hub comes after the hands to cover where they cross.
  paint(image, solid([c](Vec2 p) { return sd_circle(p, c, 1.8); }, rgb8(230, 30, 30)), 5);
  paint(image, sparkle({16, 19}, 4, 0.5), 5);
  return image;
}

Image draw_wildcard() {
  Image image = framed();
  paint(image, rainbow_tile(), 5);
  paint(image, question_mark(), 5);
  return image;
}
