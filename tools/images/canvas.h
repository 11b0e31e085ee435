// Drawing core of the picture generator: colours, images, shape distances, noise and lighting.
// Shapes are painted from functions of a point, sampled several times a pixel for smooth edges.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Vec2 {
  double x = 0, y = 0;
};
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
constexpr Vec2 operator/(Vec2 a, double k) { return {a.x / k, a.y / k}; }
constexpr double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 normalized(Vec2 a) { return a / std::max(length(a), 1e-9); }
inline Vec2 rotated(Vec2 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 normalized(Vec3 a) {
  const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / n, a.y / n, a.z / n};
}
constexpr double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Rgb {
  double r = 0, g = 0, b = 0;
};
constexpr Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
constexpr Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
constexpr Rgb mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
constexpr Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
constexpr Rgb WHITE{1, 1, 1};
constexpr Rgb BLACK{0, 0, 0};

struct Paint {
  Rgb colour;
  double alpha = 1;
};
// A shader tells what covers a point, or nothing.
using Shader = std::function<std::optional<Paint>(Vec2)>;

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct PixelBox {
  int x0, y0, x1, y1;  // half-open
};

// Paints a shader over the image with SAMPLES x SAMPLES points a pixel.
// What a shader lays on pixel (x, y), sampled `samples` times each way: the colours it
// covers, weighted by their alpha, and the total cover (0 to samples squared).
struct PixelCover {
  Rgb sum;
  double cover = 0;
};
PixelCover sample_pixel(const Shader& shader, int x, int y, int samples);
void paint(Image& image, const Shader& shader, int samples = 4);
void paint(Image& image, const Shader& shader, PixelBox box, int samples = 4);
// Moves a shader drawn in its own units to OFFSET, SCALE pixels a unit.
Shader placed(Shader shader, Vec2 offset, double scale);
// Copies SOURCE into TARGET at (X, Y), pixels outside the target are dropped.
void blit(Image& target, const Image& source, int x, int y);
// Draws SOURCE mirrored left-right.
Image mirrored(const Image& source);

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double smoothstep(double a, double b, double v) {
  const double t = clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}
// Coverage of a shape edge at signed distance D (negative inside), over about one pixel.
inline double edge_cover(double d, double softness = 0.5) {
  return clamp01(0.5 - d / (2 * softness));
}

double sd_circle(Vec2 p, Vec2 centre, double radius);
double sd_box(Vec2 p, Vec2 centre, Vec2 half, double corner = 0);
double sd_segment(Vec2 p, Vec2 a, Vec2 b);
double sd_polygon(Vec2 p, const std::vector<Vec2>& points);
double sd_ellipse(Vec2 p, Vec2 centre, Vec2 radii);
bool inside_polygon(Vec2 p, const std::vector<Vec2>& points);

// Deterministic integer hash to [0,1): the same picture on every run.
double hash01(int x, int y, int seed);
// Smooth value noise in [0,1); with PERIOD > 0 it wraps every PERIOD units.
double value_noise(Vec2 p, int seed, int period = 0);
double fractal_noise(Vec2 p, int seed, int octaves, int period = 0);

// One light for every picture: from the top-left, slightly in front.
inline const Vec3 LIGHT = normalized(Vec3{-1, -1, 1.4});
inline const Vec3 HALFWAY = normalized(Vec3{LIGHT.x, LIGHT.y, LIGHT.z + 1});
// Base colour lit on a surface of normal N: ambient, diffuse and a white glint.
Rgb lit(Rgb base, Vec3 normal, double ambient = 0.32, double shine = 0.55, double hardness = 24);

// Fully saturated colour of hue H (0..1 round the wheel).
inline Rgb hue_colour(double h) {
  auto channel = [h](double offset) {
    const double t = std::fmod(h + offset + 10, 1.0) * 6;
    return clamp01(std::abs(t - 3) - 1);
  };
  return {channel(0), channel(2 / 3.0), channel(1 / 3.0)};
}
// A solid shape from its distance function, with one colour or a colour per point.
Shader solid(std::function<double(Vec2)> distance, Rgb colour);
Shader solid(std::function<double(Vec2)> distance, std::function<Rgb(Vec2)> colour);
