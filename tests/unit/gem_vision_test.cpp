// Checks that every player tells the eight gem kinds apart: the mean colours of each pair, seen
// with normal vision and through simulated protanopia, deuteranopia and tritanopia (Machado,
// Oliveira and Fernandes 2009, full severity), are CIEDE2000 15 or more apart, or else their
// silhouettes overlap little; and that the dot has about the ink of a typical gem. Reads the
// pictures in data/images and prints the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "media/catalogue.h"
#include "support/bmp.h"

namespace {

constexpr int GEMS = IMG_TRIANGLE + 1;  // the first eight pictures are the gem kinds
constexpr double APART = 15;            // CIEDE2000 that reads as another colour at a glance
constexpr double MOST_OVERLAP = 0.60;   // intersection over union of two silhouettes
constexpr int INK = 40;                 // brightest channel above this shows on the black board

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

Vec3 times(const Matrix& m, const Vec3& v) {
  Vec3 out{};
  for (size_t i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

double to_linear(double encoded) {  // sRGB, 0..1
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
struct Vision {
  const char* name;
  Matrix matrix;
};
constexpr std::array<Vision, 4> VISIONS{{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protan",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deutan",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritan",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
}};

// Each simulation leaves greys grey (every row of its matrix adds up to 1), as the published
// matrices do: a mistyped figure shows here.
TEST(ColourVision, SimulationsKeepGreysGrey) {
  for (const Vision& v : VISIONS) {
    for (double c : times(v.matrix, {1, 1, 1})) EXPECT_NEAR(c, 1, 2e-6) << v.name;
  }
}

// CIE L*a*b* of a linear RGB colour (sRGB primaries, D65 white).
Vec3 lab_of(const Vec3& linear) {
  constexpr Matrix TO_XYZ{{{0.4124564, 0.3575761, 0.1804375},
                           {0.2126729, 0.7151522, 0.0721750},
                           {0.0193339, 0.1191920, 0.9503041}}};
  constexpr Vec3 WHITE{0.95047, 1.0, 1.08883};
  Vec3 clamped = linear;
  for (double& c : clamped) c = std::clamp(c, 0.0, 1.0);
  const Vec3 xyz = times(TO_XYZ, clamped);
  auto f = [](double t) {
    constexpr double E = 216.0 / 24389, K = 24389.0 / 27;
    return t > E ? std::cbrt(t) : (K * t + 16) / 116;
  };
  const double fx = f(xyz[0] / WHITE[0]), fy = f(xyz[1] / WHITE[1]), fz = f(xyz[2] / WHITE[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
double ciede2000(const Vec3& lab1, const Vec3& lab2) {
  const auto [l1, a1, b1] = lab1;
  const auto [l2, a2, b2] = lab2;
  const double c_mean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  const double c7 = std::pow(c_mean, 7);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double ap1 = (1 + g) * a1, ap2 = (1 + g) * a2;
  const double cp1 = std::hypot(ap1, b1), cp2 = std::hypot(ap2, b2);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double hp1 = hue(b1, ap1), hp2 = hue(b2, ap2);
  const double dl = l2 - l1, dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
  const double lp = (l1 + l2) / 2, cp = (cp1 + cp2) / 2;
  double hp = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    if (std::abs(hp1 - hp2) <= 180) {
      hp /= 2;
    } else {
      hp = hp < 360 ? (hp + 360) / 2 : (hp - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(radians(hp - 30)) + 0.24 * std::cos(radians(2 * hp)) +
                   0.32 * std::cos(radians(3 * hp + 6)) - 0.20 * std::cos(radians(4 * hp - 63));
  const double dtheta = 30 * std::exp(-std::pow((hp - 275) / 25, 2));
  const double cp7 = std::pow(cp, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lp - 50, 2) / std::sqrt(20 + std::pow(lp - 50, 2));
  const double sc = 1 + 0.045 * cp, sh = 1 + 0.015 * cp * t;
  const double rt = -std::sin(radians(2 * dtheta)) * rc;
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) +
                   rt * (dc / sc) * (dhh / sh));
}

// Pairs from Sharma, Wu and Dalal's test data for CIEDE2000, chosen to reach the formula's
// corners: hues either side of 0 and 180 degrees, neutral colours, the blue rotation, lightness.
struct SharmaPair {
  Vec3 lab1, lab2;
  double difference;
};
constexpr std::array<SharmaPair, 16> SHARMA_PAIRS{{
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
}};

TEST(Ciede2000, GivesSharmaWuAndDalalsDifferences) {
  for (const SharmaPair& p : SHARMA_PAIRS) {
    EXPECT_NEAR(ciede2000(p.lab1, p.lab2), p.difference, 5e-5)
        << p.lab1[0] << "," << p.lab1[1] << "," << p.lab1[2] << " / " << p.lab2[0] << ","
        << p.lab2[1] << "," << p.lab2[2];
    EXPECT_NEAR(ciede2000(p.lab2, p.lab1), p.difference, 5e-5) << "the other way round";
  }
}

struct Gem {
  std::string name;
  std::vector<bool> mask;  // the silhouette: pixels that show on the black board
  Vec3 mean{};             // the mean colour of those pixels, linear RGB
  int ink = 0;
};

Gem load_gem(int id) {
  Gem gem{image_catalogue[id].name, {}, {}, 0};
  const harness::BmpPixels bmp = harness::read_bmp("data/images/" + gem.name + ".bmp");
  EXPECT_TRUE(bmp.loaded) << gem.name;
  for (const auto& rgb : bmp.rgb) {
    const bool ink = std::max({rgb[0], rgb[1], rgb[2]}) > INK;
    gem.mask.push_back(ink);
    if (!ink) continue;
    for (size_t c = 0; c < 3; ++c) gem.mean[c] += to_linear(rgb[c] / 255.0);
    ++gem.ink;
  }
  for (double& c : gem.mean) c /= std::max(gem.ink, 1);
  return gem;
}

std::vector<Gem> load_gems() {
  std::vector<Gem> gems;
  for (int id = 0; id < GEMS; ++id) gems.push_back(load_gem(id));
  return gems;
}

double overlap(const Gem& a, const Gem& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i) {
    both += a.mask[i] && b.mask[i];
    either += a.mask[i] || b.mask[i];
  }
  return either == 0 ? 1 : static_cast<double>(both) / either;
}

TEST(GemColours, EveryPairApartForEveryEyeOrApartInShape) {
  const std::vector<Gem> gems = load_gems();
  ASSERT_FALSE(HasFailure()) << "the gem pictures must load";
  std::printf("%-21s", "pair (CIEDE2000)");
  for (const Vision& v : VISIONS) std::printf(" %7s", v.name);
  std::printf("  overlap\n");
  for (int a = 0; a < GEMS; ++a) {
    for (int b = a + 1; b < GEMS; ++b) {
      const std::string pair = gems[a].name + " / " + gems[b].name;
      const double shared = overlap(gems[a], gems[b]);
      std::printf("%-21s", pair.c_str());
      std::string close;
      for (const Vision& v : VISIONS) {
        const double d =
            ciede2000(lab_of(times(v.matrix, gems[a].mean)), lab_of(times(v.matrix, gems[b].mean)));
        std::printf(" %7.1f", d);
        if (d < APART) close += std::string(close.empty() ? "" : ", ") + v.name;
      }
      const char* verdict = close.empty()            ? ""
                            : shared <= MOST_OVERLAP ? "  (told apart by shape)"
                                                     : "  (too alike)";
      std::printf("  %7.2f%s\n", shared, verdict);
      if (!close.empty()) {
        EXPECT_LE(shared, MOST_OVERLAP)
            << pair << ": under " << close << " their colours are less than " << APART
            << " apart, and their silhouettes overlap by " << shared;
      }
    }
  }
  std::printf("\n%-10s %6s %6s %6s %6s %6s\n", "gem (L*)", "normal", "protan", "deutan", "tritan",
              "ink");
  for (const Gem& g : gems) {
    std::printf("%-10s", g.name.c_str());
    for (const Vision& v : VISIONS) std::printf(" %6.1f", lab_of(times(v.matrix, g.mean))[0]);
    std::printf(" %6d\n", g.ink);
  }
}

TEST(GemColours, DotHasTheInkOfATypicalGem) {
  const std::vector<Gem> gems = load_gems();
  ASSERT_FALSE(HasFailure()) << "the gem pictures must load";
  std::vector<int> others;
  for (int id = 0; id < GEMS; ++id) {
    if (id != IMG_DOT) others.push_back(gems[static_cast<size_t>(id)].ink);
  }
  std::sort(others.begin(), others.end());
  const int median = others[others.size() / 2];
  const int dot = gems[IMG_DOT].ink;
  std::printf("dot: %d pixels of ink; the median of the other gems: %d\n", dot, median);
  EXPECT_GE(dot, median * 0.75);
  EXPECT_LE(dot, median * 1.25);
}

}  // namespace
