// Drawing core of the picture generator: sampling shaders into images, distances, noise and light.
#include "canvas.h"

// Asks the shader at the centres of a samples by samples grid: with 4, at 0.125, 0.375, 0.625 and
// 0.875 of the pixel. Colours are summed already multiplied by their alpha, so paint must not
// weight them by cover again.
PixelCover sample_pixel(const Shader& shader, int x, int y, int samples) {
  PixelCover out;
  for (int j = 0; j < samples; ++j) {
    for (int i = 0; i < samples; ++i) {
      const Vec2 p{x + (i + 0.5) / samples, y + (j + 0.5) / samples};
      if (const auto hit = shader(p)) {
        const double a = clamp01(hit->alpha);
        out.sum = out.sum + hit->colour * a;
        out.cover += a;
      }
    }
  }
  return out;
}

void paint(Image& image, const Shader& shader, int samples) {
  paint(image, shader, {0, 0, image.width, image.height}, samples);
}

void paint(Image& image, const Shader& shader, PixelBox box, int samples) {
  // Image::at checks no bounds, so the box is cut to the image here.
  const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
  const int x1 = std::min(box.x1, image.width), y1 = std::min(box.y1, image.height);
  const double count = samples * samples;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto [sum, cover] = sample_pixel(shader, x, y, samples);
      if (cover <= 0) continue;
      Rgb& dst = image.at(x, y);
      // The old colour keeps the uncovered share: with 16 points and a cover of 4, three quarters
      // of it stay and a sixteenth of sum is added.
      dst = dst * (1 - cover / count) + sum * (1 / count);
    }
  }
}

// Maps the point back into the shader's units rather than moving the shape: with offset 10 and
// scale 4, pixel position 18 asks the shader at 2. The scale must not be zero.
Shader placed(Shader shader, Vec2 offset, double scale) {
  return
      [shader = std::move(shader), offset, scale](Vec2 p) { return shader((p - offset) / scale); };
}

void blit(Image& target, const Image& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      if (target.contains(x + sx, y + sy)) target.at(x + sx, y + sy) = source.at(sx, sy);
    }
  }
}

Image mirrored(const Image& source) {
  Image out(source.width, source.height);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) out.at(x, y) = source.at(source.width - 1 - x, y);
  }
  return out;
}

double sd_circle(Vec2 p, Vec2 centre, double radius) { return length(p - centre) - radius; }

// The box is shrunk by the corner radius and grown again by the final subtraction, so `half`
// includes the rounding. With half 10 by 10 and corner 2, a point 13 right of the centre has d =
// (5, -8) and distance 5 + 0 - 2 = 3.
double sd_box(Vec2 p, Vec2 centre, Vec2 half, double corner) {
  const Vec2 d{std::abs(p.x - centre.x) - half.x + corner,
               std::abs(p.y - centre.y) - half.y + corner};
  const Vec2 outside{std::max(d.x, 0.0), std::max(d.y, 0.0)};
  return length(outside) + std::min(std::max(d.x, d.y), 0.0) - corner;
}

double sd_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // The nearest place along the segment, held between its ends; the tiny minimum avoids 0/0 when
  // both ends coincide.
  const double t = std::clamp(dot(p - a, ab) / std::max(dot(ab, ab), 1e-12), 0.0, 1.0);
  return length(p - (a + ab * t));
}

// Even-odd rule: each edge crossed by a ray running right from p flips the answer. Comparing both
// ends with the same > counts a shared corner consistently and skips level edges, so the division
// never meets a zero height. An empty list gives false.
bool inside_polygon(Vec2 p, const std::vector<Vec2>& points) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 a = points[i], b = points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

double sd_polygon(Vec2 p, const std::vector<Vec2>& points) {
  double best = 1e9;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    best = std::min(best, sd_segment(p, points[j], points[i]));
  }
  return inside_polygon(p, points) ? -best : best;
}

// Divides the scaled radius's excess over 1 by its slope. For a circle of radius 5 and a point 6
// away, k is 1.2 and the slope term 0.24, giving 0.2 * 1.2 / 0.24 = 1.
double sd_ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Good near the edge, which is all the painting needs.
  const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  const double k = length(q);
  const Vec2 grad{q.x / radii.x, q.y / radii.y};
  return (k - 1) * k / std::max(length(grad), 1e-9);
}

// Unsigned arithmetic keeps overflow well defined, also for negative coordinates. Only 24 bits are
// kept and divided by 2^24, so 1 is never reached.
double hash01(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777216.0;
}

namespace {
// The second % is for negative values, whose remainder is negative in C++: -1 with period 8
// becomes 7. Period 0 means no wrapping.
int wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }
}  // namespace

double value_noise(Vec2 p, int seed, int period) {
  const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y));
  const double fx = p.x - ix, fy = p.y - iy;
  // Eased weights, flat at both ends, hide the seams between cells: 0.25 becomes 0.15625.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto corner = [&](int dx, int dy) {
    return hash01(wrap(ix + dx, period), wrap(iy + dy, period), seed);
  };
  const double top = corner(0, 0) * (1 - sx) + corner(1, 0) * sx;
  const double bottom = corner(0, 1) * (1 - sx) + corner(1, 1) * sx;
  return top * (1 - sy) + bottom * sy;
}

// Each octave has half the strength and twice the detail of the one before. Dividing by the total
// weight (1.75 for three octaves) keeps the range of value_noise; at least one octave is needed.
double fractal_noise(Vec2 p, int seed, int octaves, int period) {
  double sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * value_noise(p, seed + 101 * o, period);
    weight += amp;
    amp *= 0.5;
    p = p * 2;
    // Doubled along with p, so that every octave still repeats over the caller's original period.
    period *= 2;
  }
  return sum / weight;
}

// The normal may have any length but zero. Facing the light with the default ambient, the base is
// scaled by 0.32 + 0.68 * 1.25 = 1.17, so results can exceed 1.
Rgb lit(Rgb base, Vec3 normal, double ambient, double shine, double hardness) {
  const Vec3 n = normalized(normal);
  const double diffuse = std::max(0.0, dot(n, LIGHT));
  const double glint = shine * std::pow(std::max(0.0, dot(n, HALFWAY)), hardness);
  return base * (ambient + (1 - ambient) * 1.25 * diffuse) + WHITE * glint;
}

Shader solid(std::function<double(Vec2)> distance, Rgb colour) {
  return solid(std::move(distance), [colour](Vec2) { return colour; });
}

Shader solid(std::function<double(Vec2)> distance, std::function<Rgb(Vec2)> colour) {
  return
      [distance = std::move(distance), colour = std::move(colour)](Vec2 p) -> std::optional<Paint> {
        // A hard in-or-out test, with the edge itself inside; smooth edges come from the several
        // points sample_pixel takes.
        if (distance(p) > 0) return std::nullopt;
        return Paint{colour(p)};
      };
}
