// The figures: the man (round head, cap, shirt) whose face says how the game goes, and a small
// gem creature that bounces over the title screen.
#include "figures.h"

#include <numbers>

#include "gems.h"

namespace {

// Draws both figures by painting small shaders back to front onto one image, so the order of the
// paint calls decides what hides what. For the man, the mood first picks a pose; the body is
// painted from it, then the head, cap and face are placed relative to one head centre that moves
// with the pose's lean. The shaders share one pattern: a signed distance, nothing outside it, and
// for the solid parts a darkened outer strip as the outline.
constexpr double PI = std::numbers::pi;
constexpr Rgb SKIN = rgb8(255, 204, 160);
constexpr Rgb CAP = rgb8(225, 40, 45);
constexpr Rgb SHIRT = rgb8(30, 175, 165);
constexpr Rgb TROUSERS = rgb8(45, 55, 120);
constexpr Rgb SHOE = rgb8(70, 40, 25);
constexpr Rgb INK = rgb8(35, 20, 20);

struct Limb {
  Vec2 elbow, hand;
};
// Positions are in pixels of the 48 by 48 picture, with y running down. A standing foot is at y
// 46: the shoe reaches 1.7 below that, to 47.7, just inside the picture. A foot at 44 is lifted.
struct Pose {
  Limb left_arm, right_arm;
  Vec2 left_foot, right_foot;
  double lean = 0;  // the head sways sideways this much
};

constexpr Pose pose_of(Mood mood) {
  switch (mood) {
    case Mood::HAPPY:
      return {{{15, 35.5}, {13.5, 40}}, {{33, 35.5}, {34.5, 40}}, {19.5, 46}, {28.5, 46}, 0};
    case Mood::SAD:
      return {
          {{16.5, 36.5}, {17.5, 41.5}}, {{31.5, 36.5}, {30.5, 41.5}}, {20.5, 46}, {27.5, 46}, 0};
    case Mood::DANCE_LEFT:
      return {{{11, 27}, {8.5, 18.5}}, {{35.5, 34}, {41, 31}}, {15.5, 44}, {28.5, 46}, -1.5};
    case Mood::DANCE_RIGHT:
      return {{{37, 27}, {39.5, 18.5}}, {{12.5, 34}, {7, 31}}, {19.5, 46}, {32.5, 44}, 1.5};
  }
  return {};
}

// A soft round flush on a cheek: `strength` at its centre, fading out at `radius`.
Shader blush(Vec2 cheek, double strength, double radius, Rgb colour) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const double a = strength * (1 - length(p - cheek) / radius);
    if (a <= 0) return std::nullopt;
    return Paint{colour, a};
  };
}

Shader capsule(Vec2 a, Vec2 b, double radius, Rgb colour) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = sd_segment(p, a, b) - radius;
    if (d > 0) return std::nullopt;
    // Round limbs: lighter along the side facing the light.
    const Vec2 along = normalized(b - a);
    // The signed distance from the limb's axis, -1 to 1 across its width, tips the normal away
    // from the axis. For a limb of radius 2 running straight down, a point 1 to the right has side
    // -0.5, and the normal becomes (0.5, 0, 1), leaning right.
    const double side = cross(along, p - a) / radius;
    const Vec3 n{-along.y * side, along.x * side, 1};
    // The outline takes the outer 0.6 whatever the radius, so a very thin capsule, such as a brow
    // of radius 0.7, is nearly all outline.
    return Paint{-d < 0.6 ? colour * 0.4 : lit(colour, n, 0.45, 0.15, 8)};
  };
}

Shader ball(Vec2 centre, double radius, Rgb colour, double shine = 0.25) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = (p - centre) / radius;
    const double q = dot(rel, rel);
    if (q > 1) return std::nullopt;
    // Damping x and y and raising z by 0.4 flattens the sphere's normal, so the shading stays soft
    // and z never reaches 0 at the rim.
    const Vec3 n{rel.x * 0.8, rel.y * 0.8, std::sqrt(1 - q) + 0.4};
    const double edge = radius * (1 - std::sqrt(q));
    return Paint{edge < 0.6 ? colour * 0.4 : lit(colour, n, 0.5, shine, 10)};
  };
}

Shader torso(double lean) {
  const Vec2 c{24 + lean * 0.4, 35.5};
  return [=](Vec2 p) -> std::optional<Paint> {
    const double d = sd_box(p, c, {6.8, 6}, 3.2);
    if (d > 0) return std::nullopt;
    const double across = (p.x - c.x) / 6.8;
    Rgb col = lit(SHIRT, {across, -0.3, 1}, 0.45, 0.1, 6);
    // Stripes 1.2 high repeat every 4 pixels, as at y 32 and 36. Adding 40, a multiple of 4, keeps
    // the remainder positive a little above the picture without moving them.
    if (std::fmod(p.y + 40, 4.0) < 1.2) col = col * 0.82;  // a striped shirt
    return Paint{-d < 0.6 ? col * 0.4 : col};
  };
}

// Legs and arms come before the torso, which covers their ends at the hips and shoulders. Within a
// limb the shoe goes over the leg and the hand over the forearm, hiding the joints.
void paint_body(Image& image, const Pose& pose) {
  constexpr Vec2 LEFT_HIP{21, 40}, RIGHT_HIP{27, 40};
  for (auto [hip, foot] :
       {std::pair{LEFT_HIP, pose.left_foot}, std::pair{RIGHT_HIP, pose.right_foot}}) {
    paint(image, capsule(hip, foot - Vec2{0, 1.5}, 2.3, TROUSERS), 5);
    const Vec2 shoe = foot;  // a named copy: clang 14 cannot capture a structured binding
    paint(image,
          solid(
              [shoe](Vec2 p) {
                return sd_ellipse(p, shoe, {3.2, 1.7});
              },
              [shoe](Vec2 p) { return p.y < shoe.y - 0.6 ? SHOE * 1.6 : SHOE; }),
          5);
  }
  // The same 0.4 share of the lean as in torso(), so the shoulders stay on the shirt: a lean of
  // 1.5 moves the head by 1.5 and both of these by 0.6.
  const double sway = pose.lean * 0.4;
  const Vec2 left_shoulder{18.5 + sway, 32}, right_shoulder{29.5 + sway, 32};
  for (auto [shoulder, arm] :
       {std::pair{left_shoulder, pose.left_arm}, std::pair{right_shoulder, pose.right_arm}}) {
    paint(image, capsule(shoulder, arm.elbow, 2.2, SHIRT * 0.9), 5);
    paint(image, capsule(arm.elbow, arm.hand, 1.9, SKIN), 5);
    paint(image, ball(arm.hand, 2.4, SKIN), 5);
  }
  paint(image, torso(pose.lean), 5);
}

Shader cap(Vec2 head, double radius) {
  // A baseball cap seen from the front: a dome over the brow and a visor below its band.
  const double band = head.y - 4.5;
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - head;
    const double button = sd_circle(p, head + Vec2{0, -radius - 0.6}, 1.5);
    if (button <= 0) return Paint{CAP * 1.25};
    // The larger of two distances keeps only what lies inside both shapes, here the ellipse's
    // lower half below the band. The dome uses the same trick to stop at the band from above.
    const double visor = std::max(sd_ellipse(p, {head.x, band}, {radius * 0.95, 3.4}), band - p.y);
    if (visor <= 0) {
      const Rgb col = mix(CAP * 0.85, CAP * 0.5, clamp01((p.y - band) / 3.4));
      return Paint{visor > -0.6 ? col * 0.45 : col};
    }
    const double dome = std::max(length(rel) - (radius + 0.8), p.y - band);
    if (dome > 0) return std::nullopt;
    const Vec2 q = rel / (radius + 0.8);
    // On the dome's very edge rounding can push dot(q, q) past 1; the max keeps the root from
    // becoming NaN.
    const Vec3 n{q.x, q.y, std::sqrt(std::max(0.0, 1 - dot(q, q))) + 0.2};
    Rgb col = lit(CAP, n, 0.45, 0.35, 12);
    if (dome > -0.6) col = col * 0.45;
    if (std::abs(rel.x) < 0.5 && rel.y < -6) col = col * 0.7;  // the seam over the crown
    return Paint{col};
  };
}

Shader eye(Vec2 centre, Vec2 radii) {
  return [=](Vec2 p) -> std::optional<Paint> {
    if (sd_ellipse(p, centre, radii) > 0) return std::nullopt;
    // The highlight sits up and to the left, matching the light on the rest of the figure.
    if (sd_circle(p, centre + Vec2{-radii.x * 0.35, -radii.y * 0.4}, radii.x * 0.42) <= 0)
      return Paint{WHITE};
    return Paint{INK};
  };
}

// Angles follow atan2 with y down, so negative ones lie above the centre: -PI to 0 is an upward
// bow and 0 to PI a smile. FROM must not exceed TO, and an arc cannot run across the jump at PI.
Shader arc(Vec2 centre, double radius, double from, double to, double width, Rgb colour) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - centre;
    const double a = std::atan2(rel.y, rel.x);
    double d = std::abs(length(rel) - radius) - width;
    if (a < from || a > to) {
      // Past either end the distance is taken to the nearer end point, which gives the stroke
      // round tips.
      const Vec2 e1 = centre + Vec2{std::cos(from), std::sin(from)} * radius;
      const Vec2 e2 = centre + Vec2{std::cos(to), std::sin(to)} * radius;
      d = std::min(length(p - e1), length(p - e2)) - width;
    }
    if (d > 0) return std::nullopt;
    return Paint{colour};
  };
}

Shader open_smile(Vec2 centre) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = p - centre;
    // Cutting the disc at rel.y 0 leaves its lower half, with the flat side at CENTRE. The factor
    // 1.05 squashes it slightly: 5.4 wide to each side but about 5.1 deep.
    const double d = std::max(length(Vec2{rel.x, rel.y * 1.05}) - 5.4, -rel.y);
    if (d > 0) return std::nullopt;
    // The tests run from front to back: outline, teeth, tongue, and what remains is the dark of
    // the mouth.
    if (-d < 0.7) return Paint{INK};
    if (rel.y < 1.6) return Paint{WHITE};
    if (length(rel - Vec2{0, 4.6}) < 2.8) return Paint{rgb8(240, 110, 120)};
    return Paint{rgb8(120, 20, 30)};
  };
}

Shader sweat_drop(Vec2 bottom) {
  return [=](Vec2 p) -> std::optional<Paint> {
    // The round part has radius 2, so its centre lies 2 above BOTTOM and the drop's lowest point
    // is BOTTOM itself; the tip ends 7 above it.
    const Vec2 c = bottom - Vec2{0, 2};
    const double round_part = sd_circle(p, c, 2);
    const double tip = sd_polygon(p, {c + Vec2{-1.9, -0.4}, c + Vec2{0, -5}, c + Vec2{1.9, -0.4}});
    const double d = std::min(round_part, tip);
    if (d > 0) return std::nullopt;
    if (length(p - (c + Vec2{-0.7, -0.6})) < 0.7) return Paint{WHITE};
    return Paint{-d < 0.5 ? rgb8(30, 70, 170) : rgb8(120, 190, 255)};
  };
}

void paint_face(Image& image, Mood mood, Vec2 head) {
  const Vec2 left_eye = head + Vec2{-4, 1}, right_eye = head + Vec2{4, 1};
  switch (mood) {
    case Mood::HAPPY:
      paint(image, eye(left_eye, {1.9, 2.7}), 5);
      paint(image, eye(right_eye, {1.9, 2.7}), 5);
      paint(image, open_smile(head + Vec2{0, 5}), 5);
      break;
    case Mood::SAD:
      paint(image, eye(left_eye + Vec2{0, 0.6}, {1.6, 2.1}), 5);
      paint(image, eye(right_eye + Vec2{0, 0.6}, {1.6, 2.1}), 5);
      // Brows lifted at the inner ends: worry.
      paint(image, capsule(head + Vec2{-6.8, -2.3}, head + Vec2{-2.5, -3.8}, 0.7, INK), 5);
      paint(image, capsule(head + Vec2{6.8, -2.3}, head + Vec2{2.5, -3.8}, 0.7, INK), 5);
      // Only the top of a circle centred well below the mouth is drawn: its middle is 6.9 below
      // the head's centre and its ends about 8.4, so the corners turn down.
      paint(image, arc(head + Vec2{0, 10.5}, 3.6, -PI * 0.8, -PI * 0.2, 0.7, INK), 5);
      paint(image, sweat_drop(head + Vec2{9.5, -1}), 5);
      break;
    case Mood::DANCE_LEFT:
    case Mood::DANCE_RIGHT:
      // Eyes squeezed shut with joy.
      paint(image, arc(left_eye + Vec2{0, 1}, 2.3, -PI, 0, 0.75, INK), 5);
      paint(image, arc(right_eye + Vec2{0, 1}, 2.3, -PI, 0, 0.75, INK), 5);
      paint(image, open_smile(head + Vec2{0, 5}), 5);
      break;
  }
  // No flush for the sad face, which head_shader turns pale instead.
  if (mood != Mood::SAD) {
    for (Vec2 cheek : {head + Vec2{-7, 5}, head + Vec2{7, 5}})
      paint(image, blush(cheek, 0.45, 2.4, rgb8(255, 110, 110)), 5);
  }
}

Shader head_shader(Vec2 centre, double radius, Mood mood) {
  return [=](Vec2 p) -> std::optional<Paint> {
    const Vec2 rel = (p - centre) / radius;
    const double q = dot(rel, rel);
    if (q > 1) return std::nullopt;
    const Vec3 n{rel.x * 0.7, rel.y * 0.7, std::sqrt(1 - q) + 0.5};
    Rgb col = lit(SKIN, n, 0.55, 0.12, 8);
    // A worried face goes a little pale from the top.
    if (mood == Mood::SAD) col = mix(col, rgb8(170, 190, 235), 0.45 * clamp01(-rel.y * 1.4 + 0.1));
    return Paint{radius * (1 - std::sqrt(q)) < 0.6 ? col * 0.4 : col};
  };
}

}  // namespace

// The face has to come after the cap: the sad brows lie between y 14.7 and 16.2, on the visor,
// which starts at y 14, and would vanish beneath it.
Image draw_man(Mood mood) {
  const Pose pose = pose_of(mood);
  Image image(48, 48);
  paint_body(image, pose);
  const Vec2 head{24 + pose.lean, 18.5};
  constexpr double R = 10.5;
  // The ears are centred on the head's rim and painted before it, so the head hides their inner
  // halves.
  paint(image, ball(head + Vec2{-R, 1.5}, 2.2, SKIN), 5);
  paint(image, ball(head + Vec2{R, 1.5}, 2.2, SKIN), 5);
  paint(image, head_shader(head, R, mood), 5);
  paint(image, cap(head, R), 5);
  paint_face(image, mood, head);
  return image;
}

Image draw_mascot() {
  Image image(40, 40);
  const Vec2 c{20, 19};
  // Arms and feet first, the gem body over them.
  paint(image, capsule({9, 21}, {3.5, 14}, 1.6, rgb8(30, 140, 130)), 5);
  paint(image, capsule({31, 21}, {36.5, 14}, 1.6, rgb8(30, 140, 130)), 5);
  paint(image, ball({3.5, 13.5}, 2.2, rgb8(60, 210, 190)), 5);
  paint(image, ball({36.5, 13.5}, 2.2, rgb8(60, 210, 190)), 5);
  for (Vec2 foot : {Vec2{14, 35}, Vec2{26, 35}})
    paint(image,
          solid(
              [foot](Vec2 p) {
                return sd_ellipse(p, foot, {4, 2.2});
              },
              rgb8(25, 110, 100)),
          5);
  // The points must surround c so that each one is seen from it without crossing an edge. Their
  // order does not matter, as the cut shader sorts them by angle before it measures distances.
  const std::vector<Vec2> body{{13, 5}, {27, 5}, {34, 13}, {31, 29}, {20, 35}, {9, 29}, {6, 13}};
  paint(image, faceted(body, c, rgb8(70, 230, 205)), 5);
  paint(image, eye({15.5, 18}, {2.2, 3.0}), 5);
  paint(image, eye({24.5, 18}, {2.2, 3.0}), 5);
  paint(image, arc({20, 22.5}, 3, PI * 0.15, PI * 0.85, 0.7, INK), 5);
  for (Vec2 cheek : {Vec2{11.5, 23}, Vec2{28.5, 23}})
    paint(image, blush(cheek, 0.55, 2.2, rgb8(255, 120, 150)), 5);
  // The glint goes last, over the upper left of the body where the light falls.
  paint(image, sparkle({12, 9}, 4, 0.9), 5);
  return image;
}
